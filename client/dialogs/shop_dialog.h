// The item shop: cards and tools bought from a random offer for points, and sold from the slots for nine
// tenths of their price.
#pragma once

#include <array>
#include <cstdint>

#include "engine/display/text_style.h"

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cShopDialog {
 public:
  static constexpr int kOffer = 10;
  static constexpr int kSlots = 14;
  static constexpr int kRowsShown = 4;
  static constexpr int32_t kBuyPage = 0, kSellPage = 1;
  static constexpr uint32_t kFrameId = 1050, kBuyTabId = 1051, kSellTabId = 1052, kConfirmId = 1053,
                            kLeaveId = 1054, kPointsId = 1055;
  static constexpr uint32_t kBuyCardIds = 1060, kBuyToolIds = 1065, kSellCardIds = 1070, kSellToolIds = 1075;
  static constexpr uint32_t kCardStepUpId = 1090, kCardStepDownId = 1091, kCardThumbId = 1092;
  static constexpr uint32_t kToolStepUpId = 1093, kToolStepDownId = 1094, kToolThumbId = 1095;

  // One list of the dialog: its entries (kinds offered, or slot numbers to sell; -1 ends), marks and scroll.
  struct sList {
    std::array<int32_t, kSlots + 1> Entries{};
    std::array<int32_t, kSlots> Marks{};
    int32_t Position = 0;
    int32_t Maximum = 0;
    int32_t Count() const;
    void SetEntries(const int32_t* entries, int count);
  };
  // The layers of a visible row.
  struct sRow {
    engine::cLAYER* Button = nullptr;
    engine::cLAYER* Mark = nullptr;
    engine::cLAYER* Overlay = nullptr;
    engine::cLAYER* Name = nullptr;
    engine::cLAYER* Price = nullptr;
    engine::cLAYER* Level = nullptr;
  };

  // The offer drawn, the points and the sell lists taken from the local player.
  void Start();
  // After the server's answer: sell lists again, bought entries out of the offers, offers scrolled back.
  void Restock();
  // The marked sales and purchases, then the points, as transaction requests; the dialog stays open.
  void Confirm();
  // A row of the page shown (0-3 of the card or the tool list) marked or unmarked.
  void Toggle(bool tools, int row);
  void Draw();

  int32_t Page = kBuyPage;
  int32_t DrawnCardScroll = 0, DrawnToolScroll = 0;
  int32_t PointsAvailable = 0;
  int32_t PointsShown = 0;
  int32_t CardsAfter = 0, ToolsAfter = 0;
  sList BuyCards, BuyTools, SellCards, SellTools;
  engine::sTextStyle ReadOutStyle{}, RowStyle{}, BlockedStyle{};
  engine::cTASK* Task = nullptr;
  engine::cLAYER* PagePicture = nullptr;
  engine::cLAYER* PointsLayer = nullptr;
  engine::cLAYER* Blink = nullptr;
  uint32_t BlinkNext = 0;
  std::array<sRow, kRowsShown> CardRows{}, ToolRows{};

 private:
  sList& CardList() { return Page == kBuyPage ? BuyCards : SellCards; }
  sList& ToolList() { return Page == kBuyPage ? BuyTools : SellTools; }
  void DrawRow(bool tools, int row);
  void BuildSellLists();
};

void OpenShopDialog();
cShopDialog* CurrentShopDialog();
// The local player's points changed (statistic event 6): the open shop restocks.
void RestockShop();

}  // namespace client
