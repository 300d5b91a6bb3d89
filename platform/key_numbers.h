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
// Key numbers the game reads from the keyboard's key state.
constexpr uint32_t kKeyEscape = 0x01;
constexpr uint32_t kKeyDigit1 = 0x02;  // 2 to 9 follow
constexpr uint32_t kKeyDigit0 = 0x0B;
constexpr uint32_t kKeyBackspace = 0x0E;
constexpr uint32_t kKeyEnter = 0x1C;
constexpr uint32_t kKeyPadEnter = 0x9C;
constexpr uint32_t kKeyLeftControl = 0x1D;
constexpr uint32_t kKeyRightControl = 0x9D;
constexpr uint32_t kKeyLeftAlt = 0x38;
constexpr uint32_t kKeyRightAlt = 0xB8;
constexpr uint32_t kKeyF12 = 0x58;
constexpr uint32_t kKeyArrowUp = 0xC8;
constexpr uint32_t kKeyArrowLeft = 0xCB;
constexpr uint32_t kKeyArrowRight = 0xCD;
constexpr uint32_t kKeyArrowDown = 0xD0;
constexpr uint32_t kKeyPad7 = 0x47;
constexpr uint32_t kKeyPad8 = 0x48;
constexpr uint32_t kKeyPad9 = 0x49;
constexpr uint32_t kKeyPadMinus = 0x4A;
constexpr uint32_t kKeyPad4 = 0x4B;
constexpr uint32_t kKeyPad5 = 0x4C;
constexpr uint32_t kKeyPad6 = 0x4D;
constexpr uint32_t kKeyPadPlus = 0x4E;
constexpr uint32_t kKeyPad1 = 0x4F;
constexpr uint32_t kKeyPad2 = 0x50;
constexpr uint32_t kKeyPad3 = 0x51;
constexpr uint32_t kKeyPad0 = 0x52;
constexpr uint32_t kKeyPadPoint = 0x53;
constexpr uint32_t kKeyTab = 0x0F;
constexpr uint32_t kKeyGrave = 0x29;
constexpr uint32_t kKeySpace = 0x39;
constexpr uint32_t kKeyFunction1 = 0x3B;  // F1 to F4 follow
constexpr uint32_t kKeyNavHome = 0xC7;
constexpr uint32_t kKeyNavPageUp = 0xC9;
constexpr uint32_t kKeyNavEnd = 0xCF;
constexpr uint32_t kKeyNavPageDown = 0xD1;
constexpr uint32_t kKeyNavDelete = 0xD3;
constexpr uint32_t kKeyLetterC = 0x2E;
constexpr uint32_t kKeyLetterF = 0x21;
constexpr uint32_t kKeyLetterG = 0x22;
constexpr uint32_t kKeyLetterH = 0x23;
constexpr uint32_t kKeyLetterK = 0x25;
constexpr uint32_t kKeyLetterP = 0x19;
constexpr uint32_t kKeyLetterR = 0x13;
constexpr uint32_t kKeyLetterS = 0x1F;
constexpr uint32_t kKeyLetterT = 0x14;
constexpr uint32_t kKeyLetterW = 0x11;
constexpr uint32_t kKeyLetterX = 0x2D;
constexpr uint32_t kKeyLetterY = 0x15;
constexpr uint32_t kKeyLetterN = 0x31;

}  // namespace platform
