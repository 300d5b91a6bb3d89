// The game program's stock market over the shared walk.
#include "client/stock/stock_market_model.h"

#include "client/play/announced_lots.h"
#include "client/play/stock_phase.h"
#include "client/players/player.h"
#include "client/stock/stock_hooks.h"
#include "client/world/game_world.h"

namespace client {

namespace {

constexpr uint8_t kMarketEventKind = 110;
enum : uint8_t {
  kNewsStart = 0,
  kNewsDay = 1,
  kNewsItem = 2,
  kNewsSuspension = 4,
  kNewsOpens = 5,
  kNewsIndex = 6
};

// The shares of a company in every holding of every player.
int64_t AllHeldShares(int32_t company) {
  int64_t held = 0;
  for (const cPLAYER* player = gGameWorld->Players.Head(); player; player = player->Next()) {
    for (const localserver::sStockHolding* node = player->HoldingsHead; node; node = node->Next) {
      if (node->Company == company) held += node->Shares;
    }
  }
  return held;
}

void Redraw(int32_t company) {
  if (gStockHooks.RedrawStockWindows) gStockHooks.RedrawStockWindows(company);
}

void QueueMarketEvent(uint8_t subKind, int32_t value) {
  cGameWorld& world = *gGameWorld;
  sCharacterEvent* node = world.GameEvents.Append(world, kMarketEventKind, true);
  if (!node) return;
  node->KindCopy = kMarketEventKind;
  node->F2 = subKind;
  node->A = value;
}

}  // namespace

localserver::sMarketWalk WorldMarket() {
  cGameWorld& world = *gGameWorld;
  return {world.Companies,  world.RuleMode == 1 ? 1 : 0, world.StockIndexBase,
          world.StockIndex, world.MarketTrend,           &AllHeldShares};
}

void StartStockMarket(int32_t seed) {
  WorldMarket().StartIndex();
  for (int32_t day = 0; day < localserver::kMarketStartDays; ++day) {
    StockMarketStep(localserver::sMarketWalk::StartDaySeed(seed, day));
    RevalueAllHoldings();
  }
}

void StockMarketStep(int32_t seed) {
  gStockPhaseHold = 1;
  WorldMarket().Day(seed);
  // The hour as the play tick counts it (with a saved game's offset), so that the tick does not take the
  // same hour a second time.
  gStockHourMark = PlayGameHour();
  gStockPhaseHold = 0;
  Redraw(-1);
}

void UpdateStockOrders(int32_t company, int32_t seed) {
  WorldMarket().UpdateVolumes(company, seed);
}

int32_t FreeFloat(int32_t company) {
  return WorldMarket().FreeShares(company);
}

void RevalueAllHoldings() {
  for (cPLAYER* player = gGameWorld->Players.Head(); player; player = player->Next()) {
    if (player->InGame) player->UpdateStockTotals();
  }
}

void ApplyStockLimitUp(int32_t company, int32_t days) {
  if (WorldMarket().LimitUp(company, days)) Redraw(company);
}

void ApplyStockLimitDown(int32_t company, int32_t days) {
  if (WorldMarket().LimitDown(company, days)) Redraw(company);
}

void SetStockSuspended(int32_t company, int32_t value) {
  if (!WorldMarket().IsCompany(company)) return;
  if (gStockHooks.CloseTradeWindows) gStockHooks.CloseTradeWindows(company);
  gGameWorld->Companies[static_cast<size_t>(company)].SuspendHours = value;
}

void HandleMarketNewsMessage() {
  const localserver::sMarketNews& record = gGameWorld->Messages.MarketNews;
  // The value is a 16-bit word: seeds and company numbers are never negative.
  const int32_t value = static_cast<uint16_t>(record.Value);
  switch (record.SubCode) {
    case kNewsStart:
    case kNewsDay:
    case kNewsSuspension:
    case kNewsOpens:
    case kNewsIndex:
      QueueMarketEvent(record.SubCode, value);
      break;
    case kNewsItem:
      if (static_cast<size_t>(value) >= gGameWorld->News.size()) break;
      gAnnouncedLots.fill(-1);
      if (gStockHooks.ShowNews) gStockHooks.ShowNews(value);
      break;
    default:
      break;
  }
}

}  // namespace client
