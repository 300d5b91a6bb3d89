// The condition ends: each kind's marks, and for the ends of a move the snap to the server's position.
#include "client/players/condition_events.h"

#include "client/players/player.h"
#include "engine/tasks/layer.h"
#include "localserver/world/board_cells.h"

namespace client {

namespace {

enum : uint8_t {
  kFaintEnd = 3,
  kFrozenEnd = 4,
  kConstructionEnd = 5,
  kRoadHogEnd = 8,
  kMissingEnd = 9,
  kHospitalEnd = 10,
  kJailEnd = 11,
  kSleepwalkEnd = 12,
  kInvisibleEnd = 14,
};

// The mark each end shows, by kind 3-14 (-1 for the releases and the end of invisibility).
constexpr int32_t kEndMarks[] = {105, 107, 109, 108, 110, 111, 112, -1, -1, 114, 113, -1};

int32_t EndMark(uint8_t kind) {
  return kEndMarks[kind - kFaintEnd];
}

}  // namespace

void ShowDeathGodLook(cPLAYER& character) {
  if (character.Block.God == localserver::kGodDeath) {
    character.LabelTimer = character.Block.GodEnd;
    return;
  }
  character.LabelTimer = 0;
  character.LabelState = 0;
  character.SetPose(cPLAYER::kStandingPose);
}

bool PlayConditionEnd(cPLAYER& character, sCharacterEvent& node) {
  const uint8_t kind = node.Kind;
  if (kind < kFaintEnd || kind > kInvisibleEnd) return false;
  switch (kind) {
    case kHospitalEnd:
      character.Discharge();
      return false;
    case kJailEnd:
      character.ReleaseFromJail();
      return false;
    case kInvisibleEnd:
      character.ClearCondition();
      for (engine::cLAYER* sprite :
           {character.Body, character.NameTag, character.Label, character.StateMark}) {
        if (sprite) sprite->Effect.Level = 0;
      }
      if (character.Body) character.Body->Show(true);
      break;
    default:
      if (kind >= kConstructionEnd && kind <= kRoadHogEnd) {
        const int32_t x = localserver::CellPairX(node.C);
        const int32_t y = localserver::CellPairY(node.C);
        if (character.PixelX != x || character.PixelY != y) character.SnapTo(x, y);
      }
      character.ClearCondition();
      if (kind == kSleepwalkEnd) character.Walk.AutoWalkState = sCharacterWalk::kAutoWalkOff;
      character.SetMark(EndMark(kind));
      if (kind == kMissingEnd) character.EnterCell();
      break;
  }
  ShowDeathGodLook(character);
  return false;
}

}  // namespace client
