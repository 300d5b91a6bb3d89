// Damaged save slots restored into a running game: the input edits the stream of a sound save (a length to
// keep, then words put at offsets), the slot is restored and the game runs on a few beats. A refused slot
// must leave the game as it was; nothing may crash or read out of bounds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "localserver/game/game_state.h"
#include "localserver/game/heartbeat.h"
#include "localserver/library/local_server.h"
#include "localserver/save/save_slots.h"
#include "platform/clock.h"
#include "scratch_path.h"
#include "slot_stream_fixture.h"
#include "world_fixture.h"

using namespace localserver;

namespace {

constexpr int kSoundSlot = 0;
constexpr int kFuzzedSlot = 1;

void Receive(uint32_t, const void*) {}

uint32_t Word(const uint8_t* data) {
  uint32_t value = 0;
  std::memcpy(&value, data, 4);
  return value;
}

// A running game on the world "ring" with a sound save of it in slot 0.
bool StartGame() {
  DestroyGameState();
  return world_test::StartRoomGame("ring", 3, 3) && SaveSlot(kSoundSlot);
}

struct Setup {
  Setup() : folder(fuzz_support::ScratchPath("load_slot")) {
    std::filesystem::create_directories(folder);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    world_test::WriteWorld("ring", {.seats = 4, .extras = true});
    std::filesystem::current_path(previous);
  }
  std::filesystem::path folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  static platform::VirtualClock clock(1000);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(setup.folder);
  cLocalServer server(&Receive);
  gLocalServer = &server;
  gServerTransport = &server;
  if (StartGame()) {
    std::vector<uint8_t> stream = world_test::SlotStreamBytes(kSoundSlot);
    if (size >= 4 && !stream.empty()) {
      stream.resize(std::min<size_t>(stream.size(), Word(data)) & ~size_t{3});
    }
    for (size_t at = 4; at + 8 <= size && !stream.empty(); at += 8) {
      const size_t offset = (Word(data + at) % stream.size()) & ~size_t{3};
      if (offset + 4 <= stream.size()) std::memcpy(stream.data() + offset, data + at + 4, 4);
    }
    world_test::WriteSlotStream(kFuzzedSlot, stream);
    LoadSlot(kFuzzedSlot);
    for (int beat = 0; beat < 6 && gGameState; ++beat) {
      clock.Advance(500);
      ServerHeartBeat();
    }
  }
  DestroyGameState();
  gLocalServer = nullptr;
  gServerTransport = nullptr;
  std::filesystem::current_path(previous);
  return 0;
}
