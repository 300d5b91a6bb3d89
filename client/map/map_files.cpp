// Map files under ".\MapData".
#include "client/map/map_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "client/core/game_options.h"
#include "net/md5_digest.h"
#include "platform/path_map.h"

namespace client {
namespace {

// Lets unique_ptr close the file on every return path, including the early false returns.
struct sFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string MapFilePath(const char* name) {
  // A null or unsafe name gives an empty path, which ComputeMapDigest treats as failure.
  if (!name || !IsSafeProfileName(name)) return {};
  return platform::MapPath(std::string(".\\MapData\\") + name + ".Ymd");
}

std::string LobbyMapFilePath(const std::string& name) {
  return name.size() <= kLobbyMapNameMax ? MapFilePath(name.c_str()) : std::string();
}

std::string MissionMapPath(const char* mapName) {
  if (!mapName) return {};
  std::string_view name(mapName);
  constexpr std::string_view kSingle = "\\Single\\";
  std::string folder = ".\\MapData\\";
  // The prefix is removed before the safety check, so "\Single\name" is tested as "name" and goes
  // to the Single subfolder. Any other name stays in MapData itself.
  if (name.starts_with(kSingle)) {
    name.remove_prefix(kSingle.size());
    folder += "Single\\";
  }
  const std::string plain(name);
  if (!IsSafeProfileName(plain.c_str())) return {};
  return platform::MapPath(folder + plain + ".ymd");
}

bool ComputeMapDigest(const char* name, uint8_t* digest16) {
  const std::string path = MapFilePath(name);
  if (path.empty()) return false;
  std::unique_ptr<std::FILE, sFileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  net::cMd5 md5;
  // The file is read in 64 KiB chunks, so a map of any size needs only this buffer.
  std::vector<uint8_t> buffer(1 << 16);
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) md5.Update(buffer.data(), n);
  // A read error returns false rather than a digest of part of the file.
  if (std::ferror(file.get())) return false;
  const net::sDigest digest = md5.Finish();
  std::copy(digest.begin(), digest.end(), digest16);
  return true;
}

bool ComputeMapDigestLan(const char* name, uint8_t* digest16) {
  return ComputeMapDigest(name, digest16);
}

bool CanOpenFile(const char* path) {
  std::unique_ptr<std::FILE, sFileCloser> file(std::fopen(platform::MapPath(path).c_str(), "rb"));
  return file != nullptr;
}

void MakeMapFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failure from throwing. An existing folder is not an error.
  std::filesystem::create_directories(platform::MapPath(".\\MapData"), ignored);
}

}  // namespace client
