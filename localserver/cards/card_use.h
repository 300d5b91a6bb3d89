// Card use (action code 70) on the request in the game's action buffer.
#pragma once

namespace localserver {

// The card of the request's slot acts on its target and goes back to the shop (event 70), or is refused
// with event 71 and stays. An empty slot, a seat without a player and the cards without a rule do nothing.
void UseCard();

}  // namespace localserver
