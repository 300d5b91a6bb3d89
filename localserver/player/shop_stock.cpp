// Shop stock of cards and tools, the draws from it, and the server's own transactions.
#include "localserver/player/shop_stock.h"

#include <array>

#include "engine/base/random.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/server_transport.h"
#include "localserver/protocol/transaction_codes.h"
#include "localserver/world/server_map.h"

namespace localserver {

namespace {

// Candidate number RandomBelow(count) of the kinds that pass; its stock is taken.
template <class Table, class Pass>
int32_t PickFrom(Table& table, Pass pass) {
  // Cards and tools are drawn from tables whose rows hold a shop stock, a maximum and a use count.
  // PickFrom collects the enabled, in-stock kinds that pass a filter, draws one at random and
  // takes one from its stock. The draws, and returns to the shop, then announce the row's stock
  // and use count through SendTransaction, which fills the game's single outgoing record and sends
  // it to all. PickShopCard and PickShopTool filter by the player's level, and PickShopCard also
  // by kind.
  std::array<int32_t, 32> candidates{};
  uint32_t count = 0;
  for (size_t kind = 0; kind < table.size(); ++kind) {
    const auto& row = table[kind];
    if (row.ShopStock > 0 && row.Enabled && pass(static_cast<int32_t>(kind), row))
      candidates[count++] = static_cast<int32_t>(kind);
  }
  if (count == 0) return -1;
  // The drawn number indexes only the candidates gathered, so every passing kind has the same
  // chance whatever its stock.
  const int32_t kind = candidates[engine::RandomBelow(count)];
  --table[static_cast<size_t>(kind)].ShopStock;
  return kind;
}

}  // namespace

// Each call overwrites the game's one TransactionOut record before sending it.
void SendTransaction(uint8_t kind, uint8_t seat, uint8_t code, uint8_t argument, int32_t value1,
                     int32_t value2) {
  sTransaction& record = gGameState->TransactionOut;
  record.TransactionKind = kind;
  record.Seat = seat;
  record.Code = code;
  record.Argument = argument;
  record.Value1 = value1;
  record.Value2 = value2;
  SendToAll(record);
}

void RestockCardQuietly(int32_t kind, int quiet) {
  if (kind >= 0 && kind < kCardKinds) RestockRow(gGameState->CardTable[static_cast<size_t>(kind)], quiet);
}

void RestockToolQuietly(int32_t kind, int quiet) {
  if (kind >= 0 && kind < kToolKinds) RestockRow(gGameState->ToolTable[static_cast<size_t>(kind)], quiet);
}

// The stock and use count are read after the restock, so clients see the new values. An
// out-of-range kind sends nothing.
void ReturnCardToShop(int32_t kind, int quiet) {
  if (kind < 0 || kind >= kCardKinds) return;
  RestockCardQuietly(kind, quiet);
  const sCardInfo& row = gGameState->CardTable[static_cast<size_t>(kind)];
  SendTransaction(kTransactionGameEvent, 0, kCardStock, static_cast<uint8_t>(kind), row.ShopStock,
                  row.UseCount);
}

void ReturnToolToShop(int32_t kind, int quiet) {
  if (kind < 0 || kind >= kToolKinds) return;
  RestockToolQuietly(kind, quiet);
  const sToolInfo& row = gGameState->ToolTable[static_cast<size_t>(kind)];
  SendTransaction(kTransactionGameEvent, 0, kToolStock, static_cast<uint8_t>(kind), row.ShopStock,
                  row.UseCount);
}

int32_t cPLAYER::PickShopCard() {
  cGameState* game = gGameState;
  const bool market = game->BoardScenario().StockMarketEnabled != 0;
  const int32_t level = PlayerBlock.Level;
  return PickFrom(game->CardTable, [market, level](int32_t kind, const sCardInfo& row) {
    // Kinds 17 and 18 never come from the shop, and 19 and 20 only when the stock market is on.
    if (kind == 17 || kind == 18) return false;
    if (!market && (kind == 19 || kind == 20)) return false;
    // A row may be at most one level above the player: at level 3, rows up to level 4 pass. The
    // 64-bit widening keeps level+1 from overflowing.
    return int64_t{row.Level} <= int64_t{level} + 1;
  });
}

int32_t cPLAYER::PickShopTool() {
  const int32_t level = PlayerBlock.Level;
  return PickFrom(gGameState->ToolTable, [level](int32_t, const sToolInfo& row) {
    return int64_t{row.Level} <= int64_t{level} + 1;
  });
}

int32_t cPLAYER::DrawRandomCard() {
  const int32_t kind = PickShopCard();
  // No kind was available: -1 is returned and nothing is announced.
  if (kind < 0) return kind;
  const sCardInfo& row = gGameState->CardTable[static_cast<size_t>(kind)];
  SendTransaction(kTransactionGameEvent, 0, kCardStock, static_cast<uint8_t>(kind), row.ShopStock,
                  row.UseCount);
  return kind;
}

int32_t cPLAYER::DrawRandomTool() {
  const int32_t kind = PickShopTool();
  if (kind < 0) return kind;
  const sToolInfo& row = gGameState->ToolTable[static_cast<size_t>(kind)];
  SendTransaction(kTransactionGameEvent, 0, kToolStock, static_cast<uint8_t>(kind), row.ShopStock,
                  row.UseCount);
  return kind;
}

int cPLAYER::FreeCardSlot() const {
  for (int i = 0; i < kPlayerCardSlots; ++i) {
    // -1 marks an empty slot; the lowest free index wins.
    if (PlayerBlock.CardSlots[i] == -1) return i;
  }
  return -1;
}

int cPLAYER::FreeToolSlot() const {
  for (int i = 0; i < kPlayerToolSlots; ++i) {
    if (PlayerBlock.ToolSlots[i] == -1) return i;
  }
  return -1;
}

}  // namespace localserver
