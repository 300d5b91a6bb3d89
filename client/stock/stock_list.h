// The listed-stock list the stock panel, the holdings list and the market window share, and its sort order.
#pragma once

#include <cstdint>
#include <vector>

namespace client {

// The listed companies in display order, ended by -1; empty while no stock window is open.
extern std::vector<int32_t> gStockList;
// 0 company order; 1/2 price, 5/6 sell orders, 7/8 buy orders, 9/10 shares held, 11/12 average price (odd
// ascending, even descending).
extern uint8_t gStockSort;

// The company of a list position, -1 past the list.
int32_t StockListCompany(int32_t position);
// The listed companies (without the end mark).
int32_t ListedStockCount();
// Refills the list in the current sort order.
void RebuildStockList();
// A click on column 1, 3, 4, 5 or 6: that column's descending order, or its ascending one when it was
// descending; the list is refilled. False for a column without a sort (2, or another number).
bool SortStockColumn(int32_t column);
void FreeStockList();
void ResetStockList();

}  // namespace client
