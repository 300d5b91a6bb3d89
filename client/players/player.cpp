// The client player: construction into the world's player list with the pictures of its character's bank,
// the record it reads and writes and the block's item words.
#include "client/players/player.h"

#include <cstring>

#include "client/map/map_objects.h"
#include "client/map/theme_banks.h"
#include "client/world/game_world.h"
#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/object_common.h"

namespace client {

namespace {

// The lists taken at construction: first entry, count, frame period and play mode (0 as the bank has it).
struct sTakenLists {
  uint32_t First, Count, Period, Mode;
};
constexpr sTakenLists kTakenLists[] = {
    {kWalkLists, 4, 80, 0},       {kMotorbikeLists, 12, 100, 0}, {kActLists, 4, 1, 0x90},
    {kSleepwalkLists, 4, 100, 0}, {kFloatingLists, 4, 100, 0},   {kSecondLookLists, 4, 150, 0},
};

// Card and tool words hold a kind of their table or -1.
void ClearUnknownKinds(int32_t* first, int count, int32_t* last, int32_t kinds) {
  // The loop runs count + 1 times: passes below count check first[i], and the last pass checks
  // *last, so the word after the slots obeys the same range. With kinds 10, the values -2 and 10
  // become -1, while 9 and -1 stay.
  for (int i = 0; i <= count; ++i) {
    int32_t& slot = i < count ? first[i] : *last;
    if (slot < -1 || slot >= kinds) slot = -1;
  }
}

}  // namespace

void sOwnedEntry::sFree::operator()(void* block) const {
  engine::FreeBankEntry(block);
}

cPLAYER::cPLAYER(int32_t mapValue, int32_t x, int32_t y, int32_t mapValue2, int32_t pictureBase,
                 const char* name)
    : cBoardCharacter(x, y),
      mapdoc::cListMember<cPLAYER>(gGameWorld->Players),
      MapValue(mapValue),
      MapValue2(mapValue2),
      PictureBase(pictureBase),
      Id(gGameWorld->NextPlayerId++) {
  // The cell counter starts at 40, the value the walk sets it back to after 0.
  Block.LevelSteps = 40;
  mapdoc::CopyName(Name, sizeof(Name), name);
  mapdoc::CopyName(Block.Name, sizeof(Block.Name), name);
  // The bank is chosen by picture base and by whether the world has its expansion flag set, and it
  // must exist before BankEntry below reads from it.
  bankPath_ = ChooseCharacterBank(pictureBase, gGameWorld->Expansion != 0);
  bank_ = std::make_unique<engine::cBANKREAD>(bankPath_.c_str());
  for (const sTakenLists& lists : kTakenLists) {
    for (uint32_t index = lists.First; index < lists.First + lists.Count; ++index) {
      auto* list = static_cast<engine::cPICLINK*>(BankEntry(index));
      // Missing entries and blocks whose end tag is not the picture-list tag are skipped, so
      // FrameTime is written only into real cPICLINK blocks.
      if (!list || engine::BlockTag(list, engine::BlockSize(list)) != engine::kPicLinkTag) continue;
      list->FrameTime = lists.Period;
      if (lists.Mode) list->SetPlayMode(lists.Mode);
    }
  }
}

// Holdings are removed head first until none is left. Then every seat slot and LocalPlayer that
// points here is cleared, so the world keeps no pointer to a destroyed player.
cPLAYER::~cPLAYER() {
  while (HoldingsHead) RemoveStockHolding(HoldingsHead);
  ReleaseSprites();
  if (gGameWorld) {
    for (cPLAYER*& seat : gGameWorld->SeatPlayers) {
      if (seat == this) seat = nullptr;
    }
    if (gGameWorld->LocalPlayer == this) gGameWorld->LocalPlayer = nullptr;
  }
}

void cPLAYER::ReleaseSprites() {
  // Each pointer is set to null even when it already was, so a second call deletes nothing.
  for (engine::cLAYER** sprite : {&Body, &NameTag, &Label, &SecondMark, &StateMark}) {
    if (*sprite) (*sprite)->Task->DeleteLayer(*sprite);
    *sprite = nullptr;
  }
}

// Entries are loaded unpacked and converted on first request and kept until the player goes. A
// failed load stays null and is tried again on the next call.
void* cPLAYER::BankEntry(uint32_t index) {
  if (index >= entries_.size()) return nullptr;
  sOwnedEntry& entry = entries_[index];
  if (!entry.Block) entry.Block.reset(bank_->GetEntry(index, engine::kBankUnpack | engine::kBankConvert));
  return entry.Block.get();
}

// Reading and writing share this one sequence of transfers, so any field added must keep the same
// position for both directions.
void cPLAYER::Serialize(int flag) {
  cGameWorld* world = gGameWorld;
  world->TransferInt(&MapValue);
  world->TransferString(Name, sizeof(Name));
  world->TransferInt(&CellX);
  world->TransferInt(&CellY);
  world->TransferInt(&MapValue2);
  world->TransferInt(&Facing);
  world->TransferInt(&PictureBase);
  world->TransferBlock(&Block, sizeof(Block));
  world->TransferBlock(&CharacterRow, sizeof(CharacterRow));
  // What was read is taken only within its ranges.
  Facing &= 3;
  Name[sizeof(Name) - 1] = 0;
  Block.Name[sizeof(Block.Name) - 1] = 0;
  ClearUnknownKinds(Block.CardSlots, localserver::kPlayerCardSlots, &Block.CardSlotsEnd,
                    localserver::kCardKinds);
  ClearUnknownKinds(Block.ToolSlots, localserver::kPlayerToolSlots, &Block.ToolSlotsEnd,
                    localserver::kToolKinds);
  // The picture index uses the facing already masked above; the blocks are cleared only after they
  // were read and checked.
  if (flag == 0) {
    RecordPicture.Take(WorldThemeBank(kThemeBankPlayers), static_cast<uint32_t>(PictureBase + Facing));
    Block = {};
    CharacterRow = {};
  }
}

// Index kPlayerCardSlots names the extra end word, so 0 through kPlayerCardSlots are valid; -1 or
// anything higher gives null.
int32_t* cPLAYER::CardSlot(int slot) {
  if (slot == localserver::kPlayerCardSlots) return &Block.CardSlotsEnd;
  return slot >= 0 && slot < localserver::kPlayerCardSlots ? &Block.CardSlots[slot] : nullptr;
}

int32_t* cPLAYER::ToolSlot(int slot) {
  if (slot == localserver::kPlayerToolSlots) return &Block.ToolSlotsEnd;
  return slot >= 0 && slot < localserver::kPlayerToolSlots ? &Block.ToolSlots[slot] : nullptr;
}

}  // namespace client
