// SDL events, pushed as the system would send them, arriving as window messages, key numbers and
// virtual keys, and reaching the keyboard device.
#include "platform/window_messages.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_numbers.h"
#include "platform/keyboard_device.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"

namespace {

using namespace platform;

// Each test gets a 64 x 48 window and an empty list of received messages. Pushed SDL events reach
// received_ only when Pump drains the queue through Collect.
class WindowMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = Window::Create("messages", 64, 48, &error);
    ASSERT_TRUE(window_) << error;
    // Pumping and then clearing drops the window's creation messages, so a test sees only the
    // messages its own events cause.
    Pump();  // the window's own events of being made
    received_.clear();
  }

  // A plain function with a void* context is what PumpWindowMessages takes, so this is static and
  // finds the fixture through context. It returns 0 for every message.
  static intptr_t Collect(void* context, const WindowMessage& message) {
    static_cast<WindowMessagesTest*>(context)->received_.push_back(message);
    return 0;
  }
  void Pump() { PumpWindowMessages(&WindowMessagesTest::Collect, this); }

  // Builds a key event addressed to the fixture's window and queues it with SDL_PushEvent; nothing
  // is delivered until the next pump. A failing ASSERT here ends only this helper, not the test.
  void PushKey(SDL_Scancode scancode, bool down, uint16_t modifiers = 0, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window_->Id();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  // A clicks value of 2 is what makes the second left press in the mouse test arrive as
  // WM_LBUTTONDBLCLK.
  void PushButton(uint8_t button, bool down, int x, int y, uint8_t clicks = 1) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window_->Id();
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  // A windowId of 0 means the fixture's window. Any other id addresses a window that is not ours,
  // whose events must be dropped.
  void PushWindowEvent(SDL_WindowEventID id, uint32_t windowId = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId ? windowId : window_->Id();
    event.window.event = id;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  // The received messages of interest, without paint and move messages of the system's own.
  std::vector<WindowMessage> Messages() {
    // Pumps, then filters. Clearing received_ afterwards means each call returns only the messages
    // that arrived since the previous call.
    Pump();
    std::vector<WindowMessage> kept;
    for (const WindowMessage& message : received_) {
      if (message.message != WM_PAINT && message.message != WM_MOVE) kept.push_back(message);
    }
    received_.clear();
    return kept;
  }

  std::unique_ptr<Window> window_;
  std::vector<WindowMessage> received_;
};

// The scancode and modifiers are pushed. keyNumber is expected in bits 16..23 of lparam, and
// virtualKey in wparam.
struct KeyCase {
  SDL_Scancode scancode;
  uint16_t modifiers;
  uint32_t keyNumber;
  uint32_t virtualKey;
};

TEST_F(WindowMessagesTest, KeysArriveWithTheirVirtualKeyAndKeyNumber) {
  // Shift leaves the virtual key of A as 'A'. Keypad 7 is VK_HOME without KMOD_NUM and VK_NUMPAD0
  // + 7 with it, keeping key number 0x47 either way. Keypad Enter and Home have key numbers of
  // their own, distinct from the main keys.
  const KeyCase cases[] = {
      {SDL_SCANCODE_A, 0, 0x1E, 'A'},
      {SDL_SCANCODE_A, KMOD_LSHIFT, 0x1E, 'A'},
      {SDL_SCANCODE_1, 0, 0x02, '1'},
      {SDL_SCANCODE_SLASH, 0, 0x35, '/'},
      {SDL_SCANCODE_ESCAPE, 0, 0x01, VK_ESCAPE},
      {SDL_SCANCODE_F1, 0, 0x3B, VK_F1},
      {SDL_SCANCODE_F12, 0, 0x58, VK_F1 + 11},
      {SDL_SCANCODE_KP_7, 0, 0x47, VK_HOME},
      {SDL_SCANCODE_KP_7, KMOD_NUM, 0x47, VK_NUMPAD0 + 7},
      {SDL_SCANCODE_KP_ENTER, 0, 0x9C, VK_RETURN},
      {SDL_SCANCODE_HOME, 0, 0xC7, VK_HOME},
      {SDL_SCANCODE_DELETE, 0, 0xD3, VK_DELETE},
      {SDL_SCANCODE_RCTRL, 0, 0x9D, VK_CONTROL},
      {SDL_SCANCODE_APPLICATION, 0, 0xDD, VK_APPS},
  };
  for (const KeyCase& c : cases) {
    PushKey(c.scancode, true, c.modifiers);
    PushKey(c.scancode, false, c.modifiers);
    const auto messages = Messages();
    // Only the first and last messages are checked, because a key can bring a WM_CHAR between its
    // down and up, as Return does in the next test.
    ASSERT_GE(messages.size(), 2u) << c.scancode;
    EXPECT_EQ(messages.front().message, WM_KEYDOWN) << c.scancode;
    EXPECT_EQ(messages.front().wparam, c.virtualKey) << c.scancode;
    EXPECT_EQ((messages.front().lparam >> 16) & 0xFF, c.keyNumber) << c.scancode;
    // The release bit is clear on the key-down message and set on the key-up.
    EXPECT_EQ(messages.front().lparam & kKeyReleaseBit, 0) << c.scancode;
    EXPECT_EQ(messages.back().message, WM_KEYUP) << c.scancode;
    EXPECT_NE(messages.back().lparam & kKeyReleaseBit, 0) << c.scancode;
    EXPECT_EQ(messages.back().window, window_.get());
  }
}

TEST_F(WindowMessagesTest, AltMakesSystemKeysAndControlKeysTypeCharacters) {
  // F4 held with left Alt becomes a WM_SYSKEYDOWN with no character.
  PushKey(SDL_SCANCODE_F4, true, KMOD_LALT);
  PushKey(SDL_SCANCODE_RETURN, true);
  PushKey(SDL_SCANCODE_RETURN, true, 0, true);
  // The expected five messages show that an unknown scancode yields nothing. Return yields
  // WM_KEYDOWN plus WM_CHAR 0x0D, and its repeat yields the same pair again.
  PushKey(SDL_SCANCODE_UNKNOWN, true);
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages[0].message, WM_SYSKEYDOWN);
  EXPECT_EQ(messages[0].wparam, VK_F1 + 3);
  EXPECT_EQ(messages[1].message, WM_KEYDOWN);
  EXPECT_EQ(messages[2].message, WM_CHAR);
  EXPECT_EQ(messages[2].wparam, 0x0Du);
  EXPECT_EQ(messages[3].message, WM_KEYDOWN);
  EXPECT_NE(messages[3].lparam & kKeyRepeatBit, 0);  // a held key repeats
  EXPECT_EQ(messages[4].message, WM_CHAR);
}

