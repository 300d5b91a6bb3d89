// The play interface's game-hour clock: the phase of the stock market's day and the marks beside it.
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

// The game hour the play interface counts: the offset plus the game hours the server has counted. In a
// local game that is the hour of the game clock at the last heartbeat, when the server's tick took its hour:
// the world's count, taken at the first frame past the hour, would run up to a tick ahead of the server's.
// A network game's records do not say when the server's hour ran: there the world's count.
int32_t PlayGameHour();
// The world's game hours plus the hours carried over from the games this one was loaded from.
int32_t CarriedGameHours();
// The ms of the current game hour gone; a loaded game's hours go on from the saved game's fraction, so that
// they turn where the saved game's did (the carried hours count whole hours).
uint32_t GameHourFraction();
void ResumeGameHourFraction(uint32_t fraction);
void ResetStockPhase();

}  // namespace client
