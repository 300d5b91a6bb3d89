// Big5 byte classes and the one case fold of Big5 names: a lead byte (0x81-0xFE) starts a two-byte
// character whose second byte is 0x40-0x7E or 0xA1-0xFE, and may equal an ASCII letter or backslash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr bool IsBig5Lead(uint8_t byte) {
  return byte >= 0x81 && byte <= 0xFE;
}

constexpr bool IsBig5Trail(uint8_t byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
}

// The bytes of the character that starts text (zero-terminated): 2 for a lead byte with a byte after it,
// whatever that byte is, else 1.
constexpr size_t Big5CharacterBytes(const char* text) {
  return IsBig5Lead(static_cast<uint8_t>(text[0])) && text[1] ? 2 : 1;
}

// The text with its ASCII letters in lower case and each Big5 pair (a lead byte and the byte after it) as
// it is: two names are the same without regard to case exactly when their folds are equal.
std::string FoldBig5Case(std::string_view text);

}  // namespace platform