TEST_F(WindowMessagesTest, TypedTextArrivesAsBig5Bytes) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.windowID = window_->Id();
  // The UTF-8 text is delivered as Big5, one WM_CHAR per byte: 'a', then both bytes of the pair.
  SDL_strlcpy(event.text.text, "a\xE4\xB8\xAD", sizeof(event.text.text));  // "a" and 中 (middle)
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].wparam, uintptr_t{'a'});
  EXPECT_EQ(messages[1].wparam, 0xA4u);  // 中 is A4 A4 in Big5
  EXPECT_EQ(messages[2].wparam, 0xA4u);
  for (const auto& message : messages) EXPECT_EQ(message.message, WM_CHAR);
}

TEST_F(WindowMessagesTest, InputMethodCompositionBeginsAndEndsAroundItsText) {
  auto edit = [&](const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    event.edit.windowID = window_->Id();
    SDL_strlcpy(event.edit.text, utf8, sizeof(event.edit.text));
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  };
  // Reduces the filtered messages to their ids, so a whole sequence can be compared at once.
  auto messageIds = [&]() {
    std::vector<uint32_t> ids;
    for (const auto& message : Messages()) ids.push_back(message.message);
    return ids;
  };
  // Composing "zh" then "zhong" begins once; the chosen 中 (middle) comes as two Big5 bytes, then the end.
  edit("zh");
  // A composition is already open, so this second edit begins nothing new.
  edit("zhong");
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = window_->Id();
  SDL_strlcpy(text.text.text, "\xE4\xB8\xAD", sizeof(text.text.text));
  ASSERT_EQ(SDL_PushEvent(&text), 1);
  EXPECT_EQ(messageIds(),
            (std::vector<uint32_t>{WM_IME_STARTCOMPOSITION, WM_CHAR, WM_CHAR, WM_IME_ENDCOMPOSITION}));
  // Plain typing outside a composition ends nothing; a cancelled composition (empty text) ends it, once;
  // so does losing the focus.
  SDL_strlcpy(text.text.text, "a", sizeof(text.text.text));
  ASSERT_EQ(SDL_PushEvent(&text), 1);
  edit("x");
  // Traced: "a" gives WM_CHAR alone, "x" begins a composition, the first empty edit ends it, and
  // the second empty edit finds none open and adds nothing.
  edit("");
  edit("");
  EXPECT_EQ(messageIds(), (std::vector<uint32_t>{WM_CHAR, WM_IME_STARTCOMPOSITION, WM_IME_ENDCOMPOSITION}));
  edit("y");
  // Losing the focus mid-composition ends the composition before WM_ACTIVATEAPP arrives.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(messageIds(),
            (std::vector<uint32_t>{WM_IME_STARTCOMPOSITION, WM_IME_ENDCOMPOSITION, WM_ACTIVATEAPP}));
}

