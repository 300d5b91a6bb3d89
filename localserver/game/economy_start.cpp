// The start of a new game's economy: the market seed and the teams.
#include "localserver/game/economy_start.h"

#include "engine/base/random.h"
#include "localserver/economy/stock_market.h"
#include "localserver/game/game_state.h"
#include "localserver/player/teams.h"
#include "localserver/protocol/server_transport.h"

namespace localserver {

namespace {

constexpr uint32_t kMarketSeeds = 2000;
constexpr uint8_t kMarketSeed = 0;

}  // namespace

// The market and the teams are ready before the seed goes out, so that a receiver sees them.
void StartEconomy() {
  cGameState* game = gGameState;
  game->MarketRecord = sMarketNews{};
  game->MarketRecord.SubCode = kMarketSeed;
  game->MarketRecord.Value = static_cast<int16_t>(engine::RandomBelow(kMarketSeeds));
  SeedStockMarket(game->MarketRecord.Value);
  BuildTeams();
  SendToAll(game->MarketRecord);
}

}  // namespace localserver
