// The world section of a server save slot and its tail: players, lots, board items, special items, gods,
// news, clocks, prices, market and kick votes.
#pragma once

#include "localserver/save/slot_stream.h"

namespace localserver {

// One routine for both directions; restoring goes over the world that world loading made from the same map
// and seat rows. Reading refuses (stream not good) values that would index outside the game's tables.
void SaveWorld(cSlotStream* stream);
inline void RestoreWorld(cSlotStream* stream) {
  SaveWorld(stream);
}

void SaveKickVotes(cSlotStream* stream);
inline void RestoreKickVotes(cSlotStream* stream) {
  SaveKickVotes(stream);
}

void SaveWorldTail(cSlotStream* stream);

}  // namespace localserver
