// Key numbers: the keyboard's own numbering of its keys (the PC scan code, plus 0x80 for the keys that
// the keyboard sends with the extended prefix), as the engine's keyboard tables are indexed.
#pragma once

#include <cstdint>

namespace platform {

struct KeyIdentity {
  uint32_t keyNumber;   // 0 for a key the game does not know
  uint32_t virtualKey;  // 0 for a key the game does not know
};

// The key of an SDL scancode; a keypad key's virtual key follows Num Lock.
KeyIdentity IdentifyKey(int sdlScancode, bool numLock);

// Key numbers the platform itself looks at.
constexpr uint32_t kKeyLeftShift = 0x2A;
constexpr uint32_t kKeyRightShift = 0x36;

}  // namespace platform
