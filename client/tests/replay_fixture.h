// Helpers of the replay tests: a world of its own with characters at seats, in a scratch folder.
#pragma once

#include <memory>

#include "client/board/board_npc.h"
#include "client/players/player.h"
#include "client/tests/client_fixture.h"
#include "client/tests/world_swap_fixture.h"
#include "client/world/game_world.h"

namespace client::test {

// A fresh world as gGameWorld with `seats` characters (seat i at cell (2 + i, 2)) and the ten god actors off
// the board; seat 0 is local.
class cReplayWorld {
 public:
  explicit cReplayWorld(int seats);
  ~cReplayWorld();
  cReplayWorld(const cReplayWorld&) = delete;
  cReplayWorld& operator=(const cReplayWorld&) = delete;

  cGameWorld& world() { return world_; }
  cPLAYER& character(int seat) { return *world_.SeatPlayers[static_cast<size_t>(seat)]; }
  cNPC& god(int row) { return *world_.GodActors[static_cast<size_t>(row)]; }
  // Appends a node of the kind to the seat's list, sequenced or not.
  sCharacterEvent* Append(int seat, uint8_t kind, bool sequenced = true);
  // The number of active nodes on the seat's list.
  int Active(int seat);

 private:
  cScratchFolder folder_;
  cWorldSwap worldSwap_;
  cGameWorld& world_ = worldSwap_.world();
};

}  // namespace client::test
