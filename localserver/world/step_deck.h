// The step-card deck and the process-wide deck generator that shuffles it.
#pragma once

#include <cstdint>

namespace localserver {

class cGameState;

// The deck generator: state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF.
extern uint32_t gDeckRandomState;
uint32_t DeckRandom();

// Fills StepDeck from the step-card table (the strategy counts when the scenario's game type is 1, else the
// fun counts) and shuffles it from DeckSeed, as the game program repeats it; then reseeds the generator
// from the clock.
void BuildStepDeck(cGameState* game);

}  // namespace localserver
