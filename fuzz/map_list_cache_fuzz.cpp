// Fuzzes the Internet lobby's map-list cache: the input's first four bytes are the list size the lobby
// announces, the rest the cache file ".\MapData\MapList.dat". A cache that does not fit the announced size or
// does not parse adds no name.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "client/net/internet_screens.h"
#include "client/net/map_transfer.h"
#include "game_file_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const fuzz_support::cGameFileRun run("map_list_cache");
  if (!fuzz_support::WriteGameFile(".\\MapData\\MapList.dat", data + 4, size - 4)) return 0;
  client::sInternetScreens& screens = client::gInternetScreens;
  screens = {};
  screens.MapListOpen = true;
  uint8_t info[client::kMapListInfoKind] = {0};
  std::memcpy(info + 1, data, 4);
  client::OnMapListInfo(info);
  if (!screens.MapListReady && !screens.MapList.empty()) std::abort();
  size_t names = 0;
  for (const std::string& name : screens.MapList) names += name.size() + 1;
  if (names > client::kMapListCacheMax) std::abort();
  screens = {};
  return 0;
}
