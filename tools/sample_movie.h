// Movies of a short generated scene encoded by FFmpeg (MPEG-4 video in a NUT container), held in memory.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

// A movie of width x height of the given length at 15 frames per second: a sky in the colour (0xBBGGRR) over
// a little board whose houses rise while a coin rolls around it. Empty when it cannot be encoded.
std::vector<uint8_t> EncodeSampleMovie(uint32_t width, uint32_t height, uint32_t seconds, uint32_t colour);

}  // namespace tools
