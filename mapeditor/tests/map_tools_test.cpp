// The map window's tools on a new map of the sample theme: their effect on the cell words, the object table
// and the object lists, the full table, and undo and redo over random presses.
#include "mapeditor/map_window/map_tools.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/map_window/map_child.h"
#include "mapeditor/map_window/object_snapshot.h"
#include "mapeditor/tests/editor_fixture.h"

namespace mapeditor {
namespace {

using mapdoc::sMapDataCell;
using mapdoc::sMapSymCell;

// Brush kinds of the road, lot, object and list tools; kinds 0 to 3 are the ground bases, passed
// straight as the kind by Paint and the random tests.
enum : uint32_t {
  kRoadTool = 4,
  kLotTool = 5,
  kBuildingTool = 6,
  kSpotTool = 7,
  kSceneryTool = 8,
  kWSceneTool = 9,
  kItemTool = 10,
  kSpeItemTool = 11,
  kPlayerTool = 12,
  kNpcTool = 13
};

// The objects of a list standing on a cell.
template <class T>
std::vector<T*> ListOn(const mapdoc::cObjectList<T>& list, int32_t x, int32_t y) {
  // Walks the list from Head through Next and keeps each object at (x, y); an empty result means
  // none stands there.
  std::vector<T*> on;
  for (T* object = list.Head(); object; object = object->Next()) {
    if (object->x == x && object->y == y) on.push_back(object);
  }
  return on;
}

// The four diagonal road links, one bit each in a cell's data word; kRoadExitsMask covers them in
// the checks below.
constexpr uint32_t kLinkUpRight = 0x1000, kLinkDownRight = 0x2000, kLinkDownLeft = 0x4000,
                   kLinkUpLeft = 0x8000;

// Each test runs on a new 20 x 20 map in its own window, and reads the list globals such as
// gItemList directly.
class MapToolsTest : public testing::MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    child_ = NewMap(20, 20);
    ASSERT_NE(child_, nullptr);
  }
  mapdoc::cZANDMAP& Map() { return child_->Map(); }
  // These return references, so tests can set bits in a cell word and see the tools' changes.
  uint32_t& Data(int32_t x, int32_t y) { return Map().mapData[Map().grid.CellIndex(x, y)]; }
  uint32_t& Sym(int32_t x, int32_t y) { return Map().mapSym[Map().grid.CellIndex(x, y)]; }
  // Presses the tool at a cell straight through DrawMap, with no mouse event; erase stands for the
  // right button, and the brush's picture field is 0.
  int Press(uint32_t kind, int32_t x, int32_t y, bool erase = false, uint32_t variant = 0) {
    return child_->Tools().DrawMap(sBrushChoice{kind, variant, 0}, x, y, erase);
  }
  // Each road must take, so a cell that refuses one, such as one near the edge, is reported with
  // its coordinates.
  void Roads(std::initializer_list<std::pair<int32_t, int32_t>> cells) {
    for (const auto& [x, y] : cells) {
      Press(kRoadTool, x, y);
      ASSERT_TRUE(sMapDataCell{Data(x, y)}.IsRoad()) << x << "," << y;
    }
  }
  // Every cell naming an object names a live one of its kind standing there.
  void ExpectTableConsistent() {
    const mapdoc::cZANDMAP& map = Map();
    for (int32_t y = 0; y < map.grid.height; ++y) {
      // Only cells whose x has the parity of y are visited; the tests place everything on these
      // cells.
      for (int32_t x = y & 1; x < map.grid.width; x += 2) {
        const sMapSymCell sym{map.mapSym[map.grid.CellIndex(x, y)]};
        if (sym.Kind() == mapdoc::kKindNone) continue;
        // The index is checked against objectCount before the table is read.
        ASSERT_LT(sym.ObjectIndex(), map.objectCount) << x << "," << y;
        const mapdoc::cPlacedObject* object = map.objects[sym.ObjectIndex()].get();
        ASSERT_NE(object, nullptr) << x << "," << y;
        // Kind and position must both match, so an index left pointing at a moved or erased object
        // shows here.
        EXPECT_EQ(object->Kind(), sym.Kind()) << x << "," << y;
        EXPECT_EQ(object->x, x);
        EXPECT_EQ(object->y, y);
      }
    }
  }
  // Every count field of a cell is the number of its list's objects standing there, and every object of a
  // list stands on a cell of the map.
  void ExpectListsConsistent() {
    const mapdoc::cZANDMAP& map = Map();
    // Totals per list; when they equal Count(), no list object stands off the visited cells or off
    // the map.
    uint32_t counted[4] = {};
    for (int32_t y = 0; y < map.grid.height; ++y) {
      for (int32_t x = y & 1; x < map.grid.width; x += 2) {
        const sMapSymCell sym{map.mapSym[map.grid.CellIndex(x, y)]};
        const uint32_t on[4] = {static_cast<uint32_t>(ListOn(mapdoc::gItemList, x, y).size()),
                                static_cast<uint32_t>(ListOn(mapdoc::gSpeItemList, x, y).size()),
                                static_cast<uint32_t>(ListOn(mapdoc::gPlayerList, x, y).size()),
                                static_cast<uint32_t>(ListOn(mapdoc::gNpcList, x, y).size())};
        ASSERT_EQ(sym.Items(), on[0]) << x << "," << y;
        ASSERT_EQ(sym.SpeItems(), on[1]) << x << "," << y;
        ASSERT_EQ(sym.Players(), on[2]) << x << "," << y;
        ASSERT_EQ(sym.Npcs(), on[3]) << x << "," << y;
        for (uint32_t k = 0; k < 4; ++k) counted[k] += on[k];
      }
    }
    EXPECT_EQ(counted[0], mapdoc::gItemList.Count());
    EXPECT_EQ(counted[1], mapdoc::gSpeItemList.Count());
    EXPECT_EQ(counted[2], mapdoc::gPlayerList.Count());
    EXPECT_EQ(counted[3], mapdoc::gNpcList.Count());
  }
  // The count field a list tool keeps on a cell.
  uint32_t Count(uint32_t tool, int32_t x, int32_t y) {
    const sMapSymCell sym{Sym(x, y)};
    return tool == kItemTool      ? sym.Items()
           : tool == kSpeItemTool ? sym.SpeItems()
           : tool == kPlayerTool  ? sym.Players()
                                  : sym.Npcs();
  }
  // The first object of the tool's list on a cell: its facing, or -1 without one.
  int Facing(uint32_t tool, int32_t x, int32_t y) {
    // A generic lambda serves every list type; -1 means no object, otherwise the facing of the
    // first one found.
    auto facing = [](const auto& on) { return on.empty() ? -1 : static_cast<int>(on.front()->facing); };
    switch (tool) {
      case kItemTool:
        return facing(ListOn(mapdoc::gItemList, x, y));
      case kSpeItemTool:
        return facing(ListOn(mapdoc::gSpeItemList, x, y));
      case kPlayerTool:
        return facing(ListOn(mapdoc::gPlayerList, x, y));
      default:
        return facing(ListOn(mapdoc::gNpcList, x, y));
    }
  }
  TMapChild* child_ = nullptr;
};

