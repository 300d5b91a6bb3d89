// Shared steps of the image file readers and writers.
#include "engine/image_files/image_bytes.h"

#include <cstring>

#include "engine/base/heap_block.h"
#include "engine/image_files/image_file.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/palette.h"
#include "engine/pixels/pixel_format.h"

namespace engine {

// Helpers shared by the image readers and writers: size limits checked before a picture is made,
// new cleared pictures, attaching a palette to an 8-bit picture, choosing the palette a writer
// stores, getting a plain picture of a given pixel type, little-endian stores into a byte vector,
// and copying a finished file image into a heap block. WriteBmp calls ChooseWritePalette,
// PlainPictureOf, Store16/Store32 and FileImageBlock in that order.
bool ImageSizeAllowed(uint32_t width, uint32_t height, uint32_t pixelBytes) {
  return width && height && width <= kImageMaxSide && height <= kImageMaxSide &&
         uint64_t{width} * height * pixelBytes <= kImageMaxBytes;
}

cPICDATA* NewImagePicture(uint32_t width, uint32_t height, uint32_t pixelType) {
  if (!ImageSizeAllowed(width, height, PixelBytes(pixelType))) return nullptr;
  cPICDATA* picture = NewPicDataImage(kPicHeaderSize, width, height, pixelType);
  // The whole data block is cleared, so any part a reader does not fill stays zero.
  if (picture) std::memset(picture->GetPixels(), 0, picture->DataSize());
  return picture;
}

cPICDATA* AttachPalette(cPICDATA* picture, const uint32_t* entries) {
  if (picture->PixelType != PT_PAL_8) return picture;  // a true-colour picture has no use for one
  cPALETTE palette(entries);
  // The picture is converted with the given palette; a result lacking the palette flag is freed
  // and null is returned.
  cPICDATA* result = cPICDATA::Convert(picture, kConvertGivenPalette, 0, &palette, 0, nullptr);
  if (result && (result->WorkFlag & kPicPalette)) return result;
  FreePicData(result);
  return nullptr;
}

void ChooseWritePalette(cPICDATA* picture, cPALETTE* given, uint32_t* entries) {
  cPALETTE* palette = given ? given : picture->GetPalette();
  if (palette) {
    std::memcpy(entries, palette->GetEntries(), kPaletteEntries * 4);
    return;
  }
  // With no palette anywhere, index i gets the 3-3-2 colour that Rgb332Color gives for it.
  for (uint32_t i = 0; i < kPaletteEntries; ++i) entries[i] = Rgb332Color(i);
}

cPICDATA* PlainPictureOf(cPICDATA* picture, uint32_t pixelType) {
  // Only a picture carrying the picture tag is accepted.
  if ((picture->WorkFlag & kTagMask) != kPicTag) return nullptr;
  cPICDATA* plain = picture;
  if (picture->PixelType != pixelType || !(picture->WorkFlag & kPicPlain)) {
    plain = cPICDATA::Convert(picture, kConvertCopy | kConvertPlain | kConvertFormat, pixelType, nullptr, 0,
                              nullptr);
  }
  // Convert hands the source back when it cannot do the work.
  if (!plain || plain->PixelType != pixelType || !(plain->WorkFlag & kPicPlain) || !plain->GetPixels()) {
    if (plain != picture) FreePicData(plain);
    return nullptr;
  }
  return plain;
}

void Store16(std::vector<uint8_t>& out, uint64_t offset, uint32_t value) {
  out[offset] = static_cast<uint8_t>(value);
  out[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void Store32(std::vector<uint8_t>& out, uint64_t offset, uint32_t value) {
  // The low half goes first, so 0x12345678 is stored as 78 56 34 12.
  Store16(out, offset, value & 0xFFFF);
  Store16(out, offset + 2, value >> 16);
}

void* FileImageBlock(const std::vector<uint8_t>& bytes, uint32_t* size) {
  // The vector's size is narrowed to 32 bits; WriteBmp keeps its files at or below UINT32_MAX
  // before calling.
  void* block = BlockAlloc(static_cast<uint32_t>(bytes.size()));
  if (!block) return nullptr;
  std::memcpy(block, bytes.data(), bytes.size());
  if (size) *size = static_cast<uint32_t>(bytes.size());
  return block;
}

}  // namespace engine
