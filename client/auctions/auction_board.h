// The auction board: every player's three auction slots, four players at a time; from it the local player
// bids on another's slot, withdraws one of his own, or opens the house list or the card panel to put
// something up.
#pragma once

#include <array>
#include <cstdint>

#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"
#include "localserver/player/server_player.h"

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cPLAYER;

class cAuctionBoard {
 public:
  static constexpr int kRows = 4;
  static constexpr int kSlots = kRows * localserver::kAuctionSlots;
  static constexpr uint32_t kTitleId = 1110, kCloseId = 1111, kHouseId = 1112, kCardId = 1113, kUpId = 1114,
                            kDownId = 1115, kThumbId = 1116, kSlotIds = 1120;
  static constexpr uint8_t kNoSlot = 255;
  // The bid's currency.
  enum : uint8_t { kCash = 0, kToolPoints = 1, kCardPoints = 2 };

  // Redraws the rows from the scroll row; the put-up buttons take clicks while a slot of the local player's
  // is free.
  void Refresh();
  // A visible slot (0-11) chosen: one's own is withdrawn at once (when it shows its button); on another's
  // the marker shows and, unless the slot is empty, the number pad opens for the bid.
  void ChooseSlot(int32_t visible);
  // The pad's bid goes to the server, unless it is no higher than the slot's price and bid, or the slot
  // changed under the pad: then nothing is sent. True when it was sent.
  bool SendBid();
  // The player of a visible row, or null.
  cPLAYER* RowPlayer(int32_t row) const;
  // The slots drawn differ from the players' slots now.
  bool SlotsChanged() const;

  int32_t ScrollRow = 0;
  int32_t DrawnRow = -1;
  engine::sScrollRange Range{};
  engine::sTextStyle White{}, Blue{};
  struct sRowLayers {
    engine::cLAYER* Badge = nullptr;
    engine::cLAYER* Character = nullptr;
  };
  struct sSlotLayers {
    engine::cLAYER* Icon = nullptr;
    engine::cLAYER* Name = nullptr;
    engine::cLAYER* Building = nullptr;
    engine::cLAYER* HoursLeft = nullptr;
    engine::cLAYER* Price = nullptr;
    engine::cLAYER* Button = nullptr;
    engine::cLAYER* BidderBadge = nullptr;
    engine::cLAYER* BidderCharacter = nullptr;
    engine::cLAYER* Bid = nullptr;
  };
  std::array<sRowLayers, kRows> Rows{};
  std::array<sSlotLayers, kSlots> SlotLayers{};
  // What the slots showed when drawn, and the hours the digit layers read.
  std::array<localserver::sAuctionSlot, kSlots> Drawn{};
  std::array<const cPLAYER*, kRows> DrawnPlayers{};
  std::array<int32_t, kSlots> HoursShown{};
  engine::cLAYER* Marker = nullptr;
  engine::cLAYER* HouseButton = nullptr;
  engine::cLAYER* CardButton = nullptr;
  engine::cTASK* Task = nullptr;
  int32_t Bid = 0;
  uint8_t ChosenSlot = kNoSlot;
  uint8_t Currency = kCash;
  int32_t BidReady = 0;
  int32_t BidCancelled = 0;
};

// Opens the board unless it is open.
void OpenAuctionBoard();
void CloseAuctionBoard();
cAuctionBoard* CurrentAuctionBoard();
engine::cTASK* AuctionBoardTask();
void ResetAuctionBoard();

}  // namespace client
