// The board items' tick and the blasts and bites that reach players.
#pragma once

#include <cstdint>

#include "localserver/game/game_state.h"
#include "localserver/world/board_list_objects.h"

namespace localserver {

class cPLAYER;

// The heartbeat step: every active item ticks once.
void UpdateActiveItems();
// Order 100 to all, then the item is unlinked and freed.
void RemoveFromBoard(cITEM* item);
void HitByMine(int32_t until, cPLAYER* player, int32_t ownerSeat);
void HitByBomb(cPLAYER* player, int32_t until, int32_t ownerSeat);
// The first item on the cell (in ItemList order) that passes, or null.
template <class Pass>
cITEM* FirstItemOn(int32_t x, int32_t y, Pass pass) {
  for (cITEM* item = gGameState->ItemList.Head(); item; item = item->Next()) {
    if (item->X == x && item->Y == y && pass(*item)) return item;
  }
  return nullptr;
}
// The player of a seat, or null.
cPLAYER* SeatPlayer(int32_t seat);
// The tool table's duration of an item type.
int32_t ItemDuration(int32_t type);

}  // namespace localserver
