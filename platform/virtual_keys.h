// Virtual-key codes of the window's key messages: a key's unshifted character where it has one, else the
// engine's one-byte code of that key.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint32_t VK_BACK = 0x08;
constexpr uint32_t VK_TAB = 0x09;
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_SPACE = 0x20;
// Digits '0'-'9' and capital letters 'A'-'Z' are their characters; other printable keys their unshifted
// character (',', '-', '/', ...).
constexpr uint32_t VK_NUMPAD0 = 0x80;  // to 0x89 for keypad 9, with Num Lock on
constexpr uint32_t VK_MULTIPLY = 0x8A;
constexpr uint32_t VK_SUBTRACT = 0x8B;
constexpr uint32_t VK_ADD = 0x8C;
constexpr uint32_t VK_DECIMAL = 0x8D;
constexpr uint32_t VK_DIVIDE = 0x8E;
constexpr uint32_t VK_PAUSE = 0x8F;
constexpr uint32_t VK_F1 = 0xC9;  // to 0xD7 for F15
constexpr uint32_t VK_INSERT = 0xDC;
constexpr uint32_t VK_END = 0xDD;
constexpr uint32_t VK_DOWN = 0xDE;
constexpr uint32_t VK_NEXT = 0xDF;
constexpr uint32_t VK_LEFT = 0xE0;
constexpr uint32_t VK_CLEAR = 0xE1;  // keypad 5 without Num Lock
constexpr uint32_t VK_RIGHT = 0xE2;
constexpr uint32_t VK_HOME = 0xE3;
constexpr uint32_t VK_UP = 0xE4;
constexpr uint32_t VK_PRIOR = 0xE5;
constexpr uint32_t VK_DELETE = 0xE6;
constexpr uint32_t VK_SHIFT = 0xF0;
constexpr uint32_t VK_CONTROL = 0xF1;
constexpr uint32_t VK_MENU = 0xF2;  // Alt
constexpr uint32_t VK_CAPITAL = 0xF3;
constexpr uint32_t VK_NUMLOCK = 0xF4;
constexpr uint32_t VK_SCROLL = 0xF5;
constexpr uint32_t VK_SNAPSHOT = 0xF6;
constexpr uint32_t VK_WIN = 0xFA;
constexpr uint32_t VK_APPS = 0xFB;

}  // namespace platform
