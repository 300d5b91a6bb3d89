// The walk events: the move cards a walk was started with, the timing of its steps, and the continue
// request a walk stopped on the way sends.
#include "client/players/character_walk_events.h"

#include <array>
#include <cstdlib>

#include "client/core/shell_state.h"
#include "client/players/event_kinds.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/world/game_world.h"
#include "localserver/cards/move_cards.h"
#include "localserver/protocol/board_command_codes.h"
#include "localserver/world/rule_tables.h"

namespace client {

namespace {

constexpr int32_t kPixelsPerStepX = 80;
constexpr int32_t kPixelsPerStepY = 41;
constexpr uint8_t kSeatOffset = 10;
constexpr uint8_t kClockSeatBase = localserver::sClockSync::kServerClockCode;
constexpr int64_t kNetworkDrift = 250;
constexpr int64_t kLocalDrift = 100;

// Server times in orders are on the world's clock: the clock sync keeps the two on one base.
uint32_t LocalTime(int32_t serverTime) {
  return static_cast<uint32_t>(serverTime);
}

// The local character's walk tells how far the clocks are apart: its end against its steps' time. Over the
// network a clock record goes out past 250 ms; on the local server past 100 ms once the game was paused.
void CheckWalkClock(const cPLAYER& character) {
  cGameWorld& world = *gGameWorld;
  if (&character != world.LocalPlayer) return;
  const sCharacterWalk& walk = character.Walk;
  const uint32_t stepsTime =
      static_cast<uint32_t>(walk.StepsLeft) * static_cast<uint32_t>(localserver::kStepMilliseconds);
  const int64_t drift = std::abs(int64_t{static_cast<int32_t>(walk.End - stepsTime - walk.Start)});
  const auto code = static_cast<uint8_t>(kClockSeatBase + character.Seat);
  if (gTransportMode == kTransportLan || gTransportMode == kTransportLobby) {
    if (drift <= kNetworkDrift) return;
    localserver::sClockSync& sync = world.Messages.ClockSync;
    sync.SenderValue = static_cast<int32_t>(world.Now());
    sync.SyncCode = code;
    if (gPlayerHooks.SendWorldBlock) gPlayerHooks.SendWorldBlock(localserver::sClockSync::kKind);
  } else if (gTransportMode == kTransportLocal && world.PauseStart != 0 && drift > kLocalDrift) {
    localserver::sClockSync sync{static_cast<int32_t>(world.Now()), world.GameStartTime, code, 0};
    if (gPlayerHooks.SendToLocalServer) gPlayerHooks.SendToLocalServer(localserver::sClockSync::kKind, &sync);
  }
}

// Only a walk that ends on a cell again takes the character off the one it stands on.
bool LeavesCellOnMove(const sCharacterWalk& walk) {
  if (!walk.Walking) return false;
  const int32_t flags = walk.MoveFlags;
  if (flags == 0 || flags == sCharacterWalk::kReverse) return walk.Moved != 0;
  if (flags & sCharacterWalk::kStopAtOnce) return true;
  if (flags == sCharacterWalk::kFate || flags == sCharacterWalk::kTurnOnSpot) return false;
  if (!(flags & sCharacterWalk::kJump)) return false;
  return walk.Moved != 0;
}

void LeaveCell(cPLAYER& character) {
  if (LeavesCellOnMove(character.Walk)) character.LeaveCell();
}

// The walk's timing from its start to its end and the pixels of its steps.
void TimeWalk(sCharacterWalk& walk, int32_t pixelX, int32_t pixelY) {
  const int32_t span = static_cast<int32_t>(walk.End - walk.Start);
  walk.Duration = span > 0 || (walk.MoveFlags & sCharacterWalk::kJump) ? static_cast<uint32_t>(span) : 1u;
  if (walk.Duration == 0) walk.Duration = 1;
  walk.ToBoundaryX = kPixelsPerStepX;
  walk.ToBoundaryY = kPixelsPerStepY;
  walk.TotalX = walk.StepsLeft * kPixelsPerStepX;
  walk.TotalY = walk.StepsLeft * kPixelsPerStepY;
  walk.CoveredX = walk.CoveredY = 0;
  walk.StartPixelX = pixelX;
  walk.StartPixelY = pixelY;
}

}  // namespace

bool PlayWalkWithCards(cPLAYER& character, sCharacterEvent& node) {
  cGameWorld& world = *gGameWorld;
  sCharacterWalk& walk = character.Walk;
  const std::array<int8_t, 3> played{static_cast<int8_t>(node.D & 0xFF), static_cast<int8_t>(node.F3),
                                     static_cast<int8_t>(node.F4)};
  const localserver::sMoveCardResult cards =
      localserver::EvaluateMoveCards(played, static_cast<uint32_t>(node.E));
  for (int8_t card : played) {
    if (card >= 0 && card < localserver::kStepCardKinds)
      localserver::CountMoveCardPlayed(world.MoveCards[static_cast<size_t>(card)], world.RuleMode != 0);
  }
  walk.CardsShown = cards.Shown;
  walk.LastDrawn = cards.LastDrawn;
  if (cards.FateOutcome >= 0) walk.FateOutcome = cards.FateOutcome;
  walk.MoveFlags = cards.Flags;
  walk.StepsLeft = cards.Steps;
  walk.Moved = cards.Moved;
  if (character.PixelX != node.X || character.PixelY != node.Y) character.SnapTo(node.X, node.Y);
  if (walk.StepsLeft > 0 && !(walk.MoveFlags & sCharacterWalk::kJump)) character.GodFollows(1);
  if (walk.MoveFlags == sCharacterWalk::kReverse && walk.StepsLeft == 0 && !walk.Moved) {
    walk.MoveFlags = sCharacterWalk::kTurnOnSpot;
  }
  walk.Walking = 1;
  walk.PoseChange = 1;
  walk.Seed = static_cast<uint32_t>(node.E);
  walk.PickCounter = 0;
  walk.Start = world.Now();
  walk.End = walk.Start;
  if (walk.StepsLeft > 0) walk.End = LocalTime(node.C);
  if (walk.MoveFlags & sCharacterWalk::kJump) walk.JumpFlag = 1;
  CheckWalkClock(character);
  TimeWalk(walk, character.PixelX, character.PixelY);
  LeaveCell(character);
  character.HitCount = 0;
  CloseMenusOfLocal(character);
  return false;
}

bool PlayWalkSteps(cPLAYER& character, sCharacterEvent& node) {
  sCharacterWalk& walk = character.Walk;
  walk.Start = gGameWorld->Now();
  walk.End = LocalTime(node.C);
  walk.Stop = 0;
  walk.StepsLeft = node.D;
  if (walk.StepsLeft > 0) character.SetPose(cPLAYER::kWalkingPose);
  walk.PoseChange = 1;
  TimeWalk(walk, character.PixelX, character.PixelY);
  LeaveCell(character);
  character.HitCount = 0;
  return false;
}

bool PlayWalkFinished(cPLAYER& character, sCharacterEvent&) {
  cGameWorld& world = *gGameWorld;
  sCharacterWalk& walk = character.Walk;
  // The executor finishes the node once the continue is sent, so that nothing routed meanwhile takes it.
  if (!walk.Walking) walk.WalkEndFlag = 0;
  const bool computerHere = character.Block.ComputerFlag == 1 && character.HostedHere();
  const bool localHuman = &character == world.LocalPlayer && character.Block.ComputerFlag != 1;
  const bool continues = walk.PendingContinue == 1 && walk.Stop == 1;
  if ((computerHere || localHuman) && continues) {
    localserver::sCheckedRequest19& command = world.Messages.PlayerCommand;
    command.PixelX = static_cast<int16_t>(character.PixelX);
    command.PixelY = static_cast<int16_t>(character.PixelY);
    command.MustBeZero = 0;
    command.SeatPlus10 = static_cast<uint8_t>(character.Seat + kSeatOffset);
    command.Command = localserver::kCommandContinue;
    command.Slots[0] = static_cast<int8_t>(walk.StepsLeft);
    if (gPlayerHooks.SendWorldBlock) gPlayerHooks.SendWorldBlock(localserver::sCheckedRequest19::kKind);
    walk.PendingContinue = 0;
  } else if (computerHere) {
    ResetComputerTurn(character);
  }
  return false;
}

}  // namespace client
