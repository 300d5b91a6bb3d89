// A cell label: a small number or text drawn over a cell, on a layer of the board task in the world's label
// style. In the world's label list; ids 100000-109999, the counter advancing before it is taken.
#pragma once

#include <cstdint>

#include "mapdoc/object_list.h"

namespace engine {
class cLAYER;
}

namespace client {

class cCellLabel final : public mapdoc::cListMember<cCellLabel> {
 public:
  static constexpr uint32_t kTextBytes = 16;

  // A new hidden layer of the board task (none without one) directly after follow (when given): the text
  // when given (cut to 15 bytes), else the number.
  cCellLabel(int32_t x, int32_t y, engine::cLAYER* follow, int32_t number, const char* text);
  ~cCellLabel();

  // The layer at the cell's lower right corner, less the shake and the view's origin.
  void PlaceLayer();

  uint32_t Id;
  int32_t X;
  int32_t Y;
  int32_t PixelX;
  int32_t PixelY;
  int32_t Width = 80;
  int32_t Height = 41;
  engine::cLAYER* Layer = nullptr;
  int32_t Number;
  char Text[kTextBytes] = {};
};

// The label of an id, or null.
cCellLabel* FindCellLabel(uint32_t id);

}  // namespace client
