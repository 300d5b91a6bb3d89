// The board's map.
#include "client/board/board_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "client/board/board_item.h"
#include "client/board/board_npc.h"
#include "client/board/lot.h"
#include "client/board/special_item.h"
#include "client/map/board_theme.h"
#include "client/map/map_objects.h"
#include "client/world/game_world.h"
#include "engine/files/file_sup.h"
#include "engine/files/save_stream.h"
#include "mapdoc/board_object_factory.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/placed_objects.h"

namespace client {

cZANDMAP::cZANDMAP() = default;

cZANDMAP::~cZANDMAP() = default;

// The map keeps no theme of its own: it points at the given one and reflects that in Flags. A null
// theme clears only the flag and keeps the scenario's name. Once a map is loaded, a new theme
// re-picks every cell and rebuilds the small map at its stored size, but only if a page exists.
void cZANDMAP::SetTheme(cTHEME* theme) {
  Theme = theme;
  if (!theme) {
    Flags &= ~kFlagTheme;
    return;
  }
  Flags |= kFlagTheme;
  if (Flags & kFlagLoaded) {
    ResetCells();
    if (SmallMap.smallMapPage) BuildSmallMap(SmallMapWidth, SmallMapHeight);
  }
  std::memcpy(Scenario.ThemeName, theme->Data.header.name, sizeof Scenario.ThemeName);
}

int cZANDMAP::Load(const char* path) {
  // The map must have a theme and must not be loaded yet, so a second Load on the same map returns
  // 0 without reading.
  if (!(Flags & kFlagTheme) || (Flags & kFlagLoaded) || !path || !gGameWorld) return 0;
  // The document reads the records, and the lists into its own lists, which it frees with itself.
  auto document = std::make_unique<mapdoc::cZANDMAP>();
  if (!engine::SaveLoadOpen(path, 0)) return 0;
  // The close result counts too: a read that succeeded but closed badly still returns 0, and
  // nothing is copied in.
  const int read = document->Serialize(0);
  const int closed = engine::SaveLoadClose();
  if (!read || !closed) return 0;

  std::string windowsPath(path);
  // Slashes become backslashes before splitting the path. Folder gets the drive and directory
  // joined, and Name gets the bare file name.
  std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
  const engine::sSplitPath* split = engine::SplitPathName(windowsPath.c_str(), nullptr);
  std::snprintf(Folder, sizeof Folder, "%s%s", split->drive, split->directory);
  mapdoc::CopyName(Name, sizeof Name, split->name);
  Scenario = document->scenario;
  // The picture, face words and object words are moved out of the document, which is destroyed
  // when Load returns.
  SmallPicture = std::move(document->smallMapPicture);
  Grid = document->grid;
  SmallMapWidth = document->smallMapWidth;
  SmallMapHeight = document->smallMapHeight;
  MapData = std::move(document->mapData);
  MapSym = std::move(document->mapSym);
  // Both makers run while the document still exists, because the lists MakeListObjects walks are
  // freed along with it.
  MakeObjects(*document);
  MakeListObjects();
  // The loaded flag must be set before BuildSmallMap, which returns without building on a map that
  // is not flagged as loaded.
  Flags |= kFlagLoaded;
  ResetCells();
  if (SmallMap.smallMapPage) BuildSmallMap(SmallMapWidth, SmallMapHeight);
  return 1;
}

void cZANDMAP::MakeObjects(mapdoc::cZANDMAP& document) {
  for (uint32_t i = 0; i < document.objectCount; ++i) {
    // Slot i of Objects matches record i, so a cell's object index reaches it. Empty records leave
    // their slot empty, and Kinds is filled only where an object was made.
    if (!document.objects[i]) continue;
    Objects[i] = mapdoc::MakeBoardObject<cMapObject, cSPECIAL, cSCENERY, cWSCENE>(
        document.kinds[i], *document.objects[i],
        [i] { return std::make_unique<cBUILDIN>(i, 0, 0, 0, 0, 0, 0, 0, -1, nullptr, nullptr); });
    if (Objects[i]) Kinds[i] = document.kinds[i];
  }
  ObjectCount = document.objectCount;
}

void cZANDMAP::MakeListObjects() {
  PlayerStarts.clear();
  for (const mapdoc::cPLAYER* record = mapdoc::gPlayerList.Head(); record; record = record->Next()) {
    // There is one start per player record, in list order, and the fixed-size name bytes are
    // copied whole.
    sMapPlayerStart start{record->cellIndex,  {}, record->x, record->y, record->reserved, record->facing,
                          record->pictureBase};
    std::memcpy(start.Name, record->name, sizeof start.Name);
    PlayerStarts.push_back(start);
  }
  // The finish laps are read once and handed to every special item's Read.
  const int32_t laps = mapdoc::gFinishLaps;
  FirstSpeItem = mapdoc::MakeFromList<cSPEITEM>(mapdoc::gSpeItemList, [laps](const mapdoc::cSPEITEM& record) {
    auto* item = new cSPEITEM(0, 0, 0, 0, 0, nullptr);
    item->Read(record, laps);
    return item;
  });
  FirstItem = mapdoc::MakeFromList<cITEM>(mapdoc::gItemList, [](const mapdoc::cITEM& record) {
    auto* item = new cITEM(0, 0, 0, 0, 0, nullptr, 0);
    item->Read(record);
    return item;
  });
  FirstNpc = mapdoc::MakeFromList<cNPC>(mapdoc::gNpcList, [](const mapdoc::cNPC& record) {
    auto* npc = new cNPC(0, 0, 0, 0, 0, nullptr);
    npc->Read(record);
    return npc;
  });
}

void cZANDMAP::ResetCells() {
  if (!Theme) return;
  for (uint32_t& cell : MapData) Theme->PickCellPicture(&cell, 0);
}

mapdoc::sSmallMapSource cZANDMAP::SmallMapSource() const {
  // The source's lookup gives a cell's picture only when the cell's object is a special; every
  // other cell gives null.
  return {Grid, MapData.data(), Theme ? &Theme->Data : nullptr,
          [this](int32_t x, int32_t y) -> engine::cPICDATA* {
            const cMapObject* object = ObjectAt(x, y);
            return object && object->Kind() == mapdoc::kKindSpecial
                       ? static_cast<const cSPECIAL*>(object)->Picture.Picture()
                       : nullptr;
          }};
}

void cZANDMAP::BuildSmallMap(uint32_t width, uint32_t height) {
  if (!(Flags & kFlagLoaded)) return;
  // Build may change the requested size. The stored small-map size changes only on success, so a
  // failed build keeps the old size.
  if (!SmallMap.Build(SmallMapSource(), &width, &height)) return;
  SmallMapWidth = width;
  SmallMapHeight = height;
}

void cZANDMAP::DrawSmallMapCell(int32_t x, int32_t y) {
  SmallMap.DrawCell(SmallMapSource(), x, y);
}

uint32_t* cZANDMAP::SymAt(int32_t x, int32_t y) {
  return Grid.Contains(x, y) ? &MapSym[Grid.CellIndex(x, y)] : nullptr;
}

cMapObject* cZANDMAP::ObjectAt(int32_t x, int32_t y) const {
  if (!Grid.Contains(x, y) || MapSym.empty()) return nullptr;
  const mapdoc::sMapSymCell sym{MapSym[Grid.CellIndex(x, y)]};
  // An object index can name an empty slot, and then the result is null.
  return sym.Kind() == mapdoc::kKindNone ? nullptr : Objects[sym.ObjectIndex()].get();
}

uint32_t cZANDMAP::OpenExits(int32_t x, int32_t y) const {
  // The result is 0 while MapData is shorter than the grid, as it is before loading. For example,
  // road exits 1011 with forbidden 0010 give 1001. The 0xF mask keeps the four direction bits.
  if (!Grid.Contains(x, y) || MapData.size() < Grid.CellCount()) return 0;
  const mapdoc::sMapDataCell cell{MapData[Grid.CellIndex(x, y)]};
  return cell.RoadExits() & ~cell.ForbiddenExits() & 0xF;
}

}  // namespace client
