// Mines and time bombs going off: the player who set them off, the players, gods, lots and items of the
// blast area around him.
#include <cstdint>

#include "localserver/board/board_items.h"
#include "localserver/board/board_simulation.h"
#include "localserver/board/lot_passing.h"
#include "localserver/cards/tool_kinds.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"

namespace localserver {

namespace {

using mapdoc::sMapSymCell;

// Read together with kBlastDy by index, so the two arrays must stay paired. They give nine cells:
// the centre, the four cells two away along the axes and the four diagonal neighbours. A cell
// straight beside the centre, such as offset (0,-1), is not in the blast.
constexpr int32_t kBlastDx[9] = {0, -1, 1, -2, 0, 2, -1, 1, 0};
constexpr int32_t kBlastDy[9] = {-2, -1, -1, 0, 0, 0, 1, 1, 2};
// The bomb or mine owner gains kHitScore for each player hit and kItemScore for each loose item
// the blast removes.
constexpr int32_t kHitScore = 20;
constexpr int32_t kItemScore = 10;

// A seat with no player gets nothing. `other` goes on as AddScores' second argument, the seat the
// score is taken against.
void Score(int32_t seat, int32_t amount, int32_t other) {
  if (cPLAYER* player = SeatPlayer(seat)) player->AddScores(amount, other);
}

// The same packed word serves as the position sent on the wire and as the player's RandomSeed
// after a hit.
int32_t PositionCode(const cPLAYER& player) {
  return PositionWord(player.CellX, player.CellY, player.Direction);
}

// Matches only the nine exact offsets. With the centre at (5,5), a player on (6,4) has offset
// (1,-1) and is hit, while one on (5,4) has offset (0,-1) and is spared.
bool InBlast(int32_t cx, int32_t cy, int32_t x, int32_t y) {
  for (int i = 0; i < 9; ++i) {
    if (cx + kBlastDx[i] == x && cy + kBlastDy[i] == y) return true;
  }
  return false;
}

// A cell of the blast area that is visited: on the map, and not in column 0 or row 0.
bool BlastCell(int32_t cx, int32_t cy, int i, int32_t* x, int32_t* y) {
  *x = cx + kBlastDx[i];
  *y = cy + kBlastDy[i];
  // x and y are written even when the cell is rejected, so callers must check the result before
  // using them.
  return *x != 0 && *y != 0 && CellSym(*x, *y) != nullptr;
}

// Invincible players, players who are away and players in the middle of an action (ActionState not
// -1) are never hit by a blast.
bool Reachable(const cPLAYER& player) {
  const int32_t condition = player.PlayerBlock.Condition;
  return condition != kConditionInvincible && !player.IsAway() && player.ActionState == -1;
}

// He stops where he is; counted on his cell again when he was walking.
void StopThere(cPLAYER* player) {
  if (player->IsMoving()) CountOnCell(player->CellX, player->CellY, sMapSymCell::kPlayerUnit, +1);
  // Steps are read before StepsLeft is zeroed. Each step he will no longer walk takes
  // kStepMilliseconds off NextActionTime, so with 3 steps left his next action comes 3 ×
  // kStepMilliseconds sooner.
  const int32_t steps = player->StepsLeft;
  player->Walking = 0;
  player->WalkHold = 0;
  player->StepsLeft = 0;
  player->FirstStep = 0;
  player->NextActionTime -= static_cast<uint32_t>(kStepMilliseconds * steps);
  // He now faces the way he walks, so a later walk starts from his facing.
  player->WalkDirection = player->Direction;
}

// Items that lie loose on a cell, other than `except`, go with the blast.
void ClearBlastCell(int32_t x, int32_t y, const cITEM* except, int32_t ownerSeat) {
  // `next` is read before RemoveFromBoard, so the walk never relies on the links of a removed
  // item.
  cITEM* item = gGameState->ItemList.Head();
  while (item) {
    cITEM* next = item->Next();
    if (item != except && item->X == x && item->Y == y && IsLooseItem(*item)) {
      // The owner is read before removal. The blast's owner scores kItemScore against each removed
      // item's owner.
      const int32_t owner = item->OwnerSeat;
      RemoveFromBoard(item);
      Score(ownerSeat, kItemScore, owner);
    }
    item = next;
  }
}

void SendOrder86(uint8_t code, const cPLAYER& player, const cITEM& item, int32_t until) {
  // The wire id is cut to 16 bits and split into its low byte and its high byte around the order
  // code.
  const uint16_t id = static_cast<uint16_t>(item.WireId());
  gGameState->SendOrder20(PositionCode(player), player.PlayerBlock.LevelSteps, until,
                          player.PlayerBlock.Level, static_cast<uint8_t>(player.SeatIndex),
                          static_cast<uint8_t>(id & 0xFF), code, static_cast<uint8_t>(id >> 8));
}

// The gods shown on a blast cell are sent away, except those that follow a player who is not missing and
// idle, or who carries the angel.
void SendGodsAway(int32_t x, int32_t y) {
  cGameState* game = gGameState;
  for (cNPC* god : game->Gods) {
    if (!god || !god->Shown || god->X != x || god->Y != y) continue;
    cPLAYER* follows = god->AttachedSeat == -1 ? nullptr : SeatPlayer(god->AttachedSeat);
    if (follows && (follows->ActionState != -1 || follows->PlayerBlock.Condition != kConditionMissing ||
                    follows->PlayerBlock.God == kGodAngel))
      continue;
    game->SendOrder2(static_cast<uint8_t>(god->KindRow), kOrderGodLeaves);
    // The cell's NPC count drops only for a god that follows no one and has no step in progress.
    if (!follows && god->StepInProgress == 0) CountOnCell(x, y, sMapSymCell::kNpcUnit, -1);
    // The player it followed no longer carries it.
    if (follows && follows->PlayerBlock.God == god->KindRow) {
      follows->PlayerBlock.God = -1;
      follows->PlayerBlock.GodEnd = -1;
    }
    SendGodAway(god);
  }
}

// Only buildings above level 0 count. The bomb owner scores 5 per house level and a flat 5 for
// levels 9 and 10: level 3 gives 15, level 10 gives 5. The lot is reset even when its owner's seat
// is empty.
void DestroyBuilding(int32_t x, int32_t y, int32_t bombOwner) {
  cBoardObject* object = gGameState->Map->ObjectAt(x, y);
  if (!object || object->Kind() != mapdoc::kKindBuildin) return;
  auto* lot = static_cast<cBUILDIN*>(object);
  const int32_t level = lot->Level;
  if (level == 0) return;
  if (cPLAYER* owner = SeatPlayer(lot->Owner)) {
    --owner->LotsOwned;
    owner->LoseBuildingLevels(level, level);
  }
  Score(bombOwner, level >= 9 ? 5 : level * 5, lot->Owner);
  lot->ResetLot();
}

}  // namespace

// The order is: stop the victim, announce, faint, score, hit the others in the blast, clear the
// items. The victim faints until now plus the mine's duration. `delete this` must stay last,
// because no member may be read after it.
void cITEM::ExplodeMine(cPLAYER* player) {
  cGameState* game = gGameState;
  const uint32_t now = game->Now();
  const int32_t until = static_cast<int32_t>(now + static_cast<uint32_t>(ItemDuration(tool_kind::kMine)));
  StopThere(player);
  player->RandomSeed = static_cast<uint32_t>(PositionCode(*player));
  // The collision flag is set when he shares the cell with at least one other player.
  if (CellPlayers(player->CellX, player->CellY) >= 2) player->CollisionFlag = 1;
  SendOrder86(kOrderMine, *player, *this, until);
  if (player->PlayerBlock.Condition != kConditionInvincible && player->PlayerBlock.God != kGodAngel)
    player->StartFaint(until, OwnerSeat);
  // The owner scores the hit even when the victim was spared the faint by invincibility or the
  // angel.
  Score(OwnerSeat, kHitScore, player->SeatIndex);
  for (cPLAYER* other = game->PlayerList.Head(); other; other = other->Next()) {
    if (other == player || !Reachable(*other) || !InBlast(X, Y, other->CellX, other->CellY)) continue;
    // Carriers of the death god or the angel are spared by a mine.
    if (other->PlayerBlock.God == kGodDeath || other->PlayerBlock.God == kGodAngel) continue;
    HitByMine(until, other, OwnerSeat);
  }
  for (int i = 0; i < 9; ++i) {
    int32_t x = 0;
    int32_t y = 0;
    if (BlastCell(X, Y, i, &x, &y)) ClearBlastCell(x, y, this, OwnerSeat);
  }
  UnlinkItem(this);
  delete this;
}

void HitByMine(int32_t until, cPLAYER* player, int32_t ownerSeat) {
  cGameState* game = gGameState;
  player->RandomSeed = static_cast<uint32_t>(PositionCode(*player));
  // The second word packs Level into the low 16 bits and LevelSteps above them: level 4 with 3
  // steps gives 4 + 3 × 65536 = 196612.
  game->SendOrder15(PositionCode(*player),
                    static_cast<int32_t>(static_cast<uint32_t>(player->PlayerBlock.Level) +
                                         static_cast<uint32_t>(player->PlayerBlock.LevelSteps) * 65536u),
                    until, static_cast<uint8_t>(ownerSeat), static_cast<uint8_t>(player->SeatIndex),
                    kOrderMineHit);
  if (player->IsMoving()) CountOnCell(player->CellX, player->CellY, sMapSymCell::kPlayerUnit, +1);
  player->FirstStep = 0;
  player->NextActionTime -= static_cast<uint32_t>(kStepMilliseconds * player->StepsLeft);
  player->StartFaint(until, ownerSeat);
  RemoveFromDrawOrder(player);
  if (CellPlayers(player->CellX, player->CellY) >= 2) player->CollisionFlag = 1;
  Score(ownerSeat, kHitScore, player->SeatIndex);
  // A hit player goes through the forced lot arrival, which can charge fines but makes no offer,
  // and then picks up any god on his cell.
  if (LotBeside(player->CellX, player->CellY)) ArriveAtLot(player);
  if (CellGods(player->CellX, player->CellY) > 0) AttachGodOnCell(player);
}

void cITEM::ExplodeBomb(cPLAYER* carrier) {
  cGameState* game = gGameState;
  const uint32_t now = game->Now();
  const int32_t until = static_cast<int32_t>(now + static_cast<uint32_t>(ItemDuration(tool_kind::kTimeBomb)));
  // The blast is where the bomb went off, also when its carrier is taken to hospital.
  const int32_t cx = carrier->CellX;
  // The blast centre is kept here because SendToHospital may change where the carrier stands.
  const int32_t cy = carrier->CellY;
  StopThere(carrier);
  carrier->CarriedBomb = -1;
  SendOrder86(kOrderBomb, *carrier, *this, until);
  // The carrier loses a card and a tool even when invincibility or the angel keeps him on the
  // board.
  carrier->LoseCardAndTool();
  if (carrier->PlayerBlock.Condition == kConditionInvincible || carrier->PlayerBlock.God == kGodAngel) {
    carrier->FirstStep = 0;
    carrier->RandomSeed = static_cast<uint32_t>(game->GameStartTime);
  } else {
    int32_t x = cx;
    int32_t y = cy;
    // The hospital seed is the cell's index in row-major order: on a map 40 wide, cell (3,2) gives
    // 3 + 2 × 40 = 83.
    const uint32_t seed =
        static_cast<uint32_t>(cx) + static_cast<uint32_t>(cy) * static_cast<uint32_t>(game->Map->Grid.width);
    carrier->SendToHospital(until, &x, &y, seed);
    // The blast loops below use cx and cy, not X and Y.
    X = Y = 99998;
  }
  Score(OwnerSeat, kHitScore, carrier->SeatIndex);
  for (cPLAYER* other = game->PlayerList.Head(); other; other = other->Next()) {
    // Unlike the mine, the bomb spares only angel carriers; carriers of the death god are hit.
    if (other == carrier || !Reachable(*other) || other->PlayerBlock.God == kGodAngel) continue;
    if (InBlast(cx, cy, other->CellX, other->CellY)) HitByBomb(other, until, OwnerSeat);
  }
  for (int i = 0; i < 9; ++i) {
    int32_t x = 0;
    int32_t y = 0;
    if (!BlastCell(cx, cy, i, &x, &y)) continue;
    // On a cell with gods, the gods leave and the building stands; only a cell with no god loses
    // its building. Loose items go in both cases.
    if (CellGods(x, y) > 0) {
      SendGodsAway(x, y);
    } else {
      DestroyBuilding(x, y, OwnerSeat);
    }
    ClearBlastCell(x, y, this, OwnerSeat);
  }
  UnlinkItem(this);
  delete this;
}

void HitByBomb(cPLAYER* player, int32_t until, int32_t ownerSeat) {
  cGameState* game = gGameState;
  // This one code serves as the wire position, the new RandomSeed and the hospital seed.
  const int32_t code = PositionCode(*player);
  player->RandomSeed = static_cast<uint32_t>(code);
  game->SendOrder15(code,
                    static_cast<int32_t>(static_cast<uint32_t>(player->PlayerBlock.Level) +
                                         static_cast<uint32_t>(player->PlayerBlock.LevelSteps) * 65536u),
                    until, static_cast<uint8_t>(ownerSeat), static_cast<uint8_t>(player->SeatIndex),
                    kOrderBombHit);
  player->NextActionTime -= static_cast<uint32_t>(kStepMilliseconds * player->StepsLeft);
  player->LoseCardAndTool();
  // The player is counted back on the blast cell before SendToHospital moves him.
  if (player->IsMoving()) CountOnCell(player->CellX, player->CellY, sMapSymCell::kPlayerUnit, +1);
  player->FirstStep = 0;
  RemoveFromDrawOrder(player);
  int32_t x = player->CellX;
  int32_t y = player->CellY;
  player->SendToHospital(until, &x, &y, static_cast<uint32_t>(code));
  Score(ownerSeat, kHitScore, player->SeatIndex);
}

}  // namespace localserver
