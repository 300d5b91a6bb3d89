// Map objects kept in lists: player starts, items, NPCs and special items.
#pragma once

#include <cstdint>

#include "mapdoc/object_banks.h"
#include "mapdoc/object_common.h"
#include "mapdoc/object_list.h"

namespace mapdoc {

constexpr uint32_t kPlayerBlockBytes = 344;
constexpr uint32_t kCharacterBlockBytes = 92;
constexpr uint32_t kItemBlockBytes = 152;
constexpr uint32_t kNpcBlockBytes = 40;
constexpr uint32_t kSpeItemBlockBytes = 152;
constexpr uint32_t kSpeItemCardSlots = 5;

// The fields every list object has.
class cMapListObject {
 public:
  void SetDirection(uint32_t d) {
    facing = TurnedFacing(facing, d);
    TakePicture();
  }
  uint32_t BankEntry() const { return pictureBase + facing; }
  void TakePicture() { picture.Take(*bank_, BankEntry()); }

  uint32_t cellIndex = 0;
  int32_t x = 0;
  int32_t y = 0;
  uint32_t facing = 0;
  uint32_t reserved = 0;
  uint32_t pictureBase = 0;
  char name[kNameBytes] = {};
  cBankPicture picture;

 protected:
  cMapListObject(cObjectBank* const* bank, uint32_t cellIndex, int32_t x, int32_t y, uint32_t reserved,
                 uint32_t pictureBase, const char* name);
  // The items every list record starts with: cell index, name, x, y, the given word, facing, picture base;
  // reading takes the picture again.
  void SerializeHead(uint32_t* thirdWord, int saving);

 private:
  cObjectBank* const* bank_;
};

// A player start.
class cPLAYER final : public cMapListObject, public cListMember<cPLAYER> {
 public:
  cPLAYER(uint32_t cellIndex, int32_t x, int32_t y, uint32_t reserved, uint32_t pictureBase,
          const char* name);
  void Serialize(int saving);

  uint8_t playerBlock[kPlayerBlockBytes] = {};
  uint8_t characterBlock[kCharacterBlockBytes] = {};
};

// An item on a road cell; the servers take its picture base as its item type.
class cITEM final : public cMapListObject, public cListMember<cITEM> {
 public:
  cITEM(uint32_t cellIndex, int32_t x, int32_t y, uint32_t reserved, uint32_t pictureBase, const char* name);
  void Serialize(int saving);

  uint8_t itemBlock[kItemBlockBytes] = {};
};

class cNPC final : public cMapListObject, public cListMember<cNPC> {
 public:
  cNPC(uint32_t cellIndex, int32_t x, int32_t y, uint32_t reserved, uint32_t pictureBase, const char* name);
  void Serialize(int saving);

  uint8_t npcBlock[kNpcBlockBytes] = {};
};

// Special item groups (picture base & ~3).
enum : uint32_t {
  kSpeItemTreasureBox = 0,
  kSpeItemStartFlag = 4,
  kSpeItemFinishFlag = 8,
  kSpeItemForkGate = 12,
  kSpeItemTrafficLight = 16,
};

// A special item on a road cell. Its third record word is its flags, not a reserved word.
class cSPEITEM final : public cMapListObject, public cListMember<cSPEITEM> {
 public:
  // Hidden until found: the map, the server and the game program read this flag.
  static constexpr uint32_t kFlagHidden = 8;

  cSPEITEM(uint32_t cellIndex, int32_t x, int32_t y, uint32_t flags, uint32_t pictureBase, const char* name);
  // Writes gFinishLaps into the record; reading sets it.
  void Serialize(int saving);

  uint32_t Group() const { return pictureBase & ~3u; }
  // The item's number: start flag, gate or treasure-box group.
  uint32_t Number() const { return (flags >> 4) & 0xFF; }
  void SetNumber(uint32_t number) { flags = (flags & ~0xFF0u) | ((number & 0xFF) << 4); }

  uint32_t flags = 0;
  uint32_t cardCount = 1;
  uint8_t reservedBytes[4] = {};
  uint32_t cardChoices[kSpeItemCardSlots] = {};  // 0 random, 1-25 card kinds, 26-40 tool kinds
  uint32_t gateSwitchTime = 0;
  uint32_t redTime = 0;
  uint32_t yellowTime = 0;
  uint32_t greenTime = 0;
  uint8_t speItemBlock[kSpeItemBlockBytes] = {};
};

extern cObjectList<cPLAYER> gPlayerList;
extern cObjectList<cSPEITEM> gSpeItemList;
extern cObjectList<cITEM> gItemList;
extern cObjectList<cNPC> gNpcList;

// The map's one finish-flag lap count; every new special item sets it to 1.
extern int32_t gFinishLaps;

}  // namespace mapdoc