// Ground on a map without theme: the corners as painted, with no fitting to the theme's pictures.
class GroundToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    map_.grid = {20, 20};
    map_.mapData.assign(map_.grid.CellCount(), 0);
    map_.mapSym.assign(map_.grid.CellCount(), 0);
    map_.flags |= mapdoc::cZANDMAP::kFlagLoaded;
  }
  // The low byte holds the four 2-bit corners.
  uint32_t Face(int32_t x, int32_t y) const { return map_.mapData[map_.grid.CellIndex(x, y)] & 0xFF; }
  void Paint(uint32_t base, int32_t x, int32_t y) { tools_.DrawMap(sBrushChoice{base, 0, 0}, x, y, false); }

  mapdoc::cZANDMAP map_;
  // tools_ is declared after map_, so it binds to a map that is already constructed.
  cMapTools tools_{map_};
};

// Base 3 at (8,8) sets all its corners to 3, giving 0xFF, and each corner of the ring that touches
// it.
TEST_F(GroundToolTest, SetsTheCellAndTheCornersTouchingIt) {
  Paint(3, 8, 8);
  EXPECT_EQ(Face(8, 8), 0xFFu);
  // Right, bottom, left, top corners at bits 0-1, 2-3, 4-5, 6-7.
  struct Touch {
    int32_t x, y;
    uint32_t face;
  };
  // Diagonal neighbours share two corners with the painted cell, cells two away share one: (9,7)
  // gets 0x3C, bottom and left at 3, and (6,8) gets 0x03, its right corner only.
  for (const Touch& t : {Touch{9, 7, 0x3C}, Touch{9, 9, 0xF0}, Touch{7, 9, 0xC3}, Touch{7, 7, 0x0F},
                         Touch{6, 8, 0x03}, Touch{10, 8, 0x30}, Touch{8, 6, 0x0C}, Touch{8, 10, 0xC0}}) {
    EXPECT_EQ(Face(t.x, t.y), t.face) << t.x << "," << t.y;
  }
  // Four rows up is outside the ring and stays 0.
  EXPECT_EQ(Face(8, 4), 0u);
  // Not beside a road.
  map_.mapData[map_.grid.CellIndex(13, 13)] |= sMapDataCell::kRoadBit;
  // (12,12) has a road diagonally beside it at (13,13), so nothing is painted.
  Paint(3, 12, 12);
  EXPECT_EQ(Face(12, 12), 0u);
}

