// The save check on a table of maps, each breaking one rule, and the summary of a complete map by raw
// offsets.
#include "mapeditor/core/save_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "mapdoc/list_objects.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/tests/editor_fixture.h"

namespace mapeditor {
namespace {

using mapdoc::cZANDMAP;

// Maps are kSide by kSide cells, and road rows are filled at every second column, so each row
// gives at most 20 road cells.
constexpr int32_t kSide = 40;
constexpr uint32_t kExits = 0x3000;  // up-right and down-right

// A map that passes every rule: roads on rows 10 and 12 (all empty), the five needed spots and a flagged
// jail and hospital beside them off the road, a lot with its fine, start flags 1 and 3, finish flag 2 and one
// seat on start flag 1.
struct sCheckMap {
  cZANDMAP map;
  // Counts every call to Road, including ones a case makes after construction. The constructor's
  // loops stop as soon as it reaches roadCells.
  uint32_t roads = 0;

  explicit sCheckMap(mapdoc::cTHEME& theme, uint32_t roadCells = 40) {
    map.SetTheme(&theme);
    map.NewMap("check", kSide, kSide);
    for (int32_t y : {10, 12}) {
      // The count caps both rows together. With 29, row 10 gets 20 cells (x 0 to 38) and row 12
      // gets 9 (x 0 to 16). With 3, only x 0, 2 and 4 on row 10 get roads.
      for (int32_t x = 0; x < kSide && roads < roadCells; x += 2) Road(x, y, kExits);
    }
    // Each tuple is kind, flags and column on row 20. Kinds 8 and 9 appear once with flags 0 and
    // once with flags 4, so each of them has both a flagged and an unflagged spot.
    for (auto [kind, flags, x] : {std::tuple{0u, 0u, 0},
                                  {2u, 0u, 2},
                                  {3u, 0u, 4},
                                  {8u, 0u, 6},
                                  {8u, 4u, 8},
                                  {9u, 0u, 10},
                                  {9u, 4u, 12}}) {
      Spot(kind, flags, x, 20);
    }
    // The only lot, with a non-zero fine. LotWithoutFine adds a second one at (3, 21) with fine 0.
    Lot(1, 21, 100);
    Item(mapdoc::kSpeItemStartFlag, 1);
    Item(mapdoc::kSpeItemStartFlag, 3);
    Item(mapdoc::kSpeItemFinishFlag, 2);
    Seat(0, 1);
    // One seat in use, matching the single seat typed above.
    map.scenario.SlotsInUse = 1;
  }
  void Road(int32_t x, int32_t y, uint32_t exits) {
    // ORs the bits in without clearing the cell, and counts the call even when the cell already
    // held a road.
    map.mapData[map.grid.CellIndex(x, y)] |= mapdoc::sMapDataCell::kRoadBit | exits;
    ++roads;
  }
  void Spot(uint32_t kind, uint32_t flags, int32_t x, int32_t y) {
    // An ASSERT in a void helper only returns from the helper. The test still goes on, but it is
    // marked failed.
    ASSERT_EQ(map.PlaceObject(std::make_unique<mapdoc::cSPECIAL>(0, x, y, 0, flags, kind, "")), 1);
  }
  // Scans only row 20 at even columns, where the constructor put the spots. A spot matches when
  // its pictureIndex equals the kind given to the cSPECIAL constructor, so both spots of kind 8 or
  // kind 9 go at once.
  void RemoveSpots(uint32_t kind) {
    for (int32_t x = 0; x < kSide; x += 2) {
      // The cast yields null for objects of other types, so those are skipped.
      auto* spot = dynamic_cast<mapdoc::cSPECIAL*>(map.ObjectAt(x, 20));
      if (spot && spot->pictureIndex == kind) map.RemoveObject(x, 20);
    }
  }
  void Lot(int32_t x, int32_t y, int32_t fine) {
    ASSERT_EQ(map.PlaceObject(std::make_unique<mapdoc::cBUILDIN>(0, x, y, 0, 0, 1000, fine, 500, -1, "", "")),
              1);
  }
  void Scenery(int32_t x, int32_t y) {
    ASSERT_EQ(map.PlaceObject(std::make_unique<mapdoc::cSCENERY>(0, x, y, 0, 0, "")), 1);
  }
  // Keeps no pointer to the new item. Items are reached later only through mapdoc::gSpeItemList,
  // which RemoveItems walks.
  static void Item(uint32_t group, uint32_t number) {
    auto* item = new mapdoc::cSPEITEM(0, 0, 0, 0, group, "");
    item->SetNumber(number);
  }
  // A type of 0 puts the seat outside the seat checks, as SeatsNotLookedAt shows.
  void Seat(uint32_t seat, uint32_t flag, uint32_t type = 1) {
    map.scenario.PlayerSlots[seat].SlotType = type;
    map.scenario.PlayerSlots[seat].SlotStartFlag = flag;
  }
  static void RemoveItems(uint32_t group) {
    for (mapdoc::cSPEITEM* item = mapdoc::gSpeItemList.Head(); item;) {
      // Taken before the delete, so the walk still has a valid next link after removing the
      // current item.
      mapdoc::cSPEITEM* next = item->Next();
      if (item->Group() == group) delete item;
      item = next;
    }
  }
};

// Reads the current table. SetUp calls ResetUiTexts before each test, so lookups made during a
// test see the reset texts.
std::string Text(uint32_t entry) {
  return gUiText[entry];
}
// For flag 5 and kTextFlagMissing this gives the seat-flag text, then "5", then the missing text.
std::string FlagLine(uint32_t flag, uint32_t entry) {
  return Text(kTextSeatFlag) + std::to_string(flag) + Text(entry);
}

struct CheckCase {
  const char* name;
  uint32_t roadCells;
  std::function<void(sCheckMap&)> change;
  // Lambdas rather than strings, because the cases are built when the suite is instantiated,
  // before any test's SetUp. Running them inside the test reads the texts after ResetUiTexts.
  std::vector<std::function<std::string()>> lines;
};

// Lets gtest print a parameter by its case name instead of its raw bytes.
void PrintTo(const CheckCase& c, std::ostream* out) {
  *out << c.name;
}

class SaveCheckTest : public ::testing::TestWithParam<CheckCase> {
 protected:
  // The theme is loaded once and shared by every case in the suite. Each case builds a fresh
  // sCheckMap on top of it.
  static void SetUpTestSuite() {
    theme_ = new mapdoc::cTHEME;
    ASSERT_EQ(theme_->Load(testing::SampleThemePath(testing::SampleWorld()).c_str()), 1);
  }
  static void TearDownTestSuite() { delete theme_; }
  void SetUp() override { ResetUiTexts(); }
  static mapdoc::cTHEME* theme_;
};
mapdoc::cTHEME* SaveCheckTest::theme_ = nullptr;

// Defers the lookup of one text entry until the expected report is built.
auto Line(uint32_t entry) {
  return [entry] { return Text(entry); };
}

TEST_P(SaveCheckTest, ExactlyTheBrokenRules) {
  const CheckCase& c = GetParam();
  sCheckMap check(*theme_, c.roadCells);
  if (c.change) c.change(check);
  std::string expected;
  // Each reported line ends in "\n". A case with no lines expects an empty report.
  for (const auto& line : c.lines) expected += line() + "\n";
  EXPECT_EQ(MapSaveCheck(check.map, *theme_), expected);
  // The check also records its verdict in the scenario: 1 only when nothing was reported.
  EXPECT_EQ(check.map.scenario.MapValid, expected.empty() ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SaveCheckTest,
    ::testing::Values(
        CheckCase{"Complete", 40, nullptr, {}}, CheckCase{"Roads30", 30, nullptr, {}},
        CheckCase{"Roads29", 29, nullptr, {Line(kTextFewRoads)}},
        CheckCase{"EmptyRoads25",
                  40,
                  [](sCheckMap& m) {
                    // Scenery on x 0 to 28 covers 15 road cells, which leaves 25 of the 40 empty.
                    // That still passes.
                    for (int32_t x = 0; x < 30; x += 2) m.Scenery(x, 10);
                  },
                  {}},
        CheckCase{"EmptyRoads24",
                  40,
                  [](sCheckMap& m) {
                    // Scenery on x 0 to 30 covers 16 road cells, which leaves 24 empty. That is
                    // one below the 25 that passed.
                    for (int32_t x = 0; x < 32; x += 2) m.Scenery(x, 10);
                  },
                  {Line(kTextFewEmptyRoads)}},
        CheckCase{"LotWithoutFine", 40, [](sCheckMap& m) { m.Lot(3, 21, 0); }, {Line(kTextFineMissing)}},
        CheckCase{"NoAirport", 40, [](sCheckMap& m) { m.RemoveSpots(0); }, {[] {
                    return Text(13) + Text(kTextMissingSpots);
                  }}},
        CheckCase{"NoBankNoStart",
                  40,
                  [](sCheckMap& m) {
                    m.RemoveSpots(2);
                    m.RemoveSpots(3);
                  },
                  {[] { return Text(14) + Text(15) + Text(kTextMissingSpots); }}},
        CheckCase{"NoJail", 40, [](sCheckMap& m) { m.RemoveSpots(8); }, {[] {
                    return Text(16) + Text(kTextMissingSpots);
                  }}},
        CheckCase{"NoHospital", 40, [](sCheckMap& m) { m.RemoveSpots(9); }, {[] {
                    return Text(17) + Text(kTextMissingSpots);
                  }}},
        CheckCase{
            "NoStartFlag",
            40,
            [](sCheckMap&) { sCheckMap::RemoveItems(mapdoc::kSpeItemStartFlag); },
            {Line(kTextNoFlags), Line(kTextSeatsOverFlags), [] { return FlagLine(1, kTextFlagMissing); }}},
        CheckCase{"NoFinishFlag",
                  40,
                  [](sCheckMap&) { sCheckMap::RemoveItems(mapdoc::kSpeItemFinishFlag); },
                  {Line(kTextNoFlags)}},
        CheckCase{"SeatsOverFlags",
                  40,
                  [](sCheckMap& m) {
                    // Three seats in use against the two start flags.
                    m.Seat(1, 3);
                    m.map.scenario.SlotsInUse = 3;
                  },
                  {Line(kTextSeatsOverFlags)}},
        CheckCase{"FlagTwice",
                  40,
                  [](sCheckMap& m) {
                    m.Seat(1, 1);
                    m.Seat(2, 1);
                    m.map.scenario.SlotsInUse = 2;
                  },
                  {[] { return FlagLine(1, kTextFlagTwice); }, [] { return FlagLine(1, kTextFlagTwice); }}},
        CheckCase{"FlagMissing", 40, [](sCheckMap& m) { m.Seat(1, 5); }, {[] {
                    // SlotsInUse stays 1, yet seat 1's flag is still looked up.
                    return FlagLine(5, kTextFlagMissing);
                  }}},
        CheckCase{"TreasureBoxNumberServesAFlag",
                  40,
                  [](sCheckMap& m) {
                    m.Seat(1, 5);
                    // A treasure box numbered 5 satisfies a seat on flag 5, with no start flag of
                    // that number.
                    sCheckMap::Item(mapdoc::kSpeItemTreasureBox, 5);
                  },
                  {}},
        CheckCase{"SeatsNotLookedAt",
                  40,
                  [](sCheckMap& m) {
                    // A seat of type 0 with flag 9 and a typed seat with flag 0 both go
                    // unreported.
                    m.Seat(1, 9, 0);
                    m.Seat(2, 0);
                  },
                  {}},
        CheckCase{"JailOnlyUnflagged",
                  40,
                  [](sCheckMap& m) {
                    m.RemoveSpots(8);
                    // Only one jail remains, here unflagged. The next case shows that a flagged
                    // one alone is reported the same way.
                    m.Spot(8, 0, 30, 20);
                  },
                  {Line(kTextLoneJail)}},
        CheckCase{"JailOnlyFlagged",
                  40,
                  [](sCheckMap& m) {
                    m.RemoveSpots(8);
                    m.Spot(8, 4, 30, 20);
                  },
                  {Line(kTextLoneJail)}},
        CheckCase{"HospitalOnlyUnflagged",
                  40,
                  [](sCheckMap& m) {
                    m.RemoveSpots(9);
                    m.Spot(9, 0, 30, 20);
                  },
                  {Line(kTextLoneHospital)}},
        CheckCase{"LoneRoadCell", 40, [](sCheckMap& m) { m.Road(0, 30, 0); }, {Line(kTextLoneRoad)}},
        CheckCase{"TreasureBoxesHalf",
                  40,
                  [](sCheckMap&) {
                    // 20 boxes against 40 road cells, all of them empty, is accepted. 21 in the
                    // next case is reported.
                    for (int i = 0; i < 20; ++i) sCheckMap::Item(mapdoc::kSpeItemTreasureBox, 0);
                  },
                  {}},
        CheckCase{"TreasureBoxesOverHalf",
                  40,
                  [](sCheckMap&) {
                    for (int i = 0; i < 21; ++i) sCheckMap::Item(mapdoc::kSpeItemTreasureBox, 0);
                  },
                  {Line(kTextTooManyBoxes)}},
        CheckCase{"ThreeRoadsTwoBoxes",
                  3,
                  [](sCheckMap&) {
                    for (int i = 0; i < 2; ++i) sCheckMap::Item(mapdoc::kSpeItemTreasureBox, 0);
                  },
                  {Line(kTextFewRoads), Line(kTextFewEmptyRoads), Line(kTextTooManyBoxes)}}),
    [](const ::testing::TestParamInfo<CheckCase>& param) { return std::string(param.param.name); });

TEST_F(SaveCheckTest, CompleteMapSummaryByRawOffsets) {
  sCheckMap check(*theme_);
  // The editor's version text, which the check writes into the scenario's version field.
  gEditorVersion = "ZQ1.0\n";
  mapdoc::gFinishLaps = 3;
  // A stray byte at the field's end, so the comparison at offset 112 shows the check clears the
  // whole field before writing.
  check.map.scenario.EditorVersion[8] = 'x';
  ASSERT_EQ(MapSaveCheck(check.map, *theme_), "");
  uint8_t block[sizeof(sMapScenario)];
  // Read as raw bytes, so every offset below is a position in the block as stored, not a member
  // name.
  std::memcpy(block, &check.map.scenario, sizeof block);
  auto word = [&block](size_t offset) {
    uint32_t value;
    std::memcpy(&value, block + offset, 4);
    return value;
  };
  // Both words hold 40, the kSide the map was created with.
  EXPECT_EQ(word(64), 40u);
  EXPECT_EQ(word(68), 40u);
  EXPECT_EQ(word(72), 2u);   // start flags
  EXPECT_EQ(word(76), 3u);   // finish laps
  EXPECT_EQ(word(80), 40u);  // road cells
  // The nine-byte version field holds the text, its newline and zeros, with the 'x' set above
  // gone.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 112), 9), std::string("ZQ1.0\n\0\0\0", 9));
  EXPECT_EQ(word(124), 1u);  // lots
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 461)), "Normal");
  EXPECT_EQ(word(480), 1u);
  const size_t cells = check.map.mapData.size();
  // From offset 1300 the block holds one 4-byte word per map cell, in mapData order. The word
  // right after the last cell is 0.
  for (size_t i = 0; i < cells; ++i) ASSERT_EQ(word(1300 + 4 * i), check.map.mapData[i]) << i;
  EXPECT_EQ(word(1300 + 4 * cells), 0u);
  // Puts the shared global back. This line is skipped if an ASSERT above ends the test early.
  mapdoc::gFinishLaps = 1;
}

