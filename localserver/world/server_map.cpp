// The server's board and theme over the map document's readers.
#include "localserver/world/server_map.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/files/file_sup.h"
#include "engine/files/save_stream.h"
#include "localserver/player/server_player.h"
#include "localserver/world/board_list_objects.h"
#include "mapdoc/board_object_factory.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapdoc/object_common.h"

namespace localserver {

namespace {

using mapdoc::sMapDataCell;

}  // namespace

int cTHEME::Load(const char* path) {
  return Data.Load(path);
}

void cTHEME::ResolveCell(uint32_t* cell) const {
  const sMapDataCell old{*cell};
  uint32_t face = old.FaceCode();
  // A face with no picture variant in the theme falls back to the plain face picked by its low two
  // bits, so the cell keeps a face the theme's face table has an entry for.
  if (Data.EntryVariantCount(Data.tables.faceTable[face]) == 0) face = sMapDataCell::PlainFace(face & 3);
  // Only the road flag and the road exits survive from the old word; every other theme bit is
  // rebuilt from face and road when the word is written back.
  uint32_t road = old.word & (sMapDataCell::kRoadBit | sMapDataCell::kRoadExitsMask);
  // A road is checked against the way table using the face that may just have been replaced. When
  // that key has no variants, the road bits are dropped and the cell is stored as plain ground.
  if (old.IsRoad() && Data.EntryVariantCount(Data.tables.wayTable[mapdoc::cTHEME::WayKey(face | road)]) == 0)
    road = 0;
  *cell = (old.word & ~sMapDataCell::kThemeBitsMask) | face | road;
}

void cZANDMAP::SetTheme(cTHEME* theme) {
  Theme = theme;
  // Passing null only clears the flag. The cells stay fitted to the last theme, and the scenario
  // keeps that theme's name.
  if (!theme) {
    Flags &= ~kFlagTheme;
    return;
  }
  Flags |= kFlagTheme;
  // Before a map is loaded there are no cells to fit. Load calls ResetCells itself once it has
  // read the file.
  if (Flags & kFlagLoaded) ResetCells();
  std::memcpy(Scenario.ThemeName, theme->Data.header.name, sizeof(Scenario.ThemeName));
}

int cZANDMAP::Load(const char* path) {
  // A theme must be attached first, and a loaded map is never read over. A second call therefore
  // returns 0 and leaves the board as it was.
  if (!(Flags & kFlagTheme) || (Flags & kFlagLoaded) || !path) return 0;
  // The document reads the lists into the map document's own lists, which it frees with itself.
  auto document = std::make_unique<mapdoc::cZANDMAP>();
  document->listFlag = ListFlag;
  // The save stream is opened by path and is closed even after a failed read. Either failure
  // returns 0 before any field of this map is changed.
  if (!engine::SaveLoadOpen(path, 0)) return 0;
  const int read = document->Serialize(0);
  const int closed = engine::SaveLoadClose();
  if (!read || !closed) return 0;

  const engine::sSplitPath* split = engine::SplitPathName(path, nullptr);
  // Folder joins the drive and directory parts of the path, and Name takes the file-name part.
  // snprintf cuts a folder longer than 255 characters.
  std::snprintf(Folder, sizeof(Folder), "%s%s", split->drive, split->directory);
  mapdoc::CopyName(Name, sizeof(Name), split->name);
  Scenario = document->scenario;
  SmallMapSize = static_cast<uint32_t>(document->smallMapPicture.size());
  Grid = document->grid;
  SmallMapWidth = document->smallMapWidth;
  SmallMapHeight = document->smallMapHeight;
  // The cell vectors are moved out of the document, which is destroyed when Load returns. The
  // cells are still unfitted here; ResetCells fits them at the end.
  MapData = std::move(document->mapData);
  MapSym = std::move(document->mapSym);
  // Each placed object becomes a board object at the same slot index. An empty slot, or one the
  // factory makes nothing from, leaves Objects and Kinds at that index untouched.
  for (uint32_t i = 0; i < document->objectCount; ++i) {
    if (!document->objects[i]) continue;
    Objects[i] = mapdoc::MakeBoardObject<cBoardObject, cSPECIAL, cSCENERY, cWSCENE>(
        document->kinds[i], *document->objects[i],
        [] { return std::make_unique<cBUILDIN>(0, 0, 0, 0, 0, 0, 0, 0, -1, nullptr, nullptr); });
    if (!Objects[i]) continue;
    Objects[i]->ObjectIndex = i;
    Kinds[i] = document->kinds[i];
  }
  ObjectCount = document->objectCount;

  // Each record of the map document's global lists becomes a new server object, and the result is
  // kept as that list's first object.
  FirstPlayer = mapdoc::MakeFromList<cPLAYER>(mapdoc::gPlayerList, [](const mapdoc::cPLAYER& record) {
    auto* player = new cPLAYER(static_cast<int32_t>(record.cellIndex), record.x, record.y,
                               static_cast<int32_t>(record.reserved),
                               static_cast<int32_t>(record.pictureBase), record.name);
    player->Read(record);
    return player;
  });
  // The finish-lap count is read once and handed to every special-item record's Read.
  const int32_t laps = mapdoc::gFinishLaps;
  FirstSpeItem = mapdoc::MakeFromList<cSPEITEM>(mapdoc::gSpeItemList, [laps](const mapdoc::cSPEITEM& record) {
    auto* item = new cSPEITEM(0, 0, 0, 0, 0, nullptr);
    item->Read(record, laps);
    return item;
  });
  FirstItem = mapdoc::MakeFromList<cITEM>(mapdoc::gItemList, [](const mapdoc::cITEM& record) {
    auto* item = new cITEM(0, 0, 0, 0, 0, nullptr);
    item->Read(record);
    return item;
  });
  FirstNpc = mapdoc::MakeFromList<cNPC>(mapdoc::gNpcList, [](const mapdoc::cNPC& record) {
    auto* npc = new cNPC(0, 0, 0, 0, 0, nullptr);
    npc->Read(record);
    return npc;
  });
  Flags |= kFlagLoaded;
  ResetCells();
  return 1;
}

void cZANDMAP::ResetCells() {
  if (!Theme) return;
  for (uint32_t& cell : MapData) Theme->ResolveCell(&cell);
}

uint32_t* cZANDMAP::SymAt(int32_t x, int32_t y) {
  return Grid.Contains(x, y) ? &MapSym[Grid.CellIndex(x, y)] : nullptr;
}

const uint32_t* cZANDMAP::DataAt(int32_t x, int32_t y) const {
  return Grid.Contains(x, y) ? &MapData[Grid.CellIndex(x, y)] : nullptr;
}

cBoardObject* cZANDMAP::ObjectAt(int32_t x, int32_t y) const {
  if (!Grid.Contains(x, y)) return nullptr;
  // The MapSym word holds an object kind and an index. Kind none means the cell has no object;
  // otherwise the slot is looked up, and it can still be null when no board object was made for
  // it.
  const mapdoc::sMapSymCell sym{MapSym[Grid.CellIndex(x, y)]};
  return sym.Kind() == mapdoc::kKindNone ? nullptr : Objects[sym.ObjectIndex()].get();
}

}  // namespace localserver
