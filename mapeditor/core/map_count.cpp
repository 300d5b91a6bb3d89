// Counting a map's cells and objects.
#include "mapeditor/core/map_count.h"

#include <algorithm>

#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"

namespace mapeditor {

namespace {

// A linear search keeps the fines in first-seen order; both vectors always grow together, so index
// k of one matches index k of the other.
void CountFine(sMapCount& count, int32_t fine) {
  const auto found = std::find(count.fines.begin(), count.fines.end(), fine);
  if (found != count.fines.end()) {
    ++count.lotsPerFine[static_cast<size_t>(found - count.fines.begin())];
    return;
  }
  count.fines.push_back(fine);
  count.lotsPerFine.push_back(1);
}

}  // namespace

// Items are counted from the global gSpeItemList, not from map; groups from 16 up are ignored.
sMapCount CountMap(const mapdoc::cZANDMAP& map) {
  sMapCount count;
  for (const mapdoc::cSPEITEM* item = mapdoc::gSpeItemList.Head(); item; item = item->Next()) {
    const uint32_t kind = item->pictureBase / 4;
    if (kind < kKindCounters) ++count.itemKinds[kind];
  }
  // The loop covers only cells present in the grid count and in both mapData and mapSym.
  const uint32_t cells = std::min<uint32_t>(map.grid.CellCount(), static_cast<uint32_t>(map.mapData.size()));
  for (uint32_t i = 0; i < cells && i < map.mapSym.size(); ++i) {
    const mapdoc::sMapDataCell data{map.mapData[i]};
    const mapdoc::sMapSymCell sym{map.mapSym[i]};
    if (data.IsRoad()) {
      ++count.roads;
      if (data.RoadExits() == 0) count.loneRoad = true;
      if (sym.word == 0) ++count.emptyRoads;
    }
    const mapdoc::cPlacedObject* object = map.objects[sym.ObjectIndex()].get();
    if (sym.Kind() == mapdoc::kKindSpecial && object && object->Kind() == mapdoc::kKindSpecial) {
      const auto* spot = static_cast<const mapdoc::cSPECIAL*>(object);
      uint32_t kind = spot->pictureIndex;
      // A spot kind from 16 up skips the rest of the cell; the road counts above are already done.
      if (kind >= kKindCounters) continue;
      count.spotPresent[kind] = true;
      // A flagged jail or hospital counts under kind + 5, while spotPresent stays under its own
      // kind.
      if ((kind == mapdoc::kSpotJail || kind == mapdoc::kSpotHospital) &&
          (spot->flags & mapdoc::cSPECIAL::kFlagActsOnPass)) {
        kind += kFlaggedSpotShift;
      }
      ++count.spotKinds[kind];
    } else if (sym.Kind() == mapdoc::kKindBuildin) {
      // A lot cell counts even when its object is missing or of another kind, but only a real lot
      // adds a fine.
      ++count.lots;
      if (!object || object->Kind() != mapdoc::kKindBuildin) continue;
      const int32_t fine = static_cast<const mapdoc::cBUILDIN*>(object)->baseFine;
      if (fine == 0) count.lotWithoutFine = true;
      CountFine(count, fine);
    }
  }
  return count;
}

}  // namespace mapeditor
