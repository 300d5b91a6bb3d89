// Fuzzes the server's building of a world from a map file: the input is the map's stream as its reader sees
// it, stored as the save stream stores an unpacked file (each byte turned over by its position), the map a
// room is opened on and a game started, beside a theme and a news database of its own. The game runs a few
// beats, or the start is refused; nothing may crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game_file_input.h"
#include "localserver/game/game_state.h"
#include "localserver/game/heartbeat.h"
#include "server_fuzz_session.h"
#include "world_fixture.h"

namespace {

void Receive(uint32_t, const void*) {}

void WriteSupport() {
  localserver::world_test::WriteWorld("ring", {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz_support::cScratchWorld world("world_build", &WriteSupport);
  fuzz_support::cServerRun run(world, &Receive);
  std::vector<uint8_t> file(data, data + size);
  for (size_t at = 0; at < file.size(); ++at) file[at] ^= static_cast<uint8_t>(at);
  if (!fuzz_support::WriteGameFile(".\\MapData\\Fuzz.ymd", file.data(), file.size())) return 0;
  if (!localserver::world_test::StartRoomGame("Fuzz", 1, 3)) return 0;
  for (int beat = 0; beat < 4 && localserver::gGameState; ++beat) {
    fuzz_support::FuzzClock().Advance(500);
    localserver::ServerHeartBeat();
  }
  return 0;
}
