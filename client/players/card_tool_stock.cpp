// The world's card and tool stock.
#include "client/players/card_tool_stock.h"

#include "client/world/game_world.h"
#include "localserver/player/shop_stock.h"
#include "localserver/world/rule_tables.h"

namespace client {

namespace {

// A stock at 0 refuses, as the server deals only what is in stock.
template <class Table>
bool Take(Table& table, int32_t kind) {
  // A negative kind, or one past the table, is refused before any indexing. A row at 0 or below is
  // refused too, and the count drops only after both tests pass, so this path never takes it below
  // 0.
  if (kind < 0 || static_cast<size_t>(kind) >= table.size()) return false;
  auto& row = table[static_cast<size_t>(kind)];
  if (row.ShopStock <= 0) return false;
  --row.ShopStock;
  return true;
}

template <class Table>
void Return(Table& table, int32_t kind, int flag) {
  // An out-of-range kind is ignored without a report; the row's limit and the effect of the flag
  // are RestockRow's.
  if (kind >= 0 && static_cast<size_t>(kind) < table.size())
    localserver::RestockRow(table[static_cast<size_t>(kind)], flag);
}

}  // namespace

bool TakeCardFromStock(int32_t kind) {
  return Take(gGameWorld->Cards, kind);
}

bool TakeToolFromStock(int32_t kind) {
  return Take(gGameWorld->Tools, kind);
}

void ReturnCardToStock(int32_t kind, int flag) {
  Return(gGameWorld->Cards, kind, flag);
}

void ReturnToolToStock(int32_t kind, int flag) {
  Return(gGameWorld->Tools, kind, flag);
}

const char* CardName(int32_t kind) {
  const auto& cards = gGameWorld->Cards;
  // A kind outside the table yields an empty string rather than null, so callers can print the
  // result without a test.
  return kind >= 0 && kind < static_cast<int32_t>(cards.size())
             ? localserver::RuleText(cards[static_cast<size_t>(kind)].Name)
             : "";
}

const char* ToolName(int32_t kind) {
  const auto& tools = gGameWorld->Tools;
  return kind >= 0 && kind < static_cast<int32_t>(tools.size())
             ? localserver::RuleText(tools[static_cast<size_t>(kind)].Name)
             : "";
}

}  // namespace client
