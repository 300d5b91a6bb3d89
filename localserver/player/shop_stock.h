// The shop's stock of cards and tools, and the transactions the server sends itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace localserver {

// One more of a card or tool row in stock, up to its maximum; unless quiet, its count of items sold back
// rises too. The server's and the game program's tables alike.
template <class Row>
void RestockRow(Row& row, int quiet) {
  if (row.ShopStock < row.MaxStock) ++row.ShopStock;
  if (!quiet) ++row.UseCount;
}

// The slot whose card or tool kind has the highest price in the table (the first of equals); -1 with
// every slot empty. The server's and the game program's hands alike.
template <class Table>
int MostValuableSlot(const int32_t* slots, int count, const Table& table) {
  int best = -1;
  for (int i = 0; i < count; ++i) {
    const int32_t kind = slots[i];
    if (kind < 0 || kind >= static_cast<int32_t>(table.size())) continue;
    if (best < 0 || table[static_cast<size_t>(kind)].Price > table[static_cast<size_t>(slots[best])].Price)
      best = i;
  }
  return best;
}

void SendTransaction(uint8_t kind, uint8_t seat, uint8_t code, uint8_t argument, int32_t value1,
                     int32_t value2);
// One more in the shop up to its maximum; unless quiet, the use count rises too. Kinds outside the table
// do nothing.
void RestockCardQuietly(int32_t kind, int quiet);
void RestockToolQuietly(int32_t kind, int quiet);
// The same, then the clients are told the stock.
void ReturnCardToShop(int32_t kind, int quiet);
void ReturnToolToShop(int32_t kind, int quiet);

}  // namespace localserver
