// How a player looks on the board: its sprites, facing, poses, condition looks, marks, time-left text and
// name tag.
#include <cstdio>
#include <cstring>

#include "client/board/board_npc.h"
#include "client/board/board_view.h"
#include "client/core/shell_state.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

using localserver::kConditionConstruction;
using localserver::kConditionFaint;
using localserver::kConditionFloating;
using localserver::kConditionFrozen;
using localserver::kConditionHospital;
using localserver::kConditionInvisible;
using localserver::kConditionJail;
using localserver::kConditionSleepwalk;
using localserver::kGodDeath;
using localserver::kVehicleCar;
using localserver::kVehicleMotorbike;

// The bit in MotionFlags that keeps facing changes and walking from making the god follow.
constexpr uint8_t kRiding = 0x02;
// The effect level for the local player's sprites while invisible.
constexpr int32_t kHalfStrength = 128;

// Sounds: steps of the construction vehicle, the motorbike and the car; the acts.
constexpr int32_t kConstructionStepSound = 25;
// The step sounds of the motorbike and the car, which SetPose plays in place of the character's
// own step sound.
constexpr int32_t kMotorbikeStepSound = 23;
constexpr int32_t kCarStepSound = 24;
constexpr int32_t kActSound = 53;

// Event animation entries: the hit star (a frame per facing) and the coma stars.
constexpr uint32_t kHitStarEntry = 71;
constexpr uint32_t kComaStarsEntry = 72;
constexpr uint32_t kHitStarMs = 200;
constexpr uint32_t kHitTextMs = 1000;
// The label stands right of the body and above it; its states that count the time left down.
constexpr int32_t kLabelX = 50;
constexpr int32_t kLabelY = -41;
constexpr int32_t kLabelCountdown = 103;
constexpr int32_t kLabelCountdownAfterTimer = 104;

// Mark codes.
constexpr int32_t kMarkHitStar = 7;
constexpr int32_t kMarkComaStars = 103;
constexpr int32_t kMarkHitText = 104;

// A null sprite is skipped, so players whose sprites were never made still work.
void Show(engine::cLAYER* sprite, bool shown) {
  if (sprite) sprite->Show(shown);
}

// Gives frame 0 of a picture list, or null when the list is null.
void* FirstFrame(void* list) {
  auto* links = static_cast<engine::cPICLINK*>(list);
  return links ? static_cast<void*>(links->Frame(0)) : nullptr;
}

}  // namespace

// Acts only when the player's god index is in range and that god's actor is held by this seat; the
// follow value is passed on unchanged.
void cPLAYER::GodFollows(int follow) {
  if (Block.God < 0 || Block.God >= kGodActors) return;
  cNPC* actor = gGameWorld->GodActors[static_cast<size_t>(Block.God)];
  if (actor && actor->Holder == Seat) actor->Follow(follow);
}

// Looks: 0 the walking list, 1 the second standing look.
void* cPLAYER::StateList(uint32_t look) {
  // Facing & 3 picks one of four entries in each list group; for example, a motorbike facing 3
  // gives kMotorbikeLists + 3.
  const uint32_t facing = static_cast<uint32_t>(Facing & 3);
  uint32_t first = kWalkLists;
  switch (Block.Condition) {
    case kConditionConstruction:
      first = kConstructionLists;
      break;
    case kConditionSleepwalk:
      first = kSleepwalkLists;
      break;
    case kConditionFloating:
      first = kFloatingLists;
      break;
    default:
      // Outside the three listed conditions the vehicle decides, and look 1 only swaps the plain
      // walking lists, never the vehicle lists.
      first = Block.Vehicle == kVehicleMotorbike ? kMotorbikeLists
              : Block.Vehicle == kVehicleCar     ? kCarLists
                                                 : kWalkLists;
      if (look == 1 && first == kWalkLists) first = kSecondLookLists;
      break;
  }
  return BankEntry(first + facing);
}

void cPLAYER::ShowOnBody(void* picture) {
  if (Body && picture) Body->SetPicture(picture);
}

// Bank blocks whose tag is not a picture link are freed and treated as missing. Whatever results,
// a list or null, replaces the block that eventPicture_ holds, so the previous event list is
// released.
engine::cPICLINK* cPLAYER::TakeEventList(uint32_t entry) {
  void* block =
      gEventAnimBank ? gEventAnimBank->GetEntry(entry, engine::kBankUnpack | engine::kBankConvert) : nullptr;
  auto* list = block && engine::BlockTag(block, engine::BlockSize(block)) == engine::kPicLinkTag
                   ? static_cast<engine::cPICLINK*>(block)
                   : nullptr;
  if (block && !list) engine::FreeBankEntry(block);
  eventPicture_.Block.reset(list);
  // Without a state mark sprite the list is still kept and returned, just not shown.
  if (!StateMark) return list;
  StateMark->SetPicture(list);
  StateMark->X = PixelX;
  StateMark->Y = PixelY;
  Show(StateMark, list != nullptr);
  return list;
}

