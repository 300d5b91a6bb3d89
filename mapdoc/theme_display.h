// Theme pictures for the display: its pixel format, the colour mask from the system bank, and layered
// picture files made into picture lists for the object banks.
#pragma once

#include <cstdint>

namespace engine {
struct cPICDATA;
struct cPICLINK;
}  // namespace engine

namespace mapdoc {

// The display's pixel format; 16-bit 565 (the stored format) without a display.
uint32_t DisplayPixelType();

// The colour mask: entry 0 of programFolder\PicData\MapPic.QRX when it is a 160 x 81 one-byte picture
// (a block freed with engine::FreeBankEntry), else null.
engine::cPICDATA* LoadColourMask(const char* programFolder);

// All frames of a layered or animated picture file as one picture list in the display's pixel format
// (freed with engine::FreePicLink); null when the file has no frame that can be read.
engine::cPICLINK* PsdToPicLink(const char* file);

}  // namespace mapdoc
