// The play interface's game-hour clock.
#include "client/world/stock_phase.h"

#include "client/world/game_world.h"

namespace client {

uint8_t gStockPhase = 0;
int32_t gStockPhaseHold = 0;
int32_t gStockHourMark = 0;
int32_t gCountdownHourMark = 0;
int32_t gGameHourOffset = 0;

namespace {

// 0 until a load sets it: the ms the hours run ahead of the game clock.
uint32_t gHourLead = 0;

}  // namespace

uint32_t SinceGameStart() {
  return gGameWorld->Now() - static_cast<uint32_t>(gGameWorld->GameStartTime);
}

int32_t LeadHour(uint32_t sinceStart) {
  return gHourLead == 0 ? 0 : static_cast<int32_t>((sinceStart % kGameHourMs + gHourLead) / kGameHourMs);
}

int32_t CarriedGameHours() {
  return static_cast<int32_t>(static_cast<uint32_t>(gGameWorld->GameHours + LeadHour(SinceGameStart())) +
                              static_cast<uint32_t>(gGameHourOffset));
}

int32_t CarriedGameHoursNow() {
  return static_cast<int32_t>((SinceGameStart() + gHourLead) / kGameHourMs +
                              static_cast<uint32_t>(gGameHourOffset));
}

uint32_t GameHourFraction() {
  return (SinceGameStart() % kGameHourMs + gHourLead) % kGameHourMs;
}

void ResumeGameHourFraction(uint32_t fraction) {
  if (fraction >= kGameHourMs) return;
  const uint32_t into = SinceGameStart() % kGameHourMs;
  if (fraction >= into) {
    gHourLead = fraction - into;
  } else if (gGameHourOffset > 0) {
    // Into the next hour of the clock: one of the carried hours comes off.
    gHourLead = fraction + kGameHourMs - into;
    --gGameHourOffset;
  } else {
    gHourLead = 0;
  }
}

void ResetStockPhase() {
  gStockPhase = 0;
  gStockPhaseHold = 0;
  gStockHourMark = 0;
  gCountdownHourMark = 0;
  gGameHourOffset = 0;
  gHourLead = 0;
}

}  // namespace client