void cPLAYER::SetupSprites() {
  // Deposit and cash are added in 64 bits before taking a tenth; for example, 5000 and 3000 give
  // 800.
  OpeningWealth = static_cast<int32_t>((int64_t{Block.Deposit} + Block.Cash) / 10);
  ControlId = Id;
  Seat = Id - kPlayerIdBase;
  // The identity fields are set on every call, but the sprites are made only once. With no board
  // task, or when Body already exists, the call stops here.
  if (!gBoardTask || Body) return;
  Body = gBoardTask->NewLayer();
  NameTag = gBoardTask->NewLayer();
  Label = gBoardTask->NewLayer();
  SecondMark = gBoardTask->NewLayer();
  StateMark = gBoardTask->NewLayer();
  if (Body) {
    Body->ControlId = static_cast<uint32_t>(ControlId);
    Body->X = PixelX;
    Body->Y = PixelY;
    ShowOnBody(FirstFrame(StateList(0)));
  }
  for (engine::cLAYER* mark : {Label, SecondMark, StateMark}) Show(mark, false);
  // A character beside the view's edge is cut there: on a screen larger than the view nothing of it stands
  // on the backdrop.
  for (engine::cLAYER* sprite : {Body, NameTag, Label, SecondMark, StateMark}) ClipToBoardView(sprite);
}

void cPLAYER::SetupNameTag() {
  // The second colour follows the team colour of Block.Colour.
  NameTagStyle = engine::sTextStyle{12, 12, 0, 0, engine::kStyleSecond, 0, 0, 0, 0, 0, 0, 0, 0};
  NameTagStyle.Color2 = static_cast<int32_t>(TeamColour(Block.Colour));
  NameTagStyle.Color3 = 0xF7F7F7;
  // The team is shown one-based in brackets before the name; team 0 gives the prefix "[1]".
  std::snprintf(NameTagText, sizeof NameTagText, "[%lld]%s", static_cast<long long>(Block.Team) + 1, Name);
  if (!NameTag) return;
  // The tag stands 50 pixels right of the player's pixel position and 53 above it.
  NameTag->SetText(PixelX + 50, PixelY - 53, NameTagText);
  NameTag->NormalStyle = &NameTagStyle;
  NameTag->PlaceBeside(Body, 1);
  // Shown only while the player looks around the board, which places it beside the body in the view.
  NameTag->Show(false);
}

void cPLAYER::SetFacing(int32_t facing) {
  // Facing is kept within 0..3; for example, 5 becomes 1.
  Facing = facing & 3;
  ShowOnBody(FirstFrame(StateList(0)));
  // The god follows only when it is not the death god and the player is walking and not riding.
  if (Block.God >= 0 && Block.God != kGodDeath && WalkCounter > 0 && !(MotionFlags & kRiding)) GodFollows(1);
}

void cPLAYER::SetPose(char letter) {
  // The step sound is the character index plus 1, unless construction, the motorbike or the car
  // overrides it. The body takes the whole list rather than its first frame.
  if (letter == kWalkingPose) {
    int32_t sound = static_cast<int32_t>(static_cast<uint32_t>(Block.CharacterIndex) + 1);
    if (Block.Condition == kConditionConstruction) {
      sound = kConstructionStepSound;
    } else if (Block.Vehicle == kVehicleMotorbike) {
      sound = kMotorbikeStepSound;
    } else if (Block.Vehicle == kVehicleCar) {
      sound = kCarStepSound;
    }
    PlaySoundAt(sound, PixelX, PixelY);
    ShowOnBody(StateList(0));
    if (WalkCounter > 0 && !(MotionFlags & kRiding) && !Landing) GodFollows(1);
  } else if (letter == 'e' || letter == 'f') {
    ShowOnBody(FirstFrame(StateList(letter == 'f' ? 1 : 0)));
    GodFollows(0);
  } else if (letter >= 'z' && letter <= '}') {
    auto* list = static_cast<engine::cPICLINK*>(BankEntry(kActLists + static_cast<uint32_t>(letter - 'z')));
    if (list) list->SetPlayMode(0x90);
    ShowOnBody(list);
    PlaySoundAt(kActSound, PixelX, PixelY);
  }
}

// Any value other than 1 does nothing.
void cPLAYER::ShowComaPose(int show) {
  if (show != 1) return;
  ShowOnBody(BankEntry(kComaPictures + static_cast<uint32_t>(Facing & 3)));
  Show(Body, true);
  Show(Label, true);
  Show(StateMark, false);
  GodFollows(-1);
}

// The condition is stored first for every value. Only faint adds to HitCount; conditions other
// than faint, frozen and invisible change nothing more.
void cPLAYER::SetConditionLook(int32_t condition) {
  Block.Condition = condition;
  if (condition == kConditionFaint) {
    ++HitCount;
    SetMark(kMarkComaStars);
    ShowOnBody(BankEntry(kComaPictures + static_cast<uint32_t>(Facing & 3)));
  } else if (condition == kConditionFrozen) {
    ShowOnBody(BankEntry(kFrozenPictures + static_cast<uint32_t>(Facing & 3)));
  } else if (condition == kConditionInvisible) {
    const bool local = gGameWorld->LocalPlayer == this;
    for (engine::cLAYER* sprite : {Body, NameTag, Label, SecondMark, StateMark}) {
      if (!sprite) continue;
      if (local) {
        sprite->Effect.Level = kHalfStrength;
      } else {
        Show(sprite, false);
      }
    }
  }
}

