// The game program's stock market: the shared walk over the world's companies from the server's seeds, the
// holdings' revaluation, the limit events and suspensions, and the market news record.
#pragma once

#include <cstdint>

#include "localserver/economy/market_walk.h"

namespace client {

// The world's market as the shared walk sees it.
localserver::sMarketWalk WorldMarket();

// The market's start: the index and 201 steps, each followed by the holdings' revaluation.
void StartStockMarket(int32_t seed);
// One game day of the market; the play tick's phase holds while it runs.
void StockMarketStep(int32_t seed);
// The order books of one company (nothing for an index outside the table).
void UpdateStockOrders(int32_t company, int32_t seed);
// Issued shares less those the players still in the game hold (the server's count), at least 0.
int32_t FreeFloat(int32_t company);
// Every player in the game: stock totals again.
void RevalueAllHoldings();
void ApplyStockLimitUp(int32_t company, int32_t days);
void ApplyStockLimitDown(int32_t company, int32_t days);
// The trade windows showing the company close, then its suspension is set (0 trades again).
void SetStockSuspended(int32_t company, int32_t value);
// A received market news record (the world's copy): a game event or a news item.
void HandleMarketNewsMessage();

}  // namespace client
