// The play interface's frame step: one due game event, the game-hour clock (stock phase, the day's high and
// low, the auctions' and kick votes' countdowns) and the number hot keys of skills, tools and cards.
#pragma once

#include <cstdint>

namespace client {

void PlayUiTick();
// The steps of the tick, in its order.
void ApplyDueGameEvent();
void TickGameHour();
void ReadSlotHotKeys();

}  // namespace client
