// The game events' effects, one function per kind from a table, as the server's events name them.
#include "client/play/game_events.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "client/board/lot.h"
#include "client/core/startup_banks.h"
#include "client/play/game_event_texts.h"
#include "client/players/character_events.h"
#include "client/players/player.h"
#include "client/stock/stock_hooks.h"
#include "client/stock/stock_market_model.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "localserver/economy/auctions.h"
#include "localserver/economy/stock_holdings.h"

namespace client {

namespace {

using localserver::sAuctionSlot;

// The values of an event: seat, sub-kind (signed where it is an index), value and second value.
struct sEvent {
  uint8_t Seat;
  int32_t Sub;
  int32_t V;
  int32_t W;
};

cPLAYER* Seat(int32_t seat) {
  if (seat < 0 || seat >= kSeatCount) return nullptr;
  return gGameWorld->SeatPlayers[static_cast<size_t>(seat)];
}
bool IsLocal(const cPLAYER* player) {
  return player && player == gGameWorld->LocalPlayer;
}
localserver::sCompany* Company(int32_t company) {
  auto& companies = gGameWorld->Companies;
  if (company < 0 || static_cast<size_t>(company) >= companies.size()) return nullptr;
  return &companies[static_cast<size_t>(company)];
}
void Note(const char* text, int frame) {
  ShowPopupNote(gShareBank, text, frame, 0);
}

// A news text: row n of the news table; "null" shows nothing.
void ShowNewsText(int32_t n) {
  const auto& news = gGameWorld->News;
  if (n < 0 || static_cast<size_t>(n) >= news.size()) return;
  char line[sizeof news[0].NewsLine + 1] = {};
  std::memcpy(line, news[static_cast<size_t>(n)].NewsLine, sizeof news[0].NewsLine);
  if (line[0] == '\0' || std::strcmp(line, "null") == 0) return;
  char text[sizeof line + 64];
  std::snprintf(text, sizeof text, GameEventText(eGameEventText::kNews), line);
  Note(text, 0);
}

// Card or tool stock counts of the world's tables.
template <class Table>
void RaiseStock(Table& table, int32_t kind) {
  if (kind >= 0 && static_cast<size_t>(kind) < table.size()) ++table[static_cast<size_t>(kind)].ShopStock;
}

// The first empty slot of 0-13, slot 13 when none is empty.
int32_t* FirstEmptySlot(int32_t* slots) {
  for (int i = 0; i < localserver::kPlayerCardSlots; ++i) {
    if (slots[i] < 0) return &slots[i];
  }
  return &slots[localserver::kPlayerCardSlots - 1];
}

void SetDepositAndCash(const sEvent& e) {
  if (cPLAYER* p = Seat(e.Seat)) {
    p->Block.Deposit = e.V;
    p->Block.Cash = e.W;
  }
}

void TakeCardsAndTools(const sEvent& e) {
  cPLAYER* p = Seat(e.Seat);
  if (!p) return;
  cGameWorld& world = *gGameWorld;
  for (int slot = 0; slot < localserver::kPlayerCardSlots; ++slot) {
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

// Kinds given as digits of a base (least significant first); digits 0 and base - 1 are skipped.
template <class Table>
void GiveDigits(int32_t* slots, Table& table, uint32_t base, uint32_t number) {
  for (; number != 0; number /= base) {
    const uint32_t digit = number % base;
    if (digit == 0 || digit == base - 1) continue;
    *FirstEmptySlot(slots) = static_cast<int32_t>(digit - 1);
    RaiseStock(table, static_cast<int32_t>(digit - 1));
  }
}
void GiveCards(const sEvent& e) {
  cPLAYER* p = Seat(e.Seat);
  if (!p) return;
  for (int32_t number : {e.V, e.W})
    GiveDigits(p->Block.CardSlots, gGameWorld->Cards, localserver::kCardKinds + 2,
               static_cast<uint32_t>(number));
}
void GiveTools(const sEvent& e) {
  cPLAYER* p = Seat(e.Seat);
  if (!p) return;
  for (int32_t number : {e.V, e.W})
    GiveDigits(p->Block.ToolSlots, gGameWorld->Tools, localserver::kToolKinds + 2,
               static_cast<uint32_t>(number));
}

void SetPoints(const sEvent& e) {
  if (cPLAYER* p = Seat(e.Seat)) p->Block.Points = e.V;
}

// v = shares x 2000 + order seed; w = price in hundredths.
void TradeShares(const sEvent& e, bool buy) {
  cPLAYER* p = Seat(e.Seat);
  if (!p || !Company(e.Sub) || e.W < 0) return;
  const int32_t shares = e.V / 2000;
  const int32_t seed = std::abs(e.V % 2000);
  if (shares > 0) {
    localserver::sStockHolding* held = localserver::FindStockHolding(p->HoldingsHead, e.Sub);
    const int64_t amount = int64_t{shares} * e.W / 100;
    if (buy) {
      p->AddDeposit(-amount);
      p->StockSpent += static_cast<uint64_t>(amount);
      if (held) {
        const uint64_t total = uint64_t{held->Shares} + static_cast<uint32_t>(shares);
        held->AveragePrice =
            static_cast<uint32_t>((uint64_t{static_cast<uint32_t>(shares)} * static_cast<uint32_t>(e.W) +
                                   uint64_t{held->Shares} * held->AveragePrice) /
                                  total);
        held->Shares = static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
      } else {
        p->AddStockHolding(e.Sub, static_cast<uint32_t>(shares), static_cast<uint32_t>(e.W));
      }
    } else if (held) {
      // A 1% fee, each part truncated.
      const int64_t proceeds = amount - int64_t{shares} * e.W / 10000;
      p->AddDeposit(proceeds);
      p->StockIncome += static_cast<uint64_t>(std::max<int64_t>(proceeds, 0));
      held->Shares = held->Shares > static_cast<uint32_t>(shares) ? held->Shares - shares : 0;
      if (held->Shares == 0) p->RemoveStockHolding(held);
    }
  }
  UpdateStockOrders(e.Sub, seed);
  p->UpdateStockTotals();
  if (IsLocal(p) && shares > 0) {
    char text[160];
    std::snprintf(text, sizeof text, GameEventText(buy ? eGameEventText::kBought : eGameEventText::kSold),
                  Company(e.Sub)->Name, shares, e.W / 100, e.W % 100);
    Note(text, 2);
  }
}
void SellShares(const sEvent& e) {
  TradeShares(e, false);
}
void BuyShares(const sEvent& e) {
  TradeShares(e, true);
}
void PurchaseTooLate(const sEvent& e) {
  if (IsLocal(Seat(e.Seat))) Note(GameEventText(eGameEventText::kTooLate), 0);
}

// The seller's auction slot, or null.
sAuctionSlot* AuctionSlot(int32_t seat, int32_t slot) {
  cPLAYER* p = Seat(seat);
  if (!p || slot < 0 || slot >= localserver::kAuctionSlots) return nullptr;
  return &p->AuctionSlots[static_cast<size_t>(slot)];
}

// A lot back to an owner (or none), plain again.
void ReturnLot(int32_t objectIndex, int32_t owner) {
  cBUILDIN* lot = LotAt(objectIndex);
  if (!lot) return;
  cPLAYER* p = Seat(owner);
  lot->StateFlags = 0;
  lot->Owner = p && p->InGame ? owner : -1;
  if (lot->Owner >= 0) CountLot(*p, *lot, 1);
  lot->RefreshPictures();
}

// A tool or card of an auction into a player's first empty slot.
void ReturnThing(cPLAYER* p, const sAuctionSlot& slot) {
  if (!p) return;
  int32_t* slots = slot.Kind == localserver::kAuctionKindTool ? p->Block.ToolSlots : p->Block.CardSlots;
  *FirstEmptySlot(slots) = slot.Item;
}

void AuctionUnsold(const sEvent& e) {
  sAuctionSlot* slot = AuctionSlot(e.Seat, e.W);
  if (!slot || slot->Kind == localserver::kAuctionEmpty) return;
  if (slot->Kind == localserver::kAuctionKindLot) {
    ReturnLot(slot->Item, slot->Owner);
  } else {
    ReturnThing(Seat(e.Seat), *slot);
  }
  slot->Clear();
}

sAuctionSlot* FreeAuctionSlot(cPLAYER& p) {
  for (sAuctionSlot& slot : p.AuctionSlots) {
    if (slot.Kind == localserver::kAuctionEmpty) return &slot;
  }
  return nullptr;
}

void LotAuctionStarts(const sEvent& e) {
  if (cPLAYER* p = Seat(e.Seat)) p->PutLotUpForAuction(LotAt(e.W), e.V);
}
void ThingAuctionStarts(const sEvent& e, int32_t kind) {
  cPLAYER* p = Seat(e.Seat);
  if (!p || e.W < 0 || e.W >= localserver::kPlayerToolSlots) return;
  sAuctionSlot* slot = FreeAuctionSlot(*p);
  if (!slot) return;
  int32_t* slots = kind == localserver::kAuctionKindTool ? p->Block.ToolSlots : p->Block.CardSlots;
  *slot = {kind, slots[e.W], localserver::kAuctionHours, e.V, 0, -1, e.Seat};
  slots[e.W] = -1;
}
void ToolAuctionStarts(const sEvent& e) {
  ThingAuctionStarts(e, localserver::kAuctionKindTool);
}
void CardAuctionStarts(const sEvent& e) {
  ThingAuctionStarts(e, localserver::kAuctionKindCard);
}

// Bids on lots are cash, on tools and cards points.
void Pay(cPLAYER* p, const sAuctionSlot& slot, int32_t amount) {
  if (!p) return;
  if (slot.Kind == localserver::kAuctionKindLot) {
    p->AddCash(amount);
  } else {
    p->Block.Points += amount;
  }
}
void Bid(const sEvent& e) {
  if (e.W < 0) return;
  sAuctionSlot* slot = AuctionSlot(e.W / localserver::kAuctionSlots, e.W % localserver::kAuctionSlots);
  cPLAYER* bidder = Seat(e.Seat);
  if (!slot || !bidder || slot->Kind == localserver::kAuctionEmpty) return;
  if (e.V <= slot->Bid || e.V <= slot->Price) return;
  if (slot->Bidder >= 0) Pay(Seat(slot->Bidder), *slot, slot->Bid);
  Pay(bidder, *slot, -e.V);
  slot->Bidder = e.Seat;
  slot->TimeLeft = localserver::kAuctionHours;
  slot->Bid = e.V;
}

void AuctionSold(const sEvent& e) {
  sAuctionSlot* slot = AuctionSlot(e.Seat, e.Sub);
  if (!slot || slot->Kind == localserver::kAuctionEmpty) return;
  if (slot->Kind == localserver::kAuctionKindLot) {
    ReturnLot(slot->Item, e.V);
    if (cPLAYER* seller = Seat(e.Seat)) seller->AddDeposit(e.W);
  } else {
    ReturnThing(Seat(e.V), *slot);
  }
  slot->Clear();
}

std::vector<localserver::sKickVote>::iterator FindVote(int32_t target) {
  auto& votes = gGameWorld->KickVotes;
  return std::find_if(votes.begin(), votes.end(), [target](const auto& v) { return v.Target == target; });
}
void KickVoteStarts(const sEvent& e) {
  if (!Seat(e.Sub) || FindVote(e.Sub) != gGameWorld->KickVotes.end()) return;
  localserver::sKickVote vote;
  vote.Target = e.Sub;
  gGameWorld->KickVotes.push_back(vote);
}
void KickVoteCast(const sEvent& e) {
  auto vote = FindVote(e.Sub);
  if (vote == gGameWorld->KickVotes.end() || e.Seat >= localserver::kKickVoteColumns) return;
  vote->Votes[e.Seat] = e.V == 0 ? localserver::sKickVote::kAgree : localserver::sKickVote::kDisagree;
}
void KickVoteEnds(const sEvent& e) {
  auto vote = FindVote(e.Seat);
  if (vote == gGameWorld->KickVotes.end()) return;
  gGameWorld->KickVotes.erase(vote);
  if (e.Sub == 0 && Seat(e.Seat)) {
    char text[96];
    std::snprintf(text, sizeof text, GameEventText(eGameEventText::kKickFailed), Seat(e.Seat)->Name);
    Note(text, 0);
  }
}

void SwapSlots(int32_t* slots, int32_t a, int32_t b) {
  if (a < 0 || b < 0 || a >= localserver::kPlayerCardSlots || b >= localserver::kPlayerCardSlots) return;
  std::swap(slots[a], slots[b]);
}
void SwapCards(const sEvent& e) {
  if (cPLAYER* p = Seat(e.Seat)) SwapSlots(p->Block.CardSlots, e.Sub, e.V);
}
void SwapTools(const sEvent& e) {
  if (cPLAYER* p = Seat(e.Seat)) SwapSlots(p->Block.ToolSlots, e.Sub, e.V);
}

void SetLotteryPool(const sEvent& e) {
  gGameWorld->LotteryPool = uint64_t{static_cast<uint32_t>(e.V)} * 1000000000u + static_cast<uint32_t>(e.W);
}
void LotteryPoolNews(const sEvent& e) {
  SetLotteryPool(e);
  ShowNewsText(e.Sub);
}
void PriceIndexNews(const sEvent& e) {
  gGameWorld->PriceIndex = e.V;
  ShowNewsText(e.W);
}
template <int32_t sWorldEconomy::*Word>
void UnitPriceNews(const sEvent& e) {
  gGameWorld->*Word = e.V;
  ShowNewsText(e.W);
}
void InsurancePaid(const sEvent& e) {
  SetLotteryPool(e);
  if (IsLocal(Seat(e.Seat))) Note(GameEventText(eGameEventText::kInsurance), 0);
}

void SetCashAndDeposit(const sEvent& e) {
  if (cPLAYER* p = Seat(e.Seat)) {
    p->Block.Cash = e.V;
    p->Block.Deposit = e.W;
  }
  ShowNewsText(e.Sub);
}
void SetDepositAndCashNews(const sEvent& e) {
  SetDepositAndCash(e);
  ShowNewsText(e.Sub);
}
void SetPointsNews(const sEvent& e) {
  SetPoints(e);
  ShowNewsText(e.W);
}
template <class Table>
void SetSlot(int32_t* slots, Table& table, const sEvent& e) {
  if (e.Sub < 0 || e.Sub >= localserver::kPlayerCardSlots) return;
  slots[e.Sub] = e.V;
  if (e.V >= 0 && static_cast<size_t>(e.V) < table.size()) --table[static_cast<size_t>(e.V)].MaxStock;
  ShowNewsText(e.W);
}
void SetCardSlot(const sEvent& e) {
  if (cPLAYER* p = Seat(e.Seat)) SetSlot(p->Block.CardSlots, gGameWorld->Cards, e);
}
void SetToolSlot(const sEvent& e) {
  if (cPLAYER* p = Seat(e.Seat)) SetSlot(p->Block.ToolSlots, gGameWorld->Tools, e);
}

void MarketClosedNews(const sEvent& e) {
  gGameWorld->MarketClosed = e.V;
  if (gStockHooks.CloseTradeWindows) gStockHooks.CloseTradeWindows(-1);
  ShowNewsText(e.W);
}
template <int Word>
void StockWordNews(const sEvent& e) {
  gGameWorld->StockWords[Word] = e.Sub;
  ShowNewsText(e.W);
}

// A company word from the news.
template <int32_t localserver::sCompany::*Word>
void CompanyWordNews(const sEvent& e) {
  localserver::sCompany* c = Company(e.Sub);
  if (!c) return;
  c->*Word = e.V;
  ShowNewsText(e.W);
  if (gStockHooks.RedrawStockWindows) gStockHooks.RedrawStockWindows(e.Sub);
}
// Going out of the market takes the company's holdings from every player.
void CompanyUnlisted(const sEvent& e) {
  CompanyWordNews<&localserver::sCompany::Bankrupt>(e);
  if (!Company(e.Sub) || e.V == 0) return;
  for (cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) {
    while (localserver::sStockHolding* held = localserver::FindStockHolding(p->HoldingsHead, e.Sub))
      p->RemoveStockHolding(held);
    p->UpdateStockTotals();
  }
}

template <class Table>
void SetShopCounts(Table& table, const sEvent& e) {
  if (e.Sub < 0 || static_cast<size_t>(e.Sub) >= table.size()) return;
  table[static_cast<size_t>(e.Sub)].ShopStock = e.V;
  table[static_cast<size_t>(e.Sub)].UseCount = e.W;
}
void SetCardCounts(const sEvent& e) {
  SetShopCounts(gGameWorld->Cards, e);
}
void SetToolCounts(const sEvent& e) {
  SetShopCounts(gGameWorld->Tools, e);
}

void Suspend(const sEvent& e) {
  SetStockSuspended(e.Sub, e.V);
}
void LimitUp(const sEvent& e) {
  ApplyStockLimitUp(e.Sub, e.V);
}
void LimitDown(const sEvent& e) {
  ApplyStockLimitDown(e.Sub, e.V);
}

void Facing(const sEvent& e) {
  if (cPLAYER* p = Seat(e.Seat)) {
    p->Facing = e.Sub;
    p->SavedFacing = e.V;
    p->ServerClockMark = e.W;
  }
}

void MarketEvent(const sEvent& e) {
  switch (e.Sub) {
    case 0:
      StartStockMarket(e.V);
      break;
    case 1:
      StockMarketStep(e.V);
      RevalueAllHoldings();
      break;
    case 4:
      SetStockSuspended(e.V, 0);
      break;
    case 5:
      gGameWorld->MarketClosed = 0;
      Note(GameEventText(eGameEventText::kMarketOpens), 0);
      break;
    case 6:
      gGameWorld->PriceIndex = e.V;
      break;
    default:
      break;
  }
}

void NewsAboutSeat(const sEvent& e) {
  ShowNewsText(e.W);
}

using Handler = void (*)(const sEvent&);
constexpr int kKinds = 111;

constexpr std::array<Handler, kKinds> MakeHandlers() {
  std::array<Handler, kKinds> h{};
  h[1] = h[2] = &SetDepositAndCash;
  h[3] = &TakeCardsAndTools;
  h[4] = &GiveCards;
  h[5] = &GiveTools;
  h[6] = &SetPoints;
  h[7] = &SellShares;
  h[8] = &BuyShares;
  h[9] = &PurchaseTooLate;
  h[11] = &AuctionUnsold;
  h[12] = &LotAuctionStarts;
  h[13] = &ToolAuctionStarts;
  h[14] = &CardAuctionStarts;
  h[15] = &Bid;
  h[16] = &KickVoteStarts;
  h[17] = &KickVoteCast;
  h[19] = &AuctionSold;
  h[20] = &KickVoteEnds;
  h[37] = &SwapCards;
  h[38] = &SwapTools;
  h[40] = &LotteryPoolNews;
  h[41] = &PriceIndexNews;
  h[42] = &UnitPriceNews<&sWorldEconomy::Level9Price>;
  h[43] = &UnitPriceNews<&sWorldEconomy::Level9Fine>;
  h[44] = &UnitPriceNews<&sWorldEconomy::Level10Price>;
  h[45] = &UnitPriceNews<&sWorldEconomy::Level10Fine>;
  h[48] = &NewsAboutSeat;
  h[50] = &SetCashAndDeposit;
  h[51] = &SetDepositAndCashNews;
  h[52] = &SetPointsNews;
  h[53] = &SetCardSlot;
  h[54] = &SetToolSlot;
  h[55] = &MarketClosedNews;
  h[56] = &StockWordNews<0>;
  h[57] = &StockWordNews<1>;
  h[58] = &CompanyWordNews<&localserver::sCompany::SuspendHours>;
  h[59] = &CompanyUnlisted;
  h[60] = &CompanyWordNews<&localserver::sCompany::LimitDays>;
  h[61] = &CompanyWordNews<&localserver::sCompany::HalfLimitDays>;
  h[62] = &CompanyWordNews<&localserver::sCompany::SharesOffered>;
  h[63] = &CompanyWordNews<&localserver::sCompany::SharesWanted>;
  h[64] = &CompanyWordNews<&localserver::sCompany::Change>;
  h[65] = &CompanyWordNews<&localserver::sCompany::Trend>;
  h[85] = &InsurancePaid;
  h[91] = &Suspend;
  h[92] = &LimitUp;
  h[93] = &LimitDown;
  h[94] = &SetCardCounts;
  h[95] = &SetToolCounts;
  h[98] = &NewsAboutSeat;
  h[101] = &Facing;
  h[110] = &MarketEvent;
  return h;
}
constexpr std::array<Handler, kKinds> kHandlers = MakeHandlers();

}  // namespace

void ApplyGameEvent(const sCharacterEvent& node) {
  if (node.KindCopy >= kKinds || !kHandlers[node.KindCopy]) return;
  kHandlers[node.KindCopy]({node.Seat, static_cast<int8_t>(node.F2), node.A, node.B});
}

}  // namespace client
