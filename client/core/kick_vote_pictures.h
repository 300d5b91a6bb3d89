// The kick-vote dialog's pictures in the bulletin bank: entries 4 (the dialog's list) and 6 (its digits), and
// the frames of the list. The dialog stands at (90, 127) of the board: a vote row's layers stand at y = 25 x
// row, its marks 25 pixels apart; the marker around candidate place 0 (places 30 pixels apart).
#pragma once

#include <cstdint>

namespace client {

namespace kick_vote_pictures {

inline constexpr uint32_t kDialogEntry = 4, kDigitsEntry = 6;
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

}  // namespace kick_vote_pictures

}  // namespace client
