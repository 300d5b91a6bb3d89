// The players' stock holdings: lookup, their value and cost, and the transfer of a third.
#include "localserver/economy/stock_holdings.h"

#include <algorithm>

#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"

namespace localserver {

namespace {

// The company's price of the day, 0 for a holding that names no company.
int64_t TodaysPrice(int32_t company) {
  const cGameState* game = gGameState;
  if (company < 0 || static_cast<size_t>(company) >= game->Companies.size()) return 0;
  return game->Companies[static_cast<size_t>(company)].PriceHistory[0];
}

}  // namespace

sStockHolding* FindStockHolding(sStockHolding* list, int32_t company) {
  for (sStockHolding* node = list; node; node = node->Next) {
    if (node->Company == company) return node;
  }
  return nullptr;
}

int64_t HoldingsCost(const sStockHolding* list) {
  int64_t cost = 0;
  for (const sStockHolding* node = list; node; node = node->Next)
    cost += int64_t{node->Shares} * node->AveragePrice / 100;
  return cost;
}

int64_t cPLAYER::HoldingsValue() const {
  int64_t value = 0;
  for (const sStockHolding* node = HoldingsHead; node; node = node->Next)
    value += int64_t{node->Shares} * TodaysPrice(node->Company) / 100;
  return value;
}

void cPLAYER::UpdateStockTotals() {
  PlayerBlock.StockCost = static_cast<int32_t>(HoldingsCost(HoldingsHead));
  StockValue = HoldingsValue();
}

void TransferThirdOfStocks(cPLAYER* from, cPLAYER* to) {
  if (!from || !to || from == to) return;
  PassThirdOfHoldings(*from, *to);
  from->UpdateStockTotals();
  to->UpdateStockTotals();
}

}  // namespace localserver