void cPLAYER::SetMark(int32_t code) {
  switch (code) {
    case kMarkHitStar:
      if (engine::cPICLINK* list = TakeEventList(kHitStarEntry)) {
        // The hit star list holds a frame per facing, so its range is pinned to the single frame
        // of the current facing.
        const uint32_t frame = static_cast<uint32_t>(Facing & 3);
        list->SetFrameRange(frame, frame);
      }
      // The end is kept as a signed value of the game clock plus 200 ms.
      MarkEnd = static_cast<int32_t>(gGameWorld->Now() + kHitStarMs);
      break;
    case kMarkComaStars:
      if (engine::cPICLINK* list = TakeEventList(kComaStarsEntry)) list->FrameTime = 150;
      MarkLetter = 'g';
      break;
    case kMarkHitText:
      // One hit is singular; any other count is width-padded, so 3 gives " 3 HITs".
      if (HitCount == 1) {
        std::snprintf(HitText, sizeof HitText, "1 HIT");
      } else {
        std::snprintf(HitText, sizeof HitText, "%2d HITs", HitCount);
      }
      MarkLetter = 'h';
      MarkEnd = static_cast<int32_t>(gGameWorld->Now() + kHitTextMs);
      if (SecondMark) {
        // The hit text stands 50 pixels right of the player and 41 below.
        SecondMark->SetText(PixelX + 50, PixelY + 41, HitText);
        Show(SecondMark, true);
      }
      break;
    // The remaining codes only reset HitCount and change which sprites are shown; an unknown code
    // does nothing.
    case 105:
      HitCount = 0;
      Show(Body, true);
      Show(StateMark, false);
      break;
    case 107:
      HitCount = 0;
      break;
    case 108:
    case 111:
    case 113:
      HitCount = 0;
      Show(StateMark, false);
      break;
    case 109:
    case 114:
      HitCount = 0;
      SetPose(kStandingPose);
      break;
    case 112:
      HitCount = 0;
      Show(Body, true);
      break;
    case 999:
      Show(Label, false);
      break;
    default:
      break;
  }
}

// The text is brought up to date before the label is shown.
void cPLAYER::ShowTimeLeft() {
  RefreshTimeLeft();
  Show(Label, true);
}

void cPLAYER::RefreshTimeLeft() {
  // The unsigned difference cast to signed makes an end that has already passed negative, and it
  // then shows as 0.
  const int32_t left = static_cast<int32_t>(static_cast<uint32_t>(Block.ConditionEnd) - gGameWorld->Now());
  // Seconds are truncated: 2999 ms gives "2 Seconds", 1500 gives "1 Second" and 999 gives "0
  // Second".
  const int32_t seconds = left > 0 ? left / 1000 : 0;
  if (seconds == 1) {
    std::snprintf(TimeLeftText, sizeof TimeLeftText, "1 Second");
  } else if (seconds > 1) {
    std::snprintf(TimeLeftText, sizeof TimeLeftText, "%d Seconds", seconds);
  } else {
    std::snprintf(TimeLeftText, sizeof TimeLeftText, "0 Second");
  }
  if (!Label) return;
  // The layer keeps its own copy: it is made again only when the text changed.
  const auto* shown = static_cast<const char*>(Label->Content);
  // SetText is skipped when the label already shows the same text.
  if (Label->Kind == engine::kLayerText && shown && std::strcmp(shown, TimeLeftText) == 0) return;
  // The label is placed in view coordinates: the pixel position minus the view's origin, plus the
  // label offset.
  Label->SetText(PixelX - gGameWorld->ViewLeft() + kLabelX, PixelY - gGameWorld->ViewTop() + kLabelY,
                 TimeLeftText);
}

// In hospital, jail, a coma or frozen, or while the death god holds the character, the label counts the
// time left down; in any other condition it goes once its time has passed.
void cPLAYER::PlaceLabel(int32_t x, int32_t y) {
  const int32_t condition = Block.Condition;
  const bool counting = condition == kConditionHospital || condition == kConditionJail ||
                        condition == kConditionFaint || condition == kConditionFrozen ||
                        Block.God == kGodDeath;
  // Comparing with a signed difference keeps the test right when the clock wraps past the timer.
  const bool passed = static_cast<int32_t>(gGameWorld->Now() - static_cast<uint32_t>(LabelTimer)) >= 0;
  // A label waiting for its timer switches to counting once the timer has passed.
  if (counting && passed && LabelState == kLabelCountdownAfterTimer) LabelState = kLabelCountdown;
  if (counting && LabelState == kLabelCountdown) {
    RefreshTimeLeft();
  } else if (!counting && passed) {
    Show(Label, false);
  }
  // The label moves to the given position plus the (50, -41) offset on every call, even while it
  // is hidden.
  if (Label) {
    Label->X = x + kLabelX;
    Label->Y = y + kLabelY;
  }
}

}  // namespace client
