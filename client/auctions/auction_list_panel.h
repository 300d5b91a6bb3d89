// The auction list panel: a small panel on the board screen that lists the auctions with bids (seller,
// item, bidder, bid, hours left), three at a time, with a button to the auction board.
#pragma once

#include <array>
#include <cstdint>

#include "engine/display/text_style.h"

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cAuctionListPanel {
 public:
  static constexpr int kRows = 3;
  static constexpr uint32_t kPanelId = 7900, kTitleId = 7901, kOpenBoardId = 7902, kCloseId = 7903,
                            kUpId = 7904, kDownId = 7905;
  enum eScroll : int32_t { kScrollUp = 0, kScrollDown = 1, kNoScroll = 2 };

  // Scrolls one row (within 0 and the maximum), then redraws the listed slots from the scroll row.
  void Refresh(int32_t direction);

  int32_t ScrollRow = 0;
  int32_t ScrollMaximum = 0;
  int32_t OpenBoard = 0;
  engine::sTextStyle White{}, Cyan{}, Black{};
  struct sRowLayers {
    engine::cLAYER* SellerBadge = nullptr;
    engine::cLAYER* SellerCharacter = nullptr;
    engine::cLAYER* Name = nullptr;
    engine::cLAYER* BidderBadge = nullptr;
    engine::cLAYER* BidderCharacter = nullptr;
    engine::cLAYER* Bid = nullptr;
    engine::cLAYER* HoursLeft = nullptr;
    engine::cLAYER* Icon = nullptr;
  };
  std::array<sRowLayers, kRows> Rows{};
  // Per row the seller's seat x 3 + slot shown, -1 for a hidden row.
  std::array<int32_t, kRows> Shown{-1, -1, -1};
  engine::cTASK* Task = nullptr;
};

// Nothing while the panel or the auction board is open; otherwise the bulletin-board menu closes and the
// panel opens where it was last.
void OpenAuctionListPanel();
void CloseAuctionListPanel();
// After a saved game is loaded: the panel opens (or stays open) at the saved place and first row when the
// saved game had it open, and closes otherwise.
void RestoreAuctionListPanel();
cAuctionListPanel* CurrentAuctionListPanel();
void ResetAuctionListPanel();

}  // namespace client
