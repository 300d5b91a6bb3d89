// The theme: its picture lookups and the fitting of cells to them.
#include "mapdoc/theme.h"

#include <cstring>

#include "engine/base/random.h"
#include "engine/image_files/image_bytes.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "mapdoc/map_cells.h"

namespace mapdoc {

// In enum order; MakeFromPsd compares the first token of each index.txt line with these names to
// pick the list.
const char* const kThemeIndexListNames[kThemeIndexListCount] = {
    "FaceIndex", "WayIndex",  "BuildIndex", "BuildInx0", "BuildInx1", "BuildInx2",
    "BuildInx3", "SpecIndex", "SpecInx0",   "SpecInx1",  "PlayIndex", "NpcIndex"};

namespace {

constexpr uint32_t kImageHeaderBytes = engine::kPicHeaderSize;

// The masked first word of an image, compared with the picture tag and the list tag.
uint32_t Tag(const engine::ImageBytes& bytes, uint64_t offset) {
  return bytes.U32(offset) & engine::kTagMask;
}

// True when bytes [offset, offset + size) of the block hold a picture image.
bool IsPictureAt(const engine::ImageBytes& block, uint64_t offset) {
  // Needs the header in range, the picture tag, and a stored size (the second word) that covers at
  // least the header and lies wholly inside the block.
  const uint32_t size = block.U32(offset + 4);
  return block.Has(offset, kImageHeaderBytes) && Tag(block, offset) == engine::kPicTag &&
         size >= kImageHeaderBytes && block.Has(offset, size);
}

}  // namespace

void cTHEME::Release() {
  // The name, bases and index lists of a theme without pictures survive, as the tests check.
  if (!blob.empty()) Clear();
}

// Zeroing the tables sets every slot to 0, meaning no picture; roadColours is left alone so that
// learned road colours carry over to later builds.
void cTHEME::Clear() {
  std::memset(&header, 0, sizeof header);
  std::memset(&tables, 0, sizeof tables);
  for (auto& list : indexLists) list.clear();
  blob.clear();
  layerMaps.clear();
}

void cTHEME::SetIndexList(uint32_t list, const char* const* texts, uint32_t count) {
  // A list number out of range is ignored; null texts are stored empty, and every text is cut to
  // 254 bytes.
  if (list >= kThemeIndexListCount) return;
  indexLists[list].clear();
  for (uint32_t i = 0; i < count; ++i) {
    const char* text = texts[i] ? texts[i] : "";
    indexLists[list].emplace_back(text, strnlen(text, kThemeIndexTextBytes - 1));
  }
}

// Accepts a single picture, or a list whose count at +8 is 1-8, whose table of count frame offsets
// follows the image header, and each of whose frame offsets, counted from the list, lands past
// that table on a whole picture inside the list's own size. With count 3 the table ends 12 bytes
// after the header, so a smaller frame offset fails.
bool cTHEME::IsValidEntry(uint32_t offset) const {
  const engine::ImageBytes bytes{blob.data(), static_cast<uint32_t>(blob.size())};
  // Offsets below 4 fall on the blob's mark word; 8 bytes are needed for the tag and the size.
  if (offset < 4 || !bytes.Has(offset, 8)) return false;
  const uint32_t tag = Tag(bytes, offset);
  if (tag == engine::kPicTag) return IsPictureAt(bytes, offset);
  if (tag != engine::kPicLinkTag) return false;
  const uint32_t size = bytes.U32(offset + 4);
  if (!bytes.Has(offset, size) || size < kImageHeaderBytes) return false;
  // A view limited to the list, so its frames cannot reach outside it.
  const engine::ImageBytes entry{blob.data() + offset, size};
  const uint32_t count = entry.U32(8);
  if (count == 0 || count > kThemeMaxVariants || kImageHeaderBytes + 4 * count > size) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t frame = entry.U32(kImageHeaderBytes + 4 * i);
    if (frame < kImageHeaderBytes + 4 * count || !IsPictureAt(entry, frame)) return false;
  }
  return true;
}

