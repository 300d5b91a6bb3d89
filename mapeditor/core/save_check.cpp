// The save check's count of cells and objects, its rules and the summary fields.
#include "mapeditor/core/save_check.h"

#include <algorithm>
#include <cstring>

#include "mapdoc/list_objects.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapeditor/core/map_count.h"
#include "mapeditor/core/ui_texts.h"

namespace mapeditor {
namespace {

// The order of these spot kinds must follow the texts from kTextAirport on, since Problems pairs
// the spot at index k with gUiText[kTextAirport + k].
constexpr uint32_t kNeededSpots[] = {mapdoc::kSpotAirport, mapdoc::kSpotBank, mapdoc::kSpotGoThisWay,
                                     mapdoc::kSpotJail, mapdoc::kSpotHospital};
// Problems reports a map with fewer road cells than this, or fewer empty road cells than the next
// constant.
constexpr uint32_t kMinimumRoads = 30;
constexpr uint32_t kMinimumEmptyRoads = 25;

// Walks the whole global special-item list and stops at the first item carrying the number; an
// empty list gives false.
bool SpecialItemNumbered(uint32_t number) {
  for (const mapdoc::cSPEITEM* item = mapdoc::gSpeItemList.Head(); item; item = item->Next()) {
    if (item->Number() == number) return true;
  }
  return false;
}

// Runs every rule in a fixed order, so the problem lines come out in the same order on each check.
// Each failing rule adds one line through add, which appends a line feed after the text.
std::string Problems(const mapdoc::cZANDMAP& map, const sMapCount& count) {
  std::string text;
  auto add = [&text](const std::string& line) { text += line + "\n"; };
  if (count.roads < kMinimumRoads) add(gUiText[kTextFewRoads]);
  if (count.emptyRoads < kMinimumEmptyRoads) add(gUiText[kTextFewEmptyRoads]);
  if (count.lotWithoutFine) add(gUiText[kTextFineMissing]);
  std::string missing;
  // All missing spots share one line: with the bank and the jail missing, the line is text 14,
  // then text 16, then text 18.
  for (uint32_t k = 0; k < std::size(kNeededSpots); ++k) {
    if (!count.spotPresent[kNeededSpots[k]]) missing += gUiText[kTextAirport + k];
  }
  if (!missing.empty()) add(missing + gUiText[kTextMissingSpots]);
  const uint32_t startFlags = count.itemKinds[mapdoc::kSpeItemStartFlag / 4];
  if (startFlags == 0 || count.itemKinds[mapdoc::kSpeItemFinishFlag / 4] == 0) add(gUiText[kTextNoFlags]);
  if (map.scenario.SlotsInUse > startFlags) add(gUiText[kTextSeatsOverFlags]);
  // True when exactly one of a spot kind and its flagged counterpart (kind + kFlaggedSpotShift) is
  // on the map; both present or both absent pass.
  auto lone = [&](uint32_t kind) {
    return (count.spotKinds[kind] > 0) != (count.spotKinds[kind + kFlaggedSpotShift] > 0);
  };
  if (lone(mapdoc::kSpotJail)) add(gUiText[kTextLoneJail]);
  if (lone(mapdoc::kSpotHospital)) add(gUiText[kTextLoneHospital]);
  if (count.loneRoad) add(gUiText[kTextLoneRoad]);
  // Integer division: with 31 road cells the limit is 15, so 16 treasure boxes are reported.
  if (count.itemKinds[mapdoc::kSpeItemTreasureBox / 4] > count.roads / 2) add(gUiText[kTextTooManyBoxes]);
  // Flags already claimed by an earlier seat, used to catch a flag given to two seats.
  bool seen[256] = {};
  for (const sMapPlayerSlot& slot : map.scenario.PlayerSlots) {
    // Seats of type 0, or without a start flag, take no part in the flag checks.
    if (slot.SlotType == 0 || slot.SlotStartFlag == 0) continue;
    const uint32_t flag = slot.SlotStartFlag;
    const std::string number = std::to_string(flag);
    // Numbers beyond what an item can carry are never found; each is reported as missing.
    if (flag < 256 && seen[flag]) {
      // A repeated flag is reported only as doubled; the existence check ran for its first seat.
      // With seat flags 3, 3, the first seat is checked against the item list and the second is
      // reported twice.
      add(gUiText[kTextSeatFlag] + number + gUiText[kTextFlagTwice]);
    } else if (flag >= 256 || !SpecialItemNumbered(flag)) {
      add(gUiText[kTextSeatFlag] + number + gUiText[kTextFlagMissing]);
    }
    // Marked after both checks, so a flag's first seat is never reported as a duplicate.
    if (flag < 256) seen[flag] = true;
  }
  return text;
}

// The summary is written whether or not the map is usable; MapValid alone records the outcome.
void WriteSummary(mapdoc::cZANDMAP& map, const mapdoc::cTHEME& theme, const sMapCount& count, bool usable) {
  sMapScenario& scenario = map.scenario;
  scenario.MapValid = usable ? 1 : 0;
  WriteEditorVersion(scenario, gEditorVersion);
  scenario.MapWidth = static_cast<uint32_t>(map.grid.width);
  scenario.MapHeight = static_cast<uint32_t>(map.grid.height);
  scenario.StartFlagCount = count.itemKinds[mapdoc::kSpeItemStartFlag / 4];
  scenario.FinishLaps = static_cast<uint32_t>(mapdoc::gFinishLaps);
  scenario.RoadCells = count.roads;
  scenario.LotsPlaced = count.lots;
  std::memset(scenario.CellCopy, 0, sizeof scenario.CellCopy);
  // CellCopy is cleared first, so a smaller mapData leaves zeros after it; a larger one is cut to
  // the field's size.
  std::memcpy(scenario.CellCopy, map.mapData.data(),
              std::min(sizeof scenario.CellCopy, map.mapData.size() * sizeof(uint32_t)));
  // Copies the whole field from the theme header; no terminator is added beyond what the header
  // holds.
  std::memcpy(scenario.ThemeName, theme.header.name, sizeof scenario.ThemeName);
}

}  // namespace

// The whole field is cleared, but at most kEditorVersionBytes of the version are copied, so any
// bytes after those stay zero.
void WriteEditorVersion(sMapScenario& scenario, const std::string& version) {
  std::memset(scenario.EditorVersion, 0, sizeof scenario.EditorVersion);
  std::memcpy(scenario.EditorVersion, version.data(), std::min<size_t>(version.size(), kEditorVersionBytes));
}

std::string MapSaveCheck(mapdoc::cZANDMAP& map, const mapdoc::cTHEME& theme) {
  // Renumbering comes first, so the count and the seat-flag checks see the objects' current
  // numbers.
  map.RenumberObjects();
  const sMapCount count = CountMap(map);
  std::string problems = Problems(map, count);
  WriteSummary(map, theme, count, problems.empty());
  return problems;
}

}  // namespace mapeditor
