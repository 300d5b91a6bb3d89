// The characters' portraits for the sample pictures.
#pragma once

#include <cstdint>

#include "tools/psd_writer.h"

namespace tools {

// A width x height portrait of the character on a framed ground of the colour (0xBBGGRR): the head and
// shoulders of its figure, in the colour the figure has on the board's first seats, scaled to fill the frame.
sRgbaImage PortraitImage(uint32_t width, uint32_t height, uint32_t colour, uint32_t character);

}  // namespace tools
