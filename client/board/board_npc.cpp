// NPCs of the board.
#include "client/board/board_npc.h"

#include <cstring>

#include "client/core/game_world.h"
#include "client/core/startup_banks.h"
#include "mapdoc/object_drawing.h"

namespace client {

sNpcPictureEntries NpcPictureEntries(uint32_t pictureBase, uint32_t facing) {
  const uint32_t walk = (pictureBase & ~3u) + 50;
  return {
      pictureBase + facing, {walk, walk + 1, walk + 2, walk + 3}, pictureBase / 4 + 40, pictureBase / 4 + 90};
}

cNPC::cNPC(uint32_t cellIndex, int32_t x, int32_t y, uint32_t word, uint32_t pictureBase, const char* name)
    : mapdoc::cListMember<cNPC>(gGameWorld->Npcs.List),
      CellIndex(cellIndex),
      X(x),
      Y(y),
      Id(gGameWorld->Npcs.TakeId()),
      Number(pictureBase / 4),
      Word(word),
      PictureBase(pictureBase) {
  mapdoc::CopyName(Name, sizeof Name, name);
  TakePictures();
}

// Every picture follows the picture base read, so that a map's NPC walks and stands as itself (the reading
// path constructs with base 0).
void cNPC::Read(const mapdoc::cNPC& record) {
  CellIndex = record.cellIndex;
  std::memcpy(Name, record.name, sizeof Name);
  X = record.x;
  Y = record.y;
  Word = record.reserved;
  Facing = record.facing;
  PictureBase = record.pictureBase;
  Number = PictureBase / 4;
  TakePictures();
}

void cNPC::TakePictures() {
  mapdoc::cDisplayObjectBank bank(gNpcAnimBank);
  const sNpcPictureEntries entries = NpcPictureEntries(PictureBase, Facing);
  RecordPicture.Take(&bank, entries.Record);
  for (size_t d = 0; d < Walking.size(); ++d) Walking[d].Take(&bank, entries.Walk[d]);
  Standing.Take(&bank, entries.Standing);
  HeldPicture.Take(&bank, entries.Held);
}

}  // namespace client
