// Bounds-checked reading of image files' fields and the shared steps of their readers and writers.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class cPALETTE;
struct cPICDATA;

// A file's bytes; reads outside give 0 and Has says whether a range lies inside.
struct ImageBytes {
  const uint8_t* data;
  uint32_t size;
  bool bigEndian = false;

  bool Has(uint64_t offset, uint64_t count) const { return offset <= size && count <= size - offset; }
  uint32_t U8(uint64_t offset) const { return Has(offset, 1) ? data[offset] : 0; }
  uint32_t U16(uint64_t offset) const {
    if (!Has(offset, 2)) return 0;
    return bigEndian ? uint32_t{data[offset]} << 8 | data[offset + 1]
                     : data[offset] | uint32_t{data[offset + 1]} << 8;
  }
  uint32_t U32(uint64_t offset) const {
    if (!Has(offset, 4)) return 0;
    return bigEndian ? U16(offset) << 16 | U16(offset + 2) : U16(offset) | U16(offset + 2) << 16;
  }
};

// True when a picture of the size and pixel bytes is within kImageMaxSide and kImageMaxBytes and not empty.
bool ImageSizeAllowed(uint32_t width, uint32_t height, uint32_t pixelBytes);

// A new plain picture of the size and id, or null when it is empty-sided beyond kImageMaxSide or its
// pixels beyond kImageMaxBytes.
cPICDATA* NewImagePicture(uint32_t width, uint32_t height, uint32_t pixelType);

// Attaches 256 colour values (red bits 0-7, green 8-15, blue 16-23) as the palette of an 8-bit picture; the
// new picture, or null (the picture freed) when memory runs out. Pictures of other formats come back as
// they are.
cPICDATA* AttachPalette(cPICDATA* picture, const uint32_t* entries);

// The palette a writer stores for an 8-bit picture: the given one, else the picture's own, else 3-3-2.
void ChooseWritePalette(cPICDATA* picture, cPALETTE* given, uint32_t* entries);

// A plain copy of picture in pixelType, or picture itself when it already is plain of that id; null on
// failure. The caller frees a copy (result != picture).
cPICDATA* PlainPictureOf(cPICDATA* picture, uint32_t pixelType);

// Little-endian stores into a file image.
void Store16(std::vector<uint8_t>& out, uint64_t offset, uint32_t value);
void Store32(std::vector<uint8_t>& out, uint64_t offset, uint32_t value);

// A heap block holding the bytes, its size through size; null when memory runs out.
void* FileImageBlock(const std::vector<uint8_t>& bytes, uint32_t* size);

}  // namespace engine
