// The title screen's backdrop for the sample pictures.
#pragma once

#include <cstdint>
#include <string>

#include "tools/psd_writer.h"

namespace tools {

// A width x height title picture: an evening sky of the colour (0xBBGGRR) over a city's skyline, a board of
// lots in front and the name in large raised letters across the top.
sRgbaImage TitleImage(uint32_t width, uint32_t height, uint32_t colour, const std::string& name);

}  // namespace tools
