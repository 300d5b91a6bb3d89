// MP3 data decoded by libavcodec into 16-bit PCM.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio_mixer.h"

namespace client {

// Interleaved 16-bit samples of the whole sound and their format; false with the reason for data that is not
// MP3 or holds no sound.
bool DecodeMp3(const uint8_t* data, uint32_t size, std::vector<uint8_t>* pcm, platform::PcmFormat* format,
               std::string* error);

}  // namespace client
