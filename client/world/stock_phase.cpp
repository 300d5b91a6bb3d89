// The play interface's game-hour clock.
#include "client/world/stock_phase.h"

#include "client/world/game_world.h"

namespace client {

uint8_t gStockPhase = 0;
int32_t gStockPhaseHold = 0;
int32_t gStockHourMark = 0;
int32_t gCountdownHourMark = 0;
int32_t gGameHourOffset = 0;

int32_t CarriedGameHours() {
  return static_cast<int32_t>(static_cast<uint32_t>(gGameWorld->GameHours) +
                              static_cast<uint32_t>(gGameHourOffset));
}

void ResetStockPhase() {
  gStockPhase = 0;
  gStockPhaseHold = 0;
  gStockHourMark = 0;
  gCountdownHourMark = 0;
  gGameHourOffset = 0;
}

}  // namespace client
