// The board in real time: the players' tick, levels, meetings on a cell, conditions that run out, and the
// gods, the dog and the treasure chest.
#pragma once

#include <cstdint>

#include "localserver/world/rule_tables.h"

namespace localserver {

class cPLAYER;
class cNPC;

// The players' tick.
void UpdatePlayers();
// Puts the player into DrawOrder by next-action time; stepped counts one step towards the next level.
void SortPlayerByTime(cPLAYER* player, int stepped);
void RemoveFromDrawOrder(const cPLAYER* player);
void LevelUp(cPLAYER* player);
// Two or more players on a cell; 1 when the given player was the one knocked on.
int ResolvePlayerCollision(cPLAYER* player);
// Conditions, team loans and insurance that run out.
void RunConditionStep(cPLAYER* player);
// The player's condition ends now, announced as its natural end is; hospital and jail let him out.
void EndPlayerCondition(cPLAYER* player);
void DeathRobbery(cPLAYER* carrier, cPLAYER* other);
void PassFirstCardAndTool(cPLAYER* from, cPLAYER* to);

// The gods.
void MoveGodsAndChest();
void MoveWanderingGods();
void MeetGodsOnCell(cPLAYER* player);
void AttachGodOnCell(cPLAYER* player);
// The god leaves its cell for the player's, where the meeting rule runs for him.
void PlaceItemAtPlayer(cNPC* god, cPLAYER* player);
void AttachGodFromPlayer(cPLAYER* from, cPLAYER* to);
void ApplyGodEffect(cNPC* god, cPLAYER* player, uint8_t code);
int PlaceGodOnRoad(int32_t slot);
int PlaceGodOnHospital(int32_t slot);
int PlaceGodOnJail(int32_t slot);
int PlaceGodOnCell(int32_t x, int32_t y, int32_t slot);
int32_t ChooseGodDirection(const cNPC* god);
// The god's next appearance is its pause after now; it leaves the board.
void SendGodAway(cNPC* god);
// The god a player carries, or null.
cNPC* CarriedGod(const cPLAYER& player);

// The first item of the player's cell that acts on him (a teleporter only while he stands still); returns
// its type, or 0. A roadblock met on arrival stops him as one met on the way does.
int32_t ActOnCellItem(cPLAYER* player, bool spareInvincible, bool arrival);
// Finish flags and the treasure box of the player's cell.
void PassSpecialItems(cPLAYER* player);
void OpenTreasureBox(cPLAYER* player);

}  // namespace localserver
