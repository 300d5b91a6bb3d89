// The lot events of a character's list: a held lot taken over (kind 24), the angel's and demon's floors
// (48, 50), the land god's seizures (51-53), buying and building beside the character (62, 64-66) and the
// engineering truck's demolition (75). Each returns false: the node is finished; a missing lot changes
// nothing.
#pragma once

namespace client {

class cPLAYER;
struct sCharacterEvent;

bool PlayHeldLot(cPLAYER& character, sCharacterEvent& node);
bool PlayAngel(cPLAYER& character, sCharacterEvent& node);
bool PlayDemon(cPLAYER& character, sCharacterEvent& node);
bool PlayLandGodSeizure(cPLAYER& character, sCharacterEvent& node);
bool PlayBuilding(cPLAYER& character, sCharacterEvent& node);
bool PlayTruckDemolition(cPLAYER& character, sCharacterEvent& node);

}  // namespace client
