// TGA files: uncompressed and run-length reading of 8- to 32-bit images, 8- to 32-bit writing.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/image_files/image_bytes.h"
#include "engine/image_files/image_file.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/palette.h"
#include "engine/pixels/pixel_format.h"

namespace engine {

namespace {

constexpr uint32_t kHeaderSize = 18;
constexpr uint32_t kTopDown = 0x20;
constexpr uint32_t kRightToLeft = 0x10;

uint32_t TgaPixelType(uint32_t depth) {
  switch (depth) {
    case 8:
      return PT_PAL_8;
    case 16:
      return PT_RGB_555;
    case 24:
      return PT_RGB_888;
    case 32:
      return PT_XRGB_8888;
    default:
      return PT_NULL;
  }
}

// Decodes count pixels of bytes each from the run-length packets at in[*position]; packets may cross rows
// and are cut at the image's end. False when the data ends first.
bool DecodeTgaRuns(const ImageBytes& in, uint64_t position, uint32_t bytes, uint64_t count, uint8_t* out) {
  uint64_t done = 0;
  while (done < count) {
    if (!in.Has(position, 1)) return false;
    const uint32_t header = in.data[position++];
    // The low seven bits hold the run length minus one, so a header of 0x85 gives six pixels; the
    // run is cut to what the image still needs.
    const uint64_t run = std::min<uint64_t>((header & 0x7F) + 1, count - done);
    if (header & 0x80) {
      if (!in.Has(position, bytes)) return false;
      // A repeated packet holds one pixel that is copied run times.
      for (uint64_t i = 0; i < run; ++i) std::memcpy(out + (done + i) * bytes, in.data + position, bytes);
      position += bytes;
    } else {
      // A raw packet is checked and skipped at its full length even when only part of it is
      // copied, so the position stays on the packet boundaries.
      if (!in.Has(position, ((header & 0x7F) + 1) * bytes)) return false;
      std::memcpy(out + done * bytes, in.data + position, run * bytes);
      position += ((header & 0x7F) + 1) * bytes;
    }
    done += run;
  }
  return true;
}

}  // namespace

cPICDATA* ReadTga(const void* file, uint32_t size) {
  const ImageBytes in{static_cast<const uint8_t*>(file), size};
  if (!in.Has(0, kHeaderSize)) return nullptr;
  const uint32_t idLength = in.U8(0), mapType = in.U8(1), imageType = in.U8(2);
  const uint32_t mapFirst = in.U16(3), mapLength = in.U16(5), mapBits = in.U8(7);
  const uint32_t width = in.U16(12), height = in.U16(14), depth = in.U8(16), descriptor = in.U8(17);
  const uint32_t pixelType = TgaPixelType(depth);
  // Types 1 to 3 are stored plainly and 9 to 11 by runs; all others are refused.
  const bool runLength = imageType >= 9 && imageType <= 11;
  if (!(imageType >= 1 && imageType <= 3) && !runLength) return nullptr;
  if (pixelType == PT_NULL) return nullptr;

  // The colour map lies between the identification field and the pixels.
  const uint64_t mapOffset = kHeaderSize + idLength;
  // The map's bytes are skipped even when they are not used as a palette, so the pixels are always
  // found after them.
  const uint64_t mapBytes = mapType ? uint64_t{mapLength} * ((mapBits + 7) / 8) : 0;
  if (!in.Has(mapOffset, mapBytes)) return nullptr;
  uint32_t entries[kPaletteEntries] = {};
  // Only 15-, 16- and 24-bit maps become a palette; any other map is only skipped.
  const bool withPalette = mapType && (mapBits == 15 || mapBits == 16 || mapBits == 24);
  if (withPalette) {
    // Entries land at mapFirst onward and stop at index 255, so a map starting at 250 fills at
    // most 6 entries.
    for (uint32_t i = 0; i < mapLength && mapFirst + i < kPaletteEntries; ++i) {
      if (mapBits == 24) {
        const uint8_t* e = in.data + mapOffset + i * 3;
        entries[mapFirst + i] = e[2] | uint32_t{e[1]} << 8 | uint32_t{e[0]} << 16;
      } else {
        const uint32_t v = in.U16(mapOffset + i * 2);
        // Five-bit channels are widened by shifting left 3; the top 5-bit field goes to the low
        // byte.
        entries[mapFirst + i] = ((v >> 10) & 31) << 3 | ((v >> 5) & 31) << 11 | (v & 31) << 19;
      }
    }
  }

  // A packet of 1 + depth / 8 bytes gives at most 128 pixels, a raw pixel takes depth / 8 bytes: a size the
  // data cannot fill is refused early.
  const uint64_t dataOffset = mapOffset + mapBytes, dataBytes = size - std::min<uint64_t>(size, dataOffset);
  const uint64_t pixelBytes = (depth + 7) / 8;
  // Example: 24-bit runs over 400 data bytes allow at most 400 / 4 * 128 = 12800 pixels; raw data
  // allows 400 / 3 = 133.
  if (uint64_t{width} * height > (runLength ? dataBytes / (1 + pixelBytes) * 128 : dataBytes / pixelBytes))
    return nullptr;
  cPICDATA* picture = NewImagePicture(width, height, pixelType);
  if (!picture) return nullptr;
  picture->OffsetX = static_cast<int16_t>(in.U16(8));
  picture->OffsetY = static_cast<int16_t>(in.U16(10));
  const uint32_t bytes = depth / 8;
  const uint64_t count = uint64_t{width} * height;
  std::vector<uint8_t> pixels(count * bytes);
  const bool decoded = runLength ? DecodeTgaRuns(in, dataOffset, bytes, count, pixels.data())
                                 : in.Has(dataOffset, pixels.size());
  if (!decoded) {
    FreePicData(picture);
    return nullptr;
  }
  if (!runLength) std::memcpy(pixels.data(), in.data + dataOffset, pixels.size());
  const size_t rowBytes = size_t{width} * bytes;
  uint8_t* out = picture->GetPixels();
  for (uint32_t y = 0; y < height; ++y) {
    // Without the top-down bit the file stores its bottom row first, so row y is taken from the
    // file's row height - 1 - y.
    const uint32_t fileRow = (descriptor & kTopDown) ? y : height - 1 - y;
    std::memcpy(out + y * rowBytes, pixels.data() + fileRow * rowBytes, rowBytes);
  }
  if (descriptor & kRightToLeft) {
    cPICDATA* mirrored = cPICDATA::Convert(picture, kConvertMirror, 0, nullptr, 0, nullptr);
    // A conversion that hands back the same picture is treated as failure.
    if (mirrored == picture) {
      FreePicData(picture);
      return nullptr;
    }
    picture = mirrored;
  }
  return withPalette ? AttachPalette(picture, entries) : picture;
}

void* WriteTga(cPICDATA* picture, cPALETTE* palette, uint32_t* size) {
  if (!picture) return nullptr;
  const uint32_t bytes = PixelBytes(picture->PixelType);
  // The written type follows only the source's bytes per pixel, so any 2-byte type is written as
  // RGB 555 and any 4-byte type as XRGB 8888.
  const uint32_t pixelType = bytes == 1   ? PT_PAL_8
                             : bytes == 2 ? PT_RGB_555
                             : bytes == 3 ? PT_RGB_888
                                          : PT_XRGB_8888;
  if (bytes == 0) return nullptr;
  uint32_t entries[kPaletteEntries];
  if (bytes == 1) ChooseWritePalette(picture, palette, entries);
  cPICDATA* plain = PlainPictureOf(picture, pixelType);
  if (!plain) return nullptr;
  const uint32_t mapBytes = bytes == 1 ? kPaletteEntries * 3 : 0;
  const uint64_t fileSize = kHeaderSize + mapBytes + uint64_t{plain->Width} * plain->Height * bytes;
  void* block = nullptr;
  // The header holds width and height in 16 bits, so larger pictures and files beyond 4 GiB are
  // not written and null is returned.
  if (fileSize <= UINT32_MAX && plain->Width <= 0xFFFF && plain->Height <= 0xFFFF) {
    std::vector<uint8_t> out(fileSize, 0);
    // A paletted picture gets map type 1 and image type 1; others get no map and image type 2;
    // both are uncompressed.
    out[1] = bytes == 1 ? 1 : 0;
    out[2] = bytes == 1 ? 1 : 2;
    if (bytes == 1) {
      Store16(out, 5, kPaletteEntries);
      out[7] = 24;
      for (uint32_t i = 0; i < kPaletteEntries; ++i) {
        // The file's first map byte is taken from bits 16 to 23, which the reader puts back in the
        // same place.
        out[kHeaderSize + i * 3] = static_cast<uint8_t>(entries[i] >> 16);
        out[kHeaderSize + i * 3 + 1] = static_cast<uint8_t>(entries[i] >> 8);
        out[kHeaderSize + i * 3 + 2] = static_cast<uint8_t>(entries[i]);
      }
    }
    Store16(out, 12, plain->Width);
    Store16(out, 14, plain->Height);
    out[16] = static_cast<uint8_t>(bytes * 8);
    // Writing top-down lets the plain picture's rows be copied in their own order.
    out[17] = kTopDown;
    std::memcpy(out.data() + kHeaderSize + mapBytes, plain->GetPixels(), fileSize - kHeaderSize - mapBytes);
    block = FileImageBlock(out, size);
  }
  // Only a converted copy is freed; the caller's picture is left alone.
  if (plain != picture) FreePicData(plain);
  return block;
}

}  // namespace engine
