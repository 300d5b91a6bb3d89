// The server's board objects kept in lists: items, NPCs (the board gods among them) and special items.
#pragma once

#include <cstdint>

#include "localserver/world/rule_tables.h"
#include "mapdoc/object_list.h"

namespace mapdoc {
class cITEM;
class cNPC;
class cSPEITEM;
}  // namespace mapdoc

namespace localserver {

class cPLAYER;

constexpr int kItemBlockBytes = 152;
constexpr int kSpeItemCardChoices = 5;

class cITEM final : public mapdoc::cListMember<cITEM> {
 public:
  // Made for the current game: takes the next item serial and joins ItemList.
  cITEM(int32_t serialValue, int32_t x, int32_t y, int32_t value, int32_t itemType, const char* name);
  void Read(const mapdoc::cITEM& record);
  void SetPixelPosition();

  // Puts the item on a cell; restoring (a saved game) leaves the cell counts and statistics alone.
  void Place(int32_t x, int32_t y, int32_t type, int32_t owner, int32_t value, int32_t time, bool restoring);
  // What an active item does on a game tick; false when the item was removed (and freed).
  bool Tick();
  void Step();
  int32_t ChooseDirection() const;
  void Sweep();
  // 1 when the dog bit somebody.
  int Bite();
  void PickUpBomb(cPLAYER* player);
  // The mine and bomb blasts; each removes (and frees) the item.
  void ExplodeMine(cPLAYER* player);
  void ExplodeBomb(cPLAYER* carrier);
  // The item's id on the wire.
  int16_t WireId() const { return static_cast<int16_t>(Serial - 50000); }

  int32_t SerialValue = 0;  // the record's first word for map items
  int32_t Facing = -1;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t PixelX = 0;
  int32_t PixelY = 0;
  int32_t ItemType = 0;  // a tool kind; for map items the record's picture base
  int32_t Serial = 0;
  int32_t OwnerSeat = 0;
  int32_t Value = 0;
  int32_t Time = 0;  // a carried bomb's explode time; what a dog's walk is measured from
  int32_t StartTime = 0;
  int32_t StartFacing = 0;
  int32_t StepsLeft = 0;
  uint8_t Carried = 0;  // a carried time bomb, or a teleporter that has sent a player
  uint8_t Processed = 0;
  uint8_t ActiveMark = 255;  // 1 active
  uint8_t Counted = 0;       // 1 while counted in its cell's MapSym word
  uint8_t Block[kItemBlockBytes] = {};
  int32_t Reserved = 0;
  char Name[16] = {};
};

// Takes an item off its cell's count and out of ItemList, before it is freed.
void UnlinkItem(cITEM* item);
// Unlinks and frees it.
void RemoveItem(cITEM* item);
// A roadblock, a mine, or a teleporter or time bomb nobody carries: what sweepers and blasts clear.
bool IsLooseItem(const cITEM& item);
// The item of a serial, or null.
cITEM* FindItem(int32_t serial);

class cNPC final : public mapdoc::cListMember<cNPC> {
 public:
  // Made for the current game: takes the next NPC serial and joins NpcList.
  cNPC(int32_t kind, int32_t x, int32_t y, int32_t reserved, int32_t pictureBase, const char* name);
  void Read(const mapdoc::cNPC& record);
  // 4 turns to the next facing; another value becomes the facing.
  void Turn(int32_t d);
  // Show 1: on the cell with the facing (4: the attached player's); returns the kind row. Else off the board.
  int32_t Appear(int32_t show, int32_t x, int32_t y, int32_t facing);
  // The god row of its kind row into the NPC block.
  void LoadGodRow();

  int32_t NpcKind = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t PixelX = 0;
  int32_t PixelY = 0;
  int32_t Serial = 0;
  int32_t KindRow = 0;
  int32_t Facing = 0;
  int32_t State = 7;  // 10 while shown for kind rows 2-4
  int32_t AttachedSeat = -1;
  int32_t Shown = 0;
  int32_t StepInProgress = 0;  // a walking god's announced step, off its cell
  int32_t StepCountdown = 0;
  sGodInfo Block{};
  int32_t Reserved = 0;
  int32_t PictureBase = 0;
  char Name[16] = {};
  int32_t StepDirection = 0;
};

class cSPEITEM final : public mapdoc::cListMember<cSPEITEM> {
 public:
  static constexpr int32_t kGroupTreasureBox = 0;
  static constexpr int32_t kGroupStartFlag = 4;

  // Made for the current game: takes the next serial, joins SpeItemList, and sets MapFinishLaps to 0.
  cSPEITEM(int32_t cellIndex, int32_t x, int32_t y, int32_t flags, int32_t pictureBase, const char* name);
  // The record's fields; the lap count goes to MapFinishLaps.
  void Read(const mapdoc::cSPEITEM& record, int32_t laps);
  void PlaceOnBoard();
  void SetOpen(int32_t v);

  int32_t Group() const { return PictureBase & ~3; }
  int32_t Number() const { return (Flags >> 4) & 0xFF; }

  int32_t Flags = 0;  // bit 3 hidden, bits 4-11 number
  int32_t PictureBase = 0;
  int32_t CellIndex = 0;
  int32_t Facing = 0;
  int32_t Serial = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t PixelX = 0;
  int32_t PixelY = 0;
  int32_t GateSwitchTime = 0;
  int32_t RedTime = 0;
  int32_t YellowTime = 0;
  int32_t GreenTime = 0;
  int32_t CardCount = 1;
  int32_t CardChoices[kSpeItemCardChoices] = {};
  int32_t Open = 0;
  int32_t PrizeIndex = 0;  // a treasure box's next prize
  uint8_t ReservedBytes[4] = {};
  uint8_t Block[kItemBlockBytes] = {};
  char Name[16] = {};
};

// Opens (1) or closes every treasure box of the number.
void SetTreasureGroupOpen(int32_t number, int32_t v);
int AnyTreasureOpen(int32_t number);
int AnyTreasureClosed(int32_t number);

}  // namespace localserver
