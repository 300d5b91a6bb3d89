// The staggered isometric grid.
#include "mapdoc/map_grid.h"

namespace mapdoc {

bool sMapGrid::Neighbour(int32_t x, int32_t y, uint32_t d, int32_t* nx, int32_t* ny) const {
  // A direction of 4 or more, or a start cell off the map or of mixed parity, gives false and
  // leaves nx and ny untouched.
  if (d >= kDirectionCount || !Contains(x, y)) return false;
  *nx = x + kDirectionDx[d];
  *ny = y + kDirectionDy[d];
  // A diagonal step keeps x and y of equal parity, so only the bounds can fail here; nx and ny are
  // written even when this returns false.
  return Contains(*nx, *ny);
}

bool IsValidMapSize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || (width & 1) || (height & 1)) return false;
  // The product is widened to 64 bits so it cannot overflow; e.g. 200 x 200 gives 20000 cells,
  // exactly the limit.
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) / 2 <= kMaxMapCells;
}

}  // namespace mapdoc
