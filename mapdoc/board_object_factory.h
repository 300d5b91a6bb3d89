// Builds a board's own object for a placed-object record of the map document.
#pragma once

#include <cstdint>
#include <memory>

#include "mapdoc/placed_objects.h"

namespace mapdoc {

// Lot, Spot, Scenery and Scene are the board's classes for the four kinds, each taking its record with Read;
// makeLot constructs the lot (the boards number theirs apart). Null for any other kind.
template <class Base, class Spot, class Scenery, class Scene, class MakeLot>
std::unique_ptr<Base> MakeBoardObject(uint32_t kind, const cPlacedObject& record, MakeLot makeLot) {
  switch (kind) {
    case kKindBuildin: {
      auto lot = makeLot();
      lot->Read(static_cast<const cBUILDIN&>(record));
      return lot;
    }
    case kKindSpecial: {
      auto spot = std::make_unique<Spot>(0, 0, 0, 0, 0, 0, nullptr);
      spot->Read(static_cast<const cSPECIAL&>(record));
      return spot;
    }
    case kKindScenery: {
      auto scenery = std::make_unique<Scenery>();
      scenery->Read(static_cast<const cSceneObject&>(record));
      return scenery;
    }
    case kKindWScene: {
      auto scene = std::make_unique<Scene>();
      scene->Read(static_cast<const cSceneObject&>(record));
      return scene;
    }
    default:
      return nullptr;
  }
}

}  // namespace mapdoc
