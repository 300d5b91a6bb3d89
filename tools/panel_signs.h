// Labels that a panel shows as a small picture instead of letters: the information window's tabs.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/psd_writer.h"

namespace tools {

// Coins for the assets page, a rising chart for the stocks, a folded map for the mini-map, a magnifying glass
// for the close-up and a newspaper for the news.
inline constexpr const char kAssetsSign[] = "@assets", kStocksSign[] = "@stocks",
                            kMiniMapSign[] = "@mini-map", kCloseUpSign[] = "@close-up", kNewsSign[] = "@news";

// Draws the sign the label names centred in the box at (left, top); false when the label names none.
bool DrawSign(sRgbaImage& image, int32_t left, int32_t top, int32_t width, int32_t height,
              std::string_view label);

}  // namespace tools
