// Labels that a panel shows as a small picture instead of letters: the information window's tabs, the
// system menu's and the function menu's buttons, the scroll keys and the close buttons.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/psd_writer.h"

namespace tools {

// Coins for the assets page, a rising chart for the stocks, a folded map for the mini-map, a magnifying glass
// for the close-up and a newspaper for the news.
inline constexpr const char kAssetsSign[] = "@assets", kStocksSign[] = "@stocks",
                            kMiniMapSign[] = "@mini-map", kCloseUpSign[] = "@close-up", kNewsSign[] = "@news";

// The system menu's buttons: a floppy disk to save, a folder to load, pause bars, a winners' podium for the
// ranking, an information mark, a door to quit, a note with arrows back and on for the music tracks and a
// cross to fold the menu away.
inline constexpr const char kSaveSign[] = "@save", kLoadSign[] = "@load", kPauseSign[] = "@pause",
                            kRankingSign[] = "@ranking", kGameInfoSign[] = "@game-info",
                            kQuitSign[] = "@quit", kTrackBackSign[] = "@track-back",
                            kTrackOnSign[] = "@track-on", kHideSign[] = "@hide";
// The function menu's buttons: a lifebuoy for help, a gear for the options, a present for the gifts, a
// person for the player detail and a pinboard for the bulletin board.
inline constexpr const char kHelpSign[] = "@help", kOptionsSign[] = "@options", kGiftSign[] = "@gift",
                            kPlayerSign[] = "@player", kBulletinSign[] = "@bulletin";

// The waiting room's ping marks: three bars rising to the right, as many of them dark as the round trip is
// fast; none for a seat not measured.
inline constexpr const char kPingNoneSign[] = "@ping-none", kPingSlowSign[] = "@ping-slow",
                            kPingMediumSign[] = "@ping-medium", kPingFastSign[] = "@ping-fast";

// The waiting room's own-seat marker: an arrow pointing right at the player's row, as large as its box and
// without the box.
inline constexpr const char kOwnSeatSign[] = "@own-seat";

// The scroll and page keys' arrows and the close buttons' cross, drawn to the size of their box.
inline constexpr const char kUpSign[] = "@up", kDownSign[] = "@down", kLeftSign[] = "@left",
                            kRightSign[] = "@right", kCloseSign[] = "@close";

// Draws the sign the label names centred in the box at (left, top); false when the label names none.
bool DrawSign(sRgbaImage& image, int32_t left, int32_t top, int32_t width, int32_t height,
              std::string_view label);

}  // namespace tools
