// Dealing step cards to a seat (kind 7).
#pragma once

#include "localserver/protocol/game_records.h"

namespace localserver {

// Deals the next cards of the step deck into the slots the request asks for, writing them into the seat's
// step slots and the request; the request's first word becomes the deck position of the first card plus
// the seat in the top byte. 0 (request unchanged) for a seat that names no player or an empty deck.
int DealStepCards(sCheckedRequest7* request);

}  // namespace localserver
