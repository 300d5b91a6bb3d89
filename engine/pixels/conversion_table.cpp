// Pixel-block conversion and the cache of conversion tables.
#include "engine/pixels/conversion_table.h"

#include "engine/base/heap_block.h"
#include "engine/pixels/palette.h"
#include "engine/pixels/pixel_format.h"
#include "engine/pixels/row_convert.h"

namespace engine {

namespace {

// The 3-3-2 colours, matched against when a 1-byte destination has no palette of its own.
const uint32_t* Rgb332Entries() {
  // Converts blocks of pixel rows between formats and keeps the lookup tables that some
  // conversions need. ConvertPixelRows resolves a PAL_8 side without a palette to the 3-3-2 layout
  // and picks a row converter. It fetches a table from cTABDATA::Get when the converter asks for
  // one, and supplies a palette to match against when true colour goes into 1-byte pixels. Tables
  // live in an intrusive doubly linked list keyed by the type pair and both palettes' checksums.
  // Each lookup ages every entry, and past kMaxTables the oldest is deleted; FreeAll empties the
  // list.
  static const auto entries = [] {
    std::array<uint32_t, kPaletteEntries> table{};
    // Built once, on first use, from Rgb332Color for each of the 256 indices.
    for (uint32_t i = 0; i < kPaletteEntries; ++i) table[i] = Rgb332Color(i);
    return table;
  }();
  return entries.data();
}

}  // namespace

cTABDATA* cTABDATA::head_ = nullptr;
cTABDATA* cTABDATA::tail_ = nullptr;
uint32_t cTABDATA::count_ = 0;

uint32_t ConvertPixelRows(const void* source, int32_t sourcePitch, const sRowConvert& convert) {
  uint32_t sourceType = convert.sourceType, destinationType = convert.destinationType;
  cPALETTE* sourcePalette = convert.sourcePalette;
  cPALETTE* destinationPalette = convert.destinationPalette;
  if (sourceType == PT_PAL_8 && !sourcePalette) sourceType = PT_RGB_332;
  if (destinationType == PT_PAL_8 && !destinationPalette) destinationType = PT_RGB_332;
  uint32_t flags = convert.flags;
  // The alpha flag is kept only for 4-byte sources.
  if (PixelBytes(sourceType) != 4) flags &= ~kRowAlpha;

  // Between two palettes the indices are mapped through a table, unless the palettes hold the same colours.
  uint32_t needsTable = sourceType == PT_PAL_8 && destinationType == PT_PAL_8 &&
                        sourcePalette->GetChecksum() != destinationPalette->GetChecksum();
  // GetRowConverter receives needsTable by address and may change whether a table is fetched.
  const RowConverter converter = GetRowConverter(sourceType, destinationType, flags, &needsTable);
  if (!converter) return 0;
  const void* table = nullptr;
  if (needsTable) {
    // A missing table fails the whole conversion before any row is written.
    table = cTABDATA::Get(sourceType, destinationType, sourcePalette, destinationPalette);
    if (!table) return 0;
  }
  const uint32_t* palette = nullptr;
  // True colour into 1-byte pixels is matched against the destination palette, or against the
  // 3-3-2 colours when the destination is 3-3-2.
  if (PixelBytes(sourceType) >= 3 && PixelBytes(destinationType) == 1) {
    palette = destinationType == PT_PAL_8 ? destinationPalette->Entries : Rgb332Entries();
  }
  const auto* in = static_cast<const uint8_t*>(source);
  uint8_t* out = convert.destination;
  // Both pitches are signed, so a negative pitch walks rows upward.
  for (uint32_t row = 0; row < convert.height; ++row) {
    converter(in, out, convert.width, table, palette);
    in += sourcePitch;
    out += convert.destinationPitch;
  }
  return 1;
}

cTABDATA::cTABDATA(uint32_t source, uint32_t destination, int32_t sourceSum, int32_t destinationSum)
    : previous(tail_),
      key(source * 16 + destination),
      sourceType(source),
      destinationType(destination),
      sourceChecksum(sourceSum),
      destinationChecksum(destinationSum) {
  (tail_ ? tail_->next : head_) = this;
  tail_ = this;
  count_++;
}

cTABDATA::~cTABDATA() {
  (previous ? previous->next : head_) = next;
  (next ? next->previous : tail_) = previous;
  count_--;
  BlockFree(table);
}

void cTABDATA::FreeAll() {
  while (head_) delete head_;
}

const void* cTABDATA::Get(uint32_t sourceType, uint32_t destinationType, cPALETTE* sourcePalette,
                          cPALETTE* destinationPalette) {
  if (sourceType >= kPixelTypeCount || destinationType >= kPixelTypeCount) return nullptr;
  const uint32_t* sourceEntries = nullptr;
  const uint32_t* destinationEntries = nullptr;
  int32_t sourceSum = 0, destinationSum = 0;
  if (sourceType == PT_PAL_8) {
    // A PAL_8 side needs its palette; a side that is not PAL_8 matches with checksum 0.
    if (!sourcePalette) return nullptr;
    sourceEntries = sourcePalette->GetEntries();
    sourceSum = sourcePalette->GetChecksum();
  }
  if (destinationType == PT_PAL_8) {
    if (!destinationPalette) return nullptr;
    destinationEntries = destinationPalette->GetEntries();
    destinationSum = destinationPalette->GetChecksum();
  }
  const uint32_t key = sourceType * 16 + destinationType;
  cTABDATA* hit = nullptr;
  for (cTABDATA* entry = head_; entry; entry = entry->next) {
    // Every entry ages on each lookup and a hit is reset to 0, so age counts the lookups since
    // last use; when several entries match, the last one in the list is used.
    entry->age++;
    if (entry->key == key && entry->sourceChecksum == sourceSum &&
        entry->destinationChecksum == destinationSum) {
      hit = entry;
    }
  }
  if (hit) {
    hit->age = 0;
    return hit->table;
  }
  auto* made = new cTABDATA(sourceType, destinationType, sourceSum, destinationSum);
  // A table that cannot be built is unlinked and freed, and null is returned.
  if (!made->Build(sourceEntries, destinationEntries)) {
    delete made;
    return nullptr;
  }
  // The limit is checked after adding, so one eviction brings the count back to kMaxTables.
  if (count_ > kMaxTables) {
    cTABDATA* oldest = head_;
    for (cTABDATA* entry = head_; entry; entry = entry->next) {
      if (entry->age > oldest->age) oldest = entry;
    }
    delete oldest;
  }
  return made->table;
}

bool cTABDATA::Build(const uint32_t* sourceEntries, const uint32_t* destinationEntries) {
  const uint32_t sourceBytes = PixelBytes(sourceType), destinationBytes = PixelBytes(destinationType);
  // True colour into 1-byte pixels is matched against the destination palette, or the 3-3-2 colours.
  const uint32_t* matchEntries = destinationEntries ? destinationEntries : Rgb332Entries();
  if (sourceBytes == 1) {
    const uint32_t* colors = sourceEntries ? sourceEntries : Rgb332Entries();
    // 256 entries of the destination's size, e.g. 1024 bytes for 4-byte pixels; a destination of
    // zero bytes fails after allocation, and the destructor frees the table.
    table = BlockAlloc(kPaletteEntries * (destinationBytes == 1 ? 1 : destinationBytes == 2 ? 2 : 4));
    if (!table || !destinationBytes) return false;
    for (uint32_t i = 0; i < kPaletteEntries; ++i) {
      const uint32_t color = colors[i] & 0xFFFFFF;
      if (destinationBytes == 1) {
        // Into the 3-3-2 layout a palette colour is packed; into a palette the nearest entry is taken.
        static_cast<uint8_t*>(table)[i] =
            static_cast<uint8_t>(destinationType == PT_RGB_332 ? ColorToPixel(PT_RGB_332, color, nullptr)
                                                               : NearestPaletteIndex(matchEntries, color));
      } else if (destinationBytes == 2) {
        static_cast<uint16_t*>(table)[i] =
            static_cast<uint16_t>(ColorToPixel(destinationType, color, nullptr));
      } else {
        static_cast<uint32_t*>(table)[i] = ColorToPixel(destinationType, color, nullptr);
      }
    }
    return true;
  }
  if (sourceBytes == 2 && (destinationBytes == 1 || destinationBytes == 2)) {
    // A 2-byte source gets a table of all 65536 values, which is 131072 bytes into 2-byte pixels;
    // into 1 byte, each value is matched to the nearest palette or 3-3-2 colour.
    table = BlockAlloc(65536 * destinationBytes);
    if (!table) return false;
    for (uint32_t pixel = 0; pixel < 65536; ++pixel) {
      const uint32_t color = PixelToColor(sourceType, pixel, nullptr);
      if (destinationBytes == 1) {
        static_cast<uint8_t*>(table)[pixel] = static_cast<uint8_t>(NearestPaletteIndex(matchEntries, color));
      } else {
        static_cast<uint16_t*>(table)[pixel] =
            static_cast<uint16_t>(ColorToPixel(destinationType, color, nullptr));
      }
    }
    return true;
  }
  // Other pairs, including 2-byte into 3- or 4-byte pixels and every 3- or 4-byte source, get no
  // table.
  return false;
}

}  // namespace engine
