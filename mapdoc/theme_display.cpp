// The display's pixel format and the theme's colour mask read from the system bank.
#include "mapdoc/theme_display.h"

#include <string>

#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"
#include "engine/display/display.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "mapdoc/theme.h"

namespace mapdoc {

uint32_t DisplayPixelType() {
  // Falls back to 565, the format theme pictures are built in, when there is no display or it
  // reports type 0.
  return engine::gDisplayObj && engine::gDisplayObj->PixelType ? engine::gDisplayObj->PixelType
                                                               : engine::PT_RGB_565;
}

engine::cPICDATA* LoadColourMask(const char* programFolder) {
  // A null programFolder makes it read from the current directory.
  const std::string path = std::string(programFolder ? programFolder : ".") + "\\PicData\\MapPic.QRX";
  engine::cBANKREAD bank(path.c_str());
  auto* mask = static_cast<engine::cPICDATA*>(bank.GetEntry(0, engine::kBankUnpack, 0));
  if (!mask) return nullptr;
  const uint32_t size = engine::BlockSize(mask);
  // The first bank entry must be a plain 160 x 81 picture of one byte per pixel that holds all its
  // pixels, the same shape MakeFromPsd demands; otherwise it is freed and null is returned.
  if (engine::BlockTag(mask, size) != engine::kPicTag || !(mask->WorkFlag & engine::kPicPlain) ||
      mask->Width != kThemeCellWidth || mask->Height != kThemeCellHeight ||
      engine::PixelBytes(mask->PixelType) != 1 || size < engine::kPicHeaderSize + kThemeCellPixels) {
    engine::FreeBankEntry(mask);
    return nullptr;
  }
  return mask;
}

}  // namespace mapdoc
