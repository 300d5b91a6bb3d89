// Editing a map by hand in a shown frame, and the looped map made that way.
#include "mapeditor/tests/hand_editing_fixture.h"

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
#include <string>
#include <vector>

#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/placed_objects.h"
#include "mapeditor/dialogs/bulid_edit.h"
#include "mapeditor/dialogs/map_attr.h"
#include "mapeditor/dialogs/new_map.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/map_window/map_child.h"
#include "platform/text_encoding.h"

namespace mapeditor::testing {
namespace {

// Bank tree rows by child index from the top: ways, the building index's spot list, the special items.
constexpr int kWays = 2, kObjects = 3, kSpecial = 4;
// This is the child index of the spot list under the kObjects row. It is the middle step of a
// three-index ClickRow path.
constexpr int kSpotList = 1;
// Up-right of a road cell: the first side a new lot tries.
constexpr uint32_t kUpRight = mapdoc::kDirUpRight;

template <class W>
W* Control(QDialog* dialog, const char* name) {
  // EXPECT rather than ASSERT records a missing control yet returns null, leaving the caller to
  // fail on use.
  W* control = dialog->findChild<W*>(name);
  EXPECT_NE(control, nullptr) << name;
  return control;
}

// Presses on a scroll bar's right arrow.
void Step(QScrollBar* bar, int times) {
  // Each click lands 4 px from the right edge at mid-height, where a horizontal bar draws its
  // right arrow.
  for (int i = 0; i < times; ++i)
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
}

}  // namespace

sLoopMap::sLoopMap() {
  Cell at{6, 20};
  for (uint32_t d : {mapdoc::kDirUpRight, mapdoc::kDirDownRight, mapdoc::kDirDownLeft, mapdoc::kDirUpLeft}) {
    for (int step = 0; step < 11; ++step) {
      loop.push_back(at);
      // `at` advances after the push, so each side's first cell is the step after the previous
      // side's last cell: 4 sides × 11 steps give 44 cells.
      at = {at.first + mapdoc::kDirectionDx[d], at.second + mapdoc::kDirectionDy[d]};
    }
  }
  // side(k, step) is loop[k * 11 + step]; for example, side(1, 2) is loop[13].
  auto side = [&](int k, int step) { return loop[static_cast<size_t>(k * 11 + step)]; };
  // The seven spots take side 0, steps 1 to 7 (loop[1] to loop[7]), skipping the corner at step 0.
  for (size_t k = 0; k < std::size(spots); ++k) spots[k] = side(0, static_cast<int>(k) + 1);
  for (int k = 0; k < 3; ++k) {
    // Lot roads are side 1, steps 2, 4 and 6 (loop[13], [15], [17]). Each lot is the cell one step
    // up-right of its road.
    lotRoads[k] = side(1, 2 + 2 * k);
    lots[k] = {lotRoads[k].first + mapdoc::kDirectionDx[kUpRight],
               lotRoads[k].second + mapdoc::kDirectionDy[kUpRight]};
  }
  // Starts are loop[23] to loop[26], the finish is loop[28] and the one-way cell is loop[30], all
  // on side 2.
  for (int k = 0; k < 4; ++k) starts[k] = side(2, k + 1);
  finish = side(2, 6);
  oneWay = side(2, 8);
}

void ExpectLoopMapFile(const std::string& path, mapdoc::cTHEME& theme, const sLoopMap& map) {
  mapdoc::cZANDMAP read;
  read.SetTheme(&theme);
  // Load returns 1 on success. Anything else stops the check before the scenario is read.
  ASSERT_EQ(read.Load(path.c_str()), 1);
  const sMapScenario& scenario = read.scenario;
  EXPECT_EQ(scenario.MapValid, 1u);
  EXPECT_EQ(scenario.RoadCells, map.loop.size());
  EXPECT_EQ(scenario.LotsPlaced, std::size(map.lots));
  EXPECT_EQ(scenario.StartFlagCount, std::size(map.starts));
  EXPECT_EQ(scenario.FinishLaps, sLoopMap::kFinishLaps);
  for (const Cell& road : map.loop) {
    const mapdoc::sMapDataCell cell{read.mapData[read.grid.CellIndex(road.first, road.second)]};
    // Every loop cell must be a road with exactly two exits. Only the one-way cell may forbid an
    // exit, and only up-right.
    EXPECT_TRUE(cell.IsRoad() && std::popcount(cell.RoadExits()) == 2) << road.first << "," << road.second;
    EXPECT_EQ(cell.ForbiddenExits(), road == map.oneWay ? 1u << mapdoc::kDirUpRight : 0u);
  }
  for (size_t k = 0; k < std::size(map.spots); ++k) {
    auto* spot = dynamic_cast<mapdoc::cSPECIAL*>(read.ObjectAt(map.spots[k].first, map.spots[k].second));
    ASSERT_NE(spot, nullptr) << k;
    EXPECT_EQ(spot->pictureIndex, sLoopMap::kSpots[k]);
  }
  // The expected name is the traditional form converted from UTF-8 to Big5, with "?" for any
  // character Big5 lacks, as the saved file holds it.
  const std::string name = platform::ConvertTextLossy(sLoopMap::kLotNameKept, platform::Encoding::kUtf8,
                                                      platform::Encoding::kBig5, "?");
  for (const Cell& at : map.lots) {
    auto* lot = dynamic_cast<mapdoc::cBUILDIN*>(read.ObjectAt(at.first, at.second));
    ASSERT_NE(lot, nullptr);
    EXPECT_EQ(std::string(lot->name), name);
    EXPECT_EQ(lot->basePrice, sLoopMap::kLotPrice);
    EXPECT_EQ(lot->baseFine, sLoopMap::kLotFine);
  }
  std::vector<std::pair<Cell, uint32_t>> items;
  for (const mapdoc::cSPEITEM* item = mapdoc::gSpeItemList.Head(); item; item = item->Next())
    items.push_back({{item->x, item->y}, item->Group() == mapdoc::kSpeItemStartFlag ? item->Number() : 100});
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  // Exactly one item besides the four starts is allowed, and it must be the finish.
  ASSERT_EQ(items.size(), std::size(map.starts) + 1);
  for (uint32_t k = 0; k < std::size(map.starts); ++k)
    EXPECT_EQ(items[k], std::make_pair(map.starts[k], k + 1));
  EXPECT_EQ(items.back().first, map.finish);
}

void cHandEditor::ClickButton(const char* action) {
  QAction* wanted = frame_->Action(action);
  ASSERT_NE(wanted, nullptr) << action;
  for (QToolBar* bar : frame_->findChildren<QToolBar*>()) {
    // The first toolbar holding a widget for the action is used. An action with no toolbar button
    // falls through to the failure.
    if (QWidget* button = bar->widgetForAction(wanted)) {
      QTest::mouseClick(button, Qt::LeftButton);
      QApplication::processEvents();
      return;
    }
  }
  // FAIL returns from this function, so callers wrap calls in ASSERT_NO_FATAL_FAILURE to stop as
  // well.
  FAIL() << "no button for " << action;
}

void cHandEditor::ClickRow(std::initializer_list<int> path) {
  auto* tree = frame_->findChild<QTreeWidget*>("BankTreeView");
  QTreeWidgetItem* item = nullptr;
  for (int index : path) {
    // The first index picks a top-level row and each later one a child. A bad index stops at the
    // assert.
    item = item ? item->child(index) : tree->topLevelItem(index);
    ASSERT_NE(item, nullptr);
  }
  // Scrolling first keeps visualItemRect inside the viewport, so the click hits the row. The
  // assert confirms the tree selected it.
  tree->scrollToItem(item);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
  ASSERT_EQ(tree->currentItem(), item);
}

QPoint cHandEditor::Centre(Cell cell) const {
  // Cell coordinates times the per-cell steps, minus the scroll values, give the cell's point in
  // viewport pixels.
  return {cell.first * mapdoc::kCellStepX - child_->horizontalScrollBar()->value(),
          cell.second * mapdoc::kCellStepY - child_->verticalScrollBar()->value()};
}

// Shift and the arrow keys scroll by whole cells until the cell's centre lies clear of the edge bands.
void cHandEditor::Reveal(Cell cell) {
  // There are at most 400 key presses. Horizontal edges are fixed first, with a margin of 2 cell
  // steps across and 3 down.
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

// A scroll of whole cells can leave the cell under the pointer's old place, where a move to it would be no
// move: the pointer goes by a pixel aside first.
void cHandEditor::Press(Cell cell, Qt::MouseButton button) {
  ASSERT_NO_FATAL_FAILURE(Reveal(cell));
  // The move to a point 2 px aside, then back, makes the window see real pointer motion.
  QTest::mouseMove(child_->viewport(), Centre(cell) + QPoint(2, 2));
  QTest::mouseMove(child_->viewport(), Centre(cell));
  QApplication::processEvents();
  // CurX/CurY, the window's hover cell, must match, proving the pointer maps to this cell before
  // the click.
  ASSERT_EQ(Cell(child_->CurX, child_->CurY), cell);
  QTest::mouseClick(child_->viewport(), button, {}, Centre(cell));
  QApplication::processEvents();
}

QDialog* cHandEditor::OpenDialog(Cell cell) {
  Press(cell, Qt::RightButton);
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) return dialog;
  }
  ADD_FAILURE() << "no dialog on " << cell.first << "," << cell.second;
  return nullptr;
}

