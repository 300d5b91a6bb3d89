// A link's watch on its game server, which answers a clock record whenever it runs: after a third of the
// server wait without a record the clock record goes out as a probe; unanswered for the rest of the wait,
// the server is taken for gone.
#pragma once

#include <cstdint>

namespace client {

class cServerWatch {
 public:
  enum class eStep { kNothing, kProbe, kGone };

  // Watching from now.
  cServerWatch();
  // A record of the server came.
  void Heard();
  // Once a frame, after the link's events were delivered: what is due. kGone comes once.
  eStep Step();

 private:
  uint32_t heardAt_ = 0;
  uint32_t probedAt_ = 0;
  bool probed_ = false;
  bool gone_ = false;
};

// The probe: a clock record through the LAN link, with the code that has the server put its clock in the
// answer (in a game the answer sets the clocks again, as a drifting walk's record does; in the room it is
// addressed to no seat).
void SendServerProbe();

}  // namespace client
