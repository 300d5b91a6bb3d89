// The effect engine: a news item's effect applied to the game, to companies, lots, board items and special
// items, each change announced as a server transaction carrying the news index as its cause.
#pragma once

#include <cstdint>

#include "localserver/world/news_database.h"

namespace localserver {

class cBUILDIN;
class cITEM;
class cSPEITEM;

// Chooses the targets by the item's selector and applies its subject to each; seed 0-1999.
void ApplyNewsEffect(const sNewsItem& item, int32_t seed, int32_t cause);

// Game-wide subjects: the prize pool, the price index, the special buildings' prices and fines, the
// market's settings; scaled by the price index for 60-63.
void ApplyGameEffect(const sNewsItem& item, int32_t cause);
// Company subjects 27-34 on company `index`.
void ApplyEffectToCompany(const sNewsItem& item, sCompany& company, int32_t index, int32_t cause);
// Lot subjects 36-40 and 72-74 on the lot of an object slot.
void ApplyLotEffect(const sNewsItem& item, cBUILDIN& lot, int32_t slot, int32_t cause);
// Subject 46: a loose item leaves the board (freed).
void ApplyItemEffect(const sNewsItem& item, cITEM* boardItem, int32_t cause);
// Subject 41: the item's treasure group opens (1) or closes (0).
void ApplySpecialItemEffect(const sNewsItem& item, const cSPEITEM& special, int32_t cause);

// The effect's transaction (kind byte 7); false when a receiver replaced the game meanwhile.
bool SendEffectTransaction(int32_t seat, uint8_t code, uint8_t argument, int32_t value1, int32_t value2);

}  // namespace localserver
