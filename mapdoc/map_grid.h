// The staggered isometric grid: cell indexes, coordinates, directions, neighbours, picture places and depth.
#pragma once

#include <cstdint>

namespace mapdoc {

// Directions to the four diagonal neighbours.
enum : uint32_t {
  kDirUpRight = 0,
  kDirDownRight = 1,
  kDirDownLeft = 2,
  kDirUpLeft = 3,
  kDirectionCount = 4,
};

constexpr int32_t kDirectionDx[kDirectionCount] = {+1, +1, -1, -1};
constexpr int32_t kDirectionDy[kDirectionCount] = {-1, +1, +1, -1};

constexpr uint32_t NextDirection(uint32_t d) {
  return (d + 1) & 3;
}
constexpr uint32_t OppositeDirection(uint32_t d) {
  return (d + 2) & 3;
}

// Cell pictures and their step on the board.
constexpr int32_t kCellPictureWidth = 160;
constexpr int32_t kCellPictureHeight = 82;
constexpr int32_t kCellStepX = 80;
constexpr int32_t kCellStepY = 41;

// Maps hold at most this many cells per array (the size of the scenario's cell copy).
constexpr uint32_t kMaxMapCells = 20000;

// A map of W x H cells (both even) of which the cells with x and y of the same parity exist.
struct sMapGrid {
  int32_t width;
  int32_t height;

  // Cells per array: W * H / 2.
  constexpr uint32_t CellCount() const {
    return static_cast<uint32_t>(width) * static_cast<uint32_t>(height) / 2;
  }
  constexpr bool Contains(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < width && y < height && ((x ^ y) & 1) == 0;
  }
  // (x + y * W) / 2; the cell must exist.
  constexpr uint32_t CellIndex(int32_t x, int32_t y) const {
    return (static_cast<uint32_t>(x) + static_cast<uint32_t>(y) * static_cast<uint32_t>(width)) / 2;
  }
  // The cell of an index below CellCount.
  constexpr void CellAt(uint32_t index, int32_t* x, int32_t* y) const {
    const uint32_t perRow = static_cast<uint32_t>(width) / 2;
    *y = static_cast<int32_t>(index / perRow);
    *x = static_cast<int32_t>(index % perRow * 2) + (*y & 1);
  }
  // The neighbour of (x, y) in direction d; false when it lies outside the map.
  bool Neighbour(int32_t x, int32_t y, uint32_t d, int32_t* nx, int32_t* ny) const;
};

// Top-left corner of cell (x, y)'s picture in map pixels.
constexpr int32_t CellPictureX(int32_t x) {
  return x * kCellStepX - kCellStepX;
}
constexpr int32_t CellPictureY(int32_t y) {
  return y * kCellStepY - kCellStepY;
}
// Drawing order on the board: larger is drawn later.
constexpr int32_t CellDepth(int32_t x, int32_t y) {
  return x + y * 1000 + 1000;
}

// A view's offset: in map pixels, or in whole cells (the view's first column and row).
enum : uint32_t { kOffsetsInCells = 0, kOffsetsInPixels = 1 };

// Where a drawable of cell (x, y) goes on a view's page, and its depth there.
struct sDrawPlace {
  int32_t x;
  int32_t y;
  int32_t depth;
};
constexpr sDrawPlace CellDrawPlace(int32_t x, int32_t y, int32_t offsetX, int32_t offsetY,
                                   uint32_t offsetsInPixels) {
  if (offsetsInPixels) return {CellPictureX(x) - offsetX, CellPictureY(y) - offsetY, CellDepth(x, y)};
  return {CellPictureX(x - offsetX), CellPictureY(y - offsetY), CellDepth(x - offsetX, y - offsetY)};
}

// Calls visit(x, y) for every cell, rows top to bottom, each row left to right.
template <class Visit>
void ForEachCell(const sMapGrid& grid, Visit visit) {
  for (int32_t y = 0; y < grid.height; ++y) {
    for (int32_t x = y & 1; x < grid.width; x += 2) visit(x, y);
  }
}

// True for a size a map may have: both even and positive, at most kMaxMapCells cells.
bool IsValidMapSize(int32_t width, int32_t height);

}  // namespace mapdoc
