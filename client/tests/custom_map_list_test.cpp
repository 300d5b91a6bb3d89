// The custom map list in process: the map files listed by name without regard to case, the rows and their
// scrolling, the refusal of a map marked invalid or cut short, and a valid map opening the local room.
#include "client/front/custom_map_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/play_messages.h"
#include "client/front/local_join_game.h"
#include "client/front/room_panel_texts.h"
#include "client/front/single_player_menu.h"
#include "client/map/map_preview.h"
#include "client/net/local_client_listener.h"
#include "client/net/local_server_exports.h"
#include "client/net/room_sends.h"
#include "client/net/waiting_rooms.h"
#include "client/play/board_task.h"
#include "client/play/game_start_task.h"
#include "client/results/game_end_screen.h"
#include "client/ui/message_box.h"
#include "client/world/game_world.h"
#include "engine/files/save_stream.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "front_screen_fixture.h"
#include "mapdoc/map_document.h"
#include "testing/sample_world.h"
#include "world_swap_fixture.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

bool Shown(const engine::cLAYER* layer) {
  return layer && !(layer->State & engine::kLayerHidden);
}

std::string CaptionOf(const engine::cLAYER* layer) {
  return layer && layer->Caption ? layer->Caption : "";
}

void Touch(const fs::path& path) {
  std::ofstream(path) << "x";
}

// A copy of a map's head (scenario and small picture) with its valid mark set as given.
void WriteMapHead(const std::string& from, const std::string& to, uint32_t valid) {
  sMapScenario scenario{};
  std::vector<uint8_t> picture;
  ASSERT_TRUE(engine::SaveLoadOpen(from.c_str(), 0));
  ASSERT_TRUE(mapdoc::SerializeMapHead(scenario, picture, 0));
  ASSERT_TRUE(engine::SaveLoadClose());
  scenario.MapValid = valid;
  ASSERT_TRUE(engine::SaveLoadOpen(to.c_str(), 1));
  ASSERT_TRUE(mapdoc::SerializeMapHead(scenario, picture, 1));
  ASSERT_TRUE(engine::SaveLoadClose());
}

// A sample map's plain stream damaged past its head, written again with the save stream. The head: the
// scenario block, the small picture's size and the picture; after it the width, the height, the small map's
// size, the two cell arrays, the placed objects and the lists.
struct sMapDamage {
  const char* name;
  int64_t flipAt;  // offset past the head of a word whose bits flip is turned over (-1: none)
  uint32_t flip;
  size_t keepPastHead;  // bytes kept after the head (0: all)
  size_t dropAtEnd;     // bytes cut from the end
};
void WriteDamagedMap(const std::string& from, const std::string& to, const sMapDamage& damage) {
  std::vector<uint8_t> plain = PlainStreamBytes(from);
  uint32_t pictureSize = 0;
  ASSERT_GE(plain.size(), sizeof(sMapScenario) + 4);
  std::memcpy(&pictureSize, plain.data() + sizeof(sMapScenario), 4);
  const size_t headEnd = sizeof(sMapScenario) + 4 + ((pictureSize + 3) & ~3u);
  ASSERT_LT(headEnd + 16 + damage.dropAtEnd, plain.size());
  if (damage.flipAt >= 0) {
    uint32_t word = 0;
    std::memcpy(&word, plain.data() + headEnd + damage.flipAt, 4);
    word ^= damage.flip;
    std::memcpy(plain.data() + headEnd + damage.flipAt, &word, 4);
  }
  if (damage.keepPastHead > 0) plain.resize(headEnd + damage.keepPastHead);
  plain.resize(plain.size() - damage.dropAtEnd);
  plain.resize((plain.size() + 3) & ~size_t{3});
  ASSERT_TRUE(engine::SaveLoadOpen(to.c_str(), 1));
  engine::SaveLoadBlock(plain.data(), static_cast<uint32_t>(plain.size()));
  ASSERT_TRUE(engine::SaveLoadClose());
}

