// A lot of the board (map object kind 4) with its building: level, owner, prices and the building picture
// list from theme bank A. In the world's lot list; ids 40000-49999.
#pragma once

#include <cstdint>

#include "client/map/map_object.h"
#include "mapdoc/object_banks.h"
#include "mapdoc/object_common.h"
#include "mapdoc/object_list.h"

namespace mapdoc {
class cBUILDIN;
}

namespace client {

class cBUILDIN final : public cMapObject, public mapdoc::cListMember<cBUILDIN> {
 public:
  static constexpr uint32_t kMaxLevel = 10;

  // Level = picture index / 4; joins the world's lot list with the next lot id.
  cBUILDIN(uint32_t objectIndex, int32_t x, int32_t y, uint32_t word, uint32_t pictureIndex,
           uint32_t landPrice, uint32_t fineBase, uint32_t buildCost, int32_t owner, const char* name,
           const char* tooltip);
  uint32_t Kind() const override;
  // Takes the record's fields and bank A's entry picture index as the building list.
  void Read(const mapdoc::cBUILDIN& record);

  uint32_t StateFlags = 0;  // 0x40 auction sign, 0x80 reservation sign, 0x100 and 0x200 further signs
  int32_t X;
  int32_t Y;
  int32_t PixelX;
  int32_t PixelY;
  uint32_t Id;
  uint32_t Level;  // 0 empty, 1-8 floors, 9 chain store, 10 amusement park
  uint32_t Word;
  uint32_t Facing = 0;
  uint32_t PictureIndex;
  uint32_t LandPrice;
  uint32_t FineBase;
  uint32_t BuildCost;
  int32_t Owner;           // seat, -1 none
  int32_t Highlight = -1;  // -1 normal, 0 blinking owner mark
  int32_t ReservationSeat = -1;
  char Name[mapdoc::kLotNameBytes] = {};
  char Tooltip[mapdoc::kNameBytes] = {};
  uint32_t ObjectIndex;
  mapdoc::cBankPicture Building;  // a picture list, frame owner's team + 1
};

}  // namespace client
