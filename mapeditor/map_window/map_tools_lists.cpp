// The list-object tools of the map window: items, special items, player starts and NPCs.
#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapeditor/map_window/cell_objects.h"
#include "mapeditor/map_window/map_tools.h"

namespace mapeditor {
namespace {

using mapdoc::sMapSymCell;

// The count field of a cell's MapSym word: its unit and its bits.
struct sCountField {
  uint32_t unit;
  uint32_t mask;
};

// Adds, turns or deletes the list's object on cell (x, y). Items and special items are placed on roads only
// and the right button adds none; player starts and NPCs go on any cell with either button.
template <class T>
void ApplyListTool(mapdoc::cZANDMAP& map, mapdoc::cObjectList<T>& list, sCountField field, bool onRoads,
                   uint32_t picture, int32_t x, int32_t y, bool erase) {
  const uint32_t index = map.grid.CellIndex(x, y);
  uint32_t& sym = map.mapSym[index];
  if (!(sym & field.mask)) {
    if (onRoads && (erase || !mapdoc::sMapDataCell{map.mapData[index]}.IsRoad())) return;
    // The list owns its members: the object joins it here and leaves it when deleted.
    new T(index, x, y, 0, picture, "Test");
    sym += field.unit;
    return;
  }
  // A count naming no object of the list (a damaged map) is left as it is.
  T* object = FirstOnCell(list, x, y);
  if (!object) return;
  if (!erase) {
    object->SetDirection(mapdoc::kDirectionCount);
    return;
  }
  delete object;
  sym -= field.unit;
}

}  // namespace

void cMapTools::DrawMapListObject(uint32_t kind, uint32_t picture, int32_t x, int32_t y, bool erase) {
  switch (kind) {
    case 10:
      ApplyListTool(map_, mapdoc::gItemList, {sMapSymCell::kItemUnit, sMapSymCell::kItemMask}, true, picture,
                    x, y, erase);
      break;
    case 11:
      // One bit: a cell holds at most one special item.
      ApplyListTool(map_, mapdoc::gSpeItemList, {sMapSymCell::kSpeItemUnit, sMapSymCell::kSpeItemUnit}, true,
                    picture, x, y, erase);
      break;
    case 12:
      ApplyListTool(map_, mapdoc::gPlayerList, {sMapSymCell::kPlayerUnit, sMapSymCell::kPlayerMask}, false,
                    picture, x, y, erase);
      break;
    case 13:
      ApplyListTool(map_, mapdoc::gNpcList, {sMapSymCell::kNpcUnit, sMapSymCell::kNpcMask}, false, picture, x,
                    y, erase);
      break;
    default:
      break;
  }
}

}  // namespace mapeditor
