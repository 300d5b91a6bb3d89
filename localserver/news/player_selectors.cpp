// The player selectors: by character, sex, condition, vehicle or god, and by a metric with the comparison
// modes.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "localserver/game/game_state.h"
#include "localserver/news/effect_codes.h"
#include "localserver/news/effect_targets.h"
#include "localserver/news/player_effects.h"
#include "localserver/news/ranked_targets.h"
#include "localserver/player/server_player.h"

namespace localserver {

namespace {

using sRankedPlayer = sRanked<cPLAYER*>;

int32_t Sex(const cPLAYER& player) {
  return player.CharacterRow.Word[kCharacterSexWord];
}

// The kinds that test each player (5, 7, 16, 21, 22 and the random ones beside them); the others rank by a
// metric.
bool TestsEachPlayer(int32_t kind) {
  return (kind >= 5 && kind <= 8) || kind == 16 || kind == 17 || kind == 21 || kind == 22;
}

bool Passes(int32_t kind, const cPLAYER& player, int32_t p) {
  const sPlayerBlock& block = player.PlayerBlock;
  switch (kind) {
    case 5:
    case 6:
      return Sex(player) == p;
    case 7:
    case 8:
      return block.CharacterIndex == p;
    case 16:
    case 17:
      return block.Condition == p;
    case 21:
      return block.Vehicle > kVehicleNone;
    case 22:
      return block.God == p;
    default:
      return false;
  }
}

bool PicksOne(int32_t kind) {
  return kind == 6 || kind == 8 || kind == 17 || kind == 21;
}

// Total assets, kept in the player's cache as the selector computes them.
int64_t Assets(cPLAYER& player) {
  const int64_t assets = player.TotalAssets();
  player.PlayerBlock.AssetsCache = ClampToInt32(assets);
  return assets;
}

// The metric of a metric kind, or null when the player does not take part. Counts compare unsigned.
std::optional<int64_t> Metric(int32_t kind, cPLAYER& player) {
  const sPlayerBlock& block = player.PlayerBlock;
  switch (kind) {
    case 9:
      return Assets(player);
    case 10:
      return static_cast<uint32_t>(player.LotsOwned);
    case 11:
      return static_cast<uint32_t>(player.HouseLevels);
    case 12:
      return static_cast<uint32_t>(player.Level9Count);
    case 13:
      return static_cast<uint32_t>(player.Level10Count);
    case kSelectByStockValue:
      return player.StockValue;
    case 15:
      return block.EventCount;
    case 18:
      return block.FramingScore;
    case 19:
      return block.Level;
    case 20:
      return block.Vehicle;
    case 23:
      return block.Cash;
    case 24:
      return block.Deposit;
    case 25:
      return block.Points;
    case 26:
    case 27:
      if (Sex(player) != kind - 26) return std::nullopt;
      return Assets(player);
    default:
      return std::nullopt;
  }
}

// The metric kinds' targets by mode.
std::vector<cPLAYER*> ByMetric(const sNewsItem& item, const std::vector<cPLAYER*>& players) {
  const int32_t kind = item.SelectorKind;
  const int32_t mode = item.SelectorMode;
  if (kind == kSelectByStockValue && gGameState->BoardScenario().StockMarketEnabled == 0) return {};
  // The vehicle compares only.
  if (kind == 20 && (mode < 0 || mode > 2)) return {};
  std::vector<sRankedPlayer> natural;
  for (cPLAYER* player : players) {
    if (const std::optional<int64_t> metric = Metric(kind, *player)) natural.push_back({*metric, player});
  }
  const bool asUnsigned = kind >= 10 && kind <= 13;
  const int64_t p = asUnsigned ? int64_t{static_cast<uint32_t>(item.SelectorParam)} : item.SelectorParam;
  std::vector<cPLAYER*> targets;
  const int64_t half = static_cast<int64_t>(players.size()) / 2;
  for (const sRankedPlayer& entry : SelectByMode(natural, mode, p, half)) targets.push_back(entry.target);
  return targets;
}

}  // namespace

void SelectPlayers(const sNewsItem& item, int32_t seed, int32_t cause) {
  cGameState* game = gGameState;
  const uint32_t generation = game->Generation;
  const int32_t kind = item.SelectorKind;
  const std::vector<cPLAYER*> players = ActivePlayersInOrder();
  std::vector<cPLAYER*> targets;
  if (TestsEachPlayer(kind)) {
    for (cPLAYER* player : players) {
      if (Passes(kind, *player, item.SelectorParam)) targets.push_back(player);
    }
    if (PicksOne(kind) && !targets.empty()) targets = {targets[TableChoice(seed, targets.size())]};
  } else {
    targets = ByMetric(item, players);
  }
  for (cPLAYER* player : targets) {
    if (!GameIsCurrent(generation)) return;
    ApplyPlayerEffect(item, seed, *player, cause);
  }
}

}  // namespace localserver
