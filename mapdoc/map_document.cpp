// The map document's operations: new map, theme, load, save, fitting, renumbering, placing and removing.
#include "mapdoc/map_document.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "engine/base/random.h"
#include "engine/files/file_sup.h"
#include "engine/files/save_stream.h"
#include "mapdoc/list_objects.h"

namespace mapdoc {

namespace {

// The members of the six global lists, held aside while a file is read into the lists.
struct sHeldLists {
  cObjectList<cPLAYER> players;
  cObjectList<cSPEITEM> speItems;
  cObjectList<cITEM> items;
  cObjectList<cNPC> npcs;
  cObjectList<cSPECIAL> specials;
  cObjectList<cSCENERY> sceneries;
  // Captured when the holder is made, before any special item is read, because reading special
  // items overwrites gFinishLaps.
  int32_t finishLaps = gFinishLaps;

  // Empties the globals, so the file's list records are read into empty lists and a failed read
  // can be thrown away as a whole.
  void TakeGlobals() {
    players.TakeAll(gPlayerList);
    speItems.TakeAll(gSpeItemList);
    items.TakeAll(gItemList);
    npcs.TakeAll(gNpcList);
    specials.TakeAll(gSpecialList);
    sceneries.TakeAll(gSceneryList);
  }
  // Used only after a failed read, once the partly read list members have been destroyed.
  void ReturnToGlobals() {
    gPlayerList.TakeAll(players);
    gSpeItemList.TakeAll(speItems);
    gItemList.TakeAll(items);
    gNpcList.TakeAll(npcs);
    gSpecialList.TakeAll(specials);
    gSceneryList.TakeAll(sceneries);
    gFinishLaps = finishLaps;
  }
};

// Only the four list-object lists are destroyed here; specials and sceneries are left alone.
void DestroyGlobalLists() {
  gPlayerList.DestroyAll();
  gSpeItemList.DestroyAll();
  gItemList.DestroyAll();
  gNpcList.DestroyAll();
}

}  // namespace

cZANDMAP::cZANDMAP() = default;

// A temporary document made by Load has ownsLists_ false, so destroying it leaves the global lists
// it read into.
cZANDMAP::~cZANDMAP() {
  DestroyObjects();
  if (ownsLists_) DestroyGlobalLists();
}

// All 2048 slots are cleared, not just the first objectCount, and kinds returns to none, so no
// stale kind outlives its object.
void cZANDMAP::DestroyObjects() {
  for (uint32_t i = 0; i < kObjectSlots; ++i) {
    objects[i].reset();
    kinds[i] = kKindNone;
  }
  objectCount = 0;
}

// A null theme only clears the flag. Otherwise the cells are refitted, the small map is redrawn
// and the theme's name is copied into the scenario.
void cZANDMAP::SetTheme(cTHEME* newTheme) {
  theme = newTheme;
  if (!theme) {
    flags &= ~kFlagTheme;
    return;
  }
  flags |= kFlagTheme;
  ResolveCells();
  if (smallMapView) smallMapView->Redraw();
  std::memcpy(scenario.ThemeName, theme->header.name, sizeof scenario.ThemeName);
}

// Sizes are rounded up before they are checked: a 31 x 20 map becomes 32 x 20.
int cZANDMAP::NewMap(const char* mapName, int32_t width, int32_t height) {
  if (!(flags & kFlagTheme)) return 0;
  width += width & 1;
  height += height & 1;
  if (!IsValidMapSize(width, height)) return 0;
  // A new map starts without the objects of an earlier one.
  DestroyObjects();
  if (ownsLists_) DestroyGlobalLists();
  grid = {width, height};
  mapData.assign(grid.CellCount(), 0);
  mapSym.assign(grid.CellCount(), 0);
  const uint32_t variants = theme->FaceVariantCount(0);
  // Each cell gets a random variant of face 0 in bits 8-10, with no road and no objects.
  for (uint32_t& cell : mapData) cell = engine::RandomBelow(variants) << 8;
  std::snprintf(folder, sizeof folder, "%s\\%s", ".", "MapData");
  CopyName(name, sizeof name, mapName);
  flags |= kFlagLoaded | kFlagModified;
  if (smallMapView) smallMapView->Redraw();
  std::memcpy(scenario.ScenarioName, name, sizeof scenario.ScenarioName);
  // Slot i starts on team i with start flag i + 1: slot 0 gets team 0 and flag 1.
  for (uint32_t i = 0; i < kScenarioSlotCount; ++i) {
    scenario.PlayerSlots[i] = {};
    scenario.PlayerSlots[i].SlotTeam = i;
    scenario.PlayerSlots[i].SlotStartFlag = i + 1;
  }
  return 1;
}

// Swaps rather than copies, so the other document ends up holding this one's old cells and
// objects, which the caller destroys. Flags, theme, folder, name and listFlag stay where they are.
void cZANDMAP::TakeContents(cZANDMAP& other) {
  std::swap(mapData, other.mapData);
  std::swap(mapSym, other.mapSym);
  std::swap(grid, other.grid);
  std::swap(smallMapWidth, other.smallMapWidth);
  std::swap(smallMapHeight, other.smallMapHeight);
  for (uint32_t i = 0; i < kObjectSlots; ++i) {
    std::swap(objects[i], other.objects[i]);
    std::swap(kinds[i], other.kinds[i]);
  }
  std::swap(objectCount, other.objectCount);
  std::swap(scenario, other.scenario);
  std::swap(smallMapPicture, other.smallMapPicture);
}

// The file is read into a new document with the globals held aside. Only when the read and the
// close both succeed does this document take the result; otherwise the globals are destroyed and
// the held members return, leaving the document unchanged.
int cZANDMAP::Load(const char* path) {
  if (!(flags & kFlagTheme) || !path) return 0;
  if (!engine::SaveLoadOpen(path, 0)) return 0;
  sHeldLists held;
  held.TakeGlobals();
  auto loaded = std::make_unique<cZANDMAP>();
  // Keeps the temporary document's destructor from emptying the globals, which now hold the lists
  // read from the file.
  loaded->ownsLists_ = false;
  // Copied so the temporary document reads, or skips, the list section the way this document
  // would.
  loaded->listFlag = listFlag;
  const int read = loaded->Serialize(0);
  const int closed = engine::SaveLoadClose();
  if (!read || !closed) {
    loaded.reset();
    DestroyGlobalLists();
    held.ReturnToGlobals();
    return 0;
  }
  TakeContents(*loaded);
  loaded.reset();  // the old placed objects; the old list members go with `held`
  // Native separators split like the game's own ('/' is never part of a Big5 pair).
  std::string windowsPath(path);
  std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
  // The folder is the drive plus directory of the path, and the name is its file-name part.
  const engine::sSplitPath* split = engine::SplitPathName(windowsPath.c_str(), nullptr);
  std::snprintf(folder, sizeof folder, "%s%s", split->drive, split->directory);
  CopyName(name, sizeof name, split->name);
  flags |= kFlagLoaded;
  ResolveCells();
  if (smallMapView) smallMapView->Redraw();
  return 1;
}

int cZANDMAP::Write(const char* path) {
  if (!(flags & kFlagLoaded)) return 0;
  // Renumbering comes first because ReadObjects accepts only indexes 0 to N-1, each named by
  // exactly one cell.
  RenumberObjects();
  if (smallMapView) smallMapView->StorePicture();
  if (!engine::SaveLoadOpen(path, 1)) return 0;
  const int written = Serialize(1);
  if (!engine::SaveLoadClose() || !written) return 0;
  // The modified flag is cleared only when both the write and the close succeed.
  flags &= ~kFlagModified;
  return 1;
}

int cZANDMAP::Save() {
  return Write(engine::MakePathName(folder, name, ".YMD"));
}

int cZANDMAP::SaveAs(const char* path) {
  return path ? Write(path) : 0;
}

void cZANDMAP::ResolveCells() {
  // Does nothing until a map is loaded, so a theme set before loading is fitted by Load.
  if (!(flags & kFlagLoaded) || !theme) return;
  for (uint32_t& cell : mapData) theme->ResolveCell(&cell, 0);
}

// Objects get new indexes in ForEachCell order: if the first two named cells hold slots 5 and 2,
// those become 0 and 1. Moving an object empties its old slot, so a second cell naming it is
// cleared. DestroyObjects then drops any object that no cell named.
void cZANDMAP::RenumberObjects() {
  std::unique_ptr<cPlacedObject> renumbered[kObjectSlots];
  uint32_t count = 0;
  ForEachCell(grid, [&](int32_t x, int32_t y) {
    sMapSymCell sym{mapSym[grid.CellIndex(x, y)]};
    if (sym.Kind() == kKindNone) return;
    std::unique_ptr<cPlacedObject>& object = objects[sym.ObjectIndex()];
    if (object) {
      object->objectIndex = count;
      sym.SetObject(count, object->Kind());
      renumbered[count++] = std::move(object);
    } else {
      // A cell naming an empty slot, or a second cell naming an object already moved, names nothing.
      sym.ClearObject();
    }
    mapSym[grid.CellIndex(x, y)] = sym.word;
  });
  DestroyObjects();
  for (uint32_t i = 0; i < count; ++i) {
    kinds[i] = renumbered[i]->Kind();
    objects[i] = std::move(renumbered[i]);
  }
  objectCount = count;
}

int cZANDMAP::PlaceObject(std::unique_ptr<cPlacedObject> object) {
  if (!object || !(flags & kFlagLoaded) || !grid.Contains(object->x, object->y)) return 0;
  sMapSymCell sym{mapSym[grid.CellIndex(object->x, object->y)]};
  if (sym.Kind() != kKindNone) return 0;
  // objectCount also counts slots left empty by RemoveObject, so this renumbering compacts them
  // and a later placement may succeed; the current object is still refused.
  if (objectCount > kPlaceLimit) {
    RenumberObjects();
    return 0;
  }
  // Because objectCount is at most kPlaceLimit + 1 here, the index stays below kObjectSlots.
  const uint32_t index = objectCount++;
  object->objectIndex = index;
  kinds[index] = object->Kind();
  sym.SetObject(index, kinds[index]);
  mapSym[grid.CellIndex(object->x, object->y)] = sym.word;
  objects[index] = std::move(object);
  flags |= kFlagModified;
  return 1;
}

int cZANDMAP::RemoveObject(int32_t x, int32_t y) {
  if (!(flags & kFlagLoaded) || !grid.Contains(x, y)) return 0;
  sMapSymCell sym{mapSym[grid.CellIndex(x, y)]};
  if (sym.Kind() == kKindNone) return 0;
  // objectCount is not lowered; the slot stays empty until RenumberObjects.
  objects[sym.ObjectIndex()].reset();
  kinds[sym.ObjectIndex()] = kKindNone;
  sym.ClearObject();
  mapSym[grid.CellIndex(x, y)] = sym.word;
  flags |= kFlagModified;
  return 1;
}

cPlacedObject* cZANDMAP::ObjectAt(int32_t x, int32_t y) const {
  if (!(flags & kFlagLoaded) || !grid.Contains(x, y)) return nullptr;
  const sMapSymCell sym{mapSym[grid.CellIndex(x, y)]};
  // Can be null even when the cell names a kind, if the named slot is empty.
  return sym.Kind() == kKindNone ? nullptr : objects[sym.ObjectIndex()].get();
}

}  // namespace mapdoc