// Base 2 painted next to base 1 drops the shared corners to base 0, so no cell holds bases 1 and 2
// together.
TEST_F(GroundToolTest, BaseTwoBesideBaseOneLeavesABaseZeroBand) {
  Paint(1, 8, 8);
  Paint(2, 10, 8);
  const sMapDataCell left{map_.mapData[map_.grid.CellIndex(8, 8)]};
  // (8,8)'s right corner takes 2 from the cell painted at (10,8), and its other corners, once 1,
  // become 0.
  EXPECT_EQ(left.FaceBase(0), 2u);
  for (uint32_t k = 1; k < 4; ++k) EXPECT_EQ(left.FaceBase(k), 0u) << k;
  // The ring-2 cell left of the painted one had its right corner at 1.
  EXPECT_EQ(Face(6, 8), 0u);
  // And the other way round: base 1 beside base 2.
  Paint(1, 14, 14);
  Paint(2, 14, 12);
  Paint(1, 12, 16);
  // Scans every lattice cell for base 1 and base 2 on the same cell.
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = y & 1; x < 20; x += 2) {
      const sMapDataCell cell{map_.mapData[map_.grid.CellIndex(x, y)]};
      bool one = false, two = false;
      for (uint32_t k = 0; k < 4; ++k) {
        one |= cell.FaceBase(k) == 1;
        two |= cell.FaceBase(k) == 2;
      }
      EXPECT_FALSE(one && two) << x << "," << y;
    }
  }
}

// Kind 0 with erase set removes the road from the cell.
TEST_F(MapToolsTest, TheRightButtonOfGroundErasesARoad) {
  Roads({{12, 12}});
  Press(0, 12, 12, true);
  EXPECT_FALSE(sMapDataCell{Data(12, 12)}.IsRoad());
}

TEST_F(MapToolsTest, RoadsLinkWithDiagonalRoadsAndStayOffTheEdge) {
  // Diagonal neighbours link each other: (8,8) gets down-right, (9,9) up-left.
  Roads({{8, 8}, {9, 9}});
  EXPECT_EQ(Data(8, 8) & sMapDataCell::kRoadExitsMask, kLinkDownRight);
  EXPECT_EQ(Data(9, 9) & sMapDataCell::kRoadExitsMask, kLinkUpLeft);
  // On a 20 x 20 map, cells within two of an edge refuse roads.
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{18, 2}, std::pair{2, 18}, std::pair{18, 8}}) {
    Press(kRoadTool, x, y);
    EXPECT_FALSE(sMapDataCell{Data(x, y)}.IsRoad()) << x << "," << y;
  }
  // Erasing clears the links and forbidden exit towards it.
  Data(8, 8) |= 0x2000000;
  Press(kRoadTool, 9, 9, true);
  // Every bit under the mask 0xF0FF800 is cleared on the erased cell.
  EXPECT_EQ(Data(9, 9) & 0xF0FF800, 0u);
  EXPECT_EQ(Data(8, 8) & (sMapDataCell::kRoadExitsMask | sMapDataCell::kForbiddenExitsMask), 0u);
  // (8,8) keeps its road, with no link or forbidden exit left.
  EXPECT_TRUE(sMapDataCell{Data(8, 8)}.IsRoad());
}

TEST_F(MapToolsTest, ClicksOnARoadCycleThroughItsLinks) {
  // (8,8) has roads up-right, down-right and down-left, so it starts with those three links.
  Roads({{9, 7}, {9, 9}, {7, 9}, {8, 8}});
  const uint32_t all = kLinkUpRight | kLinkDownRight | kLinkDownLeft;
  EXPECT_EQ(Data(8, 8) & sMapDataCell::kRoadExitsMask, all);
  // Each press on the road drops the next link in turn, up-right, down-right, down-left, then
  // restores all; the fifth press starts the cycle over.
  const uint32_t expected[] = {all & ~kLinkUpRight, all & ~kLinkDownRight, all & ~kLinkDownLeft, all,
                               all & ~kLinkUpRight};
  for (uint32_t click = 0; click < 5; ++click) {
    Press(kRoadTool, 8, 8);
    EXPECT_EQ(Data(8, 8) & sMapDataCell::kRoadExitsMask, expected[click]) << click;
  }
  // The neighbours' links follow: the up-right one lost its link back.
  EXPECT_EQ(Data(9, 7) & kLinkDownLeft, 0u);
  EXPECT_EQ(Data(9, 9) & kLinkUpLeft, kLinkUpLeft);
  // Entering another cell starts the cycle again.
  child_->Tools().NewHoveredCell();
  Press(kRoadTool, 8, 8);
  EXPECT_EQ(Data(8, 8) & sMapDataCell::kRoadExitsMask, all & ~kLinkUpRight);
}

