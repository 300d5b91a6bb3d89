// Window messages from SDL's events.
#include "platform/window_messages.h"

#include <SDL.h>

#include <string>

#include "platform/key_numbers.h"
#include "platform/keyboard_device.h"
#include "platform/text_encoding.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"

namespace platform {
namespace {

// Buttons held, as the button events told them (pushed events do not reach SDL's own mouse state).
uint32_t gButtons = 0;
// The id of the window whose input method is composing (SDL's editing events), or 0.
uint32_t gComposing = 0;

// The posted-message event type is registered on the first call and reused after that, so
// TranslateEvent and PostWindowMessage agree on it. SDL returns (uint32_t)-1 when no type can be
// registered, and PostWindowMessage checks for that before pushing.
uint32_t PostedEventType() {
  static const uint32_t type = SDL_RegisterEvents(1);
  return type;
}

// Only the left, right and middle buttons have an MK_* bit. Any other button gives 0, and
// TranslateButtonEvent drops that event.
uint32_t ButtonBit(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MK_LBUTTON;
    case SDL_BUTTON_RIGHT:
      return MK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
      return MK_MBUTTON;
    default:
      return 0;
  }
}

// Builds the wparam of mouse messages from the buttons tracked in gButtons, plus Shift and
// Control. A key counts as held when GetKeyState returns a negative value.
uint32_t KeyFlags() {
  uint32_t flags = gButtons;
  if (GetKeyState(VK_SHIFT) < 0) flags |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) flags |= MK_CONTROL;
  return flags;
}

// 120 a notch, forwards positive.
uint32_t WheelTurn(const SDL_MouseWheelEvent& wheel) {
  // With SDL_MOUSEWHEEL_FLIPPED, SDL reports y inverted, so the sign is turned back: y = -2
  // flipped gives 2 notches, which is 240. A backward notch wraps as unsigned: -1 gives
  // 0xFFFFFF88, and its low 16 bits 0xFF88 read as -120 when taken as signed.
  const int32_t notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  return static_cast<uint32_t>(notches) * 120u;
}

// Collects messages up to the capacity.
class MessageList {
 public:
  // Writes into the caller's array. Messages past capacity are dropped without notice, and count()
  // stops at capacity.
  MessageList(WindowMessage* messages, size_t capacity) : messages_(messages), capacity_(capacity) {}
  void Add(Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (count_ < capacity_) messages_[count_++] = {window, message, wparam, lparam};
  }
  size_t count() const { return count_; }

 private:
  WindowMessage* messages_;
  size_t capacity_;
  size_t count_ = 0;
};

// WM_IME_ENDCOMPOSITION is sent only when the composing window is still found. gComposing is
// cleared in every case, so a call with no open composition adds nothing.
void EndComposition(MessageList* out) {
  if (Window* window = Window::FromId(gComposing)) out->Add(window, WM_IME_ENDCOMPOSITION, 0, 0);
  gComposing = 0;
}

