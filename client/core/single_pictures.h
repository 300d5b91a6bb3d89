// The interface bank's entries of the game's end, by character from each: the won picture, the lost one, the
// lost mission's animation and the retry's, drawn where the result layer stands; and the prompt pictures: the
// cycle of the won mission and the flash of the lost one.
#pragma once

#include <cstdint>

namespace client {

namespace single_pictures {

inline constexpr uint32_t kWonEntry = 137, kLostEntry = 155, kMissionLostEntry = 173, kRetryEntry = 191;
inline constexpr uint32_t kPromptEntry = 45;

}  // namespace single_pictures

}  // namespace client
