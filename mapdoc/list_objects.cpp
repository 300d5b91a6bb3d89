// Map objects kept in lists and their file records.
#include "mapdoc/list_objects.h"

#include "engine/save_stream.h"

namespace mapdoc {

using engine::SaveLoadBlock;
using engine::SaveLoadInt;
using engine::SaveLoadString;

cObjectList<cPLAYER> gPlayerList;
cObjectList<cSPEITEM> gSpeItemList;
cObjectList<cITEM> gItemList;
cObjectList<cNPC> gNpcList;
int32_t gFinishLaps = 1;

cMapListObject::cMapListObject(uint32_t cellIndex_, int32_t x_, int32_t y_, uint32_t reserved_,
                               uint32_t pictureBase_, const char* name_)
    : cellIndex(cellIndex_), x(x_), y(y_), reserved(reserved_), pictureBase(pictureBase_) {
  CopyName(name, sizeof name, name_);
}

void cMapListObject::SerializeHead(uint32_t* thirdWord) {
  SaveLoadInt(&cellIndex);
  SaveLoadString(name, sizeof name);
  SaveLoadInt(&x);
  SaveLoadInt(&y);
  SaveLoadInt(thirdWord);
  SaveLoadInt(&facing);
  SaveLoadInt(&pictureBase);
}

cPLAYER::cPLAYER(uint32_t cellIndex_, int32_t x_, int32_t y_, uint32_t reserved_, uint32_t pictureBase_,
                 const char* name_)
    : cMapListObject(cellIndex_, x_, y_, reserved_, pictureBase_, name_), cListMember<cPLAYER>(gPlayerList) {}

void cPLAYER::Serialize(int /*saving*/) {
  SerializeHead(&reserved);
  SaveLoadBlock(playerBlock, sizeof playerBlock);
  SaveLoadBlock(characterBlock, sizeof characterBlock);
}

cITEM::cITEM(uint32_t cellIndex_, int32_t x_, int32_t y_, uint32_t reserved_, uint32_t pictureBase_,
             const char* name_)
    : cMapListObject(cellIndex_, x_, y_, reserved_, pictureBase_, name_), cListMember<cITEM>(gItemList) {}

void cITEM::Serialize(int /*saving*/) {
  SerializeHead(&reserved);
  SaveLoadBlock(itemBlock, sizeof itemBlock);
}

cNPC::cNPC(uint32_t cellIndex_, int32_t x_, int32_t y_, uint32_t reserved_, uint32_t pictureBase_,
           const char* name_)
    : cMapListObject(cellIndex_, x_, y_, reserved_, pictureBase_, name_), cListMember<cNPC>(gNpcList) {}

void cNPC::Serialize(int /*saving*/) {
  SerializeHead(&reserved);
  SaveLoadBlock(npcBlock, sizeof npcBlock);
}

cSPEITEM::cSPEITEM(uint32_t cellIndex_, int32_t x_, int32_t y_, uint32_t flags_, uint32_t pictureBase_,
                   const char* name_)
    : cMapListObject(cellIndex_, x_, y_, 0, pictureBase_, name_),
      cListMember<cSPEITEM>(gSpeItemList),
      flags(flags_) {
  gFinishLaps = 1;
}

void cSPEITEM::Serialize(int /*saving*/) {
  SerializeHead(&flags);
  SaveLoadInt(&cardCount);
  SaveLoadBlock(reservedBytes, sizeof reservedBytes);
  for (uint32_t& choice : cardChoices) SaveLoadInt(&choice);
  // Every record carries the map-wide lap count; the last one read wins.
  int32_t laps = gFinishLaps;
  SaveLoadInt(&laps);
  gFinishLaps = laps;
  SaveLoadInt(&gateSwitchTime);
  SaveLoadInt(&redTime);
  SaveLoadInt(&yellowTime);
  SaveLoadInt(&greenTime);
  SaveLoadBlock(speItemBlock, sizeof speItemBlock);
}

}  // namespace mapdoc
