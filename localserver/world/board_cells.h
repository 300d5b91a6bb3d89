// What the board rules read of a cell: its counts of players, gods, items and special items, its open exits,
// and the position words that orders carry.
#pragma once

#include <cstdint>

#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"

namespace localserver {

// The MapSym word of a cell of the current board, or null off the board.
uint32_t* CellSym(int32_t x, int32_t y);
// The counts of a cell; 0 off the board.
uint32_t CellPlayers(int32_t x, int32_t y);
uint32_t CellGods(int32_t x, int32_t y);
uint32_t CellItems(int32_t x, int32_t y);
uint32_t CellSpeItems(int32_t x, int32_t y);
// Adds one unit (+1 or -1) to a count of a cell; a count never passes 0 or 15.
void CountOnCell(int32_t x, int32_t y, uint32_t unit, int delta);
// True when the road of the cell lets a walker leave in direction d.
bool CanLeaveCell(int32_t x, int32_t y, int32_t d);
// The exits a walker may leave the cell by (bit d for direction d); none off the board.
uint32_t OpenExits(int32_t x, int32_t y);
// From `first`, turning by `step` until the cell lets a walker leave; `avoid` is taken only the second time
// it comes up.
int32_t TurnUntilAllowed(int32_t x, int32_t y, int32_t first, int32_t step, int32_t avoid);
// The special spot on a cell, or null.
class cSPECIAL;
cSPECIAL* SpotOnCell(int32_t x, int32_t y);

// y + (x << 15) + (direction << 30), of a cell or of a pixel position.
constexpr int32_t PositionWord(int32_t x, int32_t y, int32_t direction) {
  return static_cast<int32_t>(static_cast<uint32_t>(y) + (static_cast<uint32_t>(x) << 15) +
                              (static_cast<uint32_t>(direction) << 30));
}
// The parts of a position word.
constexpr int32_t PositionWordX(int32_t word) {
  return static_cast<int32_t>((static_cast<uint32_t>(word) >> 15) & 0x7FFFu);
}
constexpr int32_t PositionWordY(int32_t word) {
  return static_cast<int32_t>(static_cast<uint32_t>(word) & 0x7FFFu);
}
constexpr int32_t PositionWordDirection(int32_t word) {
  return static_cast<int32_t>(static_cast<uint32_t>(word) >> 30);
}
// x * 256 + y, as board orders carry it.
constexpr int16_t CellWord(int32_t x, int32_t y) {
  return static_cast<int16_t>(static_cast<uint32_t>(x) * 256u + static_cast<uint32_t>(y));
}
// y + (x << 16).
constexpr int32_t CellPair(int32_t x, int32_t y) {
  return static_cast<int32_t>(static_cast<uint32_t>(y) + (static_cast<uint32_t>(x) << 16));
}
constexpr int32_t CellPairX(int32_t pair) {
  return static_cast<int32_t>(static_cast<uint32_t>(pair) >> 16);
}
constexpr int32_t CellPairY(int32_t pair) {
  return static_cast<int32_t>(static_cast<uint32_t>(pair) & 0xFFFFu);
}

}  // namespace localserver
