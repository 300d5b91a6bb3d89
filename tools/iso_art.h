// Shaded isometric shapes for the sample pictures: diamonds, boxes lit from the upper left, discs and lines.
// Colours are 0xBBGGRR as the images hold them; everything is clipped to the image.
#pragma once

#include <cstdint>

#include "tools/psd_writer.h"

namespace tools {

// The colour scaled by percent (100 unchanged, below darker, above lighter), each channel within 0-255.
uint32_t Shade(uint32_t colour, int32_t percent);

// A flat diamond centred at (cx, cy) reaching halfWidth left and right and halfHeight up and down.
void FillDiamond(sRgbaImage& image, int32_t cx, int32_t cy, int32_t halfWidth, int32_t halfHeight,
                 uint32_t colour);
// A box on a diamond footprint centred at (cx, cy), rising height pixels: its top lighter, its left face as
// the colour and its right face darker, the edges outlined a little darker still.
void DrawIsoBox(sRgbaImage& image, int32_t cx, int32_t cy, int32_t halfWidth, int32_t halfHeight,
                int32_t height, uint32_t colour);
// A roof of four slopes over the footprint centred at (cx, cy), its ridge point rise pixels above it.
void DrawIsoRoof(sRgbaImage& image, int32_t cx, int32_t cy, int32_t halfWidth, int32_t halfHeight,
                 int32_t rise, uint32_t colour);
// A window on a box's face: side 0 the left face, 1 the right; along is 0-1 from the face's outer corner to
// the front corner, up the pixels above the footprint's edge.
void DrawFaceWindow(sRgbaImage& image, int32_t cx, int32_t cy, int32_t halfWidth, int32_t halfHeight,
                    int32_t side, double along, int32_t up, int32_t width, int32_t height, uint32_t colour);
// A filled ellipse centred at (cx, cy).
void FillEllipse(sRgbaImage& image, int32_t cx, int32_t cy, int32_t radiusX, int32_t radiusY,
                 uint32_t colour);
// A line of the thickness from (x0, y0) to (x1, y1).
void DrawLine(sRgbaImage& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness,
              uint32_t colour);

}  // namespace tools
