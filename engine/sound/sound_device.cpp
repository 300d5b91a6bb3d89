// The wave sound device.
#include "engine/sound/sound_device.h"

#include <algorithm>

#include "engine/sound/mixer_volume.h"
#include "engine/sound/sound_buffer.h"

namespace engine {

// mixerPresent is decided once, here, from MixerAvailable(). SetVolume and GetVolume only read it
// and never probe the mixer again.
cSOUNDDEV::cSOUNDDEV(uint32_t flagsIn)
    : flags(flagsIn), output(platform::AudioDevice::Shared()), mixerPresent(MixerAvailable() ? 1u : 0u) {}

// The loop ends only once first is null, so each delete must leave a different buffer, or none, at
// the head of the list.
cSOUNDDEV::~cSOUNDDEV() {
  while (first) delete first;
}

void cSOUNDDEV::Disable() {
  flags &= ~kSoundDevEnabled;
  for (cSOUNDBUF* buffer = first; buffer;) {
    // A stop callback may delete the buffer.
    cSOUNDBUF* next = buffer->next;
    buffer->Stop();
    buffer = next;
  }
}

void cSOUNDDEV::SetVolume(int volume) {
  if (!mixerPresent || (flags & kSoundDevNoMixer)) return;
  // Out-of-range requests are clamped, so 150 sets 100 and -5 sets 0.
  SetMixerVolume(std::clamp(volume, 0, 100), kMixerSourceWaveOut, kMixerSpeakers, 100);
}

int cSOUNDDEV::GetVolume() const {
  // -1 lies outside the 0-100 range, so a caller can tell that no mixer volume is available.
  if (!mixerPresent || (flags & kSoundDevNoMixer)) return -1;
  return GetMixerVolume(kMixerSourceWaveOut, kMixerSpeakers, 100);
}

void cSOUNDDEV::SetExtents(int x, int y) {
  extentX = x;
  extentY = y;
}

}  // namespace engine
