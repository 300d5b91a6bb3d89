// The audio output over SDL: one device playing what our mixer renders, in 16-bit stereo.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio_mixer.h"

namespace platform {

class AudioDevice {
 public:
  static constexpr uint32_t kDefaultRate = 44100;

  // Opens the default output of the driver SDL picks (SDL_AUDIODRIVER names one: dummy, disk, ...) and starts
  // it; null when there is no audio.
  static std::unique_ptr<AudioDevice> Open(uint32_t rate = kDefaultRate, uint16_t bufferFrames = 1024);
  // The process's one output at the default rate, opened on first need and closed with its last user; null
  // when there is no audio. For the game thread only.
  static std::shared_ptr<AudioDevice> Shared();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  AudioMixer& Mixer() { return mixer_; }

 private:
  explicit AudioDevice(uint32_t rate) : mixer_(rate) {}
  static void Fill(void* self, uint8_t* stream, int length);

  AudioMixer mixer_;
  uint32_t device_ = 0;  // the SDL device id, 0 while not open
};

}  // namespace platform
