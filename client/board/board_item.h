// An item of the board: an item of the map's list or one made during play. In the world's item list; ids
// 50000-59999 unless the maker gives one.
#pragma once

#include <cstdint>

#include "mapdoc/list_objects.h"
#include "mapdoc/object_list.h"

namespace client {

class cITEM final : public mapdoc::cListMember<cITEM> {
 public:
  // Joins the world's item list; id 0 takes the next item id.
  cITEM(uint32_t cellIndex, int32_t x, int32_t y, uint32_t word, uint32_t kind, const char* name,
        uint32_t id);
  // Takes the record's fields. A map item has no picture until it is started.
  void Read(const mapdoc::cITEM& record);

  uint32_t CellIndex;
  int32_t Facing = -1;  // 0 up-right, 1 down-right, 2 down-left, 3 up-left
  int32_t X;
  int32_t Y;
  int32_t PixelX;
  int32_t PixelY;
  uint32_t Kind;  // the record's picture base
  uint32_t Id;
  uint32_t Word;
  char Name[mapdoc::kNameBytes] = {};
};

}  // namespace client
