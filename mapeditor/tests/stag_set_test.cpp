// The scenario settings dialog: what cancel, the close box and OK leave in the scenario block, one edit per
// control against its place in the saved file, the seat copy, the lap box, the news database name, and a
// map whose settings the local server's room takes.
#include "mapeditor/dialogs/stag_set.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/heap_block.h"
#include "engine/files/save_stream.h"
#include "library_fixture.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_document.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/map_window/map_child.h"
#include "mapeditor/tests/editor_fixture.h"

namespace mapeditor {
namespace {

using Bytes = std::vector<uint8_t>;

// The scenario block of a written map as the save stream reads it back: the file's first item.
Bytes StoredScenario(const std::string& path) {
  Bytes plain;
  if (!engine::SaveLoadOpen(path.c_str(), 0)) return plain;
  // A file whose first item is shorter than kScenarioBlockSize gives a shorter vector, which the
  // size checks in ExpectWrites catch. A file that fails to open gives an empty one.
  plain.resize(std::min<uint32_t>(engine::BlockSize(engine::gSaveLoadMemPtr), kScenarioBlockSize));
  engine::SaveLoadReadBytes(plain.data(), static_cast<uint32_t>(plain.size()));
  engine::SaveLoadClose();
  return plain;
}

// Little-endian bytes, for example Le(0x1234, 2) is {0x34, 0x12}. Negative values are passed
// already cast to their two's-complement unsigned form.
Bytes Le(uint64_t value, size_t size) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

uint64_t ReadLe(const Bytes& bytes, size_t offset, size_t size) {
  uint64_t value = 0;
  // at() throws when the block is too short, instead of reading past it.
  for (size_t i = 0; i < size; ++i) value |= uint64_t{bytes.at(offset + i)} << (8 * i);
  return value;
}

// The offsets at which two blocks differ, as text (at most 20).
std::string Differences(const Bytes& a, const Bytes& b) {
  std::string text;
  int shown = 0;
  // Stops after 20 differing offsets, so a badly broken block still gives a short message.
  for (size_t i = 0; i < std::min(a.size(), b.size()) && shown < 20; ++i) {
    if (a[i] == b[i]) continue;
    text += std::to_string(i) + " ";
    ++shown;
  }
  // Differing sizes are reported after the offsets, which are compared only up to the shorter
  // length.
  if (a.size() != b.size()) text += "sizes " + std::to_string(a.size()) + "/" + std::to_string(b.size());
  return text;
}

Bytes BlockBytes(const sMapScenario& scenario) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&scenario);
  // The struct's bytes as they sit in memory, padding included, for comparing whole blocks before
  // and after a dialog.
  return Bytes(bytes, bytes + sizeof scenario);
}

// Seat s's field at offset within its record.
constexpr size_t SeatAt(size_t seat, size_t field) {
  // Seat records start at byte 484 and are 68 bytes each. For example, SeatAt(4, 0) is 756 and
  // SeatAt(0, 20) is 504.
  return 484 + 68 * seat + field;
}

struct sEditCase {
  const char* what;
  std::function<void()> edit;
  // The bytes that differ from the unchanged map's file: offset and value.
  std::vector<std::pair<size_t, Bytes>> writes;
};

