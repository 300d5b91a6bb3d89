// Plain drawing for the sample pictures: cell regions, ground and road cells, boxes and a small block font.
#pragma once

#include <cstdint>
#include <string>

#include "tools/psd_writer.h"

namespace engine {
struct cPICDATA;
}

namespace tools {

constexpr uint32_t kOpaque = 0xFF000000;

// The region of pixel (x, y) of a 160 x 81 ground cell: 0 outside the diamond, 1-4 the sides in directions
// 0-3 (up-right, down-right, down-left, up-left).
uint8_t CellRegion(uint32_t x, uint32_t y);

// A ground cell at (left, top): each side its colour (rgb), with a light speckle chosen by variant.
void DrawGroundCell(sRgbaImage& image, uint32_t left, uint32_t top, const uint32_t sideColours[4],
                    uint32_t variant);
// A road cell at (left, top): a strip from the centre out through every side whose bit (0-3) is set in exits;
// everything else transparent.
void DrawRoadCell(sRgbaImage& image, uint32_t left, uint32_t top, uint32_t exits, uint32_t colour);

// An opaque rectangle, clipped to the image.
void FillBox(sRgbaImage& image, int32_t left, int32_t top, int32_t width, int32_t height, uint32_t colour);
// Text in 3 x 5 blocks of scale pixels (letters, digits, '+', '-' and '?'; others blank), clipped to the
// image.
void DrawLabel(sRgbaImage& image, int32_t left, int32_t top, const std::string& text, uint32_t colour,
               int32_t scale);

// A lot's sign: a board of the colour with the label on a post, 48 x 40; drawn at offset (20, 8) it stands
// left of the cell's centre. The picture is null when memory runs out.
sRgbaImage LotSignImage(uint32_t colour, const std::string& label);
engine::cPICDATA* LotSignPicture(uint32_t colour, const std::string& label);

// A pixel as pictures hold it: transparent 0 (alpha too), an opaque colour that would be 0 in 16-bit 565
// made a near black that is not, alpha kept.
uint32_t DrawnPixel(uint32_t pixel);
// A new plain 16-bit 565 picture of the image: each pixel DrawnPixel's colour, so transparent pixels are 0
// and opaque ones never. Null when memory runs out.
engine::cPICDATA* PlainImagePicture(const sRgbaImage& image);
// The picture of the image with the given drawing offsets as banks hold it (the editor's theme import makes
// the same): 16-bit 565 spans of DrawnPixel's colours whose transparent pixels are skipped wherever the
// picture is drawn. Null when memory runs out.
engine::cPICDATA* PictureOf(const sRgbaImage& image, int16_t offsetX, int16_t offsetY);

}  // namespace tools
