// The board rules' view of the current board's cells.
#include "localserver/world/board_cells.h"

#include "localserver/game/game_state.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"
#include "mapdoc/walk_direction.h"

namespace localserver {

using mapdoc::sMapSymCell;

// Reads and updates the current board's cells for the board rules. Each lookup goes through
// gGameState's map and gives null, 0 or false when there is no game, no map or the cell is off the
// board. A cell's counts are 4-bit fields of its MapSym word. Its exits combine the data word's
// road exits, its forbidden exits and the game's direction bits.
uint32_t* CellSym(int32_t x, int32_t y) {
  cGameState* game = gGameState;
  return game && game->Map ? game->Map->SymAt(x, y) : nullptr;
}

namespace {

// The unit picks the field by division. For example, unit 16 reads bits 4 to 7, so the word 0x35
// gives 3.
uint32_t Field(int32_t x, int32_t y, uint32_t unit) {
  const uint32_t* sym = CellSym(x, y);
  return sym ? (*sym / unit) & 0xF : 0;
}

}  // namespace

uint32_t CellPlayers(int32_t x, int32_t y) {
  return Field(x, y, sMapSymCell::kPlayerUnit);
}

uint32_t CellGods(int32_t x, int32_t y) {
  return Field(x, y, sMapSymCell::kNpcUnit);
}

uint32_t CellItems(int32_t x, int32_t y) {
  return Field(x, y, sMapSymCell::kItemUnit);
}

uint32_t CellSpeItems(int32_t x, int32_t y) {
  return Field(x, y, sMapSymCell::kSpeItemUnit);
}

void CountOnCell(int32_t x, int32_t y, uint32_t unit, int delta) {
  uint32_t* sym = CellSym(x, y);
  if (!sym) return;
  sMapSymCell cell{*sym};
  // The count is changed on a copy, and the whole word is stored back afterwards.
  cell.Count(unit, delta);
  *sym = cell.word;
}

bool CanLeaveCell(int32_t x, int32_t y, int32_t d) {
  cGameState* game = gGameState;
  const uint32_t* data = game && game->Map ? game->Map->DataAt(x, y) : nullptr;
  // Directions outside 0 to 3 return false here, before they could index DirectionBits.
  if (!data || d < 0 || d > 3) return false;
  const mapdoc::sMapDataCell cell{*data};
  return (cell.RoadExits() & ~cell.ForbiddenExits() & game->DirectionBits[static_cast<size_t>(d)]) != 0;
}

cSPECIAL* SpotOnCell(int32_t x, int32_t y) {
  cGameState* game = gGameState;
  if (!game || !game->Map) return nullptr;
  cBoardObject* object = game->Map->ObjectAt(x, y);
  return object && object->Kind() == mapdoc::kKindSpecial ? static_cast<cSPECIAL*>(object) : nullptr;
}

uint32_t OpenExits(int32_t x, int32_t y) {
  uint32_t open = 0;
  // Sets bit d for each direction d that CanLeaveCell allows.
  for (int32_t d = 0; d < 4; ++d) {
    if (CanLeaveCell(x, y, d)) open |= 1u << d;
  }
  return open;
}

int32_t TurnUntilAllowed(int32_t x, int32_t y, int32_t first, int32_t step, int32_t avoid) {
  return mapdoc::TurnUntilOpen(OpenExits(x, y), first, step, avoid);
}

}  // namespace localserver
