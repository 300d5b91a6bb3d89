// The effect classes in their natural order and the random table's choice among them.
#include "localserver/news/effect_targets.h"

#include <cstdlib>

#include "localserver/board/lot_passing.h"
#include "localserver/economy/random_table.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"

namespace localserver {

// Positions in the result count only active players, so they can serve directly as target numbers
// for the table's choices.
std::vector<cPLAYER*> ActivePlayersInOrder() {
  std::vector<cPLAYER*> players;
  for (cPLAYER* player = gGameState->PlayerList.Head(); player; player = player->Next()) {
    if (player->Active != 0) players.push_back(player);
  }
  return players;
}

std::vector<cBUILDIN*> LotsInSlotOrder() {
  std::vector<cBUILDIN*> lots;
  // Without a map there are no lots, and the list is empty.
  if (!gGameState->Map) return lots;
  for (int32_t slot = 0; slot < static_cast<int32_t>(kBoardObjectSlots); ++slot) {
    if (cBUILDIN* lot = LotAt(slot)) lots.push_back(lot);
  }
  return lots;
}

size_t TableChoice(int64_t seed, size_t n) {
  // n must be above 0. A negative table value still yields a number in range: a value of -7 with n
  // 3 gives -7 % 3 = -1, and then 1.
  return static_cast<size_t>(std::abs(RandomTableAt(seed) % static_cast<int64_t>(n)));
}

}  // namespace localserver
