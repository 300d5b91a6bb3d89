// The camera on the local character, which scrolls the board view, and the sprites that follow the view and
// stand against the lots around their cell.
#include "client/board/board_map.h"
#include "client/board/board_view.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "mapdoc/map_grid.h"

namespace client {

namespace {

// The view keeps the character 240 pixels from its left and 199 from its top, within the map.
constexpr int32_t kLeftMargin = 240;
constexpr int32_t kRightReach = 400;
constexpr int32_t kViewWidthInMap = 720;
constexpr int32_t kTopMargin = 199;
constexpr int32_t kBottomReach = 281;
constexpr int32_t kViewHeightInMap = 521;

}  // namespace

void cPLAYER::FollowWithCamera() {
  const cZANDMAP* map = gGameWorld->Map.get();
  // Cells count from 1. A character on cell 0, or past the grid, leaves the view and the scroll
  // untouched.
  if (!map || CellX < 1 || CellX > map->Grid.width || CellY < 1 || CellY > map->Grid.height) return;
  cGameWorld& world = *gGameWorld;
  sCameraFollow& follow = world.CameraFollow;
  const int32_t mapWidth = map->Grid.width * mapdoc::kCellStepX;
  const int32_t mapHeight = map->Grid.height * mapdoc::kCellStepY;
  // The axis is recomputed only when the pixel has changed since the last follow. For example,
  // PixelX 100 gives ViewX -140, which is clamped to 0. Once PixelX + 400 reaches the start of the
  // last column, ViewX is pinned to mapWidth - 720.
  if (PixelX != follow.FollowedX) {
    follow.FollowedX = PixelX;
    world.ViewX = PixelX - kLeftMargin;
    if (world.ViewX < 0) world.ViewX = 0;
    if (PixelX + kRightReach >= mapWidth - mapdoc::kCellStepX) world.ViewX = mapWidth - kViewWidthInMap;
    // The body is moved to screen space, relative to the view's left edge.
    if (Body) Body->X = PixelX - world.ViewLeft();
  }
  if (PixelY != follow.FollowedY) {
    follow.FollowedY = PixelY;
    world.ViewY = PixelY - kTopMargin;
    if (world.ViewY < 0) world.ViewY = 0;
    if (PixelY + kBottomReach >= mapHeight - mapdoc::kCellStepY) world.ViewY = mapHeight - kViewHeightInMap;
    if (Body) Body->Y = PixelY - world.ViewTop();
  }
  // The scroll hook runs on every call past the cell test, even when neither axis moved.
  if (gPlayerHooks.ScrollBoardView) gPlayerHooks.ScrollBoardView(world.ViewLeft(), world.ViewTop());
}

void cPLAYER::OrderAgainstLots() {
  const cZANDMAP* map = gGameWorld->Map.get();
  if (!Body || !map || !map->Grid.Contains(CellX, CellY)) return;
  // The body is stacked against the lots with the walking flag. Each follower that exists is then
  // placed beside the body.
  client::OrderAgainstLots(Body, CellX, CellY, Walk.Walking != 0);
  for (engine::cLAYER* follower : {NameTag, Label, SecondMark, StateMark}) {
    if (follower) follower->PlaceBeside(Body, 1);
  }
}

void cPLAYER::PlaceSprites() {
  const int32_t x = PixelX - gGameWorld->ViewLeft();
  const int32_t y = PixelY - gGameWorld->ViewTop();
  // The local character's body is left alone here: FollowWithCamera sets it when the view scrolls.
  if (Body && this != gGameWorld->LocalPlayer) {
    Body->X = x;
    Body->Y = y;
  }
  // The marks take the body's screen position. The label is placed by PlaceLabel, and the stacking
  // is redone last.
  for (engine::cLAYER* follower : {SecondMark, StateMark}) {
    if (follower) {
      follower->X = x;
      follower->Y = y;
    }
  }
  PlaceLabel(x, y);
  OrderAgainstLots();
}

}  // namespace client