void cHandEditor::Type(QLineEdit* edit, const QString& text) {
  // Ctrl+A then Backspace clears the box's previous text, so typing replaces it.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Backspace);
  for (const QChar c : text) {
    // ASCII goes as key clicks. Anything else goes as one input-method commit per character, as
    // the header describes.
    if (c.unicode() < 0x80) {
      QTest::keyClicks(edit, QString(c));
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QApplication::sendEvent(edit, &commit);
    }
  }
}

void cHandEditor::Close(QDialog* dialog, const char* button) {
  QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
  // Deferred deletes are flushed, so a dialog that deletes itself on close is gone before the test
  // continues.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

// The new-map dialog through its bars, name box and OK.
void cHandEditor::NewMap(const char* name) {
  ClickButton("TBNew");
  auto* dialog = frame_->findChild<TNewMap*>("NewMap");
  ASSERT_NE(dialog, nullptr);
  // Width 24 and four presses of the bar's arrow (4 each); height 24, a press on the trough (a page of 10)
  // and one on the arrow (6).
  auto* width = Control<QScrollBar>(dialog, "MapWidthScrollBar");
  auto* height = Control<QScrollBar>(dialog, "MapHeightScrollBar");
  const QPoint arrow(width->width() - 4, width->height() / 2);
  for (int i = 0; i < 4; ++i) QTest::mouseClick(width, Qt::LeftButton, {}, arrow);
  // Three-quarters across falls in the trough right of the handle, giving a page step. The arrow
  // point taken from the width bar serves the height bar too.
  QTest::mouseClick(height, Qt::LeftButton, {}, QPoint(height->width() * 3 / 4, height->height() / 2));
  QTest::mouseClick(height, Qt::LeftButton, {}, arrow);
  Type(Control<QLineEdit>(dialog, "MapNameText"), name);
  Close(dialog, "Button1");
  child_ = frame_->ActiveMapChild();
  ASSERT_NE(child_, nullptr);
  // Both presses together must yield a 40 × 40 map.
  ASSERT_EQ(child_->Map().grid.width, sLoopMap::kSide);
  ASSERT_EQ(child_->Map().grid.height, sLoopMap::kSide);
}

// The lot dialog of a lot cell: name, price and fine typed, then OK or the chain reset.
void cHandEditor::EditLot(Cell lot, const QString& name, const char* price, const char* fine,
                          const char* button) {
  QDialog* dialog = OpenDialog(lot);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(qobject_cast<TBulidEdit*>(dialog), nullptr);
  // An empty name leaves the name box untouched, keeping whatever name the lot already has.
  if (!name.isEmpty()) Type(Control<QLineEdit>(dialog, "Edit1"), name);
  Type(Control<QLineEdit>(dialog, "Edit4"), price);
  Type(Control<QLineEdit>(dialog, "Edit5"), fine);
  Close(dialog, button);
  // The frame must be enabled again once the dialog has closed.
  ASSERT_TRUE(frame_->isEnabled());
}

// The road-cell dialog: presses on one of its scroll bars and the direction boxes clicked, then OK.
void cHandEditor::EditRoadCell(Cell cell, const char* bar, int steps,
                               std::initializer_list<const char*> boxes) {
  QDialog* dialog = OpenDialog(cell);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(qobject_cast<TMapAttr*>(dialog), nullptr);
  // A null bar means no scroll presses, only box clicks.
  if (bar) Step(Control<QScrollBar>(dialog, bar), steps);
  for (const char* box : boxes) QTest::mouseClick(Control<QCheckBox>(dialog, box), Qt::LeftButton);
  Close(dialog, "Button1");
  ASSERT_TRUE(frame_->isEnabled());
}

void cHandEditor::CloseMap() {
  // The map window's parent is closed, and the deletion is flushed. child_ is cleared because its
  // widget no longer exists.
  child_->parentWidget()->close();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  child_ = nullptr;
  // No MDI window may remain afterwards.
  ASSERT_EQ(frame_->MdiWindowCount(), 0);
}

void cHandEditor::MakeLoopMap(const sLoopMap& map, const char* name) {
  ASSERT_NO_FATAL_FAILURE(NewMap(name));
  ASSERT_NO_FATAL_FAILURE(ClickRow({kWays, 0}));
  // Each row click is checked against the frame's selection before any cell is pressed.
  ASSERT_EQ(frame_->SelKind, 4u);
  // The loop's cells are pressed in walk order.
  for (const Cell& road : map.loop) ASSERT_NO_FATAL_FAILURE(Press(road));

  for (size_t k = 0; k < std::size(map.spots); ++k) {
    // The spot's picture index doubles as its child index under the spot list.
    ASSERT_NO_FATAL_FAILURE(ClickRow({kObjects, kSpotList, static_cast<int>(sLoopMap::kSpots[k])}));
    ASSERT_EQ(frame_->SelKind, 7u);
    ASSERT_NO_FATAL_FAILURE(Press(map.spots[k]));
  }

  // The first lot is named, priced and fined; the next ones take its name and the chain reset of the last
  // fines them all.
  ASSERT_NO_FATAL_FAILURE(ClickRow({kWays, 1}));
  ASSERT_EQ(frame_->SelKind, 5u);
  ASSERT_NO_FATAL_FAILURE(Press(map.lotRoads[0]));
  // ToolButton2 precedes each run of dialogs, since OpenDialog uses value mode's right press.
  // TBRightClick follows each run before more cells are pressed.
  ClickButton("ToolButton2");
  ASSERT_NO_FATAL_FAILURE(
      EditLot(map.lots[0], QString::fromUtf8(sLoopMap::kLotName), "1500", "120", "Button1"));
  ClickButton("TBRightClick");
  ASSERT_NO_FATAL_FAILURE(Press(map.lotRoads[1]));
  ASSERT_NO_FATAL_FAILURE(Press(map.lotRoads[2]));
  ClickButton("ToolButton2");
  const std::string price = std::to_string(sLoopMap::kLotPrice), fine = std::to_string(sLoopMap::kLotFine);
  // Button3 is the chain reset: only price and fine are typed, and the header says this applies
  // them to all three lots.
  ASSERT_NO_FATAL_FAILURE(EditLot(map.lots[2], QString(), price.c_str(), fine.c_str(), "Button3"));
  ClickButton("TBRightClick");

  ASSERT_NO_FATAL_FAILURE(ClickRow({kSpecial, 0, 0}));
  // Row (kSpecial, 0, 0) must select the start flag picture and (kSpecial, 0, 1) the finish.
  ASSERT_EQ(frame_->SelPicture, uint32_t{mapdoc::kSpeItemStartFlag});
  for (const Cell& start : map.starts) ASSERT_NO_FATAL_FAILURE(Press(start));
  ASSERT_NO_FATAL_FAILURE(ClickRow({kSpecial, 0, 1}));
  ASSERT_EQ(frame_->SelPicture, uint32_t{mapdoc::kSpeItemFinishFlag});
  ASSERT_NO_FATAL_FAILURE(Press(map.finish));
  ClickButton("ToolButton2");
  // Start k takes k + 1 presses, giving the flag numbers 1 to 4 that ExpectLoopMapFile checks. The
  // finish then takes kFinishLaps − 1 = 2 presses, moving laps from 1 to 3.
  for (int k = 0; k < 4; ++k) ASSERT_NO_FATAL_FAILURE(EditRoadCell(map.starts[k], "ScrollBar1", k + 1));
  // Laps open at 1.
  ASSERT_NO_FATAL_FAILURE(
      EditRoadCell(map.finish, "ScrollBar2", static_cast<int>(sLoopMap::kFinishLaps) - 1));
  // The loop's third side runs down-left: its first exit box is up-right.
  ASSERT_NO_FATAL_FAILURE(EditRoadCell(map.oneWay, nullptr, 0, {"CheckBox1"}));
}

}  // namespace mapeditor::testing
