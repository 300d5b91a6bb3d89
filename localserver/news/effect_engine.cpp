// The effect engine's dispatch by selector kind: the game itself, all or some targets of a class chosen by
// the random table, board items by class, and the selector families.
#include "localserver/news/effect_engine.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "localserver/cards/tool_kinds.h"
#include "localserver/economy/random_table.h"
#include "localserver/game/game_state.h"
#include "localserver/news/effect_codes.h"
#include "localserver/news/effect_targets.h"
#include "localserver/news/player_effects.h"
#include "localserver/player/server_player.h"
#include "localserver/player/shop_stock.h"
#include "localserver/protocol/transaction_codes.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"

namespace localserver {

namespace {

constexpr int32_t kItemClasses = 5;

bool MarketEnabled() {
  return gGameState->BoardScenario().StockMarketEnabled != 0;
}

// Target numbers 0..n-1 for kinds 2-4, in order of choice: the first from the seed, each further one from
// the seeds after the previous choice, skipping numbers already chosen. Companies read the table unsigned.
std::vector<size_t> ChooseTargets(int32_t kind, size_t n, int32_t seed, bool asUnsigned) {
  std::vector<size_t> chosen;
  if (n == 0) return chosen;
  const size_t wanted = kind == kSelectOne ? 1 : kind == kSelectThree ? 3 : 5;
  auto number = [n, asUnsigned](int64_t s) {
    return asUnsigned ? static_cast<uint32_t>(RandomTableAt(s)) % n : TableChoice(s, n);
  };
  int64_t s = seed;
  chosen.push_back(number(s));
  while (chosen.size() < wanted && n > chosen.size()) {
    // The table holds each value once per turn of 2000 seeds, so one turn finds a new number if any does.
    bool found = false;
    for (int tries = 0; tries < kRandomTableSize && !found; ++tries) {
      const size_t candidate = number(++s);
      found = std::find(chosen.begin(), chosen.end(), candidate) == chosen.end();
      if (found) chosen.push_back(candidate);
    }
    if (!found) break;
  }
  return chosen;
}

// Kinds 1-4 on class p.
void ApplyToClass(const sNewsItem& item, int32_t seed, int32_t cause) {
  cGameState* game = gGameState;
  const uint32_t generation = game->Generation;
  const int32_t kind = item.SelectorKind;
  switch (item.SelectorParam) {
    case kClassPlayers: {
      const std::vector<cPLAYER*> players = ActivePlayersInOrder();
      std::vector<size_t> numbers(players.size());
      for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = i;
      if (kind != kSelectAll) numbers = ChooseTargets(kind, players.size(), seed, false);
      for (size_t i : numbers) {
        if (!GameIsCurrent(generation)) return;
        ApplyPlayerEffect(item, seed, *players[i], cause);
      }
      break;
    }
    case kClassCompanies: {
      if (!MarketEnabled()) return;
      const size_t count = game->Companies.size();
      std::vector<size_t> numbers(count);
      for (size_t i = 0; i < count; ++i) numbers[i] = i;
      if (kind != kSelectAll) numbers = ChooseTargets(kind, count, seed, true);
      for (size_t i : numbers) {
        if (!GameIsCurrent(generation)) return;
        ApplyEffectToCompany(item, game->Companies[i], static_cast<int32_t>(i), cause);
      }
      break;
    }
    case kClassLots: {
      const std::vector<cBUILDIN*> lots = LotsInSlotOrder();
      std::vector<size_t> numbers(lots.size());
      for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = i;
      if (kind != kSelectAll) numbers = ChooseTargets(kind, lots.size(), seed, false);
      for (size_t i : numbers) {
        if (!GameIsCurrent(generation)) return;
        ApplyLotEffect(item, *lots[i], static_cast<int32_t>(lots[i]->ObjectIndex), cause);
      }
      break;
    }
    default:
      break;
  }
}

bool InItemClass(const cITEM& boardItem, int32_t itemClass) {
  const int32_t type = boardItem.ItemType;
  switch (itemClass) {
    case 0:
      return type == tool_kind::kRoadblock;
    case 1:
      return type == tool_kind::kMine;
    case 2:
      return type == tool_kind::kTimeBomb;
    case 3:
      return type == tool_kind::kTeleporter || type == tool_kind::kRoadblock;
    case 4:
      return type == tool_kind::kMine || type == tool_kind::kTimeBomb;
    default:
      return false;
  }
}

std::vector<cITEM*> ItemsOfClass(int32_t itemClass) {
  std::vector<cITEM*> items;
  for (cITEM* boardItem = gGameState->ItemList.Head(); boardItem; boardItem = boardItem->Next()) {
    if (InItemClass(*boardItem, itemClass)) items.push_back(boardItem);
  }
  return items;
}

// Kind 47 every item of class p; kind 48 one item of a class drawn from the table.
void ApplyToItems(const sNewsItem& item, int32_t seed, int32_t cause) {
  const uint32_t generation = gGameState->Generation;
  std::vector<cITEM*> items;
  if (item.SelectorKind == kSelectItemsOfClass) {
    items = ItemsOfClass(item.SelectorParam);
  } else {
    const int32_t r = RandomTableAt(seed);
    const std::vector<cITEM*> ofClass = ItemsOfClass(std::abs(r % kItemClasses));
    if (!ofClass.empty()) items.push_back(ofClass[TableChoice(seed, ofClass.size())]);
  }
  // The list was taken before any item is freed.
  for (cITEM* boardItem : items) {
    if (!GameIsCurrent(generation)) return;
    ApplyItemEffect(item, boardItem, cause);
  }
}

void ApplyToSpecialItems(const sNewsItem& item, int32_t cause) {
  for (const cSPEITEM* special = gGameState->SpeItemList.Head(); special; special = special->Next()) {
    if (special->Group() == cSPEITEM::kGroupTreasureBox && special->Number() == item.SelectorParam) {
      ApplySpecialItemEffect(item, *special, cause);
      return;
    }
  }
}

}  // namespace

bool SendEffectTransaction(int32_t seat, uint8_t code, uint8_t argument, int32_t value1, int32_t value2) {
  const uint32_t generation = gGameState->Generation;
  SendTransaction(kTransactionGameEvent, static_cast<uint8_t>(seat), code, argument, value1, value2);
  return GameIsCurrent(generation);
}

void ApplyNewsEffect(const sNewsItem& news, int32_t seed, int32_t cause) {
  if (!gGameState) return;
  // A copy: the record must outlive a game replaced by a receiver.
  const sNewsItem item = news;
  const int32_t k = item.SelectorKind;
  if (k == kSelectGameAlone || k == kSelectGame) {
    ApplyGameEffect(item, cause);
  } else if (k >= kSelectAll && k <= kSelectFive) {
    ApplyToClass(item, seed, cause);
  } else if (k >= 5 && k <= 27) {
    SelectPlayers(item, seed, cause);
  } else if ((k >= 28 && k <= 33) || (k >= 50 && k <= 55)) {
    if (MarketEnabled()) SelectCompanies(item, seed, cause);
  } else if (k >= 35 && k <= 46) {
    SelectLots(item, seed, cause);
  } else if (k == kSelectItemsOfClass || k == kSelectOneItem) {
    ApplyToItems(item, seed, cause);
  } else if (k == kSelectSpecialItems) {
    ApplyToSpecialItems(item, cause);
  }
}

}  // namespace localserver
