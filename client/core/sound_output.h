// The sound output that the digital-audio object plays through: a driver of sample handles, chosen by name.
// "mixer" plays through the engine's mixer; "recording" plays nothing and logs every call; "failing" is a
// recording output that refuses to open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace client {

// Sample statuses.
constexpr int kSampleFree = 1;
constexpr int kSampleDone = 2;
constexpr int kSamplePlaying = 4;

class cSoundOutput {
 public:
  virtual ~cSoundOutput() = default;
  // Opens the driver in a PCM format, through the preferred device (direct) or the wave-out device.
  virtual bool Open(bool direct, uint32_t rate, uint32_t bits, uint32_t channels, std::string* error) = 0;
  virtual void Close() = 0;
  virtual std::string Description() const = 0;
  // Mixer channels of the open driver.
  virtual int MixerChannels() const = 0;
  // A sample handle (>= 0), or -1 with the reason.
  virtual int AllocateSample(std::string* error) = 0;
  virtual void ReleaseSample(int handle) = 0;
  // Gives the handle its sound: a wave file image, or other data as MP3. False with the reason.
  virtual bool SetSampleData(int handle, const uint8_t* data, uint32_t size, std::string* error) = 0;
  // volume and pan 0-127 (pan 64 the centre); loops 0 endless.
  virtual void StartSample(int handle, int volume, int pan, int loops) = 0;
  virtual void EndSample(int handle) = 0;
  virtual int SampleStatus(int handle) const = 0;
  virtual void SetMasterVolume(int volume) = 0;

  // The calls seen, one line each (recording outputs only).
  std::vector<std::string> Calls;
};

// The output of a name (null for an unknown one).
std::unique_ptr<cSoundOutput> MakeSoundOutput(const std::string& name);
// The recording outputs; failing: every open is refused.
std::unique_ptr<cSoundOutput> MakeRecordingSoundOutput(bool failing);

}  // namespace client
