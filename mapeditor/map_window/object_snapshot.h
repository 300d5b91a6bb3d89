// Copies of a map's placed-object table, kept by the edit history so that an undone cell names its old
// object.
#pragma once

#include <cstdint>
#include <vector>

#include "mapdoc/object_common.h"

namespace mapdoc {
class cZANDMAP;
}  // namespace mapdoc

namespace mapeditor {

// One slot of the table: kind 0 for an empty slot, else the object's fields.
struct sObjectRecord {
  uint32_t kind = 0;
  int32_t x = 0, y = 0;
  uint32_t reserved = 0;
  uint32_t facing = 0;
  uint32_t picture = 0;  // picture index of lots and spots, picture base of scenery and world scenes
  uint32_t pictureOffset = 0;
  uint32_t buildingType = 0;
  uint32_t flags = 0;
  int32_t basePrice = 0, baseFine = 0, buildCost = 0, owner = -1;
  // One byte more than the fields: a full field stays terminated.
  char name[mapdoc::kLotNameBytes + 1] = {};
  char tooltip[mapdoc::kNameBytes + 1] = {};

  bool operator==(const sObjectRecord&) const = default;
};

// The slots 0 to the object count.
std::vector<sObjectRecord> CaptureObjects(const mapdoc::cZANDMAP& map);
// Replaces the map's table by new objects made from the records.
void RestoreObjects(mapdoc::cZANDMAP& map, const std::vector<sObjectRecord>& records);

}  // namespace mapeditor
