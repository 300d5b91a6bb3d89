// The map folder of the lobby server.
#include "tools/lobby_server/map_folder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "net/md5_digest.h"

namespace lobby_server {
namespace {

constexpr size_t kNameMax = 31;
constexpr size_t kListTagAt = 30;
constexpr size_t kListAreaAt = 39;
// The list record starts with this many zero bytes, and the map entries follow them.
constexpr size_t kListFirstEntry = 43;
// Records shorter than this are padded with zeros up to it.
constexpr size_t kListMinimum = 151;

bool PlainName(const std::string& name) {
  if (name.empty() || name.size() > kNameMax || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || c == '/' || c == '\\' || c == ':';
  });
}

// False when the file cannot be opened or read or holds more than kMapFileMax bytes; *bytes may be
// filled even then.
bool ReadWhole(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad() && bytes->size() <= kMapFileMax;
}

void PutInt(uint8_t* at, int32_t value) {
  std::memcpy(at, &value, sizeof value);
}

}  // namespace

void cMapFolder::Load(const std::string& folder) {
  maps_.clear();
  std::error_code error;
  if (!folder.empty()) {
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (!entry.is_regular_file(error)) continue;
      const std::string file = entry.path().filename().string();
      // Needs at least one character before a case-insensitive ".ymd": "Hill.YMD" gives the map
      // "Hill", while ".ymd" alone is skipped.
      if (file.size() < 5 || strcasecmp(file.c_str() + file.size() - 4, ".ymd") != 0) continue;
      sMap map;
      map.Name = file.substr(0, file.size() - 4);
      map.Path = entry.path().string();
      std::vector<uint8_t> bytes;
      // Files with an unusable name or that cannot be read are left out silently; the digest
      // covers the whole file as read now.
      if (!PlainName(map.Name) || !ReadWhole(map.Path, &bytes)) continue;
      const net::sDigest digest = net::Md5(bytes.data(), bytes.size());
      std::copy(digest.begin(), digest.end(), map.Digest.begin());
      maps_.push_back(std::move(map));
    }
  }
  std::sort(maps_.begin(), maps_.end(), [](const sMap& a, const sMap& b) { return a.Name < b.Name; });
  listRecord_.assign(kListFirstEntry, 0);
  // Copies 9 bytes: the 8 letters and the terminating zero.
  std::memcpy(listRecord_.data() + kListTagAt, "sMapList", 9);
  for (const sMap& map : maps_) {
    listRecord_.push_back(static_cast<uint8_t>(map.Name.size()));
    listRecord_.insert(listRecord_.end(), map.Name.begin(), map.Name.end());
  }
  // Stores, in host byte order, the byte count from kListAreaAt to the end: with maps "a" and "bc"
  // the record is 43 + 2 + 3 = 48 bytes, so 9 is stored, before padding to 151.
  PutInt(listRecord_.data() + kListAreaAt, static_cast<int32_t>(listRecord_.size() - kListAreaAt));
  if (listRecord_.size() < kListMinimum) listRecord_.resize(kListMinimum, 0);
}

// A linear, exact, case-sensitive match on the name without ".ymd".
const sMap* cMapFolder::Find(const char* name) const {
  for (const sMap& map : maps_) {
    if (map.Name == name) return &map;
  }
  return nullptr;
}

std::vector<std::vector<uint8_t>> cMapFolder::Chunks(const sMap& map) const {
  std::vector<std::vector<uint8_t>> chunks;
  std::vector<uint8_t> bytes;
  // The file is reread on each call, so the chunks follow its current contents; a failed read
  // gives no chunks.
  if (!ReadWhole(map.Path, &bytes)) return chunks;
  size_t sent = 0;
  // do-while so that an empty file still gives one chunk of length 0, marked last.
  do {
    // With kMapChunkData as D, a file of 2D+1 bytes gives three chunks carrying D, D and 1 bytes.
    const size_t length = std::min<size_t>(kMapChunkData, bytes.size() - sent);
    std::vector<uint8_t> chunk(kMapChunkBytes, 0);
    // Layout: byte 0 tells the first chunk (4) from later ones (5), bytes 1-4 hold the file size,
    // 5-8 the bytes sent through this chunk, 9-10 this chunk's length, 11 whether it is the last,
    // and the data starts at 12.
    chunk[0] = chunks.empty() ? 4 : 5;
    PutInt(&chunk[1], static_cast<int32_t>(bytes.size()));
    const auto length16 = static_cast<uint16_t>(length);
    std::memcpy(&chunk[9], &length16, sizeof length16);
    std::memcpy(&chunk[12], bytes.data() + sent, length);
    sent += length;
    PutInt(&chunk[5], static_cast<int32_t>(sent));
    chunk[11] = sent == bytes.size() ? 1 : 0;
    chunks.push_back(std::move(chunk));
  } while (sent < bytes.size());
  return chunks;
}

}  // namespace lobby_server
