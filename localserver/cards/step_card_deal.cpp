// Dealing step cards from the game's step deck.
#include "localserver/cards/step_card_deal.h"

#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"

namespace localserver {

// Counts the requested slots (those holding 0 or more) and moves the deck position on by that
// count, wrapping at the deck size. For example, with 10 cards, position 8 and 3 slots asked, the
// position becomes 1. The cards dealt are at positions 8 and 9, and then card 0.
int DealStepCards(sCheckedRequest7* request) {
  cGameState* game = gGameState;
  // The seat is in the top byte of the word. The rest of the word is replaced below.
  const uint32_t seat = request->DeckPositionAndSeat >> 24;
  if (seat >= static_cast<uint32_t>(game->PlayerCount) || seat >= kMaxSeats || !game->Players[seat]) return 0;
  const int32_t count = game->StepDeckCount;
  if (count <= 0 || count > kStepDeckSize) return 0;
  cPLAYER& player = *game->Players[seat];
  int32_t asked = 0;
  for (int8_t slot : request->Slots) asked += slot >= 0 ? 1 : 0;
  const int32_t first = game->StepDeckPos;
  // A request that asks for no slot leaves the deck position as it was.
  if (asked > 0) game->StepDeckPos = (first + asked) % count;
  int32_t dealt = 0;
  for (int slot = 0; slot < kPlayerStepSlots; ++slot) {
    if (request->Slots[slot] < 0) continue;
    // Past the end of the deck the first card is dealt.
    const int32_t position = first + dealt++;
    const int32_t card =
        position >= 0 && position < count ? game->StepDeck[static_cast<size_t>(position)] : game->StepDeck[0];
    player.PlayerBlock.StepSlots[slot] = card;
    request->Slots[slot] = static_cast<int8_t>(card);
  }
  // When no slot was asked, the low part is 0 rather than the unchanged deck position.
  request->DeckPositionAndSeat = (asked > 0 ? static_cast<uint32_t>(first) : 0u) + (seat << 24);
  return 1;
}

}  // namespace localserver
