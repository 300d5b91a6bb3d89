// A player's walk: the direction of each step, the step itself, what the cells he passes or stops on do to
// him, and his arrival on a cell he is put on.
#include <cstdint>

#include "localserver/board/board_items.h"
#include "localserver/board/board_simulation.h"
#include "localserver/board/lot_passing.h"
#include "localserver/cards/tool_kinds.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_objects.h"
#include "mapdoc/walk_direction.h"

namespace localserver {

namespace {

using mapdoc::sMapSymCell;

// When a teleporter sets him off, this becomes his action counter in the teleport state.
constexpr int32_t kTeleportTicks = 4;
// His next action comes this long after the teleporter sets him off; the order carries that time
// to the clients.
constexpr uint32_t kTeleportMilliseconds = 1800;

// How a roadblock stops the player.
enum class eRoadblock { kWalkEnd, kArrival };

// Orders carry a seat as one byte, so the seat index is narrowed here.
uint8_t Seat(const cPLAYER& player) {
  return static_cast<uint8_t>(player.SeatIndex);
}

bool InAwayCondition(const cPLAYER& player) {
  return player.IsAway();
}

bool HasGodOnCell(const cPLAYER& player) {
  return CellGods(player.CellX, player.CellY) > 0;
}

// Walks the whole special item list on each call, so the cost grows with the number of special
// items on the board.
bool HasSpecialItemOnCell(const cPLAYER& player) {
  for (const cSPEITEM* item = gGameState->SpeItemList.Head(); item; item = item->Next()) {
    if (item->X == player.CellX && item->Y == player.CellY) return true;
  }
  return false;
}

// A construction vehicle clears what lies loose on his cell.
void ClearCellItems(const cPLAYER& player) {
  // The next link is read before the current item may be removed from the board, so the walk never
  // follows a removed item.
  cITEM* item = gGameState->ItemList.Head();
  while (item) {
    cITEM* next = item->Next();
    if (item->X == player.CellX && item->Y == player.CellY && IsLooseItem(*item)) RemoveFromBoard(item);
    item = next;
  }
}

// Ends his walk on the roadblock at once and uses the roadblock up. kArrival also clears
// RandomSeed, gives back the time of the steps not walked, and reports his cell position. kWalkEnd
// reports his pixel position instead.
void StopOnRoadblock(cPLAYER* player, cITEM* roadblock, eRoadblock how) {
  cGameState* game = gGameState;
  // Read before StepsLeft is cleared, because the arrival case needs it. With 3 steps left,
  // NextActionTime moves back by 3 × kStepMilliseconds.
  const int32_t stepsNotWalked = player->StepsLeft;
  if (how == eRoadblock::kArrival) player->RandomSeed = 0;
  player->Walking = 0;
  player->WalkHold = 0;
  player->StepsLeft = 0;
  player->DirectionChoices = 0;
  player->WalkDirection = player->Direction;
  // Packs Level into the high 16 bits and LevelSteps into the low 16. Level 2 with 5 steps gives
  // 0x00020005, which is 131077.
  const int32_t level = static_cast<int32_t>((static_cast<uint32_t>(player->PlayerBlock.Level) << 16) +
                                             static_cast<uint32_t>(player->PlayerBlock.LevelSteps));
  if (how == eRoadblock::kArrival) {
    player->NextActionTime -= static_cast<uint32_t>(kStepMilliseconds * stepsNotWalked);
    game->SendOrder15(PositionWord(player->CellX, player->CellY, player->Direction), level, roadblock->Serial,
                      Seat(*player), Seat(*player), kOrderRoadblockStop);
  } else {
    game->SendOrder15(PositionWord(player->PixelX, player->PixelY, player->Direction), level,
                      roadblock->Serial, Seat(*player), Seat(*player), kOrderRoadblockEnd);
  }
  UnlinkItem(roadblock);
  delete roadblock;
}

void SetOffTeleporter(cPLAYER* player, cITEM* teleporter) {
  cGameState* game = gGameState;
  teleporter->Carried = 1;
  // He leaves the cell through the teleporter, so the cell's player count drops by one.
  CountOnCell(player->CellX, player->CellY, sMapSymCell::kPlayerUnit, -1);
  player->Walking = 0;
  player->WalkHold = 0;
  player->StepsLeft = 0;
  player->DirectionChoices = 0;
  player->ActionState = kStateTeleport;
  player->ActionCounter = kTeleportTicks;
  player->NextActionTime = game->Now() + kTeleportMilliseconds;
  // JumpX keeps the serial of the teleporter that sent him.
  player->JumpX = teleporter->Serial;
  player->WalkDirection = player->Direction;
  player->PlayerBlock.Condition = kConditionNone;
  player->PlayerBlock.ConditionEnd = 0;
  player->KnockCount = 0;
  game->SendOrder15(PositionWord(player->CellX, player->CellY, player->Direction), teleporter->Serial,
                    static_cast<int32_t>(player->NextActionTime), Seat(*player),
                    static_cast<uint8_t>(teleporter->Value), kOrderTeleport);
}

// A player carries at most one time bomb. With spareInvincible set, an invincible player only
// removes the bomb. A player without a bomb picks this one up. A player who already has one gets
// its timer restarted, and the bomb he stepped on is deleted.
void StepOnBomb(cPLAYER* player, cITEM* bomb, bool spareInvincible) {
  cGameState* game = gGameState;
  if (spareInvincible && player->PlayerBlock.Condition == kConditionInvincible) {
    RemoveFromBoard(bomb);
    return;
  }
  // CarriedBomb of -1 means no bomb. A serial that FindItem no longer finds also counts as no
  // bomb, so he picks up the new one.
  cITEM* carried = player->CarriedBomb == -1 ? nullptr : FindItem(player->CarriedBomb);
  if (!carried) {
    bomb->PickUpBomb(player);
    return;
  }
  // He keeps one bomb, whose timer starts again.
  carried->Time =
      static_cast<int32_t>(game->Now() + static_cast<uint32_t>(ItemDuration(tool_kind::kTimeBomb)));
  game->SendOrder8(carried->Time, carried->WireId(), Seat(*player), kOrderBombRestarted);
  UnlinkItem(bomb);
  delete bomb;
}

// After a mine: the gods of the cell and the lot beside it.
void AfterMine(cPLAYER* player) {
  // Gods on the cell are met before the lot and attached after it. The lot is skipped while he is
  // away.
  if (HasGodOnCell(*player)) MeetGodsOnCell(player);
  if (!InAwayCondition(*player)) ArriveAtLot(player);
  if (HasGodOnCell(*player)) AttachGodOnCell(player);
}

// Passing a cell with steps left; false when he was knocked on.
bool PassCell(cPLAYER* player) {
  // Construction clears loose items instead of meeting them, and floating skips items altogether.
  // Otherwise the first roadblock or mine on the cell counts.
  const int32_t condition = player->PlayerBlock.Condition;
  if (condition == kConditionConstruction) {
    ClearCellItems(*player);
  } else if (condition != kConditionFloating) {
    cITEM* item = FirstItemOn(player->CellX, player->CellY, [](const cITEM& candidate) {
      return candidate.ItemType == tool_kind::kRoadblock || candidate.ItemType == tool_kind::kMine;
    });
    if (item && item->ItemType == tool_kind::kRoadblock) {
      // The roadblock keeps him on this cell, so he is counted on it here, just as EndWalkOnCell
      // counts him when a walk ends. The steps that follow copy a normal walk end.
      CountOnCell(player->CellX, player->CellY, sMapSymCell::kPlayerUnit, +1);
      StopOnRoadblock(player, item, eRoadblock::kArrival);
      if (HasSpecialItemOnCell(*player)) PassSpecialItems(player);
      int knocked = 0;
      if (CellPlayers(player->CellX, player->CellY) >= 2) knocked = ResolvePlayerCollision(player);
      if (HasGodOnCell(*player)) MeetGodsOnCell(player);
      // A knocked player was moved to another cell, so the spot, lot and god steps for this cell
      // no longer apply to him.
      if (knocked) return false;
      if (!InAwayCondition(*player)) {
        if (cSPECIAL* spot = SpotOnCell(player->CellX, player->CellY)) {
          SpecialSpot(1, spot, player);
        } else {
          StopAtLot(player);
        }
        if (HasGodOnCell(*player)) AttachGodOnCell(player);
      }
      return true;
    }
    if (item) {
      // An invincible player removes the mine and walks on. Control falls through to the spot
      // check like an empty cell.
      if (player->PlayerBlock.Condition != kConditionInvincible) {
        item->ExplodeMine(player);
        if (HasSpecialItemOnCell(*player)) PassSpecialItems(player);
        AfterMine(player);
        return true;
      }
      RemoveFromBoard(item);
    }
  }
  cSPECIAL* spot = SpotOnCell(player->CellX, player->CellY);
  // Passing call, with landing 0. A return of 1 means the spot holds his walk, so he stays and is
  // counted and can collide. A knock here does not change the result.
  if (spot && SpecialSpot(0, spot, player) == 1) {
    CountOnCell(player->CellX, player->CellY, sMapSymCell::kPlayerUnit, +1);
    if (CellPlayers(player->CellX, player->CellY) >= 2) ResolvePlayerCollision(player);
    if (HasGodOnCell(*player)) MeetGodsOnCell(player);
  }
  return true;
}

// The walk ends on the cell; false when he was knocked on.
bool EndWalkOnCell(cPLAYER* player) {
  cGameState* game = gGameState;
  sPlayerBlock& block = player->PlayerBlock;
  // Computer players still have their countdowns lowered, but no countdown orders are sent for
  // them.
  const bool computer = block.ComputerFlag == 1;
  CountOnCell(player->CellX, player->CellY, sMapSymCell::kPlayerUnit, +1);
  player->Walking = 0;
  player->WalkHold = 0;
  cNPC* god = CarriedGod(*player);
  // The god he carries stops its step along with him.
  if (god) god->StepInProgress = 0;
  const int32_t condition = block.Condition;
  // Only these conditions are counted in walks: the range from construction to road hog, plus
  // rogue and invisible. Each walk end takes one off ConditionEnd.
  if ((condition >= kConditionConstruction && condition <= kConditionRoadHog) ||
      condition == kConditionRogue || condition == kConditionInvisible) {
    // Post-decrement: with ConditionEnd 3, old is 3 and the order tells 2. When old is 1 the count
    // reaches 0 and no order is sent.
    const int32_t old = block.ConditionEnd--;
    if (!computer && old != 1)
      game->SendOrder8(block.ConditionEnd, static_cast<int16_t>(condition), Seat(*player),
                       kOrderConditionWalks, player->SeatIndex);
  }
  // A god other than death also counts down by walks in GodEnd, told the same way.
  if (god && block.God != kGodDeath) {
    const int32_t old = block.GodEnd--;
    if (!computer && old != 1)
      game->SendOrder8(block.GodEnd, static_cast<int16_t>(player->SeatIndex), static_cast<uint8_t>(block.God),
                       kOrderGodWalks, player->SeatIndex);
  }
  if (block.Condition == kConditionConstruction) ClearCellItems(*player);
  if (HasSpecialItemOnCell(*player)) PassSpecialItems(player);
  if (block.Condition != kConditionFloating) {
    // spareInvincible is true and arrival is false, so a roadblock is reported at his pixel
    // position. After a teleporter he has left the cell count, so nothing else on the cell
    // applies. A mine goes on to AfterMine.
    const int32_t type = ActOnCellItem(player, true, false);
    if (type == tool_kind::kTeleporter) return true;
    if (type == tool_kind::kMine) {
      AfterMine(player);
      return true;
    }
  }
  int knocked = 0;
  if (CellPlayers(player->CellX, player->CellY) >= 2) knocked = ResolvePlayerCollision(player);
  if (HasGodOnCell(*player)) MeetGodsOnCell(player);
  if (knocked) return false;
  // A death carrier skips spots and lots here; SpecialSpot also returns 0 for him.
  if (!InAwayCondition(*player) && block.God != kGodDeath) {
    if (cSPECIAL* spot = SpotOnCell(player->CellX, player->CellY)) {
      SpecialSpot(1, spot, player);
    } else {
      StopAtLot(player);
    }
  }
  if (!InAwayCondition(*player) && HasGodOnCell(*player)) AttachGodOnCell(player);
  return true;
}

}  // namespace

// Takes the first matching item on his cell. Teleporters and time bombs match only while nobody
// carries them; roadblocks and mines always match. Returns the item type, or 0 when no item
// matched, when he is moving past a teleporter, or when a spared invincible player removes a mine.
// Given the filter, the default branch is reached only by time bombs.
int32_t ActOnCellItem(cPLAYER* player, bool spareInvincible, bool arrival) {
  cITEM* item = FirstItemOn(player->CellX, player->CellY, [](const cITEM& candidate) {
    switch (candidate.ItemType) {
      case tool_kind::kTeleporter:
      case tool_kind::kTimeBomb:
        return candidate.Carried == 0;
      case tool_kind::kRoadblock:
      case tool_kind::kMine:
        return true;
      default:
        return false;
    }
  });
  if (!item) return 0;
  const int32_t type = item->ItemType;
  switch (type) {
    case tool_kind::kTeleporter:
      if (player->IsMoving()) return 0;
      SetOffTeleporter(player, item);
      break;
    case tool_kind::kRoadblock:
      StopOnRoadblock(player, item, arrival ? eRoadblock::kArrival : eRoadblock::kWalkEnd);
      break;
    case tool_kind::kMine:
      if (spareInvincible && player->PlayerBlock.Condition == kConditionInvincible) {
        RemoveFromBoard(item);
        return 0;
      }
      item->ExplodeMine(player);
      break;
    default:
      StepOnBomb(player, item, spareInvincible);
      break;
  }
  return type;
}

int32_t cPLAYER::ChooseDirection() {
  // Counts 1 to 10 and wraps: from 10, the increment gives 11, which resets it to 0.
  if (++DirectionChoices > 10) DirectionChoices = 0;
  return mapdoc::ChooseForward(NextRandom(), Direction, OpenExits(CellX, CellY));
}

int32_t cPLAYER::ChooseDirectionBack() {
  if (++DirectionChoices > 10) DirectionChoices = 0;
  return mapdoc::ChooseBackward(NextRandom(), Direction, FirstStep == 1, OpenExits(CellX, CellY));
}

void cPLAYER::ChooseWalkDirection() {
  if (WalkFlags & kWalkBackwards) {
    WalkDirection = ChooseDirectionBack();
    // Walking backwards, he faces away from his walk direction. A walk direction of 1 makes him
    // face (1 + 2) & 3 = 3.
    Direction = (WalkDirection + 2) & 3;
  } else {
    WalkDirection = ChooseDirection();
    Direction = WalkDirection;
  }
}

// A step that would leave the board is not taken.
bool cPLAYER::StepToNeighbour() {
  // & 3 keeps the table index within the four directions.
  const int32_t x = CellX + mapdoc::kDirectionDx[WalkDirection & 3];
  const int32_t y = CellY + mapdoc::kDirectionDy[WalkDirection & 3];
  // CellSym of 0 marks a target off the board; his position stays as it was.
  if (!CellSym(x, y)) return false;
  CellX = x;
  CellY = y;
  SetPixelPosition();
  return true;
}

// StepsLeft drops even when the step is not taken. The god he carries moves with him. He is then
// sorted again by time.
void cPLAYER::StepForward() {
  if (StepToNeighbour()) {
    if (cNPC* god = CarriedGod(*this)) {
      god->X = CellX;
      god->Y = CellY;
      god->PixelX = PixelX;
      god->PixelY = PixelY;
    }
  }
  --StepsLeft;
  SortPlayerByTime(this, 1);
}

// Takes all remaining steps at once, with no cell effects. LevelUp runs when LevelSteps was 1
// before the decrement, so it fires when the count reaches 0.
void cPLAYER::WalkSteps() {
  while (StepsLeft > 0) {
    ChooseWalkDirection();
    StepToNeighbour();
    if (PlayerBlock.LevelSteps-- == 1) LevelUp(this);
    --StepsLeft;
  }
}

// Handles one cell per call: with steps left he passes the cell, with none his walk ends there. A
// player who was not knocked stands when the walk ended or is held. The next direction is picked
// only while the walk goes on.
void cPLAYER::Walk() {
  cGameState* game = gGameState;
  const bool notKnocked = StepsLeft > 0 ? PassCell(this) : EndWalkOnCell(this);
  if (notKnocked && (StepsLeft == 0 || WalkHold == 1)) game->SendOrder2(Seat(*this), kOrderStands);
  if (StepsLeft > 0 && WalkHold == 0) ChooseWalkDirection();
}

// Used when he is put on a cell rather than walking onto it. Items act with arrival set and no
// spare for invincibility. The lot steps run only when a lot stands beside the cell. Landing 1
// calls ArriveAtLot; any other value calls StopAtLot.
void cPLAYER::ArriveOnCell(int32_t landing) {
  if (HasSpecialItemOnCell(*this)) PassSpecialItems(this);
  if (PlayerBlock.Condition != kConditionFloating) {
    const int32_t type = ActOnCellItem(this, false, true);
    if (type == tool_kind::kTeleporter) return;
    if (type == tool_kind::kMine) {
      AfterMine(this);
      return;
    }
  }
  int knocked = 0;
  if (CellPlayers(CellX, CellY) >= 2) knocked = ResolvePlayerCollision(this);
  if (HasGodOnCell(*this)) MeetGodsOnCell(this);
  // This return also skips attaching gods, so without a lot beside the cell no god is attached.
  if (knocked || InAwayCondition(*this) || !LotBeside(CellX, CellY)) return;
  if (landing == 1) {
    ArriveAtLot(this);
  } else {
    StopAtLot(this);
  }
  if (HasGodOnCell(*this)) AttachGodOnCell(this);
}

}  // namespace localserver
