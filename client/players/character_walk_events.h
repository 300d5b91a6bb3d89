// The walk events of a character's list: a walk with move cards (60), a walk of a number of steps (61) and
// the end of a walk (99). Each starts or ends a walk and finishes its node; the walk itself goes on frame by
// frame.
#pragma once

namespace client {

class cPLAYER;
struct sCharacterEvent;

bool PlayWalkWithCards(cPLAYER& character, sCharacterEvent& node);
bool PlayWalkSteps(cPLAYER& character, sCharacterEvent& node);
bool PlayWalkFinished(cPLAYER& character, sCharacterEvent& node);

}  // namespace client