class StagSetTest : public testing::MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    // Every test starts from this sample map in its own window.
    child_ = LoadMap("MapData/Harbour.YMD");
    ASSERT_NE(child_, nullptr);
    // Drops boxes recorded while loading, so each test sees only the ones it causes.
    dialogs_.boxes.clear();
  }
  void TearDown() override {
    // The QPointer is null once the dialog has been destroyed, and deleting null does nothing. A
    // dialog still open at the end of a test is deleted here.
    delete dialog_.data();
    MapWindowTest::TearDown();
  }
  mapdoc::cZANDMAP& Map() { return child_->Map(); }
  // The dialog shown, if any.
  static TStagSet* Shown() {
    // Finds the dialog by type among visible top-level widgets, because it is created by the
    // frame, not by the test.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* found = qobject_cast<TStagSet*>(widget); found && found->isVisible()) return found;
    }
    return nullptr;
  }
  // Opened through the frame's tool button.
  void Open() {
    frame_->Action("ToolButton4")->trigger();
    dialog_ = Shown();
    ASSERT_NE(dialog_.data(), nullptr);
    EXPECT_TRUE(dialog_->isVisible());
    // While the dialog is open, the frame is disabled.
    EXPECT_FALSE(frame_->isEnabled());
  }
  template <class W>
  W* Control(const char* name) {
    W* control = dialog_ ? dialog_->findChild<W*>(name) : nullptr;
    // The check is non-fatal, so a missing control is reported and the test goes on.
    EXPECT_NE(control, nullptr) << name;
    // Its pages in front, as a user would bring them.
    for (QWidget* widget = control; widget && widget != dialog_; widget = widget->parentWidget()) {
      // Each stacked-widget ancestor is switched to the page holding the control, so checks such
      // as isHidden and clicks act on a page that is in front.
      if (auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget()))
        stack->setCurrentWidget(widget);
    }
    return control;
  }
  void Gone() {
    // Deferred deletions are run right away, so the QPointer shows whether closing the dialog
    // destroyed it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(dialog_.isNull());
    EXPECT_TRUE(frame_->isEnabled());
  }
  // Only for buttons that close the dialog, since Gone expects it destroyed.
  void Press(const char* button) {
    QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
    Gone();
  }
  void Type(const char* box, const char* text) {
    QLineEdit* edit = Control<QLineEdit>(box);
    edit->clear();
    // Typed key by key as a user would, unlike the setText calls some cases use.
    QTest::keyClicks(edit, text);
  }
  // The seat scroll bar chooses which seat's record the seat controls show.
  void Seat(int seat) { Control<QScrollBar>("ScrollBar1")->setValue(seat); }
  void Uncheck(const char* list, int item) {
    Control<QListWidget>(list)->item(item)->setCheckState(Qt::Unchecked);
  }
  QTableWidgetItem* Npc(int row, int column) { return Control<QTableWidget>("NpcTable")->item(row, column); }
  // Saves the map as the save command does, under a new name, and reads its scenario back.
  Bytes Saved(const char* name) {
    // The check runs first because the save command runs it before writing. Without it, the saved
    // block would not match what the editor stores.
    frame_->MapSaveCheck();
    const std::string path = folder_.Path(std::string("MapData/") + name + ".YMD");
    EXPECT_TRUE(frame_->WriteMap(QString::fromStdString(path)));
    return StoredScenario(path);
  }

  // Each case from the same start: one edit, OK, the map saved; the saved block against the unchanged map's.
  void ExpectWrites(const std::vector<sEditCase>& cases) {
    // Each case restores this block and the global lap count, so edits do not add up from case to
    // case.
    const sMapScenario start = Map().scenario;
    const int32_t startLaps = mapdoc::gFinishLaps;
    Open();
    // The baseline is the map after OK with no edits, so whatever OK alone rewrites is already in
    // base. Each case's writes list only its own edit.
    Press("Button4");
    const Bytes base = Saved("Base");
    ASSERT_EQ(base.size(), kScenarioBlockSize);
    // Sanity checks on the baseline, which several cases' expected values rely on: seat 0's field
    // 20 holds 50000 and the 8 bytes at 100 are zero.
    ASSERT_EQ(ReadLe(base, SeatAt(0, 20), 4), 50000u);
    ASSERT_EQ(ReadLe(base, 100, 8), 0u);
    int number = 0;
    for (const sEditCase& c : cases) {
      SCOPED_TRACE(c.what);
      Map().scenario = start;
      mapdoc::gFinishLaps = startLaps;
      Open();
      c.edit();
      Press("Button4");
      Bytes expected = base;
      for (const auto& [offset, bytes] : c.writes) std::memcpy(&expected[offset], bytes.data(), bytes.size());
      // Each case saves under its own name, Edit0, Edit1 and so on.
      const Bytes saved = Saved(("Edit" + std::to_string(number++)).c_str());
      EXPECT_EQ(saved, expected) << Differences(saved, expected);
    }
  }

  TMapChild* child_ = nullptr;
  QPointer<TStagSet> dialog_;
};

