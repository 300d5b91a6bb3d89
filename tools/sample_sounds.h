// The game program's sounds: the effect bank of short tones (one of them MP3 data) and the CD music tracks,
// written from the program's manifest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// A RIFF wave image of a sine tone: 16-bit when bits is 16, else 8-bit unsigned.
std::vector<uint8_t> ToneWave(uint32_t frequency, uint32_t milliseconds, uint32_t rate, uint16_t bits,
                              uint16_t channels);
// A sine tone as MP3 frames (libavcodec's MP3 encoder); empty when there is none.
std::vector<uint8_t> ToneMp3(uint32_t frequency, uint32_t milliseconds);

// PicData\Sound.qrx and Music\Track01.wav ... under folder; false with the reason.
bool WriteSampleSounds(const std::string& folder, std::string* why);

}  // namespace tools
