// TIFF files: 8-, 24- and 32-bit strips, uncompressed or PackBits, in either byte order.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "engine/image_files/image_bytes.h"
#include "engine/image_files/image_file.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/palette.h"
#include "engine/pixels/pixel_format.h"

namespace engine {

namespace {

enum : uint32_t {
  kTagWidth = 256,
  kTagHeight = 257,
  kTagBits = 258,
  kTagCompression = 259,
  kTagStripOffsets = 273,
  kTagSamples = 277,
  kTagRowsPerStrip = 278,
  kTagStripByteCounts = 279,
  kTagPlanar = 284,
  kTagColorMap = 320,
};
constexpr uint32_t kCompressionNone = 1;
constexpr uint32_t kCompressionPackBits = 32773;
constexpr uint32_t kMaxDirectories = 64;        // a chain that loops ends here
constexpr uint64_t kPackBitsBytesPerByte = 64;  // 2 bytes of PackBits give at most 128

// One directory entry: where its values lie and how they are stored.
struct TifField {
  uint32_t type = 0;
  uint32_t count = 0;
  uint64_t offset = 0;  // of the first value

  uint32_t ValueSize() const {
    return type == 1 || type == 2 || type == 6 || type == 7 ? 1 : type == 3 || type == 8 ? 2 : 4;
  }
  // Value i, 0 when it lies outside the file or the field.
  uint32_t Value(const ImageBytes& in, uint32_t i) const {
    if (i >= count) return 0;
    const uint64_t at = offset + uint64_t{i} * ValueSize();
    return ValueSize() == 1 ? in.U8(at) : ValueSize() == 2 ? in.U16(at) : in.U32(at);
  }
};

// Reads the directory chain; later directories overwrite earlier fields.
std::map<uint32_t, TifField> ReadDirectories(const ImageBytes& in) {
  std::map<uint32_t, TifField> fields;
  uint64_t directory = in.U32(4);
  for (uint32_t n = 0; n < kMaxDirectories && directory && in.Has(directory, 2); ++n) {
    const uint32_t entries = in.U16(directory);
    for (uint32_t i = 0; i < entries; ++i) {
      const uint64_t entry = directory + 2 + uint64_t{i} * 12;
      if (!in.Has(entry, 12)) return fields;
      TifField field{in.U16(entry + 2), in.U32(entry + 4), entry + 8};
      // Values that do not fit the 4-byte field lie at the offset it holds.
      if (uint64_t{field.count} * field.ValueSize() > 4) field.offset = in.U32(entry + 8);
      fields[in.U16(entry)] = field;
    }
    directory = in.U32(directory + 2 + uint64_t{entries} * 12);
  }
  return fields;
}

// Decodes one row of rowBytes from in[*position], not reading at or beyond end. False when the data ends
// first or the compression is not known.
bool DecodeTifRow(const ImageBytes& in, uint32_t compression, uint64_t* position, uint64_t end, uint8_t* row,
                  uint32_t rowBytes) {
  if (compression == kCompressionNone) {
    if (*position + rowBytes > end) return false;
    std::memcpy(row, in.data + *position, rowBytes);
    *position += rowBytes;
    return true;
  }
  if (compression != kCompressionPackBits) return false;
  uint32_t done = 0;
  while (done < rowBytes) {
    if (*position >= end) return false;
    const uint32_t control = in.data[(*position)++];
    if (control < 128) {
      if (*position + control + 1 > end) return false;
      const uint32_t count = std::min(control + 1, rowBytes - done);
      std::memcpy(row + done, in.data + *position, count);
      *position += control + 1;
      done += count;
    } else if (control > 128) {
      if (*position >= end) return false;
      const uint32_t count = std::min(257 - control, rowBytes - done);
      std::memset(row + done, in.data[(*position)++], count);
      done += count;
    }
  }
  return true;
}

}  // namespace

cPICDATA* ReadTif(const void* file, uint32_t size) {
  ImageBytes in{static_cast<const uint8_t*>(file), size};
  if (!in.Has(0, 8)) return nullptr;
  if (in.data[0] == 'M' && in.data[1] == 'M') {
    in.bigEndian = true;
  } else if (in.data[0] != 'I' || in.data[1] != 'I') {
    return nullptr;
  }
  const std::map<uint32_t, TifField> fields = ReadDirectories(in);
  auto value = [&](uint32_t tag, uint32_t otherwise) {
    const auto it = fields.find(tag);
    return it == fields.end() || it->second.count == 0 ? otherwise : it->second.Value(in, 0);
  };
  const uint32_t width = value(kTagWidth, 0), height = value(kTagHeight, 0);
  const uint32_t bits = value(kTagBits, 1), samples = value(kTagSamples, 1);
  const uint32_t compression = value(kTagCompression, kCompressionNone);
  const uint32_t rowsPerStrip = value(kTagRowsPerStrip, height);
  const auto strips = fields.find(kTagStripOffsets);
  if (width == 0 || height == 0 || strips == fields.end() || strips->second.count == 0 || rowsPerStrip == 0)
    return nullptr;
  // Eight bits per sample, interleaved: one, three or four samples.
  if (bits != 8 || (samples != 1 && samples != 3 && samples != 4) ||
      (samples > 1 && value(kTagPlanar, 1) != 1))
    return nullptr;
  const uint32_t pixelType = samples == 1 ? PT_PAL_8 : samples == 3 ? PT_BGR_888 : PT_XBGR_8888;
  // A size the file's bytes cannot fill is refused before allocating.
  if (uint64_t{width} * height * samples >
      uint64_t{size} * (compression == kCompressionPackBits ? kPackBitsBytesPerByte : 1))
    return nullptr;
  cPICDATA* picture = NewImagePicture(width, height, pixelType);
  if (!picture) return nullptr;

  const auto counts = fields.find(kTagStripByteCounts);
  const uint32_t rowBytes = width * samples;
  uint8_t* out = picture->GetPixels();
  uint64_t position = 0, end = 0;
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t strip = y / rowsPerStrip;
    if (y % rowsPerStrip == 0) {
      if (strip >= strips->second.count) {  // rows no strip holds
        FreePicData(picture);
        return nullptr;
      }
      position = strips->second.Value(in, strip);
      end = counts != fields.end() && strip < counts->second.count
                ? std::min<uint64_t>(size, position + counts->second.Value(in, strip))
                : size;
    }
    if (!DecodeTifRow(in, compression, &position, end, out + size_t{y} * rowBytes, rowBytes)) {
      FreePicData(picture);
      return nullptr;
    }
  }

  const auto map = fields.find(kTagColorMap);
  if (map == fields.end() || samples != 1) return picture;
  const uint32_t entryCount = 1u << bits;
  if (map->second.count < entryCount * 3) return picture;
  uint32_t entries[kPaletteEntries] = {};
  for (uint32_t i = 0; i < entryCount; ++i) {
    for (uint32_t c = 0; c < 3; ++c)
      entries[i] |= (map->second.Value(in, c * entryCount + i) >> 8) << (8 * c);
  }
  return AttachPalette(picture, entries);
}

}  // namespace engine
