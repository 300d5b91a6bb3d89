// The keyboard's ring and translation, fed by SDL key events pushed as the system would send them, and the
// window-message hooks.
#include "engine/input/keyboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/sys_event.h"
#include "engine/display/app_active.h"
#include "engine/display/message_hooks.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace {

using namespace engine;

// Fixture for the keyboard tests. It creates a small window, then a keyboard that registers itself
// in the global gKeyboardObj, and it routes window messages through the cMESSAGE hook chain. Tests
// push SDL events, pump them, then call Poll or Tick.
class KeyboardTest : public ::testing::Test {
 protected:
  // The window must exist before the keyboard is built. The assertion checks that the constructor
  // published the new object in gKeyboardObj. The final Pump drains messages left over from window
  // creation, so no test starts with stray input.
  void SetUp() override {
    std::string error;
    window_ = platform::Window::Create("keys", 32, 32, &error);
    ASSERT_TRUE(window_) << error;
    keyboard_ = std::make_unique<cKEYBOARD>();
    ASSERT_EQ(gKeyboardObj, keyboard_.get());
    Pump();
  }
  // Destroying the keyboard must clear gKeyboardObj. gAppActive is a global that one test sets to
  // 0, so it is put back to 1 here for the tests that follow.
  void TearDown() override {
    keyboard_.reset();
    EXPECT_EQ(gKeyboardObj, nullptr);
    gAppActive = 1;
  }
  // Adapts PumpWindowMessages' callback to cMESSAGE::Dispatch, so every pumped message goes
  // through the registered hooks. The user pointer is ignored.
  static intptr_t Dispatch(void*, const platform::WindowMessage& message) {
    return cMESSAGE::Dispatch(message.window, message.message, message.wparam, message.lparam);
  }
  void Pump() { platform::PumpWindowMessages(&Dispatch, nullptr); }
  // Pushes a key-down and then a key-up with the same scancode and modifier mask. Each call is
  // therefore a complete tap that lands between two polls.
  void Press(SDL_Scancode scancode, uint16_t modifiers = 0) {
    for (const bool down : {true, false}) {
      SDL_Event event{};
      event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      event.key.windowID = window_->Id();
      event.key.keysym.scancode = scancode;
      event.key.keysym.mod = modifiers;
      ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
  }
  // Drains the ring until GetKey returns 0. Because 0 ends the loop, a stored code of 0 would be
  // indistinguishable from an empty ring.
  std::vector<uint32_t> Keys() {
    std::vector<uint32_t> keys;
    while (const uint32_t key = keyboard_->GetKey()) keys.push_back(key);
    return keys;
  }

  // Declared first, so it is built before clock_ and the keyboard. Tests advance it by hand to
  // make timers run.
  platform::VirtualClock time_{0};
  // Tick runs whatever timers are due. TimerPollsOnlyWhileActive uses it to trigger the keyboard's
  // timed poll.
  cSYSEVENT clock_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<cKEYBOARD> keyboard_;
};

// A pushed 0 reads back as 0, the same as an empty ring. Of 32 pushes only 31 are kept: the 32nd
// is dropped and LastKey stays 31. The kept codes come out first-in first-out, followed by 0.
TEST_F(KeyboardTest, RingHoldsThirtyOneCodes) {
  keyboard_->PushKey(0);
  EXPECT_EQ(keyboard_->GetKey(), 0u);
  for (uint32_t code = 1; code <= 32; ++code) keyboard_->PushKey(code);
  EXPECT_EQ(keyboard_->LastKey, 31u);
  std::vector<uint32_t> expected;
  for (uint32_t code = 1; code <= 31; ++code) expected.push_back(code);
  EXPECT_EQ(Keys(), expected);
  EXPECT_EQ(keyboard_->GetKey(), 0u);
}

// One translation case: a scancode, the SDL modifier mask sent with it, and the single code the
// ring should then hold.
struct KeyCase {
  SDL_Scancode scancode;
  uint16_t modifiers;
  uint32_t code;
};

TEST_F(KeyboardTest, KeysBecomeTheirCodes) {
  // Caps Lock and Shift cancel each other for letters only: '/' with Caps stays '/'. Keypad keys
  // give navigation codes without Num Lock and characters with it. The Home key gives kKeyHome
  // whether or not Num Lock is on. F11 is one above F10, and F15 four above F11.
  const KeyCase cases[] = {
      {SDL_SCANCODE_A, 0, 'a'},
      {SDL_SCANCODE_A, KMOD_LSHIFT, 'A'},
      {SDL_SCANCODE_A, KMOD_CAPS, 'A'},
      {SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT, 'a'},
      {SDL_SCANCODE_1, 0, '1'},
      {SDL_SCANCODE_1, KMOD_LSHIFT, '!'},
      {SDL_SCANCODE_LEFTBRACKET, KMOD_LSHIFT, '{'},
      {SDL_SCANCODE_SLASH, KMOD_CAPS, '/'},
      {SDL_SCANCODE_KP_7, 0, kKeyHome},
      {SDL_SCANCODE_KP_7, KMOD_NUM, '7'},
      {SDL_SCANCODE_KP_5, 0, kKeyPad5},
      {SDL_SCANCODE_KP_PERIOD, KMOD_NUM, '.'},
      {SDL_SCANCODE_KP_MINUS, KMOD_NUM, '-'},
      {SDL_SCANCODE_KP_ENTER, 0, kKeyEnter},
      {SDL_SCANCODE_RETURN, 0, kKeyEnter},
      {SDL_SCANCODE_ESCAPE, 0, kKeyEscape},
      {SDL_SCANCODE_F1, 0, kKeyF1},
      {SDL_SCANCODE_F10, 0, 0xD2},
      {SDL_SCANCODE_F11, 0, 0xD3},
      {SDL_SCANCODE_F15, 0, 0xD7},
      {SDL_SCANCODE_HOME, KMOD_NUM, kKeyHome},
      {SDL_SCANCODE_DELETE, 0, kKeyDelete},
      {SDL_SCANCODE_LEFT, 0, kKeyLeft},
      {SDL_SCANCODE_UP, 0, kKeyUp},
      {SDL_SCANCODE_RIGHT, 0, kKeyRight},
      {SDL_SCANCODE_DOWN, 0, kKeyDown},
      {SDL_SCANCODE_TAB, 0, kKeyTab},
      {SDL_SCANCODE_PAGEDOWN, 0, kKeyPageDown},
      {SDL_SCANCODE_RCTRL, 0, kKeyControl},
      {SDL_SCANCODE_RSHIFT, 0, kKeyShift},
      {SDL_SCANCODE_RALT, 0, kKeyAlt},
      {SDL_SCANCODE_LGUI, 0, kKeyWindows},
      {SDL_SCANCODE_APPLICATION, 0, kKeyApplication},
      {SDL_SCANCODE_PRINTSCREEN, 0, kKeyPrintScreen},
  };
  // Each tap is pumped to the window and then polled. Exactly one code is expected, so the key-up
  // adds nothing to the ring.
  for (const KeyCase& c : cases) {
    Press(c.scancode, c.modifiers);
    Pump();
    keyboard_->Poll();
    EXPECT_EQ(Keys(), std::vector<uint32_t>{c.code}) << c.scancode;
  }
  Press(SDL_SCANCODE_PAUSE);  // a key without a code
  Pump();
  keyboard_->Poll();
  EXPECT_TRUE(Keys().empty());
}

// After 200 ms the timer is due. While gAppActive is 0 the tick does not poll, so the pushed Q
// stays out of the ring. After reactivation the next tick delivers 'q'. The tap keeps slot 0x10
// down until EndFrame.
TEST_F(KeyboardTest, TimerPollsOnlyWhileActive) {
  Press(SDL_SCANCODE_Q);
  Pump();
  gAppActive = 0;
  time_.Advance(200);
  clock_.Tick();
  EXPECT_EQ(keyboard_->GetKey(), 0u);
  gAppActive = 1;
  time_.Advance(200);
  clock_.Tick();
  EXPECT_EQ(keyboard_->GetKey(), uint32_t{'q'});
  keyboard_->EndFrame();
  EXPECT_EQ(keyboard_->KeyState[0x10], 0);  // released again once a frame has seen it
}

// Only a key-down is sent, so slot 0x1C reads 0x80 (held) and slot 0x01, which no event touched,
// stays 0.
TEST_F(KeyboardTest, KeyStateFollowsTheKeysHeld) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = window_->Id();
  event.key.keysym.scancode = SDL_SCANCODE_RETURN;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  Pump();
  keyboard_->Poll();
  EXPECT_EQ(keyboard_->KeyState[0x1C], 0x80);
  EXPECT_EQ(keyboard_->KeyState[0x01], 0);
}

