// A special item of the map's list: a treasure box, start or finish flag, fork gate or traffic light on a
// road cell, with its picture from theme bank F. In the world's special-item list; ids 90000-99999.
#pragma once

#include <cstdint>

#include "mapdoc/list_objects.h"
#include "mapdoc/object_banks.h"
#include "mapdoc/object_list.h"

namespace engine {
class cLAYER;
}

namespace client {

class cSPEITEM final : public mapdoc::cListMember<cSPEITEM> {
 public:
  // Joins the world's list with the next id and clears the world's finish-flag lap word.
  cSPEITEM(uint32_t cellIndex, int32_t x, int32_t y, uint32_t flags, uint32_t pictureBase, const char* name);
  // Deletes its layer, which shows its picture.
  ~cSPEITEM();

  // Takes the record's fields (laps: the map's finish-flag lap count, which every record carries and the
  // world keeps), bank F's entry picture base + facing, and shows the item unless the record hides it.
  void Read(const mapdoc::cSPEITEM& record, int32_t laps);
  // Takes a layer of the board task: a button with the item's id and picture, clipped to the view, at its
  // place less the view's origin, ordered against the lots around its cell; shown unless the record hides it.
  void PlaceLayer(engine::cLAYER* layer);
  // 1 shows the item, any other value hides it (its layer and the visible flag).
  void SetVisible(int visible);

  uint32_t Flags;  // bits 0-1 facing, bit 3 hidden, bits 4-11 the item's number
  uint32_t PictureBase;
  uint32_t CellIndex;
  uint32_t Facing = 0;
  uint32_t Id;
  int32_t X;
  int32_t Y;
  int32_t PixelX;
  int32_t PixelY;
  uint32_t GateSwitchTime = 0;
  uint32_t RedTime = 0;
  uint32_t YellowTime = 0;
  uint32_t GreenTime = 0;
  uint32_t CardCount = 0;
  uint32_t CardChoices[mapdoc::kSpeItemCardSlots] = {};
  uint8_t Reserved[4] = {};
  uint32_t Visible = 1;
  engine::cLAYER* Layer = nullptr;
  char Name[mapdoc::kNameBytes] = {};
  mapdoc::cBankPicture Picture;
};

}  // namespace client
