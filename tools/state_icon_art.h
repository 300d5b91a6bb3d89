// The status bar's state icons for the sample pictures: a small picture per condition, per god and for a
// follower, an alliance, a protection and insurance.
#pragma once

#include <cstdint>

#include "tools/picture_plans.h"

namespace tools {

// The icons' list: frames 0-11 the conditions (construction, invincible, floating, road hog, missing,
// hospital, jail, faint, sleepwalking, frozen, rogue, invisible), 12-19 the gods (wealth, fortune, poverty,
// bad luck, death, angel, devil, earth), 20 a follower, 21 an alliance, 22 a protection, 23 insurance.
inline constexpr uint16_t kStateIcons = 24;
sDrawnFrame StateIconFrame(uint32_t entry, uint32_t frame);

}  // namespace tools
