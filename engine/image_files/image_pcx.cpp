// PCX files: run-length 1-bit (one or four planes), 8-bit and 24-bit (three planes) reading.
#include <vector>

#include "engine/image_files/image_bytes.h"
#include "engine/image_files/image_file.h"
#include "engine/pixels/palette.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"

namespace engine {

namespace {

constexpr uint32_t kHeaderSize = 128;
constexpr uint32_t kPaletteMarker = 12;

// Decodes the run-length data from in[*position] until out is full; runs may cross rows and are cut at
// the end. False when the data ends first.
bool DecodePcxData(const ImageBytes& in, uint64_t* position, std::vector<uint8_t>& out) {
  size_t done = 0;
  while (done < out.size()) {
    if (!in.Has(*position, 1)) return false;
    const uint8_t byte = in.data[(*position)++];
    if (byte < 192) {
      out[done++] = byte;
      continue;
    }
    if (!in.Has(*position, 1)) return false;
    const uint8_t value = in.data[(*position)++];
    for (uint32_t i = 0; i < (byte & 63u) && done < out.size(); ++i) out[done++] = value;
  }
  return true;
}

}  // namespace

cPICDATA* ReadPcx(const void* file, uint32_t size) {
  const ImageBytes in{static_cast<const uint8_t*>(file), size};
  // A PCX file starts with the byte 10 and a header of 128 bytes, so anything shorter or with
  // another first byte is refused before any field is read.
  if (!in.Has(0, kHeaderSize) || in.data[0] != 10) return nullptr;
  const uint32_t bits = in.U8(3), planes = in.U8(65), planeRow = in.U16(66);
  const uint32_t xMin = in.U16(4), yMin = in.U16(6), xMax = in.U16(8), yMax = in.U16(10);
  if (xMax < xMin || yMax < yMin) return nullptr;
  // The header's bounds are inclusive, so xMin 0 and xMax 639 give a width of 640.
  const uint32_t width = xMax - xMin + 1, height = yMax - yMin + 1;
  const bool bitPlanes = bits == 1 && (planes == 1 || planes == 4);
  const bool bytePlanes = bits == 8 && (planes == 1 || planes == 3);
  if (!bitPlanes && !bytePlanes) return nullptr;
  // Each plane's line of planeRow bytes must cover the width; a 1-bit plane holds 8 pixels per
  // byte, so a 640-wide 1-bit image needs planeRow of at least 80.
  if (uint64_t{planeRow} * (bits == 1 ? 8 : 1) < width) return nullptr;
  // Two bytes of data give at most 63 bytes of rows: a size the data cannot fill is refused before
  // allocating.
  if (uint64_t{planeRow} * planes * height > uint64_t{size - kHeaderSize} * 32) return nullptr;

  // Only three 8-bit planes become RGB; every other accepted variant becomes one index byte per
  // pixel.
  cPICDATA* picture = NewImagePicture(width, height, bits == 8 && planes == 3 ? PT_RGB_888 : PT_PAL_8);
  if (!picture) return nullptr;
  picture->OffsetX = static_cast<int16_t>(xMin);
  picture->OffsetY = static_cast<int16_t>(yMin);
  const size_t lineBytes = size_t{planeRow} * planes;
  // The whole decoded stream is kept, lineBytes per row, including any padding bytes past the
  // width that the copy below skips.
  std::vector<uint8_t> data(lineBytes * height);
  uint64_t position = kHeaderSize;
  uint32_t entries[kPaletteEntries] = {};
  bool withPalette = false;
  bool valid = DecodePcxData(in, &position, data);
  if (valid && bits == 8 && planes == 1) {
    // The 256-entry palette follows the pixel data; the marker byte before it is skipped when
    // present, and its absence is tolerated.
    if (in.U8(position) == kPaletteMarker && in.Has(position, 1)) ++position;
    valid = in.Has(position, kPaletteEntries * 3);
    for (uint32_t i = 0; valid && i < kPaletteEntries; ++i) {
      const uint8_t* e = in.data + position + i * 3;
      // Entries are packed with the file's first byte in the low byte, the third in bits 16 to 23.
      entries[i] = e[0] | uint32_t{e[1]} << 8 | uint32_t{e[2]} << 16;
    }
    withPalette = true;
  } else if (bits == 1 && planes == 4) {
    for (uint32_t i = 0; i < 16; ++i) {
      // Four bit planes take their 16 colours from the header's own palette at offset 16, three
      // bytes per colour.
      const uint8_t* e = in.data + 16 + i * 3;
      entries[i] = e[0] | uint32_t{e[1]} << 8 | uint32_t{e[2]} << 16;
    }
    withPalette = true;
  }
  if (!valid) {
    FreePicData(picture);
    return nullptr;
  }
  uint8_t* out = picture->GetPixels();
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* line = data.data() + y * lineBytes;
    for (uint32_t x = 0; x < width; ++x) {
      if (bits == 8 && planes == 3) {
        uint8_t* pixel = out + (size_t{y} * width + x) * 3;
        // Each line holds the three planes one after another; the third plane's byte is stored
        // first in the pixel and the first plane's last.
        pixel[0] = line[2 * planeRow + x];
        pixel[1] = line[planeRow + x];
        pixel[2] = line[x];
      } else if (bits == 8) {
        out[size_t{y} * width + x] = line[x];
      } else {
        uint32_t value = 0;
        // Plane p gives bit p of the index, with the leftmost pixel in each byte's top bit: pixel
        // 9 reads bit 6 of byte 1 in every plane.
        for (uint32_t p = 0; p < planes; ++p) value |= ((line[p * planeRow + x / 8] >> (7 - x % 8)) & 1) << p;
        out[size_t{y} * width + x] = static_cast<uint8_t>(value);
      }
    }
  }
  return withPalette ? AttachPalette(picture, entries) : picture;
}

}  // namespace engine
