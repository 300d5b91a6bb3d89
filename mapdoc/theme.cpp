// The theme: its picture lookups and the fitting of cells to them.
#include "mapdoc/theme.h"

#include <cstring>

#include "engine/random.h"
#include "mapdoc/map_cells.h"

namespace mapdoc {

const char* const kThemeIndexListNames[kThemeIndexListCount] = {
    "FaceIndex", "WayIndex",  "BuildIndex", "BuildInx0", "BuildInx1", "BuildInx2",
    "BuildInx3", "SpecIndex", "SpecInx0",   "SpecInx1",  "PlayIndex", "NpcIndex"};

namespace {

constexpr uint32_t kPictureTag = 0x4350;
constexpr uint32_t kPictureListTag = 0x4C50;
constexpr uint32_t kImageHeaderBytes = 32;

uint32_t Word(const uint8_t* at) {
  uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

// True when bytes [offset, offset + size) of a block of blockSize bytes hold a picture image.
bool IsPictureAt(const uint8_t* block, uint64_t blockSize, uint64_t offset) {
  if (offset + kImageHeaderBytes > blockSize) return false;
  const uint32_t size = Word(block + offset + 4);
  return Word(block + offset) >> 16 == kPictureTag && size >= kImageHeaderBytes && offset + size <= blockSize;
}

}  // namespace

void cTHEME::Release() {
  std::memset(&header, 0, sizeof header);
  std::memset(&tables, 0, sizeof tables);
  for (auto& list : indexLists) list.clear();
  blob.clear();
  layerMaps.clear();
}

void cTHEME::SetIndexList(uint32_t list, const char* const* texts, uint32_t count) {
  if (list >= kThemeIndexListCount) return;
  indexLists[list].clear();
  for (uint32_t i = 0; i < count; ++i) {
    const char* text = texts[i] ? texts[i] : "";
    indexLists[list].emplace_back(text, strnlen(text, kThemeIndexTextBytes - 1));
  }
}

bool cTHEME::IsValidEntry(uint32_t offset) const {
  const uint64_t blobSize = blob.size();
  if (offset < 4 || uint64_t{offset} + 8 > blobSize) return false;
  const uint8_t* entry = blob.data() + offset;
  const uint32_t tag = Word(entry) >> 16;
  if (tag == kPictureTag) return IsPictureAt(blob.data(), blobSize, offset);
  if (tag != kPictureListTag) return false;
  const uint32_t size = Word(entry + 4);
  if (uint64_t{offset} + size > blobSize || size < kImageHeaderBytes) return false;
  const uint32_t count = Word(entry + 8);
  if (count == 0 || count > kThemeMaxVariants || kImageHeaderBytes + 4 * count > size) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t frame = Word(entry + kImageHeaderBytes + 4 * i);
    if (frame < kImageHeaderBytes + 4 * count || !IsPictureAt(entry, size, frame)) return false;
  }
  return true;
}

uint32_t cTHEME::EntryVariantCount(uint32_t offset) const {
  if (!IsValidEntry(offset)) return 0;
  const uint8_t* entry = blob.data() + offset;
  return Word(entry) >> 16 == kPictureListTag ? Word(entry + 8) : 1;
}

const void* cTHEME::EntryPicture(uint32_t offset, uint32_t variant) const {
  const uint32_t count = EntryVariantCount(offset);
  if (count == 0) return nullptr;
  const uint8_t* entry = blob.data() + offset;
  if (Word(entry) >> 16 == kPictureTag) return entry;
  if (variant >= count) return nullptr;
  return entry + Word(entry + kImageHeaderBytes + 4 * variant);
}

uint32_t cTHEME::WayKey(uint32_t cell) {
  const sMapDataCell data{cell};
  uint32_t key = 0;
  for (uint32_t k = 0; k < 4; ++k) {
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

void cTHEME::ResolveCell(uint32_t* cell, int force) const {
  const sMapDataCell old{*cell};
  uint32_t face = old.FaceCode();
  bool keepFace = !force;
  if (EntryVariantCount(tables.faceTable[face]) == 0) {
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
    const uint32_t wayCount = EntryVariantCount(tables.wayTable[WayKey(face | road)]);
    if (wayCount == 0) {
      road = 0;
    } else if (force || wayVariant >= wayCount) {
      wayVariant = engine::RandomBelow(wayCount);
    }
  }
  *cell = (old.word & ~sMapDataCell::kThemeBitsMask) | face | faceVariant << 8 | road | wayVariant << 16;
}

}  // namespace mapdoc
