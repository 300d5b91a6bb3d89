// BMP files: uncompressed 8- and 24-bit reading, 8- and 24-bit writing.
#include <cstring>
#include <vector>

#include "engine/image_files/image_bytes.h"
#include "engine/image_files/image_file.h"
#include "engine/pixels/palette.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"

namespace engine {

namespace {

// Reads and writes uncompressed BMP files. ReadBmp checks the 14-byte file header and an info
// header of at least 40 bytes, takes 8-bit files with their colour table or 24-bit files, and
// copies the bottom-up rows into a picture top row first. WriteBmp makes a plain 8-bit or 24-bit
// copy of the picture, builds the headers, palette and padded bottom-up rows in a zero-filled
// buffer, and returns them as a heap block.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

}  // namespace

cPICDATA* ReadBmp(const void* file, uint32_t size) {
  const ImageBytes in{static_cast<const uint8_t*>(file), size};
  if (!in.Has(0, kFileHeaderSize + kInfoHeaderSize) || in.data[0] != 'B' || in.data[1] != 'M') return nullptr;
  const uint32_t infoSize = in.U32(14), bits = in.U16(28), compression = in.U32(30);
  const auto width = static_cast<int32_t>(in.U32(18)), height = static_cast<int32_t>(in.U32(22));
  // Top-down files (negative height) are not among the variants read.
  if (infoSize < kInfoHeaderSize || compression != 0 || (bits != 8 && bits != 24) || width <= 0 ||
      height <= 0)
    return nullptr;
  const uint32_t bytes = bits / 8;
  // Rows are padded to a multiple of 4 bytes: a 5-pixel 24-bit row of 15 bytes takes 16.
  const uint32_t pitch = (static_cast<uint32_t>(width) * bytes + 3) & ~3u;
  const uint64_t dataOffset = in.U32(10);
  // The picture's top row is stored last at the highest offset, so checking that it fits covers
  // every row.
  if (!in.Has(dataOffset + uint64_t{pitch} * (static_cast<uint32_t>(height) - 1), uint64_t(width) * bytes))
    return nullptr;

  uint32_t entries[kPaletteEntries] = {};
  if (bits == 8) {
    // The colour table follows the info header, as many entries as it says it uses (0: all 256).
    const uint32_t used = in.U32(46) ? in.U32(46) : kPaletteEntries;
    const uint64_t tableOffset = uint64_t{kFileHeaderSize} + infoSize;
    if (used > kPaletteEntries || !in.Has(tableOffset, uint64_t{used} * 4)) return nullptr;
    for (uint32_t i = 0; i < used; ++i) {
      const uint8_t* e = in.data + tableOffset + i * 4;
      // Table entries are stored blue, green, red, reserved; they are packed with red in the low
      // byte.
      entries[i] = e[2] | uint32_t{e[1]} << 8 | uint32_t{e[0]} << 16;
    }
  }
  cPICDATA* picture = NewImagePicture(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                      bits == 8 ? PT_PAL_8 : PT_RGB_888);
  if (!picture) return nullptr;
  const size_t rowBytes = size_t(width) * bytes;
  uint8_t* pixels = picture->GetPixels();
  for (uint32_t y = 0; y < static_cast<uint32_t>(height); ++y) {
    // Picture row y comes from stored row height - 1 - y.
    const uint8_t* row = in.data + dataOffset + uint64_t{pitch} * (static_cast<uint32_t>(height) - 1 - y);
    std::memcpy(pixels + y * rowBytes, row, rowBytes);
  }
  return bits == 8 ? AttachPalette(picture, entries) : picture;
}

void* WriteBmp(cPICDATA* picture, cPALETTE* palette, uint32_t* size) {
  if (!picture || PixelBytes(picture->PixelType) == 0) return nullptr;
  const bool paletted = PixelBytes(picture->PixelType) == 1;
  uint32_t entries[kPaletteEntries];
  if (paletted) ChooseWritePalette(picture, palette, entries);
  cPICDATA* plain = PlainPictureOf(picture, paletted ? PT_PAL_8 : PT_RGB_888);
  if (!plain) return nullptr;
  const uint32_t bytes = paletted ? 1 : 3;
  const uint32_t pitch = (plain->Width * bytes + 3) & ~3u;
  // Paletted files carry 1,024 bytes of colour table, so their pixels start at 1,078; true-colour
  // pixels start at 54.
  const uint32_t dataOffset = kFileHeaderSize + kInfoHeaderSize + (paletted ? kPaletteEntries * 4 : 0);
  const uint64_t fileSize = dataOffset + uint64_t{pitch} * plain->Height;
  void* block = nullptr;
  // A file too big for its 32-bit size field is not made, but the plain copy is still freed below.
  if (fileSize <= UINT32_MAX) {
    std::vector<uint8_t> out(fileSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    Store32(out, 2, static_cast<uint32_t>(fileSize));
    Store32(out, 10, dataOffset);
    Store32(out, 14, kInfoHeaderSize);
    Store32(out, 18, plain->Width);
    Store32(out, 22, plain->Height);
    Store16(out, 26, 1);
    Store16(out, 28, bytes * 8);
    // Fields left unset, such as compression and colours used, stay 0 from the zero-filled buffer,
    // as does each entry's fourth byte.
    if (paletted) {
      for (uint32_t i = 0; i < kPaletteEntries; ++i) {
        out[54 + i * 4] = static_cast<uint8_t>(entries[i] >> 16);
        out[55 + i * 4] = static_cast<uint8_t>(entries[i] >> 8);
        out[56 + i * 4] = static_cast<uint8_t>(entries[i]);
      }
    }
    const uint8_t* pixels = plain->GetPixels();
    const size_t rowBytes = size_t{plain->Width} * bytes;
    for (uint32_t y = 0; y < plain->Height; ++y) {
      std::memcpy(out.data() + dataOffset + uint64_t{pitch} * (plain->Height - 1 - y), pixels + y * rowBytes,
                  rowBytes);
    }
    block = FileImageBlock(out, size);
  }
  // Only a converted copy is freed; the caller's picture is left as given.
  if (plain != picture) FreePicData(plain);
  return block;
}

}  // namespace engine
