// Picking the news item of a cycle: usable candidates in index order, a random start, the map's test, and
// the chain rule.
#include "localserver/news/news_pick.h"

#include <cstddef>
#include <vector>

#include "engine/base/random.h"
#include "localserver/game/game_state.h"
#include "localserver/news/effect_codes.h"
#include "localserver/protocol/server_transport.h"
#include "localserver/world/board_list_objects.h"

namespace localserver {

namespace {

constexpr uint8_t kMarketNewsPicked = 2;

bool MarketEnabled() {
  return gGameState->BoardScenario().StockMarketEnabled != 0;
}

// A card or tool kind named by an item: 999 (any) or an enabled kind of the table.
template <class Table>
bool KindAvailable(const Table& table, int32_t kind) {
  if (kind == kAnyKind) return true;
  return kind >= 0 && static_cast<size_t>(kind) < table.size() &&
         table[static_cast<size_t>(kind)].Enabled != 0;
}

// The subject's own test of its amounts: a god the map lets appear, cards and tools the shop offers. The
// amounts are god, card and tool kinds only for these subjects, so the test goes by the subject.
bool SubjectAvailable(const sNewsItem& item) {
  cGameState& game = *gGameState;
  switch (item.Subject) {
    case kSubjectGod:
      return item.Amount >= 0 && static_cast<uint32_t>(item.Amount) < kScenarioGodCount &&
             game.BoardScenario().GodEnabled[item.Amount] != 0;
    case kSubjectCards:
    case kSubjectRemoveCard:
      return KindAvailable(game.CardTable, item.Amount);
    case kSubjectTools:
    case kSubjectRemoveTool:
      return KindAvailable(game.ToolTable, item.Amount);
    case kSubjectCardAndTool:
      return KindAvailable(game.CardTable, item.Amount) && KindAvailable(game.ToolTable, item.Amount2);
    default:
      return true;
  }
}

bool SelectorAvailable(const sNewsItem& item) {
  const int32_t k = item.SelectorKind;
  if (k >= kSelectAll && k <= kSelectFive) return item.SelectorParam != kClassCompanies || MarketEnabled();
  if (k == kSelectByStockValue || (k >= 28 && k <= 33) || (k >= 50 && k <= 55)) return MarketEnabled();
  if (k == kSelectSpecialItems) {
    if (item.Subject != kSubjectSpecialItems) return false;
    return item.Amount == 0 ? AnyTreasureOpen(item.SelectorParam) != 0
                            : AnyTreasureClosed(item.SelectorParam) != 0;
  }
  return true;
}

// Chains read the sequence as tens and units.
int64_t ChainPosition(int32_t sequence, int32_t units) {
  return 10 * int64_t{sequence / 10} + 2 * int64_t{units};
}

}  // namespace

int32_t CheckNewsApplicable(int32_t n) {
  const cGameState& game = *gGameState;
  if (n < 0 || static_cast<size_t>(n) >= game.NewsItems.size()) return -1;
  const sNewsItem& item = game.NewsItems[static_cast<size_t>(n)];
  return SelectorAvailable(item) && SubjectAvailable(item) ? n : -1;
}

void PickNews() {
  cGameState* game = gGameState;
  game->CurrentNews = -1;
  std::vector<int32_t> candidates;
  for (size_t i = 0; i < game->NewsItems.size(); ++i) {
    if (game->NewsItems[i].Usable != 0) candidates.push_back(static_cast<int32_t>(i));
  }
  if (candidates.empty()) return;
  const auto count = static_cast<uint32_t>(candidates.size());
  const int32_t first = candidates[engine::RandomBelow(count)];
  // The walk after a refusal starts at the first candidate's news index, not its place in the list.
  int32_t accepted = CheckNewsApplicable(first);
  for (uint32_t j = 0; accepted < 0 && j + 1 < count; ++j)
    accepted = CheckNewsApplicable(candidates[(static_cast<uint32_t>(first) + j) % count]);
  if (accepted < 0) return;
  game->CurrentNews = accepted;
  game->MarketRecord = sMarketNews{};
  game->MarketRecord.SubCode = kMarketNewsPicked;
  game->MarketRecord.Value = static_cast<int16_t>(accepted);
  const uint32_t generation = game->Generation;
  SendToAll(game->MarketRecord);
  if (GameIsCurrent(generation)) MarkRelatedNews(accepted);
}

void MarkRelatedNews(int32_t n) {
  std::vector<sNewsItem>& items = gGameState->NewsItems;
  if (n < 0 || static_cast<size_t>(n) >= items.size()) return;
  sNewsItem& picked = items[static_cast<size_t>(n)];
  const int32_t kind = picked.ChainKind;
  if (kind != 1 && kind != 2) return;
  const int32_t s = picked.ChainSequence;
  const int32_t units = s % 10;
  const int64_t next = ChainPosition(s, units);
  const int64_t excluded = ChainPosition(s, units / 2) - (s % 20 == 0 ? 1 : 0);
  for (sNewsItem& item : items) {
    if (item.ChainGroup != picked.ChainGroup) continue;
    const int64_t sequence = item.ChainSequence;
    if (kind == 1 && sequence == excluded) {
      item.Usable = 0;
    } else if (sequence == next || sequence == next - 1) {
      item.Usable = 1;
    }
  }
  picked.Usable = 0;
}

}  // namespace localserver
