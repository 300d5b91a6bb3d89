// An NPC of the board: a god, the treasure chest or another figure of the map's NPC list, with its pictures
// from the NPC bank. In the world's NPC list; ids 60000-69999. Hidden until an event shows it.
#pragma once

#include <array>
#include <cstdint>

#include "mapdoc/list_objects.h"
#include "mapdoc/object_banks.h"
#include "mapdoc/object_list.h"

namespace client {

// The NPC bank entries of an NPC's pictures.
struct sNpcPictureEntries {
  uint32_t Record;               // picture base + facing
  std::array<uint32_t, 4> Walk;  // (picture base & ~3) + 50 to + 53, one per facing
  uint32_t Standing;             // picture base / 4 + 40
  uint32_t Held;                 // picture base / 4 + 90
};
sNpcPictureEntries NpcPictureEntries(uint32_t pictureBase, uint32_t facing);

class cNPC final : public mapdoc::cListMember<cNPC> {
 public:
  static constexpr int32_t kHiddenPixel = -200;

  // Joins the world's NPC list with the next NPC id and takes its pictures; hidden, held by nobody.
  cNPC(uint32_t cellIndex, int32_t x, int32_t y, uint32_t word, uint32_t pictureBase, const char* name);
  // Takes the record's fields and the pictures of its picture base.
  void Read(const mapdoc::cNPC& record);

  uint32_t CellIndex;
  int32_t X;
  int32_t Y;
  int32_t PixelX = kHiddenPixel;
  int32_t PixelY = kHiddenPixel;
  uint32_t Id;
  uint32_t Number;  // picture base / 4
  uint32_t Facing = 0;
  int32_t Holder = -1;  // the seat it follows, -1 none
  uint32_t Shown = 0;
  uint32_t Word;
  uint32_t PictureBase;
  char Name[mapdoc::kNameBytes] = {};
  mapdoc::cBankPicture RecordPicture;
  std::array<mapdoc::cBankPicture, 4> Walking;
  mapdoc::cBankPicture Standing;
  mapdoc::cBankPicture HeldPicture;

 private:
  void TakePictures();
};

}  // namespace client
