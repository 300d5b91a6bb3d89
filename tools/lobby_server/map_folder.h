// The maps that the lobby server offers: the map files of one folder, their digests, the map-list record
// the game caches and the chunks of a download.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lobby_server {

// A map file larger than this is not offered (its chunks would not fit one connection's send queue).
constexpr uint64_t kMapFileMax = 4u << 20;
constexpr uint32_t kMapChunkBytes = 4012;
constexpr uint32_t kMapChunkData = 4000;

struct sMap {
  std::string Name;  // the file's name without ".Ymd"
  std::string Path;
  std::array<uint8_t, 16> Digest{};
};

class cMapFolder {
 public:
  // Reads every "*.Ymd" file (any case of the extension) of the folder; an empty path offers no maps.
  // Names that are not plain (a separator, a control byte, longer than 31 bytes) are left out.
  void Load(const std::string& folder);

  const std::vector<sMap>& Maps() const { return maps_; }
  const sMap* Find(const char* name) const;

  // The map-list record: "sMapList" and its zero at 30, the list area's length at 39 (counted from 39),
  // entries of a length byte and a name from 43; at least 151 bytes, so the game takes it for a list.
  const std::vector<uint8_t>& ListRecord() const { return listRecord_; }
  // The announced size that goes with it: its length less nine.
  int32_t AnnouncedSize() const { return static_cast<int32_t>(listRecord_.size()) - 9; }

  // The chunk records of a map's file (first of kind 4, then 5; the last marked), empty when it cannot be
  // read.
  std::vector<std::vector<uint8_t>> Chunks(const sMap& map) const;

 private:
  std::vector<sMap> maps_;
  std::vector<uint8_t> listRecord_;
};

}  // namespace lobby_server
