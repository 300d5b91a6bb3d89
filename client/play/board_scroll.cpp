// The board view's free scrolling.
#include "client/play/board_scroll.h"

#include <algorithm>

#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/board/board_view.h"
#include "client/board/cell_label.h"
#include "client/play/board_frames.h"
#include "client/play/board_task.h"
#include "client/play/board_values.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "localserver/player/server_player.h"
#include "mapdoc/map_grid.h"
#include "platform/key_numbers.h"

namespace client {

namespace {

// Pixels the offset moves per Step call. The pointer and the arrows each call Step, so the pointer
// in the left band plus a held left arrow moves X by up to 30 in one frame.
constexpr int32_t kScrollStep = 15;
// Glide's return speed. For example, an offset of 75 goes to 45, then 15, then 0 over three
// frames.
constexpr int32_t kGlideStep = 30;
// The pointer counts as at an edge when it is within 99 pixels of that edge: x <= 99 on the left,
// x >= kBoardViewWidth - 99 on the right, and the same for y.
constexpr int32_t kEdgeBand = 99;
// The view's width and height in map pixels less the screen, as the camera keeps them.
constexpr int32_t kViewWidthInMap = 720;
constexpr int32_t kViewHeightInMap = 521;
// The name tag sits 50 pixels right of and 53 pixels above the character's on-screen position.
constexpr int32_t kNameTagDx = 50;
constexpr int32_t kNameTagDy = -53;

// State kept across frames; ResetFreeScroll zeroes it.
struct sFreeScroll {
  // Set while the offset glides back or after a scroll.
  int32_t Recentre = 0;
  // 1 while ShowLabels(true) is in effect, so ScrollFreely calls ShowLabels only when this flips,
  // not every frame.
  int32_t LabelsShown = 0;
};
sFreeScroll gScroll;

bool Held(uint32_t first, uint32_t second) {
  return engine::KeyHeld(first) || engine::KeyHeld(second);
}

// The offset's bounds: the view stays on the board.
struct sBounds {
  int32_t MinX, MaxX, MinY, MaxY;
};
// The offsets are relative to the camera's ViewX/ViewY, so the camera is subtracted from both
// bounds. For example, on a board 2000 map pixels wide with ViewX 300, X runs from -300 to 2000 -
// 720 - 300 = 980.
sBounds Bounds(const cGameWorld& world) {
  const cZANDMAP& map = *world.Map;
  return {-world.ViewX, map.Grid.width * mapdoc::kCellStepX - kViewWidthInMap - world.ViewX, -world.ViewY,
          map.Grid.height * mapdoc::kCellStepY - kViewHeightInMap - world.ViewY};
}

// One step of the offset, within its bounds; true when it moved.
bool Step(int32_t* offset, int32_t by, int32_t low, int32_t high) {
  // Only the bound in the direction of travel is used. For example, offset 970, high 980 and by 15
  // give min(985, 980) = 980, a move of 10; from 980 the result is 980 again, so it reports no
  // move.
  const int32_t moved = by < 0 ? std::max(*offset + by, low) : std::min(*offset + by, high);
  // This also refuses a clamp that would pull the offset backward. An offset already past its
  // bound (990 against a high of 980, e.g. set by SetFreeScroll) stays where it is, and the call
  // returns false.
  if (by < 0 ? moved >= *offset : moved <= *offset) return false;
  *offset = moved;
  return true;
}

// Toward 0 by the glide step, to 0 when within it.
int32_t Glide(int32_t offset) {
  if (offset > kGlideStep) return offset - kGlideStep;
  if (offset < -kGlideStep) return offset + kGlideStep;
  return 0;
}

// The characters and gods follow the view, which moves to the camera's plus the offset.
void PlaceOnView() {
  cGameWorld& world = *gGameWorld;
  for (cPLAYER* character = world.Players.Head(); character; character = character->Next()) {
    character->PlaceSprites();
    if (character == world.LocalPlayer && character->Body) {
      // The local player's body is set directly from its pixel position minus the view's top-left,
      // after PlaceSprites.
      character->Body->X = character->PixelX - world.ViewLeft();
      character->Body->Y = character->PixelY - world.ViewTop();
    }
  }
  for (cNPC* god : world.GodActors) {
    if (god) god->PlaceLayer();
  }
  // ScrollBoardView returns without work for a position off the board or equal to the last one.
  // Otherwise it recaptures the board picture and calls PlaceBoardLayers.
  ScrollBoardView(world.ViewLeft(), world.ViewTop());
}

bool ShowsNameTag(const cPLAYER& character) {
  const int32_t condition = character.Block.Condition;
  // Invisible or missing characters never get a tag. Those in hospital or jail get one only when
  // they are the local player.
  if (condition == localserver::kConditionInvisible || condition == localserver::kConditionMissing)
    return false;
  const bool away = condition == localserver::kConditionHospital || condition == localserver::kConditionJail;
  return !away || &character == gGameWorld->LocalPlayer;
}

void PlaceNameTags() {
  const cGameWorld& world = *gGameWorld;
  for (cPLAYER* character = world.Players.Head(); character; character = character->Next()) {
    if (!character->NameTag) continue;
    // Runs every active frame because the view may have moved since the last one.
    character->NameTag->X = character->PixelX - world.ViewLeft() + kNameTagDx;
    character->NameTag->Y = character->PixelY - world.ViewTop() + kNameTagDy;
  }
}

void ShowLabels(bool show) {
  cGameWorld& world = *gGameWorld;
  for (cPLAYER* character = world.Players.Head(); character; character = character->Next()) {
    if (!character->NameTag) continue;
    character->NameTag->Show(show && ShowsNameTag(*character));
    // On show, each tag is placed beside its character's body layer.
    if (show && character->Body) character->NameTag->PlaceBeside(character->Body, 1);
  }
  for (cCellLabel* label = world.CellLabels.List.Head(); label; label = label->Next()) {
    if (!label->Layer) continue;
    label->Layer->Show(show);
    if (show) label->PlaceLayer();
  }
  // Hiding also hides the ranking bar; showing leaves the bar to ScrollFreely, which shows it only
  // for conditions that rank teams.
  if (!show) ShowRankingBar(false);
}

// The offset's moves of this frame by the pointer near an edge with both buttons held, and by the arrows
// with Shift.
bool MoveByInput(cGameWorld& world, bool shift) {
  const sBounds bounds = Bounds(world);
  bool moved = false;
  const engine::cMOUSE* mouse = engine::gMouseObj;
  const uint32_t both = engine::kMouseLeftButton | engine::kMouseRightButton;
  // The pointer scrolls only when both buttons are held and it lies inside the board view. A
  // pointer in a corner moves both axes.
  if (mouse && (mouse->buttons & both) == both && mouse->x >= 0 && mouse->x < kBoardViewWidth &&
      mouse->y >= 0 && mouse->y < kBoardViewHeight) {
    if (mouse->x <= kEdgeBand) moved |= Step(&world.FreeScrollX, -kScrollStep, bounds.MinX, bounds.MaxX);
    if (mouse->x >= kBoardViewWidth - kEdgeBand)
      moved |= Step(&world.FreeScrollX, kScrollStep, bounds.MinX, bounds.MaxX);
    if (mouse->y <= kEdgeBand) moved |= Step(&world.FreeScrollY, -kScrollStep, bounds.MinY, bounds.MaxY);
    if (mouse->y >= kBoardViewHeight - kEdgeBand)
      moved |= Step(&world.FreeScrollY, kScrollStep, bounds.MinY, bounds.MaxY);
  }
  // The caller already folds chat focus into shift.
  if (shift) {
    if (Held(platform::kKeyArrowLeft, platform::kKeyPad4))
      moved |= Step(&world.FreeScrollX, -kScrollStep, bounds.MinX, bounds.MaxX);
    if (Held(platform::kKeyArrowRight, platform::kKeyPad6))
      moved |= Step(&world.FreeScrollX, kScrollStep, bounds.MinX, bounds.MaxX);
    if (Held(platform::kKeyArrowUp, platform::kKeyPad8))
      moved |= Step(&world.FreeScrollY, -kScrollStep, bounds.MinY, bounds.MaxY);
    if (Held(platform::kKeyArrowDown, platform::kKeyPad2))
      moved |= Step(&world.FreeScrollY, kScrollStep, bounds.MinY, bounds.MaxY);
  }
  return moved;
}

}  // namespace

void ScrollFreely() {
  cGameWorld& world = *gGameWorld;
  if (!world.Map) return;
  const bool chatFocus = gBoardFrameHooks.ChatHasFocus && gBoardFrameHooks.ChatHasFocus();
  // Shift counts only while the chat panel lacks focus; held mouse buttons count regardless.
  const bool shift = Held(platform::kKeyLeftShift, platform::kKeyRightShift) && !chatFocus;
  const uint32_t both = engine::kMouseLeftButton | engine::kMouseRightButton;
  const bool buttons = engine::gMouseObj && (engine::gMouseObj->buttons & both) == both;
  if (!shift && !buttons) {
    if (gScroll.Recentre) {
      world.FreeScrollX = Glide(world.FreeScrollX);
      world.FreeScrollY = Glide(world.FreeScrollY);
      // Recentre clears only when both axes are 0. For example, X 20 and Y 90 take three frames: X
      // goes to 0 at once, Y goes 60, 30, 0.
      if (world.FreeScrollX == 0 && world.FreeScrollY == 0) gScroll.Recentre = 0;
      // The view is placed on every gliding frame, including the one that reaches 0.
      PlaceOnView();
    }
    if (gScroll.LabelsShown) {
      ShowLabels(false);
      gScroll.LabelsShown = 0;
    }
    return;
  }
  // While Recentre is set, the view is placed again even when nothing moved this frame. Setting
  // Recentre marks that the offset must glide back on release.
  if (MoveByInput(world, shift) || gScroll.Recentre) {
    PlaceOnView();
    gScroll.Recentre = 1;
  }
  if (!gScroll.LabelsShown) {
    ShowLabels(true);
    gScroll.LabelsShown = 1;
  }
  // Name tags are re-placed on every active frame; the labels are shown only once per hold.
  PlaceNameTags();
  // The ranking bar is shown and recomputed every active frame, but only for conditions that rank
  // teams.
  if (RanksTeams(world.Scenario.WinCondition)) {
    ShowRankingBar(true);
    UpdateTeamRanking();
  }
}

void SetFreeScroll(int32_t x, int32_t y) {
  cGameWorld& world = *gGameWorld;
  world.FreeScrollX = x;
  world.FreeScrollY = y;
  // With Recentre set, the first frame without input starts gliding the offset back to 0.
  gScroll.Recentre = 1;
  if (world.Map) PlaceOnView();
}

void HoldFreeScroll(int32_t x, int32_t y) {
  cGameWorld& world = *gGameWorld;
  world.FreeScrollX = x;
  world.FreeScrollY = y;
  // With Recentre clear, the release path leaves the offset in place. A later scroll input sets
  // Recentre again.
  gScroll.Recentre = 0;
  if (world.Map) PlaceOnView();
}

void ResetFreeScroll() {
  // Clears the marks and offsets without placing the view or hiding any labels.
  gScroll = {};
  if (gGameWorld) gGameWorld->FreeScrollX = gGameWorld->FreeScrollY = 0;
}

}  // namespace client
