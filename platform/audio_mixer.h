// Our software mixer: voices of PCM sample segments mixed into interleaved 16-bit stereo.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/volume_lines.h"

namespace platform {

// Little-endian PCM: 8-bit unsigned or 16-bit signed samples, 1 or 2 channels.
struct PcmFormat {
  uint32_t rate = 0;
  uint16_t channels = 0;
  uint16_t bits = 0;

  uint32_t FrameBytes() const { return channels * (bits / 8u); }
  bool Supported() const { return rate > 0 && (channels == 1 || channels == 2) && (bits == 8 || bits == 16); }
};

struct PcmSegment {
  PcmFormat format;
  const uint8_t* bytes = nullptr;  // not owned; must outlive the voice
  uint32_t size = 0;               // a cut frame at the end is not played
};

class AudioMixer;

// One source of sound in the mixer; made by AudioMixer::NewVoice, leaves the mixer when destroyed.
// The segments play one after another; a pass is one play over all of them.
class AudioVoice {
 public:
  ~AudioVoice();
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;

  // Plays on from the current position for the given number of passes (0: endless); counts start again.
  void Play(uint32_t passes);
  void Stop();
  bool IsPlaying() const;
  uint32_t CompletedPasses() const;
  // Linear gains of the left and right output, 1 leaving the samples as they are.
  void SetGains(float left, float right);
  // Playback rate in hertz for every segment; 0 plays each at its own rate.
  void SetRate(uint32_t rate);
  // Byte position over all segments; a position past the end is taken as the end. A voice that has played
  // its passes stays at the end.
  uint64_t Position() const;
  void SetPosition(uint64_t bytes);
  uint64_t Size() const { return size_; }

 private:
  friend class AudioMixer;
  AudioVoice(AudioMixer* mixer, std::vector<PcmSegment> segments, AudioLine line);
  // Adds this voice's next output frame to left and right.
  void MixFrame(float lineLeft, float lineRight, uint32_t outputRate, float* left, float* right);
  float Sample(const PcmSegment& segment, uint32_t frame, int channel) const;
  uint32_t Frames(size_t index) const { return segments_[index].size / segments_[index].format.FrameBytes(); }

  AudioMixer* mixer_;
  std::vector<PcmSegment> segments_;
  std::vector<uint64_t> starts_;  // byte offset of each segment
  uint64_t size_ = 0;
  uint64_t totalFrames_ = 0;
  AudioLine line_;
  float gains_[2] = {1.0f, 1.0f};
  uint32_t rate_ = 0;
  bool playing_ = false;
  uint32_t passes_ = 0;
  uint32_t completed_ = 0;
  size_t segment_ = 0;
  uint64_t position_ = 0;  // frames within the segment, 16 fraction bits
};

class AudioMixer {
 public:
  explicit AudioMixer(uint32_t outputRate) : outputRate_(outputRate) {}
  ~AudioMixer() = default;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  uint32_t OutputRate() const { return outputRate_; }
  // A stopped voice at position 0; null when a segment's format is not supported. Destroy every voice
  // before the mixer.
  std::unique_ptr<AudioVoice> NewVoice(std::vector<PcmSegment> segments, AudioLine line);
  // Mixes frames of stereo output (2 x frames samples) and moves every playing voice on. Safe to call from
  // the audio thread while the game works the voices.
  void Render(int16_t* out, uint32_t frames);

 private:
  friend class AudioVoice;
  mutable std::mutex mutex_;
  uint32_t outputRate_;
  std::vector<AudioVoice*> voices_;
};

}  // namespace platform
