// A character's walk over the board: the direction at each cell (the server's rule), the timed advance
// from cell to cell, the arrival on a cell with its special spot, and the jump through the remaining steps.
#include <algorithm>

#include "client/board/board_map.h"
#include "client/core/sound_bank.h"
#include "client/map/map_objects.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/object_common.h"
#include "mapdoc/walk_direction.h"

namespace client {

namespace {

// Pixels taken off the walk's remaining totals for each cell it steps across.
constexpr int32_t kStepX = mapdoc::kCellStepX;
constexpr int32_t kStepY = mapdoc::kCellStepY;
// The pick counter is reset once it is over 10 and then incremented, so it cycles through 1 to 11.
constexpr int32_t kPickCounterWrap = 10;
// A spot whose flags carry this bit acts on a character passing over it, not only on one that
// lands on it.
constexpr uint32_t kStopBit = 4;
// Picture indices above 14 make TriggerSpecialSpot return 1 with no sound and no stop.
constexpr uint32_t kLastSpotType = 14;
constexpr int32_t kSpotSound = 152;

// With no map loaded there are no open exits, which are given as a mask.
uint32_t OpenExits(int32_t x, int32_t y) {
  const cZANDMAP* map = gGameWorld->Map.get();
  return map ? map->OpenExits(x, y) : 0;
}

// Null unless the object on the cell is of the special kind.
cSPECIAL* SpotAt(int32_t x, int32_t y) {
  cZANDMAP* map = gGameWorld->Map.get();
  cMapObject* object = map ? map->ObjectAt(x, y) : nullptr;
  return object && object->Kind() == mapdoc::kKindSpecial ? static_cast<cSPECIAL*>(object) : nullptr;
}

}  // namespace

// The landing argument is nonzero when the walk ends on the cell. Types 1, 2, 4, 5 and 7 act on
// landing or when the stop bit is set. Types 8 and 9 always act. Other types up to 14 return 0. An
// acting spot that is only passed sets Stop, which halts the walk in AdvanceWalk. It also plays
// the spot sound and returns 1.
int TriggerSpecialSpot(int landing, const cSPECIAL& spot, cPLAYER& character) {
  const uint32_t type = spot.PictureIndex;
  if (type > kLastSpotType) return 1;
  bool acts = false;
  switch (type) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 7:
      acts = landing || (spot.Flags & kStopBit);
      break;
    case 8:
    case 9:
      acts = true;
      break;
    default:
      return 0;
  }
  if (!acts) return 0;
  if (!landing) character.Walk.Stop = 1;
  PlaySoundAt(kSpotSound, character.PixelX, character.PixelY);
  return 1;
}

// Each pick advances the seed once, so the sequence of directions stays in step with the server's
// as long as both make the same picks.
void cPLAYER::ChooseDirection() {
  if (Walk.PickCounter > kPickCounterWrap) Walk.PickCounter = 0;
  ++Walk.PickCounter;
  Walk.Seed = mapdoc::NextWalkSeed(Walk.Seed);
  Walk.Direction = mapdoc::ChooseForward(Walk.Seed, Facing, OpenExits(CellX, CellY));
}

void cPLAYER::ChooseDirectionBack() {
  if (Walk.PickCounter > kPickCounterWrap) Walk.PickCounter = 0;
  ++Walk.PickCounter;
  Walk.Seed = mapdoc::NextWalkSeed(Walk.Seed);
  Walk.Direction = mapdoc::ChooseBackward(Walk.Seed, Facing, Walk.PoseChange != 0, OpenExits(CellX, CellY));
}

// A reverse walk moves one way and faces the opposite way. For example, direction 1 gives facing
// (1 + 2) & 3 = 3.
void cPLAYER::ChooseWalkDirection() {
  if (Walk.MoveFlags & sCharacterWalk::kReverse) {
    ChooseDirectionBack();
    Facing = (Walk.Direction + 2) & 3;
  } else {
    ChooseDirection();
    Facing = Walk.Direction;
  }
}

// A step that would leave the map is not taken, as the server keeps its walkers on the board.
void cPLAYER::StepOneCell() {
  const int32_t x = CellX + mapdoc::kDirectionDx[Walk.Direction & 3];
  const int32_t y = CellY + mapdoc::kDirectionDy[Walk.Direction & 3];
  const cZANDMAP* map = gGameWorld->Map.get();
  if (!map || !map->Grid.Contains(x, y)) return;
  CellX = x;
  CellY = y;
  PixelX = mapdoc::CellPictureX(x);
  PixelY = mapdoc::CellPictureY(y);
}

// Returns the counter as it was. A counter that has reached 0 is refilled to kCellCounterStart.
int32_t cPLAYER::TickCellCounter() {
  const int32_t counter = Block.LevelSteps;
  if (counter == 0) Block.LevelSteps = sCharacterWalk::kCellCounterStart;
  return counter;
}

