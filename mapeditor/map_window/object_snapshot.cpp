// Copying a map's placed objects into records and making them again.
#include "mapeditor/map_window/object_snapshot.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"

namespace mapeditor {
namespace {

using mapdoc::cBUILDIN;
using mapdoc::cSceneObject;
using mapdoc::cSCENERY;
using mapdoc::cSPECIAL;
using mapdoc::cWSCENE;

// Copies all M bytes of the source array, whatever they hold. The static_assert stops the build if
// a record field is shorter than the object field it copies.
template <size_t N, size_t M>
void CopyText(char (&to)[N], const char (&from)[M]) {
  static_assert(N >= M);
  std::memcpy(to, from, M);
}

// Fields that an object's kind does not use keep their defaults (owner -1, all others 0). Two
// captures of the same object therefore compare equal under the defaulted ==.
sObjectRecord Capture(const mapdoc::cPlacedObject& object) {
  sObjectRecord r;
  r.kind = object.Kind();
  r.x = object.x;
  r.y = object.y;
  r.reserved = object.reserved;
  switch (r.kind) {
    case mapdoc::kKindBuildin: {
      const auto& lot = static_cast<const cBUILDIN&>(object);
      r.facing = lot.facing;
      r.picture = lot.pictureIndex;
      r.buildingType = lot.buildingType;
      r.basePrice = lot.basePrice;
      r.baseFine = lot.baseFine;
      r.buildCost = lot.buildCost;
      r.owner = lot.owner;
      CopyText(r.name, lot.name);
      CopyText(r.tooltip, lot.tooltip);
      break;
    }
    case mapdoc::kKindSpecial: {
      const auto& spot = static_cast<const cSPECIAL&>(object);
      r.picture = spot.pictureIndex;
      r.pictureOffset = spot.pictureOffset;
      r.flags = spot.flags;
      CopyText(r.name, spot.name);
      break;
    }
    // Any kind other than lot and spot is read through cSceneObject. Only its facing, picture base
    // and name are kept.
    default: {
      const auto& scene = static_cast<const cSceneObject&>(object);
      r.facing = scene.facing;
      r.picture = scene.pictureBase;
      CopyText(r.name, scene.name);
      break;
    }
  }
  return r;
}

// index is the slot the new object will fill; the record does not hold it. Building type and
// facing are set after construction because the constructors take neither. Spots, scenery and
// world scenes call TakePicture only once their picture fields are set.
std::unique_ptr<mapdoc::cPlacedObject> Make(const sObjectRecord& r, uint32_t index) {
  switch (r.kind) {
    case mapdoc::kKindBuildin: {
      auto lot = std::make_unique<cBUILDIN>(index, r.x, r.y, r.reserved, r.picture, r.basePrice, r.baseFine,
                                            r.buildCost, r.owner, r.name, r.tooltip);
      lot->buildingType = r.buildingType;
      lot->facing = r.facing;
      return lot;
    }
    case mapdoc::kKindSpecial: {
      auto spot = std::make_unique<cSPECIAL>(index, r.x, r.y, r.reserved, r.flags, r.picture, r.name);
      spot->pictureOffset = r.pictureOffset;
      spot->TakePicture();
      return spot;
    }
    case mapdoc::kKindScenery: {
      auto scenery = std::make_unique<cSCENERY>(index, r.x, r.y, r.reserved, r.picture, r.name);
      scenery->facing = r.facing;
      scenery->TakePicture();
      return scenery;
    }
    case mapdoc::kKindWScene: {
      auto scene = std::make_unique<cWSCENE>(index, r.x, r.y, r.reserved, r.picture, r.name);
      scene->facing = r.facing;
      scene->TakePicture();
      return scene;
    }
    // Kind 0 (an empty slot) or any unlisted kind yields no object, and RestoreObjects marks that
    // slot kKindNone.
    default:
      return nullptr;
  }
}

}  // namespace

// Null slots keep a default record with kind 0, and slots past objectCount are not captured.
std::vector<sObjectRecord> CaptureObjects(const mapdoc::cZANDMAP& map) {
  std::vector<sObjectRecord> records(map.objectCount);
  for (uint32_t i = 0; i < map.objectCount; ++i) {
    if (map.objects[i]) records[i] = Capture(*map.objects[i]);
  }
  return records;
}

// Every slot is emptied first, so slots beyond the records end up empty. Records past kObjectSlots
// are dropped. Example: 5 records rebuild slots 0-4 and set objectCount to 5.
void RestoreObjects(mapdoc::cZANDMAP& map, const std::vector<sObjectRecord>& records) {
  for (uint32_t i = 0; i < mapdoc::kObjectSlots; ++i) {
    map.objects[i].reset();
    map.kinds[i] = mapdoc::kKindNone;
  }
  const auto count = static_cast<uint32_t>(std::min<size_t>(records.size(), mapdoc::kObjectSlots));
  for (uint32_t i = 0; i < count; ++i) {
    map.objects[i] = Make(records[i], i);
    // The kinds table takes the record's kind only when Make produced an object for it.
    map.kinds[i] = map.objects[i] ? records[i].kind : mapdoc::kKindNone;
  }
  map.objectCount = count;
}

}  // namespace mapeditor
