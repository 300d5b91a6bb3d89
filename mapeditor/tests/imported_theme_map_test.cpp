// A map made by hand on a theme imported by hand: the imported banks serve the bank tree and the map window,
// the map saves valid and reads back, and the local server, in a data folder holding that theme and no
// other, opens a room on it with the map's computer seats and starts the game (and refuses to start without
// the theme).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "localserver/game/game_state.h"
#include "localserver/protocol/game_records.h"
#include "localserver/room/waiting_room.h"
#include "localserver/tests/library_fixture.h"
#include "localserver/tests/room_fixture.h"
#include "mapdoc/map_document.h"
#include "mapeditor/core/theme_banks.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/dialogs/stag_set.h"
#include "mapeditor/map_window/map_child.h"
#include "mapeditor/tests/editor_fixture.h"
#include "mapeditor/tests/hand_editing_fixture.h"
#include "platform/clock.h"

namespace mapeditor {
namespace {

namespace fs = std::filesystem;
using localserver::library_test::LoadedLibrary;
using localserver::library_test::Received;
using localserver::room_test::Bytes;
using testing::sLoopMap;

// The generated theme source under a folder name of its own: nothing named after the sample theme can stand
// in for it, in the editor or in the server.
constexpr const char* kTheme = "Isle";
constexpr const char* kMapName = "isled";
// The map's seats: the player, two computers, then none.
constexpr uint32_t kSeatTypes[] = {1, 2, 2};
constexpr int32_t kSeatCash = 40000;

class ImportedThemeMapTest : public testing::ImportFrameTest {
 protected:
  // The scenario dialog through its tool button: the map's own settings used, the seats' types and cash.
  void SetSeats(testing::cHandEditor& hand) {
    hand.ClickButton("ToolButton4");
    QDialog* dialog = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* found = qobject_cast<TStagSet*>(widget); found && found->isVisible()) dialog = found;
    }
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<QCheckBox*>("CheckBox2"), Qt::LeftButton);
    for (size_t seat = 0; seat < std::size(kSeatTypes); ++seat) {
      dialog->findChild<QScrollBar*>("ScrollBar1")->setValue(static_cast<int>(seat));
      dialog->findChild<QComboBox*>("ComboBox4")->setCurrentIndex(static_cast<int>(kSeatTypes[seat]));
      testing::cHandEditor::Type(dialog->findChild<QLineEdit*>("Edit2"), QString::number(kSeatCash));
    }
    testing::cHandEditor::Close(dialog, "Button4");
    ASSERT_TRUE(frame_->isEnabled());
  }
};

struct sRoomStart {
  std::vector<int32_t> seatStates;  // as the host's seating reports them
  std::vector<Received> startBeat;  // the records of the beat that loads the world
};

// A room on the map in the working folder, the host seated, the start and its handshake.
sRoomStart OpenRoomAndStart() {
  sRoomStart room;
  platform::VirtualClock clock(100000);
  LoadedLibrary library;
  if (!library.Ok()) {
    ADD_FAILURE() << library.Error();
    return room;
  }
  library.Create();
  const auto created = library.Send(std::move(Bytes(54).I32(2, 1100).Text(22, kMapName)));
  EXPECT_EQ(created.size(), 1u);
  EXPECT_TRUE(!created.empty() && created[0].bytes[0] == 1);
  EXPECT_EQ(library.Send(std::move(Bytes(35).I32(1, 1100).Fill(5, 16, 0x41))).size(), 1u);
  const auto seats = library.Send(std::move(Bytes(32).U8(0, 1).U8(1, 0).U8(2, 2).Text(4, "host").U8(25, 1)));
  for (const Received& seat : seats) room.seatStates.push_back(static_cast<int8_t>(seat.bytes[2]));
  clock.Advance(2000);
  EXPECT_EQ(library.Send(std::move(Bytes(18).U8(0, localserver::kRoomStart))).size(), 1u);
  // The ready question, the answer, the start signal.
  EXPECT_EQ(library.Beat().size(), 1u);
  library.Send(Bytes(1));
  EXPECT_EQ(library.Beat().size(), 1u);
  room.startBeat = library.Beat();
  return room;
}

bool Holds(const std::vector<Received>& records, uint32_t kind) {
  return std::any_of(records.begin(), records.end(), [kind](const Received& r) { return r.kind == kind; });
}

