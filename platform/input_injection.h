// Input events made by the program itself (the harness's scripted input): they travel SDL's queue and the
// same translation as real input.
#pragma once

#include <cstdint>

namespace platform {

class Window;

// Modifier bits of InjectKey.
constexpr uint32_t kInjectShift = 0x1;
constexpr uint32_t kInjectControl = 0x2;
constexpr uint32_t kInjectAlt = 0x4;

// A key by its SDL scancode name ("Escape", "F4", "Return", "A"); false for an unknown name or without
// events.
bool InjectKey(Window* window, const char* keyName, bool down, uint32_t modifiers);
// Typed text in UTF-8 (as an input method delivers it).
bool InjectText(Window* window, const char* utf8);
// The window gaining (true) or losing the input focus.
bool InjectFocus(Window* window, bool gained);
// Mouse buttons of InjectMouseButton.
enum class InjectedButton { kLeft, kRight };
// The pointer moved to (x, y) of the window's client area.
bool InjectMouseMove(Window* window, int32_t x, int32_t y);
// A button going down or up at (x, y).
// clicks: 2 for the second press of a double click.
bool InjectMouseButton(Window* window, InjectedButton button, bool down, int32_t x, int32_t y,
                       uint8_t clicks = 1);
// The wheel turned by notches (forwards positive).
bool InjectMouseWheel(Window* window, int32_t notches);
// The user asking the window to close.
bool InjectClose(Window* window);

}  // namespace platform
