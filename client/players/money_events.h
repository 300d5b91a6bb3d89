// The money and points events of a character's list: fines at lots (kinds 25-27), a hooligan's takings
// (83-85), the trap bonus (31), points gifts (38-40) and claims (76), the level-up (41). Each returns
// false: the node is finished.
#pragma once

#include <cstdint>

namespace client {

class cPLAYER;
struct sCharacterEvent;

bool PlayFines(cPLAYER& payer, sCharacterEvent& node);
bool PlayTakings(cPLAYER& taker, sCharacterEvent& node);
bool PlayTrapBonus(cPLAYER& character, sCharacterEvent& node);
bool PlayPointsGift(cPLAYER& character, sCharacterEvent& node);
bool PlayPointsClaim(cPLAYER& character, sCharacterEvent& node);
bool PlayLevelUp(cPLAYER& character, sCharacterEvent& node);

// The points a level brings: levels 1-10 level^2 + 20, 11-24 5 x level + 75, others 200.
int32_t LevelUpPoints(int32_t level);

}  // namespace client
