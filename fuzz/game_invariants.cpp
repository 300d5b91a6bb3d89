// The rules every fuzz target of the running game checks after each step.
#include "game_invariants.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/world/board_objects.h"

namespace localserver {

namespace {

// Stops the run at the first rule that does not hold, naming its line.
#define CHECK_HOLDS(condition)                                               \
  do {                                                                       \
    if (!(condition)) {                                                      \
      std::fprintf(stderr, "%s: line %d does not hold\n", target, __LINE__); \
      std::abort();                                                          \
    }                                                                        \
  } while (0)

// A slot passes when it holds -1 or a kind from 0 to kinds-1. With kinds 14, the values -1 and 13
// pass, while -2 and 14 fail.
bool SlotsHoldKinds(const int32_t* slots, int count, int kinds) {
  for (int i = 0; i < count; ++i) {
    if (slots[i] < -1 || slots[i] >= kinds) return false;
  }
  return true;
}

}  // namespace

void CheckGameInvariants(const char* target, int64_t prizePoolCap) {
  const cGameState* game = gGameState;
  // With no game, or a game in any mode but running, the check returns without testing anything.
  if (!game || game->Mode != kModeRunning) return;
  CHECK_HOLDS(game->PlayerCount >= 0 && game->PlayerCount <= kMaxSeats);
  // The caller picks the prize pool's cap; board_play passes kMoneyCap.
  CHECK_HOLDS(game->PrizePool >= 0 && game->PrizePool <= prizePoolCap);
  for (int seat = 0; seat < game->PlayerCount; ++seat) {
    const cPLAYER* player = game->Players[static_cast<size_t>(seat)];
    if (!player) continue;
    const sPlayerBlock& block = player->PlayerBlock;
    // Each player must sit at the index he holds in the Players array.
    CHECK_HOLDS(player->SeatIndex == seat);
    // Cash and deposit may go negative, but no further than -kMoneyCap.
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
    // Inactive players skip the lot check, so their lots and building counts are not compared.
    if (!player->Active) continue;
    // Lots and building levels as the lots' owners say.
    int32_t lots = 0;
    int32_t houses = 0;
    int32_t level9 = 0;
    int32_t level10 = 0;
    // The whole lot list is walked once for each active seat.
    for (const cBUILDIN* lot = game->LotList.Head(); lot; lot = lot->Next()) {
      if (lot->Owner != seat) continue;
      CHECK_HOLDS(lot->Level >= 0 && lot->Level <= cBUILDIN::kMaxLevel);
      ++lots;
      level9 += lot->Level == 9 ? 1 : 0;
      level10 += lot->Level == 10 ? 1 : 0;
      // A lot above kMaxHouseLevel adds nothing to houses but still counts as a lot. Levels 9 and
      // 10 are also counted separately.
      houses += lot->Level <= cBUILDIN::kMaxHouseLevel ? lot->Level : 0;
    }
    CHECK_HOLDS(player->LotsOwned == lots);
    CHECK_HOLDS(player->HouseLevels == houses);
    CHECK_HOLDS(player->Level9Count == level9);
    CHECK_HOLDS(player->Level10Count == level10);
  }
  for (int32_t kind = 0; kind < kStepCardKinds; ++kind) {
    const sStepCardInfo& row = game->StepCardTable[static_cast<size_t>(kind)];
    // The std::max turns a negative count into 0, so a row with StrategyCount -3 passes only when
    // StrategyPlayed is 0; FunPlayed is bounded the same way.
    CHECK_HOLDS(row.StrategyPlayed >= 0 && row.StrategyPlayed <= std::max(row.StrategyCount, 0));
    CHECK_HOLDS(row.FunPlayed >= 0 && row.FunPlayed <= std::max(row.FunCount, 0));
  }
}

}  // namespace localserver
