// The world's stock of cards and tools: what is left to be dealt of each kind.
#pragma once

#include <cstdint>

namespace client {

// One of the kind leaves the stock; false for a kind outside the table or none left.
bool TakeCardFromStock(int32_t kind);
bool TakeToolFromStock(int32_t kind);
// One more of the kind, up to its maximum; with flag 0 the count of items sold back rises too. Kinds outside
// the table do nothing.
void ReturnCardToStock(int32_t kind, int flag);
void ReturnToolToStock(int32_t kind, int flag);

// The Big5 name of a card or tool kind of the world's tables; "" outside them.
const char* CardName(int32_t kind);
const char* ToolName(int32_t kind);

}  // namespace client
