// Random step-card requests, transactions, board commands and game actions (kinds 7, 17, 19 and 23) played
// into a running game with heartbeats between them; after every step the game must hold together: money and
// points within their caps, lots counted by their owners, slots holding kinds of the tables, seats valid.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game_invariants.h"
#include "localserver/game/game_state.h"
#include "localserver/game/heartbeat.h"
#include "localserver/library/local_server.h"
#include "localserver/player/server_player.h"
#include "server_fuzz_session.h"
#include "world_fixture.h"

using namespace localserver;
using fuzz_support::NextByte;

namespace {

void Receive(uint32_t, const void*) {}

// A record of the kind, its bytes from the input; seats, slots and codes are mostly drawn from their ranges
// so that the rules get past their first checks.
std::vector<uint8_t> MakeRecord(int16_t kind) {
  std::vector<uint8_t> record(static_cast<size_t>(kind));
  for (uint8_t& byte : record) byte = NextByte();
  const uint8_t shape = NextByte();
  if (shape & 0x80) return record;  // left as the input gave it
  const auto seat = static_cast<uint8_t>(shape % 4);
  const cGameState* game = gGameState;
  switch (kind) {
    case 7:
      record[3] = seat;
      break;
    case 17:
      record[0] = (shape & 0x40) ? 2 : 7;
      record[1] = seat;
      if (record[0] == 2) record[2] %= kPlayerToolSlots;
      break;
    case 19: {
      static constexpr uint8_t kCommands[] = {10, 16, 18, 19, 20, 26};
      record[13] = 0;
      record[14] = static_cast<uint8_t>(seat + 10);
      record[15] = kCommands[record[15] % std::size(kCommands)];
      // The pixel position the server holds, unless the input lies about it.
      if (!(shape & 0x40) && game && seat < game->PlayerCount && game->Players[seat]) {
        const auto x = static_cast<int16_t>(game->Players[seat]->PixelX);
        const auto y = static_cast<int16_t>(game->Players[seat]->PixelY);
        std::memcpy(&record[8], &x, sizeof(x));
        std::memcpy(&record[10], &y, sizeof(y));
      }
      break;
    }
    case 23: {
      static constexpr uint8_t kCodes[] = {60, 70, 80, 2, 3, 11, 21, 31, 40, 50};
      record[0] = kCodes[record[0] % std::size(kCodes)];
      record[5] %= 48;
      record[6] = seat;
      record[7] = seat;
      record[11] = static_cast<uint8_t>(record[11] % 4);
      std::memset(&record[12], 0, 3);
      break;
    }
    default:
      break;
  }
  return record;
}

void PlayNext() {
  static constexpr int16_t kKinds[] = {7, 17, 19, 23};
  const uint8_t choice = NextByte();
  if (choice >= 0xF0) {
    ServerHeartBeat();
    return;
  }
  const int16_t kind = kKinds[choice % std::size(kKinds)];
  std::vector<uint8_t> record = MakeRecord(kind);
  gLocalServer->HandleClientMessage(kind, record.data());
}

void WriteRing() {
  world_test::WriteWorld("ring", {.seats = 4, .extras = true});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz_support::cScratchWorld world("board_play", &WriteRing);
  fuzz_support::cServerRun run(world, &Receive);
  if (!world_test::StartRoomGame("ring", 3, 3)) return 0;
  // The players begin with something to use: every card and tool kind among them.
  for (int seat = 0; seat < gGameState->PlayerCount; ++seat) {
    sPlayerBlock& block = gGameState->Players[static_cast<size_t>(seat)]->PlayerBlock;
    for (int slot = 0; slot < kPlayerCardSlots; ++slot) {
      block.CardSlots[slot] = (seat * kPlayerCardSlots + slot) % kCardKinds;
      block.ToolSlots[slot] = (seat * kPlayerToolSlots + slot) % kToolKinds;
    }
  }
  fuzz_support::SetInput(data, size);
  while (fuzz_support::InputLeft() > 0 && gGameState) {
    PlayNext();
    CheckGameInvariants("board_play", kMoneyCap);
    fuzz_support::FuzzClock().Advance(NextByte() * 8u);
  }
  return 0;
}