// A lot made from the road at (8,8) takes the up-right cell (9,7) unless it is blocked, then the
// down-right cell (9,9).
TEST_F(MapToolsTest, ALotGoesToTheFirstFreeSide) {
  struct Case {
    const char* name;
    uint32_t data;  // put on the up-right neighbour
    bool scenery;   // or scenery there
  };
  // Each blocker goes on (9,7): a base-1 top corner (0x40, bits 6-7), scenery, a road, or another
  // lot link.
  const Case cases[] = {{"free", 0, false},
                        {"base-1 corner", 0x40, false},
                        {"object", 0, true},
                        {"road", sMapDataCell::kRoadBit, false},
                        {"lot", sMapDataCell::kLotLinkBit | (3u << 20), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the corner bytes alone, with the symbol words cleared and the lot side
    // reset to 0.
    child_->Tools().LastLotFacing = 0;
    for (uint32_t& word : Map().mapData) word &= 0xFF;
    for (uint32_t& word : Map().mapSym) word = 0;
    Map().RenumberObjects();
    Data(8, 8) |= sMapDataCell::kRoadBit;
    Data(9, 7) |= c.data;
    if (c.scenery) Map().PlaceObject(std::make_unique<mapdoc::cSCENERY>(0, 9, 7, 0, 0, "Test"));
    Press(kLotTool, 8, 8);
    const bool blocked = c.data || c.scenery;
    // The side tried first is up-right (0); blocked, down-right (1).
    const int32_t lx = 9, ly = blocked ? 9 : 7;
    const uint32_t d = blocked ? 1 : 0;
    // The road cell stores its side d from bit 20 and the lot cell the opposite side d + 2: free
    // gives 0 and 2, blocked gives 1 and 3, read under the mask 0x380000.
    EXPECT_EQ(Data(8, 8) & 0x380000, sMapDataCell::kLotLinkBit | d << 20);
    EXPECT_EQ(Data(lx, ly) & 0x380000, sMapDataCell::kLotLinkBit | (d + 2) << 20);
    const auto* lot = dynamic_cast<const mapdoc::cBUILDIN*>(Map().ObjectAt(lx, ly));
    ASSERT_NE(lot, nullptr);
    // A new lot is named "Home", with tooltip "Test" and owner -1.
    EXPECT_STREQ(lot->name, "Home");
    EXPECT_STREQ(lot->tooltip, "Test");
    EXPECT_EQ(lot->owner, -1);
    // A lot faces its road.
    EXPECT_EQ(lot->facing, (d + 2) % 4);
  }
}

// A second press on the road moves the lot to the next side; its values move with it and a player
// start stays on the old cell.
TEST_F(MapToolsTest, TurningMovesTheLotWithItsValuesAndTheRightButtonRemovesIt) {
  Data(8, 8) |= sMapDataCell::kRoadBit;
  Press(kLotTool, 8, 8);
  auto* lot = dynamic_cast<mapdoc::cBUILDIN*>(Map().ObjectAt(9, 7));
  ASSERT_NE(lot, nullptr);
  lot->baseFine = 77;
  lot->basePrice = 500;
  Sym(9, 7) |= sMapSymCell::kPlayerUnit;  // a player start on the lot stays with its cell
  // The lot goes from (9,7) to (9,9), side 1, and its facing becomes (1 + 2) % 4 = 3.
  Press(kLotTool, 8, 8);
  EXPECT_EQ(Data(9, 7) & 0x380000, 0u);
  EXPECT_EQ(Sym(9, 7), sMapSymCell::kPlayerUnit);
  EXPECT_EQ(Data(8, 8) & 0x380000, sMapDataCell::kLotLinkBit | 1u << 20);
  EXPECT_EQ(Data(9, 9) & 0x380000, sMapDataCell::kLotLinkBit | 3u << 20);
  const auto* moved = dynamic_cast<const mapdoc::cBUILDIN*>(Map().ObjectAt(9, 9));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->baseFine, 77);
  EXPECT_EQ(moved->basePrice, 500);
  EXPECT_EQ(moved->facing, 3u);
  // The move keeps one object in the table, and LastLotFacing records side 1.
  EXPECT_EQ(Map().objectCount, 1u);
  EXPECT_EQ(child_->Tools().LastLotFacing, 1u);
  ExpectTableConsistent();

  // The right button on the lot cell clears both ends of the link and the table entry.
  Press(kLotTool, 9, 9, true);
  EXPECT_EQ(Data(9, 9) & 0x380000, 0u);
  EXPECT_EQ(Data(8, 8) & 0x380000, 0u);
  EXPECT_EQ(sMapSymCell{Sym(9, 9)}.Kind(), 0u);
  EXPECT_EQ(Map().objectCount, 0u);
  // The next lot starts on the side last chosen.
  Press(kLotTool, 8, 8);
  EXPECT_NE(Map().ObjectAt(9, 9), nullptr);
}

// The building tool sets the lot's type from the variant: 3 and 10 take, 11 is refused, and the
// right button sets 0.
TEST_F(MapToolsTest, BuildingTypesStopAtTen) {
  Data(8, 8) |= sMapDataCell::kRoadBit;
  Press(kLotTool, 8, 8);
  // Reads the lot at (9,7) without a null check; the lot press above puts it there.
  auto type = [&] { return dynamic_cast<const mapdoc::cBUILDIN*>(Map().ObjectAt(9, 7))->buildingType; };
  Press(kBuildingTool, 9, 7, false, 3);
  EXPECT_EQ(type(), 3u);
  Press(kBuildingTool, 9, 7, false, 11);
  EXPECT_EQ(type(), 3u);
  Press(kBuildingTool, 9, 7, false, 10);
  EXPECT_EQ(type(), 10u);
  Press(kBuildingTool, 9, 7, true);
  EXPECT_EQ(type(), 0u);
  // Not on the road cell, nor on plain ground.
  Press(kBuildingTool, 8, 8);
  Press(kBuildingTool, 12, 12);
  EXPECT_EQ(Map().objectCount, 1u);
}

