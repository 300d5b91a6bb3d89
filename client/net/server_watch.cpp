// The watch on a game server.
#include "client/net/server_watch.h"

#include "client/core/wait_settings.h"
#include "client/net/transports.h"
#include "client/world/game_world.h"
#include "localserver/protocol/game_records.h"
#include "net/traxel.h"
#include "platform/clock.h"

namespace client {

// The quiet time starts at construction, so a server that never sends anything is probed after a
// third of the wait.
cServerWatch::cServerWatch() : heardAt_(platform::TimeMilliseconds()) {}

void cServerWatch::Heard() {
  heardAt_ = platform::TimeMilliseconds();
  probed_ = false;
}

cServerWatch::eStep cServerWatch::Step() {
  if (gone_) return eStep::kNothing;
  const uint32_t now = platform::TimeMilliseconds();
  // With ServerWaitMs 9000, the probe goes out after 3000 ms of silence. A server still silent
  // 6000 ms after the probe is then gone.
  const uint32_t probeAfter = ServerWaitMs() / 3;
  if (now - heardAt_ < probeAfter) return eStep::kNothing;
  if (!probed_) {
    probed_ = true;
    probedAt_ = now;
    return eStep::kProbe;
  }
  if (now - probedAt_ < ServerWaitMs() - probeAfter) return eStep::kNothing;
  // Heard clears probed_ but never gone_, so after kGone every later Step returns kNothing.
  gone_ = true;
  return eStep::kGone;
}

void SendServerProbe() {
  if (!g_pYarvo) return;
  const cGameWorld* world = gGameWorld;
  localserver::sClockSync probe{};
  // Carries the world's clock, or 0 without a world; the sync code is offset by the local seat.
  probe.SenderValue = world ? static_cast<int32_t>(world->Now()) : 0;
  probe.SyncCode =
      static_cast<uint8_t>(localserver::sClockSync::kServerClockCode + (world ? world->LocalSeat : 0));
  g_pYarvo->Send(0, localserver::sClockSync::kKind, &probe, 0);
}

}  // namespace client
