// The board's theme.
#include "client/map/board_theme.h"

#include "mapdoc/map_cells.h"
#include "mapdoc/theme_display.h"

namespace client {

using mapdoc::sMapDataCell;

int cTHEME::Load(const char* path) {
  return Data.Load(path, mapdoc::DisplayPixelType());
}

void cTHEME::PickCellPicture(uint32_t* word, int force) const {
  Data.ResolveCell(word, force);
  // A cell without a road keeps no directions or way variant.
  if (!sMapDataCell{*word}.IsRoad()) *word &= ~(sMapDataCell::kRoadExitsMask | sMapDataCell::kWayVariantMask);
}

}  // namespace client
