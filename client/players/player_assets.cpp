// A player's land value and total assets, by the server's rules.
#include "client/board/lot.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "localserver/player/money_rules.h"

namespace client {

// Adds the server's LotLandValue, at the world's current PriceIndex, for each lot whose Owner is
// this Seat. Unowned lots (-1) and other seats' lots are skipped.
uint64_t cPLAYER::GetLandValue() const {
  const cGameWorld& world = *gGameWorld;
  uint64_t value = 0;
  for (const cBUILDIN* lot = world.Lots.List.Head(); lot; lot = lot->Next()) {
    if (lot->Owner != Seat) continue;
    value += localserver::LotLandValue(static_cast<int32_t>(lot->Level), static_cast<int32_t>(lot->BuildCost),
                                       static_cast<int32_t>(lot->LandPrice), world.PriceIndex);
  }
  return value;
}

// StockValue comes from the last UpdateStockTotals call, so the total is only as current as that
// call.
int64_t cPLAYER::GetTotalAssets() const {
  return localserver::TotalAssetsOf(GetLandValue(), Block.Deposit, Block.Cash, StockValue);
}

}  // namespace client
