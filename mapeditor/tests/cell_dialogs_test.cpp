// The lot dialog and the road-cell dialog: what they show, what OK, cancel and the chain reset store, the
// text and number rules of their boxes, and how the map window opens them in value mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <cstring>
#include <string>

#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/dialogs/bulid_edit.h"
#include "mapeditor/dialogs/map_attr.h"
#include "mapeditor/map_window/map_child.h"
#include "mapeditor/tests/editor_fixture.h"
#include "platform/text_encoding.h"

namespace mapeditor {
namespace {

using mapdoc::sMapDataCell;

// Big5 bytes of a UTF-8 text, as iconv gives them.
std::string Big5(const char* utf8) {
  // Lossy conversion: a character with no Big5 form becomes "?" instead of failing, so the helper
  // always returns a string to compare with.
  return platform::ConvertTextLossy(utf8, platform::Encoding::kUtf8, platform::Encoding::kBig5, "?");
}

// Each test starts on a fresh 20 by 20 map window. dialog_ is a QPointer, so it reads null once an
// open dialog has deleted itself.
class CellDialogTest : public testing::MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    child_ = NewMap(20, 20);
    ASSERT_NE(child_, nullptr);
  }
  void TearDown() override {
    // A dialog left open goes before the map it points into.
    delete dialog_.data();
    MapWindowTest::TearDown();
  }
  mapdoc::cZANDMAP& Map() { return child_->Map(); }
  // Returns a reference into the map's cell array, so a test can both read the packed cell word
  // and overwrite it.
  uint32_t& Data(int32_t x, int32_t y) { return Map().mapData[Map().grid.CellIndex(x, y)]; }
  void Tool(uint32_t kind, int32_t x, int32_t y, uint32_t picture = 0) {
    // Drives the map tools directly, without mouse events. The picture argument selects the item
    // or spot kind for kinds 11 and 7 below.
    child_->Tools().DrawMap(sBrushChoice{kind, 0, picture}, x, y, false);
  }
  // A road cell and its lot on the up-right side.
  mapdoc::cBUILDIN& Lot(int32_t x, int32_t y) {
    // Kind 4 lays the road cell first. Kind 5 on the same cell then adds the lot, which the lookup
    // expects one column right and one row up.
    Tool(4, x, y);
    Tool(5, x, y);
    auto* lot = dynamic_cast<mapdoc::cBUILDIN*>(Map().ObjectAt(x + 1, y - 1));
    // ASSERT_* cannot be used in a function that returns a value, so a missing lot is only
    // reported here.
    EXPECT_NE(lot, nullptr);
    return *lot;
  }
  template <class W>
  W* Control(const char* name) {
    // With no dialog open the lookup yields null, and the EXPECT message names the control that
    // was looked for.
    W* control = dialog_ ? dialog_->findChild<W*>(name) : nullptr;
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  // Clicks a button; the dialog is gone afterwards.
  void Press(const char* button) {
    QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
    // The dialog closes itself through deleteLater. Flushing DeferredDelete destroys it now, so
    // the QPointer is already null at the check below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(dialog_.isNull());
    // The dialogs disable the main frame while they are open, as the test below checks, so closing
    // one must enable it again.
    EXPECT_TRUE(frame_->isEnabled());
  }
  // isHidden reports an explicit hide whatever the parent's state, whereas isVisible would also
  // depend on the dialog being shown.
  bool Shown(const char* panel) { return !Control<QGroupBox>(panel)->isHidden(); }
  void Type(const char* box, const QString& text) {
    QLineEdit* edit = Control<QLineEdit>(box);
    // Clearing first makes the typed text replace the box's current contents, such as the default
    // name "Home".
    edit->clear();
    // Letters as keys, other characters as an input method commits them.
    for (const QChar c : text) {
      if (c.unicode() < 0x80) {
        QTest::keyClicks(edit, QString(c));
      } else {
        // Each character is committed on its own, so the box's length rule sees the text grow one
        // character at a time.
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(edit, &commit);
      }
    }
  }

  TMapChild* child_ = nullptr;
  QPointer<QDialog> dialog_;
};

TEST_F(CellDialogTest, LotOkStoresEveryFieldAndNewLotsTakeTheName) {
  mapdoc::cBUILDIN& lot = Lot(8, 8);
  // Constructing the dialog shows it at once and disables the frame, as the next two checks
  // confirm.
  dialog_ = new TBulidEdit(frame_.get(), Map(), lot);
  EXPECT_FALSE(frame_->isEnabled());
  EXPECT_TRUE(dialog_->isVisible());
  // A new lot takes gDefaultLotName, which is "Home" in this fixture until an OK changes it.
  EXPECT_EQ(Control<QLineEdit>("Edit1")->text(), "Home");
  // Typed in simplified characters, stored in Big5.
  Type("Edit1", QString::fromUtf8("东京"));
  Type("Edit8", "tip");
  Type("Edit4", "1500");
  // A minus typed after the box's 0 makes no number: a negative value comes pasted.
  Type("Edit5", "-2");
  EXPECT_EQ(Control<QLineEdit>("Edit5")->text(), "2");
  // setText replaces the whole text at once, so the full text "-20" is parsed as one number and
  // accepted.
  Control<QLineEdit>("Edit5")->setText("-20");
  Type("Edit6", "300");
  // Index 3 is stored as building type 3. Combined with the lot's facing it gives picture index 3
  // * 4 + facing, four pictures per type.
  Control<QComboBox>("ComboBox1")->setCurrentIndex(3);
  QComboBox* owner = Control<QComboBox>("ComboBox2");
  // There are thirteen owner entries. Entry 0 is "none" and is stored as -1, and entry k is stored
  // as owner k - 1: 12 gives 11 here, and 3 gives 2 in the chain reset.
  ASSERT_EQ(owner->count(), 13);
  EXPECT_EQ(owner->itemText(0), UiText(78));
  EXPECT_EQ(owner->currentIndex(), 0);
  owner->setCurrentIndex(12);
  Press("Button1");
  // The box shows simplified characters, but the lot stores Big5, so the typed 东京 is stored as the
  // traditional 東京.
  EXPECT_EQ(std::string(lot.name), Big5("東京"));
  EXPECT_STREQ(lot.tooltip, "tip");
  EXPECT_EQ(lot.basePrice, 1500);
  EXPECT_EQ(lot.baseFine, -20);
  EXPECT_EQ(lot.buildCost, 300);
  EXPECT_EQ(lot.buildingType, 3u);
  EXPECT_EQ(lot.pictureIndex, 3 * 4 + lot.facing);
  EXPECT_EQ(UiText(90), QString::fromUtf8("玩家12"));
  EXPECT_EQ(lot.owner, 11);
  // OK also copies the name into gDefaultLotName, so the lot laid next at (12, 12) is born with
  // it.
  EXPECT_EQ(gDefaultLotName, Big5("東京"));
  EXPECT_EQ(std::string(Lot(12, 12).name), Big5("東京"));

  // Owner "none" and the empty lot.
  dialog_ = new TBulidEdit(frame_.get(), Map(), lot);
  EXPECT_EQ(Control<QComboBox>("ComboBox2")->currentIndex(), 12);
  EXPECT_EQ(Control<QLineEdit>("Edit1")->text(), QString::fromUtf8("东京"));
  Control<QComboBox>("ComboBox2")->setCurrentIndex(0);
  Control<QComboBox>("ComboBox1")->setCurrentIndex(0);
  // Type 0, the empty lot, is expected to set the picture index to 0.
  Press("Button1");
  EXPECT_EQ(lot.owner, -1);
  EXPECT_EQ(lot.buildingType, 0u);
  EXPECT_EQ(lot.pictureIndex, 0u);
}

TEST_F(CellDialogTest, LotCancelKeepsOnlyTheTypedTexts) {
  mapdoc::cBUILDIN& lot = Lot(8, 8);
  lot.basePrice = 10;
  dialog_ = new TBulidEdit(frame_.get(), Map(), lot);
  Type("Edit1", "Typed");
  Type("Edit8", "Told");
  Type("Edit4", "999");
  // These list choices are dropped by the cancel, so the type stays 0 and the owner stays -1.
  Control<QComboBox>("ComboBox1")->setCurrentIndex(5);
  Control<QComboBox>("ComboBox2")->setCurrentIndex(4);
  Press("Button2");
  // Intended: the name and tooltip boxes write the lot as they change.
  EXPECT_STREQ(lot.name, "Typed");
  EXPECT_STREQ(lot.tooltip, "Told");
  EXPECT_EQ(lot.basePrice, 10);
  EXPECT_EQ(lot.buildingType, 0u);
  EXPECT_EQ(lot.owner, -1);
  // The default name changes only through OK, so a cancel leaves it at "Home".
  EXPECT_EQ(gDefaultLotName, "Home");
}

TEST_F(CellDialogTest, LotNumberBoxesHoldDecimalIntegers) {
  mapdoc::cBUILDIN& lot = Lot(8, 8);
  dialog_ = new TBulidEdit(frame_.get(), Map(), lot);
  QLineEdit* fine = Control<QLineEdit>("Edit5");
  struct Case {
    const char* text;
    const char* shown;
  };
  // A text set whole is read as a signed 32-bit decimal. Anything out of range, such as 2^31, or
  // not all digits, such as "12x", shows as 0. A valid number is shown normalised, so "007"
  // becomes 7.
  for (const Case& c :
       {Case{"abc", "0"}, Case{"4294967296", "0"}, Case{"2147483648", "0"}, Case{"2147483647", "2147483647"},
        Case{"-2147483648", "-2147483648"}, Case{"12x", "0"}, Case{"", "0"}, Case{"007", "7"}}) {
    fine->setText(c.text);
    EXPECT_EQ(fine->text(), c.shown) << c.text;
  }
  // Typed one key at a time: each key is checked as it comes.
  fine->clear();
  // After clear the box holds 0. Then 4 gives "04", shown as 4; 2 gives 42; x makes "42x", which
  // falls back to 0; and 5 gives "05", shown as 5.
  QTest::keyClicks(fine, "42x5");
  EXPECT_EQ(fine->text(), "5");
  Press("Button1");
  EXPECT_EQ(lot.baseFine, 5);
}

TEST_F(CellDialogTest, LotTextsKeepWholeCharactersWithinTheirFields) {
  mapdoc::cBUILDIN& lot = Lot(8, 8);
  dialog_ = new TBulidEdit(frame_.get(), Map(), lot);
  // Twelve characters are 24 bytes: the name field holds 23 and its NUL, so eleven stay.
  Type("Edit1", QString::fromUtf8("东京大阪台北高雄花莲台东"));
  EXPECT_EQ(Control<QLineEdit>("Edit1")->text(), QString::fromUtf8("东京大阪台北高雄花莲台"));
  // Eleven two-byte characters fill 22 bytes, and the rest of the field is zero, hence the two
  // trailing NULs.
  EXPECT_EQ(std::string(lot.name, sizeof lot.name), Big5("東京大阪台北高雄花蓮台") + std::string(2, '\0'));
  // A tooltip of 15 bytes: seven characters and a letter, or eight letters and three characters.
  Type("Edit8", QString::fromUtf8("一二三四五六七八"));
  EXPECT_EQ(std::string(lot.tooltip), Big5("一二三四五六七"));
  // Nine one-byte letters and three two-byte characters make exactly 15 bytes, so 六 is the first
  // character that no longer fits.
  Type("Edit8", QString::fromUtf8("abcdefghi三四五六"));
  EXPECT_EQ(std::string(lot.tooltip), Big5("abcdefghi三四五"));
  // 23 letters are kept whole with their NUL.
  Type("Edit1", "abcdefghijklmnopqrstuvwxyz");
  // The 26 letters are cut to 23, and the 24th byte holds the terminating zero.
  EXPECT_EQ(std::string(lot.name, sizeof lot.name), std::string("abcdefghijklmnopqrstuvw") + '\0');
  Press("Button1");
  // OK copies the already cut name into the default name.
  EXPECT_EQ(gDefaultLotName, "abcdefghijklmnopqrstuvw");
}

TEST_F(CellDialogTest, ChainResetGivesEveryLotOfTheNameItsSettings) {
  // All four lots keep the default name "Home". The fifth lot is renamed below, so it must stay
  // untouched.
  mapdoc::cBUILDIN* homes[] = {&Lot(4, 6), &Lot(8, 6), &Lot(12, 6), &Lot(4, 12)};
  mapdoc::cBUILDIN& other = Lot(8, 12);
  std::strcpy(other.name, "Other");
  other.basePrice = 5;
  // Each Lot call adds one object; the roads under the lots add none.
  ASSERT_EQ(Map().objectCount, 5u);
  dialog_ = new TBulidEdit(frame_.get(), Map(), *homes[1]);
  Type("Edit4", "3000");
  Type("Edit5", "250");
  Type("Edit6", "80");
  Type("Edit8", "group");
  Control<QComboBox>("ComboBox1")->setCurrentIndex(2);
  Control<QComboBox>("ComboBox2")->setCurrentIndex(3);
  // Button3 applies the dialog's values to every lot sharing the edited lot's name, here "Home",
  // and then closes the dialog like OK.
  Press("Button3");
  for (const mapdoc::cBUILDIN* lot : homes) {
    EXPECT_STREQ(lot->name, "Home");
    EXPECT_EQ(lot->basePrice, 3000);
    EXPECT_EQ(lot->baseFine, 250);
    EXPECT_EQ(lot->buildCost, 80);
    EXPECT_STREQ(lot->tooltip, "group");
    EXPECT_EQ(lot->buildingType, 2u);
    EXPECT_EQ(lot->owner, 2);
  }
  // The renamed lot keeps its own price, its type and its initial tooltip "Test".
  EXPECT_EQ(other.basePrice, 5);
  EXPECT_EQ(other.buildingType, 0u);
  EXPECT_STREQ(other.tooltip, "Test");
}

// The road cell (8, 8) with roads up-right and down-left.
class RoadCellDialogTest : public CellDialogTest {
 protected:
  void SetUp() override {
    CellDialogTest::SetUp();
    // Roads are laid at the cell's up-right and down-left neighbours. Mask 0b0101 holds one exit
    // bit for each of the two.
    for (const auto& [x, y] : {std::pair{9, 7}, std::pair{7, 9}, std::pair{8, 8}}) Tool(4, x, y);
    ASSERT_EQ(sMapDataCell{Data(8, 8)}.RoadExits(), 0b0101u);
  }
  mapdoc::cSPEITEM* Item(uint32_t pictureBase) {
    Tool(11, 8, 8, pictureBase);
    // The item just placed by kind 11 is the last entry of the global special-item list.
    return mapdoc::gSpeItemList.Tail();
  }
  mapdoc::cSPECIAL* Spot(uint32_t kind) {
    Tool(7, 8, 8, kind);
    // Kind 7 places a spot object on the road cell, with its kind passed as the picture.
    return dynamic_cast<mapdoc::cSPECIAL*>(Map().ObjectAt(8, 8));
  }
  void Open(mapdoc::cSPEITEM* item, mapdoc::cSPECIAL* spot) {
    // The dialog receives a pointer to the cell word itself. A null item and a null spot mean a
    // plain road cell.
    dialog_ = new TMapAttr(frame_.get(), item, spot, &Data(8, 8), Map().theme);
    EXPECT_FALSE(frame_->isEnabled());
  }
};

TEST_F(RoadCellDialogTest, DirectionBoxesShowTheRoadsAndKeepOneOpen) {
  Data(8, 8) |= 0x2000000;  // a forbidden bit without a road there
  const uint32_t before = Data(8, 8);
  Open(nullptr, nullptr);
  // With neither an item nor a spot, none of these panels applies, so all of them stay hidden.
  for (const char* panel : {"SpotPanel", "NumberPanel", "FlagPanel", "GatePanel", "LightPanel", "BoxPanel"}) {
    EXPECT_FALSE(Shown(panel)) << panel;
  }
  QCheckBox* boxes[4] = {Control<QCheckBox>("CheckBox1"), Control<QCheckBox>("CheckBox2"),
                         Control<QCheckBox>("CheckBox3"), Control<QCheckBox>("CheckBox4")};
  // The visibility of CheckBox1 to CheckBox4, weighted 1, 2, 4 and 8, must equal the cell's exit
  // mask: one box per road direction.
  EXPECT_EQ(!boxes[0]->isHidden() + !boxes[1]->isHidden() * 2 + !boxes[2]->isHidden() * 4 +
                !boxes[3]->isHidden() * 8,
            0b0101);
  // Checking one road direction disables the other, so at most one of the two can be forbidden and
  // one always stays open.
  QTest::mouseClick(boxes[0], Qt::LeftButton);
  ASSERT_TRUE(boxes[0]->isChecked());
  EXPECT_FALSE(boxes[2]->isEnabled());
  QTest::mouseClick(boxes[0], Qt::LeftButton);
  EXPECT_TRUE(boxes[2]->isEnabled());
  QTest::mouseClick(boxes[2], Qt::LeftButton);
  EXPECT_FALSE(boxes[0]->isEnabled());
  // Nothing is written before OK.
  EXPECT_EQ(Data(8, 8), before);
  Press("Button1");
  // OK clears every old forbidden bit, including the stray one, and stores the bit of CheckBox3,
  // the only box left checked.
  EXPECT_EQ(Data(8, 8), (before & ~sMapDataCell::kForbiddenExitsMask) | 0x4000000);
}

TEST_F(RoadCellDialogTest, ATreasureBoxStoresTheChoicesItsCountAllows) {
  mapdoc::cSPEITEM* box = Item(mapdoc::kSpeItemTreasureBox);
  ASSERT_NE(box, nullptr);
  // The item's number appears on ScrollBar1.
  box->SetNumber(7);
  Open(box, nullptr);
  EXPECT_TRUE(Shown("BoxPanel"));
  EXPECT_TRUE(Shown("NumberPanel"));
  EXPECT_FALSE(Shown("FlagPanel"));
  EXPECT_EQ(Control<QScrollBar>("ScrollBar1")->value(), 7);
  // ScrollBar6 is the card count, mirrored in its text box. With a count of 2, only the first two
  // card lists stay enabled.
  Control<QScrollBar>("ScrollBar6")->setValue(2);
  EXPECT_EQ(Control<QLineEdit>("ScrollBar6Text")->text(), "2");
  const int lists[] = {20, 26, 34};  // red card, motorbike, mine
  for (int k = 0; k < 3; ++k) {
    QComboBox* list = Control<QComboBox>(QString("ComboBox%1").arg(k + 1).toUtf8().constData());
    list->setCurrentIndex(lists[k]);
    EXPECT_EQ(list->isEnabled(), k < 2) << k;
  }
  EXPECT_EQ(Control<QComboBox>("ComboBox1")->currentText(), QString::fromUtf8("紅卡"));
  EXPECT_EQ(Control<QComboBox>("ComboBox2")->currentText(), QString::fromUtf8("機車"));
  EXPECT_EQ(Control<QComboBox>("ComboBox3")->currentText(), QString::fromUtf8("地雷"));
  Control<QScrollBar>("ScrollBar1")->setValue(12);
  Control<QCheckBox>("CheckBox6")->setChecked(true);
  Press("Button1");
  // Only the enabled lists are stored; the remaining choices are zero.
  EXPECT_EQ(box->cardCount, 2u);
  const uint32_t expected[5] = {20, 26, 0, 0, 0};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(box->cardChoices[k], expected[k]) << k;
  EXPECT_EQ(box->Number(), 12u);
  EXPECT_TRUE(box->flags & mapdoc::cSPEITEM::kFlagHidden);
}

TEST_F(RoadCellDialogTest, FinishFlagLapsAreTheMapsAndZeroOpensAsOne) {
  mapdoc::cSPEITEM* flag = Item(mapdoc::kSpeItemFinishFlag);
  // The lap count is global map state. A count of 0 opens the bar at 1, and OK then writes 1 back.
  mapdoc::gFinishLaps = 0;
  Open(flag, nullptr);
  EXPECT_TRUE(Shown("FlagPanel"));
  EXPECT_EQ(Control<QScrollBar>("ScrollBar2")->value(), 1);
  Press("Button1");
  EXPECT_EQ(mapdoc::gFinishLaps, 1);
  Open(flag, nullptr);
  Control<QScrollBar>("ScrollBar2")->setValue(3);
  Press("Button1");
  EXPECT_EQ(mapdoc::gFinishLaps, 3);
}

TEST_F(RoadCellDialogTest, SpotPanelShowsTreadOrPassExceptForJailsAndHospitals) {
  struct Case {
    uint32_t kind;
    bool shown;
  };
  for (const Case& c : {Case{3, true}, Case{8, false}, Case{9, false}, Case{13, false}, Case{14, false}}) {
    SCOPED_TRACE(c.kind);
    mapdoc::cSPECIAL* spot = Spot(c.kind);
    ASSERT_NE(spot, nullptr);
    // The spot starts with the pass flag and bit 1 set. A shown panel keeps both (5), while a
    // hidden one leaves only bit 1.
    spot->flags = mapdoc::cSPECIAL::kFlagActsOnPass | 1;
    Open(nullptr, spot);
    EXPECT_EQ(Shown("SpotPanel"), c.shown);
    if (c.shown) {
      EXPECT_TRUE(Control<QRadioButton>("RadioButton2")->isChecked());
      EXPECT_FALSE(Control<QLineEdit>("SpotName")->text().isEmpty());
    }
    Press("Button1");
    // A shown panel keeps "pass"; a hidden one clears it.
    EXPECT_EQ(spot->flags, c.shown ? 5u : 1u);
  }
}

TEST_F(RoadCellDialogTest, CancelChangesNothingAndOkKeepsFullTimes) {
  mapdoc::cSPEITEM* light = Item(mapdoc::kSpeItemTrafficLight);
  // Each time starts at 65535, the largest value of a 16-bit field, so the bars must reach that
  // value.
  light->redTime = light->yellowTime = light->greenTime = 65535;
  mapdoc::cSPECIAL* spot = Spot(3);
  const uint32_t word = Data(8, 8);
  Open(light, spot);
  EXPECT_TRUE(Shown("LightPanel"));
  for (const char* bar : {"ScrollBar4", "ScrollBar5", "ScrollBar7"}) {
    EXPECT_EQ(Control<QScrollBar>(bar)->value(), 65535) << bar;
    Control<QScrollBar>(bar)->setValue(100);
  }
  Control<QScrollBar>("ScrollBar1")->setValue(30);
  Control<QRadioButton>("RadioButton2")->setChecked(true);
  QTest::mouseClick(Control<QCheckBox>("CheckBox1"), Qt::LeftButton);
  // Cancel discards the changed bars, the number, the radio choice and the direction click alike.
  Press("Button2");
  EXPECT_EQ(Data(8, 8), word);
  EXPECT_EQ(light->redTime + light->yellowTime + light->greenTime, 3u * 65535);
  EXPECT_EQ(light->Number(), 0u);
  EXPECT_EQ(spot->flags, 0u);

  Open(light, spot);
  // OK with the bars untouched keeps the full 65535 times and leaves the cell word unchanged.
  Press("Button1");
  EXPECT_EQ(light->redTime + light->yellowTime + light->greenTime, 3u * 65535);
  EXPECT_EQ(Data(8, 8), word);

  // A fork gate: switch time and open state.
  child_->Tools().DrawMap(sBrushChoice{11, 0, 0}, 8, 8, true);
  mapdoc::cSPEITEM* gate = Item(mapdoc::kSpeItemForkGate);
  Open(gate, nullptr);
  EXPECT_TRUE(Shown("GatePanel"));
  Control<QScrollBar>("ScrollBar3")->setValue(1234);
  Control<QCheckBox>("CheckBox5")->setChecked(true);
  Press("Button1");
  EXPECT_EQ(gate->gateSwitchTime, 1234u);
  // The open state from CheckBox5 is expected in flag bit 8.
  EXPECT_TRUE(gate->flags & 8);
}

TEST_F(CellDialogTest, ValueModeRightPressOpensTheCellsDialog) {
  // Maps a cell to viewport pixels using a step of 80 by 41, as the hover marker does, minus the
  // current scroll.
  auto centre = [&](int32_t x, int32_t y) {
    return QPoint(x * 80 - child_->horizontalScrollBar()->value(),
                  y * 41 - child_->verticalScrollBar()->value());
  };
  auto rightPress = [&](int32_t x, int32_t y) {
    HoverCell(child_, x, y);
    QTest::mouseClick(child_->viewport(), Qt::RightButton, {}, centre(x, y));
    QApplication::processEvents();
    // The map window opens the dialog itself, so it is found as a visible top-level widget. Null
    // means nothing opened.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) return dialog;
    }
    return static_cast<QDialog*>(nullptr);
  };
  mapdoc::cBUILDIN& lot = Lot(8, 8);
  Tool(4, 4, 4);
  Tool(7, 4, 4, 3);
  frame_->SelKind = 4;
  HoverCell(child_, 12, 12);
  // A left click with the road tool makes one undo step, so a later check can see the history
  // emptied.
  QTest::mouseClick(child_->viewport(), Qt::LeftButton, {}, centre(12, 12));
  ASSERT_EQ(child_->History().undoCount, 1u);
  // Mode 1 switches right presses from editing to opening a cell's dialog.
  gEditMode = 1;

  // (9, 7) is the lot placed beside the road at (8, 8).
  dialog_ = rightPress(9, 7);
  ASSERT_NE(qobject_cast<TBulidEdit*>(dialog_.data()), nullptr);
  EXPECT_FALSE(frame_->isEnabled());
  Type("Edit4", "700");
  Press("Button1");
  EXPECT_EQ(lot.basePrice, 700);
  // The history cannot step over the dialog's changes.
  EXPECT_EQ(child_->History().undoCount, 0u);
  // The dialog's change still marks the map as edited.
  EXPECT_EQ(Map().editedMark, 1u);

  dialog_ = rightPress(4, 4);
  ASSERT_NE(qobject_cast<TMapAttr*>(dialog_.data()), nullptr);
  EXPECT_TRUE(Shown("SpotPanel"));
  Press("Button2");
  // A plain cell opens nothing.
  QDialog* none = rightPress(6, 8);
  EXPECT_EQ(none, nullptr) << (none ? none->metaObject()->className() : "");
}

}  // namespace
}  // namespace mapeditor
