// The keyboard (cKEYBOARD): device polling, translation of key numbers to key codes, and the key ring.
#include "engine/input/keyboard.h"

#include <array>

#include "engine/base/sys_event.h"
#include "engine/display/app_active.h"
#include "engine/display/error_box.h"
#include "platform/keyboard_device.h"
#include "platform/virtual_keys.h"

namespace engine {

// Set by the constructor only once the device has been acquired, and cleared by that object's
// destructor.
cKEYBOARD* gKeyboardObj = nullptr;

bool KeyHeld(uint32_t keyNumber) {
  // Key numbers from 256 on are refused because KeyState has 256 entries.
  return gKeyboardObj && keyNumber < 256 && (gKeyboardObj->KeyState[keyNumber] & 0x80);
}

namespace {

// Key classes.
enum : uint8_t { kIgnored = 0, kPlain = 1, kLetter = 2, kShifted = 3, kKeypad = 4 };

constexpr uint32_t kTableSize = 0xE0;
// Key numbers above this have no entry, so Translate returns 0 for them before reading the tables.
constexpr uint32_t kLastKeyNumber = 0xDD;

struct KeyTables {
  std::array<uint8_t, kTableSize> keyClass{};
  std::array<uint8_t, kTableSize> plain{};
  std::array<uint8_t, kTableSize> alternative{};
};

// Built at compile time; a key number left unset keeps class kIgnored and translates to 0.
constexpr KeyTables MakeKeyTables() {
  KeyTables t;
  const auto set = [&t](uint32_t number, uint8_t keyClass, uint8_t plain, uint8_t alternative) {
    t.keyClass[number] = keyClass;
    t.plain[number] = plain;
    t.alternative[number] = alternative;
  };
  // The US layout's rows: unshifted and shifted characters from key number 2.
  const char* row1 = "1234567890-=";
  const char* row1Shifted = "!@#$%^&*()_+";
  // Key numbers 2 to 13 give the digit row: key 2 is '1' and, with Shift, '!'.
  for (uint32_t i = 0; i < 12; ++i) set(0x02 + i, kShifted, uint8_t(row1[i]), uint8_t(row1Shifted[i]));
  const char* letters[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const uint32_t letterStart[] = {0x10, 0x1E, 0x2C};
  for (uint32_t r = 0; r < 3; ++r) {
    for (uint32_t i = 0; letters[r][i]; ++i) {
      set(letterStart[r] + i, kLetter, uint8_t(letters[r][i]), uint8_t(letters[r][i] - 'A' + 'a'));
    }
  }
  set(0x1A, kShifted, '[', '{');
  set(0x1B, kShifted, ']', '}');
  set(0x27, kShifted, ';', ':');
  set(0x28, kShifted, '\'', '"');
  set(0x29, kShifted, '`', '~');
  set(0x2B, kShifted, '\\', '|');
  set(0x33, kShifted, ',', '<');
  set(0x34, kShifted, '.', '>');
  set(0x35, kShifted, '/', '?');
  set(0x01, kPlain, kKeyEscape, 0);
  set(0x0E, kPlain, kKeyBackspace, 0);
  set(0x0F, kPlain, kKeyTab, 0);
  set(0x1C, kPlain, kKeyEnter, 0);
  set(0x9C, kPlain, kKeyEnter, 0);
  set(0x39, kPlain, ' ', 0);
  set(0x2A, kPlain, kKeyShift, 0);
  set(0x36, kPlain, kKeyShift, 0);
  set(0x1D, kPlain, kKeyControl, 0);
  set(0x9D, kPlain, kKeyControl, 0);
  set(0x38, kPlain, kKeyAlt, 0);
  set(0xB8, kPlain, kKeyAlt, 0);
  set(0x3A, kPlain, kKeyCapsLock, 0);
  set(0x45, kPlain, kKeyNumLock, 0);
  set(0x46, kPlain, kKeyScrollLock, 0);
  set(0xB7, kPlain, kKeyPrintScreen, 0);
  set(0xDB, kPlain, kKeyWindows, 0);
  set(0xDC, kPlain, kKeyWindows, 0);
  set(0xDD, kPlain, kKeyApplication, 0);
  // Key numbers 0x3B to 0x44 give codes kKeyF1 to kKeyF1 + 9.
  for (uint32_t i = 0; i < 10; ++i) set(0x3B + i, kPlain, uint8_t(kKeyF1 + i), 0);  // F1-F10
  set(0x57, kPlain, kKeyF1 + 10, 0);
  set(0x58, kPlain, kKeyF1 + 11, 0);
  set(0x64, kPlain, kKeyF1 + 12, 0);
  set(0x65, kPlain, kKeyF1 + 13, 0);
  set(0x66, kPlain, kKeyF1 + 14, 0);
  set(0x37, kPlain, '*', 0);
  set(0x4A, kPlain, '-', 0);
  set(0x4E, kPlain, '+', 0);
  set(0xB5, kPlain, '/', 0);
  // The keypad: navigation codes without Num Lock, digits with it.
  set(0x47, kKeypad, kKeyHome, '7');
  set(0x48, kKeypad, kKeyUp, '8');
  set(0x49, kKeypad, kKeyPageUp, '9');
  set(0x4B, kKeypad, kKeyLeft, '4');
  set(0x4C, kKeypad, kKeyPad5, '5');
  set(0x4D, kKeypad, kKeyRight, '6');
  set(0x4F, kKeypad, kKeyEnd, '1');
  set(0x50, kKeypad, kKeyDown, '2');
  set(0x51, kKeypad, kKeyPageDown, '3');
  set(0x52, kKeypad, kKeyInsert, '0');
  set(0x53, kKeypad, kKeyDelete, '.');
  // The separate navigation block.
  set(0xC7, kPlain, kKeyHome, 0);
  set(0xC8, kPlain, kKeyUp, 0);
  set(0xC9, kPlain, kKeyPageUp, 0);
  set(0xCB, kPlain, kKeyLeft, 0);
  set(0xCD, kPlain, kKeyRight, 0);
  set(0xCF, kPlain, kKeyEnd, 0);
  set(0xD0, kPlain, kKeyDown, 0);
  set(0xD1, kPlain, kKeyPageDown, 0);
  set(0xD2, kPlain, kKeyInsert, 0);
  set(0xD3, kPlain, kKeyDelete, 0);
  return t;
}

constexpr KeyTables kKeyTables = MakeKeyTables();

// The lock and shift states, each asked at most once per poll and only when needed.
class LockStates {
 public:
  bool CapsLock() { return Ask(caps_, platform::VK_CAPITAL, 1); }
  bool Shift() { return Ask(shift_, platform::VK_SHIFT, 0x8000); }
  bool NumLock() { return Ask(num_, platform::VK_NUMLOCK, 1); }

 private:
  // A cached value of -1 means not yet asked; the platform is asked on first use only, and the
  // result is kept for this object's life, one poll.
  static bool Ask(int& cached, uint32_t virtualKey, uint16_t bit) {
    // The lock keys are read from their low (toggle) bit, Shift from the high bit that is set
    // while held.
    if (cached < 0) cached = (static_cast<uint16_t>(platform::GetKeyState(virtualKey)) & bit) != 0;
    return cached != 0;
  }
  int caps_ = -1, shift_ = -1, num_ = -1;
};

uint32_t Translate(uint32_t keyNumber, LockStates& locks) {
  if (keyNumber > kLastKeyNumber) return 0;
  switch (kKeyTables.keyClass[keyNumber]) {
    case kPlain:
      return kKeyTables.plain[keyNumber];
    case kLetter:
      // Letters are upper case when exactly one of Caps Lock and Shift is on: with both on, Q
      // gives 'q'.
      return locks.CapsLock() != locks.Shift() ? kKeyTables.plain[keyNumber]
                                               : kKeyTables.alternative[keyNumber];
    case kShifted:
      return locks.Shift() ? kKeyTables.alternative[keyNumber] : kKeyTables.plain[keyNumber];
    case kKeypad:
      return locks.NumLock() ? kKeyTables.alternative[keyNumber] : kKeyTables.plain[keyNumber];
    default:
      return 0;
  }
}

}  // namespace

cKEYBOARD::cKEYBOARD(platform::Window* /*window*/) {
  Device = platform::KeyboardDevice::Create();
  // On failure the device is dropped, an error box is shown, and no event or global is set, so
  // Poll does nothing and KeyHeld stays false.
  if (!Device || !Device->Acquire()) {
    Device.reset();
    ShowDirectInputError(kResultGenericFailure);
    return;
  }
  gKeyboardObj = this;
  // The event calls PollCallback, which finds this keyboard through user.
  EventObj = new cEVENT(&cKEYBOARD::PollCallback, kEventOwnerKept | kEventFirst);
  EventObj->user = this;
  EventObj->SetAdaptiveRate(12, 15, 10);
  EventObj->Enable();
}

cKEYBOARD::~cKEYBOARD() {
  if (gKeyboardObj == this) gKeyboardObj = nullptr;
  // The event is deleted before the device is released so no later callback polls a released
  // device.
  delete EventObj;
  if (Device) Device->Unacquire();
}

void cKEYBOARD::Reacquire() {
  if (Device) Device->Acquire();
  ClearKeys();
}

void cKEYBOARD::Poll() {
  if (!Device) return;
  platform::KeyDeviceEvent events[platform::KeyboardDevice::kBufferSize];
  uint32_t count = 0;
  platform::KeyReadResult result = Device->Read(events, platform::KeyboardDevice::kBufferSize, &count);
  if (result == platform::KeyReadResult::kInputLost || result == platform::KeyReadResult::kNotAcquired) {
    // A lost or unacquired device is acquired again and read once more; if acquiring fails this
    // poll reads nothing.
    if (!Device->Acquire()) return;
    result = Device->Read(events, platform::KeyboardDevice::kBufferSize, &count);
  }
  if (result != platform::KeyReadResult::kOk || count == 0) return;
  // The state is read only when events arrived; the keys pressed since the last frame are then
  // forced down, so a key pressed and released within one poll still shows as down.
  Device->GetState(KeyState);
  for (uint32_t i = 0; i < count; ++i) {
    if ((events[i].data & 0x80) && events[i].keyNumber < 256) unseenDown_[events[i].keyNumber] = true;
  }
  for (uint32_t key = 0; key < 256; ++key) {
    if (unseenDown_[key]) KeyState[key] |= 0x80;
  }
  LockStates locks;
  for (uint32_t i = 0; i < count; ++i) {
    if (!(events[i].data & 0x80)) continue;
    const uint32_t code = Translate(events[i].keyNumber, locks);
    if (code == 0) continue;
    // The ring keeps one slot empty to tell full from empty, so it holds at most 31 codes; codes
    // after the first refused one are dropped, though their key state has already been set.
    if ((Tail + 1) % kKeyRingSize == Head) return;  // full: the rest of this poll is dropped
    KeyRing[Tail] = code;
    Tail = (Tail + 1) % kKeyRingSize;
    LastKey = code;
  }
}

void cKEYBOARD::PushKey(uint32_t code) {
  // Code 0 is refused because GetKey uses 0 to mean an empty ring.
  if (code == 0 || (Tail + 1) % kKeyRingSize == Head) return;
  KeyRing[Tail] = code;
  Tail = (Tail + 1) % kKeyRingSize;
  LastKey = code;
}

uint32_t cKEYBOARD::GetKey() {
  if (Head == Tail) return 0;
  const uint32_t code = KeyRing[Head];
  Head = (Head + 1) % kKeyRingSize;
  return code;
}

uint32_t cKEYBOARD::ClearKeys() {
  // Polling first drains the device's buffer, so key presses made before the clear are not queued
  // after it.
  Poll();
  Head = Tail = 0;
  LastKey = 0;
  return 0;
}

void cKEYBOARD::EndFrame() {
  uint8_t device[256] = {};
  if (Device) Device->GetState(device);
  for (uint32_t key = 0; key < 256; ++key) {
    if (!unseenDown_[key]) continue;
    unseenDown_[key] = false;
    // A key's down bit is cleared only if the device now reports it up; a key still held keeps it.
    if (!(device[key] & 0x80)) KeyState[key] &= 0x7F;
  }
}

uint32_t cKEYBOARD::PollCallback(cEVENT* event) {
  // Nothing is polled while the application is inactive; buffered events are then read by the next
  // poll.
  if (gAppActive) static_cast<cKEYBOARD*>(event->user)->Poll();
  return 0;
}

}  // namespace engine
