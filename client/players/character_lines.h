// The characters' spoken lines: entries 1-19 of each character, a Big5 text and a sound each.
#pragma once

#include <cstdint>

namespace client {

constexpr int32_t kCharacterLineEntries = 20;
// Entries: 1-4 attacks, 5-7 hurt, 8-11 further lines, then these, 15-16 further lines and three voices.
enum : int32_t {
  kLineJailArrival = 12,
  kLineHospitalArrival = 13,
  kLineLotteryWin = 14,
  kLineFirstVoice = 17,
  kLineVoices = 3,
};

// The line's Big5 text; empty for a character outside 0-17 or an entry outside 1-19.
const char* CharacterLine(int32_t character, int32_t entry);
// The line's sound: 154 + 20 x character + entry.
int32_t CharacterLineSound(int32_t character, int32_t entry);

}  // namespace client
