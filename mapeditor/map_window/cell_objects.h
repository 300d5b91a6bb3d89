// Finding a list object (item, special item, player start, NPC) on a map cell.
#pragma once

#include <cstdint>

#include "mapdoc/object_list.h"

namespace mapeditor {

// The first object of a list on a cell, or null.
template <class T>
T* FirstOnCell(const mapdoc::cObjectList<T>& list, int32_t x, int32_t y) {
  for (T* object = list.Head(); object; object = object->Next()) {
    if (object->x == x && object->y == y) return object;
  }
  return nullptr;
}

}  // namespace mapeditor
