// The keyboard as a device over the window's key events.
#include "platform/keyboard_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/virtual_keys.h"

namespace platform {
namespace {

// The registry of live devices, a function-local static so that it exists before the first Create.
// Create adds each device, the destructor removes it, and the static Deliver and LoseInput walk
// it.
std::vector<KeyboardDevice*>& LiveDevices() {
  static std::vector<KeyboardDevice*> devices;
  return devices;
}

// SDL modifier bits from the last NoteKeyModifiers call, shared by every device and read only by
// GetKeyState.
uint32_t gModifiers = 0;

}  // namespace

// The constructor is private, so every device comes through here and is registered before the
// caller sees it.
std::unique_ptr<KeyboardDevice> KeyboardDevice::Create() {
  std::unique_ptr<KeyboardDevice> device(new KeyboardDevice());
  LiveDevices().push_back(device.get());
  return device;
}

// Dropping the pointer keeps later broadcasts from touching a destroyed device.
KeyboardDevice::~KeyboardDevice() {
  auto& devices = LiveDevices();
  devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
}

bool KeyboardDevice::Acquire() {
  // The buffer is cleared only on the change from unacquired to acquired, so acquiring twice keeps
  // changes that are still waiting; lost_ is cleared either way.
  if (!acquired_) buffered_ = 0;
  acquired_ = true;
  lost_ = false;
  return true;
}

void KeyboardDevice::Unacquire() {
  acquired_ = false;
  buffered_ = 0;
}

KeyReadResult KeyboardDevice::Read(KeyDeviceEvent* events, uint32_t max, uint32_t* count) {
  *count = 0;
  // LoseInput clears acquired_ as well, so lost_ is tested first; otherwise a lost device would
  // report kNotAcquired until acquired again.
  if (lost_) return KeyReadResult::kInputLost;
  if (!acquired_) return KeyReadResult::kNotAcquired;
  const uint32_t taken = std::min(max, buffered_);
  std::copy(buffer_, buffer_ + taken, events);
  // The unread changes slide to the front to keep oldest-first order: with 5 buffered and max 3,
  // three are returned and the last two move to slots 0 and 1.
  std::copy(buffer_ + taken, buffer_ + buffered_, buffer_);
  buffered_ -= taken;
  *count = taken;
  return KeyReadResult::kOk;
}

void KeyboardDevice::GetState(uint8_t* state) const {
  std::memcpy(state, state_, kKeyCount);
}

void KeyboardDevice::Deliver(uint32_t keyNumber, bool down) {
  // Key numbers run from 0 to 255, the size of state_.
  if (keyNumber >= kKeyCount) return;
  for (KeyboardDevice* device : LiveDevices()) {
    if (!device->acquired_ || device->lost_) continue;
    device->state_[keyNumber] = down ? 0x80 : 0;
    // The key state is updated even when the buffer is full; only the buffered change is dropped.
    if (device->buffered_ < kBufferSize)
      device->buffer_[device->buffered_++] = {keyNumber, down ? 0x80u : 0u};
  }
}

void KeyboardDevice::LoseInput() {
  for (KeyboardDevice* device : LiveDevices()) {
    if (!device->acquired_) continue;
    device->lost_ = true;
    device->acquired_ = false;
    device->buffered_ = 0;
    // Every key reads as up after the loss, so no key stays held across the focus change.
    std::memset(device->state_, 0, kKeyCount);
  }
}

int16_t GetKeyState(uint32_t virtualKey) {
  const auto down = [](uint32_t mask) {
    return (gModifiers & mask) ? static_cast<int16_t>(0x8000) : int16_t{0};
  };
  // Modifiers report 0x8000 when either side is down, because SDL's KMOD_SHIFT, KMOD_CTRL and
  // KMOD_ALT cover both sides; lock keys report their toggle state in bit 0.
  switch (virtualKey) {
    case VK_SHIFT:
      return down(KMOD_SHIFT);
    case VK_CONTROL:
      return down(KMOD_CTRL);
    case VK_MENU:
      return down(KMOD_ALT);
    case VK_CAPITAL:
      return (gModifiers & KMOD_CAPS) ? 1 : 0;
    case VK_NUMLOCK:
      return (gModifiers & KMOD_NUM) ? 1 : 0;
    case VK_SCROLL:
      return (gModifiers & KMOD_SCROLL) ? 1 : 0;
    default:
      return 0;
  }
}

void NoteKeyModifiers(uint32_t sdlModifiers) {
  // The whole mask is replaced, not merged.
  gModifiers = sdlModifiers;
}

}  // namespace platform
