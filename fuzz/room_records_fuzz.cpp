// Random sequences of game records of every dispatched kind, and heartbeats, through the local server's
// record intake; the callback echoes some answers back in, as a client may. Map "m" is a whole world (theme,
// ring road, lots, spots, news with companies that trade), so started games run on a board.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/files/save_stream.h"
#include "localserver/game/game_state.h"
#include "localserver/game/heartbeat.h"
#include "localserver/library/local_server.h"
#include "localserver/protocol/message_dispatch.h"
#include "server_fuzz_session.h"
#include "world_fixture.h"

using namespace localserver;
using fuzz_support::NextByte;

namespace {

constexpr int16_t kKinds[] = {54, 35, 49, 46, 32, 18, 28, 6, 52, 23, 1, 17, 10, 7, 19, 2, 55};

int gNesting = 0;

void SendNext();

// Each answer may, by the next input byte, trigger one further record from within the callback.
void Receive(uint32_t, const void*) {
  if (gNesting < 3 && (NextByte() & 7) == 0) {
    ++gNesting;
    SendNext();
    --gNesting;
  }
}

void SendNext() {
  const uint8_t choice = NextByte();
  if (choice == 0xFF) {
    if (gGameState && (gGameState->Mode == kModeRunning || gGameState->Mode == kModeStarting))
      ServerHeartBeat();
    return;
  }
  const int16_t kind = kKinds[choice % std::size(kKinds)];
  std::vector<uint8_t> record(static_cast<size_t>(kind));
  for (uint8_t& byte : record) byte = NextByte();
  gLocalServer->HandleClientMessage(kind, record.data());
}

void WriteMap(const char* path) {
  static sMapScenario scenario;
  std::memset(&scenario, 0, sizeof(scenario));
  scenario.StartFlagCount = 12;
  if (!engine::SaveLoadOpen(path, 1)) return;
  engine::SaveLoadBlock(&scenario, sizeof(scenario));
  engine::SaveLoadClose();
}

// The world "m" (with scenario seats) and the map "n" (a scenario alone, refused at the start).
void WriteWorlds() {
  world_test::WorldLayout layout{.seats = 12, .usable = 1, .freezeMilliseconds = 30000, .extras = true};
  for (uint32_t i = 0; i < 12; ++i) layout.slots[i] = {.type = i % 3, .character = i * 2, .team = i / 2};
  layout.spots = {{5, 3, 4}, {7, 1, 4}, {11, 10, 0}, {13, 12, 4}};
  world_test::WriteWorld("m", layout);
  // Companies that trade, so that share transactions reach the market.
  world_test::WriteCompanyDatabase(
      "news.ndb", {{0, 0, 0, 0, 0, 2500, 2500, 2500, 0, 0, 100000, 40, 0, 0, 2, 0, 0, 2500, 2500},
                   {1, 0, 0, 1, 2, 800, 800, 800, 0, 0, 500000, 90, 10, 0, 4, 0, 0, 800, 800}});
  WriteMap("MapData/n.ymd");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz_support::cScratchWorld world("room_records", &WriteWorlds);
  {
    fuzz_support::cServerRun run(world, &Receive);
    gNetworkMode = size > 0 && (data[0] & 0x80) ? 1 : 0;
    fuzz_support::SetInput(data, size);
    while (fuzz_support::InputLeft() > 0) {
      SendNext();
      fuzz_support::FuzzClock().Advance(NextByte());
    }
  }
  gNetworkMode = 0;
  return 0;
}
