// The board's part of a seat's character.
#include "client/board/board_character.h"

#include "client/board/item_hooks.h"
#include "mapdoc/map_grid.h"

namespace client {

cBoardCharacter::cBoardCharacter(int32_t x, int32_t y)
    : CellX(x), CellY(y), PixelX(mapdoc::CellPictureX(x)), PixelY(mapdoc::CellPictureY(y)) {}

cBoardCharacter* CharacterAtSeat(int32_t seat) {
  return gItemHooks.CharacterAtSeat ? gItemHooks.CharacterAtSeat(seat) : nullptr;
}

}  // namespace client
