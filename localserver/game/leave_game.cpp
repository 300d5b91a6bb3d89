// The leave procedures of a running and of a starting game.
#include "localserver/game/leave_game.h"

#include "localserver/game/game_end.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/message_dispatch.h"
#include "localserver/protocol/server_transport.h"
#include "localserver/room/computer_hosts.h"

namespace localserver {

namespace {

// -1 marks a seat without a connection; it names no seat.
int SeatOfKey(const cGameState& game, int32_t key) {
  if (key == -1) return -1;
  for (int seat = 0; seat < kMaxSeats; ++seat) {
    if (game.SeatKey[seat] == key) return seat;
  }
  return -1;
}

void FreeSeat(cGameState* game, int seat) {
  game->SeatConnected[seat] = 0;
  game->SeatKey[seat] = -1;
  game->SeatQuit[seat] = 0;
}

}  // namespace

void LeaveRunningGame(int32_t key) {
  cGameState* game = gGameState;
  const int seat = SeatOfKey(*game, key);
  if (seat < 0) return;
  if (game->LeavingValue == 0) {
    FreeSeat(game, seat);
    return;
  }
  if (game->LeavingValue != -1) return;
  cPLAYER* player = game->Players[seat];
  if (!player) {
    FreeSeat(game, seat);
    return;
  }
  const uint32_t generation = game->Generation;
  // A player already out keeps his assets where his retirement put them.
  if (player->Active) {
    player->ReleaseAssets();
    RetirePlayer(player);
  }
  // The leaver's game is over. A network host tells the leaver alone, then each player who stays which seat
  // left; the local server's one game program hears of each seat still connected.
  game->ActionBuffer.Code = kQuitGame;
  if (gNetworkMode == 1) {
    SendToSeat(seat, game->ActionBuffer);
  } else {
    SendToAll(game->ActionBuffer);
  }
  if (!GameIsCurrent(generation)) return;
  FreeSeat(game, seat);
  AssignComputerPlayers();
  for (int other = 0; other < kMaxSeats; ++other) {
    if (!GameIsCurrent(generation)) return;
    if (game->SeatConnected[other] != 1) continue;
    game->ActionBuffer.Code = kPlayerLeaves;
    if (gNetworkMode == 1) {
      game->ActionBuffer.SeatEvent.Seat = static_cast<int16_t>(seat);
      SendToSeat(other, game->ActionBuffer);
    } else {
      game->ActionBuffer.SeatEvent.Seat = static_cast<int16_t>(other);
      SendToAll(game->ActionBuffer);
    }
  }
}

void LeaveStartingGame(int32_t key) {
  cGameState* game = gGameState;
  const int seat = SeatOfKey(*game, key);
  if (seat < 0) return;
  game->SeatKey[seat] = -1;
  game->SeatConnected[seat] = 0;
  game->SeatQuit[seat] = 1;
}

}  // namespace localserver
