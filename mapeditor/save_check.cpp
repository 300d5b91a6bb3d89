// The save check's count of cells and objects, its rules and the summary fields.
#include "mapeditor/save_check.h"

#include <algorithm>
#include <cstring>

#include "mapdoc/list_objects.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapeditor/ui_texts.h"

namespace mapeditor {
namespace {

// Each counter table has sixteen entries; a spot kind or item kind of 16 or more is skipped.
constexpr uint32_t kKindCounters = 16;
// A jail or hospital spot that acts when passed counts under its kind + 5.
constexpr uint32_t kFlaggedSpotShift = 5;
// The order must match the texts from kTextAirport onward, since Problems picks the text for a
// missing spot by its position k here.
constexpr uint32_t kNeededSpots[] = {mapdoc::kSpotAirport, mapdoc::kSpotBank, mapdoc::kSpotGoThisWay,
                                     mapdoc::kSpotJail, mapdoc::kSpotHospital};
constexpr uint32_t kMinimumRoads = 30;
constexpr uint32_t kMinimumEmptyRoads = 25;

struct sMapCount {
  uint32_t itemKinds[kKindCounters] = {};  // special items by picture base / 4
  uint32_t spotKinds[kKindCounters] = {};  // special spots by kind, flagged jail and hospital at 13 and 14
  bool spotPresent[kKindCounters] = {};
  uint32_t roads = 0;
  uint32_t emptyRoads = 0;
  bool loneRoad = false;
  uint32_t lots = 0;
  bool lotWithoutFine = false;
};

// Walks only the cells that the grid, mapData and mapSym all hold. Special items are counted from
// the global list, not from the cells.
sMapCount CountMap(const mapdoc::cZANDMAP& map) {
  sMapCount count;
  for (const mapdoc::cSPEITEM* item = mapdoc::gSpeItemList.Head(); item; item = item->Next()) {
    const uint32_t kind = item->pictureBase / 4;
    if (kind < kKindCounters) ++count.itemKinds[kind];
  }
  const uint32_t cells = std::min<uint32_t>(map.grid.CellCount(), static_cast<uint32_t>(map.mapData.size()));
  for (uint32_t i = 0; i < cells && i < map.mapSym.size(); ++i) {
    const mapdoc::sMapDataCell data{map.mapData[i]};
    const mapdoc::sMapSymCell sym{map.mapSym[i]};
    if (data.IsRoad()) {
      ++count.roads;
      // A single road with no exits is enough to flag the whole map.
      if (data.RoadExits() == 0) count.loneRoad = true;
      // A road counts as empty only when its whole MapSym word is 0, with no count field set and
      // no object on it.
      if (sym.word == 0) ++count.emptyRoads;
    }
    // A spot is counted only when both the MapSym kind and the object's own kind say special. A
    // cell whose index names another kind of object is not counted as a spot.
    const mapdoc::cPlacedObject* object = map.objects[sym.ObjectIndex()].get();
    if (sym.Kind() == mapdoc::kKindSpecial && object && object->Kind() == mapdoc::kKindSpecial) {
      const auto* spot = static_cast<const mapdoc::cSPECIAL*>(object);
      uint32_t kind = spot->pictureIndex;
      // continue also skips the lot branch, which a special-kind cell could not take anyway.
      if (kind >= kKindCounters) continue;
      count.spotPresent[kind] = true;
      if ((kind == mapdoc::kSpotJail || kind == mapdoc::kSpotHospital) &&
          (spot->flags & mapdoc::cSPECIAL::kFlagActsOnPass)) {
        kind += kFlaggedSpotShift;
      }
      ++count.spotKinds[kind];
    } else if (sym.Kind() == mapdoc::kKindBuildin) {
      // Lots are counted from the MapSym kind alone; the missing-fine check also needs a lot
      // object at the index.
      ++count.lots;
      if (object && object->Kind() == mapdoc::kKindBuildin &&
          static_cast<const mapdoc::cBUILDIN*>(object)->baseFine == 0) {
        count.lotWithoutFine = true;
      }
    }
  }
  return count;
}

bool SpecialItemNumbered(uint32_t number) {
  for (const mapdoc::cSPEITEM* item = mapdoc::gSpeItemList.Head(); item; item = item->Next()) {
    if (item->Number() == number) return true;
  }
  return false;
}

// Each problem adds one line ending in a newline; an empty result means the map passes.
std::string Problems(const mapdoc::cZANDMAP& map, const sMapCount& count) {
  std::string text;
  auto add = [&text](const std::string& line) { text += line + "\n"; };
  if (count.roads < kMinimumRoads) add(gUiText[kTextFewRoads]);
  if (count.emptyRoads < kMinimumEmptyRoads) add(gUiText[kTextFewEmptyRoads]);
  if (count.lotWithoutFine) add(gUiText[kTextFineMissing]);
  std::string missing;
  for (uint32_t k = 0; k < std::size(kNeededSpots); ++k) {
    if (!count.spotPresent[kNeededSpots[k]]) missing += gUiText[kTextAirport + k];
  }
  if (!missing.empty()) add(missing + gUiText[kTextMissingSpots]);
  // Special items are grouped by picture base / 4, so the start and finish flags are looked up by
  // their base divided by four.
  const uint32_t startFlags = count.itemKinds[mapdoc::kSpeItemStartFlag / 4];
  if (startFlags == 0 || count.itemKinds[mapdoc::kSpeItemFinishFlag / 4] == 0) add(gUiText[kTextNoFlags]);
  if (map.scenario.SlotsInUse > startFlags) add(gUiText[kTextSeatsOverFlags]);
  // True when only one of the two variants exists, for example two plain jails and no jail that
  // acts on pass. Having neither variant passes.
  auto lone = [&](uint32_t kind) {
    return (count.spotKinds[kind] > 0) != (count.spotKinds[kind + kFlaggedSpotShift] > 0);
  };
  if (lone(mapdoc::kSpotJail)) add(gUiText[kTextLoneJail]);
  if (lone(mapdoc::kSpotHospital)) add(gUiText[kTextLoneHospital]);
  if (count.loneRoad) add(gUiText[kTextLoneRoad]);
  // Example: 40 roads allow at most 20 treasure boxes.
  if (count.itemKinds[mapdoc::kSpeItemTreasureBox / 4] > count.roads / 2) add(gUiText[kTextTooManyBoxes]);
  // Slots whose type or start flag is 0 are skipped. A flag already seen on an earlier slot is
  // reported as used twice and is not searched again.
  bool seen[256] = {};
  for (const sMapPlayerSlot& slot : map.scenario.PlayerSlots) {
    if (slot.SlotType == 0 || slot.SlotStartFlag == 0) continue;
    const uint32_t flag = slot.SlotStartFlag;
    const std::string number = std::to_string(flag);
    // Numbers beyond what an item can carry are never found; each is reported as missing.
    if (flag < 256 && seen[flag]) {
      add(gUiText[kTextSeatFlag] + number + gUiText[kTextFlagTwice]);
    } else if (flag >= 256 || !SpecialItemNumbered(flag)) {
      add(gUiText[kTextSeatFlag] + number + gUiText[kTextFlagMissing]);
    }
    if (flag < 256) seen[flag] = true;
  }
  return text;
}

// Runs even when problems exist, with MapValid set to 0. EditorVersion and CellCopy are
// zero-filled first, then given as much as fits, so shorter data leaves trailing zeros.
void WriteSummary(mapdoc::cZANDMAP& map, const mapdoc::cTHEME& theme, const sMapCount& count, bool usable) {
  sMapScenario& scenario = map.scenario;
  scenario.MapValid = usable ? 1 : 0;
  std::memset(scenario.EditorVersion, 0, sizeof scenario.EditorVersion);
  std::memcpy(scenario.EditorVersion, gEditorVersion.data(),
              std::min<size_t>(gEditorVersion.size(), kEditorVersionBytes));
  scenario.MapWidth = static_cast<uint32_t>(map.grid.width);
  scenario.MapHeight = static_cast<uint32_t>(map.grid.height);
  scenario.StartFlagCount = count.itemKinds[mapdoc::kSpeItemStartFlag / 4];
  scenario.FinishLaps = static_cast<uint32_t>(mapdoc::gFinishLaps);
  scenario.RoadCells = count.roads;
  scenario.LotsPlaced = count.lots;
  std::memset(scenario.CellCopy, 0, sizeof scenario.CellCopy);
  std::memcpy(scenario.CellCopy, map.mapData.data(),
              std::min(sizeof scenario.CellCopy, map.mapData.size() * sizeof(uint32_t)));
  std::memcpy(scenario.ThemeName, theme.header.name, sizeof scenario.ThemeName);
}

}  // namespace

// The objects are renumbered before CountMap reads the table. The summary is written in every
// case, and the problem text is returned, empty when the map is usable.
std::string MapSaveCheck(mapdoc::cZANDMAP& map, const mapdoc::cTHEME& theme) {
  map.RenumberObjects();
  const sMapCount count = CountMap(map);
  std::string problems = Problems(map, count);
  WriteSummary(map, theme, count, problems.empty());
  return problems;
}

}  // namespace mapeditor