TEST_F(StagSetTest, CancelAndTheCloseBoxStoreNothing) {
  // Block bytes before any opening, compared after each abandoned edit.
  const Bytes before = BlockBytes(Map().scenario);
  mapdoc::gFinishLaps = 3;
  // The same edits are abandoned twice, first with the cancel button and then with the window's
  // close.
  for (bool closeBox : {false, true}) {
    Open();
    Control<QCheckBox>("CheckBox2")->setChecked(true);
    Control<QComboBox>("ComboBox2")->setCurrentIndex(3);
    Type("Edit37", "9");
    Type("Edit6", "1234");
    Seat(2);
    Type("Edit2", "777");
    Control<QComboBox>("ComboBox4")->setCurrentIndex(1);
    Control<QComboBox>("CardComboBox1")->setCurrentIndex(25);
    Uncheck("CheckListBox1", 19);
    Uncheck("CheckListBox3", 46);
    Npc(4, 0)->setCheckState(Qt::Unchecked);
    Npc(4, 2)->setText("99");
    if (closeBox) {
      dialog_->close();
      Gone();
    } else {
      Press("Button5");
    }
    EXPECT_EQ(BlockBytes(Map().scenario), before) << Differences(BlockBytes(Map().scenario), before);
    EXPECT_EQ(mapdoc::gFinishLaps, 3);
  }
  // Seat edits abandoned are lost: the next opening starts from the block.
  Open();
  Seat(2);
  EXPECT_EQ(Control<QLineEdit>("Edit2")->text(), "50000");
  EXPECT_EQ(Control<QComboBox>("ComboBox4")->currentIndex(), 2);
}

TEST_F(StagSetTest, OkUnchangedRecountsSeatsAndClearsMaskBitsBeyondTheKinds) {
  sMapScenario& scenario = Map().scenario;
  // Bits 25 to 31 are set beyond the card kinds, along with bit 7. OK keeps bit 7 alone, as the
  // expected bytes at 92 show.
  scenario.DisabledCards = 0xFE000000u | 1u << 7;
  scenario.DisabledTools = 0xFFFF8000u | 1u << 14;
  // Skill bits 47 and above are set beyond the kinds, with bits 46 and 0. After OK, bits 46 and 0
  // remain at 100.
  scenario.DisabledSkills = ~uint64_t{0} << 47 | uint64_t{1} << 46 | 1;
  // OK stores its own seat count at 108, which is 4 for this map, whatever this field held.
  scenario.SlotsInUse = 9;
  // Bytes no control shows stay as they are: the spare bytes of a seat, the name's bytes after its NUL.
  scenario.PlayerSlots[5].Reserved66[1] = 0x5A;
  scenario.NewsDatabase[40] = 'x';
  Bytes expected = BlockBytes(scenario);
  std::memcpy(&expected[92], Le(1u << 7, 4).data(), 4);
  std::memcpy(&expected[96], Le(1u << 14, 4).data(), 4);
  std::memcpy(&expected[100], Le(uint64_t{1} << 46 | 1, 8).data(), 8);
  std::memcpy(&expected[108], Le(4, 4).data(), 4);
  Open();
  // A set mask bit shows as an unchecked item, so card 7 opens unchecked and card 8 opens checked.
  EXPECT_EQ(Control<QListWidget>("CheckListBox1")->item(7)->checkState(), Qt::Unchecked);
  EXPECT_EQ(Control<QListWidget>("CheckListBox1")->item(8)->checkState(), Qt::Checked);
  Press("Button4");
  EXPECT_EQ(BlockBytes(scenario), expected) << Differences(BlockBytes(scenario), expected);
}

