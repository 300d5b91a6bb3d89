// The theme's picture blob: storing pictures and their variants, and converting them for a display.
#include <algorithm>
#include <cstring>
#include <set>

#include "engine/image_files/image_bytes.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/theme.h"

namespace mapdoc {

namespace {

// The blob grows in steps of this many bytes.
constexpr uint32_t kBlobStep = 65536;

// Header bytes other than width, height and size are ignored; both pictures are assumed to be at
// least kPicHeaderSize bytes.
bool SamePicture(const engine::cPICDATA* a, const engine::cPICDATA* b) {
  return a->Width == b->Width && a->Height == b->Height && a->Size == b->Size &&
         std::memcmp(reinterpret_cast<const uint8_t*>(a) + engine::kPicHeaderSize,
                     reinterpret_cast<const uint8_t*>(b) + engine::kPicHeaderSize,
                     a->Size - engine::kPicHeaderSize) == 0;
}

}  // namespace

// The empty bit is set first, so every early return leaves the code marked empty. *slot is the
// blob offset of the slot's entry. The first picture is stored alone; each later distinct one
// rebuilds a picture list holding all earlier variants plus the new one.
void cTHEME::AddPicture(const engine::cPICDATA* picture, uint32_t* slot, uint32_t* code) {
  *code |= kLayerCodeEmpty;
  if (!picture || picture->Size < engine::kPicHeaderSize) return;
  // A new blob starts with the mark that Serialize checks on load, and its capacity starts at one
  // step.
  if (blob.empty()) {
    blob.resize(4);
    std::memcpy(blob.data(), &kThemeBlobMark, 4);
    header.blobCapacity = kBlobStep;
  }
  const uint32_t old = *slot;
  std::vector<uint8_t> entry;
  uint32_t variant = 0;
  // A zero or invalid slot starts a fresh single-picture entry as variant 0.
  if (old == 0 || !IsValidEntry(old)) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(picture);
    entry.assign(bytes, bytes + picture->Size);
  } else {
    const uint32_t count = EntryVariantCount(old);
    // A slot already holding the maximum number of variants gains nothing.
    if (count >= kThemeMaxVariants) return;
    std::vector<engine::cPICDATA*> frames;
    for (uint32_t i = 0; i < count; ++i) {
      const auto* stored = static_cast<const engine::cPICDATA*>(EntryPicture(old, i));
      if (SamePicture(stored, picture)) return;
      // NewPicLink only reads its frames.
      frames.push_back(const_cast<engine::cPICDATA*>(stored));
    }
    frames.push_back(const_cast<engine::cPICDATA*>(picture));
    engine::cPICLINK* list =
        engine::NewPicLink(engine::kPicLinkHeaderSize, frames.data(), count + 1, nullptr);
    if (!list) return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(list);
    entry.assign(bytes, bytes + list->Size);
    engine::FreePicLink(list);
    variant = count;
  }
  // Headroom of one step is kept so the capacity loop below cannot overflow.
  if (uint64_t{blob.size()} + entry.size() > UINT32_MAX - kBlobStep) return;

  // variant is non-zero only when a valid old entry was rebuilt. Its size is read at old + 4, and
  // every table offset past it is lowered so it still names the same entry. The rebuilt entry is
  // then appended at the end.
  if (old != 0 && variant != 0) {
    // The old entry leaves the blob; entries after it move down.
    const uint32_t oldSize = engine::ImageBytes{blob.data(), static_cast<uint32_t>(blob.size())}.U32(old + 4);
    blob.erase(blob.begin() + old, blob.begin() + old + oldSize);
    for (uint32_t i = 0; i < kThemeTableEntries; ++i) {
      if (tables.wayTable[i] > old) tables.wayTable[i] -= oldSize;
      if (tables.faceTable[i] > old) tables.faceTable[i] -= oldSize;
    }
  }
  while (blob.size() + entry.size() >= header.blobCapacity) header.blobCapacity += kBlobStep;
  *slot = static_cast<uint32_t>(blob.size());
  blob.insert(blob.end(), entry.begin(), entry.end());
  // The variant takes three bits at bit 16 for road codes and at bit 8 otherwise; the empty bit
  // and the old variant bits are cleared. Example: a road code with variant 2 gets 010 in bits
  // 16–18.
  const uint32_t shift = (*code & sMapDataCell::kRoadBit) ? 16 : 8;
  *code = (*code & ~(kLayerCodeEmpty | 7u << shift)) | variant << shift;
}

// An entry is either a single picture or a picture list; EntryPicture(offset, 0) pointing at the
// entry's own start marks a single picture.
void cTHEME::ConvertPictures(uint32_t type) {
  // Pictures convert in place, so only between 16-bit layouts (the displays the game draws on).
  if (type == engine::PT_RGB_565 || engine::PixelBytes(type) != 2) return;
  // An entry two slots share is converted once.
  std::set<uint32_t> done;
  for (const uint32_t* table : {tables.wayTable, tables.faceTable}) {
    for (uint32_t i = 0; i < kThemeTableEntries; ++i) {
      const uint32_t offset = table[i];
      // insert(...).second is false for an offset already converted through the other table or
      // another index.
      if (!offset || !IsValidEntry(offset) || !done.insert(offset).second) continue;
      uint8_t* entry = blob.data() + offset;
      if (EntryPicture(offset, 0) == entry) {
        reinterpret_cast<engine::cPICDATA*>(entry)->SetPixelFormat(type, nullptr);
      } else {
        reinterpret_cast<engine::cPICLINK*>(entry)->SetPixelFormat(type, nullptr);
      }
    }
  }
}

}  // namespace mapdoc
