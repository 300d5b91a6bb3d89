// Typed text conversion over the engine's Big5/GB2312 pair table.
#include "client/ui/chat_text_filter.h"

#include <cstdint>

#include "engine/display/big5_gb_pairs.h"
#include "platform/big5_bytes.h"

namespace client {
namespace {

// The Big5 code of the first pair whose GB2312 code is the key, or 0.
uint16_t Big5ForGb(uint16_t key) {
  for (const auto& pair : engine::kBig5GbPairs) {
    if (pair[1] == key) return pair[0];
  }
  return 0;
}

}  // namespace

void FilterChatText(char* text) {
  if (!text) return;
  for (auto* c = reinterpret_cast<uint8_t*>(text); *c;) {
    if (platform::Big5CharacterBytes(reinterpret_cast<const char*>(c)) == 1) {
      ++c;
      continue;
    }
    if (const uint16_t big5 = Big5ForGb(static_cast<uint16_t>(c[0] << 8 | c[1]))) {
      c[0] = static_cast<uint8_t>(big5 >> 8);
      c[1] = static_cast<uint8_t>(big5 & 0xFF);
    }
    c += 2;
  }
}

}  // namespace client
