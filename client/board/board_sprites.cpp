// Board sprites that follow the view, and the lot flashes.
#include "client/board/board_sprites.h"

#include "client/board/lot.h"
#include "client/board/special_item.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"

namespace client {

namespace {

constexpr uint32_t kLastNumberedKind = 3;
constexpr uint32_t kNumberShift = 4;
constexpr uint32_t kNumberMask = 0xFF;

}  // namespace

void PlaceLotSprites() {
  // A lot that blinks keeps blinking; the others show their owner mark again.
  for (cBUILDIN* lot = gGameWorld->Lots.List.Head(); lot; lot = lot->Next()) {
    if (lot->Highlight == cBUILDIN::kHighlightNone) {
      lot->PlaceLayer();
    } else {
      lot->FollowView();
    }
  }
  TickLotFlashes();
}

void TickLotFlashes() {
  for (cBUILDIN* lot = gGameWorld->Lots.List.Head(); lot; lot = lot->Next()) lot->StepFlash();
}

void PlaceSpecialItemSprites() {
  const cGameWorld& world = *gGameWorld;
  // Hidden ones follow too, so that one shown later stands on its cell.
  for (cSPEITEM* item = world.SpecialItems.List.Head(); item; item = item->Next()) {
    if (!item->Layer) continue;
    item->Layer->X = item->PixelX - world.ViewLeft();
    item->Layer->Y = item->PixelY - world.ViewTop();
  }
}

void ShowSpecialItemsOfId(int32_t id, int show) {
  for (cSPEITEM* item = gGameWorld->SpecialItems.List.Head(); item; item = item->Next()) {
    if (item->PictureBase > kLastNumberedKind) continue;
    if (static_cast<int32_t>((item->Flags >> kNumberShift) & kNumberMask) == id) item->SetVisible(show);
  }
}

}  // namespace client
