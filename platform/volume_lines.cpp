// The volume lines of the system mixer.
#include "platform/volume_lines.h"

#include <algorithm>
#include <atomic>

namespace platform {
namespace {

// Read by the audio thread while the game sets them.
std::atomic<uint32_t> gLines[kAudioLineCount][kLineChannels] = {{kLineVolumeMaximum, kLineVolumeMaximum},
                                                                {kLineVolumeMaximum, kLineVolumeMaximum}};

std::atomic<uint32_t>& Line(AudioLine line, int channel) {
  return gLines[static_cast<int>(line)][std::clamp(channel, 0, kLineChannels - 1)];
}

}  // namespace

uint32_t GetLineVolume(AudioLine line, int channel) {
  return Line(line, channel).load();
}

void SetLineVolume(AudioLine line, int channel, uint32_t value) {
  Line(line, channel).store(std::min(value, kLineVolumeMaximum));
}

void ResetLineVolumes() {
  for (auto& line : gLines) {
    for (auto& channel : line) channel.store(kLineVolumeMaximum);
  }
}

}  // namespace platform
