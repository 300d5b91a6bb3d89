// The LAN server's hooks: the one game's creation, joins, records, heartbeat and leaving, and the rules'
// sends.
#include "lanserver/lan_game_manager.h"

#include <array>
#include <cstring>
#include <new>

#include "lanserver/lan_server.h"
#include "lanserver/sender_checks.h"
#include "localserver/game/game_state.h"
#include "localserver/game/heartbeat.h"
#include "localserver/game/leave_game.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/message_dispatch.h"
#include "localserver/room/waiting_room.h"

namespace lanserver {

using namespace localserver;

_Game gGame{};
cGameState* gLanGameState = nullptr;

namespace {

constexpr uint32_t kHeartBeatInterval = 100;

// The largest record of a kind the server handles.
constexpr size_t kLargestRecord = sizeof(sGameProperty);

template <class Record>
Record View(const uint8_t* bytes) {
  Record record;
  std::memcpy(&record, bytes, sizeof(record));
  return record;
}

bool IsHandledKind(uint16_t kind) {
  switch (kind) {
    case sReadyMark::kKind:
    case sPlayerStat::kKind:
    case sCheckedRequest7::kKind:
    case sClockSync::kKind:
    case sTransaction::kKind:
    case sRoomCommand::kKind:
    case sCheckedRequest19::kKind:
    case sGameAction::kKind:
    case sRoomRules::kKind:
    case sSeatInfo::kKind:
    case sJoinGame::kKind:
    case sRoomChat::kKind:
    case sRoomSignal::kKind:
    case sRelayMessage::kKind:
    case sCreateGame::kKind:
      return true;
    default:
      return false;
  }
}

bool AnySeatTaken(const cGameState& game) {
  for (int32_t connected : game.SeatConnected) {
    if (connected == 1) return true;
  }
  return false;
}

// Sets the rules' game pointer to the LAN game's.
void UseLanGame() {
  gGameState = gLanGameState;
}

}  // namespace

cLanGameManager::~cLanGameManager() {
  if (!gLanGameState) return;
  UseLanGame();
  DestroyGameState();
  gLanGameState = nullptr;
}

void cLanGameManager::Send(SendTarget target, int seat, int16_t kind, const void* record) {
  const uint16_t length = static_cast<uint16_t>(kind);
  if (target == SendTarget::kSender) {
    if (sender_ != 0) SendOneGameClient(sender_, 0, record, length);
    return;
  }
  const cGameState* game = gGameState;
  if (target == SendTarget::kSeat && game && seat >= 0 && seat < kMaxSeats) {
    // A seat's order goes to its player; a computer player's to everybody; an empty seat's to nobody.
    if (game->SeatConnected[seat] == 1 && game->SeatKey[seat] != -1) {
      SendOneGameClient(static_cast<uint32_t>(game->SeatKey[seat]), 0, record, length);
      return;
    }
    const cPLAYER* player = game->Players[seat];
    if (!player || player->PlayerBlock.ComputerFlag != 1) return;
  }
  SendAllGameClient(gGame.Id, 0, record, length);
}

void cLanGameManager::EndGame(int32_t key, int32_t value) {
  server_->RemovePlayerByKey(key, value);
}

void cLanGameManager::OpenGame(const char* mapName, uint32_t creator) {
  gLanGameState = gGameState;
  gGame = _Game{};
  std::strncpy(gGame.Name, mapName, sizeof(gGame.Name) - 1);
  CreateGame(&gGame);
  SetGameHeartBeat(gGame.Id, kHeartBeatInterval);
  creator_ = creator;
}

int cLanGameManager::OnRemoveGame(uint32_t game) {
  RemoveGameHeartBeat(game);
  UseLanGame();
  DestroyGameState();
  gLanGameState = nullptr;
  creator_ = 0;
  return 0;
}

void cLanGameManager::OnPlayerExitGame(uint32_t game, uint32_t player) {
  UseLanGame();
  if (!gGameState) return;
  const int32_t key = static_cast<int32_t>(player);
  const uint32_t generation = gGameState->Generation;
  switch (gGameState->Mode) {
    case kModeRoom:
      RemoveSeatByKey(key);
      break;
    case kModeRunning:
      LeaveRunningGame(key);
      if (_PlayerRecord* record = GetPlayerByInstance(player)) record->InPlay = 0;
      break;
    case kModeStarting:
      LeaveStartingGame(key);
      break;
    default:
      break;
  }
  if (GameIsCurrent(generation) && !AnySeatTaken(*gGameState)) RemoveGame(game);
}

void cLanGameManager::OnPlayerLogout(uint32_t player) {
  // A room that nobody joined ends with its creator's connection: it would refuse every other create.
  if (player != creator_ || !gLanGameState) return;
  creator_ = 0;
  UseLanGame();
  if (!AnySeatTaken(*gGameState)) RemoveGame(gGame.Id);
}

void cLanGameManager::OnGameHeartBeat(uint32_t) {
  UseLanGame();
  if (!gGameState || (gGameState->Mode != kModeRunning && gGameState->Mode != kModeStarting)) return;
  try {
    ServerHeartBeat();
  } catch (const std::bad_alloc&) {
    // The beat is lost, the game stays.
  }
}

void cLanGameManager::OnGamePacket(uint32_t player, const void* record, uint16_t length) {
  UseLanGame();
  if (!IsHandledKind(length) || !GetPlayerByInstance(player)) return;
  if (length != sCreateGame::kKind && !gGameState) return;
  // The rules may write into the record (kinds 7, 10, 17 and 19).
  std::array<uint8_t, kLargestRecord> bytes{};
  std::memcpy(bytes.data(), record, length);
  if (gGameState && !MaySend(*gGameState, player, length, bytes.data())) return;
  sender_ = player;
  try {
    switch (length) {
      case sCreateGame::kKind:
        HandleCreate(player, View<sCreateGame>(bytes.data()));
        break;
      case sJoinGame::kKind:
        HandleJoin(player, View<sJoinGame>(bytes.data()));
        break;
      case sRoomCommand::kKind:
        if (View<sRoomCommand>(bytes.data()).SubCode == kRoomClose) {
          HandleRoomClose(View<sRoomCommand>(bytes.data()));
          break;
        }
        [[fallthrough]];
      default:
        HandleRecord(player, length, bytes.data());
        break;
    }
  } catch (const std::bad_alloc&) {
    // Out of memory inside a handler: the record is dropped.
  }
  sender_ = 0;
}

void cLanGameManager::HandleCreate(uint32_t player, sCreateGame record) {
  if (record.Type != kCreateRoom && record.Type != kCreateFromSave) return;
  // One game at a time.
  if ((record.Type == kCreateRoom && record.Version != gClientVersion) || gLanGameState) {
    record.Type = kCreateFailed;
    SendToSender(record);
    return;
  }
  // A slot that cannot be read is answered with the refusal and leaves no game.
  HandleCreateGame(record);
  if (!gGameState) return;
  if (record.Type == kCreateRoom) {
    OpenGame(record.MapName, player);
    return;
  }
  // The slot's game runs at once, with its creator in seat 0 as a member of the manager's game.
  gGameState->SeatKey[0] = static_cast<int32_t>(player);
  OpenGame(gGameState->GameSettings.MapFile, player);
  gGame.Open = 0;
  AddPlayer(gGame.Id, player);
  creator_ = 0;
}

void cLanGameManager::HandleJoin(uint32_t player, sJoinGame record) {
  if (record.Type != kJoinRequest) return;
  if (record.Version != gClientVersion) {
    record.Type = kJoinWrongVersion;
    SendToSender(record);
    return;
  }
  // One seat per player.
  if (SeatOfPlayer(*gGameState, player) >= 0) {
    record.Type = kJoinRoomFull;
    SendToSender(record);
    return;
  }
  HandleJoinGame(static_cast<int32_t>(player), record);
  if (gGameState && SeatOfPlayer(*gGameState, player) >= 0) {
    AddPlayer(gGame.Id, player);
    creator_ = 0;
  }
}

void cLanGameManager::HandleRoomClose(const sRoomCommand& record) {
  if (gGameState->Mode != kModeRoom) return;
  SendToAll(record);
  EnumGamePlayers(gGame.Id, RemoveEnumeratedPlayer, nullptr);
}

void cLanGameManager::HandleRecord(uint32_t player, uint16_t kind, uint8_t* record) {
  const int32_t mode = gGameState->Mode;
  DispatchClientRecord(static_cast<int32_t>(player), static_cast<int16_t>(kind), record);
  // The manager's game is no longer open once the room has started it.
  if (mode == kModeRoom && gGameState && gGameState->Mode == kModeStarting) gGame.Open = 0;
}

}  // namespace lanserver
