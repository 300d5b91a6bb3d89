// The listed-stock list and its sort.
#include "client/stock/stock_list.h"

#include <optional>

#include "client/stock/stock_quote.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"

namespace client {

std::vector<int32_t> gStockList;
uint8_t gStockSort = 0;

namespace {

// The key of a sorted column; none for a holding column without a holding.
std::optional<int64_t> SortKey(int32_t company, uint8_t sort) {
  const localserver::sCompany& c = *WorldCompany(company);
  switch ((sort + 1) / 2) {
    case 1:
      return c.PeriodPrice[gStockPhase % localserver::kMarketPeriods];
    case 3:
      return c.SharesOffered;
    case 4:
      return c.SharesWanted;
    case 5:
    case 6: {
      const sHeldShares held = LocalHolding(company);
      if (!held.Held) return std::nullopt;
      return sort <= 10 ? int64_t{held.Shares} : int64_t{held.Average};
    }
    default:
      return 0;
  }
}

// Inserted before the first entry whose key is >= its own (ascending) or <= (descending): among equal keys
// the later company comes first. A company without a holding goes to the front (ascending) or the end.
void Insert(std::vector<int32_t>& list, std::vector<std::optional<int64_t>>& keys, int32_t company) {
  const bool ascending = gStockSort % 2 == 1;
  const std::optional<int64_t> key = SortKey(company, gStockSort);
  size_t at = 0;
  if (!key) {
    at = ascending ? 0 : list.size();
  } else {
    for (; at < list.size(); ++at) {
      const std::optional<int64_t>& other = keys[at];
      if (!other) {
        if (!ascending) break;
        continue;
      }
      if (ascending ? *other >= *key : *other <= *key) break;
    }
  }
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), company);
  keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), key);
}

}  // namespace

int32_t StockListCompany(int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= gStockList.size()) return -1;
  return gStockList[static_cast<size_t>(position)];
}

int32_t ListedStockCount() {
  int32_t count = 0;
  for (int32_t company = 0; gGameWorld && company < gGameWorld->StockCount(); ++company)
    count += WorldCompany(company)->Bankrupt == 0;
  return count;
}

void RebuildStockList() {
  gStockList.clear();
  std::vector<std::optional<int64_t>> keys;
  for (int32_t company = 0; gGameWorld && company < gGameWorld->StockCount(); ++company) {
    if (WorldCompany(company)->Bankrupt) continue;
    if (gStockSort == 0) {
      gStockList.push_back(company);
    } else {
      Insert(gStockList, keys, company);
    }
  }
  gStockList.push_back(-1);
}

bool SortStockColumn(int32_t column) {
  // Columns 1, 3-6 and their descending states.
  static constexpr uint8_t kDescending[] = {0, 2, 0, 6, 8, 10, 12};
  if (column < 1 || column > 6 || kDescending[column] == 0) return false;
  const uint8_t descending = kDescending[column];
  gStockSort = gStockSort == descending ? static_cast<uint8_t>(descending - 1) : descending;
  RebuildStockList();
  return true;
}

void FreeStockList() {
  gStockList.clear();
}

void ResetStockList() {
  gStockList.clear();
  gStockSort = 0;
}

}  // namespace client
