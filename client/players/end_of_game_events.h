// The character event kinds that end a character's game: out by bankruptcy (103) or elimination (109), and
// the results (105 won, 106 lost, 107 by ranking, 108 won), which open the end screen for the local player.
#pragma once

namespace client {

class cPLAYER;
struct sCharacterEvent;

// Plays kinds 103 and 105-109; false: the node is finished.
bool PlayEndOfGame(cPLAYER& character, sCharacterEvent& node);

}  // namespace client
