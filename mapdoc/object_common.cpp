// What every map object shares.
#include "mapdoc/object_common.h"

#include <cstring>

#include "mapdoc/map_grid.h"

namespace mapdoc {

void CopyName(char* name, size_t capacity, const char* text) {
  if (capacity == 0) return;
  // strnlen stops at capacity - 1, keeping room for the zero; e.g. capacity 16 copies at most 15
  // bytes.
  const size_t length = text ? strnlen(text, capacity - 1) : 0;
  if (length) std::memcpy(name, text, length);
  // The rest of the field is zero-filled, so no old bytes remain after the text.
  std::memset(name + length, 0, capacity - length);
}

uint32_t TurnedFacing(uint32_t facing, uint32_t d, bool anyAboveTurns) {
  if (d < kDirectionCount) return d;
  if (d == kDirectionCount || anyAboveTurns) return NextDirection(facing);
  return facing;
}

}  // namespace mapdoc
