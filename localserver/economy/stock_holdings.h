// The players' stock holdings: finding a company's holding and passing a third of them on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>

#include "localserver/player/server_player.h"

namespace localserver {

// A new holding at the tail of a player's list (HoldingsHead, HoldingsTail); false when memory runs out.
template <class Player>
bool AppendStockHolding(Player& player, int32_t company, uint32_t shares, uint32_t averagePrice) {
  auto* node = new (std::nothrow) sStockHolding{company, shares, averagePrice, player.HoldingsTail, nullptr};
  if (!node) return false;
  if (player.HoldingsTail) {
    player.HoldingsTail->Next = node;
  } else {
    player.HoldingsHead = node;
  }
  player.HoldingsTail = node;
  return true;
}

// Unlinks a holding from a player's list and frees it.
template <class Player>
void DeleteStockHolding(Player& player, sStockHolding* node) {
  if (node->Previous) {
    node->Previous->Next = node->Next;
  } else {
    player.HoldingsHead = node->Next;
  }
  if (node->Next) {
    node->Next->Previous = node->Previous;
  } else {
    player.HoldingsTail = node->Previous;
  }
  delete node;
}

// The first holding of the company in a holdings list, or null.
sStockHolding* FindStockHolding(sStockHolding* list, int32_t company);
// The shares of a company that the players still in the game hold, the first holding of it in each list
// (the trades keep one holding a company): the one count of the server's players and the game program's,
// from the first of a player list (Next) and whether a player is still in the game.
template <class Player, class InGame>
int64_t SharesHeldInGame(const Player* first, int32_t company, InGame inGame) {
  int64_t held = 0;
  for (const Player* player = first; player; player = player->Next()) {
    if (!inGame(*player)) continue;
    if (const sStockHolding* holding = FindStockHolding(player->HoldingsHead, company))
      held += holding->Shares;
  }
  return held;
}
// Shares times average price (hundredths) over a holdings list, in money units.
int64_t HoldingsCost(const sStockHolding* list);

// A third of each of from's holdings passes to `to`: onto his holding of the company with the average price
// weighted by shares (the shares received count at price 0), or as a new holding at price 0. The server's
// and the game program's players alike (HoldingsHead, AddStockHolding).
template <class Player>
void PassThirdOfHoldings(Player& from, Player& to) {
  for (sStockHolding* node = from.HoldingsHead; node; node = node->Next) {
    const uint32_t n = node->Shares / 3;
    if (n == 0) continue;
    if (sStockHolding* held = FindStockHolding(to.HoldingsHead, node->Company)) {
      const uint64_t shares = uint64_t{held->Shares} + n;
      held->AveragePrice = static_cast<uint32_t>(uint64_t{held->Shares} * held->AveragePrice / shares);
      held->Shares = static_cast<uint32_t>(std::min<uint64_t>(shares, UINT32_MAX));
    } else if (!to.AddStockHolding(node->Company, n, 0)) {
      continue;
    }
    node->Shares -= n;
  }
}
// A third of each of from's holdings goes to `to` at price 0; both players' totals follow.
void TransferThirdOfStocks(cPLAYER* from, cPLAYER* to);

}  // namespace localserver