// Spots go on roads, scenery and world scenes on ground; a second press keeps the object count,
// and erasing restores the symbol word to what it held before.
TEST_F(MapToolsTest, SpotsSceneryAndWorldScenes) {
  struct Case {
    uint32_t tool;
    int32_t x, y;
    bool road;
    uint32_t kind;
  };
  for (const Case& c : {Case{kSpotTool, 8, 8, true, mapdoc::kKindSpecial},
                        Case{kSceneryTool, 12, 12, false, mapdoc::kKindScenery},
                        Case{kWSceneTool, 12, 6, false, mapdoc::kKindWScene}}) {
    SCOPED_TRACE(c.tool);
    if (c.road) Data(c.x, c.y) |= sMapDataCell::kRoadBit;
    // An NPC count bit is set first, so the checks show that placing and erasing keep the symbol
    // word's other fields.
    Sym(c.x, c.y) |= sMapSymCell::kNpcUnit;
    Press(c.tool, c.x, c.y);
    ASSERT_EQ(sMapSymCell{Sym(c.x, c.y)}.Kind(), c.kind);
    // The count is taken after the first press, and the second press and the erase are measured
    // against it.
    const uint32_t count = Map().objectCount;
    // Again: a spot is replaced, scenery and world scenes turn.
    Press(c.tool, c.x, c.y);
    EXPECT_EQ(Map().objectCount, count);
    if (c.kind != mapdoc::kKindSpecial) {
      // The second press turns scenery and world scenes from facing 0 to 1.
      EXPECT_EQ(static_cast<const mapdoc::cSceneObject*>(Map().ObjectAt(c.x, c.y))->facing, 1u);
    }
    ExpectTableConsistent();
    Press(c.tool, c.x, c.y, true);
    EXPECT_EQ(Sym(c.x, c.y), sMapSymCell::kNpcUnit);
    EXPECT_EQ(Map().objectCount, count - 1);
  }
  // A spot only on a road, scenery not on one.
  Press(kSpotTool, 14, 14);
  EXPECT_EQ(Sym(14, 14), 0u);
  Press(kSceneryTool, 8, 8);
  EXPECT_EQ(sMapSymCell{Sym(8, 8)}.Kind(), 0u);
}

