// The volume lines of the system mixer as our audio output has them: one per kind of source, two channels.
#pragma once

#include <cstdint>

namespace platform {

enum class AudioLine : uint8_t { kWave, kMusic };
constexpr int kAudioLineCount = 2;
constexpr int kLineChannels = 2;  // left, right
constexpr uint32_t kLineVolumeMaximum = 65535;

// Process-wide, as the system mixer is; every line starts at the maximum.
uint32_t GetLineVolume(AudioLine line, int channel);
void SetLineVolume(AudioLine line, int channel, uint32_t value);  // clamped to the maximum
void ResetLineVolumes();

}  // namespace platform