// Damaged past the head: the list's preview reads them, the board and the server do not.
const sMapDamage kDamagedMaps[] = {
    {"cells cut short", -1, 0, 16 + 40, 0},
    {"width with its top bit flipped", 0, 0x80000000u, 0, 0},
    {"height grown by two rows", 4, 0x2, 0, 0},
    {"lists cut short", -1, 0, 0, 8},
};

// The play message that a map cannot be played.
constexpr int32_t kMapIncompleteMessage = 68;

class CustomMapListTest : public cFrontScreenTest {
 protected:
  CustomMapListTest() : cFrontScreenTest("custom_map_list") {
    testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
    gGameWorld->LoadStaticTables();
    Destroy_Local_Server();
    Create_Local_Server(&OnLocalServerMessage);
  }
  ~CustomMapListTest() override {
    cLocalClientListener::Delete();
    Destroy_Local_Server();
  }
  static cCustomMapList& List() { return *cCustomMapList::Current(); }
  static engine::cTASK* Task() { return cCustomMapList::Task(); }
  int Row(const std::string& name) const {
    const auto& names = cCustomMapList::Current()->Names;
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
  }

  cWorldSwap world_;
};

TEST(ScanMapNamesTest, AnyCaseOfTheExtensionSortedWithoutRegardToCase) {
  cScratchFolder folder("scan_map_names");
  for (const char* file : {"b.Ymd", "A.ymd", "c.YMD", "notes.txt", "ymd", "D.ymd.bak", "_x.Ymd", "B2.ymd"})
    Touch(folder.path() / file);
  fs::create_directory(folder.path() / "dir.Ymd");
  // Letters fold to lower case: "_" (0x5F) sorts before them.
  EXPECT_EQ(ScanMapNames(folder.path().string()), (std::vector<std::string>{"_x", "A", "b", "B2", "c"}));
  EXPECT_TRUE(ScanMapNames((folder.path() / "missing").string()).empty());
}

TEST_F(CustomMapListTest, RowsShowFiveNamesScrollAndCutLongNames) {
  const std::string longName(25, 'L');
  for (const std::string& name :
       {std::string("a1"), std::string("a2"), std::string("a3"), std::string("a4"), longName})
    Touch(fs::path("MapData") / (name + ".Ymd"));
  OpenCustomMapList();
  ASSERT_NE(cCustomMapList::Current(), nullptr);
  // Harbour, Island and Market of the sample world, five more.
  ASSERT_EQ(List().Names.size(), 8u);
  EXPECT_EQ(List().Range.Maximum, 3);
  EXPECT_EQ(CaptionOf(List().RowButtons[0]), "a1");
  EXPECT_FALSE(Shown(List().StartButton));
  List().FirstRow = 2;
  Idle(Task());
  EXPECT_EQ(CaptionOf(List().RowButtons[0]), "a3");
  EXPECT_EQ(CaptionOf(List().RowButtons[4]), longName.substr(0, 20));
  Click(Task(), kMapListRowId + 1);
  EXPECT_EQ(List().Selected, 3);
  EXPECT_TRUE(Shown(List().StartButton));
  EXPECT_EQ(List().BarRow, 1);
  // Scrolling keeps the selection by index.
  List().FirstRow = 0;
  Idle(Task());
  EXPECT_EQ(List().BarRow, 3);
  Cancel(Task());
  Frame();
  EXPECT_EQ(cCustomMapList::Current(), nullptr);
}

TEST_F(CustomMapListTest, AnEmptyFolderListsNothingAndOnlyBackActs) {
  fs::remove_all("MapData");
  fs::create_directory("MapData");
  OpenCustomMapList();
  EXPECT_TRUE(List().Names.empty());
  EXPECT_FALSE(Shown(List().StartButton));
  for (const engine::cLAYER* row : List().RowButtons) EXPECT_FALSE(Shown(row));
  Click(Task(), kMapListStartId);
  Click(Task(), kMapListRowId);
  EXPECT_EQ(List().Selected, -1);
  EXPECT_EQ(List().StartMap(-1), 0);
  Click(Task(), kMapListBackId);
  Frame();
  EXPECT_EQ(cCustomMapList::Current(), nullptr);
}

