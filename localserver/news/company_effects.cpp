// Company effects: suspension, bankruptcy, price limits, shares offered and wanted, change and trend.
#include <cstdint>

#include "localserver/economy/stock_holdings.h"
#include "localserver/game/game_state.h"
#include "localserver/news/effect_codes.h"
#include "localserver/news/effect_engine.h"
#include "localserver/news/effect_targets.h"
#include "localserver/player/server_player.h"

namespace localserver {

namespace {

// Only subjects 27-34 are handled; any other subject leaves the company alone and sends nothing.
enum : int32_t {
  kSubjectSuspend = 27,
  kSubjectBankrupt = 28,
  kSubjectLimitDays = 29,
  kSubjectHalfLimitDays = 30,
  kSubjectSharesOffered = 31,
  kSubjectSharesWanted = 32,
  kSubjectChange = 33,
  kSubjectTrend = 34,
};

// Every active player's holdings of the company go.
void RemoveHoldings(int32_t index) {
  // Players are taken in PlayerList order, and the lookup repeats until the player holds nothing
  // of the company, so one player can lose several holdings before the totals are recomputed.
  for (cPLAYER* player : ActivePlayersInOrder()) {
    while (sStockHolding* holding = FindStockHolding(player->HoldingsHead, index))
      player->RemoveStockHolding(holding);
    player->UpdateStockTotals();
  }
}

}  // namespace

void ApplyEffectToCompany(const sNewsItem& item, sCompany& company, int32_t index, int32_t cause) {
  const int32_t op = item.Operation;
  const int32_t a = item.Amount;
  int32_t value = 0;
  uint8_t code = 0;
  switch (item.Subject) {
    case kSubjectSuspend:
      // Percent leaves the suspension hours as they are, but the unchanged value is still
      // announced.
      if (op != kOpPercent) company.SuspendHours = OperateWithin(company.SuspendHours, op, a);
      value = company.SuspendHours;
      code = ':';
      break;
    case kSubjectBankrupt:
      // Amount 0 bankrupts the company and strips its holdings, and amount 1 lifts bankruptcy; any
      // other amount changes nothing but still sends the current flag.
      if (a == 0) {
        company.Bankrupt = 1;
        RemoveHoldings(index);
      } else if (a == 1) {
        company.Bankrupt = 0;
      }
      value = company.Bankrupt;
      code = ';';
      break;
    case kSubjectLimitDays:
      // The operation is ignored here: the amount itself becomes the field.
      value = company.LimitDays = a;
      code = '<';
      break;
    case kSubjectHalfLimitDays:
      value = company.HalfLimitDays = a;
      code = '=';
      break;
    case kSubjectSharesOffered:
      value = company.SharesOffered = OperateWithin(company.SharesOffered, op, a);
      code = '>';
      break;
    case kSubjectSharesWanted:
      value = company.SharesWanted = OperateWithin(company.SharesWanted, op, a);
      code = '?';
      break;
    case kSubjectChange:
      value = company.Change = OperateWithin(company.Change, op, a);
      code = '@';
      break;
    // For example, Change 40 with amount 50 gives Trend 20; the product is taken in 64 bits and
    // then clamped to 32.
    case kSubjectTrend:
      // Percent sets the trend to a share of the change.
      company.Trend = op == kOpPercent ? ClampToInt32(int64_t{a} * company.Change / 100)
                                       : OperateWithin(company.Trend, op, a);
      value = company.Trend;
      code = 'A';
      break;
    default:
      return;
  }
  // The company index goes as the argument byte and the cause as the second value, from seat 0.
  SendEffectTransaction(0, code, static_cast<uint8_t>(index), value, cause);
}

}  // namespace localserver
