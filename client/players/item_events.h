// The character and the items of the board: riding a teleporter (79, 80), carried off by a dog (81), a time
// bomb picked up (90), passed on (91) or gone (94, 104), a roadblock left behind (92), and items removed
// (82), disarmed (97) or blown up on their cell (98).
#pragma once

namespace client {

class cPLAYER;
struct sCharacterEvent;

bool PlayItemEvent(cPLAYER& character, sCharacterEvent& node);

}  // namespace client
