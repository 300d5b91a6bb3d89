// The LAN lobby and its event sink.
#include "client/net/lan_lobby.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "client/ui/screen_pattern.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {

// When set, New takes its client from here instead of CreateLanLobbyClient. The destructor still
// passes that client to DestroyLanLobbyClient, and ResetLanLobby empties this pointer.
ILanLobbyClient* (*gMakeLanLobbyClient)(int32_t port, int32_t number, const char* playerName) = nullptr;

namespace {

constexpr const char* kClassName = "cLanLobby";

// There is at most one lobby and one screen task. The lobby's destructor clears both pointers when
// it is the current lobby.
cLanLobby* gLanLobby = nullptr;
engine::cTASK* gLanLobbyTask = nullptr;

// Games and players are told apart by IPv4 address and port.
bool SameAddress(const sockaddr_in& a, const sockaddr_in& b) {
  // Only address and port are compared; the address family is ignored.
  return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

void LobbyCreate(engine::cTASK* task) {
  task->NewLayer();
}

// Each frame it delivers the lobby client's pending events with a zero wait.
void LobbyRun(engine::cTASK*) {
  const timeval now{0, 0};
  if (gLanLobby && gLanLobby->Client) gLanLobby->Client->ProcessEvents(&now);
}

// Closing the task is what frees the lobby, and its destructor clears both globals.
void LobbyClose(engine::cTASK*) {
  delete gLanLobby;
}

}  // namespace

// An existing lobby is returned as is, and its arguments are ignored. It returns null when there
// is no task list, the list is closing, or allocation fails. The name is stored in the lobby
// before the client gets its c_str, so the pointer lives as long as the lobby. A lobby without a
// client is still kept and given a task. The game and player refreshes are asked for only after
// the task exists.
cLanLobby* cLanLobby::New(int32_t port, int32_t number, const char* playerName) {
  if (gLanLobby) {
    TraceNew(kClassName, true);
    return gLanLobby;
  }
  if (!engine::gTaskListObj || (engine::gTaskListObj->Flags & engine::kListClosing)) return nullptr;
  auto* lobby = new (std::nothrow) cLanLobby;
  if (!lobby) return nullptr;
  gLanLobby = lobby;
  lobby->PlayerName = playerName ? playerName : "";
  const char* name = lobby->PlayerName.c_str();
  lobby->Client = gMakeLanLobbyClient ? gMakeLanLobbyClient(port, number, name)
                                      : CreateLanLobbyClient(port, number, name, 0, 0);
  if (lobby->Client) {
    lobby->Client->GetLocalAddress(&lobby->LocalAddress);
    lobby->Client->SetEventSink(lobby);
    lobby->Client->Start();
  } else {
    DebugTrace("cLanLobby: no LAN lobby client");
  }
  gLanLobbyTask =
      engine::gTaskListObj->NewTask(kScreenTaskFlags, &LobbyCreate, &LobbyRun, &LobbyClose, nullptr, nullptr);
  if (lobby->Client) {
    lobby->Client->RefreshGames();
    lobby->Client->RefreshPlayers();
  }
  TraceNew(kClassName, false);
  return gLanLobby;
}

void cLanLobby::Delete() {
  DeleteScreen(kClassName, gLanLobbyTask);
}

cLanLobby* cLanLobby::Current() {
  return gLanLobby;
}

engine::cTASK* cLanLobby::Task() {
  return gLanLobbyTask;
}

// The client is stopped before it is destroyed. The globals are cleared only when this object is
// the current lobby.
cLanLobby::~cLanLobby() {
  if (Client) {
    Client->Stop();
    DestroyLanLobbyClient(Client);
  }
  if (gLanLobby == this) {
    gLanLobby = nullptr;
    gLanLobbyTask = nullptr;
  }
}

// A linear search by host address and port. The pointer points into Games and goes stale when
// Games changes.
const sLanGameRecord* cLanLobby::ListedGame(const sockaddr_in& host) const {
  const auto found = std::find_if(Games.begin(), Games.end(),
                                  [&](const sLanGameRecord& game) { return SameAddress(game.Host, host); });
  return found == Games.end() ? nullptr : &*found;
}

// Finds are dropped while the game list is closed and for hosts already listed. GamesChanged grows
// by one for each change.
void cLanLobby::OnGameFound(const sLanGameRecord& game) {
  if (!GameListOpen || ListedGame(game.Host)) return;
  Games.push_back(game);
  ++GamesChanged;
}

void cLanLobby::OnGameGone(const sockaddr_in& host) {
  if (!GameListOpen) return;
  const auto found = std::find_if(Games.begin(), Games.end(),
                                  [&](const sLanGameRecord& game) { return SameAddress(game.Host, host); });
  if (found == Games.end()) return;
  Games.erase(found);
  ++GamesChanged;
}

// Absent players and addresses already listed are skipped. The name is copied up to the array's
// length, so it needs no terminator. PlayerNames and PlayerAddresses stay parallel.
void cLanLobby::OnPlayerFound(const sLanPlayerRecord& player) {
  if (!PlayerListOpen || !player.Present) return;
  const bool listed =
      std::any_of(PlayerAddresses.begin(), PlayerAddresses.end(),
                  [&](const sockaddr_in& address) { return SameAddress(address, player.Address); });
  if (listed) return;
  PlayerNames.emplace_back(player.Name, strnlen(player.Name, sizeof player.Name));
  PlayerAddresses.push_back(player.Address);
  ++PlayersChanged;
}

void cLanLobby::OnPlayerGone(const sockaddr_in& address) {
  if (!PlayerListOpen) return;
  // Programs on one machine share the address: the port tells them apart.
  const auto found = std::find_if(PlayerAddresses.begin(), PlayerAddresses.end(),
                                  [&](const sockaddr_in& listed) { return SameAddress(listed, address); });
  if (found == PlayerAddresses.end()) return;
  // The same index is erased from both parallel vectors, which keeps names matched with addresses.
  const auto index = found - PlayerAddresses.begin();
  PlayerAddresses.erase(found);
  PlayerNames.erase(PlayerNames.begin() + index);
  ++PlayersChanged;
}

// Lines are kept only while the chat is open; the first and third arguments are unused.
void cLanLobby::OnChat(int32_t, int32_t style, int32_t, const char* text) {
  if (!ChatOpen || !text) return;
  HeardLines.emplace_back(style, text);
}

void ResetLanLobby() {
  gMakeLanLobbyClient = nullptr;
  if (!gLanLobby) return;
  // The destructor clears gLanLobby and gLanLobbyTask; the task itself is left in the task list.
  delete gLanLobby;
}

}  // namespace client
