// The server's board and theme: the map and theme files read through the map document's readers, the cells
// fitted without picture variants, and the placed objects and lists made as the game's objects.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "localserver/world/board_objects.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/scenario_block.h"
#include "mapdoc/theme.h"

namespace localserver {

class cPLAYER;
class cITEM;
class cNPC;
class cSPEITEM;

constexpr uint32_t kBoardObjectSlots = 2048;

// The theme's tables; the server draws nothing.
class cTHEME {
 public:
  // Reads the ".YTD" file of path (its extension replaced). 0 when it does not open or is damaged, and the
  // theme is then unchanged.
  int Load(const char* path);
  // As the editor fits a cell, but every face and way variant becomes 0.
  void ResolveCell(uint32_t* cell) const;
  // Empties every field, also of a theme that holds no pictures.
  void Reset() { Data.Clear(); }

  mapdoc::cTHEME Data;
};

class cZANDMAP {
 public:
  enum : uint32_t { kFlagTheme = 1, kFlagLoaded = 2 };

  // Attaches the theme (not owned), fits the cells of a loaded map and copies the theme's name into the
  // scenario.
  void SetTheme(cTHEME* theme);
  // Reads a map file into the current game's board and object lists. Needs a theme and a board not yet
  // loaded. 0 when the file does not open or is damaged: the board stays empty and no object is made.
  int Load(const char* path);
  // Fits every MapData cell to the theme.
  void ResetCells();

  // The MapSym word of a cell, or null for a cell outside the board.
  uint32_t* SymAt(int32_t x, int32_t y);
  const uint32_t* DataAt(int32_t x, int32_t y) const;
  cBoardObject* ObjectAt(int32_t x, int32_t y) const;

  uint32_t Flags = 0;
  cTHEME* Theme = nullptr;
  std::vector<uint32_t> MapData;
  std::vector<uint32_t> MapSym;
  mapdoc::sMapGrid Grid{0, 0};
  uint32_t SmallMapWidth = 0;
  uint32_t SmallMapHeight = 0;
  char Folder[256] = {};
  char Name[64] = {};
  std::array<std::unique_ptr<cBoardObject>, kBoardObjectSlots> Objects;
  std::array<uint32_t, kBoardObjectSlots> Kinds{};
  uint32_t ObjectCount = 0;
  cPLAYER* FirstPlayer = nullptr;
  cSPEITEM* FirstSpeItem = nullptr;
  cITEM* FirstItem = nullptr;
  cNPC* FirstNpc = nullptr;
  uint32_t ListFlag = 1;
  sMapScenario Scenario{};
  uint32_t SmallMapSize = 0;
};

}  // namespace localserver
