// The ".YMD" map file: scenario block, small map, sizes, cell arrays, placed objects and object lists.
#include <cstring>

#include "engine/files/save_stream.h"
#include "engine/image_files/image_bytes.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "mapdoc/block_read.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_document.h"

namespace mapdoc {

using engine::SaveLoadGood;
using engine::SaveLoadInt;

namespace {

// A plain 120 x 120 picture in 16-bit 565 pixels, all black, written while no small map is drawn.
std::vector<uint8_t> BlankSmallMap() {
  const uint32_t words[8] = {engine::kPicTag | engine::kPicPlain,
                             engine::kPicHeaderSize + kSmallMapSide * kSmallMapSide * 2,
                             kSmallMapSide,
                             kSmallMapSide,
                             0,
                             0,
                             engine::PT_RGB_565,
                             0};
  std::vector<uint8_t> picture(words[1], 0);
  std::memcpy(picture.data(), words, sizeof words);
  return picture;
}

// A stored picture's size field must be the size written before it.
bool IsSmallMapPicture(const std::vector<uint8_t>& picture) {
  const engine::ImageBytes bytes{picture.data(), static_cast<uint32_t>(picture.size())};
  return picture.empty() ||
         (picture.size() >= engine::kPicHeaderSize && (bytes.U32(0) & engine::kTagMask) == engine::kPicTag &&
          bytes.U32(4) == bytes.size);
}

// Texts of the scenario end with their field.
void TerminateScenarioTexts(sMapScenario& scenario) {
  scenario.ScenarioName[sizeof scenario.ScenarioName - 1] = '\0';
  scenario.EditorVersion[sizeof scenario.EditorVersion - 1] = '\0';
  scenario.NewsDatabase[sizeof scenario.NewsDatabase - 1] = '\0';
  scenario.Description[sizeof scenario.Description - 1] = '\0';
  scenario.ThemeName[sizeof scenario.ThemeName - 1] = '\0';
}

bool IsOnMap(const sMapGrid& grid, const cMapListObject& object) {
  return object.cellIndex < grid.CellCount() && grid.Contains(object.x, object.y);
}

// One list: Int count (at most kObjectSlots), then the records. A present list always yields one object,
// even with count 0, as every reader of the format does.
template <class T>
bool SerializeList(cObjectList<T>& list, const sMapGrid& grid, int saving) {
  uint32_t count = list.Count();
  SaveLoadInt(&count);
  if (saving) {
    for (T* object = list.Head(); object; object = object->Next()) object->Serialize(1);
    return true;
  }
  // No map holds more objects of a list than it has object slots.
  if (count > kObjectSlots) return false;
  uint32_t read = 0;
  do {
    T* object = new T(0, 0, 0, 0, 0, nullptr);
    object->Serialize(0);
    if (!SaveLoadGood() || !IsOnMap(grid, *object)) return false;
  } while (++read < count);
  return true;
}

}  // namespace

int SerializeMapHead(sMapScenario& scenario, std::vector<uint8_t>& smallMapPicture, int saving) {
  engine::SaveLoadBlock(&scenario, sizeof scenario);
  if (!saving) TerminateScenarioTexts(scenario);

  std::vector<uint8_t> written;
  std::vector<uint8_t>& picture =
      saving && smallMapPicture.empty() ? (written = BlankSmallMap()) : smallMapPicture;
  uint32_t pictureSize = static_cast<uint32_t>(picture.size());
  SaveLoadInt(&pictureSize);
  return SaveLoadBlockAlloc(picture, pictureSize, saving) && IsSmallMapPicture(picture);
}

void cZANDMAP::SerializeScenario() {
  engine::SaveLoadBlock(&scenario, sizeof scenario);
}

int cZANDMAP::Serialize(int saving) {
  if (!SerializeMapHead(scenario, smallMapPicture, saving)) return 0;

  SaveLoadInt(&grid.width);
  SaveLoadInt(&grid.height);
  SaveLoadInt(&smallMapWidth);
  SaveLoadInt(&smallMapHeight);
  if (!IsValidMapSize(grid.width, grid.height)) return 0;
  if (!SaveLoadWordsAlloc(mapData, grid.CellCount(), saving)) return 0;
  if (!SaveLoadWordsAlloc(mapSym, grid.CellCount(), saving)) return 0;

  if (saving) {
    for (uint32_t i = 0; i < objectCount; ++i) {
      if (objects[i]) objects[i]->Serialize(1);
    }
  } else if (!ReadObjects()) {
    return 0;
  }

  if (listFlag) {
    if (!SerializeLists(saving)) return 0;
  } else if (!saving) {
    for (uint32_t& cell : mapSym) cell &= sMapSymCell::kObjectMask;
  }
  return SaveLoadGood();
}

// The object kinds come from the cells: each index 0 to N-1 must be named by exactly one cell.
int cZANDMAP::ReadObjects() {
  DestroyObjects();
  bool named[kObjectSlots] = {};
  uint32_t count = 0;
  for (const uint32_t word : mapSym) {
    const sMapSymCell sym{word};
    if (sym.Kind() == kKindNone) continue;
    if (sym.Kind() > kKindBuildin || named[sym.ObjectIndex()]) return 0;
    named[sym.ObjectIndex()] = true;
    kinds[sym.ObjectIndex()] = sym.Kind();
    ++count;
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (!named[i]) return 0;
    objects[i].reset(NewPlacedObject(kinds[i]));
    objects[i]->Serialize(0);
    objects[i]->objectIndex = i;
    if (!SaveLoadGood() || !grid.Contains(objects[i]->x, objects[i]->y)) return 0;
  }
  objectCount = count;
  return 1;
}

int cZANDMAP::SerializeLists(int saving) {
  uint32_t mask = 0;
  if (gPlayerList.Count()) mask |= kListMaskPlayers;
  if (gNpcList.Count()) mask |= kListMaskNpcs;
  if (gItemList.Count()) mask |= kListMaskItems;
  if (gSpeItemList.Count()) mask |= kListMaskSpeItems;
  SaveLoadInt(&mask);
  if ((mask & kListMaskPlayers) && !SerializeList(gPlayerList, grid, saving)) return 0;
  if ((mask & kListMaskSpeItems) && !SerializeList(gSpeItemList, grid, saving)) return 0;
  if ((mask & kListMaskItems) && !SerializeList(gItemList, grid, saving)) return 0;
  if ((mask & kListMaskNpcs) && !SerializeList(gNpcList, grid, saving)) return 0;
  return SaveLoadGood();
}

}  // namespace mapdoc
