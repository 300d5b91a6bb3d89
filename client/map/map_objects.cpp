// Special spots, scenery and world scenes of the board.
#include "client/map/map_objects.h"

#include <cstring>

#include "client/map/theme_banks.h"
#include "client/world/game_world.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/placed_objects.h"

namespace client {

// Yields null when no world exists or the world has no theme banks open. The letter must be below
// kThemeBankCount, because Bank indexes its array directly.
mapdoc::cObjectBank* WorldThemeBank(size_t letter) {
  return gGameWorld && gGameWorld->ThemeBanks ? gGameWorld->ThemeBanks->Bank(letter) : nullptr;
}

// The list-member base enters the spot in gGameWorld->Specials, so the world must exist before any
// spot is built. CopyName is bounded by the size of Name.
cSPECIAL::cSPECIAL(int32_t x, int32_t y, uint32_t word, uint32_t frame, uint32_t flags, uint32_t pictureIndex,
                   const char* name)
    : mapdoc::cListMember<cSPECIAL>(gGameWorld->Specials),
      X(x),
      Y(y),
      Word(word),
      Frame(frame),
      Flags(flags),
      PictureIndex(pictureIndex) {
  mapdoc::CopyName(Name, sizeof Name, name);
}

uint32_t cSPECIAL::Kind() const {
  return mapdoc::kKindSpecial;
}

// All kNameBytes bytes of the record's name are copied as they stand. The picture entry is Frame +
// PictureIndex, so frame 2 with picture index 5 takes entry 7 of bank B.
void cSPECIAL::Read(const mapdoc::cSPECIAL& record) {
  std::memcpy(Name, record.name, sizeof Name);
  X = record.x;
  Y = record.y;
  Word = record.reserved;
  Frame = record.pictureOffset;
  Flags = record.flags;
  PictureIndex = record.pictureIndex;
  // This comes last because the entry is computed from Frame and PictureIndex, which are assigned
  // above.
  Picture.Take(WorldThemeBank(kThemeBankSpots), Frame + PictureIndex);
}

// Scenery passes bank C and world scenes pass bank D. The entry is Facing + PictureBase, so base 4
// with facing 2 takes entry 6 of that bank.
void sSceneFields::ReadScene(const mapdoc::cSceneObject& record, size_t bank) {
  std::memcpy(Name, record.name, sizeof Name);
  X = record.x;
  Y = record.y;
  Word = record.reserved;
  Facing = record.facing;
  PictureBase = record.pictureBase;
  Picture.Take(WorldThemeBank(bank), Facing + PictureBase);
}

// The list-member base enters each scenery object in gGameWorld->Sceneries as it is constructed.
cSCENERY::cSCENERY() : mapdoc::cListMember<cSCENERY>(gGameWorld->Sceneries) {}

uint32_t cSCENERY::Kind() const {
  return mapdoc::kKindScenery;
}

void cSCENERY::Read(const mapdoc::cSceneObject& record) {
  ReadScene(record, kThemeBankScenery);
  // This must follow ReadScene, because the pixel position is derived from the X and Y just read.
  PixelX = mapdoc::CellPictureX(X);
  PixelY = mapdoc::CellPictureY(Y);
}

uint32_t cWSCENE::Kind() const {
  return mapdoc::kKindWScene;
}

// World scenes keep only the shared fields, with no pixel position.
void cWSCENE::Read(const mapdoc::cSceneObject& record) {
  ReadScene(record, kThemeBankWorldScenes);
}

}  // namespace client
