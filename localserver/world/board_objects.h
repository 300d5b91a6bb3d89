// The server's placed board objects: lots, special spots, scenery and world scenes, and the serial counters
// of every board object.
#pragma once

#include <cstdint>

#include "mapdoc/object_list.h"

namespace mapdoc {
class cBUILDIN;
class cSPECIAL;
class cSceneObject;
}  // namespace mapdoc

namespace localserver {

constexpr int32_t kLotSerialBase = 40000;
constexpr int32_t kItemSerialBase = 50000;
constexpr int32_t kNpcSerialBase = 60000;
constexpr int32_t kSpeItemSerialBase = 90000;
constexpr int32_t kSerialRange = 10000;

// The counter's serial, then the counter advanced; past base + 9999 it restarts at base.
int32_t TakeSerial(int32_t* counter, int32_t base);

// An object of the board's placed-object table.
class cBoardObject {
 public:
  virtual ~cBoardObject() = default;
  virtual uint32_t Kind() const = 0;

  int32_t X = 0;
  int32_t Y = 0;
  uint32_t ObjectIndex = 0;

 protected:
  cBoardObject() = default;
  cBoardObject(uint32_t objectIndex, int32_t x, int32_t y) : X(x), Y(y), ObjectIndex(objectIndex) {}
};

// A lot; bits of MarkFlags: on auction, held by a pending transaction.
class cBUILDIN final : public cBoardObject, public mapdoc::cListMember<cBUILDIN> {
 public:
  static constexpr int32_t kMarkAuction = 0x40;
  static constexpr int32_t kMarkTransaction = 0x80;
  static constexpr int32_t kMarkFinesDoubled = 0x100;
  static constexpr int32_t kMarkSealed = 0x200;
  static constexpr int32_t kMaxLevel = 10;
  static constexpr int32_t kMaxHouseLevel = 8;

  // Made for the current game: takes the next lot serial and joins LotList.
  cBUILDIN(uint32_t objectIndex, int32_t x, int32_t y, int32_t markFlags, int32_t pictureIndex,
           int32_t basePrice, int32_t baseFine, int32_t buildCost, int32_t owner, const char* name,
           const char* tooltip);
  // Leaves LotList and its group chain.
  ~cBUILDIN() override;
  uint32_t Kind() const override;

  // The record's fields as the map document read them.
  void Read(const mapdoc::cBUILDIN& record);
  void SetPixelPosition();
  // 0 for a level above 10, else 1.
  int SetLevel(int32_t level);
  // One level more; 0 above level 7 (houses grow to 8 only).
  int AddLevel();
  // One level less (9 and 10 to 0); 0 at level 0.
  int LowerLevel();
  // Empty, ownerless, no auction or transaction hold.
  void ResetLot();
  void DropOwnerIfMarked();
  // Ends an auction or a transaction hold of the lot (clearing the transaction's seat if asked).
  void ReleaseMarks(bool clearTransactionSeat);

  int32_t MarkFlags = 0;
  int32_t PixelX = 0;
  int32_t PixelY = 0;
  int32_t Serial = 0;
  int32_t Level = 0;
  int32_t Facing = 0;
  int32_t PictureIndex = 0;
  int32_t BasePrice = 0;
  int32_t BaseFine = 0;
  int32_t BuildCost = 0;
  int32_t Owner = -1;
  int32_t TransactionSeat = -1;
  int32_t MarkEnd = 0;  // end of a price-rise or seal mark
  int32_t Group = -1;
  cBUILDIN* GroupFirst = nullptr;
  cBUILDIN* GroupLast = nullptr;
  cBUILDIN* GroupPrevious = nullptr;
  cBUILDIN* GroupNext = nullptr;
  char Name[24] = {};
  char Tooltip[16] = {};

 private:
  void DerivePicture();
};

// A special spot on a road cell; its picture index is its spot kind.
class cSPECIAL final : public cBoardObject, public mapdoc::cListMember<cSPECIAL> {
 public:
  cSPECIAL(uint32_t objectIndex, int32_t x, int32_t y, int32_t reserved, int32_t flags, int32_t pictureIndex,
           const char* name);
  uint32_t Kind() const override;
  void Read(const mapdoc::cSPECIAL& record);

  int32_t Reserved = 0;
  int32_t PictureOffset = 0;
  int32_t Flags = 0;
  int32_t PictureIndex = 0;
  char Name[16] = {};
};

// Scenery and world scenes keep their record only.
class cSceneRecord : public cBoardObject {
 public:
  void Read(const mapdoc::cSceneObject& record);

  int32_t Reserved = 0;
  int32_t Facing = 0;
  int32_t PictureBase = 0;
  char Name[16] = {};
};

class cSCENERY final : public cSceneRecord, public mapdoc::cListMember<cSCENERY> {
 public:
  cSCENERY();
  uint32_t Kind() const override;
};

class cWSCENE final : public cSceneRecord {
 public:
  uint32_t Kind() const override;
};

}  // namespace localserver
