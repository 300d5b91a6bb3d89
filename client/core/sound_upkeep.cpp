// The main loop's idle sound work.
#include "client/core/sound_upkeep.h"

#include <cstdint>

#include "client/core/cd_player.h"
#include "client/core/digital_audio.h"
#include "platform/clock.h"

namespace client {
namespace {

// The milliseconds between two sample recycles.
constexpr uint32_t kSampleRecyclePeriod = 150;

// Starting at 0 makes the first upkeep recycle at once.
uint32_t gNextSampleRecycle = 0;

bool HasPassed(uint32_t now, uint32_t time) {
  // The signed difference keeps the test right across the 32-bit clock wrap: now 5 and time
  // 0xFFFFFFF0 give 21, so the time has passed.
  return static_cast<int32_t>(now - time) >= 0;
}

}  // namespace

void RunSoundUpkeep() {
  const uint32_t now = platform::TimeMilliseconds();
  if (HasPassed(now, gNextSampleRecycle)) {
    gNextSampleRecycle = now + kSampleRecyclePeriod;
    if (gDigitalAudio) gDigitalAudio->RecycleSamples();
  }
  // An EndTime of 0 or kCdNoEnd means there is no end to watch.
  if (gCdPlayer && gCdPlayer->EndTime != 0 && gCdPlayer->EndTime != kCdNoEnd &&
      HasPassed(now, gCdPlayer->EndTime)) {
    gCdPlayer->CheckEnd();
  }
}

void ResetSoundUpkeep() {
  gNextSampleRecycle = 0;
}

}  // namespace client
