// The company selectors: by category, by risk with the comparison modes, and the riskiest or safest
// companies of a category. Bankrupt companies never take part.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/random.h"
#include "localserver/game/game_state.h"
#include "localserver/news/effect_engine.h"
#include "localserver/news/effect_targets.h"
#include "localserver/news/ranked_targets.h"

namespace localserver {

namespace {

using sRankedCompany = sRanked<size_t>;

// The companies that trade, with their risk, in index order; of one category, or of all (null).
std::vector<sRankedCompany> Trading(const int32_t* category) {
  std::vector<sRankedCompany> natural;
  const std::vector<sCompany>& companies = gGameState->Companies;
  for (size_t i = 0; i < companies.size(); ++i) {
    const sCompany& company = companies[i];
    if (company.Bankrupt != 0 || (category && company.Category != *category)) continue;
    natural.push_back({company.Risk, i});
  }
  return natural;
}

// Kind 33: among those whose price is at least a fifth of their base price, the riskiest (the first of
// equals).
std::vector<sRankedCompany> RiskiestHolding(const std::vector<sRankedCompany>& natural) {
  const std::vector<sCompany>& companies = gGameState->Companies;
  const sRankedCompany* best = nullptr;
  for (const sRankedCompany& entry : natural) {
    const sCompany& company = companies[entry.target];
    if (company.Price < company.BasePrice / 5) continue;
    if (!best || entry.metric > best->metric) best = &entry;
  }
  if (!best) return {};
  return {*best};
}

// Kinds 52-55: the leading half (at least one) of the category's order by risk; 52 and 53 one entry of it
// drawn from the table, 54 and 55 all of it.
std::vector<sRankedCompany> LeadingHalf(const std::vector<sRankedCompany>& natural, int32_t kind,
                                        int32_t seed) {
  const bool riskiest = kind == 52 || kind == 54;
  std::vector<sRankedCompany> ordered = RankTargets(natural, riskiest);
  if (ordered.empty()) return {};
  const size_t h = std::max<size_t>(ordered.size() / 2, 1);
  ordered.resize(h);
  if (kind == 52 || kind == 53) return {ordered[TableChoice(seed, h)]};
  return ordered;
}

std::vector<sRankedCompany> Choose(const sNewsItem& item, int32_t seed) {
  const int32_t kind = item.SelectorKind;
  const int32_t p = item.SelectorParam;
  const int64_t half = static_cast<int64_t>(gGameState->Companies.size()) / 2;
  switch (kind) {
    case 28:
      return Trading(&p);
    case 29: {
      const std::vector<sRankedCompany> natural = Trading(&p);
      if (natural.empty()) return {};
      return {natural[engine::RandomBelow(static_cast<uint32_t>(natural.size()))]};
    }
    case 30:
      return SelectByMode(Trading(nullptr), item.SelectorMode, p, half);
    case 31: {
      const int32_t mode = item.SelectorMode;
      const std::vector<sRankedCompany> natural = Trading(nullptr);
      if (mode >= 3 && mode <= 6) return OneOfLeadingGroup(natural, mode, p, half, seed);
      const std::vector<sRankedCompany> matching = SelectByMode(natural, mode, p, half, true);
      if (matching.empty()) return {};
      return {matching[TableChoice(seed, matching.size())]};
    }
    case 32: {
      const std::vector<sRankedCompany> natural = Trading(&p);
      if (natural.empty()) return {};
      return {natural[TableChoice(seed, natural.size())]};
    }
    case 33:
      return RiskiestHolding(Trading(&p));
    case 50:
    case 51: {
      const std::vector<sRankedCompany> ordered = RankTargets(Trading(&p), kind == 50);
      if (ordered.empty()) return {};
      return {ordered.front()};
    }
    case 52:
    case 53:
    case 54:
    case 55:
      return LeadingHalf(Trading(&p), kind, seed);
    default:
      return {};
  }
}

}  // namespace

void SelectCompanies(const sNewsItem& item, int32_t seed, int32_t cause) {
  cGameState* game = gGameState;
  const uint32_t generation = game->Generation;
  for (const sRankedCompany& entry : Choose(item, seed)) {
    if (!GameIsCurrent(generation)) return;
    ApplyEffectToCompany(item, game->Companies[entry.target], static_cast<int32_t>(entry.target), cause);
  }
}

}  // namespace localserver
