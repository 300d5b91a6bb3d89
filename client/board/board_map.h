// The board's map: the ".Ymd" file read by the map document's reader into the game's objects, the cell
// arrays fitted to the theme, and the small map the information window shows.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/map/map_object.h"
#include "mapdoc/map_document.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/scenario_block.h"
#include "mapdoc/small_map.h"

namespace client {

class cTHEME;
class cITEM;
class cNPC;
class cSPEITEM;

// A player start of the map's list as read; the seats' players are made from these.
struct sMapPlayerStart {
  uint32_t CellIndex;
  char Name[mapdoc::kNameBytes];
  int32_t X;
  int32_t Y;
  uint32_t Word;
  uint32_t Facing;
  uint32_t PictureBase;
};

class cZANDMAP {
 public:
  enum : uint32_t { kFlagTheme = 1, kFlagLoaded = 2 };

  cZANDMAP();
  // Frees the placed objects. The special items, items and NPCs it made belong to the world's lists, which
  // free them (before the map: they leave its cells).
  ~cZANDMAP();
  cZANDMAP(const cZANDMAP&) = delete;
  cZANDMAP& operator=(const cZANDMAP&) = delete;

  // Attaches the theme (not owned); a loaded map's cells are fitted again and a small map rebuilt at its
  // size. The theme's name goes into the scenario.
  void SetTheme(cTHEME* theme);
  // Reads a map file into the board: needs a theme and a map not yet loaded. 0 when the file does not open
  // or is damaged; the map then stays empty and no object is made.
  int Load(const char* path);
  // Fits every face-array word to the theme, keeping the variants it has.
  void ResetCells();
  // Builds the small map at about width x height pixels (each side at least the map's cells, the map's
  // aspect kept); the size used becomes the small-map size.
  void BuildSmallMap(uint32_t width, uint32_t height);
  void DrawSmallMapCell(int32_t x, int32_t y);

  // The object-array word of a cell, or null for a cell outside the map.
  uint32_t* SymAt(int32_t x, int32_t y);
  cMapObject* ObjectAt(int32_t x, int32_t y) const;
  // The road exits of a cell less its blocked ones (bit n: direction n); 0 outside the map.
  uint32_t OpenExits(int32_t x, int32_t y) const;

  uint32_t Flags = 0;
  cTHEME* Theme = nullptr;
  std::vector<uint32_t> MapData;  // sMapDataCell words
  std::vector<uint32_t> MapSym;   // sMapSymCell words
  mapdoc::sMapGrid Grid{0, 0};
  mapdoc::cSmallMapPages SmallMap;
  uint32_t SmallMapWidth = 0;
  uint32_t SmallMapHeight = 0;
  char Folder[mapdoc::kFolderBytes] = {};
  char Name[mapdoc::kMapNameBytes] = {};
  std::array<std::unique_ptr<cMapObject>, mapdoc::kObjectSlots> Objects;
  std::array<uint32_t, mapdoc::kObjectSlots> Kinds{};
  uint32_t ObjectCount = 0;
  std::vector<sMapPlayerStart> PlayerStarts;
  cSPEITEM* FirstSpeItem = nullptr;
  cITEM* FirstItem = nullptr;
  cNPC* FirstNpc = nullptr;
  uint32_t ListFlag = 1;
  sMapScenario Scenario{};
  std::vector<uint8_t> SmallPicture;  // the file's small-map picture (cPICDATA image)

 private:
  mapdoc::sSmallMapSource SmallMapSource() const;
  void MakeObjects(mapdoc::cZANDMAP& document);
  void MakeListObjects();
};

}  // namespace client
