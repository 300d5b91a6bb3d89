// A character's walk on the board: the fields the walk events set and the per-frame walk advances, with
// its stamina and the executor's flags.
#pragma once

#include <array>
#include <cstdint>

namespace client {

struct sCharacterWalk {
  // Move flags: bit 0 stop at once, bit 1 jump, bit 2 reverse; 16 fate, 32 turn on the spot.
  static constexpr int32_t kStopAtOnce = 1;
  static constexpr int32_t kJump = 2;
  static constexpr int32_t kReverse = 4;
  static constexpr int32_t kFate = 16;
  static constexpr int32_t kTurnOnSpot = 32;
  // Ride states.
  static constexpr int32_t kOnFoot = -1;
  static constexpr int32_t kJumping = 2;
  static constexpr int32_t kMovedByItem = 64;
  static constexpr int32_t kRiding = 128;
  static constexpr int32_t kCellCounterStart = 40;
  // The automatic-walk condition and its states: next walk due, move command sent, walk over.
  static constexpr int32_t kAutoWalkCondition = 8;
  static constexpr int32_t kAutoWalkDue = 0;
  static constexpr int32_t kAutoWalkSent = 10;
  static constexpr int32_t kAutoWalkOver = 20;
  static constexpr int32_t kAutoWalkOff = -1;

  int32_t Walking = 0;
  int32_t Stop = 0;
  int32_t PoseChange = 0;
  int32_t JumpFlag = 0;
  int32_t Moved = 0;
  int32_t MoveFlags = 0;
  int32_t StepsLeft = 0;
  int32_t Done = 0;
  int32_t WalkEndFlag = 0;
  int32_t PoseRefresh = 0;
  int32_t StoppedAtSpot = 0;
  uint32_t Start = 0;
  uint32_t End = 0;
  uint32_t Duration = 1;
  // Pixels of the remaining steps, covered since the last cell, left to the next cell boundary.
  int32_t TotalX = -1;
  int32_t TotalY = -1;
  int32_t CoveredX = 0;
  int32_t CoveredY = 0;
  int32_t ToBoundaryX = 80;
  int32_t ToBoundaryY = 41;
  int32_t StartPixelX = 0;
  int32_t StartPixelY = 0;
  int32_t Direction = 0;
  uint32_t Seed = 0;
  int32_t PickCounter = 0;
  int32_t RideState = kOnFoot;
  // The item ridden (ride state kRiding), 0 none.
  int32_t RideItem = 0;
  int32_t JumpPhase = -1;
  int32_t TargetY = 0;
  // The move cards of the last walk, as the command panel shows them, and the last drawn value.
  std::array<int32_t, 3> CardsShown{-1, -1, -1};
  int32_t LastDrawn = 99;
  int32_t FateOutcome = 0;
  // Stamina regeneration per second and the clock of its last tick.
  int32_t StaminaRate = 0;
  uint32_t StaminaTick = 0;
  // Executor and turn flags.
  int32_t DialogFree = 1;
  int32_t PendingContinue = 0;
  int32_t Carried = 0;
  int32_t AutoWalkState = -1;
  int32_t AutoWalksLeft = 0;
};

}  // namespace client