TEST_F(KeyboardTest, AKeyTappedBetweenTwoPollsStaysDownUntilAFrameHasSeenIt) {
  // Down and up in one poll: one code, and the key down for the frame that comes next, then up.
  Press(SDL_SCANCODE_T);
  Pump();
  keyboard_->Poll();
  EXPECT_EQ(Keys(), std::vector<uint32_t>{'t'});
  EXPECT_EQ(keyboard_->KeyState[0x14], 0x80);
  // A poll with no new events must not release a tapped key that no frame has seen yet.
  keyboard_->Poll();  // a poll with nothing new keeps it
  EXPECT_EQ(keyboard_->KeyState[0x14], 0x80);
  keyboard_->EndFrame();
  EXPECT_EQ(keyboard_->KeyState[0x14], 0);
  // A second EndFrame changes nothing. The tap produced exactly one code, already drained.
  keyboard_->EndFrame();
  EXPECT_EQ(keyboard_->KeyState[0x14], 0);
  EXPECT_TRUE(Keys().empty());
  // A key still held stays down after the frame; a held key the game cleared stays cleared.
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = window_->Id();
  event.key.keysym.scancode = SDL_SCANCODE_RETURN;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  Press(SDL_SCANCODE_ESCAPE);
  Pump();
  keyboard_->Poll();
  EXPECT_EQ(keyboard_->KeyState[0x01], 0x80);
  // The game clears Return's slot itself. EndFrame leaves it cleared even though the key is still
  // physically down.
  keyboard_->KeyState[0x1C] = 0;
  keyboard_->EndFrame();
  EXPECT_EQ(keyboard_->KeyState[0x01], 0);
  EXPECT_EQ(keyboard_->KeyState[0x1C], 0);
}

