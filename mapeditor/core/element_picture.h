// The picture of an element chosen in the bank tree: a ground or road picture of the theme, or the first
// frame (or single picture) of a theme bank's entry.
#pragma once

#include <cstdint>

#include "mapdoc/object_banks.h"

namespace engine {
struct cPICDATA;
}  // namespace engine

namespace mapdoc {
class cTHEME;
}  // namespace mapdoc

namespace mapeditor {

// Element kinds below this are cells (grounds, road, lot) rather than objects.
constexpr uint32_t kFirstObjectKind = 6;
constexpr uint32_t kElementKinds = 14;

class cElementPicture {
 public:
  // The picture of element kind (0-13) with its picture index; none for another kind, a missing bank or
  // entry.
  void Take(const mapdoc::cTHEME& theme, uint32_t kind, uint32_t picture);
  // Null while there is none; the picture lives as long as this object and the theme.
  engine::cPICDATA* Get() const;

 private:
  mapdoc::cBankPicture entry_;
  const void* themePicture_ = nullptr;
};

}  // namespace mapeditor
