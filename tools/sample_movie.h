// Movies of plain frames encoded by FFmpeg (MPEG-4 video in a NUT container), held in memory.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

// A movie of width x height of the given length at 15 frames per second: the colour (0xRRGGBB) with a bar
// that moves across and the frame number. Empty when it cannot be encoded.
std::vector<uint8_t> EncodeSampleMovie(uint32_t width, uint32_t height, uint32_t seconds, uint32_t colour);

}  // namespace tools
