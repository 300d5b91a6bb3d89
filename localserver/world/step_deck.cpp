// Building and shuffling the step-card deck.
#include "localserver/world/step_deck.h"

#include <utility>

#include "localserver/game/game_state.h"

namespace localserver {

uint32_t gDeckRandomState = 0;

uint32_t DeckRandom() {
  // Only bits 16 to 30 of the state are returned, so each result is between 0 and 32767.
  gDeckRandomState = gDeckRandomState * 214013u + 2531011u;
  return (gDeckRandomState >> 16) & 0x7FFF;
}

void BuildStepDeck(cGameState* game) {
  // Seeding from DeckSeed means the same seed and table always give the same deck order.
  gDeckRandomState = static_cast<uint32_t>(game->DeckSeed);
  const bool strategy = game->Scenario.GameType == 1;
  int32_t count = 0;
  for (int kind = 0; kind < kStepCardKinds; ++kind) {
    const sStepCardInfo& row = game->StepCardTable[kind];
    // Copies past kStepDeckSize are dropped.
    for (int32_t n = strategy ? row.StrategyCount : row.FunCount; n > 0 && count < kStepDeckSize; --n) {
      game->StepDeck[count++] = kind;
    }
  }
  game->StepDeckCount = count;
  for (int32_t j = 0; j < count; ++j) {
    // Each position swaps with any position in the whole deck, and k may equal j.
    const uint32_t k = DeckRandom() % static_cast<uint32_t>(count);
    std::swap(game->StepDeck[j], game->StepDeck[k]);
  }
  // Reseeding from the clock stops later DeckRandom calls from continuing the deck seed's
  // sequence.
  gDeckRandomState = game->Now();
}

}  // namespace localserver
