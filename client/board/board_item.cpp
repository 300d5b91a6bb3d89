// Items of the board.
#include "client/board/board_item.h"

#include <cstring>

#include "client/core/game_world.h"
#include "mapdoc/map_grid.h"

namespace client {

cITEM::cITEM(uint32_t cellIndex, int32_t x, int32_t y, uint32_t word, uint32_t kind, const char* name,
             uint32_t id)
    : mapdoc::cListMember<cITEM>(gGameWorld->Items.List),
      CellIndex(cellIndex),
      X(x),
      Y(y),
      PixelX(mapdoc::CellPictureX(x)),
      PixelY(mapdoc::CellPictureY(y)),
      Kind(kind),
      Id(id ? id : gGameWorld->Items.TakeId()),
      Word(word) {
  mapdoc::CopyName(Name, sizeof Name, name);
}

void cITEM::Read(const mapdoc::cITEM& record) {
  CellIndex = record.cellIndex;
  std::memcpy(Name, record.name, sizeof Name);
  X = record.x;
  Y = record.y;
  PixelX = mapdoc::CellPictureX(X);
  PixelY = mapdoc::CellPictureY(Y);
  Word = record.reserved;
  Facing = static_cast<int32_t>(record.facing);
  Kind = record.pictureBase;
}

}  // namespace client
