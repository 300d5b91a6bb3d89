// The characters' portraits for the sample pictures: the HUD's and the waiting room's, the ready screen's
// with a frame per mood, the team mates' faces and the stock windows' chips and faces.
#pragma once

#include <cstdint>

#include "client/core/portrait_pictures.h"
#include "client/core/startup_banks.h"
#include "tools/picture_plans.h"
#include "tools/psd_writer.h"

namespace tools {

// A width x height portrait of the character on a framed ground of the colour (0xBBGGRR): its head and
// shoulders as the face art draws them, filling the frame.
sRgbaImage PortraitImage(uint32_t width, uint32_t height, uint32_t colour, uint32_t character);

// The ready screen's portrait lists, entry = the first portrait entry + character: frame 0 waiting, 1 ready,
// 2 gone; drawn so that the portrait stands centred over the name the screen writes below it.
sDrawnFrame ReadyPortraitFrame(uint32_t entry, uint32_t frame);
// The team mates' list: frames 0-11 the colour strips (the name is written over from x 28), then per
// character its face (calm) and a second one (glad), placed inside the strip.
inline constexpr uint16_t kTeamMateFrames = 12 + 2 * client::kPortraitEntries;
sDrawnFrame TeamMateFrame(uint32_t entry, uint32_t frame);
// The stock windows' portraits: frames 0-11 the colour chips, then per character its face (calm) and a
// second one (glad) beside the chip.
inline constexpr uint16_t kStockPortraitFrames =
    client::portrait_pictures::kColours + 2 * client::portrait_pictures::kCharacters;
sDrawnFrame StockPortraitFrame(uint32_t entry, uint32_t frame);

// The auction rows' badges: frames 0-11 a round badge per colour, then a portrait per character, each at
// its place from the row's origin.
sDrawnFrame RowBadgeFrame(uint32_t entry, uint32_t frame);

}  // namespace tools
