// The map window's view against golden images (grid, lot facings, forbidden directions and a highlight at
// two scroll positions), and the mini map after one edit.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <algorithm>

#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapdoc/small_map.h"
#include "mapeditor/editor_state.h"
#include "mapeditor/map_child.h"
#include "mapeditor/page_image.h"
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

TEST_F(ViewTest, OneEditChangesTheMiniMapOnlyAroundItsCell) {
  struct Case {
    int32_t x, y;  // an even row and an odd row
  };
  for (const Case& c : {Case{10, 10}, Case{13, 13}}) {
    SCOPED_TRACE(c.x);
    const QImage before = SmallMapImage();
    ASSERT_FALSE(before.isNull());
    Tool(4, c.x, c.y);
    ASSERT_TRUE(sMapDataCell{Data(c.x, c.y)}.IsRoad());
    const QImage after = SmallMapImage();
    // The refreshed area: the small-map columns and rows of the cells up to five cells away.
    const mapdoc::cSmallMap& small = child_->SmallMap();
    auto end = [](const mapdoc::sSmallMapSpan& span) { return span.first + span.count; };
    const QRect area(QPoint(small.columnSpans[static_cast<size_t>(c.x - 5)].first,
                            small.rowSpans[static_cast<size_t>(c.y - 5)].first),
                     QPoint(end(small.columnSpans[static_cast<size_t>(c.x + 6)]) - 1,
                            end(small.rowSpans[static_cast<size_t>(c.y + 6)]) - 1));
    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
      for (int x = 0; x < after.width(); ++x) {
        if (after.pixel(x, y) == before.pixel(x, y)) continue;
        ++changed;
        EXPECT_TRUE(area.contains(x, y)) << x << "," << y;
      }
    }
    EXPECT_GT(changed, 0);
  }
}

}  // namespace
}  // namespace mapeditor
