// The game events' dispatch: one constant table from kind to effect, the lookups every effect shares, and
// the effects on the world's economy, the companies and the stock market.
#include "client/play/game_events.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/core/startup_banks.h"
#include "client/dialogs/shop_dialog.h"
#include "client/play/game_event_kinds.h"
#include "client/play/game_event_texts.h"
#include "client/players/god_events.h"
#include "client/players/player.h"
#include "client/stock/stock_hooks.h"
#include "client/stock/stock_market_model.h"
#include "client/ui/popup_note.h"
#include "client/world/character_events.h"
#include "client/world/game_world.h"
#include "localserver/economy/stock_holdings.h"
#include "localserver/protocol/transaction_codes.h"

namespace client {

namespace {

// The lottery pool arrives in two parts: V = 3 and W = 500 give 3 * 1000000000 + 500 = 3000000500.
constexpr uint64_t kPoolHigh = 1000000000;

// The news line with its first %s the name and its first %d the amount; other marks stay as they are
// (the database's text is never a format).
std::string FormatNews(const char* line, const char* name, int64_t amount) {
  std::string text;
  bool named = false, counted = false;
  // Only the first %s and the first %d are replaced; for example, "%s paid %d, %d" with name A and
  // amount 50 gives "A paid 50, %d".
  for (const char* c = line; *c; ++c) {
    if (c[0] == '%' && c[1] == 's' && !named) {
      text += name;
      named = true;
      // Skips the letter after the percent sign; a lone percent sign at the end is copied as it
      // is, since the character after it is the terminator.
      ++c;
    } else if (c[0] == '%' && c[1] == 'd' && !counted) {
      text += std::to_string(amount);
      counted = true;
      ++c;
    } else {
      text += *c;
    }
  }
  return text;
}

void SetLotteryPool(const sEvent& e) {
  // Both parts are read as unsigned 32-bit values before they are combined, so negative event
  // values do not sign-extend.
  gGameWorld->LotteryPool = uint64_t{static_cast<uint32_t>(e.V)} * kPoolHigh + static_cast<uint32_t>(e.W);
}

void LotteryPoolNews(const sEvent& e) {
  SetLotteryPool(e);
  // The news text number comes from Sub here, while most news events take it from W.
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
  // The pool is updated whoever the seat is; only the local player sees the insurance note.
  if (IsLocal(SeatPlayer(e.Seat))) Note(GameEventText(eGameEventText::kInsurance), 0);
}

void NewsAboutSeat(const sEvent& e) {
  cPLAYER* p = SeatPlayer(e.Seat);
  ShowNewsText(e.W, p ? p->Name : "");
}

void SetCashAndDepositNews(const sEvent& e) {
  cPLAYER* p = SeatPlayer(e.Seat);
  if (!p) return;
  // V is the cash and W the deposit, the opposite order to SetDepositAndCash.
  p->Block.Cash = e.V;
  p->Block.Deposit = e.W;
  ShowNewsText(e.Sub, p->Name);
}

void SetDepositAndCashNews(const sEvent& e) {
  cPLAYER* p = SeatPlayer(e.Seat);
  if (!p) return;
  SetDepositAndCash(e);
  ShowNewsText(e.Sub, p->Name);
}

// The local player's open shop takes its new points and inventory.
void SetPointsAndRestock(const sEvent& e) {
  SetPoints(e);
  const cPLAYER* p = SeatPlayer(e.Seat);
  // Only the local player's shop is restocked.
  if (p && p == gGameWorld->LocalPlayer) RestockShop();
}

void SetPointsNews(const sEvent& e) {
  cPLAYER* p = SeatPlayer(e.Seat);
  if (!p) return;
  SetPoints(e);
  ShowNewsText(e.W, p->Name);
}

void MarketClosedNews(const sEvent& e) {
  gGameWorld->MarketClosed = e.V;
  // The trade windows close whatever value V has.
  CloseTradeWindows(-1);
  ShowNewsText(e.W);
}

template <int Word>
void StockWordNews(const sEvent& e) {
  // The stored word comes from Sub, not from V.
  gGameWorld->StockWords[Word] = e.Sub;
  ShowNewsText(e.W);
}

// A company word from the news.
template <int32_t localserver::sCompany::*Word>
void CompanyWordNews(const sEvent& e) {
  // Sub picks the company and V is the value written; an unknown company changes nothing and shows
  // no news.
  localserver::sCompany* c = CompanyAt(e.Sub);
  if (!c) return;
  c->*Word = e.V;
  ShowNewsText(e.W, c->Name);
  RedrawStockWindows(e.Sub);
}

// Going out of the market takes the company's holdings from every player.
void CompanyUnlisted(const sEvent& e) {
  CompanyWordNews<&localserver::sCompany::Bankrupt>(e);
  // Holdings are only taken away when V is nonzero.
  if (!CompanyAt(e.Sub) || e.V == 0) return;
  for (cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) {
    // The loop repeats until the company has no holding left, so duplicate entries for one company
    // are all removed before each player's totals are recomputed.
    while (localserver::sStockHolding* held = localserver::FindStockHolding(p->HoldingsHead, e.Sub))
      p->RemoveStockHolding(held);
    p->UpdateStockTotals();
  }
}

// A news item brings a god to the seat's character; its attachment follows as the god's own event.
void GodComesToSeat(const sEvent& e) {
  if (cPLAYER* p = SeatPlayer(e.Seat)) BringGodToCharacter(e.Sub, *p);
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

void MarketEvent(const sEvent& e) {
  // Sub selects the market action; 2, 3 and any other value not listed do nothing.
  switch (e.Sub) {
    case 0:
      StartStockMarket(e.V);
      break;
    case 1:
      StockMarketStep(e.V);
      // After a market step, every holding is revalued.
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

using Handler = void (*)(const sEvent&);
// The table covers kinds 0 to 110; ApplyGameEvent drops higher kinds.
constexpr int kKinds = 111;

// Kind 18 is ignored.
constexpr std::array<Handler, kKinds> MakeHandlers() {
  // Value-initialised, so any kind that is not assigned below stays null and is dropped when it is
  // dispatched.
  std::array<Handler, kKinds> h{};
  // Withdrawals and deposits share one effect; kinds 48 and 98 likewise share NewsAboutSeat.
  h[localserver::kWithdraw] = h[localserver::kDeposit] = &SetDepositAndCash;
  h[localserver::kSellToShop] = &TakeCardsAndTools;
  h[localserver::kBuyCards] = &GiveCards;
  h[localserver::kBuyTools] = &GiveTools;
  h[localserver::kSetPoints] = &SetPointsAndRestock;
  h[localserver::kSellShares] = &SellShares;
  h[localserver::kBuyShares] = &BuyShares;
  h[localserver::kBuyRefused] = &PurchaseTooLate;
  h[localserver::kCancelAuction] = &AuctionUnsold;
  h[localserver::kAuctionLot] = &LotAuctionStarts;
  h[localserver::kAuctionTool] = &ToolAuctionStarts;
  h[localserver::kAuctionCard] = &CardAuctionStarts;
  h[localserver::kBid] = &Bid;
  h[localserver::kOpenKickVote] = &KickVoteStarts;
  h[localserver::kKickVote] = &KickVoteCast;
  h[localserver::kAuctionSold] = &AuctionSold;
  h[localserver::kKickVoteEnds] = &KickVoteEnds;
  h[localserver::kGiveLotUp] = &LotGiven;
  h[localserver::kGiveTool] = &GiveTool;
  h[localserver::kGiveCard] = &GiveCard;
  h[localserver::kReorderCards] = &SwapCards;
  h[localserver::kReorderTools] = &SwapTools;
  h[40] = &LotteryPoolNews;
  h[41] = &PriceIndexNews;
  h[42] = &UnitPriceNews<&sWorldEconomy::Level9Price>;
  h[43] = &UnitPriceNews<&sWorldEconomy::Level9Fine>;
  h[44] = &UnitPriceNews<&sWorldEconomy::Level10Price>;
  h[45] = &UnitPriceNews<&sWorldEconomy::Level10Fine>;
  h[46] = &SetVehicle;
  h[47] = &SetCondition;
  h[48] = &NewsAboutSeat;
  h[50] = &SetCashAndDepositNews;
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
  h[66] = &SetLotLandPrice;
  h[67] = &SetLotFine;
  h[68] = &SetLotBuildCost;
  h[69] = &SetLotLevel;
  h[70] = &LotLosesOwner;
  h[71] = &ShowSpecialItems;
  h[85] = &InsurancePaid;
  h[localserver::kTradingHalt] = &Suspend;
  h[localserver::kLimitUp] = &LimitUp;
  h[localserver::kLimitDown] = &LimitDown;
  h[localserver::kCardStock] = &SetCardCounts;
  h[localserver::kToolStock] = &SetToolCounts;
  h[96] = &SendSeatToJail;
  h[97] = &GodComesToSeat;
  h[98] = &NewsAboutSeat;
  h[99] = &CellGainsPlayer;
  h[100] = &ExtendCondition;
  h[101] = &SetFacing;
  h[kMarketEventKind] = &MarketEvent;
  return h;
}
// Built at compile time by the constexpr function, so the table never depends on the order of
// start-up code.
constexpr std::array<Handler, kKinds> kHandlers = MakeHandlers();

}  // namespace

cPLAYER* SeatPlayer(int32_t seat) {
  // Seats outside 0 to kSeatCount - 1 give null; an empty seat inside that range can also hold
  // null.
  if (seat < 0 || seat >= kSeatCount) return nullptr;
  return gGameWorld->SeatPlayers[static_cast<size_t>(seat)];
}

bool IsLocal(const cPLAYER* player) {
  // A null player is never local.
  return player && player == gGameWorld->LocalPlayer;
}

localserver::sCompany* CompanyAt(int32_t company) {
  auto& companies = gGameWorld->Companies;
  if (company < 0 || static_cast<size_t>(company) >= companies.size()) return nullptr;
  return &companies[static_cast<size_t>(company)];
}

void Note(const char* text, int frame) {
  ShowPopupNote(gShareBank, text, frame, 0);
}

void ShowNewsText(int32_t n, const char* name) {
  const auto& news = gGameWorld->News;
  if (n < 0 || static_cast<size_t>(n) >= news.size()) return;
  const localserver::sNewsItem& item = news[static_cast<size_t>(n)];
  // The buffer is one byte longer than the field and zeroed, so a field filled to its end still
  // ends in a terminator.
  char line[sizeof item.NewsLine + 1] = {};
  std::memcpy(line, item.NewsLine, sizeof item.NewsLine);
  // An empty line or the literal text "null" shows no popup.
  if (line[0] == '\0' || std::strcmp(line, "null") == 0) return;
  // The amount is computed in 64 bits; for example, Amount 25 at price index 40 shows 1000.
  const std::string body = FormatNews(line, name, int64_t{item.Amount} * gGameWorld->PriceIndex);
  char text[sizeof line + 320];
  // The body is placed into the news frame text, and snprintf cuts anything longer than the
  // buffer.
  std::snprintf(text, sizeof text, GameEventText(eGameEventText::kNews), body.c_str());
  Note(text, 0);
}

int32_t* FirstEmptySlot(int32_t* slots) {
  for (int i = 0; i < localserver::kPlayerCardSlots; ++i) {
    // Any negative value counts as empty.
    if (slots[i] < 0) return &slots[i];
  }
  // When every slot is filled, the caller writes over the last one.
  return &slots[localserver::kPlayerCardSlots - 1];
}

void ApplyGameEvent(const sCharacterEvent& node) {
  // Kinds past the table, or kinds with no handler, are dropped without any effect.
  if (node.KindCopy >= kKinds || !kHandlers[node.KindCopy]) return;
  // F2 is narrowed to int8_t before it is widened, so Sub lies between -128 and 127; A becomes V
  // and B becomes W.
  kHandlers[node.KindCopy]({node.Seat, static_cast<int8_t>(node.F2), node.A, node.B});
}

}  // namespace client
