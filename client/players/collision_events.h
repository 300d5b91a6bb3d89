// Two characters meeting on a cell: the knock-back (0), the death god's robbery (1) and the demon's
// knock-back that takes a card and a tool (2). The node is on the list of the character that stays; its
// other seat is the character knocked aside or robbed.
#pragma once

namespace client {

class cPLAYER;
struct sCharacterEvent;

bool PlayCollision(cPLAYER& character, sCharacterEvent& node);

// The holder of the death god loses a third of its money, points and holdings and its most valuable card
// and tool to the other, and goes to hospital at the node's cell until the node's server time.
void TransferDeathGodLoot(cPLAYER& holder, cPLAYER& other, const sCharacterEvent& node);
// The loser's first card and first tool go to the winner's first free slots (else back to the stock).
void TransferDemonLoot(cPLAYER& loser, cPLAYER& winner);

}  // namespace client
