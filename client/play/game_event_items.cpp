// The game events of a seat's money, cards, tools and shares.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "client/core/shell_log.h"
#include "client/play/game_event_kinds.h"
#include "client/play/game_event_texts.h"
#include "client/players/player.h"
#include "client/stock/share_trade.h"
#include "client/stock/stock_hooks.h"
#include "client/stock/stock_market_model.h"
#include "client/world/game_world.h"
#include "localserver/economy/stock_holdings.h"

namespace client {

namespace {

// Card or tool stock counts of the world's tables.
template <class Table>
void RaiseStock(Table& table, int32_t kind) {
  // Kinds outside the table, including the -1 of an empty slot, are skipped.
  if (kind >= 0 && static_cast<size_t>(kind) < table.size()) ++table[static_cast<size_t>(kind)].ShopStock;
}

// Kinds given as digits of a base (least significant first); digits 0 and base - 1 are skipped.
template <class Table>
void GiveDigits(int32_t* slots, Table& table, uint32_t base, uint32_t number) {
  // Each digit d that is neither 0 nor base - 1 gives kind d - 1; with base 5 and number 23, 23 %
  // 5 = 3 gives kind 2, the next digit 4 equals base - 1 and is skipped, and 0 ends the loop.
  for (; number != 0; number /= base) {
    const uint32_t digit = number % base;
    if (digit == 0 || digit == base - 1) continue;
    *FirstEmptySlot(slots) = static_cast<int32_t>(digit - 1);
    RaiseStock(table, static_cast<int32_t>(digit - 1));
  }
}

// v = shares x 2000 + order seed; w = price in hundredths.
void TradeShares(const sEvent& e, bool buy) {
  cPLAYER* p = SeatPlayer(e.Seat);
  localserver::sCompany* company = CompanyAt(e.Sub);
  // The answer to a trade request arrived: a computer player may trade again, the local player's keys work.
  if (p) p->AiTurn.MayTrade = 1;
  if (IsLocal(p)) ShareTradeAnswered();
  if (!p || !company || e.W < 0) return;
  // For example, V = 6123 gives 3 shares and seed 123; a negative V such as -123 gives 0 shares
  // and seed 123.
  const int32_t shares = e.V / 2000;
  const int32_t seed = std::abs(e.V % 2000);
  if (shares > 0) {
    localserver::sStockHolding* held = localserver::FindStockHolding(p->HoldingsHead, e.Sub);
    // W is in hundredths, so 3 shares at W = 1250 come to 3750 / 100 = 37, truncated.
    const int64_t amount = int64_t{shares} * e.W / 100;
    if (buy) {
      p->AddDeposit(-amount);
      p->StockSpent += static_cast<uint64_t>(amount);
      if (held) {
        const uint64_t total = uint64_t{held->Shares} + static_cast<uint32_t>(shares);
        // The new average is weighted by share counts: 10 held at 1000 plus 30 bought at 1400 give
        // (42000 + 10000) / 40 = 1300.
        held->AveragePrice =
            static_cast<uint32_t>((uint64_t{static_cast<uint32_t>(shares)} * static_cast<uint32_t>(e.W) +
                                   uint64_t{held->Shares} * held->AveragePrice) /
                                  total);
        // The share count is capped at UINT32_MAX.
        held->Shares = static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
      } else {
        p->AddStockHolding(e.Sub, static_cast<uint32_t>(shares), static_cast<uint32_t>(e.W));
      }
    } else if (held) {
      // A 1% fee, each part truncated.
      const int64_t proceeds = amount - int64_t{shares} * e.W / 10000;
      // For example, 100 shares at 1250 bring 1250 minus a fee of 125000 / 10000 = 12, which is
      // 1238.
      p->AddDeposit(proceeds);
      // Only positive proceeds are added to the income total.
      p->StockIncome += static_cast<uint64_t>(std::max<int64_t>(proceeds, 0));
      // Selling more shares than are held leaves zero, and a holding that reaches zero is removed.
      held->Shares = held->Shares > static_cast<uint32_t>(shares) ? held->Shares - shares : 0;
      if (held->Shares == 0) p->RemoveStockHolding(held);
    }
  }
  // The company's orders, the totals and the windows are refreshed even when the event carried no
  // shares.
  UpdateStockOrders(e.Sub, seed);
  p->UpdateStockTotals();
  RedrawStockWindows(e.Sub);
  if (IsLocal(p)) {
    const localserver::sStockHolding* now = localserver::FindStockHolding(p->HoldingsHead, e.Sub);
    // Logs the local player's holding after the trade, with zeros when none is left.
    ShellLog("stock holding company %d shares %u average %u deposit %d", e.Sub, now ? now->Shares : 0u,
             now ? now->AveragePrice : 0u, p->Block.Deposit);
  }
  if (IsLocal(p) && shares > 0) {
    char text[160];
    // The price is shown as units and two-digit hundredths: W = 1250 prints 12 and 50.
    std::snprintf(text, sizeof text, GameEventText(buy ? eGameEventText::kBought : eGameEventText::kSold),
                  company->Name, shares, e.W / 100, e.W % 100);
    Note(text, 2);
  }
}

// The giver's slot v goes to the recipient's (s) first empty slot.
void GiveItem(const sEvent& e, bool card) {
  cPLAYER* giver = SeatPlayer(e.Seat);
  cPLAYER* recipient = SeatPlayer(e.Sub);
  // V is checked against the card slot count for tools as well; a bad seat or slot index changes
  // nothing.
  if (!giver || !recipient || e.V < 0 || e.V >= localserver::kPlayerCardSlots) return;
  int32_t* from = card ? giver->Block.CardSlots : giver->Block.ToolSlots;
  const int32_t kind = from[e.V];
  *FirstEmptySlot(card ? recipient->Block.CardSlots : recipient->Block.ToolSlots) = kind;
  from[e.V] = -1;
  char text[160];
  if (IsLocal(recipient)) {
    std::snprintf(text, sizeof text, GameEventText(eGameEventText::kItemGiftToYou), giver->Name,
                  ItemName(card, kind));
    Note(text, 2);
  } else if (IsLocal(giver)) {
    std::snprintf(text, sizeof text, GameEventText(eGameEventText::kThanks), recipient->Name);
    Note(text, 2);
  }
}

void SwapSlots(int32_t* slots, int32_t a, int32_t b) {
  // Both indices must lie within the slot row, or nothing is swapped.
  if (a < 0 || b < 0 || a >= localserver::kPlayerCardSlots || b >= localserver::kPlayerCardSlots) return;
  std::swap(slots[a], slots[b]);
}

// A slot set by the server; a kind put in lowers that kind's maximum stock.
template <class Table>
void SetSlot(int32_t* slots, Table& table, const sEvent& e, const char* name) {
  if (e.Sub < 0 || e.Sub >= localserver::kPlayerCardSlots) return;
  // Sub is the slot and V the kind; V = -1 empties the slot without touching any stock, while a
  // valid kind lowers its MaxStock by one.
  slots[e.Sub] = e.V;
  if (e.V >= 0 && static_cast<size_t>(e.V) < table.size()) --table[static_cast<size_t>(e.V)].MaxStock;
  ShowNewsText(e.W, name);
}

template <class Table>
void SetShopCounts(Table& table, const sEvent& e) {
  // Sub picks the kind; V becomes its shop stock and W its use count.
  if (e.Sub < 0 || static_cast<size_t>(e.Sub) >= table.size()) return;
  table[static_cast<size_t>(e.Sub)].ShopStock = e.V;
  table[static_cast<size_t>(e.Sub)].UseCount = e.W;
}

}  // namespace

const char* ItemName(bool card, int32_t kind) {
  const cGameWorld& world = *gGameWorld;
  // Negative kinds, such as an empty slot's -1, and kinds beyond the card or tool count give an
  // empty name.
  if (kind < 0) return "";
  if (card)
    return kind < localserver::kCardKinds ? localserver::RuleText(world.Cards[static_cast<size_t>(kind)].Name)
                                          : "";
  return kind < localserver::kToolKinds ? localserver::RuleText(world.Tools[static_cast<size_t>(kind)].Name)
                                        : "";
}

void SetDepositAndCash(const sEvent& e) {
  if (cPLAYER* p = SeatPlayer(e.Seat)) {
    // Here V is the deposit and W the cash, the reverse of the cash-and-deposit news event.
    p->Block.Deposit = e.V;
    p->Block.Cash = e.W;
  }
}

void TakeCardsAndTools(const sEvent& e) {
  cPLAYER* p = SeatPlayer(e.Seat);
  if (!p) return;
  cGameWorld& world = *gGameWorld;
  for (int slot = 0; slot < localserver::kPlayerCardSlots; ++slot) {
    // Bit i of V empties card slot i and bit i of W empties tool slot i, and each kind goes back
    // to shop stock; for example, V = 5 empties card slots 0 and 2.
    const uint32_t bit = 1u << slot;
    if (static_cast<uint32_t>(e.V) & bit) {
      RaiseStock(world.Cards, p->Block.CardSlots[slot]);
      p->Block.CardSlots[slot] = -1;
    }
    if (static_cast<uint32_t>(e.W) & bit) {
      RaiseStock(world.Tools, p->Block.ToolSlots[slot]);
      p->Block.ToolSlots[slot] = -1;
    }
  }
}

void GiveCards(const sEvent& e) {
  cPLAYER* p = SeatPlayer(e.Seat);
  if (!p) return;
  // V and W both carry digit-encoded kinds in base kCardKinds + 2, so digits 1 to kCardKinds map
  // to kinds 0 to kCardKinds - 1.
  for (int32_t number : {e.V, e.W})
    GiveDigits(p->Block.CardSlots, gGameWorld->Cards, localserver::kCardKinds + 2,
               static_cast<uint32_t>(number));
}

void GiveTools(const sEvent& e) {
  cPLAYER* p = SeatPlayer(e.Seat);
  if (!p) return;
  for (int32_t number : {e.V, e.W})
    GiveDigits(p->Block.ToolSlots, gGameWorld->Tools, localserver::kToolKinds + 2,
               static_cast<uint32_t>(number));
}

void SetPoints(const sEvent& e) {
  if (cPLAYER* p = SeatPlayer(e.Seat)) p->Block.Points = e.V;
}

void SellShares(const sEvent& e) {
  TradeShares(e, false);
}

void BuyShares(const sEvent& e) {
  TradeShares(e, true);
}

void PurchaseTooLate(const sEvent& e) {
  // Any seat may trade again, but only the local player has his pending trade answered and sees
  // the note.
  if (cPLAYER* p = SeatPlayer(e.Seat)) p->AiTurn.MayTrade = 1;
  if (!IsLocal(SeatPlayer(e.Seat))) return;
  ShareTradeAnswered();
  Note(GameEventText(eGameEventText::kTooLate), 0);
}

void GiveTool(const sEvent& e) {
  GiveItem(e, false);
}

void GiveCard(const sEvent& e) {
  GiveItem(e, true);
}

void SwapCards(const sEvent& e) {
  if (cPLAYER* p = SeatPlayer(e.Seat)) SwapSlots(p->Block.CardSlots, e.Sub, e.V);
}

void SwapTools(const sEvent& e) {
  if (cPLAYER* p = SeatPlayer(e.Seat)) SwapSlots(p->Block.ToolSlots, e.Sub, e.V);
}

void SetCardSlot(const sEvent& e) {
  if (cPLAYER* p = SeatPlayer(e.Seat)) SetSlot(p->Block.CardSlots, gGameWorld->Cards, e, p->Name);
}

void SetToolSlot(const sEvent& e) {
  if (cPLAYER* p = SeatPlayer(e.Seat)) SetSlot(p->Block.ToolSlots, gGameWorld->Tools, e, p->Name);
}

void SetCardCounts(const sEvent& e) {
  SetShopCounts(gGameWorld->Cards, e);
}

void SetToolCounts(const sEvent& e) {
  SetShopCounts(gGameWorld->Tools, e);
}

}  // namespace client
