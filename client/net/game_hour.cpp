// The game hour the play interface counts.
#include "client/net/game_hour.h"

#include <algorithm>

#include "client/core/shell_state.h"
#include "client/net/local_client_listener.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"

namespace client {

namespace {

// The game hours counted by the server's last tick, never past the world's count.
int32_t ServerGameHours() {
  const cGameWorld& world = *gGameWorld;
  const cLocalClientListener* link = gLocalClientListener;
  const int32_t hours = world.GameHours + LeadHour(SinceGameStart());
  if (gTransportMode != kTransportLocal || !link) return hours;
  const uint32_t sinceStart = link->LastBeat - static_cast<uint32_t>(world.GameStartTime);
  // No heartbeat since the game's start yet.
  if (static_cast<int32_t>(sinceStart) < 0) return 0;
  return std::min(hours, static_cast<int32_t>(sinceStart / kGameHourMs) + LeadHour(sinceStart));
}

}  // namespace

int32_t PlayGameHour() {
  return static_cast<int32_t>(static_cast<uint32_t>(gGameHourOffset) +
                              static_cast<uint32_t>(ServerGameHours()));
}

}  // namespace client