TEST_F(StagSetTest, EachGameControlWritesItsPlaceInTheSavedFile) {
  const std::vector<sEditCase> cases = {
      {"cheats", [&] { Control<QCheckBox>("CheckBox1")->setChecked(true); }, {{86, {1}}}},
      {"settings usable", [&] { Control<QCheckBox>("CheckBox2")->setChecked(true); }, {{128, Le(1, 4)}}},
      {"stock market", [&] { Control<QCheckBox>("CheckBox3")->setChecked(false); }, {{132, Le(0, 4)}}},
      {"freeze time",
       [&] { Control<QLineEdit>("Edit6")->setText("-1500"); },
       {{136, Le(static_cast<uint32_t>(-1500), 4)}}},
      {"game type", [&] { Control<QRadioButton>("RadioGroup1Item1")->click(); }, {{85, {1}}}},
      {"difficulty", [&] { Control<QRadioButton>("RadioGroup2Item2")->click(); }, {{87, {2}}}},
      {"game time", [&] { Control<QComboBox>("ComboBox1")->setCurrentIndex(4); }, {{88, {4}}}},
      {"victory", [&] { Control<QComboBox>("ComboBox2")->setCurrentIndex(8); }, {{84, {8}}}},
      {"news database cleared",
       [&] { QTest::mouseClick(Control<QPushButton>("Button1"), Qt::LeftButton); },
       {{140, {0}}}},
      {"card 19 unchecked", [&] { Uncheck("CheckListBox1", 19); }, {{92, Le(1u << 19, 4)}}},
      {"tool 14 unchecked", [&] { Uncheck("CheckListBox2", 14); }, {{96, Le(1u << 14, 4)}}},
      {"skill 46 unchecked", [&] { Uncheck("CheckListBox3", 46); }, {{100, Le(uint64_t{1} << 46, 8)}}},
  };
  ExpectWrites(cases);
}

TEST_F(StagSetTest, EachSeatAndNpcControlWritesItsPlaceInTheSavedFile) {
  // A finish flag, so that the maze victory shows the lap box.
  new mapdoc::cSPEITEM(0, 0, 0, 0, mapdoc::kSpeItemFinishFlag, "Finish");
  const std::vector<sEditCase> cases = {
      {"seat type",
       [&] {
         Seat(4);
         Control<QComboBox>("ComboBox4")->setCurrentIndex(2);
       },
       {{SeatAt(4, 0), Le(2, 4)}, {108, Le(5, 4)}}},
      {"character",
       [&] { Control<QComboBox>("ComboBox3")->setCurrentIndex(18); },
       {{SeatAt(0, 4), Le(18, 4)}}},
      {"team", [&] { Control<QScrollBar>("ScrollBar2")->setValue(11); }, {{SeatAt(0, 8), Le(11, 4)}}},
      {"start flag", [&] { Control<QScrollBar>("ScrollBar4")->setValue(12); }, {{SeatAt(0, 16), Le(12, 4)}}},
      {"letters in cash", [&] { Type("Edit2", "abc"); }, {{SeatAt(0, 20), Le(0, 4)}}},
      {"points", [&] { Type("Edit4", "31"); }, {{SeatAt(0, 28), Le(31, 4)}}},
      {"stored points",
       [&] { Control<QLineEdit>("Edit5")->setText("-7"); },
       {{SeatAt(0, 32), Le(static_cast<uint32_t>(-7), 4)}}},
      {"card slot",
       [&] { Control<QComboBox>("CardComboBox15")->setCurrentIndex(25); },
       {{SeatAt(0, 50), {25}}}},
      {"tool slot 隱形藥水",
       [&] { Control<QComboBox>("ItemComboBox1")->setCurrentIndex(15); },
       {{SeatAt(0, 51), {15}}}},
      {"seat 3 kept across seat moves",
       [&] {
         // Values entered on seat 2 survive moving to seat 6 and back, and seat 6's own edit is
         // stored as well.
         Seat(2);
         Control<QScrollBar>("ScrollBar3")->setValue(57);
         Control<QLineEdit>("Edit3")->setText("-5");
         Seat(6);
         Type("Edit4", "9");
         Seat(2);
         EXPECT_EQ(Control<QScrollBar>("ScrollBar3")->value(), 57);
         EXPECT_EQ(Control<QLineEdit>("Edit3")->text(), "-5");
       },
       {{SeatAt(2, 12), Le(57, 4)},
        {SeatAt(2, 24), Le(static_cast<uint32_t>(-5), 4)},
        {SeatAt(6, 28), Le(9, 4)}}},
      {"NPC row 0",
       [&] {
         Npc(0, 0)->setCheckState(Qt::Unchecked);
         Npc(0, 1)->setText("41");
         Npc(0, 2)->setText("42");
         Npc(0, 3)->setText("43");
       },
       {{81300, {0}}, {81312, Le(41, 4)}, {81352, Le(42, 4)}, {81392, Le(43, 4)}}},
      {"NPC row 9",
       [&] {
         Npc(9, 1)->setText("x");
         Npc(9, 2)->setText("-2");
         Npc(9, 3)->setText("93");
       },
       {{81312 + 36, Le(0, 4)}, {81352 + 36, Le(static_cast<uint32_t>(-2), 4)}, {81392 + 36, Le(93, 4)}}},
      {"lap box of 飛毛腿, stored though hidden",
       [&] {
         Control<QComboBox>("ComboBox2")->setCurrentIndex(3);
         EXPECT_FALSE(Control<QLineEdit>("Edit37")->isHidden());
         Type("Edit37", "42");
         // The victory goes back to index 0, so its byte matches base. Only the lap count at 76
         // changes, even though the box is hidden when OK is pressed.
         Control<QComboBox>("ComboBox2")->setCurrentIndex(0);
         EXPECT_TRUE(Control<QLineEdit>("Edit37")->isHidden());
       },
       {{76, Le(42, 4)}}},
      {"lap box of 迷宮通 with a finish flag",
       [&] {
         Control<QComboBox>("ComboBox2")->setCurrentIndex(7);
         EXPECT_FALSE(Control<QLineEdit>("Edit37")->isHidden());
         Type("Edit37", "6");
       },
       {{84, {7}}, {76, Le(6, 4)}}},
  };
  ExpectWrites(cases);
}

