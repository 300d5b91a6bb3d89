// The end of players and of the game: quitters, the time limit, team targets, bankruptcy and the last team.
#pragma once

namespace localserver {

class cPLAYER;

// Takes a player out of the game: his assets to the prize pool, his lots ownerless, off the board for good.
void RetirePlayer(cPLAYER* player);

// The first four steps of a game tick. False when the tick must end here: the game was ended, or a team
// reached its target.
bool RunGameEndChecks();

}  // namespace localserver
