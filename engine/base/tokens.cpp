// Splitting a text into tokens.
#include "engine/base/tokens.h"

#include <array>
#include <cstring>
#include <string>

namespace engine {
namespace {

// The slots and their index are shared by every caller of GetToken.
std::array<std::string, 8> gTokenSlots;
unsigned gNextTokenSlot = 0;

// Calls visit(start, length) for each non-empty token; stops when visit returns false.
template <typename Visit>
void ForEachToken(const char* text, const char* separators, Visit visit) {
  if (!text) return;
  // Null separators make an empty set, so the whole text is one token.
  const char* separatorSet = separators ? separators : "";
  const char* p = text;
  while (*p) {
    // A run of separators is skipped at once, so leading, trailing or adjacent separators make no
    // empty tokens.
    p += std::strspn(p, separatorSet);
    if (!*p) break;
    const size_t length = std::strcspn(p, separatorSet);
    if (!visit(p, length)) return;
    p += length;
  }
}

}  // namespace

int CountTokens(const char* text, const char* separators) {
  int count = 0;
  ForEachToken(text, separators, [&](const char*, size_t) { return ++count, true; });
  return count;
}

const char* GetToken(const char* text, const char* separators, int n) {
  if (n < 0) return nullptr;
  const char* result = nullptr;
  int index = 0;
  ForEachToken(text, separators, [&](const char* start, size_t length) {
    // Tokens before n are only counted; token n is copied into the next slot and the walk stops.
    if (index++ != n) return true;
    std::string& slot = gTokenSlots[gNextTokenSlot];
    gNextTokenSlot = (gNextTokenSlot + 1) % gTokenSlots.size();
    slot.assign(start, length);
    result = slot.c_str();
    return false;
  });
  return result;
}

}  // namespace engine
