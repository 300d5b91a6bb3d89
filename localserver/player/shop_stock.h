// The shop's stock of cards and tools, and the transactions the server sends itself.
#pragma once

#include <cstdint>

namespace localserver {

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
