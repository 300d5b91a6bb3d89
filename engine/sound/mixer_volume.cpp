// Volume access through the system mixer, whose lines are our audio output's volume lines.
#include "engine/sound/mixer_volume.h"

#include <algorithm>
#include <iterator>

#include "platform/volume_lines.h"

namespace engine {
namespace {

struct sMixerSource {
  uint32_t componentType;
  platform::AudioLine line;
};

struct sMixerDestination {
  uint32_t componentType;
  sMixerSource sources[2];
};

// The speakers with their wave-output and CD-audio sources, in the order a walk by index meets them.
constexpr sMixerDestination kDestinations[] = {
    {kMixerSpeakers,
     {{kMixerSourceWaveOut, platform::AudioLine::kWave}, {kMixerSourceCdAudio, platform::AudioLine::kMusic}}},
};

// The volume control of every line: two channels, not uniform.
constexpr uint32_t kControlMinimum = 0;
constexpr uint32_t kControlMaximum = platform::kLineVolumeMaximum;

// The line with the source type; when none matches, the last one looked at (kept as the system did).
const sMixerSource* FindSource(uint32_t source, uint32_t destination) {
  for (const sMixerDestination& line : kDestinations) {
    if (line.componentType != destination) continue;
    for (const sMixerSource& candidate : line.sources) {
      if (candidate.componentType == source) return &candidate;
    }
    return &line.sources[std::size(line.sources) - 1];
  }
  return nullptr;
}

// Control units per step of the scale; 0 when the scale cannot be used (0, negative, or finer than the
// control's range), which would divide by zero.
uint32_t Unit(int scale) {
  if (scale <= 0) return 0;
  return (kControlMinimum + kControlMaximum) / static_cast<uint32_t>(scale);
}

}  // namespace

int MixerAvailable() {
  // Our own mixer is part of every audio output, so there always is one.
  static const int available = 1;
  return available;
}

int GetMixerVolume(uint32_t source, uint32_t destination, int scale) {
  const sMixerSource* line = MixerAvailable() ? FindSource(source, destination) : nullptr;
  const uint32_t unit = Unit(scale);
  if (!line || unit == 0) return -1;
  uint32_t sum = 0;
  for (int channel = 0; channel < platform::kLineChannels; ++channel) {
    sum += platform::GetLineVolume(line->line, channel) / unit;
  }
  return static_cast<int>(sum / platform::kLineChannels);
}

void SetMixerVolume(int value, uint32_t source, uint32_t destination, int scale) {
  const sMixerSource* line = MixerAvailable() ? FindSource(source, destination) : nullptr;
  const uint32_t unit = Unit(scale);
  if (!line || unit == 0) return;
  const auto steps = static_cast<uint32_t>(std::clamp(value, 0, scale));
  for (int channel = 0; channel < platform::kLineChannels; ++channel) {
    platform::SetLineVolume(line->line, channel, unit * steps);
  }
}

}  // namespace engine
