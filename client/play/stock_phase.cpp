// The play interface's game-hour clock.
#include "client/play/stock_phase.h"

#include <algorithm>

#include "client/core/shell_state.h"
#include "client/net/local_client_listener.h"
#include "client/world/game_world.h"

namespace client {

uint8_t gStockPhase = 0;
int32_t gStockPhaseHold = 0;
int32_t gStockHourMark = 0;
int32_t gCountdownHourMark = 0;
int32_t gGameHourOffset = 0;

namespace {

constexpr uint32_t kHourMs = 1000;
// 0 until a load sets it: the ms the hours run ahead of the game clock.
uint32_t gHourLead = 0;

// The hour the lead adds to a count of whole hours since the start (0 or 1).
int32_t LeadHour(uint32_t sinceStart) {
  return gHourLead == 0 ? 0 : static_cast<int32_t>((sinceStart % kHourMs + gHourLead) / kHourMs);
}

uint32_t SinceStart() {
  return gGameWorld->Now() - static_cast<uint32_t>(gGameWorld->GameStartTime);
}

// The game hours counted by the server's last tick, never past the world's count.
int32_t ServerGameHours() {
  const cGameWorld& world = *gGameWorld;
  const cLocalClientListener* link = gLocalClientListener;
  const int32_t hours = world.GameHours + LeadHour(SinceStart());
  if (gTransportMode != kTransportLocal || !link) return hours;
  const uint32_t sinceStart = link->LastBeat - static_cast<uint32_t>(world.GameStartTime);
  // No heartbeat since the game's start yet.
  if (static_cast<int32_t>(sinceStart) < 0) return 0;
  return std::min(hours, static_cast<int32_t>(sinceStart / kHourMs) + LeadHour(sinceStart));
}

}  // namespace

int32_t PlayGameHour() {
  return static_cast<int32_t>(static_cast<uint32_t>(gGameHourOffset) +
                              static_cast<uint32_t>(ServerGameHours()));
}

int32_t CarriedGameHours() {
  return static_cast<int32_t>(static_cast<uint32_t>(gGameWorld->GameHours + LeadHour(SinceStart())) +
                              static_cast<uint32_t>(gGameHourOffset));
}

uint32_t GameHourFraction() {
  return (SinceStart() % kHourMs + gHourLead) % kHourMs;
}

void ResumeGameHourFraction(uint32_t fraction) {
  if (fraction >= kHourMs) return;
  const uint32_t into = SinceStart() % kHourMs;
  if (fraction >= into) {
    gHourLead = fraction - into;
  } else if (gGameHourOffset > 0) {
    // Into the next hour of the clock: one of the carried hours comes off.
    gHourLead = fraction + kHourMs - into;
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
