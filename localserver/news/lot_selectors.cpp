// The lot selectors: by base price or lot value with the comparison modes, by level, along the roads from
// the special spots, and the lots of the poorest, richest or a random player.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "localserver/board/lot_passing.h"
#include "localserver/economy/random_table.h"
#include "localserver/game/game_state.h"
#include "localserver/news/effect_engine.h"
#include "localserver/news/effect_targets.h"
#include "localserver/news/ranked_targets.h"
#include "localserver/player/server_player.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"

namespace localserver {

namespace {

using sRankedLot = sRanked<cBUILDIN*>;

// Half of the 2048 object slots.
constexpr int64_t kHalfOfSlots = 1024;
// Spot kinds of kinds 40-43.
constexpr int32_t kSpotKinds[] = {0, 2, 4, 6};

// Base price (kinds 35, 36) or lot value (37, 38), both compared unsigned; the value wraps as 32 bits.
std::vector<sRankedLot> ByPrice(bool value) {
  const uint32_t index = static_cast<uint32_t>(gGameState->PriceIndex);
  std::vector<sRankedLot> natural;
  for (cBUILDIN* lot : LotsInSlotOrder()) {
    const uint32_t base = static_cast<uint32_t>(lot->BasePrice);
    // For lot value, a lot with build cost 100 at level 3 and base price 500 under index 2 gives
    // (100*3+500)*2 = 1600. For base price the metric is the base alone and the index plays no
    // part.
    const uint32_t metric =
        value ? (static_cast<uint32_t>(lot->BuildCost) * static_cast<uint32_t>(lot->Level) + base) * index
              : base;
    natural.push_back({metric, lot});
  }
  return natural;
}

std::vector<cBUILDIN*> ByLevel(int32_t levelClass, int32_t seed) {
  std::vector<cBUILDIN*> lots;
  for (cBUILDIN* lot : LotsInSlotOrder()) {
    const int32_t level = lot->Level;
    // Class 0 takes house levels 0 up to kMaxHouseLevel, class 1 level 9 and class 2 level 10. Any
    // other class matches no lot, so it selects nothing.
    const bool in = levelClass == 0   ? level >= 0 && level <= cBUILDIN::kMaxHouseLevel
                    : levelClass == 1 ? level == 9
                                      : levelClass == 2 && level == 10;
    if (in) lots.push_back(lot);
  }
  if (lots.empty()) return {};
  // Only one lot of the class comes back, its place drawn from the table by the seed.
  return {lots[TableChoice(seed, lots.size())]};
}

std::vector<cBUILDIN*> LotsOf(const cPLAYER* player) {
  std::vector<cBUILDIN*> lots;
  if (!player) return lots;
  for (cBUILDIN* lot : LotsInSlotOrder()) {
    if (lot->Owner == player->SeatIndex) lots.push_back(lot);
  }
  return lots;
}

// Kinds 44 and 45: every player of the list is compared; the first of equals.
const cPLAYER* PoorestOrRichest(bool richest) {
  const cPLAYER* found = nullptr;
  int64_t best = 0;
  for (const cPLAYER* player = gGameState->PlayerList.Head(); player; player = player->Next()) {
    // A player with LotsOwned 3, Level9Count 1 and Level10Count 0 sums to 4.
    const int64_t sum = int64_t{player->LotsOwned} + player->Level9Count + player->Level10Count;
    if (!found || (richest ? sum > best : sum < best)) {
      found = player;
      best = sum;
    }
  }
  return found;
}

// Kind 46: player number (t as unsigned) mod PlayerCount of the list.
const cPLAYER* NumberedPlayer(int32_t seed) {
  const int32_t count = gGameState->PlayerCount;
  // No players means no pick, and the modulo below never divides by zero.
  if (count <= 0) return nullptr;
  // A table value of -1 reads as 4294967295, which with 4 players gives 3, the fourth player from
  // the head.
  uint32_t number = static_cast<uint32_t>(RandomTableAt(seed)) % static_cast<uint32_t>(count);
  const cPLAYER* player = gGameState->PlayerList.Head();
  while (player && number-- > 0) player = player->Next();
  return player;
}

std::vector<cBUILDIN*> Targets(const std::vector<sRankedLot>& chosen) {
  std::vector<cBUILDIN*> lots;
  for (const sRankedLot& entry : chosen) lots.push_back(entry.target);
  return lots;
}

std::vector<cBUILDIN*> Choose(const sNewsItem& item, int32_t seed) {
  const int32_t kind = item.SelectorKind;
  const int32_t mode = item.SelectorMode;
  // The parameter is read as unsigned before widening, so -1 becomes 4294967295 rather than a
  // negative bound.
  const int64_t p = static_cast<uint32_t>(item.SelectorParam);
  switch (kind) {
    case 35:
    case 37:
      return Targets(SelectByMode(ByPrice(kind == 37), mode, p, kHalfOfSlots));
    case 36:
    case 38:
      // Modes 3 to 6 draw a single lot from the leading group with the seed; other modes fall back
      // to the plain selection by mode.
      if (mode >= 3 && mode <= 6)
        return Targets(OneOfLeadingGroup(ByPrice(kind == 38), mode, p, kHalfOfSlots, seed));
      return Targets(SelectByMode(ByPrice(kind == 38), mode, p, kHalfOfSlots));
    case 39:
      return ByLevel(item.SelectorParam, seed);
    case 44:
    case 45:
      return LotsOf(PoorestOrRichest(kind == 45));
    case 46:
      return LotsOf(NumberedPlayer(seed));
    default:
      return {};
  }
}

// Kinds 40-43: the walks from every spot of the kind.
void AlongRoadsFromSpots(const sNewsItem& item, int32_t cause) {
  cGameState* game = gGameState;
  const uint32_t generation = game->Generation;
  // Only SelectLots calls this, after checking that the kind is 40-43, so the index stays within
  // the four entries.
  const int32_t spotKind = kSpotKinds[item.SelectorKind - 40];
  std::vector<const cSPECIAL*> spots;
  // All matching spots are gathered in slot order before any effect runs; a null map gives no
  // spots.
  for (uint32_t slot = 0; game->Map && slot < kBoardObjectSlots; ++slot) {
    if (game->Map->Kinds[slot] != mapdoc::kKindSpecial || !game->Map->Objects[slot]) continue;
    const auto* spot = static_cast<const cSPECIAL*>(game->Map->Objects[slot].get());
    if (spot->PictureIndex == spotKind) spots.push_back(spot);
  }
  for (const cSPECIAL* spot : spots) {
    if (!GameIsCurrent(generation)) return;
    // The selector parameter is the number of road steps each diagonal walk may take.
    ApplyLotEffectAlongRoads(item, spot->X, spot->Y, item.SelectorParam, cause);
  }
}

}  // namespace

void SelectLots(const sNewsItem& item, int32_t seed, int32_t cause) {
  const int32_t kind = item.SelectorKind;
  if (kind >= 40 && kind <= 43) {
    AlongRoadsFromSpots(item, cause);
    return;
  }
  // Each effect is preceded by a generation check, so once GameIsCurrent fails the remaining lots
  // are left alone.
  const uint32_t generation = gGameState->Generation;
  for (cBUILDIN* lot : Choose(item, seed)) {
    if (!GameIsCurrent(generation)) return;
    ApplyLotEffect(item, *lot, static_cast<int32_t>(lot->ObjectIndex), cause);
  }
}

void ApplyLotEffectAlongRoads(const sNewsItem& item, int32_t x, int32_t y, int32_t steps, int32_t cause) {
  static constexpr int32_t kWalks[4][2] = {{+1, -1}, {+1, +1}, {-1, -1}, {-1, +1}};
  cGameState* game = gGameState;
  if (!game->Map) return;
  const uint32_t generation = game->Generation;
  const mapdoc::sMapGrid& grid = game->Map->Grid;
  for (const auto& walk : kWalks) {
    int32_t cx = x;
    int32_t cy = y;
    // A walk leaves the map, and so ends, within the map's size whatever the steps.
    for (int32_t step = 0; step < steps; ++step) {
      cx += walk[0];
      cy += walk[1];
      const uint32_t* data = game->Map->DataAt(cx, cy);
      // A walk ends at the first cell that is off the map or not a road; a road cell that leads to
      // no lot only skips that step.
      if (!data || !mapdoc::sMapDataCell{*data}.IsRoad()) break;
      const uint32_t d = mapdoc::sMapDataCell{*data}.LotDirection();
      const int32_t lx = cx + mapdoc::kDirectionDx[d];
      const int32_t ly = cy + mapdoc::kDirectionDy[d];
      // Lot cells on or past the grid's last row or column are rejected before their sym data is
      // read.
      if (lx < 0 || ly < 0 || lx >= grid.width - 1 || ly >= grid.height - 1) continue;
      const uint32_t* sym = game->Map->SymAt(lx, ly);
      if (!sym || mapdoc::sMapSymCell{*sym}.Kind() != mapdoc::kKindBuildin) continue;
      cBUILDIN* lot = LotAt(static_cast<int32_t>(mapdoc::sMapSymCell{*sym}.ObjectIndex()));
      if (!lot) continue;
      // Nothing marks a lot as done, so a lot reached by two walks or two spots takes the effect
      // each time.
      ApplyLotEffect(item, *lot, static_cast<int32_t>(lot->ObjectIndex), cause);
      // The check comes after the effect, so a walk stops as soon as the game it started in is no
      // longer current.
      if (!GameIsCurrent(generation)) return;
    }
  }
}

}  // namespace localserver
