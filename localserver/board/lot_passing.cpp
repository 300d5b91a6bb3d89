// The lot beside a player's cell: the god and condition effects on it, offers, fines to the owner's team,
// takeovers and a rogue's take.
#include "localserver/board/lot_passing.h"

#include <algorithm>

#include "localserver/board/board_items.h"
#include "localserver/board/board_simulation.h"
#include "localserver/economy/auctions.h"
#include "localserver/game/game_state.h"
#include "localserver/player/money_rules.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"

namespace localserver {

namespace {

// Sums and products of money stay far inside 64 bits.
constexpr int64_t kLargestSum = int64_t{1} << 60;

// kStop is a player ending his move beside the lot, which runs lot effects, offers and own-lot
// checks. kForced comes from a mine hit and only lets another owner's unsealed lot charge him.
enum class eArrival { kStop, kForced };

uint8_t Seat(const cPLAYER& player) {
  return static_cast<uint8_t>(player.SeatIndex);
}

// The product is formed in 128 bits and then clamped to ±2^60. 2^40 × 2^30 gives 2^60 instead of
// wrapping, so chained Products stay bounded.
int64_t Product(int64_t a, int64_t b) {
  const __int128 product = static_cast<__int128>(a) * b;
  return static_cast<int64_t>(std::clamp<__int128>(product, -kLargestSum, kLargestSum));
}

int64_t Sum(int64_t a, int64_t b) {
  // Both inputs are expected within ±2^60, so their raw sum, at most 2^61, cannot overflow before
  // the clamp.
  return std::clamp<int64_t>(a + b, -kLargestSum, kLargestSum);
}

int32_t Low32(int64_t value) {
  // Keeps the low 32 bits for the wire, so 2^32 + 5 is sent as 5.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

bool Carries(const cPLAYER& player, int32_t god) {
  return player.PlayerBlock.God == god;
}

bool InCondition(const cPLAYER& player, int32_t condition) {
  return player.PlayerBlock.Condition == condition;
}

bool CanCollect(const cPLAYER* owner) {
  if (!owner) return false;
  const int32_t condition = owner->PlayerBlock.Condition;
  // Owners whose condition lies from kConditionMissing to kConditionFrozen, inclusive, and death
  // god carriers collect nothing.
  return !(condition >= kConditionMissing && condition <= kConditionFrozen) && !Carries(*owner, kGodDeath);
}

bool SameTeam(const cPLAYER& a, const cPLAYER& b) {
  return a.PlayerBlock.Team == b.PlayerBlock.Team;
}

int32_t& KindCount(cPLAYER& player, int32_t level) {
  // Houses are counted by levels in HouseLevels; level 9 and level 10 buildings are counted one
  // each. Any other level, 0 included, maps to HouseLevels.
  return level == 9 ? player.Level9Count : level == 10 ? player.Level10Count : player.HouseLevels;
}

int32_t LotIndex(const cBUILDIN& lot) {
  return static_cast<int32_t>(lot.ObjectIndex);
}

void SendOffer(cPLAYER& player, const cBUILDIN& lot) {
  gGameState->SendOrder8(LotIndex(lot), CellWord(player.CellX, player.CellY), Seat(player), kOrderOffer,
                         player.SeatIndex);
}

void SendOwn(cPLAYER& player, uint8_t code) {
  gGameState->SendOrder2(Seat(player), code, player.SeatIndex);
}

// The lot is taken over by the earth god's carrier; the old owner (null none) loses it.
void EarthGodTakeover(cPLAYER& player, cBUILDIN& lot, cPLAYER* old, bool firstLevel) {
  const int32_t level = lot.Level;
  // A special building moves as a count of 1; a house moves as its level, so a level-3 house moves
  // 3 house levels.
  const int32_t amount = level >= 9 ? 1 : level;
  if (old) {
    KindCount(*old, level) -= amount;
    --old->LotsOwned;
  }
  lot.Owner = player.SeatIndex;
  ++player.LotsOwned;
  KindCount(player, level) += amount;
  const uint8_t code = static_cast<uint8_t>(kOrderEarthGod + (level == 9 ? 1 : level == 10 ? 2 : 0));
  // Packs the old owner's new kind count into the high 16 bits and his lot count into the low
  // bits: 5 and 3 give 0x50003. Seat 255 below stands for no old owner.
  const int32_t oldWord = old ? static_cast<int32_t>((static_cast<uint32_t>(KindCount(*old, level)) << 16) +
                                                     static_cast<uint32_t>(old->LotsOwned))
                              : 0;
  gGameState->SendOrder20(player.LotsOwned, KindCount(player, level), LotIndex(lot), oldWord, Seat(player),
                          old ? Seat(*old) : 255, code, firstLevel ? 1 : 0);
}

// An auction on it is cancelled or a transaction hold cleared with its seat.
void EndLotMarks(cBUILDIN& lot) {
  // The transaction seat is cleared in every case. Only an auctioned lot has its auction cancelled
  // and loses both marks.
  lot.TransactionSeat = -1;
  if (lot.MarkFlags & cBUILDIN::kMarkAuction) {
    CancelLotAuction(&lot);
    lot.MarkFlags &= ~(cBUILDIN::kMarkAuction | cBUILDIN::kMarkTransaction);
  } else {
    lot.MarkFlags &= ~cBUILDIN::kMarkTransaction;
  }
}

void RogueTakes(cPLAYER& rogue, cBUILDIN& lot, cPLAYER& owner) {
  cGameState* game = gGameState;
  const int32_t level = lot.Level;
  const bool doubled = (lot.MarkFlags & cBUILDIN::kMarkFinesDoubled) != 0;
  const int64_t factor = FineFactor(doubled, Carries(owner, kGodPoverty), Carries(rogue, kGodWealth));
  int64_t amount = 0;
  if (level == 10) {
    // Level 10 is taken in points, clamped to ±kPointsCap, from the owner's points into the
    // rogue's stored points.
    amount = Product(Product(game->Level10Fine, game->PriceIndex), factor);
    const int32_t points = static_cast<int32_t>(std::clamp<int64_t>(amount, -kPointsCap, kPointsCap));
    owner.AddPoints(-points);
    rogue.AddStoredPoints(points);
  } else {
    // A house's base is level² × BaseFine: level 3 with BaseFine 100 gives 900 before the price
    // index and factor.
    const int64_t base = level == 9 ? game->Level9Fine : Product(int64_t{level} * level, lot.BaseFine);
    amount = Product(Product(base, game->PriceIndex), factor);
    owner.AddCash(-amount);
    rogue.AddDeposit(amount);
    // LotIncome only grows, so a negative amount adds nothing.
    AddCapped64(&rogue.LotIncome, static_cast<uint64_t>(std::max<int64_t>(amount, 0)));
  }
  const uint8_t code = static_cast<uint8_t>(kOrderRogue + (level == 9 ? 1 : level == 10 ? 2 : 0));
  game->SendOrder15(CellPair(lot.X, lot.Y), Low32(amount), LotIndex(lot), Seat(rogue), Seat(owner), code);
}

// The payer pays every building of the owner's team that can collect; houses within the lot's group,
// special buildings of the lot's level anywhere.
void PayFines(cPLAYER& payer, cBUILDIN& lot, cPLAYER& owner) {
  cGameState* game = gGameState;
  const int32_t level = lot.Level;
  const bool special = level >= 9;
  int64_t total = 0;
  // Each building adds its fine to the payer's total and is credited to its own collector, not to
  // the lot's owner. Fines are clamped at 0 or above before being summed.
  auto charge = [&](cBUILDIN& other) {
    if (other.MarkFlags & cBUILDIN::kMarkSealed) return;
    cPLAYER* collector = SeatPlayer(other.Owner);
    if (!CanCollect(collector) || !SameTeam(*collector, owner)) return;
    const int64_t factor = FineFactor(Carries(payer, kGodPoverty), Carries(*collector, kGodWealth),
                                      (other.MarkFlags & cBUILDIN::kMarkFinesDoubled) != 0);
    // A negative fine from a damaged map is taken as none.
    const int64_t unit = special ? (level == 9 ? game->Level9Fine : game->Level10Fine)
                                 : Product(int64_t{other.Level} * other.Level, std::max(other.BaseFine, 0));
    const int64_t fine = std::max<int64_t>(Product(Product(unit, game->PriceIndex), factor), 0);
    total = Sum(total, fine);
    if (level == 10) {
      // Level-10 fines become stored points for the collector, at most kPointsCap per building.
      collector->AddStoredPoints(static_cast<int32_t>(std::min<int64_t>(fine, kPointsCap)));
    } else {
      collector->AddDeposit(fine);
      AddCapped64(&collector->LotIncome, static_cast<uint64_t>(fine));
    }
  };
  if (special) {
    for (cBUILDIN* other = game->LotList.Head(); other; other = other->Next()) {
      if (other->Level == level) charge(*other);
    }
  } else {
    // A house with no group is charged alone: the break after the first pass stops the walk.
    // Example, with price index and factor both 1: group houses at level 2 with BaseFine 50 and
    // level 3 with BaseFine 40 cost 4 × 50 + 9 × 40 = 560.
    cBUILDIN* first = lot.GroupFirst ? lot.GroupFirst : &lot;
    for (cBUILDIN* other = first; other; other = other->GroupNext) {
      if (other->Level >= 1 && other->Level <= cBUILDIN::kMaxHouseLevel) charge(*other);
      if (!lot.GroupFirst) break;
    }
  }
  if (level == 10) {
    // The payer loses at most 2 × kPointsCap points, however many level-10 buildings charged him.
    payer.AddPoints(-static_cast<int32_t>(std::min<int64_t>(total, kPointsCap + kPointsCap)));
    game->SendOrder15(payer.PlayerBlock.Points, Low32(total), LotIndex(lot), Seat(payer), Seat(owner),
                      kOrderLevel10Fines);
  } else if (level == 9) {
    payer.AddCash(-total);
    game->SendOrder15(LotIndex(lot), Low32(total), payer.PlayerBlock.Cash, Seat(payer), Seat(owner),
                      kOrderLevel9Fines);
  } else {
    payer.AddCash(-total);
    game->SendOrder15(owner.SeatIndex, Low32(total), LotIndex(lot), Seat(payer),
                      static_cast<uint8_t>(lot.Group), kOrderHouseFines);
  }
}

// A lot owned by another seat and not sealed.
void OwnedByAnother(cPLAYER& player, cBUILDIN& lot, cPLAYER* owner) {
  // The earth god takes over even a lot whose owner's seat is empty. Auction and transaction marks
  // end only on house lots.
  if (Carries(player, kGodEarth)) {
    if (lot.Level <= cBUILDIN::kMaxHouseLevel) EndLotMarks(lot);
    EarthGodTakeover(player, lot, owner, false);
    return;
  }
  if (!owner) return;
  // After the rogue's take, teammates of the owner pay nothing and hear nothing. Strangers are
  // told when wealth or a non-collecting owner spares them, and invisible strangers pass free.
  const bool team = SameTeam(player, *owner);
  if (InCondition(player, kConditionRogue)) {
    RogueTakes(player, lot, *owner);
  } else if (Carries(player, kGodWealth)) {
    if (!team) SendOwn(player, kOrderNoPayWealth);
  } else if (!CanCollect(owner)) {
    if (!team) SendOwn(player, kOrderOwnerCannotCollect);
  } else if (!team && !InCondition(player, kConditionInvisible)) {
    PayFines(player, lot, *owner);
  }
}

bool CanAfford(const cPLAYER& player, int64_t price) {
  // Prices are compared after scaling by the price index.
  return player.PlayerBlock.Cash >= Product(price, gGameState->PriceIndex);
}

void BuildCheck(cPLAYER& player, const cBUILDIN& lot) {
  cGameState* game = gGameState;
  // Building is refused when cash is negative or none of three costs fits: the lot's build cost,
  // or the next level-9 or level-10 building. Owning 2 level-9 buildings, the next costs 3 ×
  // Level9Price.
  const bool cannot = player.PlayerBlock.Cash < 0 ||
                      (!CanAfford(player, lot.BuildCost) &&
                       !CanAfford(player, Product(game->Level9Price, int64_t{player.Level9Count} + 1)) &&
                       !CanAfford(player, Product(game->Level10Price, int64_t{player.Level10Count} + 1)));
  if (cannot) {
    SendOwn(player, kOrderCannotBuild);
  } else {
    SendOffer(player, lot);
  }
}

// A held lot becomes the player's.
void TakeHeldLot(cPLAYER& player, cBUILDIN& lot) {
  const int32_t level = lot.Level;
  // The seat is kept so it can be sent after MarkFlags is cleared; TransactionSeat itself is reset
  // only after the send.
  const int32_t transactionSeat = lot.TransactionSeat;
  lot.MarkFlags = 0;
  lot.Owner = player.SeatIndex;
  ++player.LotsOwned;
  KindCount(player, level) += level >= 9 ? 1 : level;
  // Bit 30 marks level 9 and bit 31 marks level 10 above the packed counts. With 4 lots and 7
  // house levels a house lot sends 4 × 32768 + 7 = 131079.
  const uint32_t mark = level == 9 ? 0x40000000u : level == 10 ? 0x80000000u : 0;
  gGameState->SendOrder15(CellPair(lot.X, lot.Y),
                          static_cast<int32_t>((static_cast<uint32_t>(player.LotsOwned) << 15) +
                                               static_cast<uint32_t>(KindCount(player, level)) + mark),
                          LotIndex(lot), Seat(player), static_cast<uint8_t>(transactionSeat), kOrderHeldLot);
  lot.TransactionSeat = -1;
}

void Unowned(cPLAYER& player, cBUILDIN& lot) {
  cGameState* game = gGameState;
  if (Carries(player, kGodEarth)) {
    EndLotMarks(lot);
    const bool firstLevel = lot.Level == 0;
    // An empty lot is raised to level 1 first, so the takeover counts one house level for it.
    if (firstLevel) lot.SetLevel(1);
    EarthGodTakeover(player, lot, nullptr, firstLevel);
    return;
  }
  if (lot.MarkFlags & cBUILDIN::kMarkTransaction) {
    // A held lot goes only to its transaction seat; anyone else passing gets nothing, not even an
    // offer.
    if (lot.TransactionSeat == player.SeatIndex) TakeHeldLot(player, lot);
    return;
  }
  if (lot.MarkFlags & (cBUILDIN::kMarkAuction | cBUILDIN::kMarkSealed)) return;
  if (Carries(player, kGodBadLuck)) {
    SendOwn(player, kOrderBadLuck);
    return;
  }
  if (InCondition(player, kConditionSleepwalk)) return;
  bool affordable = CanAfford(player, lot.BasePrice);
  if (lot.Level == 0) {
    // An empty lot must also be buildable: its base price plus the build cost or the next special
    // building, summed in 64 bits.
    affordable =
        CanAfford(player, int64_t{lot.BasePrice} + lot.BuildCost) ||
        CanAfford(player, lot.BasePrice + Product(game->Level9Price, int64_t{player.Level9Count} + 1)) ||
        CanAfford(player, lot.BasePrice + Product(game->Level10Price, int64_t{player.Level10Count} + 1));
  }
  if (affordable) {
    SendOffer(player, lot);
  } else {
    SendOwn(player, kOrderCannotBuy);
  }
}

void OwnLot(cPLAYER& player, cBUILDIN& lot) {
  // Stopping beside his own level-10 building moves all his stored points into his points, before
  // any build check.
  if (lot.Level == 10 && player.PlayerBlock.StoredPoints != 0) {
    const int32_t stored = player.PlayerBlock.StoredPoints;
    player.PlayerBlock.StoredPoints = 0;
    player.AddPoints(stored);
    gGameState->SendOrder2(Seat(player), kOrderStoredPointsCollected);
  }
  if (Carries(player, kGodBadLuck)) {
    SendOwn(player, kOrderBadLuck);
  } else if (!InCondition(player, kConditionSleepwalk) && !(lot.MarkFlags & cBUILDIN::kMarkSealed)) {
    BuildCheck(player, lot);
  }
}

// The owner's counters follow a lot that loses one level; he loses the lot at level 0.
void LoseOneLevel(cBUILDIN& lot) {
  cPLAYER* owner = SeatPlayer(lot.Owner);
  const int32_t level = lot.Level;
  if (owner) {
    KindCount(*owner, level) -= 1;
    // He loses the lot from his count when it leaves level 1 or a special level; other house drops
    // only lower HouseLevels.
    if (level >= 9 || level == 1) --owner->LotsOwned;
  }
  lot.LowerLevel();
  if (lot.Level == 0) lot.Owner = -1;
}

void LotEffects(cPLAYER& player, cBUILDIN& lot) {
  cGameState* game = gGameState;
  // All three effects can hit on one stop, in this order, so a devil carrier under construction
  // drops the lot two levels. The angel also raises an unowned lot, and then sends 0 as the count.
  if (Carries(player, kGodAngel) && lot.Level < cBUILDIN::kMaxHouseLevel) {
    lot.AddLevel();
    cPLAYER* owner = SeatPlayer(lot.Owner);
    if (owner) ++owner->HouseLevels;
    game->SendOrder8(LotIndex(lot), static_cast<int16_t>(owner ? owner->HouseLevels : 0), Seat(player),
                     kOrderAngel);
  }
  if (Carries(player, kGodDevil) && lot.Level > 0) {
    LoseOneLevel(lot);
    game->SendOrder8(LotIndex(lot), 0, Seat(player), kOrderDevil);
  }
  if (InCondition(player, kConditionConstruction) && lot.Level > 0) {
    player.AddScores(5, lot.Owner);
    LoseOneLevel(lot);
    game->SendOrder8(LotIndex(lot), 0, Seat(player), kOrderConstruction);
  }
}

bool LandFrozen() {
  cGameState* game = gGameState;
  // The freeze holds through LandFreezeUntil inclusive; while it holds, no arrival touches any
  // lot.
  return static_cast<uint32_t>(game->LandFreezeUntil) >= game->Now();
}

void Arrive(cPLAYER* player, eArrival how) {
  if (LandFrozen()) return;
  cBUILDIN* lot = LotBeside(player->CellX, player->CellY);
  if (!lot) return;
  // A forced arrival skips lot effects, offers and own-lot checks; only another owner's unsealed
  // lot acts on the player.
  if (how == eArrival::kForced) {
    if (lot->Owner != -1 && lot->Owner != player->SeatIndex && !(lot->MarkFlags & cBUILDIN::kMarkSealed))
      OwnedByAnother(*player, *lot, SeatPlayer(lot->Owner));
    return;
  }
  LotEffects(*player, *lot);
  if (lot->Owner == -1) {
    Unowned(*player, *lot);
  } else if (lot->Owner == player->SeatIndex) {
    OwnLot(*player, *lot);
  } else if (!(lot->MarkFlags & cBUILDIN::kMarkSealed)) {
    OwnedByAnother(*player, *lot, SeatPlayer(lot->Owner));
  } else if (lot->Level >= 9) {
    // A sealed special building: the earth god and the rogue still act, the others are told.
    if (Carries(*player, kGodEarth) || InCondition(*player, kConditionRogue) ||
        Carries(*player, kGodWealth) || !CanCollect(SeatPlayer(lot->Owner))) {
      OwnedByAnother(*player, *lot, SeatPlayer(lot->Owner));
    } else {
      SendOwn(*player, kOrderSealedBuilding);
    }
  } else if (Carries(*player, kGodBadLuck)) {
    SendOwn(*player, kOrderBadLuck);
  }
}

}  // namespace

cBUILDIN* LotAt(int32_t index) {
  cGameState* game = gGameState;
  // Returns null with no map, for an index outside 0 to kBoardObjectSlots-1, for an empty slot, or
  // for an object that is not a building.
  if (!game->Map || index < 0 || static_cast<uint32_t>(index) >= kBoardObjectSlots) return nullptr;
  cBoardObject* object = game->Map->Objects[static_cast<size_t>(index)].get();
  return object && object->Kind() == mapdoc::kKindBuildin ? static_cast<cBUILDIN*>(object) : nullptr;
}

cBUILDIN* LotBeside(int32_t x, int32_t y) {
  cGameState* game = gGameState;
  if (!game->Map) return nullptr;
  const uint32_t* data = game->Map->DataAt(x, y);
  if (!data || !mapdoc::sMapDataCell{*data}.IsLotLink()) return nullptr;
  const mapdoc::sMapGrid& grid = game->Map->Grid;
  auto neighbour = [&grid, x, y](uint32_t d, int32_t* nx, int32_t* ny) {
    *nx = x + mapdoc::kDirectionDx[d];
    *ny = y + mapdoc::kDirectionDy[d];
    // A neighbour in row 0 or column 0, or past the grid's edge, is rejected.
    return *nx >= 1 && *ny >= 1 && *nx < grid.width && *ny < grid.height;
  };
  uint32_t d = mapdoc::sMapDataCell{*data}.LotDirection();
  int32_t lx = 0;
  int32_t ly = 0;
  if (!neighbour(d, &lx, &ly)) {
    // Only a down-left link that falls off the grid gets a second try, up-left; any other
    // direction gives null.
    if (d != mapdoc::kDirDownLeft || !neighbour(mapdoc::kDirUpLeft, &lx, &ly)) return nullptr;
  }
  cBoardObject* object = game->Map->ObjectAt(lx, ly);
  return object && object->Kind() == mapdoc::kKindBuildin ? static_cast<cBUILDIN*>(object) : nullptr;
}

void StopAtLot(cPLAYER* player) {
  Arrive(player, eArrival::kStop);
}

void ArriveAtLot(cPLAYER* player) {
  Arrive(player, eArrival::kForced);
}

}  // namespace localserver
