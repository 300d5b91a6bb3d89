// The game start's pictures for the sample world: the start picture shown while the board is built and the
// ready screen's panel.
#pragma once

#include <cstdint>

#include "tools/picture_plans.h"

namespace tools {

// The start picture, a frame per resolution (640 x 480, 800 x 600, 1024 x 768): the board at dusk with a
// row of the characters' portraits and a pair of dice before them.
sDrawnFrame StartPictureFrame(uint32_t entry, uint32_t frame);
// The ready screen's panel, 640 x 480, laid half transparent over the board behind the portraits: a framed
// dark ground with a lattice of diamonds.
sDrawnFrame ReadyPanelFrame(uint32_t entry, uint32_t frame);

}  // namespace tools
