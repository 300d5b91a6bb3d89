// The server's stock market: the shared walk over the game's companies, the players' stock values and the
// announcements of limit moves and halts.
#include "localserver/economy/stock_market.h"

#include "localserver/economy/market_walk.h"
#include "localserver/economy/stock_holdings.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/player/shop_stock.h"
#include "localserver/protocol/transaction_codes.h"

namespace localserver {

namespace {

// Only active players' holdings count as held, so the shares of inactive players are free again.
int64_t ActiveHeldShares(int32_t company) {
  return SharesHeldInGame(gGameState->PlayerList.Head(), company,
                          [](const cPLAYER& player) { return player.Active != 0; });
}

// The game's market as the shared walk sees it.
sMarketWalk Market() {
  // A new view is built per call and binds references to the game's companies and index words, so
  // the walk writes straight into gGameState. FunRules 1 selects the 10% rule; any other value
  // selects the 7% rule.
  cGameState& game = *gGameState;
  return {game.Companies,   game.FunRules == 1 ? 1 : 0, game.IndexBase,
          game.MarketIndex, game.MarketTrend,           &ActiveHeldShares};
}

void SendLimitMove(uint8_t code, int32_t company, int32_t value) {
  SendTransaction(kTransactionGameEvent, 0, code, static_cast<uint8_t>(company), value, -1);
}

}  // namespace

void SeedStockMarket(int32_t seed) {
  // StartIndex must run before the warm-up days, because each day's UpdateIndex divides by
  // IndexBase. The wealth after those days becomes WealthBase.
  Market().StartIndex();
  for (int32_t day = 0; day < kMarketStartDays; ++day) StockMarketTick(sMarketWalk::StartDaySeed(seed, day));
  gGameState->WealthBase = PlayersWealth(false);
}

int64_t PlayersWealth(bool activeOnly) {
  int64_t wealth = 0;
  for (const cPLAYER* player = gGameState->PlayerList.Head(); player; player = player->Next()) {
    if (activeOnly && !player->Active) continue;
    // The sum saturates at INT64_MAX instead of wrapping.
    if (__builtin_add_overflow(wealth, player->TotalAssets(), &wealth)) wealth = INT64_MAX;
  }
  return wealth;
}

void UpdateMarketIndex(int32_t seed) {
  Market().UpdateIndex(seed);
}

void StockMarketTick(int32_t seed) {
  Market().Day(seed);
  for (cPLAYER* player = gGameState->PlayerList.Head(); player; player = player->Next()) {
    // Only active players get a refreshed StockValue; inactive players keep their old one.
    if (player->Active) player->StockValue = player->HoldingsValue();
  }
}

void UpdateShareVolumes(int32_t company, int32_t seed) {
  Market().UpdateVolumes(company, seed);
}

bool CompanyExists(int32_t company) {
  return Market().IsCompany(company);
}

int32_t FreeShares(int32_t company) {
  return Market().FreeShares(company);
}

void StockLimitUp(int32_t company, int32_t days) {
  // The move is announced only if the walk accepted it. A price at the bound or an unknown company
  // sends nothing.
  if (Market().LimitUp(company, days)) SendLimitMove(kLimitUp, company, days);
}

void StockLimitDown(int32_t company, int32_t days) {
  if (Market().LimitDown(company, days)) SendLimitMove(kLimitDown, company, days);
}

void SetTradingHalt(int32_t company, int32_t hours) {
  cGameState* game = gGameState;
  if (!CompanyExists(company)) return;
  // Unlike limit moves, a halt has no price check. Each trading day takes 24 from SuspendHours,
  // and while it is nonzero TradedCompany refuses trades.
  game->Companies[static_cast<size_t>(company)].SuspendHours = hours;
  SendLimitMove(kTradingHalt, company, hours);
}

}  // namespace localserver
