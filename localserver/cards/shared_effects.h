// Effects that cards and skills share: a lot changing hands with its owners' counts, marks on a road
// section's lots, and taking a card or tool from another player.
#pragma once

#include <cstdint>

namespace localserver {

class cPLAYER;
class cBUILDIN;

// A lot that cannot be aimed at: on auction or sold off.
bool LotIsHeld(const cBUILDIN& lot);
// The player's count for buildings of the level's kind: level-9 and level-10 buildings, else house levels.
int32_t LevelCount(const cPLAYER& player, int32_t level);
// The lot passes to the new owner (null: none); both owners' counts follow.
void GiveLot(cBUILDIN& lot, cPLAYER* to);
// Every lot of the lot's road section that is not held gets the mark until `end`, and the mark is kept for
// its end; false (nothing changed) when no lot could take it.
bool MarkRoadSection(cBUILDIN& lot, int32_t mark, int32_t end);

struct sPlunder {
  int32_t Tool = 0;  // 0 a card, 1 a tool
  int32_t Kind = -1;
  int32_t TargetSlot = -1;
  int32_t UserSlot = -1;
};
// One card or tool of the target moves into the user's first free slot, drawn with the engine generator.
// 0 done; 1 the target holds nothing; 2 the user has no room for what the target holds (nothing changed).
int Plunder(cPLAYER& user, cPLAYER& target, sPlunder* result);

}  // namespace localserver