void TranslateWindowEvent(const SDL_WindowEvent& event, Window* window, MessageList* out) {
  int width = 0, height = 0;
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      NoteWindowFocus(window);
      out->Add(window, WM_ACTIVATEAPP, 1, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      KeyboardDevice::LoseInput();
      // A composition open in this window is ended before WM_ACTIVATEAPP(0), so the procedure sees
      // the end of the composition before the loss of focus.
      if (gComposing == window->Id()) EndComposition(out);
      out->Add(window, WM_ACTIVATEAPP, 0, 0);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      out->Add(window, WM_SIZE, SIZE_MINIMIZED, 0);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // RESTORED and MAXIMIZED carry no size in data1 and data2, so all three cases read the
      // client size from the window. Only MAXIMIZED is reported as SIZE_MAXIMIZED; the other two
      // are SIZE_RESTORED.
      window->GetClientSize(&width, &height);
      out->Add(window, WM_SIZE, event.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED,
               MakePointParam(width, height));
      break;
    case SDL_WINDOWEVENT_MOVED:
      // data1 and data2 hold the window's new position. Each is packed into 16 bits.
      out->Add(window, WM_MOVE, 0, MakePointParam(event.data1, event.data2));
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      out->Add(window, WM_PAINT, 0, 0);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      out->Add(window, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      out->Add(window, WM_MOUSELEAVE, 0, 0);
      break;
    default:
      break;
  }
}

void TranslateKeyEvent(const SDL_KeyboardEvent& event, Window* window, MessageList* out) {
  NoteKeyModifiers(event.keysym.mod);
  const bool down = event.type == SDL_KEYDOWN;
  const KeyIdentity key = IdentifyKey(event.keysym.scancode, (event.keysym.mod & KMOD_NUM) != 0);
  // A scancode with no key number gives no message and reaches no device.
  if (key.keyNumber == 0) return;
  // The device sees changes only, as a keyboard reports them; the messages see the repeats too.
  if (!event.repeat) KeyboardDevice::Deliver(key.keyNumber, down);
  // Any key pressed while Alt is held, and Alt itself, gives a SYS message. For example, Alt+X
  // gives WM_SYSKEYDOWN and no WM_CHAR.
  const bool system = (event.keysym.mod & KMOD_ALT) != 0 || key.virtualKey == VK_MENU;
  const uint32_t message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  out->Add(window, message, key.virtualKey, MakeKeyParam(key.keyNumber, event.repeat != 0, !down));
  const uint32_t vk = key.virtualKey;
  // Only these four control keys give a WM_CHAR here, with wparam 8, 9, 13 or 27. Printable text
  // arrives through SDL's text events instead.
  if (down && !system && (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE)) {
    out->Add(window, WM_CHAR, vk, MakeKeyParam(key.keyNumber, event.repeat != 0, false));
  }
}

void TranslateTextEvent(const SDL_TextInputEvent& event, Window* window, MessageList* out) {
  // The UTF-8 text becomes Big5 bytes, and each byte is sent as its own WM_CHAR with lparam 1. A
  // double-byte character therefore arrives as two messages, lead byte first. A character Big5
  // lacks becomes "?".
  const std::string big5 = ConvertTextLossy(event.text, Encoding::kUtf8, Encoding::kBig5, "?");
  for (const char byte : big5) out->Add(window, WM_CHAR, static_cast<uint8_t>(byte), 1);
  // The composed text has arrived: the composition is over.
  EndComposition(out);
}

// Text being composed begins a composition; empty text (cancelled) ends it.
void TranslateEditingEvent(const SDL_TextEditingEvent& event, Window* window, MessageList* out) {
  // Empty editing text means the composition was cancelled.
  if (event.text[0] == '\0') {
    EndComposition(out);
  } else if (gComposing != window->Id()) {
    EndComposition(out);
    out->Add(window, WM_IME_STARTCOMPOSITION, 0, 0);
    gComposing = window->Id();
  }
}

// A client position in the coordinates of the surface presented in the window.
intptr_t PointerParam(Window* window, int x, int y) {
  // Converts the point in place, hands the converted point to NotePointer, then packs it.
  window->WindowToSurface(&x, &y);
  window->NotePointer(x, y);
  return MakePointParam(x, y);
}

void TranslateButtonEvent(const SDL_MouseButtonEvent& event, Window* window, MessageList* out) {
  const uint32_t bit = ButtonBit(event.button);
  if (bit == 0) return;
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  // gButtons is updated before KeyFlags runs. The down message therefore includes the pressed
  // button's bit, and the up message no longer has it.
  gButtons = down ? gButtons | bit : gButtons & ~bit;
  // Down, up and double-click ids follow one another for each button.
  const uint32_t first = bit == MK_LBUTTON   ? WM_LBUTTONDOWN
                         : bit == MK_RBUTTON ? WM_RBUTTONDOWN
                                             : WM_MBUTTONDOWN;
  // Up is down + 1 and double click is down + 2. For example, a right-button down with clicks == 2
  // gives WM_RBUTTONDOWN + 2, which is WM_RBUTTONDBLCLK. With clicks == 3 it gives a plain down.
  const uint32_t message = !down ? first + 1 : event.clicks == 2 ? first + 2 : first;
  out->Add(window, message, KeyFlags(), PointerParam(window, event.x, event.y));
}

}  // namespace

