// The Internet lobby link and its event sink.
#include "client/net/internet_client_listener.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "client/core/shell_state.h"
#include "client/net/internet_game_texts.h"
#include "client/net/internet_link_hooks.h"
#include "client/net/internet_screens.h"
#include "client/net/map_download.h"
#include "client/net/receive_entries.h"
#include "client/net/transports.h"
#include "client/players/player_hooks.h"
#include "client/ui/screen_pattern.h"
#include "client/world/end_screen_modes.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "net/lobby_protocol.h"
#include "net/traxel.h"

namespace client {

sInternetLoginLink gInternetLoginLink;
std::vector<net::lobby::sServerEntry> gInternetServers;
cInternetClientListener* gInternetListener = nullptr;
// When set, this is used instead of CreateZandorLobbyClient to make the lobby client.
// ResetInternetLink clears it.
IZandorLobbyClient* (*gMakeLobbyClient)(ITraxel* network) = nullptr;

namespace {

using net::lobby::kGameVersion;
using net::lobby::kRefusedLockedOut;
using net::lobby::kRefusedLoggedIn;
using net::lobby::kRefusedServerBusy;
using net::lobby::kRefusedTooManyAccounts;
using net::lobby::kRefusedVersion;
using net::lobby::kRefusedWrongPassword;

// The network object handed to the client.
ITraxel* gInternetNetwork = nullptr;

void SetLoginState(int32_t state) {
  // The login result is written through the link's pointer; with no pointer set, the result is
  // dropped.
  if (gInternetLoginLink.LoginState) *gInternetLoginLink.LoginState = state;
}

void PumpRun(engine::cTASK*) {
  cInternetClientListener* listener = gInternetListener;
  // The task list's body for the pump task: it polls the lobby client only while the listener is
  // processing, and hands it WaitTime.
  if (g_pIClient && listener && listener->Processing) g_pIClient->ProcessEvents(&listener->WaitTime);
}

template <typename T>
void EraseAt(std::vector<T>& list, size_t index) {
  // The id and name lists run in parallel, so each pair is erased at the same index to keep them
  // aligned.
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

// The index of the first id, or -1.
ptrdiff_t IndexOf(const std::vector<int32_t>& ids, int32_t id) {
  const auto found = std::find(ids.begin(), ids.end(), id);
  return found == ids.end() ? -1 : found - ids.begin();
}

// The bytes with their end mark within the field, as a string.
std::string FieldText(const char* field, size_t size) {
  // Stops at the first zero byte or at size, so a full field without an end mark still yields its
  // text.
  return std::string(field, strnlen(field, size));
}

}  // namespace

cInternetClientListener::cInternetClientListener() {
  // The pump task is made only when the task list exists.
  if (engine::gTaskListObj) {
    PumpTask = engine::gTaskListObj->NewTask(0, nullptr, &PumpRun, nullptr, nullptr, nullptr);
    if (PumpTask) PumpTask->NewLayer();
  }
}

cInternetClientListener::~cInternetClientListener() {
  // The password is wiped before the object goes. The global pointer is cleared only when it
  // points at this listener.
  std::memset(Password, 0, sizeof Password);
  CloseScreenTask(PumpTask);
  PumpTask = nullptr;
  if (gInternetListener == this) gInternetListener = nullptr;
}

void cInternetClientListener::OnConnected() {
  DebugTrace("OnConnected!");
  // The version check comes right after connecting; login or account creation waits for its
  // success.
  if (g_pIClient) g_pIClient->CheckVersion(kGameVersion);
}

void cInternetClientListener::OnConnectFailed() {
  DebugTrace("OnConnectFailed!");
  Connected = 0;
  Processing = 0;
  SetLoginState(kLoginConnectFailed);
}

void cInternetClientListener::OnDisonnected() {
  DebugTrace("OnDisonnected!");
  if (gPlayerHooks.OpenEndScreen) gPlayerHooks.OpenEndScreen(kEndScreenDisconnected, -1);
}

void cInternetClientListener::OnNewPlayerSucceeded() {
  DebugTrace("OnNewPlayerSucceeded!");
}

// The lobby's busy, creation-quota and lock-out refusals get their own messages; any other is the name taken.
void cInternetClientListener::OnNewPlayerFailed(int32_t code, int32_t, const char*) {
  DebugTrace("OnNewPlayerFailed!");
  if (code == kRefusedServerBusy) {
    SetLoginState(kLoginServerBusy);
  } else if (code == kRefusedTooManyAccounts) {
    SetLoginState(kLoginTooManyAccounts);
  } else if (code == kRefusedLockedOut) {
    SetLoginState(kLoginLockedOut);
  } else {
    SetLoginState(kLoginNameTaken);
  }
}

void cInternetClientListener::OnDeletePlayerSucceeded() {
  DebugTrace("OnDeletePlayerSucceeded!");
}

void cInternetClientListener::OnDeletePlayerFailed(int32_t, int32_t, const char*) {
  DebugTrace("OnDeletePlayerFailed!");
}

void cInternetClientListener::OnLoginSucceeded(int32_t) {
  DebugTrace("OnLoginSucceeded!");
  SetLoginState(kLoginDone);
}

void cInternetClientListener::OnLoginFailed(uint16_t code, int32_t, const char*) {
  DebugTrace("OnLoginFailed!");
  // A code not listed here leaves the login state as it was.
  if (code == kRefusedLoggedIn) {
    SetLoginState(kLoginInUse);
  } else if (code == kRefusedWrongPassword) {
    SetLoginState(kLoginWrongPassword);
  } else if (code == kRefusedServerBusy) {
    // A full lobby would otherwise leave the player waiting on "connecting".
    SetLoginState(kLoginServerBusy);
  } else if (code == kRefusedLockedOut) {
    SetLoginState(kLoginLockedOut);
  }
}

void cInternetClientListener::OnCreateGameSucceeded() {
  DebugTrace("OnCreateGameSucceeded!");
  if (gInternetScreens.CreationOpen) gInternetScreens.CreationState = 5;
}

// Only a map the server lacks in the player's copy leads to the download offer; any other refusal is told
// as it is and ends the task.
void cInternetClientListener::OnCreateGameFailed(int32_t code, int32_t, const char*) {
  DebugTrace("OnCreateGameFailed!");
  if (!gInternetScreens.CreationOpen) return;
  if (code == net::lobby::kRefusedNoSuchMap) {
    gInternetScreens.CreationState = 20;
    return;
  }
  EndCreation(LobbyRefusalText(code));
}

void cInternetClientListener::OnJoinGameSucceeded() {
  DebugTrace("OnJoinGameSucceeded!");
}

void cInternetClientListener::OnJoinGameFailed(int32_t code, int32_t, const char*) {
  DebugTrace("OnJoinGameFailed!");
  if (!gInternetScreens.CreationOpen) return;
  // The refusal is stored for the creation screen to read, and only while that screen is open.
  gInternetScreens.ReplyStatus = 2;
  gInternetScreens.JoinRefusal = code;
}

// A record of the creation or join that the lobby could not act on (the game's server gone meanwhile): no
// answer to it will come, so the task ends with the refusal.
void cInternetClientListener::OnGeneralFailed(int32_t code, int32_t, const char*) {
  DebugTrace("OnGeneralFailed!");
  EndCreation(LobbyRefusalText(code));
}

void cInternetClientListener::OnPlayerEnterServer(int32_t playerId, const char* name, int32_t) {
  DebugTrace("OnPlayerEnterServer!");
  // A duplicate id is ignored, which keeps ServerPlayerIds and ServerPlayerNames one-to-one.
  if (IndexOf(ServerPlayerIds, playerId) >= 0) {
    DebugTrace("OnPlayerEnterServer but player already in server!");
    return;
  }
  ServerPlayerIds.push_back(playerId);
  ServerPlayerNames.emplace_back(FieldText(name, net::lobby::kNameBytes));
}

void cInternetClientListener::OnPlayerLeaveServer(int32_t playerId) {
  DebugTrace("OnPlayerLeaveServer!");
  const ptrdiff_t at = IndexOf(ServerPlayerIds, playerId);
  if (at < 0) return;
  EraseAt(ServerPlayerIds, static_cast<size_t>(at));
  EraseAt(ServerPlayerNames, static_cast<size_t>(at));
}

void cInternetClientListener::AddRoomPlayer(int32_t playerId, const char* alreadyTrace) {
  if (IndexOf(RoomPlayerIds, playerId) >= 0) {
    DebugTrace(alreadyTrace);
    return;
  }
  // The name is taken from ServerPlayerNames at the same index, so an id not known on the server
  // is dropped without a trace.
  const ptrdiff_t server = IndexOf(ServerPlayerIds, playerId);
  if (server < 0) return;
  RoomPlayerIds.push_back(playerId);
  RoomPlayerNames.push_back(ServerPlayerNames[static_cast<size_t>(server)]);
  if (gInternetLinkHooks.PlayerListChanged) gInternetLinkHooks.PlayerListChanged();
}

// Added as a room player only while no room has been entered (RoomId 0).
void cInternetClientListener::OnPlayerInGame(int32_t playerId, int32_t, int32_t) {
  DebugTrace("OnPlayerInGame!");
  // The same trace text as slot 14's, as the link has always written it.
  if (RoomId == 0) AddRoomPlayer(playerId, "OnPlayerEnterServer but player already in server!");
}

void cInternetClientListener::OnPlayerEnterGame(int32_t playerId, int32_t, int32_t) {
  DebugTrace("OnPlayerEnterGame!");
  AddRoomPlayer(playerId, "OnPlayerEnterGame but player already in server!");
}

void cInternetClientListener::OnPlayerLeaveGame(int32_t playerId) {
  DebugTrace("OnPlayerLeaveGame!");
  // The room lists change only while the hook says the list is open; otherwise
  // OnLeaveGameOrChannle clears them later.
  if (!gInternetLinkHooks.PlayerListOpen || !gInternetLinkHooks.PlayerListOpen()) return;
  const ptrdiff_t at = IndexOf(RoomPlayerIds, playerId);
  if (at >= 0) {
    EraseAt(RoomPlayerIds, static_cast<size_t>(at));
    EraseAt(RoomPlayerNames, static_cast<size_t>(at));
  }
  if (gInternetLinkHooks.PlayerListChanged) gInternetLinkHooks.PlayerListChanged();
}

void cInternetClientListener::OnEnterGameOrChannle(int32_t, int32_t roomId) {
  DebugTrace("OnEnterGameOrChannle!");
  RoomId = roomId;
}

// The players of the room left go with it: the lobby lists the next room's players as it is entered, and
// those who left a room while its list was closed would stay listed otherwise.
void cInternetClientListener::OnLeaveGameOrChannle() {
  DebugTrace("OnLeaveGameOrChannle!");
  RoomId = 0;
  RoomPlayerIds.clear();
  RoomPlayerNames.clear();
  if (gInternetLinkHooks.PlayerListChanged) gInternetLinkHooks.PlayerListChanged();
}

void cInternetClientListener::OnNewGame(int32_t, int32_t gameId, const char* name, uint16_t playerCount,
                                        uint16_t playerLimit, int32_t, const uint8_t* property) {
  DebugTrace("OnNewGame!");
  if (IndexOf(GameIds, gameId) >= 0) {
    DebugTrace("OnNewGame but game already in server!");
    return;
  }
  GameIds.push_back(gameId);
  GameNames.emplace_back(FieldText(name, net::lobby::kGameNameBytes));
  // property holds a 32-byte map-name field followed by a 16-byte digest. Each of the six parallel
  // game lists gets one entry.
  GameMaps.emplace_back(FieldText(reinterpret_cast<const char*>(property), 32));
  std::array<uint8_t, 16> digest{};
  std::memcpy(digest.data(), property + 32, digest.size());
  GameDigests.push_back(digest);
  GameLimits.push_back(playerLimit);
  // A reported count of 0 is stored as 1.
  GameCounts.push_back(playerCount == 0 ? 1 : playerCount);
  if (gInternetLinkHooks.GameListChanged) gInternetLinkHooks.GameListChanged();
}

void cInternetClientListener::OnDeleteGame(int32_t gameId) {
  DebugTrace("OnDeleteGame!");
  const ptrdiff_t at = IndexOf(GameIds, gameId);
  if (at < 0) {
    DebugTrace("OnDeleteGame but game isn't exist!");
    return;
  }
  const auto index = static_cast<size_t>(at);
  // All six game lists lose the same index, so they stay aligned.
  EraseAt(GameIds, index);
  EraseAt(GameNames, index);
  EraseAt(GameMaps, index);
  EraseAt(GameDigests, index);
  EraseAt(GameLimits, index);
  EraseAt(GameCounts, index);
  if (gInternetLinkHooks.GameListChanged) gInternetLinkHooks.GameListChanged();
}

void cInternetClientListener::OnNumOfPlayersInGameChange(int32_t, int32_t) {
  DebugTrace("OnNumOfPlayersInGameChange!");
}
void cInternetClientListener::OnNewMSG(int32_t) {
  DebugTrace("OnNewMSG!");
}
void cInternetClientListener::OnSEmote(int32_t, int32_t, int32_t, int32_t) {
  DebugTrace("OnSEmote!");
}
void cInternetClientListener::OnEmote(int32_t, int32_t, int32_t, int32_t) {
  DebugTrace("OnEmote!");
}
void cInternetClientListener::OnChangeNickName(int32_t, int32_t) {
  DebugTrace("OnChangeNickName!");
}
void cInternetClientListener::OnChangeProperty(int32_t, int32_t) {
  DebugTrace("OnChangeProperty!");
}
void cInternetClientListener::OnChangeProperty2(int32_t, int32_t) {
  DebugTrace("OnChangeProperty2!");
}
void cInternetClientListener::OnBroadCastGameMessage(int32_t, int32_t, int32_t) {
  DebugTrace("OnBroadCastGameMessage!");
}

void cInternetClientListener::OnChat(int32_t, int32_t length, const uint8_t* record) {
  DebugTrace("OnChat!");
  // The record's first byte goes to AddChatLine as its first argument, and the text follows within
  // length - 1 bytes. Records shorter than 2 bytes are dropped.
  if (length < 2 || !record || !gInternetLinkHooks.AddChatLine) return;
  const std::string text(reinterpret_cast<const char*>(record + 1),
                         strnlen(reinterpret_cast<const char*>(record + 1), static_cast<size_t>(length - 1)));
  gInternetLinkHooks.AddChatLine(record[0], text.c_str());
}

void cInternetClientListener::OnGameMessage(uint16_t kind, const void* record) {
  // Lobby game records go into the shared receive path tagged as the lobby transport.
  ReceiveRecord(kTransportLobby, kind, record);
}

void cInternetClientListener::OnServerMessage(int32_t, int32_t, int32_t) {
  DebugTrace("OnServerMessage!");
}
void cInternetClientListener::OnForceLeave() {
  DebugTrace("OnForceLeave!");
}
void cInternetClientListener::OnGrant() {
  DebugTrace("OnGrant!");
}

void cInternetClientListener::OnCheckVersionSucceeded() {
  DebugTrace("OnCheckVersionSucceeded!");
  if (!g_pIClient) return;
  // The NewAccount flag picks account creation over login; both use the stored account and
  // password.
  if (gInternetLoginLink.NewAccount && *gInternetLoginLink.NewAccount) {
    g_pIClient->NewPlayer(Account, Password);
  } else {
    g_pIClient->Login(Account, Password);
  }
}

void cInternetClientListener::OnCheckVersionFailed(uint16_t code, int32_t, const char*) {
  DebugTrace("OnCheckVersionFailed!");
  if (code == kRefusedVersion) SetLoginState(kLoginVersionRefused);
}

void CreateZandorInternetClient(int32_t serverIndex, const char* account, const char* password) {
  // Only one client exists at a time. A server index out of range leaves the port and address as
  // the listener was made with them.
  if (g_pIClient) {
    DebugTrace("Call CreateZandorInternetClient() but g_pIClient already exist!");
    return;
  }
  auto* listener = new (std::nothrow) cInternetClientListener;
  // An allocation failure returns without touching the login state.
  if (!listener) return;
  gInternetListener = listener;
  listener->ServerAddress.sin_family = AF_INET;
  if (serverIndex >= 0 && static_cast<size_t>(serverIndex) < gInternetServers.size()) {
    const net::lobby::sServerEntry& server = gInternetServers[static_cast<size_t>(serverIndex)];
    listener->ServerAddress.sin_port = server.Port;
    listener->ServerAddress.sin_addr.s_addr = server.Address;
  }
  net::lobby::CopyText(listener->Account, sizeof listener->Account, account);
  net::lobby::CopyText(listener->Password, sizeof listener->Password, password);
  listener->ServerIndex = serverIndex;
  gInternetNetwork = CreateTraxel();
  if (gInternetNetwork)
    g_pIClient =
        gMakeLobbyClient ? gMakeLobbyClient(gInternetNetwork) : CreateZandorLobbyClient(gInternetNetwork);
  if (!g_pIClient) {
    // Neither can be made: the attempt fails as a refused connection does.
    DestroyTraxel(gInternetNetwork);
    gInternetNetwork = nullptr;
    // Deleting the listener also clears gInternetListener through its destructor.
    delete listener;
    SetLoginState(kLoginConnectFailed);
    return;
  }
  g_pIClient->SetEventSink(listener);
  g_pIClient->Connect(&listener->ServerAddress);
  DebugTrace("Call CreateZandorInternetClient() !");
}

void DestroyZandorInternetClient(bool logOut) {
  if (!g_pIClient) {
    DebugTrace("Call DestroyZandorInternetClient() but g_pIClient isn't exist!");
    return;
  }
  // Logout and Disconnect are sent only when the listener is marked connected; the teardown below
  // runs either way.
  if (gInternetListener && gInternetListener->Connected) {
    if (logOut) g_pIClient->Logout();
    g_pIClient->Disconnect();
  }
  // A download cut off with the link leaves the old map.
  ResetMapDownload();
  // The network object goes first: the client was handed it.
  DestroyTraxel(gInternetNetwork);
  gInternetNetwork = nullptr;
  DestroyZandorLobbyClient(g_pIClient);
  // Deleting the listener also wipes its password and closes its pump task.
  delete gInternetListener;
  g_pIClient = nullptr;
  gInternetListener = nullptr;
  DebugTrace("Call DestroyZandorInternetClient() !");
}

void ResetInternetLink() {
  if (g_pIClient && gInternetListener) {
    gInternetListener->PumpTask = nullptr;  // left to the task list
    // With Connected cleared, DestroyZandorInternetClient sends no logout or disconnect.
    gInternetListener->Connected = 0;
    DestroyZandorInternetClient(false);
  }
  // The login link, the server list and the client factory return to their defaults even when no
  // client existed.
  gInternetLoginLink = {};
  gInternetServers.clear();
  gMakeLobbyClient = nullptr;
}

}  // namespace client
