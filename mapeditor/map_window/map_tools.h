// The map window's tools: ground, road, lot, building, special spot, scenery and world scene on a map's cell
// words and placed-object table; items, special items, player starts and NPCs on its object lists.
#pragma once

#include <cstdint>

namespace mapdoc {
class cZANDMAP;
}  // namespace mapdoc

namespace mapeditor {

// The element chosen in the bank tree.
struct sBrushChoice {
  // SelKind: 0-3 ground, 4 road, 5 lot, 6 building, 7 spot, 8 scenery, 9 world scene, 10 item, 11 special
  // item, 12 player start, 13 NPC.
  uint32_t kind = 0;
  uint32_t variant = 0;
  uint32_t picture = 0;
};

class cMapTools {
 public:
  explicit cMapTools(mapdoc::cZANDMAP& map) : map_(map) {}

  // Applies the chosen tool at (x, y), erasing with the right button, then renumbers the objects. 0 when
  // the object table is full and the tool would add (the objects renumbered, nothing else done).
  int DrawMap(const sBrushChoice& brush, int32_t x, int32_t y, bool erase);
  // The pointer entered another cell: reconnecting starts again.
  void NewHoveredCell() { RoadCycle = 0; }

  uint32_t RoadCycle = 0;
  uint32_t LotFacing = 0;
  uint32_t LastLotFacing = 0;

 private:
  void DrawMapSurface(uint32_t base, int32_t x, int32_t y);
  void DrawMapRoad(int32_t x, int32_t y, bool erase);
  void DrawMapLand(const sBrushChoice& brush, int32_t x, int32_t y, bool erase);
  void DrawMapBuilding(const sBrushChoice& brush, int32_t x, int32_t y, bool erase);
  void DrawMapSpecial(const sBrushChoice& brush, int32_t x, int32_t y, bool erase);
  void DrawMapScene(const sBrushChoice& brush, int32_t x, int32_t y, bool erase);
  // Tools 10-13: one object of the list per cell through the tool; the cell's count field follows the list.
  void DrawMapListObject(uint32_t kind, uint32_t picture, int32_t x, int32_t y, bool erase);
  void ReconnectRoad(int32_t x, int32_t y);
  // Moves the lot of road cell (x, y) to the next free side.
  void TurnLot(int32_t x, int32_t y);

  uint32_t& Data(int32_t x, int32_t y);
  uint32_t& Sym(int32_t x, int32_t y);

  mapdoc::cZANDMAP& map_;
};

}  // namespace mapeditor
