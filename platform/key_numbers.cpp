// Key numbers and virtual keys of SDL's scancodes.
#include "platform/key_numbers.h"

#include <SDL.h>

#include "platform/virtual_keys.h"

namespace platform {
namespace {

// One row of the table: the SDL scancode to match, the key number (the PC scan code, plus 0x80 for
// extended keys, so Right Control is 0x9D beside Left Control's 0x1D), the virtual key normally
// reported, and for keypad keys the virtual key reported with Num Lock on.
struct KeyEntry {
  SDL_Scancode scancode;
  uint8_t keyNumber;
  uint8_t virtualKey;
  uint8_t numLockKey;  // the virtual key with Num Lock on; 0 = the same
};

// Rows follow key-number order, and IdentifyKey scans them linearly. Left and right Shift,
// Control, Alt and GUI share one virtual key but keep separate key numbers, so the key-state array
// tells the sides apart while virtual-key readers see one modifier. Keypad Enter likewise reports
// VK_RETURN but key number 0x9C. Only the keypad digits and point carry a Num Lock alternative;
// keypad minus, plus, multiply and divide report the same virtual key either way.
constexpr KeyEntry kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, VK_ESCAPE, 0},
    {SDL_SCANCODE_1, 0x02, '1', 0},
    {SDL_SCANCODE_2, 0x03, '2', 0},
    {SDL_SCANCODE_3, 0x04, '3', 0},
    {SDL_SCANCODE_4, 0x05, '4', 0},
    {SDL_SCANCODE_5, 0x06, '5', 0},
    {SDL_SCANCODE_6, 0x07, '6', 0},
    {SDL_SCANCODE_7, 0x08, '7', 0},
    {SDL_SCANCODE_8, 0x09, '8', 0},
    {SDL_SCANCODE_9, 0x0A, '9', 0},
    {SDL_SCANCODE_0, 0x0B, '0', 0},
    {SDL_SCANCODE_MINUS, 0x0C, '-', 0},
    {SDL_SCANCODE_EQUALS, 0x0D, '=', 0},
    {SDL_SCANCODE_BACKSPACE, 0x0E, VK_BACK, 0},
    {SDL_SCANCODE_TAB, 0x0F, VK_TAB, 0},
    {SDL_SCANCODE_Q, 0x10, 'Q', 0},
    {SDL_SCANCODE_W, 0x11, 'W', 0},
    {SDL_SCANCODE_E, 0x12, 'E', 0},
    {SDL_SCANCODE_R, 0x13, 'R', 0},
    {SDL_SCANCODE_T, 0x14, 'T', 0},
    {SDL_SCANCODE_Y, 0x15, 'Y', 0},
    {SDL_SCANCODE_U, 0x16, 'U', 0},
    {SDL_SCANCODE_I, 0x17, 'I', 0},
    {SDL_SCANCODE_O, 0x18, 'O', 0},
    {SDL_SCANCODE_P, 0x19, 'P', 0},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, '[', 0},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, ']', 0},
    {SDL_SCANCODE_RETURN, 0x1C, VK_RETURN, 0},
    {SDL_SCANCODE_LCTRL, 0x1D, VK_CONTROL, 0},
    {SDL_SCANCODE_A, 0x1E, 'A', 0},
    {SDL_SCANCODE_S, 0x1F, 'S', 0},
    {SDL_SCANCODE_D, 0x20, 'D', 0},
    {SDL_SCANCODE_F, 0x21, 'F', 0},
    {SDL_SCANCODE_G, 0x22, 'G', 0},
    {SDL_SCANCODE_H, 0x23, 'H', 0},
    {SDL_SCANCODE_J, 0x24, 'J', 0},
    {SDL_SCANCODE_K, 0x25, 'K', 0},
    {SDL_SCANCODE_L, 0x26, 'L', 0},
    {SDL_SCANCODE_SEMICOLON, 0x27, ';', 0},
    {SDL_SCANCODE_APOSTROPHE, 0x28, '\'', 0},
    {SDL_SCANCODE_GRAVE, 0x29, '`', 0},
    {SDL_SCANCODE_LSHIFT, kKeyLeftShift, VK_SHIFT, 0},
    {SDL_SCANCODE_BACKSLASH, 0x2B, '\\', 0},
    {SDL_SCANCODE_Z, 0x2C, 'Z', 0},
    {SDL_SCANCODE_X, 0x2D, 'X', 0},
    {SDL_SCANCODE_C, 0x2E, 'C', 0},
    {SDL_SCANCODE_V, 0x2F, 'V', 0},
    {SDL_SCANCODE_B, 0x30, 'B', 0},
    {SDL_SCANCODE_N, 0x31, 'N', 0},
    {SDL_SCANCODE_M, 0x32, 'M', 0},
    {SDL_SCANCODE_COMMA, 0x33, ',', 0},
    {SDL_SCANCODE_PERIOD, 0x34, '.', 0},
    {SDL_SCANCODE_SLASH, 0x35, '/', 0},
    {SDL_SCANCODE_RSHIFT, kKeyRightShift, VK_SHIFT, 0},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, VK_MULTIPLY, 0},
    {SDL_SCANCODE_LALT, 0x38, VK_MENU, 0},
    {SDL_SCANCODE_SPACE, 0x39, VK_SPACE, 0},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, VK_CAPITAL, 0},
    {SDL_SCANCODE_F1, 0x3B, VK_F1, 0},
    {SDL_SCANCODE_F2, 0x3C, VK_F1 + 1, 0},
    {SDL_SCANCODE_F3, 0x3D, VK_F1 + 2, 0},
    {SDL_SCANCODE_F4, 0x3E, VK_F1 + 3, 0},
    {SDL_SCANCODE_F5, 0x3F, VK_F1 + 4, 0},
    {SDL_SCANCODE_F6, 0x40, VK_F1 + 5, 0},
    {SDL_SCANCODE_F7, 0x41, VK_F1 + 6, 0},
    {SDL_SCANCODE_F8, 0x42, VK_F1 + 7, 0},
    {SDL_SCANCODE_F9, 0x43, VK_F1 + 8, 0},
    {SDL_SCANCODE_F10, 0x44, VK_F1 + 9, 0},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, VK_NUMLOCK, 0},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, VK_SCROLL, 0},
    {SDL_SCANCODE_KP_7, 0x47, VK_HOME, VK_NUMPAD0 + 7},
    {SDL_SCANCODE_KP_8, 0x48, VK_UP, VK_NUMPAD0 + 8},
    {SDL_SCANCODE_KP_9, 0x49, VK_PRIOR, VK_NUMPAD0 + 9},
    {SDL_SCANCODE_KP_MINUS, 0x4A, VK_SUBTRACT, 0},
    {SDL_SCANCODE_KP_4, 0x4B, VK_LEFT, VK_NUMPAD0 + 4},
    {SDL_SCANCODE_KP_5, 0x4C, VK_CLEAR, VK_NUMPAD0 + 5},
    {SDL_SCANCODE_KP_6, 0x4D, VK_RIGHT, VK_NUMPAD0 + 6},
    {SDL_SCANCODE_KP_PLUS, 0x4E, VK_ADD, 0},
    {SDL_SCANCODE_KP_1, 0x4F, VK_END, VK_NUMPAD0 + 1},
    {SDL_SCANCODE_KP_2, 0x50, VK_DOWN, VK_NUMPAD0 + 2},
    {SDL_SCANCODE_KP_3, 0x51, VK_NEXT, VK_NUMPAD0 + 3},
    {SDL_SCANCODE_KP_0, 0x52, VK_INSERT, VK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, 0x53, VK_DELETE, VK_DECIMAL},
    {SDL_SCANCODE_F11, 0x57, VK_F1 + 10, 0},
    {SDL_SCANCODE_F12, 0x58, VK_F1 + 11, 0},
    {SDL_SCANCODE_F13, 0x64, VK_F1 + 12, 0},
    {SDL_SCANCODE_F14, 0x65, VK_F1 + 13, 0},
    {SDL_SCANCODE_F15, 0x66, VK_F1 + 14, 0},
    {SDL_SCANCODE_KP_ENTER, 0x9C, VK_RETURN, 0},
    {SDL_SCANCODE_RCTRL, 0x9D, VK_CONTROL, 0},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5, VK_DIVIDE, 0},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7, VK_SNAPSHOT, 0},
    {SDL_SCANCODE_RALT, 0xB8, VK_MENU, 0},
    {SDL_SCANCODE_PAUSE, 0xC5, VK_PAUSE, 0},
    {SDL_SCANCODE_HOME, 0xC7, VK_HOME, 0},
    {SDL_SCANCODE_UP, 0xC8, VK_UP, 0},
    {SDL_SCANCODE_PAGEUP, 0xC9, VK_PRIOR, 0},
    {SDL_SCANCODE_LEFT, 0xCB, VK_LEFT, 0},
    {SDL_SCANCODE_RIGHT, 0xCD, VK_RIGHT, 0},
    {SDL_SCANCODE_END, 0xCF, VK_END, 0},
    {SDL_SCANCODE_DOWN, 0xD0, VK_DOWN, 0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1, VK_NEXT, 0},
    {SDL_SCANCODE_INSERT, 0xD2, VK_INSERT, 0},
    {SDL_SCANCODE_DELETE, 0xD3, VK_DELETE, 0},
    {SDL_SCANCODE_LGUI, 0xDB, VK_WIN, 0},
    {SDL_SCANCODE_RGUI, 0xDC, VK_WIN, 0},
    {SDL_SCANCODE_APPLICATION, 0xDD, VK_APPS, 0},
};

}  // namespace

// A linear search over about a hundred rows on each call; the first row whose scancode matches
// decides the result.
KeyIdentity IdentifyKey(int sdlScancode, bool numLock) {
  for (const KeyEntry& entry : kKeys) {
    if (entry.scancode == sdlScancode) {
      // The Num Lock alternative is used only when numLock is set and the row's numLockKey is
      // nonzero. For example, KP_4 gives VK_LEFT with Num Lock off and VK_NUMPAD0 + 4 with it on,
      // while KP_PLUS has numLockKey 0 and gives VK_ADD in both cases.
      return {entry.keyNumber, numLock && entry.numLockKey ? entry.numLockKey : entry.virtualKey};
    }
  }
  // A scancode with no row gets key number 0 and virtual key 0, which the header describes as a
  // key the game does not know.
  return {0, 0};
}

}  // namespace platform
