// The digital-audio object (gDigitalAudio): a driver opened in the first format that works and a pool of
// sample handles, free and playing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/sound_output.h"

namespace client {

class cDigitalAudio {
 public:
  explicit cDigitalAudio(std::unique_ptr<cSoundOutput> output);
  ~cDigitalAudio();
  cDigitalAudio(const cDigitalAudio&) = delete;
  cDigitalAudio& operator=(const cDigitalAudio&) = delete;

  // Tries the formats in order until one opens; true when a driver is open.
  bool Open();
  void Close();
  void PlaySample(const uint8_t* data, int32_t serial, int volume, int pan, int loops, uint32_t size);
  bool IsSampleDone(int32_t serial) const;
  void StopSample(int32_t serial);
  // Finished handles back to the free list.
  void RecycleSamples();

  bool IsOpen() const { return open_; }
  bool Enabled = true;
  const std::string& LastError() const { return lastError_; }
  size_t FreeCount() const { return free_.size(); }
  size_t PlayingCount() const { return playing_.size(); }
  cSoundOutput* Output() const { return output_.get(); }

 private:
  struct sHandle {
    int handle;
    int32_t serial;
  };
  std::unique_ptr<cSoundOutput> output_;
  bool open_ = false;
  std::vector<sHandle> free_;
  std::vector<sHandle> playing_;
  std::string lastError_;
};

extern cDigitalAudio* gDigitalAudio;

}  // namespace client