TEST_F(StagSetTest, LapBoxShowsForTheRaceAlwaysAndForTheMazeOnlyWithAFinishFlag) {
  Open();
  QComboBox* victory = Control<QComboBox>("ComboBox2");
  QLineEdit* laps = Control<QLineEdit>("Edit37");
  // Without the finish flag the other test adds, only victory index 3 shows the lap box.
  for (int index = 0; index < victory->count(); ++index) {
    victory->setCurrentIndex(index);
    EXPECT_EQ(!laps->isHidden(), index == 3) << index;
  }
  Press("Button5");
}

TEST_F(StagSetTest, NewsDatabaseNameIsTheFileNameAndALongOneIsRefused) {
  Open();
  QLineEdit* news = Control<QLineEdit>("Edit1");
  EXPECT_EQ(news->text(), "news.ndb");
  const std::string longest(63, 'n');
  // Two chooser answers are queued. First comes a 64-character name, which is refused with one
  // error box, then the 63-character one, which is taken.
  for (const std::string& name : {longest + "x", longest}) {
    folder_.Write("News/" + name, "");
    dialogs_.files.push_back(QString::fromStdString(folder_.Path("News/" + name)));
    QTest::mouseClick(news, Qt::LeftButton);
  }
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].first, eBoxKind::kError);
  EXPECT_EQ(dialogs_.choices.back().folder.toStdString(), WorkPath("News"));
  EXPECT_EQ(news->text().toStdString(), longest);
  // Cancelling the chooser keeps the name.
  QTest::mouseClick(news, Qt::LeftButton);
  Press("Button4");
  EXPECT_EQ(std::string(Map().scenario.NewsDatabase), longest);
  // The 63-character name is stored followed by a zero byte.
  EXPECT_EQ(Map().scenario.NewsDatabase[63], 0);
}

TEST_F(StagSetTest, CommandNeedsAnOpenMap) {
  // Closing the map's window clears gCurrentMap, which the command checks.
  child_->parentWidget()->close();
  QApplication::processEvents();
  ASSERT_EQ(gCurrentMap, nullptr);
  dialogs_.boxes.clear();
  // Called directly, because the command's only result here is the message box.
  frame_->ToolButton4Click();
  EXPECT_EQ(dialogs_.Texts(), std::vector<QString>{UiText(kTextOpenMapFirst)});
  EXPECT_EQ(Shown(), nullptr);
}

