// The brush, the hover marker and the mini-map box on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <set>

#include "engine/display/page.h"
#include "engine/pictures/pic_data.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapdoc/small_map.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/element_picture.h"
#include "mapeditor/core/theme_banks.h"
#include "mapeditor/frame/page_image.h"
#include "mapeditor/frame/preview_box.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/map_window/map_child.h"
#include "mapeditor/tests/editor_fixture.h"

namespace mapeditor {
namespace {

class BrushPreviewTest : public testing::MapWindowTest {
 protected:
  QTreeWidget* Tree() const { return frame_->findChild<QTreeWidget*>("BankTreeView"); }
  // Chooses the tree node below root `root` by child indexes.
  void Choose(int root, std::initializer_list<int> path) {
    QTreeWidgetItem* node = Tree()->topLevelItem(root);
    for (int i : path) node = node->child(i);
    Tree()->setCurrentItem(node);
  }
  // Whether brush row `row` holds any non-black pixel within `width`.
  bool RowLit(int row, int width) const {
    const QImage brush = PageImage(frame_->BrushPage());
    for (int x = 0; x < width; ++x) {
      if (brush.pixel(x, row) & 0xFFFFFF) return true;
    }
    return false;
  }
  TPreviewBox* Box() const { return frame_->PreviewBox(); }
};

TEST_F(BrushPreviewTest, CellsShowEveryOtherRowObjectsKeepTheirRows) {
  ASSERT_NE(NewMap(30, 30), nullptr);
  struct Case {
    int root;
    std::initializer_list<int> path;
    bool oddRowsBlack;
  };
  const Case cases[] = {
      {1, {0}, true},      // grass
      {2, {0}, true},      // road
      {2, {1}, true},      // lot
      {3, {0, 2}, false},  // building type 3
      {3, {2, 0}, false},  // scenery
  };
  for (const Case& c : cases) {
    Choose(c.root, c.path);

    cElementPicture picture;
    picture.Take(frame_->ThemeBanks().theme, frame_->SelKind, frame_->SelPicture);
    ASSERT_NE(picture.Get(), nullptr) << frame_->SelKind;
    // Negative offsets were raised to 0: the picture starts at the page's corner, or lower right of it.
    const int right = static_cast<int>(picture.Get()->Width) + std::max<int>(0, picture.Get()->OffsetX);
    const int bottom = static_cast<int>(picture.Get()->Height) + std::max<int>(0, picture.Get()->OffsetY);
    bool evenLit = false, oddLit = false;
    for (int row = 0; row < bottom; ++row) (row % 2 ? oddLit : evenLit) |= RowLit(row, right);
    EXPECT_TRUE(evenLit) << frame_->SelKind;
    EXPECT_EQ(oddLit, !c.oddRowsBlack) << frame_->SelKind;
    // The cursors take the brush's origin.
    for (bool allowed : {false, true}) {
      EXPECT_EQ(frame_->CursorMarker(allowed)->OffsetX, gBrushOffsetX);
      EXPECT_EQ(frame_->CursorMarker(allowed)->OffsetY, gBrushOffsetY);
    }
  }
}

TEST_F(BrushPreviewTest, WithoutAMapTheBrushStaysClear) {
  Choose(3, {0, 2});
  EXPECT_EQ(frame_->SelKind, 6u);
  for (int row = 0; row < 200; ++row) ASSERT_FALSE(RowLit(row, 300)) << row;
}

TEST_F(BrushPreviewTest, HoverMarkerShowsWhetherTheToolMayPlace) {
  TMapChild* child = NewMap(30, 30);
  ASSERT_NE(child, nullptr);
  Choose(2, {0});  // road: not within two cells of the edge
  HoverCell(child, 6, 6);
  const QImage allowed = child->HoverMarker();
  ASSERT_FALSE(allowed.isNull());
  EXPECT_EQ(child->HoverMarkerAt(), QPoint(5 * 80, 5 * 41) - QPoint(gBrushOffsetX, gBrushOffsetY));
  HoverCell(child, 8, 6);
  EXPECT_EQ(child->HoverMarker(), allowed);
  HoverCell(child, 3, 1);
  EXPECT_EQ(child->CurX, 3);
  EXPECT_NE(child->HoverMarker(), allowed);
  // Black is the colour key: the marker is transparent there.
  EXPECT_EQ(qAlpha(allowed.pixel(allowed.width() - 1, allowed.height() - 1)), 0);
}

TEST_F(BrushPreviewTest, BoxHoldsTheSmallMapCentredWithTheViewFramed) {
  TMapChild* child = NewMap(40, 40);
  ASSERT_NE(child, nullptr);
  child->viewport()->repaint();
  const QWidget* panel = frame_->findChild<QWidget*>("Panel2");
  const QSize small(static_cast<int>(child->Map().smallMapWidth),
                    static_cast<int>(child->Map().smallMapHeight));
  EXPECT_EQ(Box()->size(), small);
  EXPECT_EQ(Box()->pos(),
            QPoint((panel->width() - small.width()) / 2, (panel->height() - small.height()) / 2));
  Box()->repaint();
  const QImage canvas = Box()->Canvas();
  ASSERT_EQ(canvas.size(), small);
  EXPECT_EQ(gViewRect.left, 0);
  EXPECT_EQ(gViewRect.top, 0);
  EXPECT_GT(gViewRect.right, 0);
  EXPECT_EQ(canvas.pixel(gViewRect.left, gViewRect.top) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(canvas.pixel(gViewRect.right - 1, gViewRect.bottom - 1) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(BrushPreviewTest, DraggingScrollsAndStopsAtTheMapsEdge) {
  TMapChild* child = NewMap(60, 60);
  ASSERT_NE(child, nullptr);
  QApplication::processEvents();
  QScrollBar* horizontal = child->horizontalScrollBar();
  QScrollBar* vertical = child->verticalScrollBar();
  QTest::mousePress(Box(), Qt::LeftButton, {}, QPoint(Box()->width() / 2, Box()->height() / 2));
  EXPECT_GT(horizontal->value(), 0);
  EXPECT_GT(vertical->value(), 0);
  // Beyond the far corner: the view ends at the box's edge and the window near its last position.
  QTest::mouseMove(Box(), QPoint(Box()->width() + 50, Box()->height() + 50));
  QMouseEvent drag(QEvent::MouseMove, QPointF(Box()->width() + 50, Box()->height() + 50), QPointF(),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Box(), &drag);
  EXPECT_LE(gViewRect.right, Box()->width());
  EXPECT_LE(gViewRect.bottom, Box()->height());
  EXPECT_GE(
      horizontal->value(),
      horizontal->maximum() - 2 * (horizontal->maximum() + child->viewport()->width()) / Box()->width());
  QTest::mouseRelease(Box(), Qt::LeftButton);
  QTest::mousePress(Box(), Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(gViewRect.left, 0);
  EXPECT_EQ(gViewRect.top, 0);
  EXPECT_EQ(horizontal->value(), 0);
  EXPECT_EQ(vertical->value(), 0);
}

TEST_F(BrushPreviewTest, MarkedLotsAreOredWhiteOnlyWithTheGrid) {
  TMapChild* child = LoadMap("MapData/Harbour.YMD");
  ASSERT_NE(child, nullptr);
  const mapdoc::cZANDMAP& map = child->Map();
  const mapdoc::cBUILDIN* lot = nullptr;
  for (const auto& object : map.objects) {
    if (!lot) lot = dynamic_cast<const mapdoc::cBUILDIN*>(object.get());
  }
  ASSERT_NE(lot, nullptr);
  Box()->repaint();
  const QImage plain = Box()->Canvas();
  frame_->MarkKind = 0;
  frame_->MarkValue = lot->baseFine;
  gGridMarks = 1;
  Box()->repaint();
  const QImage marked = Box()->Canvas();
  const mapdoc::cSmallMap& small = child->SmallMap();
  const auto& column = small.columnSpans[static_cast<size_t>(lot->x)];
  const auto& row = small.rowSpans[static_cast<size_t>(lot->y)];
  ASSERT_GT(column.count, 0);
  EXPECT_EQ(marked.pixel(column.first + column.count, row.first + row.count) & 0xFFFFFF, 0xFFFFFFu);
  // Marks only add: every pixel of the plain box is kept under the OR.
  for (int y = 0; y < plain.height(); ++y) {
    for (int x = 0; x < plain.width(); ++x)
      ASSERT_EQ(marked.pixel(x, y) & plain.pixel(x, y), plain.pixel(x, y)) << x << "," << y;
  }
  frame_->MarkValue = -12345;  // no lot has this fine
  Box()->repaint();
  EXPECT_EQ(Box()->Canvas(), plain);
}

}  // namespace
}  // namespace mapeditor

namespace mapeditor {
namespace {

// After an edit only the small-map blocks of the listed odd-row cells around it change, also at a corner.
TEST_F(BrushPreviewTest, AnEditRedrawsOnlyTheBlocksAroundIt) {
  TMapChild* child = NewMap(40, 40);
  ASSERT_NE(child, nullptr);
  mapdoc::cZANDMAP& map = child->Map();
  const mapdoc::cSmallMap& small = child->SmallMap();
  struct Case {
    int32_t x, y;
    int32_t reach;  // the farthest offset of the cell's list: 5 on even rows, 4 on odd ones
  };
  for (const Case& c : {Case{20, 20, 5}, Case{21, 21, 4}, Case{0, 0, 5}, Case{39, 39, 4}}) {
    const QImage before = PageImage(small.smallMapPage.get()).copy();
    // Sand on every corner of the cell.
    map.mapData[map.grid.CellIndex(c.x, c.y)] = mapdoc::sMapDataCell::PlainFace(1);
    child->UpdateAreaMiniMap(static_cast<uint32_t>(c.y) * 1000 + static_cast<uint32_t>(c.x));
    const QImage after = PageImage(small.smallMapPage.get());
    // The blocks of the odd cells within reach (a diamond of the list's extent).
    QRegion allowed;
    for (int32_t dy = -c.reach; dy <= c.reach; ++dy) {
      for (int32_t dx = -c.reach - 1; dx <= c.reach + 1; ++dx) {
        const int32_t x = c.x + dx, y = c.y + dy;
        if (!map.grid.Contains(x, y) || y % 2 == 0 || std::abs(dx) + std::abs(dy) > c.reach + 1) continue;
        const auto& column = small.columnSpans[static_cast<size_t>(x)];
        const auto& row = small.rowSpans[static_cast<size_t>(y)];
        const int width =
            column.count + (x + 1 < map.grid.width ? small.columnSpans[size_t(x) + 1].count : 0);
        const int height = row.count + (y + 1 < map.grid.height ? small.rowSpans[size_t(y) + 1].count : 0);
        allowed += QRect(column.first, row.first, width, height);
      }
    }
    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
      for (int x = 0; x < after.width(); ++x) {
        if (after.pixel(x, y) == before.pixel(x, y)) continue;
        ++changed;
        ASSERT_TRUE(allowed.contains(QPoint(x, y))) << c.x << "," << c.y << " changed " << x << "," << y;
      }
    }
    EXPECT_GT(changed, 0) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace mapeditor
