// The Internet lobby's map list, map transfer and map property answers.
#include "client/net/map_transfer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client/core/shell_log.h"
#include "client/map/map_files.h"
#include "client/net/internet_game_texts.h"
#include "client/net/internet_screens.h"
#include "client/net/map_download.h"
#include "client/net/lobby_requests.h"
#include "engine/files/save_stream.h"
#include "localserver/protocol/game_records.h"

namespace client {
namespace {

using localserver::sGameProperty;

constexpr char kMapListTag[] = "sMapList";  // with its zero, at offset 30
// The tag's eight letters and its zero fill bytes 30 to 38, so the area's four-byte length follows
// at 39 and the first entry at 43.
constexpr uint32_t kMapListTagOffset = 30;
constexpr uint32_t kMapListAreaOffset = 39;
constexpr uint32_t kMapListFirstEntry = 43;
constexpr const char* kMapListCache = ".\\MapData\\MapList.dat";

struct sMapListInfo {
  uint8_t Type;
  int32_t AnnouncedSize;
};

// Copied byte by byte because the field may sit at any offset; the value is read in the host's
// byte order.
int32_t ReadInt(const uint8_t* p) {
  int32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

bool IsMapList(const uint8_t* record, uint32_t length) {
  // The length check keeps both the tag and the area's length inside the record.
  return length >= kMapListFirstEntry &&
         std::memcmp(record + kMapListTagOffset, kMapListTag, sizeof kMapListTag) == 0;
}

void WriteMapListCache(const uint8_t* record, uint32_t length) {
  MakeMapFolder();
  if (!engine::SaveLoadOpen(kMapListCache, 1)) return;
  int32_t size = static_cast<int32_t>(length);
  engine::SaveLoadInt(&size);
  // The zero-filled buffer is rounded up to a multiple of four (a 45-byte list gets 48 bytes), but
  // only length bytes are written, after the length itself.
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
  // The record is read only when the stored length matches the expected one and is within the
  // cache limit; any other file gives an empty record.
  if (engine::SaveLoadGood() && size > 0 && static_cast<uint32_t>(size) == expected &&
      static_cast<uint32_t>(size) <= kMapListCacheMax) {
    record.assign((static_cast<uint32_t>(size) + 3) & ~3u, 0);
    engine::SaveLoadBlock(record.data(), static_cast<uint32_t>(size));
    record.resize(static_cast<uint32_t>(size));
  }
  // A failed read or close discards what was read, so a short file never gives a partial list.
  if (!engine::SaveLoadClose() || !engine::SaveLoadGood()) record.clear();
  return record;
}

}  // namespace

bool ParseMapList(const uint8_t* record, uint32_t length) {
  if (!IsMapList(record, length)) return false;
  const int32_t area = ReadInt(record + kMapListAreaOffset);
  // The area is counted from offset 39 and includes its own four bytes, and it may not reach past
  // the record; IsMapList has made length at least 43, so the subtraction cannot wrap.
  if (area < 0 || static_cast<uint32_t>(area) > length - kMapListAreaOffset) return false;
  std::vector<std::string> names;
  // Each entry is a length byte n and then n name bytes with no zero. For an area of 12: at 4, n =
  // 3, name at 5..7; at 8, n = 3, name at 9..11; at 12 the loop ends.
  for (uint32_t at = kMapListFirstEntry - kMapListAreaOffset; at < static_cast<uint32_t>(area);) {
    const uint32_t n = record[kMapListAreaOffset + at];
    if (at + 1 + n > static_cast<uint32_t>(area)) return false;
    names.emplace_back(reinterpret_cast<const char*>(record + kMapListAreaOffset + at + 1), n);
    at += 1 + n;
  }
  // Names are gathered first so a list that fails part way adds none; a good list is appended to
  // what the screen already holds.
  auto& list = gInternetScreens.MapList;
  list.insert(list.end(), names.begin(), names.end());
  return true;
}

void OnMapListInfo(const void* record) {
  sMapListInfo info;
  std::memcpy(&info.Type, record, 1);
  std::memcpy(&info.AnnouncedSize, static_cast<const uint8_t*>(record) + 1, sizeof info.AnnouncedSize);
  if (info.Type != 0 || !gInternetScreens.MapListOpen) return;
  // Summed in 64 bits so no announced size overflows; the nine bytes are the tag with its zero. An
  // announced 1000 accepts only a cached record of 1009 bytes.
  const int64_t expected = int64_t{info.AnnouncedSize} + static_cast<int64_t>(sizeof kMapListTag);
  if (expected > 0 && expected <= kMapListCacheMax) {
    const std::vector<uint8_t> cached = ReadMapListCache(static_cast<uint32_t>(expected));
    if (!cached.empty() && ParseMapList(cached.data(), static_cast<uint32_t>(cached.size()))) {
      gInternetScreens.MapListReady = true;
      return;
    }
  }
  // With no cache, a cache of another length or one that does not parse, the list is asked of the
  // lobby.
  RequestMapList();
}

void OnMapTransferData(const void* record, uint32_t length) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  if (IsMapList(bytes, length)) {
    if (length > kMapListCacheMax || !ParseMapList(bytes, length)) {
      ShellLog("map list of %u bytes refused", length);
      return;
    }
    // Cached so a later announcement of the same size can be answered from disk.
    WriteMapListCache(bytes, length);
    gInternetScreens.MapListReady = true;
    return;
  }
  // Anything else counts as a map chunk only at exactly the chunk record's length; other lengths
  // are dropped.
  if (length != kMapChunkLength) return;
  sMapChunk chunk;
  std::memcpy(&chunk, record, sizeof chunk);
  gMapDownload.OnChunk(chunk);
}

void OnGameProperty(const void* record) {
  sGameProperty answer;
  std::memcpy(&answer, record, sizeof answer);
  sInternetScreens& screens = gInternetScreens;
  switch (answer.Type) {
    case 0:
      // The creation screen takes precedence over the game list; with neither open the answer is
      // dropped.
      if (screens.CreationOpen) {
        std::memcpy(screens.CreationDigest.data(), answer.Digest, sizeof answer.Digest);
        screens.CreationState = 2;
      } else if (screens.GameListOpen) {
        // Every listed game with the matching id takes the values, duplicates included.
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
      gMapDownload.Refuse();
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

}  // namespace client