size_t TranslateEvent(const SDL_Event& event, WindowMessage* messages, size_t capacity) {
  MessageList out(messages, capacity);
  if (event.type == SDL_QUIT) {
    // SDL_QUIT names no window, so WM_CLOSE goes to the active window. If no window is active, no
    // message is sent.
    if (Window* active = Window::Active()) out.Add(active, WM_CLOSE, 0, 0);
    return out.count();
  }
  uint32_t windowId = 0;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      windowId = event.window.windowID;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      windowId = event.key.windowID;
      break;
    case SDL_TEXTINPUT:
      windowId = event.text.windowID;
      break;
    case SDL_TEXTEDITING:
      windowId = event.edit.windowID;
      break;
    case SDL_MOUSEMOTION:
      windowId = event.motion.windowID;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      windowId = event.button.windowID;
      break;
    case SDL_MOUSEWHEEL:
      windowId = event.wheel.windowID;
      break;
    default:
      // The posted type is only known at run time, so it cannot be a case label.
      if (event.type == PostedEventType()) windowId = event.user.windowID;
      break;
  }
  Window* window = Window::FromId(windowId);
  // An event whose window id is not found gives no message.
  if (!window) return 0;
  int x = 0, y = 0;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window, window, &out);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKeyEvent(event.key, window, &out);
      break;
    case SDL_TEXTINPUT:
      TranslateTextEvent(event.text, window, &out);
      break;
    case SDL_TEXTEDITING:
      TranslateEditingEvent(event.edit, window, &out);
      break;
    case SDL_MOUSEMOTION:
      out.Add(window, WM_MOUSEMOVE, KeyFlags(), PointerParam(window, event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateButtonEvent(event.button, window, &out);
      break;
    case SDL_MOUSEWHEEL:
      // The wheel event's own position is not used; the point comes from window->GetPointer. For
      // example, one forward notch with Shift held gives wparam 120 << 16 | MK_SHIFT, which is
      // 0x00780004.
      window->GetPointer(&x, &y);
      out.Add(window, WM_MOUSEWHEEL, KeyFlags() | (WheelTurn(event.wheel) & 0xFFFF) << 16,
              MakePointParam(x, y));
      break;
    default:
      // Unpacks the message that PostWindowMessage stored in code, data1 and data2.
      out.Add(window, static_cast<uint32_t>(event.user.code), reinterpret_cast<uintptr_t>(event.user.data1),
              reinterpret_cast<intptr_t>(event.user.data2));
      break;
  }
  return out.count();
}

uint32_t PumpWindowMessages(WindowProcedure procedure, void* context) {
  uint32_t handled = 0;
  SDL_Event event;
  // Holds one event's messages and is refilled for each event.
  WindowMessage messages[kMaxMessagesPerEvent];
  while (SDL_PollEvent(&event)) {
    const size_t count = TranslateEvent(event, messages, kMaxMessagesPerEvent);
    // Each event's messages reach the procedure before the next event is polled. The procedure's
    // return value is ignored, and handled counts messages, not events.
    for (size_t i = 0; i < count; ++i, ++handled) procedure(context, messages[i]);
  }
  return handled;
}

bool WaitForWindowEvent(uint32_t milliseconds) {
  // A null event pointer leaves the event in the queue. SDL returns 1 when an event is pending,
  // and 0 on timeout or error.
  return SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds)) == 1;
}

bool PostWindowMessage(Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  // The first call here may also register the type.
  if (!window || !SDL_WasInit(SDL_INIT_EVENTS) || PostedEventType() == static_cast<uint32_t>(-1))
    return false;
  SDL_Event event{};
  event.type = PostedEventType();
  event.user.windowID = window->Id();
  event.user.code = static_cast<int32_t>(message);
  event.user.data1 = reinterpret_cast<void*>(wparam);
  event.user.data2 = reinterpret_cast<void*>(lparam);
  // SDL_PushEvent returns 1 when the event was queued. It returns 0 when a filter dropped it, and
  // a negative value on error.
  return SDL_PushEvent(&event) == 1;
}

}  // namespace platform
