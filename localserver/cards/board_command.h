// Board commands of a player (kind 19): a move with step cards, buying and building on the lot beside him,
// and resuming a held walk.
#pragma once

namespace localserver {

// Checks the game's incoming board command and, when it is allowed, carries it out and leaves the record as
// it is to go back; 0 when refused (refusals are told with board orders where the command has one).
int BoardCommand();

}  // namespace localserver
