// The seat choice panels, the game settings panels and the custom map list against their golden pictures,
// each over the local waiting room of a four-seat map (the larger sample map with four start flags) with the
// host and two computer players, over the real local server.
#include <gtest/gtest.h>

#include <string>

#include "client/core/startup_banks.h"
#include "client/front/custom_map_list.h"
#include "client/front/game_settings_panels.h"
#include "client/front/local_join_game.h"
#include "client/front/local_map_property.h"
#include "client/front/seat_choice_panels.h"
#include "client/net/local_client_listener.h"
#include "client/net/local_game_start.h"
#include "client/net/local_server_exports.h"
#include "client/net/room_sends.h"
#include "client/net/waiting_rooms.h"
#include "client/world/game_world.h"
#include "engine/banks/bank_read.h"
#include "engine/display/page.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "front_screen_fixture.h"
#include "golden_image_fixture.h"
#include "mapdoc/map_document.h"
#include "mapdoc/theme.h"
#include "platform/clock.h"
#include "sample_files.h"
#include "testing/sample_world.h"
#include "world_swap_fixture.h"

namespace client::test {
namespace {

constexpr const char* kExternBankFile = ".\\PicData\\Extern_PicBank.QRX";

class RoomPanelsGoldenTest : public cFrontScreenTest {
 protected:
  RoomPanelsGoldenTest() : cFrontScreenTest("room_panels_golden") {
    testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
    CopySampleFiles({kExternBankFile});
    gExternBank = new engine::cBANKREAD(kExternBankFile);
    gGameWorld->LoadStaticTables();
    Destroy_Local_Server();
    OpenRoom();
  }
  ~RoomPanelsGoldenTest() override {
    cLocalClientListener::Delete();
    Destroy_Local_Server();
    delete gExternBank;
    gExternBank = nullptr;
  }

  void OpenRoom() {
    {
      mapdoc::cTHEME theme;
      ASSERT_EQ(theme.Load(".\\PicData\\Themes\\Normal"), 1);
      mapdoc::cZANDMAP map;
      map.SetTheme(&theme);
      ASSERT_EQ(map.Load("MapData/Harbour.Ymd"), 1);
      map.scenario.StartFlagCount = 4;
      ASSERT_EQ(map.SaveAs("MapData/Four.Ymd"), 1);
    }
    StartLocalGame(&gLoginBank, "Four", "Alice");
    ASSERT_NE(cLocalJoinGame::Current(), nullptr);
    for (int seat = 1; seat < 3; ++seat) SendAddComputerPlayer(seat);
    // The characters are drawn at random: chosen here through the server, which names the computer players
    // after theirs.
    for (int seat = 0; seat < 3; ++seat) SendChooseCharacter(3 * seat + 1, seat);
  }
  void Expect(const std::string& name) {
    Frame();
    list_->DrawPass();
    page_->RenderSpans(true, false);
    ExpectGolden(*page_, 0, 0, 640, 480, name);
  }
  void ExpectPanel(uint32_t column, int seat, const std::string& name) {
    Click(cLocalJoinGame::Task(), column + static_cast<uint32_t>(seat));
    ASSERT_NE(cChoicePanel::Current(), nullptr);
    Expect(name);
    Cancel(cChoicePanel::Task());
    Frame();
  }
  // A still clock: the caret's blink is the same in every run.
  platform::VirtualClock clock_{100000};
  cWorldSwap world_;
};

TEST_F(RoomPanelsGoldenTest, SeatChoicePanels) {
  ExpectPanel(kRoomTeamId, 1, "room_team_panel");
  ExpectPanel(kRoomSeatOptionId, 1, "room_seat_option_panel");
  ExpectPanel(kRoomCharacterId, 0, "room_character_panel");
  ExpectPanel(kRoomColourId, 0, "room_colour_panel");
}

TEST_F(RoomPanelsGoldenTest, GameSettingsPanels) {
  Click(cLocalMapProperty::Task(), kMapTabId + 1);
  ASSERT_NE(cGameInfo::Current(), nullptr);
  Expect("room_game_info_panel");
  Click(cGameInfo::Task(), kGameEditButtonId);
  ASSERT_NE(cGameEdit::Current(), nullptr);
  Click(cGameEdit::Task(), kSettingRowId + kRowVictory);
  Expect("room_game_edit_victory_options");
  Cancel(cGamePropertyChange::Task());
  Frame();
  Click(cGameEdit::Task(), kSettingRowId + kRowStartCash);
  ASSERT_NE(cGamePropertyChange::Current(), nullptr);
  ASSERT_EQ(cGamePropertyChange::Current()->Row, kRowStartCash);
  Expect("room_game_edit_cash_slider");
}

TEST_F(RoomPanelsGoldenTest, CustomMapList) {
  cLocalJoinGame::Leave();
  Frame();
  OpenCustomMapList();
  ASSERT_NE(cCustomMapList::Current(), nullptr);
  Click(cCustomMapList::Task(), kMapListRowId + 1);
  Expect("custom_map_list");
}

}  // namespace
}  // namespace client::test
