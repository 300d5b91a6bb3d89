// Placed map objects that stand on one cell each: lots, special spots, scenery and world scenes.
#pragma once

#include <cstdint>

#include "mapdoc/map_cells.h"
#include "mapdoc/object_banks.h"
#include "mapdoc/object_common.h"
#include "mapdoc/object_list.h"

namespace mapdoc {

// An object of the document's placed-object table.
class cPlacedObject {
 public:
  virtual ~cPlacedObject() = default;
  // kKindSpecial, kKindScenery, kKindWScene or kKindBuildin.
  virtual uint32_t Kind() const = 0;
  // Writes (1) or reads (0) the object's record in the open save stream.
  virtual void Serialize(int saving) = 0;
  // The entry of the object's theme bank it draws.
  virtual uint32_t BankEntry() const = 0;
  // Takes BankEntry() of the object's bank again.
  void TakePicture() { picture.Take(*bank_, BankEntry()); }

  int32_t x = 0;
  int32_t y = 0;
  uint32_t objectIndex = 0;
  uint32_t reserved = 0;
  cBankPicture picture;

 protected:
  explicit cPlacedObject(cObjectBank* const* bank) : bank_(bank) {}

 private:
  cObjectBank* const* bank_;
};

// A lot: a building plot beside a road.
class cBUILDIN final : public cPlacedObject {
 public:
  static constexpr uint32_t kMaxBuildingType = 10;

  cBUILDIN(uint32_t objectIndex, int32_t x, int32_t y, uint32_t reserved, uint32_t pictureIndex,
           int32_t basePrice, int32_t baseFine, int32_t buildCost, int32_t owner, const char* name,
           const char* tooltip);

  uint32_t Kind() const override { return kKindBuildin; }
  void Serialize(int saving) override;
  uint32_t BankEntry() const override { return pictureIndex; }
  void SetDirection(uint32_t d);
  // 0 for a type above 10 (nothing changes), else 1.
  int SetLevel(uint32_t type);

  uint32_t buildingType = 0;  // 0 empty, 1-8 floors, 9 chain store, 10 amusement park
  uint32_t facing = 0;
  uint32_t pictureIndex = 0;
  int32_t basePrice = 0;
  int32_t baseFine = 0;
  int32_t buildCost = 0;
  int32_t owner = -1;  // -1 none, 0-11 seat
  char name[kLotNameBytes] = {};
  char tooltip[kNameBytes] = {};

 private:
  void DerivePicture();
};

// Spot kinds (a spot's picture index) that every usable map has. The file keeps these numbers: 2 is the bank
// and 3 the "由此去" (go this way) spot.
enum : uint32_t {
  kSpotAirport = 0,
  kSpotBank = 2,
  kSpotGoThisWay = 3,
  kSpotJail = 8,
  kSpotHospital = 9,
};

// A special spot on a road cell; its picture index is its kind.
class cSPECIAL final : public cPlacedObject, public cListMember<cSPECIAL> {
 public:
  static constexpr uint32_t kFlagActsOnPass = 4;

  cSPECIAL(uint32_t objectIndex, int32_t x, int32_t y, uint32_t reserved, uint32_t flags,
           uint32_t pictureIndex, const char* name);

  uint32_t Kind() const override { return kKindSpecial; }
  void Serialize(int saving) override;
  uint32_t BankEntry() const override { return pictureIndex + pictureOffset; }

  uint32_t pictureOffset = 0;
  uint32_t flags = 0;
  uint32_t pictureIndex = 0;
  char name[kNameBytes] = {};
};

// Scenery and world scenes: a picture base turned by the facing.
class cSceneObject : public cPlacedObject {
 public:
  void Serialize(int saving) override;
  uint32_t BankEntry() const override { return pictureBase + facing; }

  uint32_t facing = 0;
  uint32_t pictureBase = 0;
  char name[kNameBytes] = {};

 protected:
  cSceneObject(cObjectBank* const* bank, uint32_t objectIndex, int32_t x, int32_t y, uint32_t reserved,
               uint32_t pictureBase, const char* name);
  void Turn(uint32_t facingAfter) {
    facing = facingAfter;
    TakePicture();
  }
};

class cSCENERY final : public cSceneObject, public cListMember<cSCENERY> {
 public:
  cSCENERY(uint32_t objectIndex, int32_t x, int32_t y, uint32_t reserved, uint32_t pictureBase,
           const char* name);
  uint32_t Kind() const override { return kKindScenery; }
  void SetDirection(uint32_t d) { Turn(TurnedFacing(facing, d)); }
};

class cWSCENE final : public cSceneObject {
 public:
  cWSCENE(uint32_t objectIndex, int32_t x, int32_t y, uint32_t reserved, uint32_t pictureBase,
          const char* name);
  uint32_t Kind() const override { return kKindWScene; }
  // Any value of 4 or more turns a world scene.
  void SetDirection(uint32_t d) { Turn(TurnedFacing(facing, d, true)); }
};

// An empty object of a kind, as the reader makes it before reading its record; null for another kind.
cPlacedObject* NewPlacedObject(uint32_t kind);

extern cObjectList<cSPECIAL> gSpecialList;
extern cObjectList<cSCENERY> gSceneryList;

}  // namespace mapdoc
