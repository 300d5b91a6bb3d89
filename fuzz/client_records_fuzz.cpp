// Fuzzes the game program's receive entries: a record of any length (0 to 4100 bytes) into the local, LAN or
// Internet entry of a started world with its rooms and Internet screens open, then the message queue pumped.
// Byte 0 picks the entry, the transport mode and whether the local player exists; the rest is the record.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "client/core/game_world.h"
#include "client/core/shell_state.h"
#include "client/front/internet_screens.h"
#include "client/front/waiting_rooms.h"
#include "client/net/game_core_hooks.h"
#include "client/net/message_queue.h"
#include "client/net/receive_entries.h"
#include "platform/clock.h"

namespace {

constexpr size_t kLongestRecord = 4100;
bool gInGame = false;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The map list's cache and downloads are written under the working folder: a scratch one.
  const auto folder = std::filesystem::temp_directory_path() / ("zandor_client_records_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  client::gGameWorld = new client::cGameWorld();
  client::gGameWorld->LoadStaticTables();
  client::gGameCoreHooks.LocalPlayerExists = [] { return gInGame; };
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size - 1 > kLongestRecord) return 0;
  static platform::VirtualClock clock(100000);
  using namespace client;
  const uint8_t control = data[0];
  const auto entry = static_cast<eTransport>(control % 3);
  gTransportMode = control / 3 % 3;
  gInGame = control & 0x80;
  for (cWaitingRoom* room : {&gLocalRoom, &gLanRoom, &gInternetRoom}) {
    if (!room->IsOpen) room->Open("Harbour", false);
  }
  gInternetScreens.MapListOpen = gInternetScreens.CreationOpen = gInternetScreens.GameListOpen = true;
  gInternetScreens.ChoicePending = true;
  gInternetScreens.ChoiceMapName = "Fuzzed";
  // The record in a buffer of its own length, so that any read past it is seen.
  std::vector<uint8_t> record(data + 1, data + size);
  ReceiveRecord(entry, static_cast<uint32_t>(record.size()), record.empty() ? nullptr : record.data());
  RunMessageQueue();
  clock.Advance(33);
  if (gMessageQueue.size() > 1000) ClearMessageQueue();
  return 0;
}
