// The computer players' hosts: each computer player is run by one connected human client in turn.
#include "localserver/room/computer_hosts.h"

#include <vector>

#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/server_transport.h"

namespace localserver {

// Computer players count if seated, and humans only if their seat is also connected. The counts
// are stored even when no human is found; in that case no host is assigned and nothing is sent.
void AssignComputerPlayers() {
  cGameState* game = gGameState;
  std::vector<const cPLAYER*> computers;
  std::vector<const cPLAYER*> humans;
  for (const cPLAYER* player = game->PlayerList.Head(); player; player = player->Next()) {
    const bool seated = player->SeatIndex >= 0 && player->SeatIndex < kMaxSeats;
    if (player->PlayerBlock.ComputerFlag) {
      if (seated) computers.push_back(player);
    } else if (seated && game->SeatConnected[player->SeatIndex] == 1) {
      humans.push_back(player);
    }
  }
  game->ComputerCount = static_cast<uint8_t>(computers.size());
  game->HumanCount = static_cast<uint8_t>(humans.size());
  if (humans.empty()) return;
  // Hosts are dealt round robin, at first skipping the human in Players[0] when it heads the list.
  // With humans at seats 0 and 2 and three computers, the computers go to seats 2, 0 and 2; a lone
  // human takes every computer after the wrap.
  size_t h = humans.front() == game->Players[0] ? 1 : 0;
  for (const cPLAYER* computer : computers) {
    if (h == humans.size()) h = 0;
    game->ComputerHost[computer->SeatIndex] = static_cast<uint8_t>(humans[h]->SeatIndex);
    ++h;
  }
  sComputerHosts& record = game->ComputerHosts;
  // The whole table is copied, so the entries of seats without a computer keep whatever
  // ComputerHost held.
  for (int seat = 0; seat < kMaxSeats; ++seat) record.Host[seat] = game->ComputerHost[seat];
  record.FirstHuman = static_cast<uint8_t>(humans.front()->SeatIndex);
  const uint32_t generation = game->Generation;
  for (int seat = 0; seat < kMaxSeats; ++seat) {
    if (game->SeatConnected[seat] != 1) continue;
    SendToSeat(seat, record);
    // A receiver may replace the game, so sending stops as soon as the generation changes.
    if (!GameIsCurrent(generation)) return;
  }
}

bool ComputerHostLeft() {
  const cGameState* game = gGameState;
  for (const cPLAYER* player = game->PlayerList.Head(); player; player = player->Next()) {
    const int seat = player->SeatIndex;
    if (!player->PlayerBlock.ComputerFlag || seat < 0 || seat >= kMaxSeats) continue;
    const uint8_t host = game->ComputerHost[seat];
    // A host number out of range counts as left, as does a host seat that is no longer connected.
    if (host >= kMaxSeats || game->SeatConnected[host] != 1) return true;
  }
  return false;
}

}  // namespace localserver
