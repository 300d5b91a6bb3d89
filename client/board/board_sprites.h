// The board objects that follow the view when it scrolls (lots with their signs and flashes, special items),
// the lot flashes' frames and the special items shown or hidden by their number.
#pragma once

#include <cstdint>

namespace client {

// After each scroll: every lot's building and sign at its place less the view's origin (the owner mark shown
// again unless it blinks), then the lots' flash step.
void PlaceLotSprites();
// Each frame: the lots' flash step alone.
void TickLotFlashes();
// After each scroll: every special item on the board (hidden ones too) at its place less the view's origin.
void PlaceSpecialItemSprites();
// Every special item of kinds 0-3 whose number (bits 4-11 of its flags) is id shown (show 1) or hidden.
void ShowSpecialItemsOfId(int32_t id, int show);

}  // namespace client
