// Special items of the board.
#include "client/board/special_item.h"

#include <cstring>

#include "client/board/board_view.h"
#include "client/map/map_objects.h"
#include "client/map/theme_banks.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_grid.h"

namespace client {

// The base constructor joins the world's list before the id is taken; the name is copied bounded
// by Name's size.
cSPEITEM::cSPEITEM(uint32_t cellIndex, int32_t x, int32_t y, uint32_t flags, uint32_t pictureBase,
                   const char* name)
    : mapdoc::cListMember<cSPEITEM>(gGameWorld->SpecialItems.List),
      Flags(flags),
      PictureBase(pictureBase),
      CellIndex(cellIndex),
      Id(gGameWorld->SpecialItems.TakeId()),
      X(x),
      Y(y),
      PixelX(mapdoc::CellPictureX(x)),
      PixelY(mapdoc::CellPictureY(y)) {
  mapdoc::CopyName(Name, sizeof Name, name);
  // Creating an item clears the world's finish-lap word; Read sets it again from its laps
  // argument.
  gGameWorld->FinishLaps = 0;
}

// The layer is deleted through the task that owns it.
cSPEITEM::~cSPEITEM() {
  if (Layer) Layer->Task->DeleteLayer(Layer);
}

// Fields are copied as they are; Name, Reserved and CardChoices are copied by the byte size of the
// local arrays.
void cSPEITEM::Read(const mapdoc::cSPEITEM& record, int32_t laps) {
  CellIndex = record.cellIndex;
  std::memcpy(Name, record.name, sizeof Name);
  X = record.x;
  Y = record.y;
  PixelX = mapdoc::CellPictureX(X);
  PixelY = mapdoc::CellPictureY(Y);
  Flags = record.flags;
  Facing = record.facing;
  PictureBase = record.pictureBase;
  CardCount = record.cardCount;
  std::memcpy(Reserved, record.reservedBytes, sizeof Reserved);
  std::memcpy(CardChoices, record.cardChoices, sizeof CardChoices);
  gGameWorld->FinishLaps = laps;
  GateSwitchTime = record.gateSwitchTime;
  RedTime = record.redTime;
  YellowTime = record.yellowTime;
  GreenTime = record.greenTime;
  // The picture is entry PictureBase plus Facing of the special-items theme bank.
  Picture.Take(WorldThemeBank(kThemeBankSpecialItems), PictureBase + Facing);
  Visible = (Flags & mapdoc::cSPEITEM::kFlagHidden) ? 0 : 1;
}

void cSPEITEM::PlaceLayer(engine::cLAYER* layer) {
  Layer = layer;
  if (!Layer) return;
  // An animated list is used when the bank entry has one, else the single picture.
  void* picture = Picture.List() ? static_cast<void*>(Picture.List()) : Picture.Picture();
  Layer->SetButton(Id, picture, nullptr, nullptr);
  ClipToBoardView(Layer);
  PixelX = mapdoc::CellPictureX(X);
  PixelY = mapdoc::CellPictureY(Y);
  // The layer's place is on screen: the cell's picture position less the view's top-left.
  Layer->X = PixelX - gGameWorld->ViewLeft();
  Layer->Y = PixelY - gGameWorld->ViewTop();
  // Neighbours are looked up on the grid: by cell index alone a cell past the last column would be the next
  // row's first.
  OrderAgainstLots(Layer, X, Y);
  // Each placement resets visibility from the hidden flag, overriding an earlier SetVisible.
  SetVisible((Flags & mapdoc::cSPEITEM::kFlagHidden) ? 0 : 1);
}

void cSPEITEM::SetVisible(int visible) {
  // The flag is stored even when no layer exists yet.
  Visible = visible == 1 ? 1 : 0;
  if (!Layer) return;
  Layer->Show(Visible != 0);
}

}  // namespace client
