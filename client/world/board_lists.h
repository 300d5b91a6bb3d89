// The world's lists of board objects: a doubly linked list with its count, and the id counter its members
// take their ids from.
#pragma once

#include <cstdint>

#include "mapdoc/object_list.h"

namespace client {

// Ids run from First to Last and then start again at First.
template <class T, uint32_t First, uint32_t Last>
struct sBoardList {
  static constexpr uint32_t kFirstId = First;
  static constexpr uint32_t kLastId = Last;

  // The id handed out after id.
  static constexpr uint32_t IdAfter(uint32_t id) { return id >= Last ? First : id + 1; }
  // The counter's value; the counter then advances.
  uint32_t TakeId() {
    const uint32_t id = NextId;
    NextId = IdAfter(id);
    return id;
  }
  // The counter advances; its new value.
  uint32_t AdvanceId() {
    NextId = IdAfter(NextId);
    return NextId;
  }

  mapdoc::cObjectList<T> List;
  uint32_t NextId = First;
};

}  // namespace client
