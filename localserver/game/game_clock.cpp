// The game clock's countdown and calendar, and its pause.
#include "localserver/game/game_clock.h"

#include "localserver/game/game_state.h"
#include "localserver/protocol/message_dispatch.h"
#include "platform/clock.h"

namespace localserver {

void cGameState::UpdateCountdown() {
  const uint32_t now = Now();
  if (TimeLimitEnd != 0) {
    const uint32_t end = static_cast<uint32_t>(TimeLimitEnd);
    // Past the limit neither the countdown nor the calendar changes.
    if (static_cast<int32_t>(end - now) < 0) return;
    const uint32_t c = end - now + 1000;
    Countdown[0] = static_cast<int32_t>(c % 60000 / 1000);
    Countdown[1] = static_cast<int32_t>(c % 3600000 / 60000);
    Countdown[2] = static_cast<int32_t>(c % 86400000 / 3600000);
    Countdown[3] = static_cast<int32_t>(c / 86400000);
    Countdown[4] = static_cast<int32_t>(c / 24000 % 7);
  }
  const uint32_t elapsed = now - static_cast<uint32_t>(ClockStart);
  ElapsedSeconds = static_cast<int32_t>(elapsed / 1000);
  HourOfDay = static_cast<int32_t>(elapsed / 1000 % 24);
  Weekday = static_cast<int32_t>(elapsed / 24000 % 7);
}

void PauseClock(int flag) {
  cGameState* game = gGameState;
  if (!game || game->GameStartTime == 0 || gNetworkMode == 1) return;
  // A second pause or a resume without a pause would move the clock by a stale start: ignored.
  if (flag == 1 && game->Paused == 0) {
    game->Paused = 1;
    game->PauseStart = platform::TimeMilliseconds();
  } else if (flag == 0 && game->Paused == 1) {
    game->Paused = 0;
    game->ClockBase += platform::TimeMilliseconds() - game->PauseStart;
  }
}

}  // namespace localserver
