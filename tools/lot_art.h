// The sample theme's board pictures: lots with their buildings by level, facing and owner, and the special
// spots with their signs. Colours are 0xBBGGRR as the images hold them.
#pragma once

#include <cstdint>

#include "tools/psd_writer.h"

namespace tools {

// A lot's picture and where it stands: the cell picture's centre (80, 40) is (kLotFootX, kLotFootY) of it
// (the theme files hold no picture reaching more than 82 pixels above the cell picture).
constexpr int32_t kLotWidth = 128, kLotHeight = 156, kLotFootX = 64, kLotFootY = 122;
// A lot of a building type (0 empty, 1-8 floors, 9 chain store, 10 amusement park) facing a side (0
// up-right, 1 down-right, 2 down-left, 3 up-left); owner 0 none, else the owner's team + 1.
sRgbaImage LotImage(uint32_t type, uint32_t facing, uint32_t owner);

// A special spot's picture of a kind: a pad on the road and its sign; the cell picture's centre is
// (kSpotFootX, kSpotFootY) of it.
constexpr int32_t kSpotWidth = 128, kSpotHeight = 100, kSpotFootX = 64, kSpotFootY = 70;
sRgbaImage SpotImage(uint32_t kind);

}  // namespace tools