TEST_F(WindowMessagesTest, MouseButtonsMovesAndWheel) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = window_->Id();
  motion.motion.x = 10;
  motion.motion.y = 20;
  ASSERT_EQ(SDL_PushEvent(&motion), 1);
  PushButton(SDL_BUTTON_LEFT, true, 11, 21);
  PushButton(SDL_BUTTON_LEFT, false, 11, 21);
  PushButton(SDL_BUTTON_LEFT, true, 11, 21, 2);
  PushButton(SDL_BUTTON_RIGHT, true, 12, 22);
  PushButton(SDL_BUTTON_MIDDLE, true, 13, 23);
  PushButton(SDL_BUTTON_MIDDLE, false, 13, 23);
  PushButton(SDL_BUTTON_RIGHT, false, 12, 22);
  PushButton(SDL_BUTTON_LEFT, false, 11, 21);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = window_->Id();
  wheel.wheel.y = -1;
  ASSERT_EQ(SDL_PushEvent(&wheel), 1);
  PushWindowEvent(SDL_WINDOWEVENT_LEAVE);

  struct Expected {
    uint32_t message;
    uint32_t keyFlags;
    int x, y;
  };
  // wparam holds the buttons still down after each event: the left press carries MK_LBUTTON and
  // its release carries 0. The press pushed with clicks 2 arrives as WM_LBUTTONDBLCLK.
  const Expected expected[] = {
      {WM_MOUSEMOVE, 0, 10, 20},
      {WM_LBUTTONDOWN, MK_LBUTTON, 11, 21},
      {WM_LBUTTONUP, 0, 11, 21},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, 11, 21},
      {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 12, 22},
      {WM_MBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_MBUTTON, 13, 23},
      {WM_MBUTTONUP, MK_LBUTTON | MK_RBUTTON, 13, 23},
      {WM_RBUTTONUP, MK_LBUTTON, 12, 22},
      {WM_LBUTTONUP, 0, 11, 21},
  };
  const auto messages = Messages();
  // Two more messages follow the table: the wheel and the leave.
  ASSERT_EQ(messages.size(), std::size(expected) + 2);
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(messages[i].message, expected[i].message) << i;
    EXPECT_EQ(messages[i].wparam, expected[i].keyFlags) << i;
    EXPECT_EQ(PointParamX(messages[i].lparam), expected[i].x) << i;
    EXPECT_EQ(PointParamY(messages[i].lparam), expected[i].y) << i;
  }
  const WindowMessage& turned = messages[std::size(expected)];
  EXPECT_EQ(turned.message, WM_MOUSEWHEEL);
  // The wheel turn sits in the high 16 bits of wparam, so one step down (y = -1) gives -120. The
  // wheel event carries no position, so its x of 11 is the last button position.
  EXPECT_EQ(static_cast<int16_t>(turned.wparam >> 16), -120);
  EXPECT_EQ(PointParamX(turned.lparam), 11);
  EXPECT_EQ(messages.back().message, WM_MOUSELEAVE);
  int x = 0, y = 0;
  // The last known pointer is where the final button event put it.
  ASSERT_TRUE(window_->GetPointer(&x, &y));
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 21);
}

