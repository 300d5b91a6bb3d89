// The play messages every play dialog shows as popup notes, and the two text styles the play dialogs share.
#pragma once

#include <cstdint>

namespace engine {
struct sTextStyle;
}

namespace client {

constexpr int32_t kPlayMessages = 72;

// Numbers of the play messages that the uses, pickers and panels show.
enum : int32_t {
  kMessageWrongTime = 1,
  kMessageSpecialItemBehind = 3,
  kMessageNoRoadBehind = 5,
  kMessageGodBehind = 6,
  kMessageSpotBehind = 7,
  kMessagePlayerBehind = 8,
  kMessageLotAuctioned = 15,
  kMessageLotGiven = 16,
  kMessageNoLot = 17,
  kMessageNobodyInRange = 23,
  kMessageOwnLot = 24,
  kMessageNoMoreFloors = 25,
  kMessageNoAuctionSlot = 26,
  kMessageNoWayAhead = 29,
  kMessageNoMarket = 34,
  kMessageAllyLot = 35,
  kMessageMarketClosed = 20,
};

// Message n (0-71) in Big5, or "" outside the table; the ones with %s are formats of other dialogs.
const char* PlayMessageText(int32_t message);
// Message n as a popup note of the share bank, frame 1; a number outside the table shows nothing.
void ShowPlayMessage(int32_t message);

// Plain text (style code 2) in one colour; every other word 0.
void InitPlainTextStyle(engine::sTextStyle* style, int32_t height, int32_t width, uint32_t colour);
// Text over a second colour: style code 6 (mode 0) or 38 (mode 1); another mode leaves the code 0.
void InitTwoColourTextStyle(engine::sTextStyle* style, int32_t height, int32_t width, uint32_t colour,
                            uint32_t secondColour, int32_t mode);

}  // namespace client