TEST_F(CustomMapListTest, InvalidOrCutMapsAreRefusedWithTheMessageAndTheListStays) {
  WriteMapHead("MapData/Harbour.YMD", "MapData/Unfinished.Ymd", 0);
  {
    std::ifstream in("MapData/Harbour.YMD", std::ios::binary);
    std::vector<char> head(300);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream("MapData/Cut.Ymd", std::ios::binary)
        .write(head.data(), static_cast<std::streamsize>(head.size()));
  }
  OpenCustomMapList();
  for (const char* name : {"Unfinished", "Cut"}) {
    List().Selected = Row(name);
    ASSERT_GE(List().Selected, 0) << name;
    EXPECT_EQ(List().StartMap(-1), 0) << name;
    EXPECT_EQ(MessageText(), PanelText(ePanelText::kMapRefused)) << name;
    EXPECT_FALSE(gLocalRoom.IsOpen) << name;
    Frame();
    EXPECT_NE(cCustomMapList::Current(), nullptr) << name;
  }
}

TEST_F(CustomMapListTest, MapsDamagedPastTheirHeadAreRefusedWithTheMessage) {
  for (const sMapDamage& damage : kDamagedMaps) {
    SCOPED_TRACE(damage.name);
    WriteDamagedMap("MapData/Harbour.YMD", "MapData/Damaged.Ymd", damage);
    ASSERT_EQ(gMapPreview.Load("MapData/Damaged.Ymd"), 1) << "the head reads";
    OpenCustomMapList();
    List().Selected = Row("Damaged");
    ASSERT_GE(List().Selected, 0);
    EXPECT_EQ(List().StartMap(-1), 0);
    EXPECT_EQ(MessageText(), PanelText(ePanelText::kMapRefused));
    EXPECT_FALSE(gLocalRoom.IsOpen);
    Cancel(Task());
    Frame();
  }
}

TEST_F(CustomMapListTest, AValidMapOpensTheLocalRoomAndClosesTheList) {
  static int started = 0;
  started = 0;
  OpenCustomMapList([] { ++started; });
  List().Selected = Row("Island");
  Click(Task(), kMapListStartId);
  EXPECT_TRUE(gLocalRoom.IsOpen);
  EXPECT_EQ(gLocalRoom.MapName, "Island");
  EXPECT_NE(cLocalJoinGame::Current(), nullptr);
  EXPECT_EQ(started, 1);
  Frame();
  EXPECT_EQ(cCustomMapList::Current(), nullptr);
}

TEST_F(CustomMapListTest, AGameThatCannotBeMadeFromItsMapEndsAtTheMenuWithTheMessage) {
  const struct {
    const char* name;
    bool damageMap;  // else the news database goes, so that only the server's world cannot be built
  } kCases[] = {{"the map damaged past its head once the room was open", true},
                {"the server's world without its news database", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
    OpenCustomMapList();
    List().Selected = Row("Island");
    ASSERT_EQ(List().StartMap(-1), 1);
    ASSERT_TRUE(gLocalRoom.IsOpen);
    if (c.damageMap) {
      WriteDamagedMap("MapData/Island.YMD", "MapData/Island.YMD", kDamagedMaps[0]);
    } else {
      fs::remove_all("News");
    }
    SendStartGame();
    for (int frame = 0; frame < 30 && !cSinglePlayerMenu::Current(); ++frame) Frame();
    EXPECT_NE(cSinglePlayerMenu::Current(), nullptr);
    EXPECT_EQ(MessageText(), PlayMessageText(kMapIncompleteMessage));
    EXPECT_EQ(gBoardTask, nullptr);
    EXPECT_EQ(gGameStartTask, nullptr);
    EXPECT_EQ(gLocalClientListener, nullptr);
    EXPECT_EQ(cGameEndScreen::Current(), nullptr);
    EXPECT_EQ(gGameWorld->Map, nullptr);
    cSinglePlayerMenu::Delete();
    CloseMessageBox();
    Frame();
  }
}

}  // namespace
}  // namespace client::test
