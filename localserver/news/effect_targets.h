// The targets of an effect: the classes in their natural order, the table's random choices, and the
// selector families that pick players, companies and lots by a criterion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "localserver/world/news_database.h"

namespace localserver {

class cPLAYER;
class cBUILDIN;

// The players of PlayerList with Active set, in list order.
std::vector<cPLAYER*> ActivePlayersInOrder();
// The lots among the board's object slots, in slot order.
std::vector<cBUILDIN*> LotsInSlotOrder();
// |RandomTable[seed mod 2000] mod n| for n > 0.
size_t TableChoice(int64_t seed, size_t n);

// Kinds 5-27: each chosen player gets the player effect.
void SelectPlayers(const sNewsItem& item, int32_t seed, int32_t cause);
// Kinds 28-33 and 50-55 (the caller checks the market): each chosen company gets the company effect.
void SelectCompanies(const sNewsItem& item, int32_t seed, int32_t cause);
// Kinds 35-46: each chosen lot gets the lot effect.
void SelectLots(const sNewsItem& item, int32_t seed, int32_t cause);
// Four diagonal walks of up to `steps` road cells from (x, y); the lot beside each road cell gets the lot
// effect, once per road cell.
void ApplyLotEffectAlongRoads(const sNewsItem& item, int32_t x, int32_t y, int32_t steps, int32_t cause);

}  // namespace localserver
