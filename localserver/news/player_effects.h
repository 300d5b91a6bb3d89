// What an effect does to one player: money, points, vehicle, cards and tools, conditions and gods, with
// the insurance that turns his loss into the prize pool's gain.
#pragma once

#include <cstdint>

#include "localserver/world/news_database.h"

namespace localserver {

class cPLAYER;

// Subjects 6-23; others go to the scaled subjects.
void ApplyPlayerEffect(const sNewsItem& item, int32_t seed, cPLAYER& player, int32_t cause);
// Subjects 64-71: the money subjects 10-17 with the amount times the price index; others do nothing.
void ApplyPlayerEffectScaled(const sNewsItem& item, cPLAYER& player, int32_t cause);
// Condition k (-1 cures) for the seat's player, with its count or duration.
void GiveCondition(int32_t seat, int32_t condition, int32_t value, int32_t cause);
// God g joins the seat's player, who is stopped and lands on his cell again.
void AttachGodByEffect(int32_t seat, int32_t god, int32_t value, int32_t cause);
// God g leaves whoever has it and stays with the seat's player (gods 8 and 9 act at once and go).
void AttachGod(int32_t god, int32_t seat);
// Transaction 'e': the player's direction and walk state.
void SendWalkState(int32_t seat);

}  // namespace localserver
