// A map made in the editor with mouse and keys only (new-map dialog, bank tree rows, tool presses, the lot
// and road-cell dialogs, the save button), read back by the map document, played to its time limit by the
// local server's library through its exports and answered by the LAN server on loopback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "lanserver/lan_game_manager.h"
#include "lanserver/tests/lan_fixture.h"
#include "localserver/game/game_state.h"
#include "localserver/tests/library_fixture.h"
#include "localserver/tests/room_fixture.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapeditor/bulid_edit.h"
#include "mapeditor/map_attr.h"
#include "mapeditor/map_child.h"
#include "mapeditor/new_map.h"
#include "mapeditor/tests/editor_fixture.h"
#include "mapeditor/theme_banks.h"
#include "mapeditor/ui_texts.h"
#include "platform/clock.h"
#include "platform/text_encoding.h"

namespace mapeditor {
namespace {

using Cell = std::pair<int32_t, int32_t>;
using localserver::library_test::LoadedLibrary;
using localserver::library_test::Received;
using localserver::room_test::Bytes;

constexpr const char* kMapName = "made";
constexpr int32_t kSide = 40;
// Bank tree rows by child index from the top: ways, the building index's spot list, the special items.
constexpr int kWays = 2, kObjects = 3, kSpecial = 4;
constexpr int kSpotList = 1;
constexpr uint32_t kSpots[] = {0, 2, 3, 8, 9, 13, 14};
constexpr uint32_t kFinishLaps = 3;
// Up-right of a road cell: the first side a new lot tries.
constexpr uint32_t kUpRight = 0;

// A loop of 44 road cells: eleven steps up-right, down-right, down-left and up-left from (6, 20).
std::vector<Cell> RoadLoop() {
  std::vector<Cell> loop;
  Cell at{6, 20};
  for (uint32_t d : {mapdoc::kDirUpRight, mapdoc::kDirDownRight, mapdoc::kDirDownLeft, mapdoc::kDirUpLeft}) {
    for (int step = 0; step < 11; ++step) {
      loop.push_back(at);
      at = {at.first + mapdoc::kDirectionDx[d], at.second + mapdoc::kDirectionDy[d]};
    }
  }
  return loop;
}

std::string Big5(const char* utf8) {
  return platform::ConvertTextLossy(utf8, platform::Encoding::kUtf8, platform::Encoding::kBig5, "?");
}

class HandMadeMapTest : public testing::MapWindowTest {
 protected:
  // Clicks the tool button of a frame action.
  void ClickButton(const char* action) {
    QAction* wanted = frame_->Action(action);
    ASSERT_NE(wanted, nullptr) << action;
    for (QToolBar* bar : frame_->findChildren<QToolBar*>()) {
      if (QWidget* button = bar->widgetForAction(wanted)) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        return;
      }
    }
    FAIL() << "no button for " << action;
  }
  // Clicks the bank tree's row reached by child indexes from the top.
  void ClickRow(std::initializer_list<int> path) {
    auto* tree = frame_->findChild<QTreeWidget*>("BankTreeView");
    QTreeWidgetItem* item = nullptr;
    for (int index : path) {
      item = item ? item->child(index) : tree->topLevelItem(index);
      ASSERT_NE(item, nullptr);
    }
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    ASSERT_EQ(tree->currentItem(), item);
  }
  QPoint Centre(Cell cell) const {
    return {cell.first * mapdoc::kCellStepX - child_->horizontalScrollBar()->value(),
            cell.second * mapdoc::kCellStepY - child_->verticalScrollBar()->value()};
  }
  // Shift and the arrow keys scroll by whole cells until the cell's centre lies clear of the edge bands.
  void Reveal(Cell cell) {
    for (int key = 0; key < 400; ++key) {
      const QPoint centre = Centre(cell);
      const QSize client = child_->viewport()->size();
      Qt::Key arrow = Qt::Key_unknown;
      if (centre.x() < 2 * mapdoc::kCellStepX) {
        arrow = Qt::Key_Left;
      } else if (centre.x() > client.width() - 2 * mapdoc::kCellStepX) {
        arrow = Qt::Key_Right;
      } else if (centre.y() < 3 * mapdoc::kCellStepY) {
        arrow = Qt::Key_Up;
      } else if (centre.y() > client.height() - 3 * mapdoc::kCellStepY) {
        arrow = Qt::Key_Down;
      }
      if (arrow == Qt::Key_unknown) return;
      QTest::keyClick(child_, arrow, Qt::ShiftModifier);
      // Painted before the pointer asks the page which cell it is over.
      QApplication::processEvents();
    }
    FAIL() << "cell " << cell.first << "," << cell.second << " not brought into view";
  }
  // The pointer onto the cell, then a click of the button there. A scroll of whole cells can leave the cell
  // under the pointer's old place, where a move to it would be no move: the pointer goes by a pixel aside.
  void Press(Cell cell, Qt::MouseButton button = Qt::LeftButton) {
    Reveal(cell);
    QTest::mouseMove(child_->viewport(), Centre(cell) + QPoint(2, 2));
    HoverCell(child_, cell.first, cell.second);
    ASSERT_EQ(Cell(child_->CurX, child_->CurY), cell);
    QTest::mouseClick(child_->viewport(), button, {}, Centre(cell));
    QApplication::processEvents();
  }
  // Value mode's right press on the cell: the dialog it opened.
  QDialog* OpenDialog(Cell cell) {
    Press(cell, Qt::RightButton);
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) return dialog;
    }
    ADD_FAILURE() << "no dialog on " << cell.first << "," << cell.second;
    return nullptr;
  }
  template <class W>
  static W* Control(QDialog* dialog, const char* name) {
    W* control = dialog->findChild<W*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  // Replaces a box's text: letters as keys, other characters as an input method commits them.
  static void Type(QLineEdit* edit, const QString& text) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text) {
      if (c.unicode() < 0x80) {
        QTest::keyClicks(edit, QString(c));
      } else {
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(edit, &commit);
      }
    }
  }
  static void Close(QDialog* dialog, const char* button) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
  // Presses on a dialog's scroll bar's right arrow.
  static void Step(QScrollBar* bar, int times) {
    for (int i = 0; i < times; ++i)
      QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
  }

  // The new-map dialog through its bars, name box and OK.
  void NewMapByHand() {
    ClickButton("TBNew");
    auto* dialog = frame_->findChild<TNewMap*>("NewMap");
    ASSERT_NE(dialog, nullptr);
    // Width 24 and four presses of the bar's arrow (4 each); height 24, a press on the trough (a page of 10)
    // and one on the arrow (6).
    auto* width = Control<QScrollBar>(dialog, "MapWidthScrollBar");
    auto* height = Control<QScrollBar>(dialog, "MapHeightScrollBar");
    const QPoint arrow(width->width() - 4, width->height() / 2);
    for (int i = 0; i < 4; ++i) QTest::mouseClick(width, Qt::LeftButton, {}, arrow);
    QTest::mouseClick(height, Qt::LeftButton, {}, QPoint(height->width() * 3 / 4, height->height() / 2));
    QTest::mouseClick(height, Qt::LeftButton, {}, arrow);
    Type(Control<QLineEdit>(dialog, "MapNameText"), kMapName);
    Close(dialog, "Button1");
    child_ = frame_->ActiveMapChild();
    ASSERT_NE(child_, nullptr);
    ASSERT_EQ(child_->Map().grid.width, kSide);
    ASSERT_EQ(child_->Map().grid.height, kSide);
  }
  // The lot dialog of a lot cell: name, price and fine typed, then OK or the chain reset.
  void EditLot(Cell lot, const QString& name, const char* price, const char* fine, const char* button) {
    QDialog* dialog = OpenDialog(lot);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(qobject_cast<TBulidEdit*>(dialog), nullptr);
    if (!name.isEmpty()) Type(Control<QLineEdit>(dialog, "Edit1"), name);
    Type(Control<QLineEdit>(dialog, "Edit4"), price);
    Type(Control<QLineEdit>(dialog, "Edit5"), fine);
    Close(dialog, button);
    ASSERT_TRUE(frame_->isEnabled());
  }
  // The road-cell dialog: bar presses on one of its scroll bars and the direction boxes clicked, then OK.
  void EditRoadCell(Cell cell, const char* bar, int steps, std::initializer_list<const char*> boxes = {}) {
    QDialog* dialog = OpenDialog(cell);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(qobject_cast<TMapAttr*>(dialog), nullptr);
    if (bar) Step(Control<QScrollBar>(dialog, bar), steps);
    for (const char* box : boxes) QTest::mouseClick(Control<QCheckBox>(dialog, box), Qt::LeftButton);
    Close(dialog, "Button1");
    ASSERT_TRUE(frame_->isEnabled());
  }

  TMapChild* child_ = nullptr;
};

