// The per-frame driver of the characters: the stamina gauge, the first pass (urgent heads, walks and
// jumps), the second pass (the event lists by how each character stands), and the sprites.
#include <algorithm>

#include "client/board/floating_texts.h"
#include "client/core/sound_bank.h"
#include "client/players/event_kinds.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "localserver/protocol/board_order_codes.h"
#include "mapdoc/map_grid.h"

namespace client {

namespace {

// TickStamina clamps Energy to this cap. While Energy sits at the cap, the stamina clock is kept
// at the current time, so no stored-up seconds are added once it drops.
constexpr int32_t kStaminaCap = 255;
constexpr int32_t kJumpSound = 26;
// Jump phases: rising, raised, hidden in the air, setting down, falling, landed.
constexpr int32_t kJumpRise = 5;
constexpr int32_t kJumpRaised = 10;
constexpr int32_t kJumpHidden = 15;
constexpr int32_t kJumpSetDown = 20;
constexpr int32_t kJumpFalling = 25;
constexpr int32_t kJumpLanded = 30;
// The rise lifts the character kRisePerFrame pixels a frame until it stands kRiseLimit above
// TargetY: 20 / 4 gives five frames, and the fade-out starts on the sixth.
constexpr int32_t kRiseLimit = 20;
constexpr int32_t kRisePerFrame = 4;
constexpr char kLandingPose = 'f';
// The body fades out as it rises and in as it sets down; the effect hides or keeps the body at its end.
constexpr int32_t kJumpFlashRate = 32;
constexpr uint32_t kJumpFlashUp = engine::kFlashOut | engine::kFlashStop;
constexpr uint32_t kJumpFlashDown = engine::kFlashIn | engine::kFlashStop;
// A LabelState of this value keeps Done unset when a plain walk ends, so whatever holds the label
// still sees the walk as unfinished.
constexpr int32_t kLabelHoldsWalkEnd = 99;

void ShowBody(engine::cLAYER* body, bool show) {
  if (body) body->Show(show);
}

void StartBodyFlash(engine::cLAYER* body, uint32_t mode) {
  if (body) body->SetFlash(kJumpFlashRate, mode, body->Content, nullptr);
}

// A character without a body has no effect to wait for.
bool BodyFlashOver(const engine::cLAYER* body) {
  return !body || (body->State & engine::kLayerDone);
}

// These slot values hold the computer player's thinking back while any move-card slot has them.
constexpr int32_t kStepSlotPending = 15;
constexpr int32_t kStepSlotEmpty = -122;

// The local character's automatic walks: the next one's move command, then the next once the last is over.
void AutoWalkStep(cPLAYER& character) {
  sCharacterWalk& walk = character.Walk;
  // If the character's condition changes away from the auto-walk one, the automatic walking is
  // dropped at once, whatever state it was in.
  if (character.Block.Condition != sCharacterWalk::kAutoWalkCondition) {
    walk.AutoWalkState = sCharacterWalk::kAutoWalkOff;
  } else if (walk.AutoWalkState == sCharacterWalk::kAutoWalkDue) {
    if (gPlayerHooks.SendMoveCommand) gPlayerHooks.SendMoveCommand(&character);
    walk.AutoWalkState = sCharacterWalk::kAutoWalkSent;
  } else if (walk.AutoWalkState == sCharacterWalk::kAutoWalkOver && !character.Events.ActiveHead() &&
             walk.DialogFree == 1) {
    // The next automatic walk is made due only after the last is over, no event is active and
    // DialogFree is 1.
    walk.AutoWalkState =
        walk.AutoWalksLeft <= 0 ? sCharacterWalk::kAutoWalkOff : sCharacterWalk::kAutoWalkDue;
  }
}

// A computer player hosted here thinks while none of its move-card slots waits for a card.
void ThinkingStep(cPLAYER& character) {
  if (!character.HostedHere() || !gPlayerHooks.Think) return;
  for (int32_t slot : character.Block.StepSlots) {
    if (slot == kStepSlotPending || slot == kStepSlotEmpty) return;
  }
  gPlayerHooks.Think(&character, gGameWorld->Now());
}

bool IsRelease(const sCharacterEvent* node) {
  return node && (node->Kind == localserver::kOrderHospitalEnds || node->Kind == localserver::kOrderJailEnds);
}

void EventPass(cPLAYER& character) {
  sCharacterEvent* head = character.Events.ActiveHead();
  sCharacterWalk& walk = character.Walk;
  // A stopped character still runs its events; only its walking is skipped in the first pass.
  if (walk.Stop == 1) {
    if (head) character.ExecuteEvents();
    return;
  }
  // A carried character runs no events here. It is only snapped onto its cell's picture when the
  // head, or the order after a leading "stands" order, ends a hospital or jail stay.
  if (walk.Carried) {
    const bool release =
        IsRelease(head) || (head && head->Kind == localserver::kOrderStands && IsRelease(head->Next));
    if (release)
      character.SnapTo(mapdoc::CellPictureX(character.CellX), mapdoc::CellPictureY(character.CellY));
    return;
  }
  if (walk.RideState == sCharacterWalk::kOnFoot || walk.RideState == sCharacterWalk::kMovedByItem) {
    // Events wait until the walk ends or the item stops moving the character; an idle character
    // with no events gets its thinking step instead.
    if (walk.Walking || walk.RideState == sCharacterWalk::kMovedByItem) return;
    if (head) {
      character.ExecuteEvents();
    } else {
      ThinkingStep(character);
    }
  } else if (walk.RideState == sCharacterWalk::kRiding && head) {
    if (head->IsSequenced()) {
      character.ExecuteEvents();
    } else {
      // While riding, an event that is not sequenced cuts the pending events rather than running.
      character.CutPendingEvents(-1);
    }
  }
}

}  // namespace

// Stamina grows only in whole seconds. The clock advances by those seconds alone, so the leftover
// milliseconds count toward the next gain. Example: Energy 100, StaminaRate 3, 2500 ms elapsed
// gives 2 seconds, so Energy becomes 106 and the tick moves 2000 ms on, keeping 500 ms.
void cPLAYER::TickStamina(uint32_t now) {
  if (Block.Energy >= kStaminaCap) {
    Block.Energy = kStaminaCap;
    Walk.StaminaTick = now;
    return;
  }
  const uint32_t seconds = (now - Walk.StaminaTick) / 1000;
  if (seconds == 0) return;
  // The sum is done in 64 bits so that a long gap or a high rate cannot overflow before the clamp.
  const int64_t stamina = int64_t{Block.Energy} + int64_t{seconds} * Walk.StaminaRate;
  Block.Energy = static_cast<int32_t>(stamina > kStaminaCap ? kStaminaCap : stamina);
  Walk.StaminaTick += seconds * 1000;
}

void cPLAYER::StopWalking() {
  Walk.Walking = 0;
  Walk.PoseRefresh = 1;
  Walk.WalkEndFlag = 0;
}

void cPLAYER::WalkFrame() {
  sCharacterWalk& walk = Walk;
  const int32_t flags = walk.MoveFlags;
  // Any move flag other than none or kReverse ends the walk's frame here and marks it Done.
  if (flags != 0 && flags != sCharacterWalk::kReverse) {
    if (flags & sCharacterWalk::kStopAtOnce) {
      StopWalking();
      walk.StepsLeft = 0;
      ChooseWalkDirection();
      SetFacing(Facing);
      // The pixel position is divided by the cell step, plus one, to give the cell whose picture
      // position the character is snapped onto.
      SnapTo(mapdoc::CellPictureX(PixelX / mapdoc::kCellStepX + 1),
             mapdoc::CellPictureY(PixelY / mapdoc::kCellStepY + 1));
      EnterCell();
      if (this == gGameWorld->LocalPlayer) FollowWithCamera();
      SetPose(kStandingPose);
    } else if (flags == sCharacterWalk::kFate || flags == sCharacterWalk::kTurnOnSpot) {
      StopWalking();
      if (flags == sCharacterWalk::kFate) walk.StepsLeft = 0;
    } else if (flags & sCharacterWalk::kJump) {
      if (!walk.Moved) {
        StopWalking();
      } else if (walk.StepsLeft > 0) {
        // A jump with steps left becomes a jumping ride. TargetY keeps the ground line that the
        // rise and the set-down are measured from.
        walk.RideState = sCharacterWalk::kJumping;
        walk.JumpPhase = kJumpRise;
        walk.TargetY = PixelY;
      } else {
        StopWalking();
        ArriveAtCell(0);
        walk.Moved = 0;
      }
    }
    walk.Done = 1;
    return;
  }
  if (!walk.Moved) {
    StopWalking();
    walk.Done = 1;
    return;
  }
  if (walk.StepsLeft > 0) {
    if (walk.PoseChange) {
      SetPose(kWalkingPose);
      ChooseWalkDirection();
      SetFacing(Facing);
      walk.PoseChange = 0;
    }
    AdvanceWalk();
    return;
  }
  // A finished walk lands on its cell and stops.
  if (LabelState != kLabelHoldsWalkEnd) walk.Done = 1;
  ArriveAtCell(0);
  StopWalking();
}

// The landing pose's jump goes through the remaining steps first and lands on the cell they end on.
void cPLAYER::LandJump(bool withPose) {
  if (withPose) {
    ShowBody(Body, true);
    SetPose(kLandingPose);
    PixelY = Walk.TargetY;
    JumpRemainingSteps();
    Walk.TargetY = PixelY;
  }
  PixelY = Walk.TargetY;
  ArriveAtCell(0);
  if (this == gGameWorld->LocalPlayer) FollowWithCamera();
  Walk.RideState = sCharacterWalk::kOnFoot;
  Walk.JumpPhase = -1;
}

// The character is placed `height` pixels above the landing cell's ground line and faded back in,
// then falls in the falling phase.
void cPLAYER::SetDownJump(int32_t height) {
  PixelY = Walk.TargetY;
  JumpRemainingSteps();
  Walk.TargetY = PixelY;
  PixelY = Walk.TargetY - height;
  if (this == gGameWorld->LocalPlayer) FollowWithCamera();
  ShowBody(Body, true);
  StartBodyFlash(Body, kJumpFlashDown);
  Walk.JumpPhase = kJumpSetDown;
}

// Elapsed and total time are taken as signed 32-bit differences, so they stay correct across the
// clock's wrap. The first half of the jump's time goes up and the second half comes down. Example:
// Start 1000 and End 2000 give whole 1000 and half 500, so at now 1700 the jump is past its
// midpoint.
void cPLAYER::JumpFrame(uint32_t now) {
  sCharacterWalk& walk = Walk;
  const int64_t elapsed = static_cast<int32_t>(now - walk.Start);
  const int64_t whole = static_cast<int32_t>(walk.End - walk.Start);
  const int64_t half = whole / 2;
  const bool landed = elapsed >= whole;
  switch (walk.JumpPhase) {
    case kJumpRise:
      if (walk.JumpFlag) {
        PlaySoundAt(kJumpSound, PixelX, PixelY);
        walk.JumpFlag = 0;
      }
      if (elapsed < half) {
        if (walk.TargetY - PixelY < kRiseLimit) {
          PixelY -= kRisePerFrame;
        } else {
          StartBodyFlash(Body, kJumpFlashUp);
          walk.JumpPhase = kJumpRaised;
        }
      } else if (landed) {
        LandJump(true);
      } else {
        SetDownJump(kRiseLimit);
      }
      break;
    case kJumpRaised:
      if (elapsed < half) {
        if (BodyFlashOver(Body)) {
          ShowBody(Body, false);
          walk.JumpPhase = kJumpHidden;
        }
      } else if (landed) {
        LandJump(true);
      } else {
        SetDownJump(kRiseLimit);
      }
      break;
    case kJumpHidden:
      // The hidden phase lasts one frame: before the midpoint or after the end it lands with the
      // landing pose, otherwise it sets down from four pixels up.
      if (elapsed < half || landed) {
        LandJump(true);
      } else {
        SetDownJump(kRisePerFrame);
      }
      break;
    case kJumpSetDown:
      if (elapsed < half || landed) {
        LandJump(false);
      } else if (BodyFlashOver(Body)) {
        walk.JumpPhase = kJumpFalling;
      }
      break;
    case kJumpFalling:
      // The fall comes down four pixels a frame, clamped to TargetY, and then rests in the landed
      // phase until the time ends.
      if (elapsed >= half || landed) {
        LandJump(false);
      } else if (PixelY < walk.TargetY) {
        PixelY = std::min(PixelY + kRisePerFrame, walk.TargetY);
      } else {
        walk.JumpPhase = kJumpLanded;
      }
      break;
    default:
      if (landed) LandJump(false);
      break;
  }
}

// Every character finishes its stamina, urgent events and movement before any character's event
// lists run, and sprites are placed only after both passes.
void UpdateCharacters() {
  cGameWorld& world = *gGameWorld;
  const uint32_t now = world.Now();
  for (cPLAYER* character = world.Players.Head(); character; character = character->Next()) {
    character->TickStamina(now);
    if (character == world.LocalPlayer) AutoWalkStep(*character);
    const int skipWalk = character->RunUrgentEvent();
    sCharacterWalk& walk = character->Walk;
    if (!skipWalk && !walk.Stop) {
      if (walk.RideState == sCharacterWalk::kOnFoot && walk.Walking) {
        character->WalkFrame();
      } else if (walk.RideState == sCharacterWalk::kJumping) {
        character->JumpFrame(now);
      }
    }
    // A MarkEnd of 0 means there is no mark. The signed difference hides the second mark once its
    // end time is reached, even across the clock's wrap.
    if (character->MarkEnd && static_cast<int32_t>(now - static_cast<uint32_t>(character->MarkEnd)) >= 0) {
      character->MarkEnd = 0;
      if (character->SecondMark) character->SecondMark->Show(false);
    }
  }
  for (cPLAYER* character = world.Players.Head(); character; character = character->Next())
    EventPass(*character);
  for (cPLAYER* character = world.Players.Head(); character; character = character->Next())
    character->PlaceSprites();
  // The floating numbers and money texts tick after the sprites each frame.
  TickFloatingNumbers();
  TickMoneyFloats();
}

}  // namespace client
