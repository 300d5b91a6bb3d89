// The condition ends: each kind's marks, and for the ends of a move the snap to the server's position.
#include "client/players/condition_events.h"

#include "client/players/player.h"
#include "engine/tasks/layer.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_cells.h"

namespace client {

namespace {

// The mark each end shows, by kind 3-14 (-1 for the releases and the end of invisibility).
constexpr int32_t kEndMarks[] = {105, 107, 109, 108, 110, 111, 112, -1, -1, 114, 113, -1};

// The kind is offset from the first end kind, so the first end maps to entry 0. Only kinds already
// checked to be in range reach this.
int32_t EndMark(uint8_t kind) {
  return kEndMarks[kind - localserver::kOrderFaintEnds];
}

}  // namespace

// The death god label keeps counting toward the god's end; without the god the label is cleared.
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
  // Kinds outside the end range are ignored.
  if (kind < localserver::kOrderFaintEnds || kind > localserver::kOrderInvisibleEnds) return false;
  switch (kind) {
    case localserver::kOrderHospitalEnds:
      character.Discharge();
      return false;
    case localserver::kOrderJailEnds:
      character.ReleaseFromJail();
      return false;
    case localserver::kOrderInvisibleEnds:
      character.ClearCondition();
      // Effect levels on the body, name tag, label and state mark are reset, and the body is shown
      // again.
      for (engine::cLAYER* sprite :
           {character.Body, character.NameTag, character.Label, character.StateMark}) {
        if (sprite) sprite->Effect.Level = 0;
      }
      if (character.Body) character.Body->Show(true);
      break;
    default:
      // Ends from construction to road hog place the character on node C's position, as the server
      // holds it.
      if (kind >= localserver::kOrderConstructionEnds && kind <= localserver::kOrderRoadHogEnds) {
        const int32_t x = localserver::CellPairX(node.C);
        const int32_t y = localserver::CellPairY(node.C);
        if (character.PixelX != x || character.PixelY != y) character.SnapTo(x, y);
      }
      character.ClearCondition();
      if (kind == localserver::kOrderSleepwalkEnds)
        character.Walk.AutoWalkState = sCharacterWalk::kAutoWalkOff;
      character.SetMark(EndMark(kind));
      // A character that was missing takes its cell again.
      if (kind == localserver::kOrderMissingEnds) character.EnterCell();
      break;
  }
  // Every handled end finishes here, including release from hospital or jail. A holder of the
  // death god therefore keeps its label timer.
  ShowDeathGodLook(character);
  return false;
}

}  // namespace client
