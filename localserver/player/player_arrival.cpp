// A server player put back on the board: the end of hospital or jail, a move to another cell, a player
// knocked down beside another, and the card and tool a blast takes.
#include <cstdint>

#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/player/shop_stock.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/server_map.h"

namespace localserver {

using mapdoc::sMapSymCell;

void cPLAYER::EndCondition() {
  KnockCount = 0;
  CountOnCell(CellX, CellY, sMapSymCell::kPlayerUnit, +1);
  NextActionTime = static_cast<uint32_t>(PlayerBlock.ConditionEnd);
  CauseSeat = -1;
  PlayerBlock.Condition = kConditionNone;
  PlayerBlock.ConditionEnd = 0;
  WalkDirection = Direction;
  ArriveOnCell(1);
}

// A cell off the board is refused: he stays where he is.
void cPLAYER::MoveTo(int32_t x, int32_t y) {
  if (!CellSym(x, y)) return;
  NextActionTime = gGameState->Now();
  CountOnCell(CellX, CellY, sMapSymCell::kPlayerUnit, -1);
  CellX = x;
  CellY = y;
  SetPixelPosition();
  CountOnCell(CellX, CellY, sMapSymCell::kPlayerUnit, +1);
  ArriveOnCell(1);
}

int32_t cPLAYER::FreeDirection() const {
  return TurnUntilAllowed(CellX, CellY, Direction, 1, (Direction + 2) & 3);
}

// A step that would leave the board is not taken: he stays on this player's cell.
void cPLAYER::KnockDown(cPLAYER* other, int32_t until) {
  CountOnCell(other->CellX, other->CellY, sMapSymCell::kPlayerUnit, -1);
  const int32_t direction = FreeDirection();
  other->CellX = CellX;
  other->CellY = CellY;
  other->SetFacing(direction);
  const int32_t x = CellX + mapdoc::kDirectionDx[direction];
  const int32_t y = CellY + mapdoc::kDirectionDy[direction];
  if (CellSym(x, y)) {
    other->CellX = x;
    other->CellY = y;
  }
  other->SetPixelPosition();
  CountOnCell(other->CellX, other->CellY, sMapSymCell::kPlayerUnit, +1);
  other->StartFaint(until, SeatIndex);
  // The cause is this player's own cause, not his seat that the faint stored: kept as the game has it.
  other->CauseSeat = CauseSeat;
  other->ArriveOnCell(1);
}

void cPLAYER::LoseCardAndTool() {
  const uint32_t cell =
      gGameState->Map && CellSym(CellX, CellY) ? gGameState->Map->Grid.CellIndex(CellX, CellY) : 0;
  const uint32_t start = cell % kPlayerCardSlots;
  uint32_t taken = start;
  for (uint32_t i = 0; i < kPlayerCardSlots; ++i) {
    const uint32_t slot = (start + i) % kPlayerCardSlots;
    if (PlayerBlock.CardSlots[slot] < 0) continue;
    const int32_t kind = PlayerBlock.CardSlots[slot];
    PlayerBlock.CardSlots[slot] = -1;
    ReturnCardToShop(kind, 1);
    taken = slot;
    break;
  }
  const uint32_t toolStart = (cell + taken) % kPlayerToolSlots;
  for (uint32_t i = 0; i < kPlayerToolSlots; ++i) {
    const uint32_t slot = (toolStart + i) % kPlayerToolSlots;
    if (PlayerBlock.ToolSlots[slot] < 0) continue;
    const int32_t kind = PlayerBlock.ToolSlots[slot];
    PlayerBlock.ToolSlots[slot] = -1;
    ReturnToolToShop(kind, 1);
    break;
  }
}

}  // namespace localserver
