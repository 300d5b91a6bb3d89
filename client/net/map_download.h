// The download of a map file from the Internet lobby, in chunks: the map asked for and the server's digest of
// it, the file written beside the map until it is complete and checked, and the clock of the last chunk that
// brought bytes, by which a sender who stops is given up. One download at a time; its one owner is
// gMapDownload.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "net/md5_digest.h"

namespace client {

constexpr uint32_t kMapChunkLength = 4012;
constexpr uint32_t kMapChunkDataMax = 4000;
// The largest map file a download takes (the lobby serves none larger).
constexpr int32_t kMapDownloadMax = 4 << 20;
// A download from which no chunk came for this long is given up (ZANDOR_MAP_DOWNLOAD_WAIT, in seconds).
constexpr uint32_t kMapDownloadWaitSeconds = 30;

// The map-chunk record.
#pragma pack(push, 1)
struct sMapChunk {
  uint8_t Kind;  // 4 the first, 5 a next one
  int32_t TotalSize;
  int32_t SentSoFar;
  uint16_t DataLength;
  uint8_t Last;  // 1 on the last chunk, which may bring no bytes
  uint8_t Data[kMapChunkDataMax];
};
#pragma pack(pop)
static_assert(sizeof(sMapChunk) == kMapChunkLength && offsetof(sMapChunk, Data) == 12);

class cMapDownload {
 public:
  // A download of the map asked for, to be checked against the server's digest; one under way is dropped.
  // The wait for chunks is read from the environment here.
  void Start(const std::string& mapName, const std::array<uint8_t, 16>& serverDigest);
  // A chunk of the lobby: written when a download is asked for, else dropped. A chunk that breaks the
  // announced size, a file that cannot be written or a digest that is not the server's ends the download and
  // the creation task with its message, the map keeping its old file.
  void OnChunk(const sMapChunk& chunk);
  // The server will not send the map.
  void Refuse();
  // 0 before the first chunk, then the file's size; -1 when the server refused the download.
  int32_t ExpectedSize() const { return expectedSize_; }
  // The last chunk came and the map took the file: no download is under way any more.
  bool Done() const { return done_; }
  // Asked for, and no chunk brought bytes for the wait.
  bool Stalled() const;
  // Breaks off a download under way: its part file goes and the map keeps its old file (the creation task's
  // end, a lost link, tests, program exit).
  void Reset();

 private:
  struct sFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  void Refuse(const char* why, bool unwritten);
  void OnFirstChunk(const sMapChunk& chunk);
  void End();
  void Drop();

  bool pending_ = false;
  std::string mapName_;
  std::array<uint8_t, 16> serverDigest_{};
  int32_t expectedSize_ = 0;
  bool done_ = false;
  std::unique_ptr<std::FILE, sFileCloser> file_;
  // The map's path while its file is written.
  std::string path_;
  int64_t written_ = 0;
  net::cMd5 digest_;
  uint32_t waitMs_ = kMapDownloadWaitSeconds * 1000;
  uint32_t heardAt_ = 0;
};

extern cMapDownload gMapDownload;

void ResetMapDownload();

}  // namespace client
