// The share trade pads.
#include "client/stock/share_trade.h"

#include <algorithm>

#include "client/core/shell_log.h"
#include "client/dialogs/bank_dialog.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/net/game_action_sends.h"
#include "client/players/player.h"
#include "client/stock/stock_hooks.h"
#include "client/stock/stock_list.h"
#include "client/stock/stock_quote.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "engine/tasks/task.h"
#include "localserver/protocol/transaction_codes.h"

namespace client {

// Runs the pad for buying or selling shares of one stock-list company, with at most one trade at a
// time held in gShareTrade and its dialog task in play-dialog slot 11. OpenTrade fills the trade
// once through the dialog class, and Create opens a number pad bound to the trade's Shares and
// Done fields. While the pad is open, Run keeps its limit current; once Done is set, it checks the
// trade again, sends it as a game event and closes. Close frees the trade and redraws the stock
// windows.
sShareTrade* gShareTrade = nullptr;
// Set when a trade is sent; cleared only by ShareTradeAnswered or ResetShareTrade.
int32_t gShareTradePending = 0;

namespace {

constexpr const char* kName = "sShareTrade";
constexpr int kTradeSlot = 11;

// Direction 1 is a buy, bounded by the local deposit; any other value is a sell, bounded by the
// shares held. With no company the limit is 0.
int32_t Limit() {
  const sShareTrade& trade = *gShareTrade;
  if (!trade.Company) return 0;
  return trade.Direction == 1 ? ShareBuyLimit(*trade.Company, LocalDeposit())
                              : ShareSellLimit(*trade.Company, LocalHolding(trade.CompanyNumber).Shares);
}

int64_t Price() {
  return gShareTrade && gShareTrade->Company ? QuoteOf(*gShareTrade->Company).Price : 0;
}

// The deposit now and after the purchase, or after the sale less its fee of one percent.
void PurchaseReadOuts(int32_t shares, int64_t* left, int64_t* right) {
  *left = LocalDeposit();
  *right = *left - shares * Price() / 100;
}
// For example, 100 shares at price 1234 give 123400/100 = 1234 in proceeds less a fee of
// 123400/10000 = 12.
void SaleReadOuts(int32_t shares, int64_t* left, int64_t* right) {
  *left = LocalDeposit();
  *right = *left + shares * Price() / 100 - shares * Price() / 10000;
}

// The pad cancelled: nothing to trade.
void CancelTrade() {
  if (!gShareTrade) return;
  gShareTrade->Shares = 0;
  // Done with zero shares makes Run send nothing and just close the dialog.
  gShareTrade->Done = 1;
}

bool TradeOpen() {
  return gShareTrade != nullptr;
}

void Create(engine::cTASK* task) {
  gPlayDialogTasks[kTradeSlot] = task;
  sShareTrade& trade = *gShareTrade;
  const bool buy = trade.Direction == 1;
  ShellLog("stock trade open %s company %d limit %d", buy ? "buy" : "sell", trade.CompanyNumber,
           buy ? ShareBuyLimit(*trade.Company, LocalDeposit())
               : ShareSellLimit(*trade.Company, LocalHolding(trade.CompanyNumber).Shares));
  OpenNumberPadFor({&trade.Shares, &trade.Done, buy ? kPadBuyShares : kPadSellShares,
                    buy ? &PurchaseReadOuts : &SaleReadOuts, &CancelTrade, &TradeOpen},
                   buy ? trade.Company->SharesOffered : trade.Company->SharesWanted);
}

void Run(engine::cTASK* task) {
  sShareTrade& trade = *gShareTrade;
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  // The pad task can vanish without Done being set, so the dialog then closes without sending.
  // Otherwise the limit is refreshed as the price and holdings move.
  if (!trade.Done) {
    if (!NumberPadTask()) return CloseDialog(task, false);
    SetNumberPadLimit(Limit());
    return;
  }
  trade.Done = 0;
  // Checked again against the market as it stands now: a trade past a limit is never sent.
  const int32_t price = static_cast<int32_t>(Price());
  if (trade.Shares > 0 && local && trade.Shares <= Limit() && trade.Company->SuspendHours == 0 &&
      trade.Company->Bankrupt == 0) {
    gShareTradePending = 1;
    SendPlayerAction(localserver::kTransactionGameEvent, local->Seat,
                     trade.Direction == 1 ? localserver::kBuyShares : localserver::kSellShares,
                     trade.CompanyNumber, trade.Shares, price);
    ShellLog("stock trade sent %s company %d shares %d price %d limit %d deposit %lld orders %d",
             trade.Direction == 1 ? "buy" : "sell", trade.CompanyNumber, trade.Shares, price, Limit(),
             static_cast<long long>(LocalDeposit()),
             trade.Direction == 1 ? trade.Company->SharesOffered : trade.Company->SharesWanted);
  }
  CloseDialog(task, false);
}

void Close(engine::cTASK*) {
  TraceDelete(kName, gShareTrade != nullptr);
  // The pad holds pointers into the trade, so it is closed before the trade is deleted.
  CloseNumberPad();
  delete gShareTrade;
  gShareTrade = nullptr;
  gPlayDialogTasks[kTradeSlot] = nullptr;
  RedrawStockWindows(-1);
}

constexpr sDialogClass kClass{kName, &Create, &Run, &Close};

void OpenTrade(int32_t position, int32_t direction) {
  localserver::sCompany* company = WorldCompany(StockListCompany(position));
  // A second open while a trade exists, or an unknown company, does nothing.
  if (gShareTrade || !company) return;
  const int32_t number = StockListCompany(position);
  OpenDialogOnce(gShareTrade, kClass, [&](sShareTrade& trade) {
    trade.Direction = direction;
    trade.Company = company;
    trade.CompanyNumber = number;
  });
}

}  // namespace

int32_t ShareBuyLimit(const localserver::sCompany& company, int64_t deposit) {
  const sStockQuote quote = QuoteOf(company);
  if (quote.UpLimit || quote.Price <= 0 || deposit <= 0) return 0;
  // For example, a deposit of 1000 at price 250 affords 1000*100/250 = 400 shares. With 300
  // offered, the limit becomes 300, and a negative offer counts as 0.
  const int64_t affordable = deposit * 100 / quote.Price;
  return static_cast<int32_t>(std::clamp<int64_t>(affordable, 0, std::max(company.SharesOffered, 0)));
}

int32_t ShareSellLimit(const localserver::sCompany& company, uint32_t held) {
  // Zero when nothing is held, nothing is wanted or the quote sits at its down limit; otherwise
  // the smaller of held and wanted.
  if (held == 0 || company.SharesWanted <= 0 || QuoteOf(company).DownLimit) return 0;
  return static_cast<int32_t>(std::min<int64_t>(held, company.SharesWanted));
}

void OpenBuyPad(int32_t position) {
  OpenTrade(position, 1);
}

void OpenSellPad(int32_t position) {
  OpenTrade(position, 0);
}

void CloseShareTrade(int32_t company) {
  // A negative company closes any open trade; otherwise only a trade for that company is closed.
  if (!gShareTrade || (company >= 0 && gShareTrade->CompanyNumber != company)) return;
  CloseNumberPad();
  if (engine::cTASK* task = gPlayDialogTasks[kTradeSlot]) CloseDialog(task, false);
}

void ShareTradeAnswered() {
  gShareTradePending = 0;
}

engine::cTASK* ShareTradeTask() {
  return gShareTrade ? gPlayDialogTasks[kTradeSlot] : nullptr;
}

// Frees the trade without closing the pad or clearing the dialog slot.
void ResetShareTrade() {
  delete gShareTrade;
  gShareTrade = nullptr;
  gShareTradePending = 0;
}

}  // namespace client
