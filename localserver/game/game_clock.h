// The pause of the game clock.
#pragma once

namespace localserver {

// 1 pauses the game clock, 0 resumes it so that the pause is not counted. Nothing before the start or on a
// network host.
void PauseClock(int flag);

}  // namespace localserver
