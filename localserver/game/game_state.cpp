// The game state: its defaults, its clock and its end.
#include "localserver/game/game_state.h"

#include "engine/base/random.h"
#include "localserver/player/server_player.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"
#include "platform/clock.h"

namespace localserver {

cGameState* gGameState = nullptr;

namespace {
uint32_t gLastGeneration = 0;
}

void cLottery::Reset() {
  WinningNumber = static_cast<int32_t>(engine::RandomBelow(kLotteryNumbers));
  Sold.fill(0);
}

cGameState::cGameState() : Generation(++gLastGeneration) {
  for (auto& members : TeamMembers) members.fill(-1);
  SeatState.fill(kSeatOpen);
  SeatTeam.fill(-1);
  SeatCharacter.fill(-1);
  SeatColour.fill(-1);

  engine::gRandomSeed = platform::TimeMilliseconds();
  Lottery.Reset();

  ComputerHost.fill(255);
  GameSettings.One = 1;
  for (int seat = 0; seat < kMaxSeats; ++seat) MakeSeatTemplate(seat, &SeatTemplates[seat]);
}

// The board goes first (its lots, spots and scenery), then the members of the other lists, then the theme.
cGameState::~cGameState() {
  GameStartTime = 0;
  GameRunning = 0;
  Map.reset();
  SpeItemList.DestroyAll();
  ItemList.DestroyAll();
  NpcList.DestroyAll();
  PlayerList.DestroyAll();
  Theme.reset();
  if (gGameState == this) gGameState = nullptr;
}

uint32_t cGameState::Now() const {
  return platform::TimeMilliseconds() - ClockBase;
}

void DestroyGameState() {
  delete gGameState;
}

bool GameIsCurrent(uint32_t generation) {
  return gGameState && gGameState->Generation == generation;
}

}  // namespace localserver
