// The map window on the offscreen platform: the view drawn on its page, hovering, keys, edge scrolling and
// the close query.
#include "mapeditor/map_window/map_child.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <cstring>
#include <tuple>
#include <vector>

#include "engine/display/page.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/tests/editor_fixture.h"

namespace mapeditor {
namespace {

using testing::EditorFolder;
using testing::ScriptedDialogs;

// Each test opens a fresh map window through NewMap. The helpers read the drawn page, read the
// status panels, and close a window.
class MapChildTest : public testing::MapWindowTest {
 protected:
  // The page's pixels as drawn for a scroll position.
  std::vector<uint8_t> PageAt(TMapChild* child, int32_t x, int32_t y) {
    // Draws the view for scroll position (x, y). The page is then copied (Pitch times Height
    // bytes), so that pages drawn at different positions can be compared.
    child->FormUpData(x, y);
    const engine::cPAGE& page = child->Page();
    return std::vector<uint8_t>(page.Memory, page.Memory + size_t(page.Pitch) * size_t(page.Height));
  }
  QString StatusText(int panel) const {
    return frame_->findChild<QLabel*>(QString("StatusPanel%1").arg(panel))->text();
  }
  void CloseMap(TMapChild* child) {
    // Closes the MDI subwindow, not the child, and then flushes deferred deletes. This makes the
    // window really gone before the window count and gMapOpen are checked.
    child->parentWidget()->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

// The scale follows the larger side: up to 24 gives 16, up to 32 gives 12, up to 48 gives 8, up to
// 64 gives 6, and anything above gives 4. For example, 26x24 gives 12 and 66x24 gives 4.
TEST(MapChildMiniScale, ByTheLargerSide) {
  struct Case {
    int32_t width, height;
    uint32_t scale;
  };
  for (const Case& c :
       {Case{24, 24, 16}, Case{26, 24, 12}, Case{24, 32, 12}, Case{34, 24, 8}, Case{24, 48, 8},
        Case{50, 50, 6}, Case{64, 24, 6}, Case{66, 24, 4}, Case{100, 100, 4}}) {
    EXPECT_EQ(MiniScaleOf(c.width, c.height), c.scale) << c.width << "x" << c.height;
  }
}

TEST_F(MapChildTest, OpensMaximisedWithScrollRangesOfTheMap) {
  // The larger side is 40, so the scale is 8.
  TMapChild* child = NewMap(40, 30);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->parentWidget()->isMaximized());
  EXPECT_EQ(child->MiniScale, 8u);
  EXPECT_EQ(child->Ready, 1u);
  const QSize client = child->viewport()->size();
  // For 40 columns, the scrollable width is 20 pictures of 160 px less half a picture, which is
  // 3120 minus the client width. Likewise, 30 rows give 15 times 82 minus 41, which is 1189 minus
  // the client height.
  EXPECT_EQ(child->horizontalScrollBar()->maximum(), 20 * 160 - 80 - client.width());
  EXPECT_EQ(child->verticalScrollBar()->maximum(), 15 * 82 - 41 - client.height());
  EXPECT_EQ(StatusText(3), "MaxItem:0");
}

// Every scroll position inside one 160x82 picture draws the same page; only the copy origin moves.
// Crossing into the next picture steps the view by two cells and resets the copy origin.
TEST_F(MapChildTest, ScrollPositionsWithinACellDrawOnePage) {
  TMapChild* child = NewMap(40, 40);
  const std::vector<uint8_t> at0 = PageAt(child, 0, 0);
  EXPECT_EQ(child->CopyOrigin(), QPoint(0, 0));
  EXPECT_EQ(PageAt(child, 159, 81), at0);
  EXPECT_EQ(child->CopyOrigin(), QPoint(159, 81));
  EXPECT_EQ(child->ViewCellX, 0);
  // The next cell column starts another page.
  PageAt(child, 160, 82);
  EXPECT_EQ(child->ViewPixelX, 160);
  EXPECT_EQ(child->ViewCellX, 2);
  EXPECT_EQ(child->ViewCellY, 2);
  EXPECT_EQ(child->CopyOrigin(), QPoint(0, 0));
}

TEST_F(MapChildTest, EveryCellCarriesItsViewIdOnThePage) {
  TMapChild* child = NewMap(40, 40);
  // For (5, 3), the id read back is 3 * 1000 + 5 + 1000 = 4005.
  child->FormUpData(160, 82);  // view origin at cell (2, 2)
  for (const auto& [column, row] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{5, 3}, std::pair{6, 8}}) {
    // The centre of view cell (column, row) on the page.
    const uint16_t id = child->Page().HitTest(column * 80, row * 41);
    EXPECT_EQ(id, row * 1000 + column + 1000) << column << "," << row;
  }
}

TEST_F(MapChildTest, HoverFindsTheCellUnderThePointer) {
  TMapChild* child = NewMap(60, 60);
  // Scrolled to (250, 100), so the view cell is no longer (0, 0). The DataID in panel 0 is
  // relative to ViewCellX and ViewCellY, while CurX and CurY are map cells.
  child->horizontalScrollBar()->setValue(250);
  child->verticalScrollBar()->setValue(100);
  QApplication::processEvents();
  for (const auto& [x, y] : {std::pair{5, 3}, std::pair{8, 6}, std::pair{4, 10}}) {
    HoverCell(child, x, y);
    EXPECT_EQ(child->CurX, x);
    EXPECT_EQ(child->CurY, y);
    EXPECT_EQ(StatusText(0), QString(" X=%1 : Y=%2 : DataID=%3")
                                 .arg(x)
                                 .arg(y)
                                 .arg((y - child->ViewCellY) * 1000 + x - child->ViewCellX));
  }
}

// Scrolled by whole cell pictures under a still pointer, the view gives the pointer's place its old id: the
// press still edits the cell under the pointer.
TEST_F(MapChildTest, APressAfterAScrollByWholeCellsEditsTheCellUnderThePointer) {
  TMapChild* child = NewMap(60, 60);
  QApplication::processEvents();
  HoverCell(child, 5, 5);
  // The pointer's place in the viewport is taken before the scroll, and the mouse stays there for
  // the press.
  const QPoint pointer(5 * 80 - child->horizontalScrollBar()->value(),
                       5 * 41 - child->verticalScrollBar()->value());
  // Two Shift presses move 2 * 80 px right and 2 * 41 px down, one whole picture, which is two
  // cells each way. So the pointer now lies over cell (7, 7).
  for (int i = 0; i < 2; ++i) QTest::keyClick(child, Qt::Key_Right, Qt::ShiftModifier);
  for (int i = 0; i < 2; ++i) QTest::keyClick(child, Qt::Key_Down, Qt::ShiftModifier);
  QApplication::processEvents();
  // With SelKind 4, the press sets the road bit. This is checked on (7, 7), not on (5, 5).
  frame_->SelKind = 4;
  QTest::mouseClick(child->viewport(), Qt::LeftButton, {}, pointer);
  EXPECT_EQ(child->CurX, 7);
  EXPECT_EQ(child->CurY, 7);
  const mapdoc::cZANDMAP& map = child->Map();
  EXPECT_TRUE(mapdoc::sMapDataCell{map.mapData[map.grid.CellIndex(7, 7)]}.IsRoad());
  EXPECT_FALSE(mapdoc::sMapDataCell{map.mapData[map.grid.CellIndex(5, 5)]}.IsRoad());
}

TEST_F(MapChildTest, ArrowKeysScroll) {
  TMapChild* child = NewMap(60, 60);
  QScrollBar* horizontal = child->horizontalScrollBar();
  QScrollBar* vertical = child->verticalScrollBar();
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int x, y;
  };
  // A plain arrow moves 8 px. Shift+Right or Shift+Left moves 80 px, and Shift+Down or Shift+Up
  // moves 41 px. Left at 0 stays at 0. Trace: 0 → 8 → 88 across, then 0 → 8 → 49 → 41 down, then
  // 88 → 8 across.
  for (const Step& step :
       {Step{Qt::Key_Left, Qt::NoModifier, 0, 0}, Step{Qt::Key_Right, Qt::NoModifier, 8, 0},
        Step{Qt::Key_Right, Qt::ShiftModifier, 88, 0}, Step{Qt::Key_Down, Qt::NoModifier, 88, 8},
        Step{Qt::Key_Down, Qt::ShiftModifier, 88, 49}, Step{Qt::Key_Up, Qt::NoModifier, 88, 41},
        Step{Qt::Key_Left, Qt::ShiftModifier, 8, 41}}) {
    QTest::keyClick(child, step.key, step.modifiers);
    EXPECT_EQ(horizontal->value(), step.x);
    EXPECT_EQ(vertical->value(), step.y);
  }
}

TEST_F(MapChildTest, ThePointerNearAnEdgeScrollsTowardsIt) {
  TMapChild* child = NewMap(60, 60);
  const QSize client = child->viewport()->size();
  // One move 10 px from the right edge scrolls right by 20. The move near the bottom scrolls down
  // by 10, and the move near the top-left corner scrolls both back to 0.
  QTest::mouseMove(child->viewport(), QPoint(client.width() - 10, client.height() / 2));
  EXPECT_EQ(child->horizontalScrollBar()->value(), 20);
  EXPECT_EQ(child->verticalScrollBar()->value(), 0);
  QTest::mouseMove(child->viewport(), QPoint(client.width() / 2, client.height() - 10));
  EXPECT_EQ(child->verticalScrollBar()->value(), 10);
  QTest::mouseMove(child->viewport(), QPoint(10, 10));
  EXPECT_EQ(child->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(child->verticalScrollBar()->value(), 0);
}

TEST_F(MapChildTest, DrawingKeepsCountsThatNameNoListObject) {
  TMapChild* child = NewMap(24, 24);
  const uint32_t index = child->Map().grid.CellIndex(4, 4);
  // Cell (4, 4) claims a player unit and an NPC unit while the player list is empty. Drawing must
  // leave these flags as they are.
  child->Map().mapSym[index] = mapdoc::sMapSymCell::kPlayerUnit | mapdoc::sMapSymCell::kNpcUnit;
  ASSERT_EQ(mapdoc::gPlayerList.Count(), 0u);
  child->FormUpData(0, 0);
  EXPECT_EQ(child->Map().mapSym[index], mapdoc::sMapSymCell::kPlayerUnit | mapdoc::sMapSymCell::kNpcUnit);
}

TEST_F(MapChildTest, MarksOnlyWithTheGridShown) {
  TMapChild* child = NewMap(24, 24);
  mapdoc::cZANDMAP& map = child->Map();
  // A road cell with a forbidden exit and a lot link.
  map.mapData[map.grid.CellIndex(4, 4)] |=
      mapdoc::sMapDataCell::kRoadBit | mapdoc::sMapDataCell::kLotLinkBit | (1u << 24);
  // gGridMarks and the frame's mark pictures are shared state, so they are restored at the end for
  // later tests.
  gGridMarks = 0;
  const std::vector<uint8_t> plain = PageAt(child, 0, 0);
  gGridMarks = 1;
  EXPECT_NE(PageAt(child, 0, 0), plain);
  // Without the frame's mark pictures the grid draws nothing more.
  const auto marks = std::make_tuple(frame_->MapPicMarks, frame_->LotFacingMarks, frame_->RoadMarks);
  frame_->MapPicMarks = frame_->LotFacingMarks = frame_->RoadMarks = nullptr;
  EXPECT_EQ(PageAt(child, 0, 0), plain);
  std::tie(frame_->MapPicMarks, frame_->LotFacingMarks, frame_->RoadMarks) = marks;
  gGridMarks = 0;
}

TEST_F(MapChildTest, CloseQuery) {
  struct Case {
    const char* name;
    bool changed;
    int answer;
    bool writable;
    bool closed;
    bool written;
  };
  for (const Case& c : {Case{"Unchanged", false, kAnswerYes, true, true, false},
                        Case{"NoClosesUnsaved", true, kAnswerNo, true, true, false},
                        Case{"YesSaves", true, kAnswerYes, true, true, true},
                        Case{"FailedSaveKeepsTheWindow", true, kAnswerYes, false, false, false}}) {
    SCOPED_TRACE(c.name);
    TMapChild* child = NewMap(24, 24, c.name);
    ASSERT_NE(child, nullptr);
    // Pointing the map at a folder that does not exist makes the save fail.
    if (!c.writable) std::strcpy(child->Map().folder, "no such folder");
    child->Map().editedMark = c.changed;
    dialogs_.boxes.clear();
    // The scripted answer given to the close question.
    dialogs_.answers = {c.answer};
    CloseMap(child);
    const std::vector<QString> texts = dialogs_.Texts();
    // An unchanged map closes without any question.
    if (!c.changed) {
      EXPECT_TRUE(texts.empty());
    } else if (c.answer == kAnswerNo) {
      EXPECT_EQ(texts, std::vector<QString>{UiText(kTextCloseUnsaved)});
    } else {
      // The question, the save check's findings, then the outcome of the write.
      ASSERT_GE(texts.size(), 2u);
      EXPECT_EQ(texts.front(), UiText(kTextCloseUnsaved));
      // A Yes ends in an information box if the save was written, or an error box if it was not.
      EXPECT_EQ(dialogs_.boxes.back().first, c.writable ? eBoxKind::kInformation : eBoxKind::kError);
      if (c.writable) {
        EXPECT_EQ(texts.back(), UiText(kTextSaved));
      }
    }
    EXPECT_EQ(frame_->MdiWindowCount(), c.closed ? 0 : 1);
    EXPECT_EQ(gMapOpen, c.closed ? 0 : 1);
    EXPECT_EQ(folder_.Exists(std::string("MapData/") + c.name + ".YMD"), c.written);
    // A failed save keeps the window open with its edited mark still set. The mark is cleared so
    // that the second close asks nothing and closes the window.
    if (!c.closed) {
      EXPECT_EQ(child->Map().editedMark, 1u);
      child->Map().editedMark = 0;
      CloseMap(child);
      EXPECT_EQ(frame_->MdiWindowCount(), 0);
    }
  }
}

}  // namespace
}  // namespace mapeditor
