// The board's theme: the ".YTD" file read by the map document's reader, its pictures in the display's
// format, and the fitting of a face-array word to it.
#pragma once

#include <cstdint>

#include "mapdoc/theme.h"

namespace client {

class cTHEME {
 public:
  // Reads path + ".YTD" (any extension of path replaced), pictures converted to the display's format. 1 on
  // success; 0 when the file does not open or is damaged, the theme then unchanged.
  int Load(const char* path);
  // Empties a theme that holds pictures.
  void Release() { Data.Release(); }
  // Fits a face-array word: face and road variants kept while the theme has them, else drawn; a face
  // without a picture becomes plain ground of its first corner's base; a road without a way picture loses
  // bits 11-18. Bits 19-31 stay. force draws new variants.
  void PickCellPicture(uint32_t* word, int force) const;

  mapdoc::cTHEME Data;
};

}  // namespace client
