// The heartbeat: start handshake, the start of the game, and the game tick every 500 ms of game clock.
#include "localserver/game/heartbeat.h"

#include <cstring>

#include "localserver/board/board_items.h"
#include "localserver/board/board_simulation.h"
#include "localserver/board/timed_effects.h"
#include "localserver/economy/economy_tick.h"
#include "localserver/game/economy_start.h"
#include "localserver/game/game_end.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/deferred_records.h"
#include "localserver/protocol/message_dispatch.h"
#include "localserver/protocol/server_transport.h"
#include "localserver/room/computer_hosts.h"
#include "localserver/world/server_map.h"
#include "localserver/world/world_loading.h"

namespace localserver {

namespace {

constexpr uint32_t kTickMilliseconds = 500;
constexpr uint32_t kQuestionRetry = 100;
constexpr uint32_t kNetworkRetry = 1500;
constexpr uint8_t kReadyQuestion = 0;

void AdvancePoll(cGameState* game, uint32_t milliseconds) {
  game->NextPoll = static_cast<int32_t>(static_cast<uint32_t>(game->NextPoll) + milliseconds);
}

// The next poll this long from now when the poll time lags behind the clock (it starts at 0), else from the
// poll time, so that a network host's questions really wait between polls.
void PollAfter(cGameState* game, uint32_t milliseconds) {
  const uint32_t now = game->Now();
  if (static_cast<int32_t>(static_cast<uint32_t>(game->NextPoll) - now) < 0)
    game->NextPoll = static_cast<int32_t>(now);
  AdvancePoll(game, milliseconds);
}

// Players flagged for a meeting on their cell are checked once.
void ResolveCollisions(cGameState* game, bool activeOnly) {
  for (cPLAYER* player = game->PlayerList.Head(); player; player = player->Next()) {
    if (player->CollisionFlag != 1 || (activeOnly && !player->Active)) continue;
    player->CollisionFlag = 255;
    ResolvePlayerCollision(player);
  }
}

// A world that cannot be loaded ends the game; the room is told that the game could not be made.
void RefuseStart(cGameState* game) {
  sCreateGame refusal{};
  refusal.Type = kCreateFailed;
  std::memcpy(refusal.MapName, game->MapName, sizeof(refusal.MapName));
  refusal.MapName[sizeof(refusal.MapName) - 1] = 0;
  EndGame(game->SeatKey[0], 0);
  SendToAll(refusal);
}

void StartTheGame(cGameState* game) {
  const uint32_t generation = game->Generation;
  if (!LoadWorld()) {
    if (GameIsCurrent(generation)) RefuseStart(game);
    return;
  }
  if (!GameIsCurrent(generation)) return;
  const sMapScenario& scenario = game->BoardScenario();
  const uint32_t start = game->Now();
  game->GameStartTime = game->StartTimeCopy = game->ClockStart = static_cast<int32_t>(start);
  // Index 7 (and anything above it, which the table lacks) is no limit.
  game->TimeLimitEnd =
      scenario.GameTimeIndex >= kNoTimeLimit
          ? 0
          : static_cast<int32_t>(
                start + static_cast<uint32_t>(game->TimeLimitChoices[scenario.GameTimeIndex]) * 1000u);
  game->LandFreezeUntil =
      scenario.LandFreezeTime > 0 ? static_cast<int32_t>(game->Now() + scenario.LandFreezeTime) : 0;
  uint32_t number = 0;
  for (cPLAYER* player = game->PlayerList.Head(); player; player = player->Next()) {
    player->EnergyClock = start;
    player->RandomSeed = start + number++;
  }
  game->GameRunning = 1;
  game->NextPoll = static_cast<int32_t>(start + kTickMilliseconds);
  game->Mode = kModeRunning;

  SendToAll(sGameStart{game->GameStartTime});
  if (!GameIsCurrent(generation)) return;
  if (gNetworkMode == 1 || !game->LoadedFromSave) StartEconomy();
}

// The network host asks every human seat in turn; true when all of them are ready. Seats are numbered as the
// players and the connections are, over the rows that get a player (computers included).
bool AskNetworkSeats(cGameState* game) {
  const uint32_t generation = game->Generation;
  bool complete = true;
  int c = 0;
  for (size_t row = 0; row < game->SeatRows.size() && c < kMaxSeats; ++row) {
    const int32_t state = game->SeatRows[row].State;
    if (state < kSeatTeamMember || state > kSeatScenarioComputer) continue;
    if (state > kSeatHost) {
      ++c;
      continue;
    }
    if (!game->ReadyMark[c]) {
      if (game->SeatConnected[c] == 1) {
        game->ReadyRecord.Value = static_cast<uint8_t>(c);
        SendToSeat(c, game->ReadyRecord);
        complete = false;
      } else {
        game->ReadyMark[c] = 1;
        game->ReadyRecord.Value = static_cast<uint8_t>(c + kReadySeatBase);
        SendToAll(game->ReadyRecord);
      }
    } else if (!game->ReadyAnnounced[c]) {
      game->ReadyAnnounced[c] = 1;
      game->ReadyRecord.Value = static_cast<uint8_t>(c + kReadySeatBase);
      SendToAll(game->ReadyRecord);
    }
    if (!GameIsCurrent(generation)) return false;
    ++c;
  }
  return complete;
}

void RunStartHandshake(cGameState* game) {
  const uint32_t generation = game->Generation;
  if (game->GameSettings.SeatCount == 0) {
    AdvancePoll(game, kTickMilliseconds);
    return;
  }
  if (gNetworkMode == 0) {
    if (!game->ReadyMark[0]) {
      AdvancePoll(game, kQuestionRetry);
      game->ReadyRecord.Value = kReadyQuestion;
      SendToAll(game->ReadyRecord);
      return;
    }
  } else if (!AskNetworkSeats(game)) {
    if (GameIsCurrent(generation)) PollAfter(game, kNetworkRetry);
    return;
  }
  if (game->ReadyRecord.Value != kReadyStart) {
    AdvancePoll(game, kTickMilliseconds);
    game->ReadyRecord.Value = kReadyStart;
    SendToAll(game->ReadyRecord);
    return;
  }
  StartTheGame(game);
}

void RunGameTick(cGameState* game) {
  const uint32_t generation = game->Generation;
  if (!RunGameEndChecks() || !GameIsCurrent(generation)) return;
  // A network host's player put out of a game that goes on leaves the computer players his machine ran:
  // they are dealt again among those who stay.
  if (gNetworkMode == 1 && ComputerHostLeft()) {
    AssignComputerPlayers();
    if (!GameIsCurrent(generation)) return;
  }
  game->UpdateCountdown();
  ResolveCollisions(game, true);
  if (!GameIsCurrent(generation)) return;
  for (void (*step)() : {UpdatePlayers, MoveWanderingGods, UpdateActiveItems, MoveGodsAndChest, EconomyTick,
                         ExpireTimedEffects}) {
    if (!GameIsCurrent(generation)) return;
    step();
  }
}

}  // namespace

void ServerHeartBeat() {
  cGameState* game = gGameState;
  if (!game) return;
  // Records the client sends from inside the callback wait until the beat is over: the eliminations, the
  // start and the rule chain then never find their game changed or gone under them.
  cDeferredRecords deferred;
  if (static_cast<uint32_t>(game->NextPoll) >= game->Now()) {
    if (game->GameStartTime != 0) ResolveCollisions(game, false);
    return;
  }
  if (game->GameStartTime == 0) {
    RunStartHandshake(game);
    return;
  }
  const uint32_t generation = game->Generation;
  RunGameTick(game);
  if (GameIsCurrent(generation)) AdvancePoll(game, kTickMilliseconds);
}

}  // namespace localserver
