// Document operations: new map, theme attachment, placing, removing, renumbering, saving and loading.
#include "mapdoc/map_document.h"

#include <gtest/gtest.h>

#include <cstring>

#include "mapdoc/list_objects.h"
#include "mapdoc_fixture.h"

namespace {

using namespace mapdoc;

// Each test gets a temporary folder, the sample theme and a fresh document with no theme attached.
class MapDocumentTest : public mapdoc_test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    mapdoc_test::MakeSampleTheme(theme_);
    map_ = std::make_unique<cZANDMAP>();
  }
  void TearDown() override {
    // The document is destroyed before the base teardown. ClosingEmptiesTheLists shows that
    // destroying it empties the global object lists, so no test leaves objects for the next one.
    map_.reset();
    TempDirTest::TearDown();
  }
  cTHEME theme_;
  std::unique_ptr<cZANDMAP> map_;
};

TEST_F(MapDocumentTest, NewMapNeedsATheme) {
  // Without a theme NewMap fails and leaves the document untouched: no flags and no cells.
  EXPECT_EQ(map_->NewMap("x", 24, 24), 0);
  EXPECT_EQ(map_->flags, 0u);
  EXPECT_TRUE(map_->mapData.empty());
  EXPECT_EQ(map_->Load(Path("x.YMD").c_str()), 0);
}

TEST_F(MapDocumentTest, NewMap) {
  map_->SetTheme(&theme_);
  EXPECT_STREQ(map_->scenario.ThemeName, "Sample");
  // A width of 25 is rounded up to the even 26.
  ASSERT_EQ(map_->NewMap("Island", 25, 24), 1);
  EXPECT_EQ(map_->grid.width, 26);
  EXPECT_EQ(map_->grid.height, 24);
  // The grid stores half its positions: 26 x 24 = 624 positions give 312 words each in mapData and
  // mapSym.
  ASSERT_EQ(map_->mapData.size(), 312u);
  ASSERT_EQ(map_->mapSym.size(), 312u);
  for (size_t i = 0; i < map_->mapData.size(); ++i) {
    // A fresh cell may set only the bits under 0x700, which hold its face variant, and that
    // variant is one of three.
    EXPECT_EQ(map_->mapData[i] & ~0x700u, 0u);
    EXPECT_LT(sMapDataCell{map_->mapData[i]}.FaceVariant(), 3u);
    EXPECT_EQ(map_->mapSym[i], 0u);
  }
  EXPECT_EQ(map_->flags, cZANDMAP::kFlagTheme | cZANDMAP::kFlagLoaded | cZANDMAP::kFlagModified);
  EXPECT_STREQ(map_->name, "Island");
  EXPECT_STREQ(map_->folder, ".\\MapData");
  EXPECT_STREQ(map_->scenario.ScenarioName, "Island");
  // Every player slot is zero except its team, which equals the slot index, and its start flag,
  // which is one more.
  for (uint32_t i = 0; i < kScenarioSlotCount; ++i) {
    sMapPlayerSlot expected = {};
    expected.SlotTeam = i;
    expected.SlotStartFlag = i + 1;
    EXPECT_EQ(0, std::memcmp(&map_->scenario.PlayerSlots[i], &expected, sizeof expected)) << i;
  }
}

TEST_F(MapDocumentTest, NewMapRefusesSizesNoMapMayHave) {
  map_->SetTheme(&theme_);
  // Zero and negative sides and an oversized map are refused, and no refusal leaves the document
  // marked loaded.
  EXPECT_EQ(map_->NewMap("x", 0, 24), 0);
  EXPECT_EQ(map_->NewMap("x", 24, -2), 0);
  EXPECT_EQ(map_->NewMap("x", 1000, 1000), 0);
  EXPECT_EQ(map_->flags & cZANDMAP::kFlagLoaded, 0u);
  EXPECT_EQ(map_->NewMap("x", 1, 1), 1);  // rounded up to 2 x 2
  // Two cells, half of the 2 x 2 positions.
  EXPECT_EQ(map_->mapData.size(), 2u);
}

