// The economy's game hours: trading days, period highs and lows, the news cycle, suspensions, auctions and
// kick votes.
#pragma once

namespace localserver {

// Catches up with the game clock one game hour (a second of game clock) at a time.
void EconomyTick();
// The price index follows the active players' wealth against the wealth when the market was seeded; it
// never falls.
void RaisePriceIndex();

}  // namespace localserver
