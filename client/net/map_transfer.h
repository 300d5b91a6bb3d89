// The Internet lobby's answers about maps: the map list (with its cache ".\MapData\MapList.dat"), a map's
// digest or a listed game's map (record 55), and a map file's download in chunks.
#pragma once

#include <cstdint>

namespace client {

constexpr uint32_t kMapListInfoKind = 39;
// Lobby records longer than this are map lists or chunks.
constexpr uint32_t kMapTransferMinLength = 150;
constexpr uint32_t kMapChunkLength = 4012;
constexpr uint32_t kMapChunkDataMax = 4000;
constexpr uint32_t kMapListCacheMax = 65536;
// The largest map file a download takes (the lobby serves none larger).
constexpr int32_t kMapDownloadMax = 4 << 20;

void OnMapListInfo(const void* record);
// Adds the names of a map-list record of length bytes to the map-list screen; false (nothing added) when
// the list runs past its record.
bool ParseMapList(const uint8_t* record, uint32_t length);
void OnGameProperty(const void* record);
void OnMapTransferData(const void* record, uint32_t length);

// Breaks off a download under way: its part file goes and the map keeps its old file (the creation task's
// end, a lost link, tests, program exit).
void ResetMapTransfer();

}  // namespace client
