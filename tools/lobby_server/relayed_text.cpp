// Relayed texts cleaned byte by byte, Big5 pairs kept whole.
#include "tools/lobby_server/relayed_text.h"

#include <cstdint>

#include "platform/big5_bytes.h"

namespace lobby_server {
namespace {

// Only the ASCII control range counts; bytes from 0x80 up fall to the Big5 test or are kept as
// they are.
bool IsControl(uint8_t c) {
  return c < 0x20 || c == 0x7F;
}

}  // namespace

std::string CleanRelayedText(const char* text, size_t size) {
  std::string clean;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  size_t at = 0;
  while (at < size && bytes[at] != 0) {
    const uint8_t c = bytes[at];
    // A lead byte goes out only with a trail byte that lies within size; a lone lead is dropped
    // alone and the next byte is judged afresh, so "A4 41" stays whole and in "A4 0A" both bytes
    // go.
    if (platform::IsBig5Lead(c)) {
      const bool whole = at + 1 < size && platform::IsBig5Trail(bytes[at + 1]);
      if (whole) clean.append(text + at, 2);
      at += whole ? 2 : 1;
      continue;
    }
    if (!IsControl(c)) clean.push_back(static_cast<char>(c));
    ++at;
  }
  return clean;
}

}  // namespace lobby_server
