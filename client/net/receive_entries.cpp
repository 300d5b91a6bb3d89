// The routing of received records.
#include "client/net/receive_entries.h"

#include <cstring>

#include "client/net/game_actions.h"
#include "client/net/map_transfer.h"
#include "client/net/message_queue.h"
#include "client/net/room_handlers.h"
#include "client/world/game_world.h"
#include "localserver/protocol/game_records.h"

namespace client {
namespace {

using namespace localserver;

// The local server's actions that run at once, past what waits in the queue: save, close for a load, pause,
// resume and load.
bool RunsAtOnce(uint8_t code) {
  return code == kSaveGame || code == kCloseForLoad || code == kPauseGame || code == kResumeGame ||
         code == kLoadGame;
}

// The record is stamped with the current event stamp, and keepStamp 0 lets each queued record move
// the stamp on. Without a world the record is dropped.
void Queue(uint32_t kind, const void* record) {
  if (gGameWorld) QueueServerMessage(gGameWorld->EventStamp, static_cast<int32_t>(kind), record, 0);
}

}  // namespace

void ReceiveRecord(eTransport from, uint32_t kind, const void* record) {
  if (!record || kind == 0) return;
  // Lobby records are tried first by kind: the map-list announcement, game properties, and
  // anything over 150 bytes as map transfer. From other transports these kinds go to the switch.
  if (from == kTransportLobby) {
    if (kind == kMapListInfoKind) {
      OnMapListInfo(record);
      return;
    }
    if (kind == sGameProperty::kKind) {
      OnGameProperty(record);
      return;
    }
    if (kind > kMapTransferMinLength) {
      OnMapTransferData(record, kind);
      return;
    }
  }
  switch (kind) {
    case sPlayerStat::kKind:
    case sRelayMessage::kKind:
      Queue(kind, record);
      break;
    case sGameAction::kKind: {
      // The first byte is the action's code.
      const uint8_t code = *static_cast<const uint8_t*>(record);
      // Only the local server's actions of those codes skip the queue; the same codes from another
      // transport wait for their stamp.
      if (from == kTransportLocal && RunsAtOnce(code)) {
        sGameAction action;
        std::memcpy(&action, record, sizeof action);
        OnGameAction(action);
      } else {
        Queue(kind, record);
      }
      break;
    }
    case sCreateGame::kKind:
      OnCreateGameReply(record);
      break;
    case sJoinGame::kKind:
      OnJoinGameReply(record);
      break;
    case sRoomSignal::kKind:
      // A room signal from the LAN is ignored.
      if (from != kTransportLan) OnSeatLinkInfo(record);
      break;
    case sRoomChat::kKind:
      OnRoomChat(record);
      break;
    case sSeatInfo::kKind:
      OnSeatInfo(record);
      break;
    case sRoomCommand::kKind:
      OnRoomCommand(record);
      break;
    case sRoomRules::kKind:
      OnRoomRules(record);
      break;
    default:
      // Any kind not named here goes to the world.
      OnWorldMessage(kind, record);
      break;
  }
}

}  // namespace client
