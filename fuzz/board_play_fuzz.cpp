// Random step-card requests, transactions, board commands and game actions (kinds 7, 17, 19 and 23) played
// into a running game with heartbeats between them; after every step the game must hold together: money and
// points within their caps, lots counted by their owners, slots holding kinds of the tables, seats valid.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "localserver/game/game_state.h"
#include "localserver/game/heartbeat.h"
#include "localserver/library/local_server.h"
#include "localserver/player/server_player.h"
#include "localserver/world/board_objects.h"
#include "server_fuzz_session.h"
#include "world_fixture.h"

using namespace localserver;
using fuzz_support::NextByte;

namespace {

void Receive(uint32_t, const void*) {}

// Stops the run at the first rule that does not hold, naming its line.
#define CHECK_HOLDS(condition)                                               \
  do {                                                                       \
    if (!(condition)) {                                                      \
      std::fprintf(stderr, "board_play: line %d does not hold\n", __LINE__); \
      std::abort();                                                          \
    }                                                                        \
  } while (0)

bool SlotsHoldKinds(const int32_t* slots, int count, int kinds) {
  for (int i = 0; i < count; ++i) {
    if (slots[i] < -1 || slots[i] >= kinds) return false;
  }
  return true;
}

// What must hold after every record and heartbeat.
void CheckInvariants() {
  const cGameState* game = gGameState;
  if (!game || game->Mode != kModeRunning) return;
  CHECK_HOLDS(game->PlayerCount >= 0 && game->PlayerCount <= kMaxSeats);
  CHECK_HOLDS(game->PrizePool >= 0 && game->PrizePool <= kMoneyCap);
  for (int seat = 0; seat < game->PlayerCount; ++seat) {
    const cPLAYER* player = game->Players[static_cast<size_t>(seat)];
    if (!player) continue;
    const sPlayerBlock& block = player->PlayerBlock;
    CHECK_HOLDS(player->SeatIndex == seat);
    CHECK_HOLDS(block.Cash >= -kMoneyCap && block.Cash <= kMoneyCap);
    CHECK_HOLDS(block.Deposit >= -kMoneyCap && block.Deposit <= kMoneyCap);
    CHECK_HOLDS(block.Points >= 0 && block.Points <= kPointsCap);
    CHECK_HOLDS(block.StoredPoints >= 0 && block.StoredPoints <= kPointsCap);
    CHECK_HOLDS(block.Vehicle >= 0 && block.Vehicle <= 2);
    CHECK_HOLDS(SlotsHoldKinds(block.CardSlots, kPlayerCardSlots, kCardKinds));
    CHECK_HOLDS(SlotsHoldKinds(block.ToolSlots, kPlayerToolSlots, kToolKinds));
    // Step slots hold a kind, or a negative mark while nothing has been dealt.
    for (int32_t card : block.StepSlots) CHECK_HOLDS(card < kStepCardKinds);
    CHECK_HOLDS(player->StepsLeft >= 0);
    if (!player->Active) continue;
    // Lots and building levels as the lots' owners say.
    int32_t lots = 0;
    int32_t houses = 0;
    int32_t level9 = 0;
    int32_t level10 = 0;
    for (const cBUILDIN* lot = game->LotList.Head(); lot; lot = lot->Next()) {
      if (lot->Owner != seat) continue;
      CHECK_HOLDS(lot->Level >= 0 && lot->Level <= cBUILDIN::kMaxLevel);
      ++lots;
      level9 += lot->Level == 9 ? 1 : 0;
      level10 += lot->Level == 10 ? 1 : 0;
      houses += lot->Level <= cBUILDIN::kMaxHouseLevel ? lot->Level : 0;
    }
    CHECK_HOLDS(player->LotsOwned == lots);
    CHECK_HOLDS(player->HouseLevels == houses);
    CHECK_HOLDS(player->Level9Count == level9);
    CHECK_HOLDS(player->Level10Count == level10);
  }
  for (int32_t kind = 0; kind < kStepCardKinds; ++kind) {
    const sStepCardInfo& row = game->StepCardTable[static_cast<size_t>(kind)];
    CHECK_HOLDS(row.StrategyPlayed >= 0 && row.StrategyPlayed <= std::max(row.StrategyCount, 0));
    CHECK_HOLDS(row.FunPlayed >= 0 && row.FunPlayed <= std::max(row.FunCount, 0));
  }
}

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
  static const fuzz_support::cScratchWorld world("fuzz_board_play", &WriteRing);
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
    CheckInvariants();
    fuzz_support::FuzzClock().Advance(NextByte() * 8u);
  }
  return 0;
}
