// Our software mixer: voices, resampling with linear interpolation, gains and line volumes.
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Read positions are fixed point with 16 fraction bits: 1.5 frames is 0x18000.
constexpr int kFractionBits = 16;
constexpr uint64_t kOne = uint64_t{1} << kFractionBits;

}  // namespace

// starts_ gets each segment's byte offset in the segments laid end to end, size_ their total bytes
// and totalFrames_ their total frames; segments of 100 and 50 bytes give starts 0 and 100.
AudioVoice::AudioVoice(AudioMixer* mixer, std::vector<PcmSegment> segments, AudioLine line)
    : mixer_(mixer), segments_(std::move(segments)), line_(line) {
  for (size_t i = 0; i < segments_.size(); ++i) {
    starts_.push_back(size_);
    size_ += segments_[i].size;
    totalFrames_ += Frames(i);
  }
}

// Taken off the list under the mixer's lock, which Render also holds while it walks the voices.
AudioVoice::~AudioVoice() {
  std::lock_guard lock(mixer_->mutex_);
  auto& voices = mixer_->voices_;
  voices.erase(std::remove(voices.begin(), voices.end(), this), voices.end());
}

// passes 0 repeats until Stop; any other count ends after that many full passes over all segments.
void AudioVoice::Play(uint32_t passes) {
  std::lock_guard lock(mixer_->mutex_);
  passes_ = passes;
  completed_ = 0;
  playing_ = totalFrames_ > 0;  // nothing to play would never end a pass
}

void AudioVoice::Stop() {
  std::lock_guard lock(mixer_->mutex_);
  playing_ = false;
}

bool AudioVoice::IsPlaying() const {
  std::lock_guard lock(mixer_->mutex_);
  return playing_;
}

uint32_t AudioVoice::CompletedPasses() const {
  std::lock_guard lock(mixer_->mutex_);
  return completed_;
}

void AudioVoice::SetGains(float left, float right) {
  std::lock_guard lock(mixer_->mutex_);
  gains_[0] = left;
  gains_[1] = right;
}

void AudioVoice::SetRate(uint32_t rate) {
  std::lock_guard lock(mixer_->mutex_);
  rate_ = rate;
}

// Whole frames read so far times the frame size, capped at the segment's size, plus the segment's
// start.
uint64_t AudioVoice::Position() const {
  std::lock_guard lock(mixer_->mutex_);
  if (segments_.empty()) return 0;
  const PcmSegment& segment = segments_[segment_];
  const uint64_t within = (position_ >> kFractionBits) * segment.format.FrameBytes();
  return starts_[segment_] + std::min<uint64_t>(within, segment.size);
}

// Picks the first segment whose successor starts past bytes, else the last, and rounds down to a
// whole frame: starts 0 and 100, 4-byte frames, bytes 130 give segment 1, 30 bytes in, frame 7.
void AudioVoice::SetPosition(uint64_t bytes) {
  std::lock_guard lock(mixer_->mutex_);
  if (segments_.empty()) return;
  segment_ = segments_.size() - 1;
  for (size_t i = 0; i + 1 < segments_.size(); ++i) {
    if (bytes < starts_[i + 1]) {
      segment_ = i;
      break;
    }
  }
  const uint64_t within =
      std::min<uint64_t>(bytes - std::min(bytes, starts_[segment_]), segments_[segment_].size);
  position_ = (within / segments_[segment_].format.FrameBytes()) << kFractionBits;
}

// 8-bit samples are unsigned around 128 and scaled by 256 to the 16-bit range; 16-bit ones are
// read little-endian. Mono feeds both channels.
float AudioVoice::Sample(const PcmSegment& segment, uint32_t frame, int channel) const {
  const PcmFormat& format = segment.format;
  const int source = format.channels == 2 ? channel : 0;
  const uint8_t* at = segment.bytes + static_cast<uint64_t>(frame) * format.FrameBytes();
  if (format.bits == 8) return static_cast<float>((at[source] - 128) * 256);
  at += source * 2;
  return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(at[0] | at[1] << 8)));
}

void AudioVoice::MixFrame(float lineLeft, float lineRight, uint32_t outputRate, float* left, float* right) {
  // Passes over the segments until a frame is in reach; empty segments are stepped over.
  uint32_t frames = Frames(segment_);
  while ((position_ >> kFractionBits) >= frames) {
    position_ -= static_cast<uint64_t>(frames) << kFractionBits;
    if (++segment_ == segments_.size()) {
      ++completed_;
      // After the last pass the voice is parked at the end of its last segment, so Position
      // reports the full size.
      if (passes_ != 0 && completed_ >= passes_) {
        playing_ = false;
        segment_ = segments_.size() - 1;
        position_ = static_cast<uint64_t>(Frames(segment_)) << kFractionBits;
        return;
      }
      segment_ = 0;
    }
    frames = Frames(segment_);
  }
  const PcmSegment& segment = segments_[segment_];
  const auto frame = static_cast<uint32_t>(position_ >> kFractionBits);
  // The final frame interpolates with itself rather than reading past the segment.
  const uint32_t next = frame + 1 < frames ? frame + 1 : frame;
  const float fraction = static_cast<float>(position_ & (kOne - 1)) / static_cast<float>(kOne);
  const float lines[2] = {lineLeft, lineRight};
  float* outputs[2] = {left, right};
  for (int channel = 0; channel < 2; ++channel) {
    const float a = Sample(segment, frame, channel);
    const float b = Sample(segment, next, channel);
    *outputs[channel] += (a + (b - a) * fraction) * gains_[channel] * lines[channel];
  }
  // rate_ 0 uses the segment's own rate. The step is rate over output rate in 16.16: 22050 into
  // 44100 gives 32768, half a frame per output frame.
  const uint32_t rate = rate_ ? rate_ : segment.format.rate;
  position_ += (static_cast<uint64_t>(rate) << kFractionBits) / outputRate;
}

std::unique_ptr<AudioVoice> AudioMixer::NewVoice(std::vector<PcmSegment> segments, AudioLine line) {
  for (const PcmSegment& segment : segments) {
    if (!segment.format.Supported() || (!segment.bytes && segment.size)) return nullptr;
  }
  std::unique_ptr<AudioVoice> voice(new AudioVoice(this, std::move(segments), line));
  std::lock_guard lock(mutex_);
  voices_.push_back(voice.get());
  return voice;
}

// Line volumes are read before the lock is taken; each output frame then sums every playing voice.
void AudioMixer::Render(int16_t* out, uint32_t frames) {
  float lines[kAudioLineCount][kLineChannels];
  for (int line = 0; line < kAudioLineCount; ++line) {
    for (int channel = 0; channel < kLineChannels; ++channel) {
      lines[line][channel] = static_cast<float>(GetLineVolume(static_cast<AudioLine>(line), channel)) /
                             static_cast<float>(kLineVolumeMaximum);
    }
  }
  std::lock_guard lock(mutex_);
  for (uint32_t i = 0; i < frames; ++i) {
    float left = 0.0f;
    float right = 0.0f;
    for (AudioVoice* voice : voices_) {
      if (!voice->playing_) continue;
      const float* line = lines[static_cast<int>(voice->line_)];
      voice->MixFrame(line[0], line[1], outputRate_, &left, &right);
    }
    // The float sum is rounded and clamped to the int16 range, so loud mixes clip instead of
    // wrapping.
    out[2 * i] = static_cast<int16_t>(std::clamp(std::lrint(left), -32768L, 32767L));
    out[2 * i + 1] = static_cast<int16_t>(std::clamp(std::lrint(right), -32768L, 32767L));
  }
}

}  // namespace platform
