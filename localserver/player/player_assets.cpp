// A player's total assets, land value, lot prices, building counts and skill costs, and the release of his
// holdings.
#include <algorithm>
#include <cstdint>

#include "localserver/economy/auctions.h"
#include "localserver/economy/kick_votes.h"
#include "localserver/game/game_state.h"
#include "localserver/player/money_rules.h"
#include "localserver/player/server_player.h"
#include "localserver/world/board_objects.h"

namespace localserver {

uint64_t cPLAYER::LandValue() const {
  const cGameState* game = gGameState;
  uint64_t value = 0;
  // Walks every lot on the board and adds only those owned by this seat; the unsigned total wraps
  // rather than overflowing.
  for (const cBUILDIN* lot = game->LotList.Head(); lot; lot = lot->Next()) {
    if (lot->Owner == SeatIndex)
      value += LotLandValue(lot->Level, lot->BuildCost, lot->BasePrice, game->PriceIndex);
  }
  return value;
}

int64_t cPLAYER::TotalAssets() const {
  return TotalAssetsOf(LandValue(), PlayerBlock.Deposit, PlayerBlock.Cash, StockValue);
}

void cPLAYER::ReleaseAssets() {
  while (HoldingsHead) RemoveStockHolding(HoldingsHead);
  ReleaseKickVotes(this);
  SettleAuctionsOf(this);
}

// Level-9 and level-10 buildings count one each, so `lost` matters only for houses, which count
// floors.
void cPLAYER::LoseBuildingLevels(int32_t level, int32_t lost) {
  if (level == 9) {
    --Level9Count;
  } else if (level == 10) {
    --Level10Count;
  } else {
    HouseLevels -= lost;
  }
}

void cPLAYER::CountLot(const cBUILDIN& lot, int32_t sign) {
  // `sign` is +1 or -1. Level 0 and levels outside 1 to kMaxHouseLevel, 9 and 10 change only
  // LotsOwned.
  LotsOwned += sign;
  if (lot.Level == 9) {
    Level9Count += sign;
  } else if (lot.Level == 10) {
    Level10Count += sign;
  } else if (lot.Level >= 1 && lot.Level <= cBUILDIN::kMaxHouseLevel) {
    HouseLevels += sign * lot.Level;
  }
}

int64_t cPLAYER::LotPrice(const cBUILDIN& lot, int32_t kind) const {
  const cGameState* game = gGameState;
  // The next building's price depends on this player's own level-9 and level-10 counts.
  return LotPriceOf({lot.BasePrice, lot.BuildCost, game->Level9Price, game->Level10Price, Level9Count,
                     Level10Count, game->PriceIndex},
                    kind);
}

void PaySkillCost(cPLAYER* player, int32_t skill) {
  const cGameState* game = gGameState;
  if (!player || skill < 0 || skill >= kSkillCount) return;
  sPlayerBlock& block = player->PlayerBlock;
  // The cap clamps run before the FreeItems return, so they apply even when nothing is charged.
  block.Energy = std::min(block.Energy, kEnergyCap);
  block.Points = std::min(block.Points, kPointsCap);
  if (game->FreeItems) return;
  const sSkillInfo& row = game->SkillTable[static_cast<size_t>(skill)];
  // Each cost is subtracted in 64 bits and floored at 0, so a cost above what he holds leaves him
  // at 0.
  block.Energy = static_cast<int32_t>(std::max<int64_t>(int64_t{block.Energy} - row.StaminaCost, 0));
  block.Points = static_cast<int32_t>(std::max<int64_t>(int64_t{block.Points} - row.PointsCost, 0));
}

}  // namespace localserver