// Mouse clicks record one step each and set the edited mark; in edit mode 1 a right drag erases
// the cells it enters.
TEST_F(MapToolsTest, PressesRecordAStepAndARightDragInValueModeErases) {
  // A cell's point is x * 80 and y * 41 less the scroll positions: (4,4) is (320,164) when
  // unscrolled.
  auto centre = [&](int32_t x, int32_t y) {
    return QPoint(x * 80 - child_->horizontalScrollBar()->value(),
                  y * 41 - child_->verticalScrollBar()->value());
  };
  frame_->SelKind = kRoadTool;
  for (int32_t x = 4; x <= 6; ++x) {
    HoverCell(child_, x, 4);
    QTest::mouseClick(child_->viewport(), Qt::LeftButton, {}, centre(x, 4));
  }
  EXPECT_TRUE(sMapDataCell{Data(4, 4)}.IsRoad());
  EXPECT_TRUE(sMapDataCell{Data(6, 4)}.IsRoad());
  EXPECT_EQ(Map().editedMark, 1u);
  // Three clicks, three steps.
  EXPECT_EQ(child_->History().undoCount, 3u);
  EXPECT_TRUE(frame_->findChild<QAction*>("TBUndo")->isEnabled());

  gEditMode = 1;
  HoverCell(child_, 8, 8);
  QTest::mousePress(child_->viewport(), Qt::RightButton, {}, centre(8, 8));
  // No dialog on a plain cell; the drag erases the cells it enters.
  EXPECT_TRUE(frame_->isEnabled());
  // The move event has no button of its own but the right button held, as Qt reports a drag.
  QMouseEvent move(QEvent::MouseMove, centre(6, 4), child_->viewport()->mapToGlobal(centre(6, 4)),
                   Qt::NoButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(child_->viewport(), &move);
  QTest::mouseRelease(child_->viewport(), Qt::RightButton, {}, centre(6, 4));
  // The drag erased (6,4); (4,4), never entered, keeps its road.
  EXPECT_FALSE(sMapDataCell{Data(6, 4)}.IsRoad());
  EXPECT_TRUE(sMapDataCell{Data(4, 4)}.IsRoad());

  // Undo brings (6,4) back, so a step was recorded before the drag erased it.
  ASSERT_EQ(child_->Undo(), 1);
  EXPECT_TRUE(sMapDataCell{Data(6, 4)}.IsRoad());
}

// List tools keep at most one object per cell: a press adds or turns it, the right button deletes
// it.
TEST_F(MapToolsTest, ListToolsAddTurnAndDeleteOneObjectPerCell) {
  struct Case {
    uint32_t tool;
    bool onRoadsOnly;
  };
  Roads({{8, 8}});
  for (const Case& c :
       {Case{kItemTool, true}, Case{kSpeItemTool, true}, Case{kPlayerTool, false}, Case{kNpcTool, false}}) {
    SCOPED_TRACE(c.tool);
    // Off the road: items and special items refuse, player starts and NPCs are made even by the right button.
    Press(c.tool, 12, 12, true);
    EXPECT_EQ(Count(c.tool, 12, 12), c.onRoadsOnly ? 0u : 1u);
    // The second right press on a player start or NPC removes it again.
    if (!c.onRoadsOnly) Press(c.tool, 12, 12, true);
    Press(c.tool, 12, 12);
    EXPECT_EQ(Count(c.tool, 12, 12), c.onRoadsOnly ? 0u : 1u);
    if (!c.onRoadsOnly) Press(c.tool, 12, 12, true);
    EXPECT_EQ(Sym(12, 12), 0u);

    // On the road: one object, which the left button turns; the cell's lot and other words stay.
    Press(c.tool, 8, 8);
    ASSERT_EQ(Count(c.tool, 8, 8), 1u);
    // A new object faces 0; pressing it again turns it to 1 instead of adding a second.
    EXPECT_EQ(Facing(c.tool, 8, 8), 0);
    Press(c.tool, 8, 8);
    EXPECT_EQ(Count(c.tool, 8, 8), 1u);
    EXPECT_EQ(Facing(c.tool, 8, 8), 1);
    ExpectListsConsistent();
    Press(c.tool, 8, 8, true);
    EXPECT_EQ(Count(c.tool, 8, 8), 0u);
    EXPECT_EQ(Facing(c.tool, 8, 8), -1);
    // Deleting the only object clears the symbol word entirely, while the road in the data word
    // stays.
    EXPECT_EQ(Sym(8, 8), 0u);
    EXPECT_TRUE(sMapDataCell{Data(8, 8)}.IsRoad());
  }
  // A new object's fields; the placed-object table is not touched.
  child_->Tools().DrawMap(sBrushChoice{kItemTool, 0, 6}, 8, 8, false);
  const mapdoc::cITEM* item = mapdoc::gItemList.Head();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->cellIndex, Map().grid.CellIndex(8, 8));
  EXPECT_EQ(item->pictureBase, 6u);
  EXPECT_STREQ(item->name, "Test");
  EXPECT_EQ(Map().objectCount, 0u);
}

TEST_F(MapToolsTest, TheRightButtonOfEitherItemToolErasesBothKinds) {
  Roads({{8, 8}, {12, 8}});
  for (const uint32_t tool : {kItemTool, kSpeItemTool}) {
    SCOPED_TRACE(tool);
    Press(kItemTool, 8, 8);
    Press(kSpeItemTool, 8, 8);
    Press(kItemTool, 12, 8);
    // Both unit bits show one object of each kind on (8,8).
    ASSERT_EQ(Sym(8, 8), sMapSymCell::kItemUnit | sMapSymCell::kSpeItemUnit);
    Press(tool, 8, 8, true);
    EXPECT_EQ(Sym(8, 8), 0u);
    // The other cell's item stays.
    EXPECT_EQ(Sym(12, 8), sMapSymCell::kItemUnit);
    // The other item is removed by hand, so each loop round starts with empty lists.
    Press(kItemTool, 12, 8, true);
    ExpectListsConsistent();
    EXPECT_EQ(mapdoc::gItemList.Count() + mapdoc::gSpeItemList.Count(), 0u);
  }
}

// Removing NPCs one by one keeps the list right down to empty, and a new press starts it again.
TEST_F(MapToolsTest, RemovingTheLastNpcEmptiesTheMapsList) {
  Press(kNpcTool, 6, 6);
  Press(kNpcTool, 12, 12);
  Press(kNpcTool, 6, 6, true);
  // One of several gone: the list keeps the other.
  ASSERT_EQ(mapdoc::gNpcList.Count(), 1u);
  EXPECT_EQ(mapdoc::gNpcList.Head()->x, 12);
  Press(kNpcTool, 12, 12, true);
  EXPECT_EQ(mapdoc::gNpcList.Count(), 0u);
  // Head is null once the last NPC is gone.
  EXPECT_EQ(mapdoc::gNpcList.Head(), nullptr);
  // A new NPC starts the list again.
  Press(kNpcTool, 14, 14);
  EXPECT_EQ(mapdoc::gNpcList.Head()->x, 14);
  ExpectListsConsistent();
}

