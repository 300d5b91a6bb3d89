// The players' stock holdings: finding a company's holding and passing a third of them on.
#pragma once

#include <cstdint>

namespace localserver {

class cPLAYER;
struct sStockHolding;

// The first holding of the company in a holdings list, or null.
sStockHolding* FindStockHolding(sStockHolding* list, int32_t company);
// A third of each of from's holdings goes to `to` at price 0; both players' totals follow.
void TransferThirdOfStocks(cPLAYER* from, cPLAYER* to);

}  // namespace localserver
