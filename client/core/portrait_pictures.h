// The stock market bank's entry 2, the players' portraits that the stock windows, the kick vote and the
// auction windows show: a colour chip per colour (frame = colour), then per character its small picture
// (frame 12 + 2 x character) and a second one; the picture stands beside the chip, both from the layer's
// origin.
#pragma once

#include <cstdint>

namespace client {

namespace portrait_pictures {

inline constexpr uint32_t kEntry = 2;
inline constexpr int32_t kColours = 12, kCharacters = 18;

// The frame of a character's picture.
constexpr int32_t CharacterFrame(int32_t character) {
  return kColours + 2 * character;
}

}  // namespace portrait_pictures

}  // namespace client
