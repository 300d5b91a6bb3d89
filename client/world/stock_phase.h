// The play interface's game-hour clock: the phase of the stock market's day and the marks beside it (the
// hour it counts: net/game_hour.h).
#pragma once

#include <cstdint>

namespace client {

// 0-7: the third of the game day whose prices hold now.
extern uint8_t gStockPhase;
// While set (0/1) the phase is not advanced: a market step is running.
extern int32_t gStockPhaseHold;
// The last game hour the play tick acted on.
extern int32_t gStockHourMark;
// The hour the auctions' and kick votes' countdowns last took: they take every hour, also one whose mark a
// market day step set before the tick.
extern int32_t gCountdownHourMark;
// Hours added to the world's game-hour count (restored with a saved game).
extern int32_t gGameHourOffset;

// The ms of a game hour.
constexpr uint32_t kGameHourMs = 1000;

// The game clock's ms since the game's start.
uint32_t SinceGameStart();
// The hour a loaded game's lead (see ResumeGameHourFraction) adds to a count of whole hours at that many ms
// since the start: 0 or 1.
int32_t LeadHour(uint32_t sinceStart);
// The world's game hours plus the hours carried over from the games this one was loaded from.
int32_t CarriedGameHours();
// The same at the clock's reading, where the world's hours are the last frame's: the count that goes with
// GameHourFraction.
int32_t CarriedGameHoursNow();
// The ms of the current game hour gone; a loaded game's hours go on from the saved game's fraction, so that
// they turn where the saved game's did (the carried hours count whole hours).
uint32_t GameHourFraction();
void ResumeGameHourFraction(uint32_t fraction);
void ResetStockPhase();

}  // namespace client