// A message file's first line, the version the editor keeps from it and the field a map gets from it.
struct VersionCase {
  const char* name;
  std::string line;
  std::string version;
  std::string field;
};

class EditorVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(EditorVersionTest, KeptWithItsLineEndAndWrittenIntoTheClearedField) {
  const VersionCase& c = GetParam();
  // The kept version always ends in "\n" and holds at most seven characters before it, so it fits
  // the nine-byte field with at least one zero after it.
  EXPECT_EQ(EditorVersionText(c.line), c.version);
  sMapScenario scenario{};
  // Filled with 'x' so the comparison shows that WriteEditorVersion clears every byte it does not
  // write.
  std::memset(scenario.EditorVersion, 'x', sizeof scenario.EditorVersion);
  WriteEditorVersion(scenario, EditorVersionText(c.line));
  EXPECT_EQ(std::string(scenario.EditorVersion, sizeof scenario.EditorVersion), c.field);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EditorVersionTest,
    ::testing::Values(VersionCase{"Sample", "ZQ1.0", "ZQ1.0\n", std::string("ZQ1.0\n\0\0\0", 9)},
                      VersionCase{"Empty", "", "\n", std::string("\n\0\0\0\0\0\0\0\0", 9)},
                      VersionCase{"Longest", "ABCDEFG", "ABCDEFG\n", std::string("ABCDEFG\n\0", 9)},
                      VersionCase{"TooLong", "ABCDEFGHIJ", "ABCDEFG\n", std::string("ABCDEFG\n\0", 9)},
                      // A double-byte character that would pass the field stays out whole.
                      VersionCase{"CutBeforeBig5", "ABCDEF\xA4\xA4", "ABCDEF\n",
                                  std::string("ABCDEF\n\0\0", 9)}),
    [](const ::testing::TestParamInfo<VersionCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace mapeditor
