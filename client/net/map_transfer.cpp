// The Internet lobby's map list, map transfer and map property answers.
#include "client/net/map_transfer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/map/map_files.h"
#include "client/net/internet_game_texts.h"
#include "client/net/internet_screens.h"
#include "client/net/lobby_requests.h"
#include "client/ui/message_box.h"
#include "engine/files/save_stream.h"
#include "localserver/protocol/game_records.h"
#include "net/md5_digest.h"
#include "platform/path_map.h"

namespace client {
namespace {

using localserver::sGameProperty;

constexpr char kMapListTag[] = "sMapList";  // with its zero, at offset 30
constexpr uint32_t kMapListTagOffset = 30;
constexpr uint32_t kMapListAreaOffset = 39;
constexpr uint32_t kMapListFirstEntry = 43;
constexpr const char* kMapListCache = ".\\MapData\\MapList.dat";

constexpr uint8_t kChunkFirst = 4;
constexpr uint8_t kChunkNext = 5;

// A download is written beside its map under this ending and takes the map's name once complete.
constexpr const char* kPartEnding = ".part";

// The map-chunk record.
#pragma pack(push, 1)
struct sMapChunk {
  uint8_t Kind;
  int32_t TotalSize;
  int32_t SentSoFar;
  uint16_t DataLength;
  uint8_t Last;
  uint8_t Data[kMapChunkDataMax];
};
#pragma pack(pop)
static_assert(sizeof(sMapChunk) == kMapChunkLength && offsetof(sMapChunk, Data) == 12);

struct sMapListInfo {
  uint8_t Type;
  int32_t AnnouncedSize;
};

struct sFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
std::unique_ptr<std::FILE, sFileCloser> gDownloadFile;
// The map's path and its download's while a download is written.
std::string gDownloadPath;
// The size its first chunk announced, and the bytes written so far.
int64_t gDownloadAnnounced = 0;
int64_t gDownloadWritten = 0;
// The digest of the bytes written so far.
net::cMd5 gDownloadDigest;

// The download broken off: its file goes, the map it would replace stays as it was.
void DropDownload() {
  gDownloadFile.reset();
  if (gDownloadPath.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(gDownloadPath + kPartEnding, ignored);
  gDownloadPath.clear();
}

// A download that breaks its announced size, or whose file cannot be written, ends the task with the message,
// keeping nothing of it: the map keeps its old file.
void RefuseDownload(const char* why, eInternetGameText message = eInternetGameText::kDownloadRefused) {
  ShellLog("map download refused: %s", why);
  DropDownload();
  gInternetScreens.ChoicePending = false;
  EndCreation(InternetGameText(message));
}

void RefuseUnwritten(const char* why) {
  RefuseDownload(why, eInternetGameText::kDownloadNotWritten);
}

int32_t ReadInt(const uint8_t* p) {
  int32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

bool IsMapList(const uint8_t* record, uint32_t length) {
  return length >= kMapListFirstEntry &&
         std::memcmp(record + kMapListTagOffset, kMapListTag, sizeof kMapListTag) == 0;
}

void MakeMapFolder() {
  std::error_code ignored;
  std::filesystem::create_directories(platform::MapPath(".\\MapData"), ignored);
}

void WriteMapListCache(const uint8_t* record, uint32_t length) {
  MakeMapFolder();
  if (!engine::SaveLoadOpen(kMapListCache, 1)) return;
  int32_t size = static_cast<int32_t>(length);
  engine::SaveLoadInt(&size);
  std::vector<uint8_t> block((length + 3) & ~3u, 0);
  std::memcpy(block.data(), record, length);
  engine::SaveLoadBlock(block.data(), length);
  if (!engine::SaveLoadClose()) ShellLog("map list cache not written");
}

// The cached record when its length is the one expected, else empty.
std::vector<uint8_t> ReadMapListCache(uint32_t expected) {
  std::vector<uint8_t> record;
  if (!engine::SaveLoadOpen(kMapListCache, 0)) return record;
  int32_t size = 0;
  engine::SaveLoadInt(&size);
  if (engine::SaveLoadGood() && size > 0 && static_cast<uint32_t>(size) == expected &&
      static_cast<uint32_t>(size) <= kMapListCacheMax) {
    record.assign((static_cast<uint32_t>(size) + 3) & ~3u, 0);
    engine::SaveLoadBlock(record.data(), static_cast<uint32_t>(size));
    record.resize(static_cast<uint32_t>(size));
  }
  if (!engine::SaveLoadClose() || !engine::SaveLoadGood()) record.clear();
  return record;
}

// The last chunk: the file takes the map's name when its bytes are the server's map.
void EndDownload(int32_t totalSize) {
  if (gDownloadWritten != gDownloadAnnounced) {
    RefuseDownload("it ended short of its announced size");
    return;
  }
  const net::sDigest digest = gDownloadDigest.Finish();
  if (!std::equal(digest.begin(), digest.end(), gInternetScreens.ChoiceDigest.begin())) {
    RefuseDownload("its digest is not the server's");
    return;
  }
  const bool written = std::fclose(gDownloadFile.release()) == 0;
  std::error_code error;
  if (written) std::filesystem::rename(gDownloadPath + kPartEnding, gDownloadPath, error);
  if (!written || error) {
    RefuseUnwritten(written ? "its file cannot take the map's name" : "its file cannot be written");
    return;
  }
  ShellLog("map download complete: %d bytes", totalSize);
  gDownloadPath.clear();
  gInternetScreens.ChoicePending = false;
  gInternetScreens.DownloadDone = true;
}

void OnMapChunk(const sMapChunk& chunk) {
  sInternetScreens& screens = gInternetScreens;
  // Chunks that come with no download asked for are not the player's.
  if (!screens.ChoicePending) {
    DropDownload();
    return;
  }
  if (chunk.Kind != kChunkFirst && chunk.Kind != kChunkNext) return;
  if (chunk.DataLength > kMapChunkDataMax) {
    RefuseDownload("a chunk longer than its record");
    return;
  }
  if (chunk.Kind == kChunkFirst) {
    DropDownload();
    const std::string path = LobbyMapFilePath(screens.ChoiceMapName);
    if (path.empty()) {
      RefuseDownload("its map name is no file name");
      return;
    }
    if (chunk.TotalSize <= 0 || chunk.TotalSize > kMapDownloadMax) {
      RefuseDownload("its announced size is out of range");
      return;
    }
    MakeMapFolder();
    gDownloadFile.reset(std::fopen((path + kPartEnding).c_str(), "wb"));
    if (!gDownloadFile) {
      // Whatever holds the name is not the download's: it stays.
      RefuseUnwritten("its file cannot be opened");
      return;
    }
    gDownloadPath = path;
    gDownloadAnnounced = chunk.TotalSize;
    gDownloadWritten = 0;
    gDownloadDigest = net::cMd5();
    screens.DownloadDone = false;
    screens.ExpectedSize = chunk.TotalSize;
  } else if (!gDownloadFile) {
    RefuseDownload("a next chunk before the first");
    return;
  }
  ++screens.DownloadChunks;
  if (gDownloadWritten + chunk.DataLength > gDownloadAnnounced) {
    RefuseDownload("more bytes than announced");
    return;
  }
  gDownloadWritten += chunk.DataLength;
  gDownloadDigest.Update(chunk.Data, chunk.DataLength);
  if (std::fwrite(chunk.Data, 1, chunk.DataLength, gDownloadFile.get()) != chunk.DataLength) {
    RefuseUnwritten("its file cannot be written");
    return;
  }
  if (chunk.Last == 1) {
    EndDownload(chunk.TotalSize);
    return;
  }
  if (gDownloadWritten == gDownloadAnnounced) {
    RefuseDownload("its bytes are all in but no chunk was the last");
    return;
  }
  int64_t percent = chunk.TotalSize > 0 ? int64_t{chunk.SentSoFar} * 100 / chunk.TotalSize : 0;
  if (percent > 100 || percent < 0) percent = 0;
  char text[64];
  std::snprintf(text, sizeof text, InternetGameText(eInternetGameText::kDownloading),
                static_cast<int>(percent));
  ShowMessageBox(gShareBank, text, 1);
}

}  // namespace

bool ParseMapList(const uint8_t* record, uint32_t length) {
  if (!IsMapList(record, length)) return false;
  const int32_t area = ReadInt(record + kMapListAreaOffset);
  if (area < 0 || static_cast<uint32_t>(area) > length - kMapListAreaOffset) return false;
  std::vector<std::string> names;
  for (uint32_t at = kMapListFirstEntry - kMapListAreaOffset; at < static_cast<uint32_t>(area);) {
    const uint32_t n = record[kMapListAreaOffset + at];
    if (at + 1 + n > static_cast<uint32_t>(area)) return false;
    names.emplace_back(reinterpret_cast<const char*>(record + kMapListAreaOffset + at + 1), n);
    at += 1 + n;
  }
  auto& list = gInternetScreens.MapList;
  list.insert(list.end(), names.begin(), names.end());
  return true;
}

void OnMapListInfo(const void* record) {
  sMapListInfo info;
  std::memcpy(&info.Type, record, 1);
  std::memcpy(&info.AnnouncedSize, static_cast<const uint8_t*>(record) + 1, sizeof info.AnnouncedSize);
  if (info.Type != 0 || !gInternetScreens.MapListOpen) return;
  const int64_t expected = int64_t{info.AnnouncedSize} + static_cast<int64_t>(sizeof kMapListTag);
  if (expected > 0 && expected <= kMapListCacheMax) {
    const std::vector<uint8_t> cached = ReadMapListCache(static_cast<uint32_t>(expected));
    if (!cached.empty() && ParseMapList(cached.data(), static_cast<uint32_t>(cached.size()))) {
      gInternetScreens.MapListReady = true;
      return;
    }
  }
  RequestMapList();
}

void OnMapTransferData(const void* record, uint32_t length) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  if (IsMapList(bytes, length)) {
    if (length > kMapListCacheMax || !ParseMapList(bytes, length)) {
      ShellLog("map list of %u bytes refused", length);
      return;
    }
    WriteMapListCache(bytes, length);
    gInternetScreens.MapListReady = true;
    return;
  }
  if (length != kMapChunkLength) return;
  sMapChunk chunk;
  std::memcpy(&chunk, record, sizeof chunk);
  OnMapChunk(chunk);
}

void OnGameProperty(const void* record) {
  sGameProperty answer;
  std::memcpy(&answer, record, sizeof answer);
  sInternetScreens& screens = gInternetScreens;
  switch (answer.Type) {
    case 0:
      if (screens.CreationOpen) {
        std::memcpy(screens.CreationDigest.data(), answer.Digest, sizeof answer.Digest);
        screens.CreationState = 2;
      } else if (screens.GameListOpen) {
        for (sListedGame& game : screens.Games) {
          if (game.GameId != answer.Value) continue;
          std::memcpy(game.Values.data(), answer.GameValues, sizeof answer.GameValues);
          ++game.Shown;
        }
        std::memcpy(screens.ListDigest.data(), answer.Digest, sizeof answer.Digest);
        screens.ListDigestReceived = true;
      }
      break;
    case 1:
    case 7:
      EndCreation(InternetGameText(eInternetGameText::kNoGameInfo));
      break;
    case 3:
      screens.ExpectedSize = -1;
      break;
    case 6:
      // The name may come without its zero: it is cut at the field's end.
      screens.CreationMapName.assign(answer.Name, strnlen(answer.Name, sizeof answer.Name));
      std::memcpy(screens.CreationDigest.data(), answer.Digest, sizeof answer.Digest);
      screens.CreationState = 5;
      break;
    default:
      break;
  }
}

void ResetMapTransfer() {
  DropDownload();
}

}  // namespace client