TEST_F(MapDocumentTest, NewMapStartsWithoutTheOldObjects) {
  mapdoc_test::MakeSampleMap(*map_, theme_);
  // A sample map holding objects is replaced; the new map starts with no objects and with the
  // global lists emptied.
  ASSERT_EQ(map_->NewMap("Next", 24, 24), 1);
  EXPECT_EQ(map_->objectCount, 0u);
  EXPECT_EQ(gPlayerList.Count(), 0u);
  EXPECT_EQ(gSpecialList.Count(), 0u);
  EXPECT_EQ(gNpcList.Count(), 0u);
}

TEST_F(MapDocumentTest, AttachingAThemeFitsTheCells) {
  map_->SetTheme(&theme_);
  ASSERT_EQ(map_->NewMap("x", 24, 24), 1);
  map_->mapData[5] = 0x03 | 0x700;                            // a face the theme lacks
  map_->mapData[6] = 0x55 | sMapDataCell::kRoadBit | 0xF000;  // a road the theme lacks
  cTHEME other = theme_;
  std::strcpy(other.header.name, "Other");
  // Attaching another theme rechecks each cell. The unknown face becomes 0xFF in the low byte, and
  // the unknown road loses its road bit and high bits, leaving face 0x55.
  map_->SetTheme(&other);
  EXPECT_EQ(map_->mapData[5] & 0xFF, 0xFFu);
  EXPECT_EQ(map_->mapData[6], 0x55u);
  EXPECT_STREQ(map_->scenario.ThemeName, "Other");
}

TEST_F(MapDocumentTest, PlacingAndRemoving) {
  map_->SetTheme(&theme_);
  ASSERT_EQ(map_->NewMap("x", 24, 24), 1);
  EXPECT_EQ(map_->PlaceObject(std::make_unique<cSCENERY>(0, 4, 2, 0, 0, "a")), 1);
  // A second object on an occupied cell is refused with 0. So are one at (4, 3), where x + y is
  // odd, one at x = 24 past the width, and a null object.
  EXPECT_EQ(map_->PlaceObject(std::make_unique<cSCENERY>(0, 4, 2, 0, 0, "b")), 0);  // occupied
  EXPECT_EQ(map_->PlaceObject(std::make_unique<cSCENERY>(0, 4, 3, 0, 0, "c")), 0);  // no such cell
  EXPECT_EQ(map_->PlaceObject(std::make_unique<cSCENERY>(0, 24, 0, 0, 0, "d")), 0);
  EXPECT_EQ(map_->PlaceObject(nullptr), 0);
  EXPECT_EQ(gSceneryList.Count(), 1u);
  ASSERT_NE(map_->ObjectAt(4, 2), nullptr);
  // A placed object's cell holds its index in the low 11 bits and its kind from bit 11 up, so
  // 0x1000 is index 0 of kind 2.
  EXPECT_EQ(map_->mapSym[map_->grid.CellIndex(4, 2)], 0x1000u);
  EXPECT_EQ(map_->RemoveObject(4, 2), 1);
  EXPECT_EQ(map_->RemoveObject(4, 2), 0);
  EXPECT_EQ(map_->ObjectAt(4, 2), nullptr);
  EXPECT_EQ(map_->mapSym[map_->grid.CellIndex(4, 2)], 0u);
  EXPECT_EQ(gSceneryList.Count(), 0u);
  EXPECT_EQ(map_->objectCount, 1u);  // the slot stays used until renumbering
  // Renumbering compacts the slots and gives the freed slot back.
  map_->RenumberObjects();
  EXPECT_EQ(map_->objectCount, 0u);
}

