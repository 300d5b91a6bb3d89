// The digital-audio object.
#include "client/core/digital_audio.h"

#include <algorithm>

#include "client/core/shell_log.h"

namespace client {
namespace {

// The loop bound: halving from 44,100 gives 22,050, then 11,025 (still tried), then 5,512, which
// ends that bit depth.
constexpr uint32_t kLowestRate = 11024;
constexpr int kMaxSampleHandles = 16;
// Mixer channels kept out of the sample-handle pool.
constexpr int kReservedChannels = 8;

}  // namespace

cDigitalAudio* gDigitalAudio = nullptr;

cDigitalAudio::cDigitalAudio(std::unique_ptr<cSoundOutput> output) : output_(std::move(output)) {}

cDigitalAudio::~cDigitalAudio() {
  Close();
}

// The formats tried: the preferred device at 44,100 Hz 16-bit; then the wave-out device at 44,100, 22,050 and
// 11,025 Hz at 16 bits and again at 8 bits. An emulated preferred device is closed for the wave-out one.
bool cDigitalAudio::Open() {
  if (open_) return true;
  if (!output_) return false;
  bool direct = true;
  uint32_t rate = 44100;
  uint32_t bits = 16;
  const uint32_t channels = 2;
  // A failure on the preferred device only switches to wave-out at the same rate. Wave-out
  // failures halve the rate; after 16-bit at 11,025 it restarts at 44,100 with 8 bits, and 8-bit
  // below 11,025 ends the loop.
  while (rate > kLowestRate) {
    std::string error;
    if (!output_->Open(direct, rate, bits, channels, &error)) {
      lastError_ = error;
      if (!direct) {
        rate /= 2;
        if (rate <= kLowestRate && bits == 16) {
          rate = 44100;
          bits = 8;
        }
      }
      direct = false;
      continue;
    }
    // An emulated preferred device counts as a failure and is closed before wave-out is tried at
    // the same rate.
    if (direct && output_->Description().find("Emulated") != std::string::npos) {
      output_->Close();
      direct = false;
      continue;
    }
    open_ = true;
    // The pool holds the mixer channels less 8, at most 16. With 8 channels or fewer it stays
    // empty. A failed allocation stops early, but the driver stays open with the handles already
    // taken.
    const int handles = std::min(output_->MixerChannels() - kReservedChannels, kMaxSampleHandles);
    for (int i = 0; i < handles; ++i) {
      const int handle = output_->AllocateSample(&error);
      if (handle < 0) {
        lastError_ = error;
        break;
      }
      free_.push_back({handle, 0});
    }
    output_->SetMasterVolume(127);
    return true;
  }
  // Reached only when every format failed; the last driver error is logged.
  ShellLog("no sound output: %s", lastError_.c_str());
  return false;
}

void cDigitalAudio::Close() {
  if (!open_) return;
  // Playing handles are ended before release, and every handle is released before the driver
  // closes.
  for (const sHandle& handle : playing_) {
    output_->EndSample(handle.handle);
    output_->ReleaseSample(handle.handle);
  }
  for (const sHandle& handle : free_) output_->ReleaseSample(handle.handle);
  playing_.clear();
  free_.clear();
  output_->Close();
  open_ = false;
}

void cDigitalAudio::PlaySample(const uint8_t* data, int32_t serial, int volume, int pan, int loops,
                               uint32_t size) {
  // A sample is dropped silently when the driver is closed, sound is disabled or every handle is
  // busy.
  if (!open_ || !Enabled || free_.empty()) return;
  sHandle handle = free_.back();
  free_.pop_back();
  std::string error;
  if (!output_->SetSampleData(handle.handle, data, size, &error)) {
    lastError_ = error;
    ShellLog("sound refused: %s", error.c_str());
    // On refused data the handle goes back to the free list unchanged.
    free_.push_back(handle);
    return;
  }
  handle.serial = serial;
  // Volume and pan are clamped to 0-127.
  output_->StartSample(handle.handle, std::clamp(volume, 0, 127), std::clamp(pan, 0, 127), loops);
  playing_.push_back(handle);
}

bool cDigitalAudio::IsSampleDone(int32_t serial) const {
  if (!open_ || !Enabled) return true;
  // Closed or disabled counts as done. A serial of 0 or below asks whether nothing at all is
  // playing.
  if (serial <= 0) return playing_.empty();
  return std::none_of(playing_.begin(), playing_.end(),
                      [serial](const sHandle& h) { return h.serial == serial; });
}

// Only the first playing handle with that serial is stopped and freed.
void cDigitalAudio::StopSample(int32_t serial) {
  const auto found = std::find_if(playing_.begin(), playing_.end(),
                                  [serial](const sHandle& h) { return h.serial == serial; });
  if (found == playing_.end()) return;
  output_->EndSample(found->handle);
  free_.push_back(*found);
  playing_.erase(found);
}

// Finished handles go back only here, in StopSample or in Close, so the free pool refills only as
// often as this is called.
void cDigitalAudio::RecycleSamples() {
  for (auto it = playing_.begin(); it != playing_.end();) {
    const int status = output_->SampleStatus(it->handle);
    if (status == kSampleFree || status == kSampleDone) {
      free_.push_back(*it);
      it = playing_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace client
