// Lots of the board.
#include "client/board/lot.h"

#include <cstring>

#include "client/core/game_world.h"
#include "client/map/map_objects.h"
#include "client/map/theme_banks.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/placed_objects.h"

namespace client {

cBUILDIN::cBUILDIN(uint32_t objectIndex, int32_t x, int32_t y, uint32_t word, uint32_t pictureIndex,
                   uint32_t landPrice, uint32_t fineBase, uint32_t buildCost, int32_t owner, const char* name,
                   const char* tooltip)
    : mapdoc::cListMember<cBUILDIN>(gGameWorld->Lots.List),
      X(x),
      Y(y),
      PixelX(mapdoc::CellPictureX(x)),
      PixelY(mapdoc::CellPictureY(y)),
      Id(gGameWorld->Lots.TakeId()),
      Level(pictureIndex / 4),
      Word(word),
      PictureIndex(pictureIndex),
      LandPrice(landPrice),
      FineBase(fineBase),
      BuildCost(buildCost),
      Owner(owner),
      ObjectIndex(objectIndex) {
  mapdoc::CopyName(Name, sizeof Name, name);
  mapdoc::CopyName(Tooltip, sizeof Tooltip, tooltip);
}

uint32_t cBUILDIN::Kind() const {
  return mapdoc::kKindBuildin;
}

void cBUILDIN::Read(const mapdoc::cBUILDIN& record) {
  std::memcpy(Tooltip, record.tooltip, sizeof Tooltip);
  X = record.x;
  Y = record.y;
  PixelX = mapdoc::CellPictureX(X);
  PixelY = mapdoc::CellPictureY(Y);
  Word = record.reserved;
  Facing = record.facing;
  PictureIndex = record.pictureIndex;
  // A level or owner the board has no place for leaves the lot empty or ownerless.
  Level = record.buildingType <= kMaxLevel ? record.buildingType : 0;
  LandPrice = static_cast<uint32_t>(record.basePrice);
  FineBase = static_cast<uint32_t>(record.baseFine);
  BuildCost = static_cast<uint32_t>(record.buildCost);
  Owner = record.owner >= 0 && record.owner < kSeatCount ? record.owner : -1;
  std::memcpy(Name, record.name, sizeof Name);
  Building.Take(WorldThemeBank(kThemeBankLots), PictureIndex);
}

}  // namespace client
