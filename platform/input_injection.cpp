// Input events made by the program itself.
#include "platform/input_injection.h"

#include <SDL.h>

#include <cstring>

#include "platform/window.h"

namespace platform {
namespace {

// Without SDL's event subsystem nothing is queued and injection returns false.
bool Push(SDL_Event* event) {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  // SDL_PushEvent returns 1 when queued, 0 when a filter drops the event and a negative value on
  // error.
  return SDL_PushEvent(event) == 1;
}

bool PushWindowEvent(Window* window, SDL_WindowEventID id) {
  if (!window) return false;
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  // The window's id routes the event to that window as it would route real input.
  event.window.windowID = window->Id();
  event.window.event = static_cast<uint8_t>(id);
  return Push(&event);
}

}  // namespace

bool InjectKey(Window* window, const char* keyName, bool down, uint32_t modifiers) {
  if (!window || !keyName) return false;
  // Names follow SDL's scancode names; an unknown name gives SDL_SCANCODE_UNKNOWN and nothing is
  // pushed.
  const SDL_Scancode scancode = SDL_GetScancodeFromName(keyName);
  if (scancode == SDL_SCANCODE_UNKNOWN) return false;
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = window->Id();
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  // The key code comes from the current keyboard layout for that scancode.
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  uint16_t mod = KMOD_NONE;
  // Each modifier bit maps to its left-hand key, so code checking a right-hand modifier sees none.
  if (modifiers & kInjectShift) mod |= KMOD_LSHIFT;
  if (modifiers & kInjectControl) mod |= KMOD_LCTRL;
  if (modifiers & kInjectAlt) mod |= KMOD_LALT;
  event.key.keysym.mod = mod;
  return Push(&event);
}

bool InjectText(Window* window, const char* utf8) {
  // The text and its terminator must fit SDL's fixed text buffer of 32 bytes, so at most 31 bytes
  // are accepted.
  if (!window || !utf8 || std::strlen(utf8) >= sizeof(SDL_TextInputEvent::text)) return false;
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.windowID = window->Id();
  std::strcpy(event.text.text, utf8);
  return Push(&event);
}

bool InjectFocus(Window* window, bool gained) {
  return PushWindowEvent(window, gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

bool InjectMouseMove(Window* window, int32_t x, int32_t y) {
  if (!window) return false;
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = window->Id();
  // The relative motion fields stay zero.
  event.motion.x = x;
  event.motion.y = y;
  return Push(&event);
}

bool InjectMouseButton(Window* window, InjectedButton button, bool down, int32_t x, int32_t y,
                       uint8_t clicks) {
  if (!window) return false;
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = window->Id();
  event.button.button = button == InjectedButton::kLeft ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  // clicks is passed through unchecked; 2 marks the second press of a double click.
  event.button.clicks = clicks;
  event.button.x = x;
  event.button.y = y;
  return Push(&event);
}

bool InjectMouseWheel(Window* window, int32_t notches) {
  if (!window) return false;
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = window->Id();
  // Only vertical scrolling is produced; with the normal direction a positive count scrolls
  // forwards.
  event.wheel.y = notches;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return Push(&event);
}

bool InjectClose(Window* window) {
  return PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
}

}  // namespace platform
