// Placed map objects and their file records.
#include "mapdoc/placed_objects.h"

#include "engine/files/save_stream.h"

namespace mapdoc {

using engine::SaveLoadBlock;
using engine::SaveLoadInt;
using engine::SaveLoadString;

// Special spots and scenery join these lists when they are made and leave them when destroyed;
// lots and world scenes are in no list.
cObjectList<cSPECIAL> gSpecialList;
cObjectList<cSCENERY> gSceneryList;

// buildingType is derived as pictureIndex / 4; e.g. picture index 13 gives type 3.
cBUILDIN::cBUILDIN(uint32_t objectIndex_, int32_t x_, int32_t y_, uint32_t reserved_, uint32_t pictureIndex_,
                   int32_t basePrice_, int32_t baseFine_, int32_t buildCost_, int32_t owner_,
                   const char* name_, const char* tooltip_)
    : cPlacedObject(&gBuildinBank),
      buildingType(pictureIndex_ / 4),
      pictureIndex(pictureIndex_),
      basePrice(basePrice_),
      baseFine(baseFine_),
      buildCost(buildCost_),
      owner(owner_) {
  // The base-class fields are set in the body, since cPlacedObject's constructor takes only the
  // bank.
  objectIndex = objectIndex_;
  x = x_;
  y = y_;
  reserved = reserved_;
  CopyName(name, sizeof name, name_);
  CopyName(tooltip, sizeof tooltip, tooltip_);
  // The picture is taken last because BankEntry reads pictureIndex; with no lot bank open it stays
  // empty.
  TakePicture();
}

void cBUILDIN::Serialize(int saving) {
  // Fields are read or written in exactly this order, tooltip first and name last, which fixes the
  // record layout.
  SaveLoadString(tooltip, sizeof tooltip);
  SaveLoadInt(&x);
  SaveLoadInt(&y);
  SaveLoadInt(&reserved);
  SaveLoadInt(&facing);
  SaveLoadInt(&pictureIndex);
  SaveLoadInt(&buildingType);
  SaveLoadInt(&basePrice);
  SaveLoadInt(&baseFine);
  SaveLoadInt(&buildCost);
  // owner is moved as raw bytes rather than through SaveLoadInt.
  SaveLoadBlock(&owner, sizeof owner);
  SaveLoadString(name, sizeof name);
  // After a read, the picture is taken again for the loaded pictureIndex; saving leaves it as it
  // is.
  if (!saving) TakePicture();
}

// An empty lot always shows bank entry 0, whatever its facing.
void cBUILDIN::DerivePicture() {
  // E.g. type 3 with facing 2 gives entry 14; type 0 gives 0-3 for its four facings, and all of
  // these are cut to 0.
  pictureIndex = buildingType * 4 + facing;
  if (pictureIndex < 4) pictureIndex = 0;
  TakePicture();
}

void cBUILDIN::SetDirection(uint32_t d) {
  // Facing 0-3 sets it, 4 turns to the next, and larger values change nothing; the picture is
  // derived again either way.
  facing = TurnedFacing(facing, d);
  DerivePicture();
}

int cBUILDIN::SetLevel(uint32_t type) {
  // Types above 10 are refused before anything changes.
  if (type > kMaxBuildingType) return 0;
  buildingType = type;
  DerivePicture();
  return 1;
}

cSPECIAL::cSPECIAL(uint32_t objectIndex_, int32_t x_, int32_t y_, uint32_t reserved_, uint32_t flags_,
                   uint32_t pictureIndex_, const char* name_)
    : cPlacedObject(&gSpecialBank),
      cListMember<cSPECIAL>(gSpecialList),
      flags(flags_),
      pictureIndex(pictureIndex_) {
  objectIndex = objectIndex_;
  x = x_;
  y = y_;
  reserved = reserved_;
  CopyName(name, sizeof name, name_);
  // pictureOffset is still 0 here, so the first picture is entry pictureIndex.
  TakePicture();
}

void cSPECIAL::Serialize(int saving) {
  SaveLoadString(name, sizeof name);
  SaveLoadInt(&x);
  SaveLoadInt(&y);
  SaveLoadInt(&reserved);
  // pictureOffset is part of the record, so a loaded spot draws pictureIndex + pictureOffset.
  SaveLoadInt(&pictureOffset);
  SaveLoadInt(&flags);
  SaveLoadInt(&pictureIndex);
  if (!saving) TakePicture();
}

cSceneObject::cSceneObject(cObjectBank* const* bank, uint32_t objectIndex_, int32_t x_, int32_t y_,
                           uint32_t reserved_, uint32_t pictureBase_, const char* name_)
    : cPlacedObject(bank), pictureBase(pictureBase_) {
  objectIndex = objectIndex_;
  x = x_;
  y = y_;
  reserved = reserved_;
  // No picture is taken here; cSCENERY and cWSCENE take it in their own constructors.
  CopyName(name, sizeof name, name_);
}

void cSceneObject::Serialize(int saving) {
  SaveLoadString(name, sizeof name);
  SaveLoadInt(&x);
  SaveLoadInt(&y);
  SaveLoadInt(&reserved);
  SaveLoadInt(&facing);
  SaveLoadInt(&pictureBase);
  if (!saving) TakePicture();
}

cSCENERY::cSCENERY(uint32_t objectIndex_, int32_t x_, int32_t y_, uint32_t reserved_, uint32_t pictureBase_,
                   const char* name_)
    : cSceneObject(&gSceneryBank, objectIndex_, x_, y_, reserved_, pictureBase_, name_),
      cListMember<cSCENERY>(gSceneryList) {
  // facing is 0 here, so the first picture is entry pictureBase.
  TakePicture();
}

cWSCENE::cWSCENE(uint32_t objectIndex_, int32_t x_, int32_t y_, uint32_t reserved_, uint32_t pictureBase_,
                 const char* name_)
    : cSceneObject(&gWSceneBank, objectIndex_, x_, y_, reserved_, pictureBase_, name_) {
  TakePicture();
}

// Every field starts at zero with no name, and a lot starts with no owner; a spot or scenery made
// here joins its global list at once, before its record is read.
cPlacedObject* NewPlacedObject(uint32_t kind) {
  switch (kind) {
    case kKindSpecial:
      return new cSPECIAL(0, 0, 0, 0, 0, 0, nullptr);
    case kKindScenery:
      return new cSCENERY(0, 0, 0, 0, 0, nullptr);
    case kKindWScene:
      return new cWSCENE(0, 0, 0, 0, 0, nullptr);
    case kKindBuildin:
      return new cBUILDIN(0, 0, 0, 0, 0, 0, 0, 0, -1, nullptr, nullptr);
    default:
      return nullptr;
  }
}

}  // namespace mapdoc
