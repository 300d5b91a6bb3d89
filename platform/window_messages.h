// Window messages: SDL's events turned into the messages and parameters that the engine's message hooks,
// keyboard and mouse and the game's window procedure take.
#pragma once

#include <cstddef>
#include <cstdint>

union SDL_Event;

namespace platform {

class Window;

// Message ids.
enum : uint32_t {
  WM_MOVE = 1,     // lparam: client position
  WM_SIZE,         // wparam: SIZE_*; lparam: client size
  WM_PAINT,        // the window's content must be shown again
  WM_CLOSE,        // the user or the program asked the window to close
  WM_ACTIVATEAPP,  // wparam: 1 when the window gained the input focus, 0 when it lost it
  WM_KEYDOWN,      // wparam: virtual key; lparam: see MakeKeyParam
  WM_KEYUP,
  WM_SYSKEYDOWN,  // a key pressed or released while Alt is held, and Alt itself
  WM_SYSKEYUP,
  WM_CHAR,       // wparam: one byte of the typed text in Big5, or 8, 9, 13, 27 for the control keys
  WM_MOUSEMOVE,  // wparam: MK_* bits; lparam: position in the presented page's coordinates
  WM_LBUTTONDOWN,
  WM_LBUTTONUP,
  WM_LBUTTONDBLCLK,
  WM_RBUTTONDOWN,
  WM_RBUTTONUP,
  WM_RBUTTONDBLCLK,
  WM_MBUTTONDOWN,
  WM_MBUTTONUP,
  WM_MBUTTONDBLCLK,
  WM_MOUSEWHEEL,  // wparam: MK_* bits, and the turn in the high 16 bits (120 a notch, forwards positive)
  WM_MOUSELEAVE,  // the pointer left the client area
  WM_IME_STARTCOMPOSITION,  // an input method began composing text
  WM_IME_ENDCOMPOSITION,    // the composition ended: its text (if any) came as WM_CHAR before this
  WM_USER = 0x400,          // first id free for the program's own messages
};

// WM_SIZE kinds.
constexpr uint32_t SIZE_RESTORED = 0;
constexpr uint32_t SIZE_MINIMIZED = 1;
constexpr uint32_t SIZE_MAXIMIZED = 2;

// Button and modifier bits of the mouse messages.
constexpr uint32_t MK_LBUTTON = 0x01;
constexpr uint32_t MK_RBUTTON = 0x02;
constexpr uint32_t MK_SHIFT = 0x04;
constexpr uint32_t MK_CONTROL = 0x08;
constexpr uint32_t MK_MBUTTON = 0x10;

// Key-message lparam bits besides the key number in bits 16-23.
constexpr uint32_t kKeyRepeatBit = 1u << 30;   // the key was down already
constexpr uint32_t kKeyReleaseBit = 1u << 31;  // the key went up
constexpr intptr_t MakeKeyParam(uint32_t keyNumber, bool repeat, bool release) {
  return static_cast<intptr_t>(1u | (keyNumber & 0xFF) << 16 | (repeat || release ? kKeyRepeatBit : 0) |
                               (release ? kKeyReleaseBit : 0));
}

// Two signed 16-bit values in the low 32 bits of an lparam.
constexpr intptr_t MakePointParam(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) & 0xFFFF)
                                                                         << 16);
}
constexpr int PointParamX(intptr_t lparam) {
  return static_cast<int16_t>(lparam & 0xFFFF);
}
constexpr int PointParamY(intptr_t lparam) {
  return static_cast<int16_t>((lparam >> 16) & 0xFFFF);
}

struct WindowMessage {
  Window* window;
  uint32_t message;
  uintptr_t wparam;
  intptr_t lparam;
};

// The most messages one event gives.
constexpr size_t kMaxMessagesPerEvent = 32;

// The messages of one event for the game's windows (none for events of other windows or of no interest).
// Key events also reach the keyboard devices, pointer events the window's pointer position.
size_t TranslateEvent(const SDL_Event& event, WindowMessage* messages, size_t capacity);

// Hands every pending event's messages to the procedure in order; returns the number of messages.
using WindowProcedure = intptr_t (*)(void* context, const WindowMessage& message);
uint32_t PumpWindowMessages(WindowProcedure procedure, void* context);
// Waits until an event is pending or the time has passed; the event stays queued. False on timeout.
bool WaitForWindowEvent(uint32_t milliseconds);

// Queues a message for the window, delivered by a later pump; false when events are not running.
bool PostWindowMessage(Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

}  // namespace platform