uint32_t cTHEME::EntryVariantCount(uint32_t offset) const {
  if (!IsValidEntry(offset)) return 0;
  const engine::ImageBytes bytes{blob.data(), static_cast<uint32_t>(blob.size())};
  // Reached only for a valid entry, so a list's count here is 1-8.
  return Tag(bytes, offset) == engine::kPicLinkTag ? bytes.U32(offset + 8) : 1;
}

const void* cTHEME::EntryPicture(uint32_t offset, uint32_t variant) const {
  const uint32_t count = EntryVariantCount(offset);
  if (count == 0) return nullptr;
  const engine::ImageBytes bytes{blob.data(), static_cast<uint32_t>(blob.size())};
  const uint8_t* entry = blob.data() + offset;
  // A single picture serves every variant number.
  if (Tag(bytes, offset) == engine::kPicTag) return entry;
  if (variant >= count) return nullptr;
  // Frame offsets count from the list's start.
  return entry + bytes.U32(offset + kImageHeaderBytes + 4 * variant);
}

uint32_t cTHEME::WayKey(uint32_t cell) {
  const sMapDataCell data{cell};
  uint32_t key = 0;
  for (uint32_t k = 0; k < 4; ++k) {
    // Example: face 0x55 with exits 0x3000 gives fields 1, 1, 3, 3 and key 0xF5.
    const uint32_t field = (data.RoadExits() >> k) & 1 ? data.FaceBase(k) : 3;
    key |= field << (2 * k);
  }
  return key;
}

const void* cTHEME::GetFacePicture(uint32_t cell) const {
  const sMapDataCell data{cell};
  return EntryPicture(tables.faceTable[data.FaceCode()], data.FaceVariant());
}

const void* cTHEME::GetWayPicture(uint32_t cell) const {
  const sMapDataCell data{cell};
  if (!data.IsRoad()) return nullptr;
  return EntryPicture(tables.wayTable[WayKey(cell)], data.WayVariant());
}

uint32_t cTHEME::FaceVariantCount(uint32_t cell) const {
  return EntryVariantCount(tables.faceTable[sMapDataCell{cell}.FaceCode()]);
}

uint32_t cTHEME::WayVariantCount(uint32_t cell) const {
  if (!sMapDataCell{cell}.IsRoad()) return 0;
  return EntryVariantCount(tables.wayTable[WayKey(cell)]);
}

// Draws happen in a fixed order, the face before the way, each through engine::RandomBelow, so a
// given seed gives a repeatable result.
void cTHEME::ResolveCell(uint32_t* cell, int force) const {
  const sMapDataCell old{*cell};
  uint32_t face = old.FaceCode();
  bool keepFace = !force;
  if (EntryVariantCount(tables.faceTable[face]) == 0) {
    // A face code with no entry becomes the plain face of side 0's base, e.g. 0x21 becomes 0x55,
    // and its variant is then drawn anew.
    face = sMapDataCell::PlainFace(face & 3);
    keepFace = false;
  }
  // A missing or single picture counts as one variant; the draw is made all the same.
  uint32_t faceCount = EntryVariantCount(tables.faceTable[face]);
  if (faceCount == 0) faceCount = 1;
  uint32_t faceVariant = old.FaceVariant();
  if (!keepFace || faceVariant >= faceCount) faceVariant = engine::RandomBelow(faceCount);

  uint32_t road = old.word & (sMapDataCell::kRoadBit | sMapDataCell::kRoadExitsMask);
  uint32_t wayVariant = old.WayVariant();
  if (old.IsRoad()) {
    // The key is built from the possibly replaced face with the old road bits, so a face fallback
    // can change which way entry applies.
    const uint32_t wayCount = EntryVariantCount(tables.wayTable[WayKey(face | road)]);
    if (wayCount == 0) {
      // A road with no picture for its key loses the road bit and all its exits, leaving a plain
      // face cell.
      road = 0;
    } else if (force || wayVariant >= wayCount) {
      wayVariant = engine::RandomBelow(wayCount);
    }
  }
  *cell = (old.word & ~sMapDataCell::kThemeBitsMask) | face | faceVariant << 8 | road | wayVariant << 16;
}

}  // namespace mapdoc
