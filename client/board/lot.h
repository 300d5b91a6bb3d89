// A lot of the board (map object kind 4) with its building: level, owner, prices, the building picture
// list from theme bank A with the owner's frame, the state signs, its layers on the board task and the
// chain of lots that share its name. In the world's lot list; ids 40000-49999.
#pragma once

#include <cstdint>

#include "client/map/map_object.h"
#include "engine/display/text_style.h"
#include "mapdoc/object_banks.h"
#include "mapdoc/object_common.h"
#include "mapdoc/object_list.h"

namespace engine {
class cLAYER;
}

namespace mapdoc {
class cBUILDIN;
}

namespace client {

class cBoardCharacter;

class cBUILDIN final : public cMapObject, public mapdoc::cListMember<cBUILDIN> {
 public:
  static constexpr uint32_t kMaxFloors = 8;
  static constexpr uint32_t kChainStore = 9;
  static constexpr uint32_t kAmusementPark = 10;
  // State flags: the signs.
  static constexpr uint32_t kAuctionSign = 0x40;
  static constexpr uint32_t kReservationSign = 0x80;
  static constexpr uint32_t kRaisedSign = 0x100;
  static constexpr uint32_t kSealedSign = 0x200;
  // Highlight: the owner frame, or the owner frame blinking.
  static constexpr int32_t kHighlightNone = -1;
  static constexpr int32_t kHighlightBlink = 0;
  // Flash states, and how long a flash lasts.
  static constexpr int32_t kFlashIdle = -1;
  static constexpr int32_t kFlashStarting = 0;
  static constexpr int32_t kFlashRunning = 1;
  static constexpr uint32_t kFlashMs = 1500;

  // Level = picture index / 4; joins the world's lot list with the next lot id.
  cBUILDIN(uint32_t objectIndex, int32_t x, int32_t y, uint32_t word, uint32_t pictureIndex,
           uint32_t landPrice, uint32_t fineBase, uint32_t buildCost, int32_t owner, const char* name,
           const char* tooltip);
  // Deletes both layers and leaves its chain (the others' first and last lots follow) and the lot list.
  ~cBUILDIN() override;
  uint32_t Kind() const override;
  // Takes the record's fields and bank A's entry picture index as the building list.
  void Read(const mapdoc::cBUILDIN& record);

  // Takes the building layer (a layer of the board task).
  void SetLayer(engine::cLAYER* layer);
  // The building layer becomes a button with the lot's id and its owner frame, clipped to the view, at the
  // lot's place less the view's origin; the sign follows it.
  void PlaceLayer();
  // The building layer and the sign at the lot's place less the view's origin.
  void FollowView();
  // A fine collected: the owner mark blinks from the next flash step for 1500 ms of game time.
  void StartFlash();
  // The flash's step: a started flash sets the mark blinking, a running one past its end stops it.
  void StepFlash();
  // 1, or 0 above 10 (nothing changes): the level with its picture (facing + level * 4, 0 below 4).
  int SetLevel(uint32_t level);
  // One floor more: 1, or 0 when the level would pass 8 (nothing changes).
  int AddLevel();
  // Levels 9 and 10 drop to 0, 1-8 by one; a lot that becomes empty is cleared (Clear). 0 for an empty
  // lot.
  int RemoveLevel();
  // Empty and ownerless, facing picture 0; an auction sign has its auctions cancelled, an auction or
  // reservation sign goes.
  void Clear();
  void SetOwnerFrame(int32_t seat);
  // Highlight -1: the owner frame as a button; 0: the owner frame blinking; other values leave the layer.
  void ShowOwnerMark();
  // The building list for the picture index again, then the sign, then the owner frame.
  void RefreshPictures();
  // The label style in a team's colour.
  void SetLabelStyle(int32_t team);

  // What the building layer shows for the owner: frame 0 without an owner; a building, frame team + 1 (none
  // when the list is shorter); an empty owned lot, the whole list.
  void* OwnerFrame() const;

  uint32_t StateFlags = 0;  // kAuctionSign, kReservationSign, kRaisedSign, kSealedSign
  int32_t StateEnd = 0;     // the stamp the state ends at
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
  int32_t Owner;  // seat, -1 none
  int32_t Highlight = kHighlightNone;
  int32_t ReservationSeat = -1;
  int32_t FlashState = kFlashIdle;
  uint32_t FlashEnd = 0;
  // The chain of lots that share the name (LinkLotChains).
  cBUILDIN* ChainFirst = nullptr;
  cBUILDIN* ChainLast = nullptr;
  cBUILDIN* ChainPrevious = nullptr;
  cBUILDIN* ChainNext = nullptr;
  engine::cLAYER* BuildingLayer = nullptr;
  engine::cLAYER* SignLayer = nullptr;
  char Name[mapdoc::kLotNameBytes] = {};
  char Tooltip[mapdoc::kNameBytes] = {};
  uint32_t ObjectIndex;
  engine::sTextStyle LabelStyle{};
  mapdoc::cBankPicture Building;  // a picture list, frame owner's team + 1
  mapdoc::cBankPicture Sign;

 private:
  void TakeBuilding();
  void RefreshSign();
  void RemoveSign();
  void LeaveChain();
};

// The lot of a map object index, or null.
cBUILDIN* LotAt(int32_t objectIndex);

// The owner's counts gain (sign 1) or lose (-1) the lot: lots owned, and house floors by the level (1-8),
// chain stores (9) or amusement parks (10).
void CountLot(cBoardCharacter& owner, const cBUILDIN& lot, int32_t sign);

// The lots of the world's list chained by name, in list order; then each owner counts his lots, and an
// owner at or beyond the seat count leaves his lot ownerless.
void LinkLotChains(int32_t seatCount);

}  // namespace client
