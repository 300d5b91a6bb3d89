// The game program's stock market beside the 33 ms frame: the market's start (201 steps, each with the
// holdings revalued) and one game day, for a market of 8 and of 32 companies with four players holding
// shares. The counter per_frame is how many fit in one frame (aims: the start within one frame, a day 100
// times under it).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "client/players/player.h"
#include "client/stock/stock_market_model.h"
#include "client/world/game_world.h"

namespace {

constexpr double kFrameSeconds = 0.033;
constexpr int kPlayers = 4;

void SetFrameCounter(benchmark::State& state) {
  state.counters["per_frame"] =
      benchmark::Counter(kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

// A world with companies of spread prices and players holding some of each.
class cMarketWorld {
 public:
  explicit cMarketWorld(int companies) {
    client::gGameWorld = &world_;
    world_.LoadStaticTables();
    for (int i = 0; i < companies; ++i) {
      localserver::sCompany c{};
      std::snprintf(c.Name, sizeof c.Name, "Company %d", i);
      c.BasePrice = c.Price = c.NextPrice = c.HighPrice = c.LowPrice = 500 + 1700 * i;
      c.TotalShares = 8000 + 1000 * i;
      c.Volatility = 10 + i % 40;
      c.Risk = i % 4;
      world_.Companies.push_back(c);
    }
    for (int seat = 0; seat < kPlayers; ++seat) {
      auto* player = new client::cPLAYER(0, 10, 20, 0, 0, "P");
      world_.SeatPlayers[static_cast<size_t>(seat)] = player;
      for (int i = seat; i < companies; i += 2) player->AddStockHolding(i, 100 + 10 * i, 1000);
    }
  }
  ~cMarketWorld() {
    world_.Reset();
    client::gGameWorld = nullptr;
  }

 private:
  client::cGameWorld world_;
};

void BM_MarketStart(benchmark::State& state) {
  cMarketWorld world(static_cast<int>(state.range(0)));
  int32_t seed = 0;
  for (auto _ : state) client::StartStockMarket(seed++ % 2000);
  SetFrameCounter(state);
}
BENCHMARK(BM_MarketStart)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_MarketDay(benchmark::State& state) {
  cMarketWorld world(static_cast<int>(state.range(0)));
  client::StartStockMarket(1234);
  int32_t seed = 0;
  for (auto _ : state) {
    client::StockMarketStep(seed++ % 2000);
    client::RevalueAllHoldings();
  }
  SetFrameCounter(state);
}
BENCHMARK(BM_MarketDay)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
