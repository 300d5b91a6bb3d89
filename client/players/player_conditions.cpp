// A player's conditions as the server sets them: each setter stores the condition with its end (and the
// time copy) and gives the player the condition's look.
#include "client/players/character_banks.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/world/game_world.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"

namespace client {

namespace {

using namespace localserver;

// The effect level that ShowStateMark gives the state mark.
constexpr int32_t kHalfStrength = 128;
constexpr uint32_t kStateMarkPeriod = 100;
constexpr int32_t kMarkComaStars = 103;
// The place of a player off the board.
constexpr int32_t kOffBoardPixelX = 399920;
constexpr int32_t kOffBoardPixelY = 204959;

// A null sprite is skipped, so players without sprites can still change condition.
void Show(engine::cLAYER* sprite, bool shown) {
  if (sprite) sprite->Show(shown);
}

// Only the local player's dialogs close; an unfilled CloseDialogs entry does nothing.
void CloseDialogsOf(const cPLAYER& player) {
  if (&player == gGameWorld->LocalPlayer && gPlayerHooks.CloseDialogs) gPlayerHooks.CloseDialogs();
}

}  // namespace

// Returns at once while invisible, because SetConditionLook keeps the local player's sprites at
// half strength through their Effect and clearing it would undo that.
void cPLAYER::ClearDrawEffects() {
  if (Block.Condition == kConditionInvisible) return;
  for (engine::cLAYER* sprite : {Body, NameTag, Label, SecondMark, StateMark}) {
    if (sprite) sprite->Effect = {};
  }
}

// Like ClearDrawEffects, this does nothing while invisible, so the label and second mark then keep
// whatever visibility they had.
void cPLAYER::HideStateMarks() {
  if (Block.Condition == kConditionInvisible) return;
  ClearDrawEffects();
  for (engine::cLAYER* mark : {Label, SecondMark}) Show(mark, false);
}

// Like the other setters, it stores the end twice, in Block.ConditionEnd and ConditionEndCopy, and
// resets HitCount.
void cPLAYER::SetDriving(int32_t value) {
  Block.Condition = kConditionConstruction;
  Block.ConditionEnd = ConditionEndCopy = value;
  HitCount = 0;
  HideStateMarks();
  Show(StateMark, false);
  // 'e' shows the first frame of StateList(0), which under this condition comes from
  // kConstructionLists. 'd' is used only while lifted and not yet landing.
  SetPose(Lifted && !Landing ? 'd' : 'e');
  Show(Body, true);
}

// Invincible, road hog and hooligan: the character bank's mark at half strength in front of the body.
void cPLAYER::ShowStateMark(int32_t condition, int32_t value, uint32_t entry) {
  Block.Condition = condition;
  Block.ConditionEnd = ConditionEndCopy = value;
  HitCount = 0;
  HideStateMarks();
  SetPose(kStandingPose);
  // Each call takes the mark's picture list from the character bank again; its FrameTime is set
  // before the list goes on the sprite.
  auto* list = static_cast<engine::cPICLINK*>(BankEntry(entry));
  if (StateMark) {
    if (list) list->FrameTime = kStateMarkPeriod;
    StateMark->SetPicture(list);
    // The mark starts where the body is, or at the player's pixel position when there is no body
    // sprite.
    StateMark->X = Body ? Body->X : PixelX;
    StateMark->Y = Body ? Body->Y : PixelY;
    StateMark->Effect.Level = kHalfStrength;
    StateMark->PlaceBeside(Body, 1);
    // A bank entry that is missing leaves the mark hidden while the body is still shown.
    Show(StateMark, list != nullptr);
  }
  Show(Body, true);
}

void cPLAYER::SetInvincible(int32_t value) {
  ShowStateMark(kConditionInvincible, value, kInvincibleMark);
}

void cPLAYER::SetRoadHog(int32_t value) {
  ShowStateMark(kConditionRoadHog, value, kRoadHogMark);
}

void cPLAYER::SetHooligan(int32_t value) {
  ShowStateMark(kConditionRogue, value, kHooliganMark);
}

void cPLAYER::SetFloating(int32_t value) {
  Block.Condition = kConditionFloating;
  Block.ConditionEnd = ConditionEndCopy = value;
  HitCount = 0;
  HideStateMarks();
  Show(StateMark, false);
  SetPose(kStandingPose);
  Show(Body, true);
}

void cPLAYER::SetMissing(int32_t value) {
  // Only a character on foot that is not lifted (or is already landing) has its cell's occupancy
  // count taken down before it leaves the board.
  if (!(Lifted && !Landing) && Walk.RideState == sCharacterWalk::kOnFoot) LeaveCell();
  FinishMovement();
  Block.Condition = kConditionMissing;
  Block.ConditionEnd = ConditionEndCopy = value;
  // Lift, ride and walk state are reset so that later code sees a standing player.
  Lifted = Landing = 0;
  Walk.RideState = sCharacterWalk::kOnFoot;
  WalkCounter = 0;
  SetPose(kStandingPose);
  for (engine::cLAYER* sprite : {Body, NameTag, Label, SecondMark, StateMark}) Show(sprite, false);
  CutPendingEvents(gGameWorld->EventStamp);
  // The cell is set straight to kOffBoardCell rather than through SnapTo, and no EnterCell
  // follows, so no board cell counts the player.
  PixelX = kOffBoardPixelX;
  PixelY = kOffBoardPixelY;
  CellX = CellY = kOffBoardCell;
}

// Coma and frozen also close the local player's dialogs, raise EventsChanged, show the time-left
// label and place the camera or sprites. Unlike frozen, coma leaves HitCount as it is.
void cPLAYER::SetComa(int32_t end) {
  HideStateMarks();
  CloseDialogsOf(*this);
  Lifted = Landing = 0;
  EventsChanged = 1;
  WalkCounter = 0;
  Block.Condition = kConditionFaint;
  Block.ConditionEnd = ConditionEndCopy = end;
  SetMark(kMarkComaStars);
  // Facing & 3 picks one of four coma pictures; for example, Facing 6 gives kComaPictures + 2.
  ShowOnBody(BankEntry(kComaPictures + static_cast<uint32_t>(Facing & 3)));
  Show(Body, true);
  ShowTimeLeft();
  GodFollows(0);
  PlaceView();
}

void cPLAYER::SetSleepwalk(int32_t value) {
  Block.Condition = kConditionSleepwalk;
  Block.ConditionEnd = ConditionEndCopy = value;
  HitCount = 0;
  HideStateMarks();
  SetPose(kStandingPose);
  Show(Body, true);
  Show(StateMark, false);
  // Only the local player's automatic walk is stopped; other players keep their AutoWalkState.
  if (this == gGameWorld->LocalPlayer) Walk.AutoWalkState = 0;
  GodFollows(0);
}

void cPLAYER::SetFrozen(int32_t end) {
  HideStateMarks();
  CloseDialogsOf(*this);
  Lifted = Landing = 0;
  EventsChanged = 1;
  WalkCounter = 0;
  HitCount = 0;
  Block.Condition = kConditionFrozen;
  Block.ConditionEnd = ConditionEndCopy = end;
  Show(StateMark, false);
  ShowOnBody(BankEntry(kFrozenPictures + static_cast<uint32_t>(Facing & 3)));
  Show(Body, true);
  ShowTimeLeft();
  GodFollows(0);
  PlaceView();
}

// SetConditionLook stores kConditionInvisible, so the end is written afterwards. Remote players'
// sprites are hidden, while the local player's are kept at half strength.
void cPLAYER::SetInvisible(int32_t value) {
  HitCount = 0;
  SetConditionLook(kConditionInvisible);
  Show(StateMark, false);
  SetPose(Lifted && !Landing ? 'd' : 'e');
  Block.ConditionEnd = ConditionEndCopy = value;
}

// Resets to kConditionNone with end 0, shows only the body in the standing pose, and hides the
// name tag and every mark.
void cPLAYER::ClearCondition() {
  Block.Condition = kConditionNone;
  Block.ConditionEnd = ConditionEndCopy = 0;
  HideStateMarks();
  Show(Body, true);
  Show(NameTag, false);
  for (engine::cLAYER* mark : {Label, SecondMark, StateMark}) Show(mark, false);
  SetPose(kStandingPose);
}

// Reapplies the stored condition's look without changing its end. Conditions not listed, such as
// construction, floating or sleepwalk, change nothing here. The three state-mark cases go through
// ShowStateMark and so also reset HitCount.
void cPLAYER::RefreshConditionLook() {
  switch (Block.Condition) {
    case kConditionInvincible:
      ShowStateMark(Block.Condition, Block.ConditionEnd, kInvincibleMark);
      break;
    case kConditionRoadHog:
      ShowStateMark(Block.Condition, Block.ConditionEnd, kRoadHogMark);
      break;
    case kConditionRogue:
      ShowStateMark(Block.Condition, Block.ConditionEnd, kHooliganMark);
      break;
    case kConditionMissing:
      Show(Body, false);
      Show(NameTag, false);
      break;
    case kConditionHospital:
    case kConditionJail:
      // Hospital and jail each use one picture, not one per facing.
      ShowOnBody(BankEntry(Block.Condition == kConditionHospital ? kHospitalPicture : kJailPicture));
      for (engine::cLAYER* mark : {Label, SecondMark, StateMark}) Show(mark, false);
      break;
    case kConditionFaint:
      SetMark(kMarkComaStars);
      ShowOnBody(BankEntry(kComaPictures + static_cast<uint32_t>(Facing & 3)));
      break;
    case kConditionFrozen:
      ShowOnBody(BankEntry(kFrozenPictures + static_cast<uint32_t>(Facing & 3)));
      break;
    case kConditionInvisible:
      SetConditionLook(kConditionInvisible);
      break;
    default:
      break;
  }
}

// The local player's view follows with the camera; any other player only has its sprites placed.
void cPLAYER::PlaceView() {
  if (this == gGameWorld->LocalPlayer) {
    FollowWithCamera();
  } else {
    PlaceSprites();
  }
}

}  // namespace client
