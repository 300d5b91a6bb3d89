// Items on the board: placing them, the walkers (sweeper, dog) and carried time bombs on every tick, the
// sweep, the bite and picking up a bomb.
#include "localserver/board/board_items.h"

#include <cstdint>

#include "localserver/board/board_simulation.h"
#include "localserver/cards/tool_kinds.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/server_map.h"

namespace localserver {

namespace {

using mapdoc::sMapSymCell;

// Steps a sweeper or dog starts with; each Step takes one away, and at zero the walker is done.
constexpr int32_t kWalkerSteps = 9;
// Only items with ActiveMark kActive tick. Mines and lying time bombs get kLiesStill until
// PickUpBomb activates a bomb.
constexpr uint8_t kActive = 1;
constexpr uint8_t kLiesStill = 255;
constexpr int32_t kDogScore = 30;
constexpr int32_t kSweepScore = 10;

void Score(int32_t seat, int32_t amount, int32_t other) {
  if (cPLAYER* player = SeatPlayer(seat)) player->AddScores(amount, other);
}

void Delete(cITEM* item) {
  UnlinkItem(item);
  delete item;
}

// Time minus 500 per remaining step, compared by Bite between the dog and the players. For
// example, time 10000 with 3 steps left gives 8500.
int64_t StepValue(uint32_t time, int32_t stepsLeft) {
  return int64_t{time} - int64_t{500} * stepsLeft;
}

}  // namespace

cPLAYER* SeatPlayer(int32_t seat) {
  return seat >= 0 && seat < kMaxSeats ? gGameState->Players[static_cast<size_t>(seat)] : nullptr;
}

int32_t ItemDuration(int32_t type) {
  return type >= 0 && type < kToolKinds ? gGameState->ToolTable[static_cast<size_t>(type)].Duration : 0;
}

void RemoveFromBoard(cITEM* item) {
  gGameState->SendOrder8(item->Serial, CellWord(item->X, item->Y), 0, kOrderRemoved);
  Delete(item);
}

// A restore sets Counted but skips the cell count and the dog's score. A roadblock faces 2 when it
// can be left in direction 0 or 2, otherwise 1.
void cITEM::Place(int32_t x, int32_t y, int32_t type, int32_t owner, int32_t value, int32_t time,
                  bool restoring) {
  cGameState* game = gGameState;
  X = x;
  Y = y;
  SetPixelPosition();
  ItemType = type;
  OwnerSeat = owner;
  Value = value;
  Time = time;
  const int32_t now = static_cast<int32_t>(game->Now());
  switch (type) {
    case tool_kind::kSweeper:
      Facing = StartFacing = value & 3;
      StepsLeft = kWalkerSteps;
      ActiveMark = kActive;
      StartTime = now;
      break;
    case tool_kind::kRoadblock:
      Facing = CanLeaveCell(x, y, 0) || CanLeaveCell(x, y, 2) ? 2 : 1;
      break;
    case tool_kind::kMine:
    case tool_kind::kTimeBomb:
      ActiveMark = kLiesStill;
      Facing = value & 3;
      break;
    case tool_kind::kDog:
      Facing = StartFacing = value & 3;
      StepsLeft = kWalkerSteps;
      ActiveMark = kActive;
      break;
    default:
      break;
  }
  Counted = 1;
  if (restoring) return;
  CountOnCell(x, y, sMapSymCell::kItemUnit, +1);
  if (type == tool_kind::kDog) {
    StartTime = now;
    Score(owner, kDogScore, -1);
  }
}

// Processed flags let the walk restart from the head after every tick while still ticking each
// active item once.
void UpdateActiveItems() {
  cGameState* game = gGameState;
  for (cITEM* item = game->ItemList.Head(); item; item = item->Next()) item->Processed = 0;
  cITEM* item = game->ItemList.Head();
  while (item) {
    if (item->Processed) {
      item = item->Next();
      continue;
    }
    item->Processed = 1;
    if (item->ActiveMark != kActive) {
      item = item->Next();
      continue;
    }
    item->Tick();
    // A tick may remove items: the walk starts again.
    item = game->ItemList.Head();
  }
}

bool cITEM::Tick() {
  cGameState* game = gGameState;
  switch (ItemType) {
    case tool_kind::kSweeper:
      if (StepsLeft > 0) {
        Sweep();
        Step();
        return true;
      }
      game->SendOrder8(Serial, 0, 0, kOrderSweeperDone);
      Delete(this);
      return false;
    case tool_kind::kTimeBomb: {
      cPLAYER* carrier = SeatPlayer(Value);
      // A bomb whose carrier is gone goes with him.
      if (!carrier || carrier->CarriedBomb != Serial) {
        Delete(this);
        return false;
      }
      X = carrier->CellX;
      Y = carrier->CellY;
      PixelX = carrier->PixelX;
      PixelY = carrier->PixelY;
      // A signed difference keeps the wait right across clock wraparound. Once the time has come,
      // the bomb still waits until its carrier is idle.
      if (static_cast<int32_t>(game->Now() - static_cast<uint32_t>(Time)) < 0) return true;
      if (carrier->ActionState != -1) return true;
      ExplodeBomb(carrier);
      return false;
    }
    case tool_kind::kDog:
      if (StepsLeft <= 0) {
        game->SendOrder8(Serial, 0, 0, kOrderDogDone);
        Delete(this);
        return false;
      }
      // The dog bites on its current cell first; only when nobody is there does it step and try
      // again on the new cell.
      if (Bite() || (Step(), Bite())) {
        Delete(this);
        return false;
      }
      return true;
    default:
      return true;
  }
}

void cITEM::Step() {
  CountOnCell(X, Y, sMapSymCell::kItemUnit, -1);
  Facing = ChooseDirection();
  const int32_t x = X + mapdoc::kDirectionDx[Facing];
  const int32_t y = Y + mapdoc::kDirectionDy[Facing];
  if (CellSym(x, y)) {
    X = x;
    Y = y;
    SetPixelPosition();
  }
  CountOnCell(X, Y, sMapSymCell::kItemUnit, +1);
  --StepsLeft;
}

// Keeps going straight when it can. Otherwise a bit computed from the facing and the cell index
// picks the turn order, so the same cell and facing always turn the same way.
int32_t cITEM::ChooseDirection() const {
  const cGameState* game = gGameState;
  const int32_t facing = Facing & 3;
  const uint32_t cell = game->Map && CellSym(X, Y) ? game->Map->Grid.CellIndex(X, Y) : 0;
  const uint32_t bit = ((static_cast<uint32_t>(facing) + cell) * 214013u + 2531011u) >> 16 & 1;
  if (CanLeaveCell(X, Y, facing)) return facing;
  return TurnUntilAllowed(X, Y, facing + (bit ? 3 : 1), bit ? 3 : 1, (facing + 2) & 3);
}

// At least two item units on the cell are needed: the sweeper plus one. Each other loose item
// there is removed, with a wire id packing its serial plus the sweeper's serial times 65536. Each
// one scores the owner kSweepScore against the item's owner.
void cITEM::Sweep() {
  cGameState* game = gGameState;
  if (CellItems(X, Y) < 2) return;
  cITEM* item = game->ItemList.Head();
  while (item) {
    cITEM* next = item->Next();
    if (item != this && item->X == X && item->Y == Y && IsLooseItem(*item)) {
      game->SendOrder8(
          static_cast<int32_t>(static_cast<uint32_t>(item->Serial) + static_cast<uint32_t>(Serial) * 65536u),
          CellWord(item->X, item->Y), 0, kOrderSwept);
      Score(OwnerSeat, kSweepScore, item->OwnerSeat);
      Delete(item);
    }
    item = next;
  }
}

// Candidates stand on the dog's cell and are active, idle, not invincible and not away. A
// backwards walker qualifies when he faces the dog's way; others qualify when facing the dog or
// when their step value is below the dog's. The highest value wins, and ties keep the earlier
// player.
int cITEM::Bite() {
  cGameState* game = gGameState;
  const int64_t dogValue = StepValue(static_cast<uint32_t>(Time), StepsLeft);
  const int32_t reverse = (Facing + 2) & 3;
  cPLAYER* bitten = nullptr;
  int64_t best = 0;
  for (cPLAYER* player = game->PlayerList.Head(); player; player = player->Next()) {
    if (player->CellX != X || player->CellY != Y || player->Active != 1 || player->ActionState != -1)
      continue;
    const int32_t condition = player->PlayerBlock.Condition;
    if (condition == kConditionInvincible || player->IsAway()) continue;
    const int64_t value = StepValue(player->NextActionTime, player->StepsLeft);
    const bool candidate = (player->WalkFlags & kWalkBackwards)
                               ? player->Direction == Facing
                               : player->Direction == reverse || value < dogValue;
    if (!candidate || (bitten && value <= best)) continue;
    bitten = player;
    best = value;
  }
  if (!bitten) return 0;
  if (bitten->IsMoving()) CountOnCell(bitten->CellX, bitten->CellY, sMapSymCell::kPlayerUnit, +1);
  bitten->Walking = 0;
  bitten->WalkHold = 0;
  bitten->StepsLeft = 0;
  const uint32_t now = game->Now();
  int32_t x = bitten->CellX;
  int32_t y = bitten->CellY;
  bitten->SendToHospital(static_cast<int32_t>(now + static_cast<uint32_t>(ItemDuration(tool_kind::kDog))), &x,
                         &y, now);
  const sPlayerBlock& block = bitten->PlayerBlock;
  game->SendOrder20(CellPair(x, y), Serial, block.ConditionEnd,
                    static_cast<int32_t>(static_cast<uint32_t>(block.LevelSteps) +
                                         static_cast<uint32_t>(block.Level) * 65536u),
                    static_cast<uint8_t>(bitten->SeatIndex), static_cast<uint8_t>(bitten->Direction),
                    kOrderBite, 255);
  Score(OwnerSeat, 0, bitten->SeatIndex);
  return 1;
}

// The cell count is removed only if the bomb was counted. Value becomes the carrier's seat, which
// Tick reads, and Time becomes now plus the bomb duration. kActive makes UpdateActiveItems tick
// it.
void cITEM::PickUpBomb(cPLAYER* player) {
  cGameState* game = gGameState;
  if (Counted) CountOnCell(X, Y, sMapSymCell::kItemUnit, -1);
  Counted = 0;
  Value = player->SeatIndex;
  player->CarriedBomb = Serial;
  Time = static_cast<int32_t>(game->Now() + static_cast<uint32_t>(ItemDuration(tool_kind::kTimeBomb)));
  Carried = 1;
  ActiveMark = kActive;
  game->SendOrder8(Time, WireId(), static_cast<uint8_t>(player->SeatIndex), kOrderBombPickedUp);
}

}  // namespace localserver
