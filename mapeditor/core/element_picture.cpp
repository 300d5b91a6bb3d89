// The picture of an element chosen in the bank tree.
#include "mapeditor/core/element_picture.h"

#include "mapdoc/map_cells.h"
#include "mapdoc/theme.h"

namespace mapeditor {
namespace {

// The bank of object kinds 5 to 13 (lots and buildings share bank A).
mapdoc::cObjectBank* BankOf(uint32_t kind) {
  switch (kind) {
    case 5:
    case 6:
      return mapdoc::gBuildinBank;
    case 7:
      return mapdoc::gSpecialBank;
    case 8:
      return mapdoc::gSceneryBank;
    case 9:
      return mapdoc::gWSceneBank;
    case 10:
      return mapdoc::gItemBank;
    case 11:
      return mapdoc::gSpeItemBank;
    case 12:
      return mapdoc::gPlayerBank;
    case 13:
      return mapdoc::gNpcBank;
    default:
      return nullptr;
  }
}

}  // namespace

void cElementPicture::Take(const mapdoc::cTHEME& theme, uint32_t kind, uint32_t picture) {
  themePicture_ = nullptr;
  entry_.Take(nullptr, 0);
  if (kind < 4) {
    themePicture_ = theme.GetFacePicture(mapdoc::sMapDataCell::PlainFace(kind));
  } else if (kind == 4) {
    themePicture_ = theme.GetWayPicture(mapdoc::sMapDataCell::kRoadBit);
  } else if (kind < kElementKinds) {
    // A building shows its type's list, four entries past the empty lot's.
    entry_.Take(BankOf(kind), kind == 6 ? picture + 4 : picture);
  }
}

engine::cPICDATA* cElementPicture::Get() const {
  if (themePicture_)
    return const_cast<engine::cPICDATA*>(static_cast<const engine::cPICDATA*>(themePicture_));
  if (engine::cPICDATA* single = entry_.Picture()) return single;
  return entry_.ListFrame(0);
}

}  // namespace mapeditor
