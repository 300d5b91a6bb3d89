// The map window's view against golden images (grid, lot facings, forbidden directions and a highlight at
// two scroll positions), and the mini map after one edit.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <string>
#include <vector>

#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapdoc/small_map.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/frame/page_image.h"
#include "mapeditor/map_window/map_child.h"
#include "mapeditor/tests/editor_fixture.h"

namespace mapeditor {
namespace {

using mapdoc::sMapDataCell;

class ViewTest : public testing::MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    child_ = NewMap(24, 24, "golden");
    ASSERT_NE(child_, nullptr);
  }
  void TearDown() override {
    gGridMarks = 0;
    MapWindowTest::TearDown();
  }
  mapdoc::cZANDMAP& Map() { return child_->Map(); }
  uint32_t& Data(int32_t x, int32_t y) { return Map().mapData[Map().grid.CellIndex(x, y)]; }
  void Tool(uint32_t kind, int32_t x, int32_t y, uint32_t picture = 0) {
    child_->CurX = x;
    child_->CurY = y;
    frame_->SelKind = kind;
    frame_->SelPicture = picture;
    child_->DrawMap(false);
  }
  // The viewport's part of the page drawn for a scroll position.
  QImage ViewAt(int32_t scrollX, int32_t scrollY, QSize size) {
    child_->FormUpData(scrollX, scrollY);
    return PageImage(&child_->Page())
        .copy(QRect(child_->CopyOrigin(), size))
        .convertToFormat(QImage::Format_RGB32);
  }
  QImage SmallMapImage() { return PageImage(child_->SmallMap().smallMapPage.get()).copy(); }

  TMapChild* child_ = nullptr;
};

TEST_F(ViewTest, GridFacingsForbiddenDirectionsAndAHighlightMatchTheGoldenImages) {
  // A road from (4, 4) down-right to (12, 12), then up-right to (18, 6).
  for (int32_t i = 0; i <= 8; ++i) Tool(4, 4 + i, 4 + i);
  for (int32_t i = 1; i <= 6; ++i) Tool(4, 12 + i, 12 - i);
  // Lots on four sides, one turned; the fine of one is the marked value.
  for (const auto& [x, y] : {std::pair{6, 6}, std::pair{9, 9}, std::pair{15, 9}}) Tool(5, x, y);
  Tool(5, 9, 9);
  child_->Tools().LastLotFacing = 2;
  Tool(5, 16, 8);
  auto* marked = dynamic_cast<mapdoc::cBUILDIN*>(Map().ObjectAt(7, 5));
  ASSERT_NE(marked, nullptr);
  marked->baseFine = 50;
  frame_->MarkValue = 50;
  // Forbidden exits on two road cells, a spot and scenery.
  Data(8, 8) |= 1u << 25;
  Data(14, 10) |= 1u << 24;
  Tool(7, 11, 11, 3);
  Tool(8, 4, 10, 0);
  gGridMarks = 1;
  testing::ExpectGolden(ViewAt(0, 0, QSize(720, 480)), "view_golden_origin.png");
  testing::ExpectGolden(ViewAt(330, 205, QSize(720, 480)), "view_golden_scrolled.png");
}

// The cells an edit at (x, y) redraws on the small map, by the parity of y: both coordinates odd around an
// even row (24 cells), both even around an odd one (21 cells).
std::vector<QPoint> CellsAround(int32_t x, int32_t y) {
  struct Row {
    int32_t dy;
    std::vector<int32_t> dx;
  };
  static const std::vector<Row> kEven = {
      {-5, {-1, 1}},       {-3, {-3, -1, 1, 3}}, {-1, {-5, -3, -1, 1, 3, 5}}, {1, {-5, -3, -1, 1, 3, 5}},
      {3, {-3, -1, 1, 3}}, {5, {-1, 1}}};
  static const std::vector<Row> kOdd = {{-4, {-2, 0, 2}},
                                        {-2, {-4, -2, 0, 2, 4}},
                                        {0, {-4, -2, 0, 2, 4}},
                                        {2, {-4, -2, 0, 2, 4}},
                                        {4, {-2, 0, 2}}};
  std::vector<QPoint> cells;
  for (const Row& row : y % 2 == 0 ? kEven : kOdd) {
    for (int32_t dx : row.dx) cells.emplace_back(x + dx, y + row.dy);
  }
  return cells;
}

TEST_F(ViewTest, OneEditRedrawsExactlyTheSmallMapBlocksOfTheListedCells) {
  struct Case {
    int32_t x, y;
    bool byTool;  // a road press, or a changed cell word refreshed directly (the tools refuse the edge)
    size_t listed;
  };
  const Case cases[] = {{10, 10, true, 24},  {13, 13, true, 21}, {0, 0, false, 24},
                        {23, 23, false, 21}, {0, 23, false, 21}, {23, 0, false, 24}};
  const mapdoc::cSmallMap& small = child_->SmallMap();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    ASSERT_EQ(CellsAround(c.x, c.y).size(), c.listed);
    // A colour no block averages to, so every pixel the refresh writes shows.
    small.smallMapPage->FillSurface(0xFF00FF, 0, 0, Map().smallMapWidth, Map().smallMapHeight, 0);
    const QImage stale = SmallMapImage();
    const QRgb marker = stale.pixel(0, 0);
    if (c.byTool) {
      Tool(4, c.x, c.y);
      ASSERT_TRUE(sMapDataCell{Data(c.x, c.y)}.IsRoad());
    } else {
      Data(c.x, c.y) = sMapDataCell::PlainFace(1);
      child_->UpdateAreaMiniMap(static_cast<uint32_t>(c.y) * 1000 + static_cast<uint32_t>(c.x));
    }
    // Each listed cell inside the map owns the block of its column and row and of the next ones.
    QRegion expected;
    for (const QPoint& cell : CellsAround(c.x, c.y)) {
      if (!Map().grid.Contains(cell.x(), cell.y())) continue;
      const auto column = static_cast<size_t>(cell.x()), row = static_cast<size_t>(cell.y());
      const bool lastColumn = cell.x() == Map().grid.width - 1, lastRow = cell.y() == Map().grid.height - 1;
      expected +=
          QRect(small.columnSpans[column].first, small.rowSpans[row].first,
                small.columnSpans[column].count + (lastColumn ? 0 : small.columnSpans[column + 1].count),
                small.rowSpans[row].count + (lastRow ? 0 : small.rowSpans[row + 1].count));
    }
    // A corner cell's blocks may all lie outside the small map; an edit inside it redraws some.
    if (c.byTool) {
      ASSERT_FALSE(expected.isEmpty());
    }
    const QImage after = SmallMapImage();
    int mismatches = 0;
    for (int y = 0; y < after.height(); ++y) {
      for (int x = 0; x < after.width(); ++x) {
        const bool redrawn = after.pixel(x, y) != marker;
        if (redrawn != expected.contains(QPoint(x, y)) && ++mismatches <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << (redrawn ? " redrawn" : " not redrawn");
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

}  // namespace
}  // namespace mapeditor
