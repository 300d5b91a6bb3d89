// The map's placed objects that are not lots: special spots (kind 1), scenery (kind 2) and world scenes
// (kind 3), made from the map file's records with their pictures from the theme banks B, C and D.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/map/map_object.h"
#include "mapdoc/object_banks.h"
#include "mapdoc/object_common.h"
#include "mapdoc/object_list.h"

namespace mapdoc {
class cSPECIAL;
class cSceneObject;
}  // namespace mapdoc

namespace client {

// A special spot on a road cell; its picture index is its kind. In the world's special-spot list.
class cSPECIAL final : public cMapObject, public mapdoc::cListMember<cSPECIAL> {
 public:
  cSPECIAL(int32_t x, int32_t y, uint32_t word, uint32_t frame, uint32_t flags, uint32_t pictureIndex,
           const char* name);
  uint32_t Kind() const override;
  // Takes the record's fields, and bank B's entry frame + picture index as its picture.
  void Read(const mapdoc::cSPECIAL& record);

  int32_t X;
  int32_t Y;
  uint32_t Word;
  uint32_t Frame;
  uint32_t Flags;
  uint32_t PictureIndex;
  mapdoc::cBankPicture Picture;  // a single picture
  char Name[mapdoc::kNameBytes] = {};
};

// What scenery and world scenes take of their record: a picture list turned by the facing.
struct sSceneFields {
  // Takes the record's fields, and the bank's entry facing + picture base.
  void ReadScene(const mapdoc::cSceneObject& record, size_t bank);

  int32_t X = 0;
  int32_t Y = 0;
  uint32_t Facing = 0;
  mapdoc::cBankPicture Picture;
  uint32_t Word = 0;
  uint32_t PictureBase = 0;
  char Name[mapdoc::kNameBytes] = {};
};

// Scenery, from bank C, in the world's scenery list.
class cSCENERY final : public cMapObject, public sSceneFields, public mapdoc::cListMember<cSCENERY> {
 public:
  cSCENERY();
  uint32_t Kind() const override;
  void Read(const mapdoc::cSceneObject& record);

  int32_t PixelX = 0;
  int32_t PixelY = 0;
};

// A world scene: as scenery, from bank D, in no list.
class cWSCENE final : public cMapObject, public sSceneFields {
 public:
  uint32_t Kind() const override;
  void Read(const mapdoc::cSceneObject& record);
};

// The theme bank of a letter index (kThemeBankLots ...) of the world's open theme, or null.
mapdoc::cObjectBank* WorldThemeBank(size_t letter);

}  // namespace client