TEST_F(WindowMessagesTest, ActivationMinimiseCloseAndOtherWindows) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // The restore arrives as WM_SIZE carrying the client size 64 x 48 in lparam.
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, window_->Id() + 100);  // not one of ours
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  // The posted message arrives after the SDL events pushed before it, with wparam and lparam
  // unchanged, including the negative lparam.
  ASSERT_TRUE(PostWindowMessage(window_.get(), WM_USER + 5, 7, -9));
  const auto messages = Messages();
  // Six messages: the focus loss for the foreign window id is dropped.
  ASSERT_EQ(messages.size(), 6u);
  EXPECT_EQ(messages[0].message, WM_ACTIVATEAPP);
  EXPECT_EQ(messages[0].wparam, 0u);
  EXPECT_EQ(messages[1].message, WM_SIZE);
  EXPECT_EQ(messages[1].wparam, SIZE_MINIMIZED);
  EXPECT_EQ(messages[2].message, WM_SIZE);
  EXPECT_EQ(messages[2].wparam, SIZE_RESTORED);
  EXPECT_EQ(PointParamX(messages[2].lparam), 64);
  EXPECT_EQ(PointParamY(messages[2].lparam), 48);
  EXPECT_EQ(messages[3].message, WM_ACTIVATEAPP);
  EXPECT_EQ(messages[3].wparam, 1u);
  EXPECT_EQ(messages[4].message, WM_CLOSE);
  EXPECT_EQ(messages[5].message, WM_USER + 5);
  EXPECT_EQ(messages[5].wparam, 7u);
  EXPECT_EQ(messages[5].lparam, -9);
}

TEST_F(WindowMessagesTest, QuitClosesTheActiveWindow) {
  SDL_Event quit{};
  // SDL_QUIT names no window; it becomes WM_CLOSE to the active window.
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, WM_CLOSE);
  EXPECT_EQ(messages[0].window, window_.get());
}

TEST_F(WindowMessagesTest, KeyboardDeviceBuffersChangesAndLosesInput) {
  auto device = KeyboardDevice::Create();
  KeyDeviceEvent events[KeyboardDevice::kBufferSize + 8];
  uint32_t count = 0;
  // Reads fail with kNotAcquired until Acquire succeeds.
  EXPECT_EQ(device->Read(events, 8, &count), KeyReadResult::kNotAcquired);
  ASSERT_TRUE(device->Acquire());
  PushKey(SDL_SCANCODE_B, true);
  PushKey(SDL_SCANCODE_B, true, 0, true);  // repeats are not changes
  PushKey(SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT);
  // The device is fed as messages are pumped, so Messages() must run before its state or buffer is
  // read.
  Messages();
  uint8_t state[KeyboardDevice::kKeyCount];
  device->GetState(state);
  // A pressed key reads 0x80 at its key number; B is 0x30.
  EXPECT_EQ(state[0x30], 0x80);
  EXPECT_EQ(state[kKeyLeftShift], 0x80);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  ASSERT_EQ(device->Read(events, 8, &count), KeyReadResult::kOk);
  // Two changes, not three, because the repeated B is not counted.
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(events[0].keyNumber, 0x30u);
  EXPECT_EQ(events[0].data, 0x80u);
  EXPECT_EQ(events[1].keyNumber, uint32_t{kKeyLeftShift});

  // More changes than the buffer holds: the later ones are dropped.
  for (uint32_t i = 0; i < KeyboardDevice::kBufferSize / 2 + 2; ++i) {
    PushKey(SDL_SCANCODE_C, true, KMOD_CAPS);
    PushKey(SDL_SCANCODE_C, false, KMOD_CAPS);
  }
  Messages();
  // No shift key-up was pushed, yet VK_SHIFT reads as up once the later events carry only
  // KMOD_CAPS. Bit 0 of VK_CAPITAL reports the toggle.
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  ASSERT_EQ(device->Read(events, std::size(events), &count), KeyReadResult::kOk);
  EXPECT_EQ(count, KeyboardDevice::kBufferSize);

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Messages();
  // Losing the focus makes the next Read return kInputLost and clears the key state.
  EXPECT_EQ(device->Read(events, 8, &count), KeyReadResult::kInputLost);
  device->GetState(state);
  EXPECT_EQ(state[0x30], 0);
  ASSERT_TRUE(device->Acquire());
  // After acquiring again, the buffer starts empty.
  EXPECT_EQ(device->Read(events, 8, &count), KeyReadResult::kOk);
  EXPECT_EQ(count, 0u);
}

}  // namespace