TEST_F(ImportedThemeMapTest, MapMadeOnTheImportedThemeSavesAndTheServerStartsItWithThatThemeOnly) {
  fs::copy(Source("Normal"), Source(kTheme), fs::copy_options::recursive);
  ASSERT_NE(OpenDialog(), nullptr);
  Import(kTheme);
  ASSERT_TRUE(dialogs_.boxes.empty()) << dialogs_.Texts().front().toStdString();
  ASSERT_TRUE(Control<QLabel>("LoadingFinish")->isVisible());
  QTest::mouseClick(Control<QPushButton>("Button4"), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(frame_->findChild<QLabel*>("StatusPanel1")->text(), kTheme);
  ASSERT_EQ(std::string(frame_->ThemeBanks().theme.header.name), kTheme);

  const sLoopMap made;
  testing::cHandEditor hand(frame_.get());
  ASSERT_NO_FATAL_FAILURE(hand.MakeLoopMap(made, kMapName));
  ASSERT_NO_FATAL_FAILURE(SetSeats(hand));
  dialogs_.boxes.clear();
  hand.ClickButton("TBSave");
  // No problem list: only "saved".
  ASSERT_EQ(dialogs_.Texts(), std::vector<QString>{UiText(kTextSaved)});
  EXPECT_EQ(hand.Child()->Map().scenario.MapValid, 1u);
  // One map document at a time: the window goes before the map is read back.
  ASSERT_NO_FATAL_FAILURE(hand.CloseMap());
  const fs::path saved = folder_.Path(std::string("MapData/") + kMapName + ".YMD");

  {
    SCOPED_TRACE("read back");
    testing::ExpectLoopMapFile(saved.string(), frame_->ThemeBanks().theme, made);
    mapdoc::cZANDMAP read;
    read.SetTheme(&frame_->ThemeBanks().theme);
    ASSERT_EQ(read.Load(saved.c_str()), 1);
    const char* theme = read.scenario.ThemeName;
    EXPECT_EQ(std::string(theme, strnlen(theme, sizeof read.scenario.ThemeName)), kTheme);
    EXPECT_EQ(read.scenario.MapSettingsUsable, 1u);
    EXPECT_EQ(read.scenario.SlotsInUse, std::size(kSeatTypes));
    for (size_t seat = 0; seat < std::size(kSeatTypes); ++seat) {
      EXPECT_EQ(read.scenario.PlayerSlots[seat].SlotType, kSeatTypes[seat]) << seat;
      EXPECT_EQ(read.scenario.PlayerSlots[seat].SlotCash, kSeatCash) << seat;
    }
  }

  // A data folder with the map, the news database and no theme; then with the imported theme's files only.
  const fs::path work = folder_.Work();
  localserver::room_test::ScratchFolder data;
  fs::copy_file(saved, data.Path() / "MapData" / saved.filename());
  fs::copy(work / "News", data.Path() / "News", fs::copy_options::recursive);
  fs::create_directories(data.Path() / "PicData" / "Themes");
  {
    SCOPED_TRACE("no theme");
    const std::vector<Received> beat = OpenRoomAndStart().startBeat;
    EXPECT_FALSE(Holds(beat, localserver::sGameStart::kKind));
    const auto refusal =
        std::find_if(beat.begin(), beat.end(), [](const Received& r) { return r.kind == 54; });
    ASSERT_NE(refusal, beat.end());
    EXPECT_EQ(refusal->bytes[0], localserver::kCreateFailed);
  }
  // What the import wrote: the theme file and banks of its name, nothing else.
  int copied = 0;
  for (const auto& entry : fs::directory_iterator(Themes())) {
    EXPECT_NE(entry.path().filename().string().find(kTheme), std::string::npos) << entry.path();
    fs::copy_file(entry.path(), data.Path() / "PicData" / "Themes" / entry.path().filename());
    ++copied;
  }
  ASSERT_GT(copied, 0);
  {
    SCOPED_TRACE("the imported theme only");
    const sRoomStart room = OpenRoomAndStart();
    EXPECT_TRUE(Holds(room.startBeat, localserver::sGameStart::kKind));
    EXPECT_FALSE(Holds(room.startBeat, 54));
    // A seat a start flag: the host, the map's two computers, and its unused seat closed.
    const std::vector<int32_t> expected = {localserver::kSeatHost, localserver::kSeatScenarioComputer,
                                           localserver::kSeatScenarioComputer,
                                           localserver::kSeatScenarioClosed};
    EXPECT_EQ(room.seatStates, expected);
  }
}

}  // namespace
}  // namespace mapeditor
