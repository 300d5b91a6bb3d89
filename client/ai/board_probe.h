// What the computer players read of the board: road directions, the lot beside a road cell, what stands on
// a cell, the toll a player would pay there, and the small questions about players that their rules ask.
#pragma once

#include <cstdint>

#include "client/players/player.h"

namespace client {

class cBUILDIN;

// The open exits of a cell from the facing on: facing, facing + 1, facing + 3; facing + 2 when none is open.
int32_t NextRoadDirection(int32_t x, int32_t y, int32_t facing);
// The backwards form: facing + 2, facing + 3, facing + 1; the facing itself when none is open.
int32_t NextRoadDirectionBack(int32_t x, int32_t y, int32_t facing);

// The lot that the road cell's face word links to, or null (the lot's cell index 0).
cBUILDIN* LotBesideCell(int32_t x, int32_t y, uint32_t* lotCell);

// What is on the cell, by bits.
enum : uint32_t {
  kCellPlayers = 1,
  kCellNpcs = 2,
  kCellItems = 4,
  kCellSpecialSpot = 8,
  kCellFinishFlag = 256,
  kCellNoRoad = 512,
};
// kCellNoRoad for a cell without road (or off the map); else the bits of what stands there, the finish flag
// only under victory condition 0. 0 is plain road.
uint32_t ClassifyCell(int32_t x, int32_t y);

// The first of the 14 card slots holding the kind, or -1.
int32_t FindCardSlot(const cPLAYER& player, int32_t kind);

// The toll the player would pay standing on road cell (x, y): money, or points with bit 31 set.
uint32_t EstimateToll(const cPLAYER& player, int32_t x, int32_t y);

// The first special item of picture group 0-11 on the cell: its group (picture base / 4 * 4), or -1.
int32_t SpecialItemGroupAt(int32_t x, int32_t y);
constexpr int32_t kTreasureBoxGroup = 0;
constexpr int32_t kStartFlagGroup = 4;
constexpr int32_t kFinishFlagGroup = 8;

// The pixel position lies strictly within 320 pixels across and 240 down of the player's.
bool InWindowAt(const cPLAYER& player, int32_t pixelX, int32_t pixelY);
// The other player stands within the player's window.
bool InWindow(const cPLAYER& player, const cPLAYER& other);
// The other player stands within 2 cells of the cell, across and down.
bool WithinTwoCells(int32_t x, int32_t y, const cPLAYER& other);
// The team of a seat's player; -1 for an empty seat.
int32_t TeamOfSeat(int32_t seat);
// The players of the seat table, seat 0 to the player count - 1.
int32_t PlayerCount();
// The first seat (of seats 0 to count - 1) whose grudge value of the player is not below any other's; -1
// for none. The player's own seat is passed over: with no grudge against anyone it would come first, and
// the rules would aim their cards and skills at the player itself.
int32_t HighestGrudgeSeat(const cPLAYER& player, int32_t count);
// The first lot of the lot's block (the lots linked from it through the block links).
const cBUILDIN* BlockFirst(const cBUILDIN& lot);

// The lots of a lot's block: of the player's team, of other teams and ownerless; and the player's own.
struct sBlockCounts {
  int32_t Team = 0;
  int32_t Others = 0;
  int32_t Free = 0;
  int32_t Own = 0;
  int32_t Size() const { return Team + Others + Free; }
};
sBlockCounts CountBlock(const cBUILDIN& lot, const cPLAYER& player);

// The first seat in seat order within the player's window that the test accepts; -1 for none.
template <typename Accept>
int32_t FirstSeatInWindow(const cPLAYER& player, Accept accept) {
  const int32_t count = PlayerCount();
  for (int32_t seat = 0; seat < count; ++seat) {
    const cPLAYER* other = PlayerAtSeat(seat);
    if (other && InWindow(player, *other) && accept(*other)) return seat;
  }
  return -1;
}

}  // namespace client
