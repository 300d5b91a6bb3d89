// The game program's stock market over the shared walk.
#include "client/stock/stock_market_model.h"

#include <algorithm>
#include <cstring>

#include "client/core/sound_bank.h"
#include "client/net/game_hour.h"
#include "client/players/player.h"
#include "client/stock/announced_lots.h"
#include "client/stock/stock_hooks.h"
#include "client/world/character_events.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "engine/base/random.h"
#include "localserver/economy/stock_holdings.h"

namespace client {

namespace {

enum : uint8_t {
  kNewsStart = 0,
  kNewsDay = 1,
  kNewsItem = 2,
  kNewsSuspension = 4,
  kNewsOpens = 5,
  kNewsIndex = 6
};

// The shares of a company that the players still in the game hold, counted as the server counts them.
int64_t HeldShares(int32_t company) {
  return localserver::SharesHeldInGame(gGameWorld->Players.Head(), company,
                                       [](const cPLAYER& player) { return player.InGame != 0; });
}

void Redraw(int32_t company) {
  RedrawStockWindows(company);
}

// A news item's sound is its sound word past the first news sound; without one, the plain news sound.
constexpr int32_t kFirstNewsSound = 68;
constexpr int32_t kPlainNewsSound = 83;
// The news page's animation kinds: eight in the expansion edition, else two.
constexpr uint32_t kNewsKinds = 2, kExpansionNewsKinds = 8;

// The news types whose effects announce each lot once: their list starts empty.
bool AnnouncesLots(int32_t type) {
  return (type >= 2 && type <= 4) || (type >= 35 && type <= 46);
}

// The news record's words the game program reads beside its line: the sound at offset 36 and the two
// picture words at 44 and 48 (negative: none).
void PlayNewsItem(const localserver::sNewsItem& item) {
  const int32_t sound = item.Word36;
  PlaySound(sound < 0 ? kPlainNewsSound
                      : static_cast<int32_t>(std::min<int64_t>(int64_t{sound} + kFirstNewsSound, INT32_MAX)));
  if (AnnouncesLots(item.First)) gAnnouncedLots.fill(-1);
  const auto kind =
      static_cast<int32_t>(engine::RandomBelow(gGameWorld->Expansion ? kExpansionNewsKinds : kNewsKinds));
  char line[sizeof item.NewsLine + 1] = {};
  std::memcpy(line, item.NewsLine, sizeof item.NewsLine);
  if (gStockHooks.ShowNews)
    gStockHooks.ShowNews(kind, std::max(item.Words44[0], 0), std::max(item.Words44[1], 0), line);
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
          world.StockIndex, world.MarketTrend,           &HeldShares};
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
    if (!player->InGame) continue;
    player->UpdateStockTotals();
    // 32-bit words that wrap, as the statistics keep them.
    const uint32_t performance = static_cast<uint32_t>(player->Block.StockCost) +
                                 static_cast<uint32_t>(player->StockIncome) -
                                 static_cast<uint32_t>(player->StockSpent);
    player->StockPerformance =
        player->StockSpent != 0 ? std::max(static_cast<int32_t>(performance), int32_t{0}) : 0;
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
  CloseTradeWindows(company);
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
      if (static_cast<size_t>(value) < gGameWorld->News.size())
        PlayNewsItem(gGameWorld->News[static_cast<size_t>(value)]);
      break;
    default:
      break;
  }
}

}  // namespace client
