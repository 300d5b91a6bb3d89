// The plan of the kick-vote dialog's list in the bulletin bank (client/core/kick_vote_pictures.h). Labels in
// letters and digits.
#pragma once

#include <cstdint>

#include "client/core/kick_vote_pictures.h"
#include "tools/dialog_picture_plans.h"
#include "tools/panel_signs.h"
#include "tools/picture_plans.h"

namespace tools {

namespace kick_vote_plans {

using namespace client::kick_vote_pictures;
using dialog_plans::kButtonColour;
using dialog_plans::kPressedColour;

// An inline constexpr, so every file that includes this header shares the one definition.
inline constexpr uint16_t kDigitHeight = 9;

// The dialog, a frame per eFrame.
inline constexpr sPanelPlan kDialogPanels[] = {{0, 0, 470, 240, 0xC8D8E0, ""},
                                               {0, 0, 440, 18, 0x98B8D0, "KICK VOTE"},
                                               {135, 64, 20, 20, 0xA0A0A0, ""},
                                               {135, 64, 20, 20, 0x40C040, "Y"},
                                               {135, 64, 20, 20, 0x4040D0, "N"},
                                               {200, 28, 80, 22, kButtonColour, "KICK"},
                                               {200, 28, 80, 22, kPressedColour, "KICK"},
                                               {200, 28, 80, 22, 0x909090, "KICK"},
                                               {70, 62, 28, 22, kButtonColour, "Y"},
                                               {70, 62, 28, 22, kPressedColour, "Y"},
                                               {70, 62, 28, 22, 0x909090, "Y"},
                                               {100, 62, 28, 22, kButtonColour, "N"},
                                               {100, 62, 28, 22, kPressedColour, "N"},
                                               {100, 62, 28, 22, 0x909090, "N"},
                                               {444, 1, 20, 16, kButtonColour, kCloseSign},
                                               {444, 1, 20, 16, kPressedColour, kCloseSign},
                                               {448, 62, 16, 16, kButtonColour, kUpSign},
                                               {448, 62, 16, 16, kPressedColour, kUpSign},
                                               {448, 198, 16, 16, kButtonColour, kDownSign},
                                               {448, 198, 16, 16, kPressedColour, kDownSign},
                                               {448, 80, 16, 14, 0x3050C0, ""},
                                               {0, 0, 4, 4, 0xC8D8E0, ""},
                                               {0, 0, 4, 4, 0xC8D8E0, ""},
                                               {91, 26, 36, 32, 0x30E0F8, ""}};

}  // namespace kick_vote_plans

}  // namespace tools
