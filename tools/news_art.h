// The news page's animations: a television giving the news.
#pragma once

#include <cstdint>

#include "tools/psd_writer.h"

namespace tools {

// The news page's picture size.
constexpr uint32_t kNewsWidth = 160, kNewsHeight = 120;
// Frame f of frames of a news animation on a screen tinted by colour: an intro switches the set on (snow, a
// line of light opening, the picture), a loop shows the newsreader beside a chart whose bars move.
sRgbaImage NewsAnimImage(uint32_t colour, uint32_t frame, uint32_t frames, bool intro);

}  // namespace tools