// There are three cases. On the last step the walk ends and the spot acts as a landing. On a stop
// the character stands but Walking stays set. On an acting spot that is passed, the character
// enters the cell and StoppedAtSpot is marked.
void cPLAYER::ArriveAtCell(int count) {
  cSPECIAL* spot = SpotAt(CellX, CellY);
  if (Walk.StepsLeft == 0) {
    Walk.Walking = 0;
    Walk.Stop = 0;
    Walk.PoseRefresh = 1;
    EnterCell();
    SetPose(kStandingPose);
    GodFollows(0);
    if (spot) TriggerSpecialSpot(1, *spot, *this);
  } else if (Walk.Stop) {
    EnterCell();
    SetPose(kStandingPose);
    GodFollows(0);
  } else if (spot && TriggerSpecialSpot(0, *spot, *this) == 1) {
    EnterCell();
    Walk.StoppedAtSpot = 1;
  }
  // Only a counted arrival takes a step off the level counter; the refill happens at zero.
  if (count == 1) {
    --Block.LevelSteps;
    TickCellCounter();
  }
}

// With End briefly set to 1, AdvanceWalk sees the end as passed for any clock value in the
// positive int32 range. It then covers the whole remaining total and takes every remaining step at
// once before End is restored.
void cPLAYER::RunWalkToEnd() {
  if (!Walk.Walking) return;
  const uint32_t end = Walk.End;
  Walk.End = 1;
  AdvanceWalk();
  Walk.End = end;
}

// Progress is the share of the duration that has elapsed, applied to the remaining total, minus
// what is already covered. For example, with a total of 160, a duration of 1000 and 600 ms
// elapsed, 160 × 600 / 1000 = 96 is covered. Since 96 reaches the boundary of 80, one cell is
// stepped and 16 are left for the next cell.
void cPLAYER::AdvanceWalk() {
  sCharacterWalk& walk = Walk;
  if (walk.TotalX < 0) return;
  const uint32_t now = gGameWorld->Now();
  int64_t coverX = walk.TotalX;
  int64_t coverY = walk.TotalY;
  // The signed difference keeps the test correct across clock wrap. At or after End the whole
  // remaining total is covered.
  if (static_cast<int32_t>(now - walk.End) < 0) {
    const uint32_t duration = walk.Duration ? walk.Duration : 1;
    const int64_t elapsed = static_cast<int32_t>(now - (walk.End - duration));
    coverX = int64_t{walk.TotalX} * elapsed / duration - walk.CoveredX;
    coverY = int64_t{walk.TotalY} * elapsed / duration - walk.CoveredY;
  }
  while (coverX >= walk.ToBoundaryX && walk.StepsLeft > 0) {
    coverX -= walk.ToBoundaryX;
    coverY -= walk.ToBoundaryY;
    --walk.StepsLeft;
    walk.TotalX -= kStepX;
    walk.TotalY -= kStepY;
    StepOneCell();
    walk.StartPixelX = PixelX;
    walk.StartPixelY = PixelY;
    ArriveAtCell(1);
    walk.CoveredX = walk.CoveredY = 0;
    walk.ToBoundaryX = kStepX;
    walk.ToBoundaryY = kStepY;
    // A stop ends the frame on this cell, and StepsLeft keeps the steps not taken.
    if (walk.Stop == 1) {
      SetPose(kStandingPose);
      GodFollows(0);
      return;
    }
    if (walk.StepsLeft > 0) {
      ChooseWalkDirection();
      SetFacing(Facing);
    }
    // From here on, the next frame's share is measured from this step's time over what is left
    // until End.
    const int32_t left = static_cast<int32_t>(walk.End - now);
    walk.Duration = left > 0 ? static_cast<uint32_t>(left) : 1u;
  }
  // Partial progress within a cell never passes the boundary, and Y is never negative.
  if (walk.StepsLeft > 0 && coverX > 0) {
    coverX = std::min<int64_t>(coverX, walk.ToBoundaryX);
    coverY = std::min<int64_t>(std::max<int64_t>(coverY, 0), walk.ToBoundaryY);
    walk.ToBoundaryX -= static_cast<int32_t>(coverX);
    walk.ToBoundaryY -= static_cast<int32_t>(coverY);
    walk.CoveredX += static_cast<int32_t>(coverX);
    walk.CoveredY += static_cast<int32_t>(coverY);
    // Direction 0 moves +x and -y, 1 moves +x and +y, 2 moves -x and +y, and 3 moves -x and -y.
    const int32_t d = walk.Direction & 3;
    PixelX = walk.StartPixelX + (d == 0 || d == 1 ? walk.CoveredX : -walk.CoveredX);
    PixelY = walk.StartPixelY + (d == 1 || d == 2 ? walk.CoveredY : -walk.CoveredY);
  }
  if (this == gGameWorld->LocalPlayer) FollowWithCamera();
}

// All remaining steps are taken with no pixel motion and no ArriveAtCell, so no spot acts.
// Directions are still picked so that the seed keeps pace, and the level counter still ticks once
// per step.
void cPLAYER::JumpRemainingSteps() {
  while (Walk.StepsLeft > 0) {
    ChooseWalkDirection();
    StepOneCell();
    --Block.LevelSteps;
    TickCellCounter();
    --Walk.StepsLeft;
  }
}

}  // namespace client
