// A sound buffer (cSOUNDBUF): one wave sound of a sound device, with play, pause, volume, pan and frequency.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sound/sound_device.h"
#include "engine/sound/wave_file.h"
#include "platform/audio_mixer.h"

namespace engine {

// Buffer flags.
constexpr uint32_t kSoundBufPlayNow = 0x1;
constexpr uint32_t kSoundBufLoop = 0x2;
constexpr uint32_t kSoundBufPlayFlags = 0x6;  // taken from each play call
constexpr uint32_t kSoundBufNoControl = 0x8;  // no volume, pan or frequency
constexpr uint32_t kSoundBuf3d = 0x10;
constexpr uint32_t kSoundBufStream = 0x20;
constexpr uint32_t kSoundBufOwnsBlock = 0x40;
constexpr uint32_t kSoundBufPaused = 0x80;
constexpr uint32_t kSoundBufStopDue = 0x100;

// Statuses.
constexpr int kSoundNoBuffer = 0;
constexpr int kSoundPlaying = 1;
constexpr int kSoundPaused = 2;
constexpr int kSoundStopped = 3;

class cSOUNDBUF;
using SoundStopCallback = void (*)(cSOUNDBUF* buffer);

class cSOUNDBUF {
 public:
  // From a wave file, kept as the owned block. With kSoundBufStream the sound is played from that block in
  // place rather than from a copy.
  cSOUNDBUF(cSOUNDDEV* device, const char* fileName, uint32_t flags);
  // From a sound block (kSoundBufStream is ignored); with kSoundBufOwnsBlock the block is freed with the
  // buffer.
  cSOUNDBUF(cSOUNDDEV* device, void* soundBlock, uint32_t flags);
  ~cSOUNDBUF();
  cSOUNDBUF(const cSOUNDBUF&) = delete;
  cSOUNDBUF& operator=(const cSOUNDBUF&) = delete;

  int GetStatus() const;
  int Play(uint32_t playFlags);
  int PlayAt(int x, int y, uint32_t playFlags);
  int Stop();
  int Pause();
  int Resume();

  void SetVolume(int volume);  // 0-100
  int GetVolume() const;
  void SetPan(int pan);  // -100 (left) to 100 (right)
  int GetPan() const;
  void SetFrequency(int hertz);
  int GetFrequency() const;
  void SetPosition(int byteOffset);
  int GetPosition() const;

  uint32_t dataSize = 0;
  uint32_t flags = 0;
  cSOUNDBUF* previous = nullptr;
  cSOUNDBUF* next = nullptr;
  cSOUNDDEV* device = nullptr;
  std::unique_ptr<platform::AudioVoice> voice;  // the playing buffer; null when making it failed
  int32_t minimumFrequency = 0;
  int32_t maximumFrequency = 0;
  void* ownedBlock = nullptr;
  const uint8_t* data = nullptr;
  SoundStopCallback stopCallback = nullptr;

 private:
  void Link(cSOUNDDEV* device, uint32_t flags);
  void Make(const sWaveFormat& format, bool inPlace);
  void StartVoice();
  void ApplyGains();

  std::vector<uint8_t> copy_;  // the buffer's own samples, unless played in place
  int32_t volume_ = 0;         // hundredths of a decibel
  int32_t pan_ = 0;
  int32_t frequency_ = 0;
};

}  // namespace engine
