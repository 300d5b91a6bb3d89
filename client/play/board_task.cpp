// The board screen's task up to the start.
#include "client/play/board_task.h"

#include <memory>

#include "client/board/board_draw.h"
#include "client/board/board_item.h"
#include "client/board/board_loading.h"
#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/board/board_sprites.h"
#include "client/board/cell_label.h"
#include "client/board/lot.h"
#include "client/core/backdrop.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/map/map_objects.h"
#include "client/net/game_action_sends.h"
#include "client/play/board_frames.h"
#include "client/play/game_end_hooks.h"
#include "client/play/ready_screen.h"
#include "client/players/board_setup.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/display/page.h"
#include "engine/display/span_list.h"
#include "engine/pictures/pic_data.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/spot_lists.h"

namespace client {

namespace {

constexpr int32_t kViewWidth = 640;
constexpr int32_t kViewHeight = 480;

// Every span of the drawing page is composed again each frame while the board exists.
void SetAlwaysRedraw(bool on) {
  engine::cPAGE* page = engine::gTaskListObj ? engine::gTaskListObj->Page : nullptr;
  if (!page) return;
  page->Flags = on ? page->Flags | engine::kPageFullRender : page->Flags & ~engine::kPageFullRender;
}

struct sBoardScreen {
  std::unique_ptr<engine::cPAGE> Page;
  engine::cPICDATA* Screen = nullptr;
  engine::cLAYER* BoardLayer = nullptr;
  int32_t LastX = -1;
  int32_t LastY = -1;
  bool MapLoaded = false;
};
sBoardScreen gScreen;

// The jail and hospital spots into the world's lists, in the order the server keeps them.
void RegisterSpots(const cZANDMAP& map) {
  cGameWorld& world = *gGameWorld;
  mapdoc::ListSpots(
      map.Grid,
      [&map](int32_t x, int32_t y) {
        const cMapObject* object = map.ObjectAt(x, y);
        return object && object->Kind() == mapdoc::kKindSpecial
                   ? static_cast<int32_t>(static_cast<const cSPECIAL*>(object)->PictureIndex)
                   : -1;
      },
      &world.JailSpots, &world.HospitalSpots);
}

void BoardCreate(engine::cTASK* task) {
  gScreen.BoardLayer = task->NewLayer();
  gScreen.MapLoaded = LoadBoard() != 0;
  const cZANDMAP* map = gGameWorld->Map.get();
  if (!map || map->Grid.width <= 0 || map->Grid.height <= 0) return;
  RegisterSpots(*map);
  gScreen.Page.reset(engine::cPAGE::CreateOffscreen(
      static_cast<uint32_t>(map->Grid.width * mapdoc::kCellStepX),
      static_cast<uint32_t>(map->Grid.height * mapdoc::kCellStepY), 0, nullptr));
  DrawBoard(gScreen.Page.get(), 0, 0, map->Grid.width, map->Grid.height);
}

// The frames before the start: the ready mark once on the local server, the ready screen on a network;
// the seat records let go.
void BoardRun(engine::cTASK* task) {
  cGameWorld& world = *gGameWorld;
  if (world.StartSignal == 1 && !world.RoomData.SeatsHeld) return RunStartedFrame(task);
  if (world.RoomData.SeatsHeld) {
    if (gTransportMode == kTransportLocal && world.ReadyFlags[0] == 0) {
      world.ReadyFlags[0] = 1;
      SendWorldBlock(localserver::sReadyMark::kKind);
    } else if (gTransportMode != kTransportLocal) {
      OpenReadyScreen();
      world.ReadyFlags[static_cast<size_t>(world.LocalSeat) % kSeatCount] = 1;
    }
    world.RoomData.SeatsHeld = 0;
  }
}

// Lets the board go; the rest of the world (the characters for the statistics among it) stays until the
// world's reset. The characters' sprites are this task's layers and go with it; the running board effects
// (on layers of this task, with timers of their own) go first, with the world's release of the board.
void BoardClose(engine::cTASK*) {
  ResetBoardFrames();
  if (cGameWorld* world = gGameWorld) {
    world->ReleaseBoard();
    for (cPLAYER* character = world->Players.Head(); character; character = character->Next())
      character->ReleaseSprites();
  }
  engine::FreePicData(gScreen.Screen);
  gScreen = {};
  SetAlwaysRedraw(false);
  gBoardTask = nullptr;
}

// Every board object's layer and sprite follows the view.
void PlaceBoardLayers() {
  cGameWorld& world = *gGameWorld;
  PlaceLotSprites();
  for (cITEM* item = world.Items.List.Head(); item; item = item->Next()) item->PlaceLayer();
  for (cNPC* npc = world.Npcs.List.Head(); npc; npc = npc->Next()) npc->PlaceLayer();
  for (cCellLabel* label = world.CellLabels.List.Head(); label; label = label->Next()) label->PlaceLayer();
  PlaceSpecialItemSprites();
  for (cPLAYER* character = world.Players.Head(); character; character = character->Next())
    character->PlaceSprites();
}

}  // namespace

void RegisterBoardTask() {
  if (!engine::gTaskListObj || !gGameWorld) return;
  cGameWorld& world = *gGameWorld;
  SetAlwaysRedraw(true);
  world.ViewX = world.ViewY = 0;
  gScreen.LastX = gScreen.LastY = -1;
  gBoardTask = engine::gTaskListObj->NewTask(0, &BoardCreate, &BoardRun, &BoardClose, nullptr, nullptr);
  if (!gBoardTask) return;
  if (!gScreen.MapLoaded) {
    ShellLog("board map not loaded: %.*s", static_cast<int>(sizeof world.RoomData.MapFile),
             world.RoomData.MapFile);
    if (gGameEndHooks.RefuseGameStart) gGameEndHooks.RefuseGameStart();
  }
  ShowBackdrop();
  SetUpBoard();
  ScrollBoardView(world.ViewX, world.ViewY);
}

void ScrollBoardView(int32_t x, int32_t y) {
  const cZANDMAP* map = gGameWorld ? gGameWorld->Map.get() : nullptr;
  if (!map || !gScreen.Page) return;
  const int32_t width = map->Grid.width * mapdoc::kCellStepX - mapdoc::kCellStepX;
  const int32_t height = map->Grid.height * mapdoc::kCellStepY - mapdoc::kCellStepY;
  if (x < 0 || x + kViewWidth > width || y < 0 || y + kViewHeight > height) return;
  if (x == gScreen.LastX && y == gScreen.LastY) return;
  gScreen.LastX = x;
  gScreen.LastY = y;
  gScreen.Screen = gScreen.Page->CaptureSurface(x, y, kViewWidth, kViewHeight, 0, gScreen.Screen);
  if (gScreen.BoardLayer) gScreen.BoardLayer->SetPicture(gScreen.Screen);
  PlaceBoardLayers();
}

engine::cPAGE* BoardPage() {
  return gScreen.Page.get();
}

}  // namespace client
