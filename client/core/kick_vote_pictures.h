// The picture plans of the kick-vote dialog: the bulletin bank's entries 4 (the dialog's list) and 6 (its
// digits). Colours as the sample writer takes them (0xBBGGRR); labels in letters and digits.
#pragma once

#include <cstdint>

#include "client/core/dialog_pictures.h"
#include "client/core/startup_banks.h"

namespace client {

namespace kick_vote_pictures {

using dialog_pictures::kButtonColour;
using dialog_pictures::kPressedColour;

inline constexpr uint32_t kDialogEntry = 4, kDigitsEntry = 6;
inline constexpr uint16_t kDigitHeight = 9;
enum eFrame : int32_t {
  kBackground = 0,
  kTitleBar = 1,
  kMarkNone = 2,
  kMarkAgree = 3,
  kMarkDisagree = 4,
  kNominate = 5,
  kNominatePressed = 6,
  kNominateInert = 7,
  kAgree = 8,
  kAgreePressed = 9,
  kAgreeInert = 10,
  kDisagree = 11,
  kDisagreePressed = 12,
  kDisagreeInert = 13,
  kClose = 14,
  kClosePressed = 15,
  kScrollUp = 16,
  kScrollDown = 18,
  kThumb = 20,
  kMarker = 23,
};

// The dialog (at 90, 127 of the board): a vote row's layers stand at y = 25 x row, its marks 25 pixels
// apart; the marker around candidate place 0 (places 30 pixels apart).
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
                                               {444, 1, 20, 16, kButtonColour, "X"},
                                               {444, 1, 20, 16, kPressedColour, "X"},
                                               {448, 62, 16, 16, kButtonColour, "U"},
                                               {448, 62, 16, 16, kPressedColour, "U"},
                                               {448, 198, 16, 16, kButtonColour, "D"},
                                               {448, 198, 16, 16, kPressedColour, "D"},
                                               {448, 80, 16, 14, 0x3050C0, ""},
                                               {0, 0, 4, 4, 0xC8D8E0, ""},
                                               {0, 0, 4, 4, 0xC8D8E0, ""},
                                               {91, 26, 36, 32, 0x30E0F8, ""}};

}  // namespace kick_vote_pictures

}  // namespace client