TEST_F(MapDocumentTest, PlacingStopsAboveTheLimit) {
  map_->SetTheme(&theme_);
  // The loop stops as soon as kPlaceLimit + 1 objects are placed, which is the count the document
  // reaches before refusing.
  ASSERT_EQ(map_->NewMap("x", 100, 100), 1);
  uint32_t placed = 0;
  ForEachCell(map_->grid, [&](int32_t x, int32_t y) {
    if (placed <= kPlaceLimit) placed += map_->PlaceObject(std::make_unique<cWSCENE>(0, x, y, 0, 0, ""));
  });
  ASSERT_EQ(map_->objectCount, kPlaceLimit + 1);
  ASSERT_EQ(map_->RemoveObject(0, 0), 1);
  // With kPlaceLimit + 1 slots still in use after the remove, this placement is refused. It still
  // renumbers, so the next placement fits.
  EXPECT_EQ(map_->PlaceObject(std::make_unique<cWSCENE>(0, 99, 99, 0, 0, "")), 0);
  EXPECT_EQ(map_->objectCount, kPlaceLimit);  // renumbered: the removed object's slot is gone
  EXPECT_EQ(map_->PlaceObject(std::make_unique<cWSCENE>(0, 99, 99, 0, 0, "")), 1);
}

TEST_F(MapDocumentTest, RenumberingFollowsCellOrder) {
  map_->SetTheme(&theme_);
  ASSERT_EQ(map_->NewMap("x", 24, 24), 1);
  // Objects are placed out of cell order. Renumbering must sort them by cell, y outer and x inner:
  // (20, 0), then (1, 1), then (5, 5).
  ASSERT_EQ(map_->PlaceObject(std::make_unique<cSCENERY>(0, 5, 5, 0, 0, "last")), 1);
  ASSERT_EQ(map_->PlaceObject(std::make_unique<cSPECIAL>(0, 20, 0, 0, 0, 2, "first")), 1);
  ASSERT_EQ(map_->PlaceObject(std::make_unique<cBUILDIN>(0, 1, 1, 0, 4, 0, 0, 0, -1, "second", "")), 1);
  ASSERT_EQ(map_->PlaceObject(std::make_unique<cWSCENE>(0, 9, 9, 0, 0, "orphan")), 1);
  map_->mapSym[map_->grid.CellIndex(9, 9)] = 0;  // no cell names the world scene any more
  // A second cell naming the lot, and a cell naming an empty slot.
  map_->mapSym[map_->grid.CellIndex(7, 7)] = 2 | kKindBuildin << 11;
  map_->mapSym[map_->grid.CellIndex(11, 11)] = 9 | kKindScenery << 11 | sMapSymCell::kItemUnit;
  // Renumbering drops the world scene that no cell names and clears the second cell naming the
  // lot. It also clears the cell naming slot 9, except for its kItemUnit bit.
  map_->RenumberObjects();
  ASSERT_EQ(map_->objectCount, 3u);
  const char* names[] = {"first", "second", "last"};
  const uint32_t kinds[] = {kKindSpecial, kKindBuildin, kKindScenery};
  const int32_t cells[][2] = {{20, 0}, {1, 1}, {5, 5}};
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_NE(map_->objects[i], nullptr);
    EXPECT_EQ(map_->kinds[i], kinds[i]);
    EXPECT_EQ(map_->objects[i]->objectIndex, i);
    EXPECT_EQ(map_->mapSym[map_->grid.CellIndex(cells[i][0], cells[i][1])], i | kinds[i] << 11);
  }
  EXPECT_STREQ(static_cast<cSPECIAL*>(map_->objects[0].get())->name, names[0]);
  EXPECT_STREQ(static_cast<cBUILDIN*>(map_->objects[1].get())->name, names[1]);
  EXPECT_EQ(map_->mapSym[map_->grid.CellIndex(7, 7)], 0u);
  EXPECT_EQ(map_->mapSym[map_->grid.CellIndex(11, 11)], sMapSymCell::kItemUnit);
  for (uint32_t i = 3; i < kObjectSlots; ++i) EXPECT_EQ(map_->objects[i], nullptr);
}

