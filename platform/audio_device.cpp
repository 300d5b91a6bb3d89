// The audio output over SDL.
#include "platform/audio_device.h"

#include <SDL.h>

namespace platform {

// Each successful Open takes one reference on SDL's audio subsystem and gives it back either on
// the failure path below or in the destructor, so opens and closes stay paired.
std::unique_ptr<AudioDevice> AudioDevice::Open(uint32_t rate, uint16_t bufferFrames) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  std::unique_ptr<AudioDevice> device(new AudioDevice(rate));
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(rate);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = bufferFrames;
  wanted.callback = &AudioDevice::Fill;
  // The device itself is the callback's userdata, which is how the static Fill reaches this
  // object's mixer.
  wanted.userdata = device.get();
  // No changes allowed: SDL converts to what the hardware takes, so the mixer's rate holds.
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device->device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Unpausing starts SDL calling Fill.
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

std::shared_ptr<AudioDevice> AudioDevice::Shared() {
  // Only a weak reference is kept, so the static never keeps the device open: when the last caller
  // drops it, it closes, and the next call opens a new one.
  static std::weak_ptr<AudioDevice> shared;
  std::shared_ptr<AudioDevice> device = shared.lock();
  if (!device) {
    device = Open();
    shared = device;
  }
  return device;
}

AudioDevice::~AudioDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// length is in bytes and each 16-bit stereo frame takes 4, so 4096 bytes ask for 1024 frames.
void AudioDevice::Fill(void* self, uint8_t* stream, int length) {
  auto* device = static_cast<AudioDevice*>(self);
  device->mixer_.Render(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(length) / 4u);
}

}  // namespace platform
