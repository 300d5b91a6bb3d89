// Volume access through the system mixer: a source line of a destination line, on a caller's scale.
#pragma once

#include <cstdint>

namespace engine {

// Component types of the mixer lines.
constexpr uint32_t kMixerSpeakers = 4;
constexpr uint32_t kMixerSourceCdAudio = 0x1005;
constexpr uint32_t kMixerSourceWaveOut = 0x1008;

// 1 when the system has a mixer, tested once per run.
int MixerAvailable();
// The source line's volume on a scale of scale; -1 without a mixer, a destination of that type or a scale
// the control's range cannot be divided by.
int GetMixerVolume(uint32_t source, uint32_t destination, int scale);
// Sets every channel of the source line to value (clamped to 0 ... scale) on a scale of scale.
void SetMixerVolume(int value, uint32_t source, uint32_t destination, int scale);

}  // namespace engine