// A list-tool click asks kTextIrreversible only when undo steps exist, and placing drops the whole
// history.
TEST_F(MapToolsTest, AListToolPressAsksBeforeItDropsTheHistory) {
  auto centre = [&](int32_t x, int32_t y) {
    return QPoint(x * 80 - child_->horizontalScrollBar()->value(),
                  y * 41 - child_->verticalScrollBar()->value());
  };
  auto click = [&](uint32_t tool, int32_t x, int32_t y) {
    frame_->SelKind = tool;
    HoverCell(child_, x, y);
    QTest::mouseClick(child_->viewport(), Qt::LeftButton, {}, centre(x, y));
  };
  // No step to undo: nothing is asked.
  click(kPlayerTool, 6, 4);
  // With no step to undo, the click shows no box and places the start.
  EXPECT_TRUE(dialogs_.boxes.empty());
  EXPECT_EQ(Count(kPlayerTool, 6, 4), 1u);

  click(kRoadTool, 4, 4);
  ASSERT_EQ(child_->History().undoCount, 1u);
  dialogs_.answers = {kAnswerNo};
  // No keeps the one undo step and places nothing.
  click(kPlayerTool, 8, 4);
  ASSERT_EQ(dialogs_.Texts().size(), 1u);
  EXPECT_EQ(dialogs_.Texts().back(), UiText(kTextIrreversible));
  EXPECT_EQ(Count(kPlayerTool, 8, 4), 0u);
  EXPECT_EQ(child_->History().undoCount, 1u);

  dialogs_.answers = {kAnswerYes};
  // Yes places the start and drops every undo step, which turns TBUndo off.
  click(kPlayerTool, 8, 4);
  EXPECT_EQ(Count(kPlayerTool, 8, 4), 1u);
  EXPECT_EQ(child_->History().undoCount, 0u);
  EXPECT_FALSE(frame_->findChild<QAction*>("TBUndo")->isEnabled());

  // Only a step to redo: it goes without a question, so a redo cannot bring back words without the new
  // player start.
  click(kRoadTool, 10, 4);
  // Undo moves the road step to the redo side, leaving no undo step.
  ASSERT_EQ(child_->Undo(), 1);
  ASSERT_EQ(child_->History().redoCount, 1u);
  // Clearing the boxes lets the next check see only this click's boxes.
  dialogs_.boxes.clear();
  click(kPlayerTool, 12, 4);
  EXPECT_TRUE(dialogs_.boxes.empty());
  EXPECT_EQ(child_->History().redoCount, 0u);
  // The redo step was dropped too, so Redo returns 0.
  EXPECT_EQ(child_->Redo(), 0);
  ExpectListsConsistent();
}

// Random presses of all fourteen kinds must keep the object table and the lists consistent after
// every press.
TEST_F(MapToolsTest, RandomPressesOfEveryToolKeepCellsObjectsAndListsInStep) {
  // A fixed seed gives the same 600 presses on every run.
  std::mt19937 random(11);
  // Roads from (4,4) to (9,9) and from (10,10) to (15,5), a joined chain for the tools that need a
  // road.
  for (int32_t i = 0; i < 6; ++i) Roads({{4 + i, 4 + i}, {10 + i, 10 - i}});
  for (uint32_t step = 0; step < 600; ++step) {
    const auto kind = static_cast<uint32_t>(random() % 14);
    const int32_t y = static_cast<int32_t>(2 + random() % 16);
    // x is 2 to 9 times 2 plus y's parity: 4 to 18 on even rows, 5 to 19 on odd ones, so always a
    // lattice cell.
    const int32_t x = static_cast<int32_t>(2 + random() % 8) * 2 + (y & 1);
    const auto variant = static_cast<uint32_t>(random() % 12), picture = static_cast<uint32_t>(random() % 4);
    // One press in three is an erase.
    child_->Tools().DrawMap(sBrushChoice{kind, variant, picture}, x, y, random() % 3 == 0);
    // ASSERT_NO_FATAL_FAILURE turns a failed ASSERT inside a helper into the end of the test, at
    // the step that broke.
    ASSERT_NO_FATAL_FAILURE(ExpectTableConsistent()) << "step " << step;
    ASSERT_NO_FATAL_FAILURE(ExpectListsConsistent()) << "step " << step;
  }
  // Some list objects survive, so the run did press the list tools.
  EXPECT_GT(mapdoc::gPlayerList.Count() + mapdoc::gNpcList.Count(), 0u);
  EXPECT_GT(mapdoc::gItemList.Count() + mapdoc::gSpeItemList.Count(), 0u);
}

// The same helpers on a 100 x 100 map; SetUp calls MapWindowTest::SetUp directly, skipping
// MapToolsTest's 20 x 20 map.
class FullTableTest : public MapToolsTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    child_ = NewMap(100, 100, "full");
    ASSERT_NE(child_, nullptr);
  }
};

