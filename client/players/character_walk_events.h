// The walk events of a character's list: a walk with move cards (60), a walk of a number of steps (61) and
// the end of a walk (99). Each starts or ends a walk and finishes its node; the walk itself goes on frame by
// frame.
#pragma once

namespace client {

class cPLAYER;
struct sCharacterEvent;
struct sCharacterWalk;

// Only a walk that ends on a cell again takes the character off the one it stands on.
bool LeavesCellOnMove(const sCharacterWalk& walk);

bool PlayWalkWithCards(cPLAYER& character, sCharacterEvent& node);
bool PlayWalkSteps(cPLAYER& character, sCharacterEvent& node);
bool PlayWalkFinished(cPLAYER& character, sCharacterEvent& node);

}  // namespace client
