// The keyboard as a device: key changes buffered between reads, the state of every key, and the state of
// the modifier and lock keys as the window's key events last gave it.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// One buffered change: data bit 7 set when the key went down.
struct KeyDeviceEvent {
  uint32_t keyNumber;
  uint32_t data;
};

enum class KeyReadResult { kOk, kInputLost, kNotAcquired };

class KeyboardDevice {
 public:
  static constexpr uint32_t kBufferSize = 32;
  static constexpr uint32_t kKeyCount = 256;

  static std::unique_ptr<KeyboardDevice> Create();
  ~KeyboardDevice();
  KeyboardDevice(const KeyboardDevice&) = delete;
  KeyboardDevice& operator=(const KeyboardDevice&) = delete;

  // Starts taking key changes; true when acquired.
  bool Acquire();
  void Unacquire();
  // Takes up to max buffered changes, oldest first; changes beyond the buffer's size were dropped.
  KeyReadResult Read(KeyDeviceEvent* events, uint32_t max, uint32_t* count);
  // Each key's state by key number: 0x80 while down.
  void GetState(uint8_t* state) const;

  // A key change from the window: every acquired device records it.
  static void Deliver(uint32_t keyNumber, bool down);
  // The window lost the input focus: every device loses its input until acquired again.
  static void LoseInput();

 private:
  KeyboardDevice() = default;

  bool acquired_ = false;
  bool lost_ = false;
  KeyDeviceEvent buffer_[kBufferSize] = {};
  uint32_t buffered_ = 0;
  uint8_t state_[kKeyCount] = {};
};

// A virtual key's state as the last key event gave it: bit 0 set when a lock key is on, 0x8000 set while
// a modifier is down. Keys other than Shift, Control, Alt and the lock keys read 0.
int16_t GetKeyState(uint32_t virtualKey);
// Takes the modifier and lock state (SDL's modifier bits) carried by a key event.
void NoteKeyModifiers(uint32_t sdlModifiers);

}  // namespace platform
