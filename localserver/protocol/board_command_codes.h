// The commands of a player's board command record (kind 19): what the game program asks of the lot and
// the walk of its player.
#pragma once

#include <cstdint>

namespace localserver {

enum eBoardCommand : uint8_t {
  // A move with up to three step cards.
  kCommandMove = 10,
  // On the lot beside the player: bare land bought with its first house, an ownerless built lot for its
  // land price, a house level added on his own.
  kCommandBuild = 16,
  // Clears the server's last answer and does nothing else.
  kCommandOnlyClears = 17,
  // A level-9 building (chain store), a level-10 building (amusement park) or a first house on the lot
  // beside the player; a lot not yet his is bought with it.
  kCommandChainStore = 18,
  kCommandAmusementPark = 19,
  kCommandHouse = 20,
  // A walk held at a stop goes on.
  kCommandContinue = 26,
};

}  // namespace localserver
