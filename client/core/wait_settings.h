// How long the program waits on what may never come: a setting in seconds from the environment, the wait on a
// game server that says nothing, and a request of the player's own that waits for the server's answer.
#pragma once

#include <cstdint>

namespace client {

// The environment variable's whole number of seconds (1 to 3600), else the fallback; in ms.
uint32_t SecondsSettingMs(const char* name, uint32_t fallbackSeconds);

// ZANDOR_SERVER_WAIT (30 s).
uint32_t ServerWaitMs();

// The player's own way out (a room's LEAVE, the board's surrender): unanswered for the server wait, it is
// taken as answered.
class cAnswerWait {
 public:
  // Asked now; a second ask keeps the first one's time.
  void Ask();
  void Clear() { asked_ = false; }
  // Asked and unanswered for the server wait.
  bool Overdue() const;

 private:
  bool asked_ = false;
  uint32_t askedAt_ = 0;
};

}  // namespace client