// Beats every 500 ms of clock until the board order ending the game by its time limit; the clock then.
uint32_t BeatUntilTimeLimit(LoadedLibrary& library, platform::VirtualClock& clock, int limit) {
  for (int i = 0; i < limit; ++i) {
    clock.Advance(500);
    for (const Received& record : library.Beat()) {
      if (record.kind == 2 && record.bytes.size() > 1 && record.bytes[1] == 'k') return clock.Now();
    }
  }
  return 0;
}

TEST_F(HandMadeMapTest, MadeByHandSavedReadBackAndPlayedByBothServers) {
  const std::vector<Cell> loop = RoadLoop();
  // The loop's first side carries the spots, its second the lots, its third the flags and a one-way cell.
  auto side = [&](int k, int step) { return loop[static_cast<size_t>(k * 11 + step)]; };
  const Cell lotRoads[] = {side(1, 2), side(1, 4), side(1, 6)};
  auto lotOf = [&](Cell road) {
    return Cell(road.first + mapdoc::kDirectionDx[kUpRight], road.second + mapdoc::kDirectionDy[kUpRight]);
  };
  const Cell starts[] = {side(2, 1), side(2, 2), side(2, 3), side(2, 4)};
  const Cell finish = side(2, 6);
  const Cell oneWay = side(2, 8);

  NewMapByHand();
  ClickRow({kWays, 0});
  ASSERT_EQ(frame_->SelKind, 4u);
  for (const Cell& road : loop) Press(road);

  for (size_t k = 0; k < std::size(kSpots); ++k) {
    ClickRow({kObjects, kSpotList, static_cast<int>(kSpots[k])});
    ASSERT_EQ(frame_->SelKind, 7u);
    Press(side(0, static_cast<int>(k) + 1));
  }

  // The first lot is named in simplified characters, priced and fined; the next ones take its name and the
  // chain reset fines them all.
  ClickRow({kWays, 1});
  ASSERT_EQ(frame_->SelKind, 5u);
  Press(lotRoads[0]);
  ClickButton("ToolButton2");
  EditLot(lotOf(lotRoads[0]), QString::fromUtf8("东京"), "1500", "120", "Button1");
  ClickButton("TBRightClick");
  Press(lotRoads[1]);
  Press(lotRoads[2]);
  ClickButton("ToolButton2");
  EditLot(lotOf(lotRoads[2]), QString(), "1800", "250", "Button3");
  ClickButton("TBRightClick");

  ClickRow({kSpecial, 0, 0});
  ASSERT_EQ(frame_->SelPicture, uint32_t{mapdoc::kSpeItemStartFlag});
  for (const Cell& start : starts) Press(start);
  ClickRow({kSpecial, 0, 1});
  ASSERT_EQ(frame_->SelPicture, uint32_t{mapdoc::kSpeItemFinishFlag});
  Press(finish);
  ClickButton("ToolButton2");
  for (int k = 0; k < 4; ++k) EditRoadCell(starts[k], "ScrollBar1", k + 1);
  // Laps open at 1.
  EditRoadCell(finish, "ScrollBar2", static_cast<int>(kFinishLaps) - 1);
  // The loop's third side runs down-left: its first exit box is up-right.
  EditRoadCell(oneWay, nullptr, 0, {"CheckBox1"});

  const size_t boxes = dialogs_.boxes.size();
  ClickButton("TBSave");
  // No problem list: only "saved".
  ASSERT_EQ(dialogs_.boxes.size(), boxes + 1);
  EXPECT_EQ(dialogs_.boxes.back().second, UiText(kTextSaved));
  EXPECT_EQ(child_->Map().scenario.MapValid, 1u);
  child_->parentWidget()->close();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(frame_->MdiWindowCount(), 0);
  const std::string saved = folder_.Path(std::string("MapData/") + kMapName + ".YMD");

  {
    SCOPED_TRACE("read back");
    mapdoc::cZANDMAP read;
    read.SetTheme(&frame_->ThemeBanks().theme);
    ASSERT_EQ(read.Load(saved.c_str()), 1);
    const sMapScenario& scenario = read.scenario;
    EXPECT_EQ(scenario.MapValid, 1u);
    EXPECT_EQ(scenario.RoadCells, loop.size());
    EXPECT_EQ(scenario.LotsPlaced, std::size(lotRoads));
    EXPECT_EQ(scenario.StartFlagCount, 4u);
    EXPECT_EQ(scenario.FinishLaps, kFinishLaps);
    for (const Cell& road : loop) {
      const mapdoc::sMapDataCell cell{read.mapData[read.grid.CellIndex(road.first, road.second)]};
      EXPECT_TRUE(cell.IsRoad() && std::popcount(cell.RoadExits()) == 2) << road.first << "," << road.second;
      EXPECT_EQ(cell.ForbiddenExits(), road == oneWay ? 1u << mapdoc::kDirUpRight : 0u);
    }
    for (size_t k = 0; k < std::size(kSpots); ++k) {
      const Cell at = side(0, static_cast<int>(k) + 1);
      auto* spot = dynamic_cast<mapdoc::cSPECIAL*>(read.ObjectAt(at.first, at.second));
      ASSERT_NE(spot, nullptr) << k;
      EXPECT_EQ(spot->pictureIndex, kSpots[k]);
    }
    for (const Cell& road : lotRoads) {
      const Cell at = lotOf(road);
      auto* lot = dynamic_cast<mapdoc::cBUILDIN*>(read.ObjectAt(at.first, at.second));
      ASSERT_NE(lot, nullptr);
      EXPECT_EQ(std::string(lot->name), Big5("東京"));
      EXPECT_EQ(lot->basePrice, 1800);
      EXPECT_EQ(lot->baseFine, 250);
    }
    std::vector<std::pair<Cell, uint32_t>> items;
    for (const mapdoc::cSPEITEM* item = mapdoc::gSpeItemList.Head(); item; item = item->Next())
      items.push_back(
          {{item->x, item->y}, item->Group() == mapdoc::kSpeItemStartFlag ? item->Number() : 100});
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    ASSERT_EQ(items.size(), 5u);
    for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(items[k], std::make_pair(starts[k], k + 1));
    EXPECT_EQ(items[4].first, finish);
  }

  {
    SCOPED_TRACE("local server");
    platform::VirtualClock clock(100000);
    LoadedLibrary library;
    ASSERT_TRUE(library.Ok()) << library.Error();
    library.Create();
    const auto created = library.Send(std::move(Bytes(54).I32(2, 1100).Text(22, kMapName)));
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].bytes[0], 1);
    ASSERT_EQ(library.Send(Bytes(35)).size(), 1u);
    for (uint8_t seat = 1; seat < 4; ++seat)
      ASSERT_EQ(library.Send(std::move(Bytes(18).U8(0, 26).U8(1, seat))).size(), 1u) << int{seat};
    // Time limit index 0: 900 s.
    ASSERT_EQ(library.Send(std::move(Bytes(28).U8(0, 1).U8(5, 10).I32(8, 5000))).size(), 1u);
    clock.Advance(2000);
    ASSERT_EQ(library.Send(std::move(Bytes(18).U8(0, 3))).size(), 1u);
    ASSERT_EQ(library.Beat().size(), 1u);
    library.Send(Bytes(1));
    ASSERT_EQ(library.Beat().size(), 1u);
    const auto start = library.Beat();
    ASSERT_EQ(start.size(), 3u);
    const uint32_t startClock = clock.Now();
    EXPECT_EQ(BeatUntilTimeLimit(library, clock, 900000 / 500 + 2), startClock + 900000);
  }

  {
    SCOPED_TRACE("LAN server");
    lan_test::cLanTable table;
    std::filesystem::copy_file(saved, std::string("MapData/") + kMapName + ".YMD",
                               std::filesystem::copy_options::overwrite_existing);
    lan_test::cLanClient& host = table.Connect();
    host.Send(lan_test::cLanTable::Create(kMapName));
    table.Settle();
    const auto answers = host.TakeAs<localserver::sCreateGame>();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].Type, 1);
    ASSERT_NE(lanserver::gLanGameState, nullptr);
    EXPECT_EQ(lanserver::gLanGameState->SeatCount, 4);
  }
}

}  // namespace
}  // namespace mapeditor
