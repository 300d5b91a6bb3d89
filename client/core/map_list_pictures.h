// The single-player menu's picture group (entry 11 of the stock market bank, entry 14 of the extern bank in
// the expansion edition): the custom map list's frames 22 to 33; the menu's own frames before them.
#pragma once

#include <cstdint>

namespace client {

namespace map_list_pictures {

// The list's names are written at (270, 335 + 20 x row); in the expansion edition, whose group stands higher,
// this many pixels higher.
inline constexpr int16_t kExpansionRaise = 39;

}  // namespace map_list_pictures

}  // namespace client
