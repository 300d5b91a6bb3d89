// The server's items, NPCs and special items.
#include "localserver/world/board_list_objects.h"

#include <cstring>

#include "localserver/cards/tool_kinds.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/map_record_head.h"
#include "localserver/world/server_map.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/object_common.h"

namespace localserver {

// The base constructor links the item into the game's ItemList. The serial comes from ItemSerial
// within 50000..59999, so WireId gives 0..9999; for example, serial 50012 goes on the wire as 12.
cITEM::cITEM(int32_t serialValue, int32_t x, int32_t y, int32_t value, int32_t itemType, const char* name)
    : mapdoc::cListMember<cITEM>(gGameState->ItemList),
      SerialValue(serialValue),
      X(x),
      Y(y),
      PixelX(mapdoc::CellPictureX(x)),
      PixelY(mapdoc::CellPictureY(y)),
      ItemType(itemType),
      Serial(TakeSerial(&gGameState->ItemSerial, kItemSerialBase)),
      Value(value) {
  mapdoc::CopyName(Name, sizeof(Name), name);
}

// Overwrites the fields from a map record; the serial and the list link set by the constructor
// stay. The record's cell index becomes SerialValue, and its picture base becomes ItemType. PixelX
// and PixelY are not recomputed here; SetPixelPosition does that.
void cITEM::Read(const mapdoc::cITEM& record) {
  SerialValue = static_cast<int32_t>(record.cellIndex);
  ReadRecordHead(record, Name, &X, &Y, &Facing, &ItemType);
  Reserved = static_cast<int32_t>(record.reserved);
  std::memcpy(Block, record.itemBlock, sizeof(Block));
}

void cITEM::SetPixelPosition() {
  PixelX = mapdoc::CellPictureX(X);
  PixelY = mapdoc::CellPictureY(Y);
}

// Only an item with Counted equal to 1 is taken off its cell's MapSym word. The word is lowered
// only while its item count is above zero, so the count cannot go below zero. Counted is cleared
// either way.
void UnlinkItem(cITEM* item) {
  cGameState* game = gGameState;
  if (item->Counted == 1 && game->Map) {
    uint32_t* cell = game->Map->SymAt(item->X, item->Y);
    if (cell && mapdoc::sMapSymCell{*cell}.Items() > 0) *cell -= mapdoc::sMapSymCell::kItemUnit;
  }
  item->Counted = 0;
  game->ItemList.Unlink(item);
}

// The item leaves its cell count and ItemList before it is freed, so no list node points at freed
// memory.
void RemoveItem(cITEM* item) {
  UnlinkItem(item);
  delete item;
}

bool IsLooseItem(const cITEM& item) {
  switch (item.ItemType) {
    case tool_kind::kRoadblock:
    case tool_kind::kMine:
      return true;
    case tool_kind::kTeleporter:
    case tool_kind::kTimeBomb:
      return item.Carried == 0;
    default:
      return false;
  }
}

// Walks ItemList from the head and returns the first match in list order. An empty list gives
// null.
cITEM* FindItem(int32_t serial) {
  for (cITEM* item = gGameState->ItemList.Head(); item; item = item->Next()) {
    if (item->Serial == serial) return item;
  }
  return nullptr;
}

// KindRow is the picture base divided by four; for example, picture base 13 gives row 3. Read
// recomputes it the same way.
cNPC::cNPC(int32_t kind, int32_t x, int32_t y, int32_t reserved, int32_t pictureBase, const char* name)
    : mapdoc::cListMember<cNPC>(gGameState->NpcList),
      NpcKind(kind),
      X(x),
      Y(y),
      PixelX(mapdoc::CellPictureX(x)),
      PixelY(mapdoc::CellPictureY(y)),
      Serial(TakeSerial(&gGameState->NpcSerial, kNpcSerialBase)),
      KindRow(pictureBase / 4),
      Reserved(reserved),
      PictureBase(pictureBase) {
  mapdoc::CopyName(Name, sizeof(Name), name);
}

void cNPC::Read(const mapdoc::cNPC& record) {
  NpcKind = static_cast<int32_t>(record.cellIndex);
  ReadRecordHead(record, Name, &X, &Y, &Facing, &PictureBase);
  Reserved = static_cast<int32_t>(record.reserved);
  KindRow = PictureBase / 4;
  std::memcpy(&Block, record.npcBlock, sizeof(Block));
}

// With d equal to 4 the NPC turns: facing 3 becomes (3+1)&3 = 0. Any other value is stored as
// given.
void cNPC::Turn(int32_t d) {
  if (d == 4) {
    Facing = (Facing + 1) & 3;
  } else if (d != Facing) {
    Facing = d;
  }
}

int32_t cNPC::Appear(int32_t show, int32_t x, int32_t y, int32_t facing) {
  // A pending step is dropped whether the NPC is shown or hidden.
  StepInProgress = StepCountdown = 0;
  // Hiding detaches the NPC from its seat and parks its picture at -200,-200, off the board.
  if (show != 1) {
    AttachedSeat = -1;
    Shown = 0;
    X = Y = 0;
    PixelX = PixelY = -200;
    return KindRow;
  }
  X = x;
  Y = y;
  PixelX = mapdoc::CellPictureX(x);
  PixelY = mapdoc::CellPictureY(y);
  // Facing 4 follows the attached player's Direction. Without a valid seat or a player in it, the
  // old facing is kept.
  if (facing != 4) {
    Facing = facing;
  } else if (AttachedSeat >= 0 && AttachedSeat < kMaxSeats && gGameState->Players[AttachedSeat]) {
    Facing = gGameState->Players[AttachedSeat]->Direction;
  }
  Shown = 1;
  // Only kind rows 2 to 4 switch to state 10 on showing; other rows keep their State.
  if (KindRow >= 2 && KindRow <= 4) State = 10;
  return KindRow;
}

void cNPC::LoadGodRow() {
  // A kind row outside 0..kGodRows-1 leaves Block as it was.
  if (KindRow >= 0 && KindRow < kGodRows) Block = gGameState->GodTable[KindRow];
}

// Facing is the low two bits of flags. For example, flags 0x2B give facing 3, number 2 and the
// hidden bit. Open stays 0 until Read or PlaceOnBoard.
cSPEITEM::cSPEITEM(int32_t cellIndex, int32_t x, int32_t y, int32_t flags, int32_t pictureBase,
                   const char* name)
    : mapdoc::cListMember<cSPEITEM>(gGameState->SpeItemList),
      Flags(flags),
      PictureBase(pictureBase),
      CellIndex(cellIndex),
      Facing(flags & 3),
      Serial(TakeSerial(&gGameState->SpeItemSerial, kSpeItemSerialBase)),
      X(x),
      Y(y) {
  mapdoc::CopyName(Name, sizeof(Name), name);
  gGameState->MapFinishLaps = 0;
}

// Each call replaces the game-wide MapFinishLaps, so the last special item read decides it. A
// hidden item starts closed.
void cSPEITEM::Read(const mapdoc::cSPEITEM& record, int32_t laps) {
  CellIndex = static_cast<int32_t>(record.cellIndex);
  ReadRecordHead(record, Name, &X, &Y, &Facing, &PictureBase);
  Flags = static_cast<int32_t>(record.flags);
  CardCount = static_cast<int32_t>(record.cardCount);
  std::memcpy(ReservedBytes, record.reservedBytes, sizeof(ReservedBytes));
  for (int i = 0; i < kSpeItemCardChoices; ++i) CardChoices[i] = static_cast<int32_t>(record.cardChoices[i]);
  gGameState->MapFinishLaps = laps;
  GateSwitchTime = static_cast<int32_t>(record.gateSwitchTime);
  RedTime = static_cast<int32_t>(record.redTime);
  YellowTime = static_cast<int32_t>(record.yellowTime);
  GreenTime = static_cast<int32_t>(record.greenTime);
  std::memcpy(Block, record.speItemBlock, sizeof(Block));
  Open = (Flags & mapdoc::cSPEITEM::kFlagHidden) ? 0 : 1;
}

// Also resets Open from the hidden flag, which discards any opening done since.
void cSPEITEM::PlaceOnBoard() {
  PixelX = mapdoc::CellPictureX(X);
  PixelY = mapdoc::CellPictureY(Y);
  Open = (Flags & mapdoc::cSPEITEM::kFlagHidden) ? 0 : 1;
}

// Opening also clears the word before the open mark, the last card choice: kept as the game has it.
void cSPEITEM::SetOpen(int32_t v) {
  if (v == 1) {
    // An opened box gives its prizes from the first again; the prizes themselves stay.
    Open = 1;
    PrizeIndex = 0;
  } else {
    Open = 0;
  }
}

// Group() masks off the two facing bits, so picture bases 0 to 3 all count as treasure boxes.
void SetTreasureGroupOpen(int32_t number, int32_t v) {
  for (cSPEITEM* item = gGameState->SpeItemList.Head(); item; item = item->Next()) {
    if (item->Group() == cSPEITEM::kGroupTreasureBox && item->Number() == number) item->SetOpen(v);
  }
}

namespace {

// Returns 1 at the first treasure box of the number whose Open equals open, else 0. An empty list
// gives 0.
int AnyTreasureWithOpen(int32_t number, int32_t open) {
  for (cSPEITEM* item = gGameState->SpeItemList.Head(); item; item = item->Next()) {
    if (item->Group() == cSPEITEM::kGroupTreasureBox && item->Number() == number && item->Open == open)
      return 1;
  }
  return 0;
}

}  // namespace

int AnyTreasureOpen(int32_t number) {
  return AnyTreasureWithOpen(number, 1);
}

int AnyTreasureClosed(int32_t number) {
  return AnyTreasureWithOpen(number, 0);
}

}  // namespace localserver
