// The wave sound device (cSOUNDDEV): one audio output and the list of its sound buffers.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio_device.h"

namespace engine {

class cSOUNDBUF;

// Device flags.
constexpr uint32_t kSoundDevAllow3d = 0x1;
constexpr uint32_t kSoundDevGlobalFocus = 0x2;
constexpr uint32_t kSoundDevEnabled = 0x20;
constexpr uint32_t kSoundDevNoMixer = 0x40;

class cSOUNDDEV {
 public:
  // Opens the platform's audio output (none: buffers are made without sound). The listener extents start as
  // the game's screen.
  explicit cSOUNDDEV(uint32_t flags = kSoundDevEnabled);
  // Deletes the buffers still in the list, as their voices live in this device's mixer.
  ~cSOUNDDEV();
  cSOUNDDEV(const cSOUNDDEV&) = delete;
  cSOUNDDEV& operator=(const cSOUNDDEV&) = delete;

  void Enable() { flags |= kSoundDevEnabled; }
  // Stops every buffer.
  void Disable();
  // Master volume 0-100 through the mixer's wave-output line.
  void SetVolume(int volume);
  int GetVolume() const;
  void SetExtents(int x, int y);

  // Our mixer, or null without an audio output.
  platform::AudioMixer* Mixer() { return output ? &output->Mixer() : nullptr; }

  int32_t count = 0;
  uint32_t flags = 0;
  cSOUNDBUF* first = nullptr;
  cSOUNDBUF* last = nullptr;
  std::shared_ptr<platform::AudioDevice> output;  // shared with the CD audio player
  uint32_t mixerPresent = 0;
  int32_t extentX = 640;
  int32_t extentY = 480;
};

}  // namespace engine
