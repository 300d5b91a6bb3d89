// A player's stock holdings and their totals, and the tools the seats' players hold.
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "localserver/economy/stock_holdings.h"

namespace client {

// The server's AppendStockHolding decides whether the holding is added and gives the result.
bool cPLAYER::AddStockHolding(int32_t company, uint32_t shares, uint32_t averagePrice) {
  return localserver::AppendStockHolding(*this, company, shares, averagePrice);
}

void cPLAYER::RemoveStockHolding(localserver::sStockHolding* node) {
  localserver::DeleteStockHolding(*this, node);
}

// A holding of a company the world does not list counts at price 0.
void cPLAYER::UpdateStockTotals() {
  // The cost comes from the server's sum over the whole holdings list.
  Block.StockCost = static_cast<int32_t>(localserver::HoldingsCost(HoldingsHead));
  const auto& companies = gGameWorld->Companies;
  // A phase outside kMarketPeriods falls back to period 0, which keeps the PeriodPrice index in
  // range.
  const uint32_t phase = gStockPhase < localserver::kMarketPeriods ? gStockPhase : 0;
  int64_t value = 0;
  for (const localserver::sStockHolding* node = HoldingsHead; node; node = node->Next) {
    if (node->Company < 0 || static_cast<size_t>(node->Company) >= companies.size()) continue;
    // Each holding is worked out in 64 bits and truncated on its own; for example, 300 shares at a
    // price of 1250 gives 3750.
    value += int64_t{node->Shares} * companies[static_cast<size_t>(node->Company)].PeriodPrice[phase] / 100;
  }
  StockValue = value;
}

// A null or self target does nothing. Otherwise both players' totals are worked out again after
// the server moves the holdings.
void cPLAYER::ShareHoldingsWith(cPLAYER* other) {
  if (!other || other == this) return;
  localserver::PassThirdOfHoldings(*this, *other);
  UpdateStockTotals();
  other->UpdateStockTotals();
}

// Returns -1 when there is no world, the seat or slot is out of range, or the seat is empty.
int32_t SeatToolKind(int seat, int slot) {
  if (!gGameWorld || seat < 0 || seat >= kSeatCount || slot < 0 || slot >= localserver::kPlayerToolSlots)
    return -1;
  const cPLAYER* player = gGameWorld->SeatPlayers[static_cast<size_t>(seat)];
  return player ? player->Block.ToolSlots[slot] : -1;
}

cPLAYER* PlayerAtSeat(int32_t seat) {
  if (!gGameWorld || seat < 0 || seat >= kSeatCount) return nullptr;
  return gGameWorld->SeatPlayers[static_cast<size_t>(seat)];
}

}  // namespace client
