// Targets ranked by a metric for the selector families: comparison modes, ordered lists and the random
// choice within a leading group.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "localserver/news/effect_targets.h"

namespace localserver {

template <class Target>
struct sRanked {
  int64_t metric;
  Target target;
};

// Targets taken in natural order, each inserted before the first entry it does not rank below, so among
// equal metrics a later target comes first.
template <class Target>
std::vector<sRanked<Target>> RankTargets(const std::vector<sRanked<Target>>& natural, bool greatestFirst) {
  std::vector<sRanked<Target>> ordered;
  ordered.reserve(natural.size());
  for (const sRanked<Target>& entry : natural) {
    const auto at = std::find_if(ordered.begin(), ordered.end(), [&entry, greatestFirst](const auto& e) {
      return greatestFirst ? entry.metric >= e.metric : entry.metric <= e.metric;
    });
    ordered.insert(at, entry);
  }
  return ordered;
}

// The leading `count` entries of the ordered list (a count below 0 takes none).
template <class Target>
std::vector<sRanked<Target>> Leading(const std::vector<sRanked<Target>>& natural, bool greatestFirst,
                                     int64_t count) {
  std::vector<sRanked<Target>> ordered = RankTargets(natural, greatestFirst);
  ordered.resize(static_cast<size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(ordered.size()))));
  return ordered;
}

// Modes 0-2 compare with p (strictly unless `inclusive`: at least, at most, equal); modes 3 and 5 take the
// first p of the greatest-first or smallest-first order, 4 and 6 the first `half`; other modes nothing.
template <class Target>
std::vector<sRanked<Target>> SelectByMode(const std::vector<sRanked<Target>>& natural, int32_t mode,
                                          int64_t p, int64_t half, bool inclusive = false) {
  std::vector<sRanked<Target>> chosen;
  auto keep = [&](auto test) {
    for (const sRanked<Target>& entry : natural) {
      if (test(entry.metric)) chosen.push_back(entry);
    }
  };
  switch (mode) {
    case 0:
      keep([p, inclusive](int64_t v) { return inclusive ? v >= p : v > p; });
      break;
    case 1:
      keep([p, inclusive](int64_t v) { return inclusive ? v <= p : v < p; });
      break;
    case 2:
      keep([p](int64_t v) { return v == p; });
      break;
    case 3:
      chosen = Leading(natural, true, p);
      break;
    case 4:
      chosen = Leading(natural, true, half);
      break;
    case 5:
      chosen = Leading(natural, false, p);
      break;
    case 6:
      chosen = Leading(natural, false, half);
      break;
    default:
      break;
  }
  return chosen;
}

// Modes 3-6 for a single random target: the leading group extended through the entries equal to its last
// one, then entry |t(seed) mod n| of the group. Empty when the group is.
template <class Target>
std::vector<sRanked<Target>> OneOfLeadingGroup(const std::vector<sRanked<Target>>& natural, int32_t mode,
                                               int64_t p, int64_t half, int32_t seed) {
  const bool greatestFirst = mode == 3 || mode == 4;
  const int64_t count = mode == 3 || mode == 5 ? p : half;
  const std::vector<sRanked<Target>> ordered = RankTargets(natural, greatestFirst);
  size_t n = static_cast<size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(ordered.size())));
  if (n == 0) return {};
  while (n < ordered.size() && ordered[n].metric == ordered[n - 1].metric) ++n;
  return {ordered[TableChoice(seed, n)]};
}

}  // namespace localserver
