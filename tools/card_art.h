// Card faces for the sample pictures: the move cards by value and the card and tool icons by kind.
#pragma once

#include <cstdint>
#include <string>

#include "tools/psd_writer.h"

namespace tools {

// A move card of width x height in the face colour (0xBBGGRR): a value of "0"-"9" shows its steps as pips,
// "D" an arrow straight on, "J" a leap, "-" an arrow back, "Q" a question mark and "F" a star of fate; the
// value stands small in the corners.
sRgbaImage MoveCardImage(uint32_t width, uint32_t height, uint32_t colour, const std::string& value);

// The icon of card or tool kind in a width x height slot: a card (tool: a tag) of the colour with the
// kind's emblem, a picture of what it does (emblem_art.h).
sRgbaImage ItemCardImage(uint32_t width, uint32_t height, uint32_t colour, uint32_t kind, bool tool);

}  // namespace tools
