// The server's lots, special spots, scenery and world scenes, and the serial counters.
#include "localserver/world/board_objects.h"

#include "localserver/economy/auctions.h"
#include "localserver/game/game_state.h"
#include "localserver/world/map_record_head.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/object_common.h"
#include "mapdoc/placed_objects.h"

namespace localserver {

// A counter outside base..base+9999, such as 0 at game start, is first set to base. With base
// 40000, a counter at 49999 hands out 49999 and wraps to 40000. A counter at 0 hands out 40000 and
// is left at 40001.
int32_t TakeSerial(int32_t* counter, int32_t base) {
  if (*counter < base || *counter >= base + kSerialRange) *counter = base;
  const int32_t serial = (*counter)++;
  if (*counter >= base + kSerialRange) *counter = base;
  return serial;
}

// Level is pictureIndex / 4, so picture 9 gives level 2. Facing keeps its default 0 here.
cBUILDIN::cBUILDIN(uint32_t objectIndex, int32_t x, int32_t y, int32_t markFlags, int32_t pictureIndex,
                   int32_t basePrice, int32_t baseFine, int32_t buildCost, int32_t owner, const char* name,
                   const char* tooltip)
    : cBoardObject(objectIndex, x, y),
      mapdoc::cListMember<cBUILDIN>(gGameState->LotList),
      MarkFlags(markFlags),
      Serial(TakeSerial(&gGameState->LotSerial, kLotSerialBase)),
      Level(pictureIndex / 4),
      PictureIndex(pictureIndex),
      BasePrice(basePrice),
      BaseFine(baseFine),
      BuildCost(buildCost),
      Owner(owner) {
  mapdoc::CopyName(Name, sizeof(Name), name);
  mapdoc::CopyName(Tooltip, sizeof(Tooltip), tooltip);
}

// The lot is spliced out of its group chain here; the list base's destructor runs after this body.
cBUILDIN::~cBUILDIN() {
  if (GroupPrevious) GroupPrevious->GroupNext = GroupNext;
  if (GroupNext) GroupNext->GroupPrevious = GroupPrevious;
  // The next member becomes the first of the members after it, or the previous one the last of all.
  if (GroupFirst == this && GroupNext) {
    for (cBUILDIN* lot = GroupNext; lot; lot = lot->GroupNext) lot->GroupFirst = GroupNext;
  }
  if (GroupLast == this && GroupPrevious) {
    for (cBUILDIN* lot = GroupPrevious; lot; lot = lot->GroupPrevious) lot->GroupLast = GroupPrevious;
    for (cBUILDIN* lot = GroupNext; lot; lot = lot->GroupNext) lot->GroupLast = GroupPrevious;
  }
}

uint32_t cBUILDIN::Kind() const {
  return mapdoc::kKindBuildin;
}

// Unlike the constructor, Read takes Level straight from the record's building type, not from the
// picture index. MarkFlags comes from the record's reserved word.
void cBUILDIN::Read(const mapdoc::cBUILDIN& record) {
  ReadRecordHead(record, Name, &X, &Y, &Facing, &PictureIndex);
  mapdoc::CopyName(Tooltip, sizeof(Tooltip), record.tooltip);
  MarkFlags = static_cast<int32_t>(record.reserved);
  Level = static_cast<int32_t>(record.buildingType);
  BasePrice = record.basePrice;
  BaseFine = record.baseFine;
  BuildCost = record.buildCost;
  Owner = record.owner;
}

void cBUILDIN::SetPixelPosition() {
  PixelX = mapdoc::CellPictureX(X);
  PixelY = mapdoc::CellPictureY(Y);
}

// An empty lot shows picture 0 whatever its facing.
void cBUILDIN::DerivePicture() {
  // For example, facing 2 at level 3 gives picture 14. Facing 2 at level 0 gives 2, which the next
  // line turns into 0.
  PictureIndex = Facing + Level * 4;
  if (PictureIndex < 4) PictureIndex = 0;
}

// Accepts 0..10 inclusive. AddLevel stops at 8, so levels 9 and 10 are reached only here.
int cBUILDIN::SetLevel(int32_t level) {
  if (level < 0 || level > kMaxLevel) return 0;
  Level = level;
  DerivePicture();
  return 1;
}

int cBUILDIN::AddLevel() {
  // A lot at level 8, 9 or 10 cannot grow.
  if (Level >= kMaxHouseLevel) return 0;
  ++Level;
  DerivePicture();
  return 1;
}

int cBUILDIN::LowerLevel() {
  if (Level <= 0) return 0;
  // The picture is set without DerivePicture's rule, so a lot lowered to 0 shows its facing
  // picture; for example, facing 2 gives picture 2.
  if (Level > kMaxHouseLevel) {
    Level = 0;
    PictureIndex = Facing;
  } else {
    --Level;
    PictureIndex = Facing + Level * 4;
  }
  // Reaching level 0 releases an auction or transaction hold but keeps TransactionSeat.
  if (Level == 0) ReleaseMarks(false);
  return 1;
}

// An auction is cancelled before both mark bits are cleared; a transaction hold alone only clears
// the bits. Other marks, such as sealed or fines doubled, stay.
void cBUILDIN::ReleaseMarks(bool clearTransactionSeat) {
  if (MarkFlags & kMarkAuction) {
    CancelLotAuction(this);
    MarkFlags &= ~(kMarkAuction | kMarkTransaction);
  } else if (MarkFlags & kMarkTransaction) {
    MarkFlags &= ~(kMarkAuction | kMarkTransaction);
    if (clearTransactionSeat) TransactionSeat = -1;
  }
}

// The lot keeps its facing picture and any other mark bits.
void cBUILDIN::ResetLot() {
  ReleaseMarks(true);
  Level = 0;
  PictureIndex = Facing;
  Owner = -1;
}

void cBUILDIN::DropOwnerIfMarked() {
  // Only the owner changes; the marks stay set.
  if (MarkFlags & (kMarkAuction | kMarkTransaction)) Owner = -1;
}

// Unlike lots, special spots take no serial. PictureOffset stays 0 until Read.
cSPECIAL::cSPECIAL(uint32_t objectIndex, int32_t x, int32_t y, int32_t reserved, int32_t flags,
                   int32_t pictureIndex, const char* name)
    : cBoardObject(objectIndex, x, y),
      mapdoc::cListMember<cSPECIAL>(gGameState->SpecialList),
      Reserved(reserved),
      Flags(flags),
      PictureIndex(pictureIndex) {
  mapdoc::CopyName(Name, sizeof(Name), name);
}

uint32_t cSPECIAL::Kind() const {
  return mapdoc::kKindSpecial;
}

void cSPECIAL::Read(const mapdoc::cSPECIAL& record) {
  // Name and cell are copied directly, without ReadRecordHead.
  mapdoc::CopyName(Name, sizeof(Name), record.name);
  X = record.x;
  Y = record.y;
  Reserved = static_cast<int32_t>(record.reserved);
  PictureOffset = static_cast<int32_t>(record.pictureOffset);
  Flags = static_cast<int32_t>(record.flags);
  PictureIndex = static_cast<int32_t>(record.pictureIndex);
}

void cSceneRecord::Read(const mapdoc::cSceneObject& record) {
  ReadRecordHead(record, Name, &X, &Y, &Facing, &PictureBase);
  Reserved = static_cast<int32_t>(record.reserved);
}

// Only scenery joins a list (SceneryList); world scenes join none.
cSCENERY::cSCENERY() : mapdoc::cListMember<cSCENERY>(gGameState->SceneryList) {}

uint32_t cSCENERY::Kind() const {
  return mapdoc::kKindScenery;
}

uint32_t cWSCENE::Kind() const {
  return mapdoc::kKindWScene;
}

}  // namespace localserver
