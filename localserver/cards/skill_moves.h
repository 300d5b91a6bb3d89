// What a skill use carries between its handlers, and the skills that move or hit many players or take
// board objects away: area freeze, gather, blast away and the demon-refining pot.
#pragma once

#include <cstdint>
#include <functional>

namespace localserver {

class cPLAYER;

struct sSkillUse {
  cPLAYER* user;
  int32_t skill;
  int32_t targetSeat;
  int32_t value15;  // lot, company or object serial
  uint32_t now;

  // The clock value at which the skill's result is shown.
  int32_t ShowTime() const;
  // Now, the lead time and the skill's duration.
  int32_t EndTime() const;
};

struct sSkillOutcome {
  bool ok = false;
  int32_t reason = 0;
  uint8_t target = 0xFF;
  int32_t values[3] = {-1, -1, -1};
  int32_t framing = 0;
  bool paid = false;            // the cost was taken inside the handler
  bool sent = false;            // the handler sent its own events
  std::function<void()> after;  // runs once event 60 is out
};

inline sSkillOutcome SkillRefused(int32_t reason = 0) {
  sSkillOutcome outcome;
  outcome.reason = reason;
  return outcome;
}
// A skill that worked: its target seat (-1 none), the values of event 60 and the framing it earns.
inline sSkillOutcome SkillDone(int target = -1, int32_t value11 = -1, int32_t value15 = -1,
                               int32_t value19 = -1, int32_t framing = 0) {
  sSkillOutcome outcome;
  outcome.ok = true;
  outcome.target = static_cast<uint8_t>(target);
  outcome.values[0] = value11;
  outcome.values[1] = value15;
  outcome.values[2] = value19;
  outcome.framing = framing;
  return outcome;
}
// A skill whose handler paid its cost and sent its own events.
inline sSkillOutcome SkillSent(int32_t framing) {
  sSkillOutcome outcome = SkillDone(-1, -1, -1, -1, framing);
  outcome.paid = true;
  outcome.sent = true;
  return outcome;
}

// Event 60 with the user's energy and points as they now stand.
void SendSkillOutcome(const sSkillUse& use, const sSkillOutcome& outcome);

sSkillOutcome AreaFreeze(const sSkillUse& use);
sSkillOutcome Gather(const sSkillUse& use);
sSkillOutcome BlastAway(const sSkillUse& use);
sSkillOutcome DemonPot(const sSkillUse& use);

}  // namespace localserver
