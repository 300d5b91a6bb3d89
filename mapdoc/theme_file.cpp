// The ".YTD" theme file: header, index lists, tables, picture blob and layer maps.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "engine/base/heap_block.h"
#include "engine/files/file_sup.h"
#include "engine/files/save_stream.h"
#include "mapdoc/block_read.h"
#include "mapdoc/theme.h"

namespace mapdoc {

using engine::SaveLoadBlock;
using engine::SaveLoadGood;
using engine::SaveLoadInt;
using engine::SaveLoadString;

namespace {

// The count is written first when saving and read first when loading. A load stops early once the
// stream goes bad, and a string that comes back null is not added, so the list can end up shorter
// than the count read.
void SerializeIndexList(std::vector<std::string>& list, int saving) {
  uint32_t count = static_cast<uint32_t>(list.size());
  SaveLoadInt(&count);
  if (saving) {
    for (std::string& text : list) SaveLoadString(text.data(), 0);
    return;
  }
  list.clear();
  for (uint32_t i = 0; i < count && SaveLoadGood(); ++i) {
    char* text = nullptr;
    engine::SaveLoadStringAlloc(&text);
    if (text) list.emplace_back(text);
    engine::BlockFree(text);
  }
}

// The product is formed in 64 bits, so a large columns × rows is compared against the 32-bit
// limits below without wrapping.
uint64_t CodeCount(const sThemeLayerMap& header) {
  return uint64_t{header.columns} * header.rows;
}

// Layout: the map count, then every header back to back, then each map's codes in map order. A
// save always returns true, and its stream errors are caught later by SaveLoadGood in Serialize. A
// load returns false on an oversized count, a failed block read or an oversized code count, and
// may leave maps partly filled.
bool SerializeLayerMaps(std::vector<cThemeLayerMap>& maps, int saving) {
  uint32_t count = static_cast<uint32_t>(maps.size());
  SaveLoadInt(&count);
  if (saving) {
    for (cThemeLayerMap& map : maps) SaveLoadBlock(&map.header, sizeof map.header);
    for (cThemeLayerMap& map : maps)
      SaveLoadWordsAlloc(map.codes, static_cast<uint32_t>(map.codes.size()), 1);
    return true;
  }
  maps.clear();
  // The combined header block is passed to SaveLoadBlockAlloc as a 32-bit size, so it must fit.
  if (uint64_t{count} * sizeof(sThemeLayerMap) > UINT32_MAX) return false;
  std::vector<uint8_t> headers;
  if (!SaveLoadBlockAlloc(headers, count * static_cast<uint32_t>(sizeof(sThemeLayerMap)), 0)) return false;
  maps.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    cThemeLayerMap& map = maps[i];
    std::memcpy(&map.header, headers.data() + i * sizeof(sThemeLayerMap), sizeof map.header);
    const uint64_t codes = CodeCount(map.header);
    // This is the same limit IsWritable applies when saving, so anything that could be saved can
    // be read back.
    if (codes > UINT32_MAX / 4) return false;
    if (!SaveLoadWordsAlloc(map.codes, static_cast<uint32_t>(codes), 0)) return false;
  }
  return true;
}

}  // namespace

// A loaded map reads exactly columns × rows codes, so a map whose code vector has any other length
// would not round-trip. A base count above the limit would be rejected when read at the base-count
// check.
bool cTHEME::IsWritable() const {
  if (header.baseCount > kMaxThemeBases || blob.size() > UINT32_MAX) return false;
  for (const cThemeLayerMap& map : layerMaps) {
    if (CodeCount(map.header) != map.codes.size() || map.codes.size() > UINT32_MAX / 4) return false;
  }
  return true;
}

// One routine both reads and writes, so the field order here is the file format. When saving, the
// names are cut at their last byte so a reader of the fixed-size fields always finds a terminator.
int cTHEME::Serialize(int saving) {
  if (saving) {
    if (!IsWritable()) return 0;
    header.name[kThemeNameBytes - 1] = '\0';
    for (auto& baseName : header.baseNames) baseName[kThemeNameBytes - 1] = '\0';
  }
  SaveLoadString(header.name, sizeof header.name);
  SaveLoadInt(&header.baseCount);
  // This check comes before baseNames is indexed; on a load it is the only guard against an
  // out-of-range count read from the file.
  if (header.baseCount > kMaxThemeBases) return 0;
  for (uint32_t b = 0; b < header.baseCount; ++b) SaveLoadString(header.baseNames[b], kThemeNameBytes);
  SaveLoadInt(&header.reserved);
  SaveLoadBlock(header.baseColours, sizeof header.baseColours);
  uint32_t blobSize = static_cast<uint32_t>(blob.size());
  // The stored capacity is never written smaller than the blob it describes.
  if (saving && header.blobCapacity < blobSize) header.blobCapacity = blobSize;
  SaveLoadInt(&header.blobCapacity);
  SaveLoadInt(&blobSize);
  for (auto& list : indexLists) SerializeIndexList(list, saving);
  SaveLoadBlock(tables.wayTable, sizeof tables.wayTable);
  SaveLoadBlock(tables.faceTable, sizeof tables.faceTable);
  // blobSize was read before the index lists and tables, and it sizes the blob read here.
  if (!SaveLoadBlockAlloc(blob, blobSize, saving)) return 0;
  if (!SerializeLayerMaps(layerMaps, saving)) return 0;
  if (!SaveLoadGood()) return 0;
  if (saving) return 1;

  // A reader's capacity is the size it read.
  header.blobCapacity = blobSize;
  // A non-empty blob must begin with the four-byte mark; a blob shorter than four bytes is
  // compared as 0.
  if (!blob.empty()) {
    uint32_t mark = 0;
    if (blob.size() >= 4) std::memcpy(&mark, blob.data(), 4);
    if (mark != kThemeBlobMark) return 0;
  }
  // A zero offset means an empty table entry. Every other offset must pass IsValidEntry, so later
  // lookups into the blob stay inside it.
  for (uint32_t i = 0; i < kThemeTableEntries; ++i) {
    if (tables.wayTable[i] && !IsValidEntry(tables.wayTable[i])) return 0;
    if (tables.faceTable[i] && !IsValidEntry(tables.faceTable[i])) return 0;
  }
  return 1;
}

// The file is read into a temporary, so a failed read or close leaves this theme unchanged.
// roadColours is not part of the file; it carries over from the current theme. The pictures are
// converted to the display's format only after the move.
int cTHEME::Load(const char* path, uint32_t pixelType) {
  if (!engine::SaveLoadOpen(engine::MakePathName(nullptr, path, ".YTD"), 0)) return 0;
  cTHEME loaded;
  const int read = loaded.Serialize(0);
  const int closed = engine::SaveLoadClose();
  if (!read || !closed) return 0;
  std::copy(std::begin(roadColours), std::end(roadColours), loaded.roadColours);
  *this = std::move(loaded);
  ConvertPictures(pixelType);
  return 1;
}

// The check runs before the file is opened, so nothing is opened for a theme that would fail.
// Unlike Load, the path is used as given, without adding ".YTD". The result is 1 only when both
// the write and the close succeed.
int cTHEME::Save(const char* path) {
  if (!IsWritable() || !engine::SaveLoadOpen(path, 1)) return 0;
  const int written = Serialize(1);
  const int closed = engine::SaveLoadClose();
  return written && closed;
}

}  // namespace mapdoc
