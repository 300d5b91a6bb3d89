// Map objects kept in lists and their file records.
#include "mapdoc/list_objects.h"

#include "engine/files/save_stream.h"

namespace mapdoc {

using engine::SaveLoadBlock;
using engine::SaveLoadInt;
using engine::SaveLoadString;

// Each list object's constructor adds it to its list, so creating an object is what fills these
// lists, both when editing and when reading a file.
cObjectList<cPLAYER> gPlayerList;
cObjectList<cSPEITEM> gSpeItemList;
cObjectList<cITEM> gItemList;
cObjectList<cNPC> gNpcList;
int32_t gFinishLaps = 1;

// bank_ holds the address of a bank pointer, and each TakePicture dereferences it again, so a
// picture always comes from whatever bank is set at that moment; at construction facing is 0, so
// the entry is pictureBase.
cMapListObject::cMapListObject(cObjectBank* const* bank, uint32_t cellIndex_, int32_t x_, int32_t y_,
                               uint32_t reserved_, uint32_t pictureBase_, const char* name_)
    : cellIndex(cellIndex_), x(x_), y(y_), reserved(reserved_), pictureBase(pictureBase_), bank_(bank) {
  CopyName(name, sizeof name, name_);
  TakePicture();
}

// SaveLoadInt and SaveLoadString follow the direction the stream was opened with; saving only
// decides the picture step. The third word is reserved for most objects but is the flags for
// special items.
void cMapListObject::SerializeHead(uint32_t* thirdWord, int saving) {
  SaveLoadInt(&cellIndex);
  SaveLoadString(name, sizeof name);
  SaveLoadInt(&x);
  SaveLoadInt(&y);
  SaveLoadInt(thirdWord);
  SaveLoadInt(&facing);
  SaveLoadInt(&pictureBase);
  // After reading, pictureBase and facing may be different, so the picture is taken again for the
  // entry they now name.
  if (!saving) TakePicture();
}

cPLAYER::cPLAYER(uint32_t cellIndex_, int32_t x_, int32_t y_, uint32_t reserved_, uint32_t pictureBase_,
                 const char* name_)
    : cMapListObject(&gPlayerBank, cellIndex_, x_, y_, reserved_, pictureBase_, name_),
      cListMember<cPLAYER>(gPlayerList) {}

void cPLAYER::Serialize(int saving) {
  SerializeHead(&reserved, saving);
  SaveLoadBlock(playerBlock, sizeof playerBlock);
  SaveLoadBlock(characterBlock, sizeof characterBlock);
}

cITEM::cITEM(uint32_t cellIndex_, int32_t x_, int32_t y_, uint32_t reserved_, uint32_t pictureBase_,
             const char* name_)
    : cMapListObject(&gItemBank, cellIndex_, x_, y_, reserved_, pictureBase_, name_),
      cListMember<cITEM>(gItemList) {}

void cITEM::Serialize(int saving) {
  SerializeHead(&reserved, saving);
  SaveLoadBlock(itemBlock, sizeof itemBlock);
}

cNPC::cNPC(uint32_t cellIndex_, int32_t x_, int32_t y_, uint32_t reserved_, uint32_t pictureBase_,
           const char* name_)
    : cMapListObject(&gNpcBank, cellIndex_, x_, y_, reserved_, pictureBase_, name_),
      cListMember<cNPC>(gNpcList) {}

void cNPC::Serialize(int saving) {
  SerializeHead(&reserved, saving);
  SaveLoadBlock(npcBlock, sizeof npcBlock);
}

// A special item has no reserved word: it passes 0 for it, and its third record word goes to
// flags.
cSPEITEM::cSPEITEM(uint32_t cellIndex_, int32_t x_, int32_t y_, uint32_t flags_, uint32_t pictureBase_,
                   const char* name_)
    : cMapListObject(&gSpeItemBank, cellIndex_, x_, y_, 0, pictureBase_, name_),
      cListMember<cSPEITEM>(gSpeItemList),
      flags(flags_) {
  // This also runs for every special item created while a file is read, before its Serialize reads
  // the lap count, so the file's value is the one that stays.
  gFinishLaps = 1;
}

void cSPEITEM::Serialize(int saving) {
  SerializeHead(&flags, saving);
  SaveLoadInt(&cardCount);
  SaveLoadBlock(reservedBytes, sizeof reservedBytes);
  // Five card choices follow in slot order.
  for (uint32_t& choice : cardChoices) SaveLoadInt(&choice);
  // Every record carries the map-wide lap count; the last one read wins.
  int32_t laps = gFinishLaps;
  SaveLoadInt(&laps);
  gFinishLaps = laps;
  // The gate and traffic-light times follow the lap count, in the order gate switch, red, yellow,
  // green.
  SaveLoadInt(&gateSwitchTime);
  SaveLoadInt(&redTime);
  SaveLoadInt(&yellowTime);
  SaveLoadInt(&greenTime);
  SaveLoadBlock(speItemBlock, sizeof speItemBlock);
}

}  // namespace mapdoc
