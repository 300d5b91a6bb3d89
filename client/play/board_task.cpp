// The board screen's task up to the start.
#include "client/play/board_task.h"

#include <memory>

#include "client/board/board_item.h"
#include "client/board/board_npc.h"
#include "client/board/board_setup.h"
#include "client/board/cell_label.h"
#include "client/board/lot.h"
#include "client/core/game_world.h"
#include "client/core/shell_state.h"
#include "client/map/board_loading.h"
#include "client/map/board_map.h"
#include "client/map/board_theme.h"
#include "client/net/game_action_sends.h"
#include "client/play/board_frames.h"
#include "client/play/ready_screen.h"
#include "client/players/player.h"
#include "engine/display/page.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/row_convert.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "mapdoc/map_grid.h"

namespace client {

namespace {

constexpr int32_t kViewWidth = 640;
constexpr int32_t kViewHeight = 480;

struct sBoardScreen {
  std::unique_ptr<engine::cPAGE> Page;
  engine::cPICDATA* Screen = nullptr;
  engine::cLAYER* BoardLayer = nullptr;
  int32_t LastX = -1;
  int32_t LastY = -1;
};
sBoardScreen gScreen;

void BoardCreate(engine::cTASK* task) {
  gScreen.BoardLayer = task->NewLayer();
  LoadBoard();
  const cZANDMAP* map = gGameWorld->Map.get();
  if (!map || map->Grid.width <= 0 || map->Grid.height <= 0) return;
  gScreen.Page.reset(engine::cPAGE::CreateOffscreen(
      static_cast<uint32_t>(map->Grid.width * mapdoc::kCellStepX),
      static_cast<uint32_t>(map->Grid.height * mapdoc::kCellStepY), 0, nullptr));
  DrawBoard(0, 0, map->Grid.width, map->Grid.height);
}

// The frames before the start: the ready mark once on the local server, the ready screen on a network;
// the seat records let go.
void BoardRun(engine::cTASK* task) {
  cGameWorld& world = *gGameWorld;
  if (world.StartSignal == 1 && !world.RoomData.SeatsHeld) return RunStartedFrame(task);
  if (world.RoomData.SeatsHeld) {
    if (gTransportMode == 0 && world.ReadyFlags[0] == 0) {
      world.ReadyFlags[0] = 1;
      SendWorldBlock(localserver::sReadyMark::kKind);
    } else if (gTransportMode != 0) {
      OpenReadyScreen();
      world.ReadyFlags[static_cast<size_t>(world.LocalSeat) % kSeatCount] = 1;
    }
    world.RoomData.SeatsHeld = 0;
  }
}

void BoardClose(engine::cTASK*) {
  ResetBoardFrames();
  engine::FreePicData(gScreen.Screen);
  gScreen = {};
  gGameWorld->Reset();
  gBoardTask = nullptr;
}

// Every board object's layer and sprite follows the view.
void PlaceBoardLayers() {
  cGameWorld& world = *gGameWorld;
  for (cBUILDIN* lot = world.Lots.List.Head(); lot; lot = lot->Next()) lot->PlaceLayer();
  for (cITEM* item = world.Items.List.Head(); item; item = item->Next()) item->PlaceLayer();
  for (cNPC* npc = world.Npcs.List.Head(); npc; npc = npc->Next()) npc->PlaceLayer();
  for (cCellLabel* label = world.CellLabels.List.Head(); label; label = label->Next()) label->PlaceLayer();
  for (cPLAYER* character = world.Players.Head(); character; character = character->Next())
    character->PlaceSprites();
}

}  // namespace

void RegisterBoardTask() {
  if (!engine::gTaskListObj || !gGameWorld) return;
  cGameWorld& world = *gGameWorld;
  world.ViewX = world.ViewY = 0;
  gScreen.LastX = gScreen.LastY = -1;
  gBoardTask = engine::gTaskListObj->NewTask(0, &BoardCreate, &BoardRun, &BoardClose, nullptr, nullptr);
  if (!gBoardTask) return;
  SetUpBoard();
  ScrollBoardView(world.ViewX, world.ViewY);
}

void DrawBoard(int32_t x0, int32_t y0, int32_t columns, int32_t rows) {
  const cZANDMAP* map = gGameWorld ? gGameWorld->Map.get() : nullptr;
  engine::cPAGE* page = gScreen.Page.get();
  if (!map || !map->Theme || !page) return;
  const mapdoc::cTHEME& theme = map->Theme->Data;
  for (int32_t y = y0; y < y0 + rows && y < map->Grid.height; ++y) {
    for (int32_t x = x0; x < x0 + columns && x < map->Grid.width; ++x) {
      if (!map->Grid.Contains(x, y)) continue;
      const uint32_t cell = map->MapData[map->Grid.CellIndex(x, y)];
      for (const void* picture : {theme.GetFacePicture(cell), theme.GetWayPicture(cell)}) {
        if (!picture) continue;
        page->PutPicture(const_cast<engine::cPICDATA*>(static_cast<const engine::cPICDATA*>(picture)),
                         mapdoc::CellPictureX(x), mapdoc::CellPictureY(y), engine::kRowTransparent);
      }
    }
  }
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
