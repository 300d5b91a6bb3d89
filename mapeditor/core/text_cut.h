// Cutting a double-byte text (Big5 or GB) to a byte limit without splitting a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mapeditor {

// The length of the longest start of text within limit bytes that ends between characters (a byte of
// 0x81 or more leads a two-byte character).
inline size_t CutLength(std::string_view text, size_t limit) {
  size_t length = 0;
  while (length < text.size()) {
    const size_t step = static_cast<uint8_t>(text[length]) >= 0x81 && length + 1 < text.size() ? 2 : 1;
    if (length + step > limit) break;
    length += step;
  }
  return length;
}

}  // namespace mapeditor
