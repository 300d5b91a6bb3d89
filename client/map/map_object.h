// The base of the objects a map places on its cells (object kinds 1-4), owned by the map's object table.
#pragma once

#include <cstdint>

namespace client {

class cMapObject {
 public:
  virtual ~cMapObject() = default;
  // mapdoc::kKindSpecial, kKindScenery, kKindWScene or kKindBuildin.
  virtual uint32_t Kind() const = 0;
};

}  // namespace client
