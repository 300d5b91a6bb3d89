// The keyboard (cKEYBOARD): key state and the ring of one-byte key codes that the task list takes from.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {
class KeyboardDevice;
class Window;
}  // namespace platform

namespace engine {

class cEVENT;

constexpr uint32_t kKeyRingSize = 32;

// Key codes besides the printable characters.
constexpr uint32_t kKeyBackspace = 0x08, kKeyTab = 0x09, kKeyEnter = 0x0D, kKeyEscape = 0x1B;
constexpr uint32_t kKeyF1 = 0xC9;
constexpr uint32_t kKeyInsert = 0xDC, kKeyEnd = 0xDD, kKeyDown = 0xDE, kKeyPageDown = 0xDF;
constexpr uint32_t kKeyLeft = 0xE0, kKeyPad5 = 0xE1, kKeyRight = 0xE2;
constexpr uint32_t kKeyHome = 0xE3, kKeyUp = 0xE4, kKeyPageUp = 0xE5, kKeyDelete = 0xE6;
constexpr uint32_t kKeyShift = 0xF0, kKeyControl = 0xF1, kKeyAlt = 0xF2, kKeyCapsLock = 0xF3;
constexpr uint32_t kKeyNumLock = 0xF4, kKeyScrollLock = 0xF5, kKeyPrintScreen = 0xF6;
constexpr uint32_t kKeyWindows = 0xFA, kKeyApplication = 0xFB;
constexpr uint32_t kKeyMouseLeft = 253, kKeyMouseMiddle = 254, kKeyMouseRight = 255;

class cKEYBOARD {
 public:
  // The window is not needed by the device; kept for the callers' sake.
  explicit cKEYBOARD(platform::Window* window = nullptr);
  ~cKEYBOARD();
  cKEYBOARD(const cKEYBOARD&) = delete;
  cKEYBOARD& operator=(const cKEYBOARD&) = delete;

  // Acquires the device again and clears the keys.
  void Reacquire();
  // Reads the device's buffered key changes into the ring and the key state.
  void Poll();
  void PushKey(uint32_t code);
  // The oldest queued code, or 0.
  uint32_t GetKey();
  // Polls once, then empties the ring; returns 0.
  uint32_t ClearKeys();
  // The task list has read the key state for a frame: a key it has now seen down may show its release.
  void EndFrame();

  static uint32_t PollCallback(cEVENT* event);

  uint32_t LastKey = 0;
  uint32_t KeyRing[kKeyRingSize] = {};
  uint8_t KeyState[256] = {};  // by key number, bit 7 set while down (Escape at 1, Enter at 0x1C)
  std::unique_ptr<platform::KeyboardDevice> Device;
  uint32_t Head = 0;
  uint32_t Tail = 0;
  cEVENT* EventObj = nullptr;

 private:
  // Keys that went down since the last frame: they stay down in KeyState until a frame has seen them, so
  // a key tapped between two polls or two frames still counts.
  bool unseenDown_[256] = {};
};

extern cKEYBOARD* gKeyboardObj;

// True while the key of that number is down on the keyboard object (false without one).
bool KeyHeld(uint32_t keyNumber);

}  // namespace engine