TEST_F(StagSetTest, LocalServerRoomTakesTheMapsSettings) {
  Open();
  Control<QCheckBox>("CheckBox2")->setChecked(true);
  Control<QRadioButton>("RadioGroup1Item1")->click();
  Control<QRadioButton>("RadioGroup2Item2")->click();
  Control<QComboBox>("ComboBox1")->setCurrentIndex(4);
  Control<QComboBox>("ComboBox2")->setCurrentIndex(2);
  Type("Edit6", "30000");
  // Seat 0 a player, seats 1 and 2 computers with characters and teams, seat 3 unused.
  Type("Edit2", "1000");
  Seat(1);
  Control<QComboBox>("ComboBox3")->setCurrentIndex(5);
  Control<QScrollBar>("ScrollBar2")->setValue(1);
  Type("Edit2", "2000");
  Seat(2);
  Control<QComboBox>("ComboBox3")->setCurrentIndex(9);
  Control<QScrollBar>("ScrollBar2")->setValue(2);
  Type("Edit2", "3000");
  Seat(3);
  // Seat 3 is set to the first seat type, the one that leaves it unused in the room.
  Control<QComboBox>("ComboBox4")->setCurrentIndex(0);
  Press("Button4");
  Saved("Rules");

  localserver::library_test::LoadedLibrary library;
  ASSERT_TRUE(library.Ok()) << library.Error();
  library.Create();
  using Record = localserver::room_test::Bytes;
  Record create(54);
  // The room is asked for the map saved above as "Rules".
  create.I32(2, 1100).Text(22, "Rules");
  const auto created = library.Send(std::move(create));
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].bytes[0], 1);
  ASSERT_EQ(library.Send(std::move(Record(35).I32(1, 1100).Fill(5, 16, 0x41))).size(), 1u);
  Record seat0(32);
  seat0.U8(0, 1).U8(1, 0).U8(2, 2).Text(4, "host").U8(25, 1);
  const auto seats = library.Send(std::move(seat0));
  ASSERT_EQ(seats.size(), 12u);
  // The room reports seat 0 with state 2, the computer seats 1 and 2 with state 4, and every other
  // seat with state 5.
  const int8_t states[12] = {2, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  // Each character byte is the combo index minus one: index 5 gives 4 and index 9 gives 8. Entry 0
  // is never compared.
  const int8_t characters[3] = {1, 4, 8};
  for (int seat = 0; seat < 12; ++seat) {
    EXPECT_EQ(static_cast<int8_t>(seats[static_cast<size_t>(seat)].bytes[2]), states[seat]) << seat;
  }
  for (int seat = 1; seat < 3; ++seat) {
    // Each computer seat's team is the ScrollBar2 value set for it, which equals its seat number
    // here.
    EXPECT_EQ(seats[static_cast<size_t>(seat)].bytes[3], seat) << seat;
    EXPECT_EQ(seats[static_cast<size_t>(seat)].bytes[25], characters[seat]) << seat;
  }
  const auto rules = library.Send(Record(28));
  ASSERT_EQ(rules.size(), 12u);
  for (int seat = 0; seat < 3; ++seat) {
    const auto& r = rules[static_cast<size_t>(seat)].bytes;
    EXPECT_EQ(r[1], seat);
    EXPECT_EQ(r[3], 1);  // game type
    EXPECT_EQ(r[4], 2);  // victory
    EXPECT_EQ(r[6], 4);  // game time
    EXPECT_EQ(r[7], 2);  // difficulty
    // The seats' Edit2 amounts 1000, 2000 and 3000 arrive in seat order.
    EXPECT_EQ(ReadLe(r, 8, 4), 1000u * static_cast<uint32_t>(seat + 1));
    // The 30000 typed into Edit6 arrives as 30.
    EXPECT_EQ(ReadLe(r, 16, 4), 30u);
  }
}

}  // namespace
}  // namespace mapeditor
