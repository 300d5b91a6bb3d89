// The character's cell on the board: the occupancy counts it leaves and enters, the snap to a pixel
// position, and whether a computer player runs on this machine.
#include "client/board/board_map.h"
#include "client/core/shell_state.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"

namespace client {

namespace {

void CountCharacter(int32_t x, int32_t y, int delta) {
  cZANDMAP* map = gGameWorld->Map.get();
  uint32_t* sym = map ? map->SymAt(x, y) : nullptr;
  if (!sym) return;
  mapdoc::sMapSymCell cell{*sym};
  cell.Count(mapdoc::sMapSymCell::kPlayerUnit, delta);
  *sym = cell.word;
}

}  // namespace

void cPLAYER::LeaveCell() {
  CountCharacter(CellX, CellY, -1);
}

void cPLAYER::EnterCell() {
  CountCharacter(CellX, CellY, +1);
}

void cPLAYER::SnapTo(int32_t pixelX, int32_t pixelY) {
  PixelX = pixelX;
  PixelY = pixelY;
  CellX = pixelX / mapdoc::kCellStepX + 1;
  CellY = pixelY / mapdoc::kCellStepY + 1;
}

bool cPLAYER::HostedHere() const {
  if (Block.ComputerFlag != 1) return false;
  const cGameWorld& world = *gGameWorld;
  if (gTransportMode == kTransportLocal || !world.HostsAssigned) return true;
  return Seat >= 0 && Seat < kSeatCount && world.HostSeats[static_cast<size_t>(Seat)] == world.LocalSeat;
}

}  // namespace client
