// The Internet lobby's answers about maps: the map list (with its cache ".\MapData\MapList.dat"), a map's
// digest or a listed game's map (record 55), and a map file's chunks, which go to the download
// (map_download.h).
#pragma once

#include <cstdint>

namespace client {

constexpr uint32_t kMapListInfoKind = 39;
// Lobby records longer than this are map lists or chunks.
constexpr uint32_t kMapTransferMinLength = 150;
constexpr uint32_t kMapListCacheMax = 65536;

void OnMapListInfo(const void* record);
// Adds the names of a map-list record of length bytes to the map-list screen; false (nothing added) when
// the list runs past its record.
bool ParseMapList(const uint8_t* record, uint32_t length);
void OnGameProperty(const void* record);
void OnMapTransferData(const void* record, uint32_t length);

}  // namespace client