TEST_F(MapDocumentTest, SaveWritesFolderAndName) {
  mapdoc_test::MakeSampleMap(*map_, theme_);
  // Windows-style names work too.
  std::string windowsPath = Path("First.YMD");
  // Backslashes turn the temporary path into a Windows-style one; the map's name is still taken as
  // First.
  std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
  ASSERT_EQ(map_->SaveAs(windowsPath.c_str()), 1);
  EXPECT_EQ(map_->flags & cZANDMAP::kFlagModified, 0u);
  ASSERT_EQ(map_->Load(Path("First.YMD").c_str()), 1);
  EXPECT_STREQ(map_->name, "First");
  // Save writes a changed field, marked modified, to the file SaveAs chose, and clears the
  // modified flag.
  map_->scenario.FinishLaps = 77;
  map_->flags |= cZANDMAP::kFlagModified;
  ASSERT_EQ(map_->Save(), 1);
  EXPECT_EQ(map_->flags & cZANDMAP::kFlagModified, 0u);
  // A new document with the theme attached reads the file back to check the saved value.
  cZANDMAP* held = map_.release();
  delete held;
  map_ = std::make_unique<cZANDMAP>();
  map_->SetTheme(&theme_);
  ASSERT_EQ(map_->Load(Path("First.YMD").c_str()), 1);
  EXPECT_EQ(map_->scenario.FinishLaps, 77u);
}

TEST_F(MapDocumentTest, SaveReportsFailure) {
  mapdoc_test::MakeSampleMap(*map_, theme_);
  // A folder that does not exist makes SaveAs fail and leaves the document marked modified. A
  // document with no map cannot be saved at all.
  EXPECT_EQ(map_->SaveAs(Path("no/such/folder/x.YMD").c_str()), 0);
  EXPECT_NE(map_->flags & cZANDMAP::kFlagModified, 0u);
  cZANDMAP empty;
  EXPECT_EQ(empty.SaveAs(Path("empty.YMD").c_str()), 0);  // no map loaded
}

TEST_F(MapDocumentTest, MissingFileChangesNothing) {
  mapdoc_test::MakeSampleMap(*map_, theme_);
  const auto before = mapdoc_test::DescribeMap(*map_);
  // A failed load leaves everything DescribeMap reports as it was.
  EXPECT_EQ(map_->Load(Path("none.YMD").c_str()), 0);
  EXPECT_TRUE(mapdoc_test::SameMap(mapdoc_test::DescribeMap(*map_), before));
}

TEST_F(MapDocumentTest, ClosingEmptiesTheLists) {
  mapdoc_test::MakeSampleMap(*map_, theme_);
  ASSERT_EQ(map_->SaveAs(Path("m.YMD").c_str()), 1);
  EXPECT_EQ(gSpeItemList.Count(), 3u);
  // Destroying the document empties every global object list.
  map_.reset();
  EXPECT_EQ(gPlayerList.Count(), 0u);
  EXPECT_EQ(gSpeItemList.Count(), 0u);
  EXPECT_EQ(gItemList.Count(), 0u);
  EXPECT_EQ(gNpcList.Count(), 0u);
  EXPECT_EQ(gSpecialList.Count(), 0u);
  EXPECT_EQ(gSceneryList.Count(), 0u);
  // A new document reading the file holds only that file's objects.
  map_ = std::make_unique<cZANDMAP>();
  map_->SetTheme(&theme_);
  ASSERT_EQ(map_->Load(Path("m.YMD").c_str()), 1);
  // Loading the same file twice keeps only one copy of its objects: 2 players, 3 special items and
  // 1 special. The global lap count also comes from the file.
  ASSERT_EQ(map_->Load(Path("m.YMD").c_str()), 1);
  EXPECT_EQ(gPlayerList.Count(), 2u);
  EXPECT_EQ(gSpeItemList.Count(), 3u);
  EXPECT_EQ(gSpecialList.Count(), 1u);
  EXPECT_EQ(gFinishLaps, 5);
}

}  // namespace