// W is tapped and focus is lost before the poll. The poll finds its input gone, acquires the
// device again and discards W. Reacquire also empties the ring and resets LastKey, so keys pressed
// afterwards arrive normally.
TEST_F(KeyboardTest, LostFocusClearsKeysAndReacquireStartsAfresh) {
  Press(SDL_SCANCODE_W);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.windowID = window_->Id();
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  ASSERT_EQ(SDL_PushEvent(&focus), 1);
  Pump();
  keyboard_->Poll();  // the device lost its input: acquired again, the keys before are gone
  EXPECT_EQ(keyboard_->GetKey(), 0u);
  keyboard_->PushKey('x');
  keyboard_->Reacquire();
  EXPECT_EQ(keyboard_->GetKey(), 0u);
  EXPECT_EQ(keyboard_->LastKey, 0u);
  Press(SDL_SCANCODE_E);
  Pump();
  keyboard_->Poll();
  EXPECT_EQ(keyboard_->GetKey(), uint32_t{'e'});
}

// 30 codes leave room for one more: 'a' becomes the 31st entry, and 'b', from the same poll, is
// dropped.
TEST_F(KeyboardTest, RingFullDropsTheRestOfThePoll) {
  for (uint32_t i = 0; i < 30; ++i) keyboard_->PushKey('z');
  Press(SDL_SCANCODE_A);
  Press(SDL_SCANCODE_B);
  Pump();
  keyboard_->Poll();
  const auto keys = Keys();
  ASSERT_EQ(keys.size(), 31u);
  EXPECT_EQ(keys.back(), uint32_t{'a'});
}

// Hooks record their calls here.
std::vector<int> gCalls;

// Returns 70 only for message 7. For any other message it returns 0, which lets the dispatch go on
// to the next hook.
intptr_t HookA(void*, platform::Window*, uint32_t message, uintptr_t, intptr_t) {
  gCalls.push_back(1);
  return message == 7 ? 70 : 0;
}
// Returns 5 for every message, which ends the dispatch at this hook.
intptr_t HookB(void*, platform::Window*, uint32_t, uintptr_t, intptr_t) {
  gCalls.push_back(2);
  return 5;
}
// The user pointer is the address of the pointer that holds this hook. The hook deletes its own
// cMESSAGE in the middle of a dispatch and nulls the holder, then returns 0 so the walk continues.
intptr_t RemoveSelf(void* user, platform::Window*, uint32_t, uintptr_t, intptr_t) {
  gCalls.push_back(3);
  delete static_cast<cMESSAGE*>(*static_cast<cMESSAGE**>(user));
  *static_cast<cMESSAGE**>(user) = nullptr;
  return 0;
}

// With no hooks, Dispatch returns 0. A hook built with 1 goes to the front and one built with 0 to
// the back, giving the order self, a, b. For message 7: RemoveSelf unlinks itself, then HookA
// returns 70 and b is never reached. For message 8: HookA returns 0, then HookB returns 5.
TEST(MessageHooks, DispatchStopsAtTheFirstHandler) {
  gCalls.clear();
  EXPECT_EQ(cMESSAGE::Dispatch(nullptr, 1, 0, 0), 0);
  cMESSAGE* self = nullptr;
  {
    cMESSAGE b(nullptr, &HookB, 0);
    cMESSAGE a(nullptr, &HookA, 1);  // in front of b
    self = new cMESSAGE(&self, &RemoveSelf, 1);
    EXPECT_EQ(cMESSAGE::Dispatch(nullptr, 7, 0, 0), 70);
    EXPECT_EQ(gCalls, (std::vector<int>{3, 1}));
    EXPECT_EQ(self, nullptr);
    gCalls.clear();
    EXPECT_EQ(cMESSAGE::Dispatch(nullptr, 8, 0, 0), 5);
    EXPECT_EQ(gCalls, (std::vector<int>{1, 2}));
  }
  // Leaving the scope destroys a and b, and their destructors unlink them, so both ends of the
  // hook list are null.
  EXPECT_EQ(cMESSAGE::First, nullptr);
  EXPECT_EQ(cMESSAGE::Last, nullptr);
}

}  // namespace