// With the table past kPlaceLimit the scenery tool refuses to add and shows kTextObjectLimit, but
// erasing still works and the list tools still add.
TEST_F(FullTableTest, RefusesAddingButErases) {
  // 2001 scenery objects on the first cells.
  for (uint32_t i = 0; Map().objectCount <= mapdoc::kPlaceLimit; ++i) {
    // Object i goes to the i-th lattice cell, 50 to a row: i = 49 gives (98,0), i = 50 gives
    // (1,1), and 2001 objects fill rows 0 to 40, leaving (50,90) free.
    const int32_t y = static_cast<int32_t>(i * 2 / 100), x = static_cast<int32_t>(i * 2 % 100) + (y & 1);
    ASSERT_TRUE(Map().PlaceObject(std::make_unique<mapdoc::cSCENERY>(0, x, y, 0, 0, "Test")));
  }
  ASSERT_EQ(Map().objectCount, 2001u);
  frame_->SelKind = kSceneryTool;
  child_->CurX = 50;
  child_->CurY = 90;
  // A step is recorded before the press that will be refused.
  child_->RecordStep();
  child_->DrawMap(false);
  EXPECT_EQ(Map().objectCount, 2001u);
  EXPECT_EQ(sMapSymCell{Sym(50, 90)}.Kind(), 0u);
  ASSERT_FALSE(dialogs_.Texts().empty());
  EXPECT_EQ(dialogs_.Texts().back(), UiText(kTextObjectLimit));
  // The refused press leaves no undo step, so the step recorded above does not remain.
  EXPECT_EQ(child_->History().undoCount, 0u);
  child_->CurX = 0;
  child_->CurY = 0;
  // Erasing the scenery at (0,0) brings the count to 2000, and the same press at (50,90) then
  // adds.
  child_->DrawMap(true);
  EXPECT_EQ(Map().objectCount, 2000u);
  child_->CurX = 50;
  child_->CurY = 90;
  child_->DrawMap(false);
  EXPECT_EQ(Map().objectCount, 2001u);
  // The list tools still add.
  frame_->SelKind = kNpcTool;
  // An NPC is added though the table is full, and objectCount does not change, since list objects
  // stay out of the table.
  child_->DrawMap(false);
  EXPECT_EQ(sMapSymCell{Sym(50, 90)}.Npcs(), 1u);
  EXPECT_EQ(Map().objectCount, 2001u);
}

// Undo and redo over random presses of the ground and table tools must restore the exact words and
// objects of every step.
TEST_F(MapToolsTest, UndoAndRedoRestoreWordsAndObjectsOverRandomPresses) {
  struct State {
    std::vector<uint32_t> data, sym;
    std::vector<sObjectRecord> objects;
    // The defaulted equality compares all three members, the objects through the records
    // CaptureObjects makes.
    bool operator==(const State&) const = default;
  };
  auto state = [&] { return State{Map().mapData, Map().mapSym, CaptureObjects(Map())}; };
  std::mt19937 random(7);
  // A road ring to build lots and spots on.
  for (int32_t i = 0; i < 6; ++i) Roads({{4 + i, 4 + i}, {10 + i, 10 - i}});
  // Ground bases and table tools only, the lot tool twice; no list tool is pressed, so no press
  // meets the history question.
  const uint32_t kinds[] = {
      0, 1, 2, 3, kRoadTool, kLotTool, kLotTool, kBuildingTool, kSpotTool, kSceneryTool, kWSceneTool};
  for (int round = 0; round < 12; ++round) {
    std::vector<State> before;
    // kUndoSnapshots - 1 steps per round, each recorded before its press, with the state before it
    // kept for comparison.
    for (uint32_t step = 0; step < kUndoSnapshots - 1; ++step) {
      before.push_back(state());
      frame_->SelKind = kinds[random() % std::size(kinds)];
      frame_->SelVariant = random() % 12;
      child_->CurY = static_cast<int32_t>(2 + random() % 16);
      // The same lattice cell choice as the earlier random test.
      child_->CurX = static_cast<int32_t>(2 + random() % 8) * 2 + (child_->CurY & 1);
      child_->RecordStep();
      child_->DrawMap(random() % 4 == 0);
      ExpectTableConsistent();
    }
    const State after = state();
    // Undoes from the last step back to the first, matching each kept state.
    for (size_t k = before.size(); k-- > 0;) {
      ASSERT_EQ(child_->Undo(), 1);
      ASSERT_TRUE(state() == before[k]) << "round " << round << " undo to " << k;
      ExpectTableConsistent();
    }
    // Nothing is left to undo: the history holds no more than kUndoSnapshots - 1 steps, although
    // earlier rounds recorded steps before these.
    EXPECT_EQ(child_->Undo(), 0);
    // Redo starts at k = 1 because the first redo returns to the state before the second press;
    // the last redo reaches after.
    for (size_t k = 1; k < before.size(); ++k) {
      ASSERT_EQ(child_->Redo(), 1);
      ASSERT_TRUE(state() == before[k]) << "round " << round << " redo to " << k;
    }
    ASSERT_EQ(child_->Redo(), 1);
    ASSERT_TRUE(state() == after) << "round " << round;
    // No redo is left once the last step is redone.
    EXPECT_EQ(child_->Redo(), 0);
  }
}

}  // namespace
}  // namespace mapeditor
