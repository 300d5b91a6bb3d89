// Dispatch of client records by kind; the clock sync, ready mark and checked requests are handled here.
#include "localserver/protocol/message_dispatch.h"

#include <cstring>

#include "localserver/actions/game_actions.h"
#include "localserver/actions/transactions.h"
#include "localserver/cards/request_check.h"
#include "localserver/game/game_state.h"
#include "localserver/protocol/deferred_records.h"
#include "localserver/protocol/server_transport.h"
#include "localserver/protocol/stat_relay.h"
#include "localserver/room/waiting_room.h"

namespace localserver {

// The handlers compare it with 0 or 1 on each record, so it has to be set before the first record
// is dispatched.
int32_t gNetworkMode = 0;

namespace {

// Copies exactly sizeof(Record) bytes out of the byte buffer into an aligned object, so the buffer
// must hold at least that many bytes and Record must be copyable byte by byte.
template <class Record>
Record CopyRecord(const uint8_t* bytes) {
  Record record;
  std::memcpy(&record, bytes, sizeof(record));
  return record;
}

// In the local library only seat 0 is marked and nothing is sent. A host takes the seat from the
// record's first byte and drops a seat out of range or already marked, so each seat's mark is
// broadcast once: a second mark for seat 3 sends nothing.
void HandleReadyMark(uint8_t* record) {
  cGameState* game = gGameState;
  if (gNetworkMode == 0) {
    game->ReadyMark[0] = 1;
    return;
  }
  // Stored before the range check, so even a dropped seat number is kept here.
  game->ReadyRecord.Value = record[0];
  const uint8_t seat = record[0];
  if (seat >= kMaxSeats || game->ReadyMark[seat] == 1) return;
  game->ReadyMark[seat] = 1;
  SendToAll(*reinterpret_cast<sReadyMark*>(record));
}

// A network host stamps its game time into a marked record and answers every one.
void HandleClockSync(uint8_t* record) {
  // The copy only reads the code and clock; any stamp goes into the caller's buffer, which is what
  // is sent back.
  const sClockSync sync = CopyRecord<sClockSync>(record);
  if (gNetworkMode == 1) {
    if (sync.SyncCode >= sClockSync::kServerClockCode) {
      const int32_t now = static_cast<int32_t>(gGameState->Now());
      std::memcpy(record + offsetof(sClockSync, Clock), &now, sizeof(now));
    }
    SendToSender(*reinterpret_cast<sClockSync*>(record));
  } else if (sync.SyncCode < sClockSync::kServerClockCode) {
    SendToSender(*reinterpret_cast<sClockSync*>(record));
  } else {
    gGameState->ClockBase = static_cast<uint32_t>(sync.Clock);
  }
}

// The server's clock replaces the record's time in the caller's buffer before it is stored, so the
// check sees the server time. The transaction is applied only when the check returns 1 and a game
// still exists afterwards.
void HandleTransaction(uint8_t* record) {
  cGameState* game = gGameState;
  const int32_t now = static_cast<int32_t>(game->Now());
  std::memcpy(record + offsetof(sTransaction, Time), &now, sizeof(now));
  game->TransactionIn = CopyRecord<sTransaction>(record);
  if (ValidateRequest(kCheckTransaction) == 1 && gGameState) ApplyTransaction();
}

// The request is stored with the server time and a result of 1 before the check. If the check
// passes, the stored request, as the check left it, overwrites the caller's record and goes to
// every seat.
void HandleRequest19(uint8_t* record) {
  cGameState* game = gGameState;
  game->Request19 = CopyRecord<sCheckedRequest19>(record);
  game->Request19.Time = static_cast<int32_t>(game->Now());
  game->Request19Result = 1;
  if (ValidateRequest(kCheckBoardCommand) != 1 || !gGameState) return;
  std::memcpy(record, &gGameState->Request19, sizeof(sCheckedRequest19));
  SendToAll(*reinterpret_cast<sCheckedRequest19*>(record));
}

void HandleRequest7(uint8_t* record) {
  gGameState->Request7 = CopyRecord<sCheckedRequest7>(record);
  // Sent back whether dealt or not.
  ValidateRequest(kCheckStepCards);
  // gGameState is read again after the check; with no game nothing is sent.
  if (!gGameState) return;
  std::memcpy(record, &gGameState->Request7, sizeof(sCheckedRequest7));
  SendToAll(*reinterpret_cast<sCheckedRequest7*>(record));
}

}  // namespace

// A null record is dropped, and one taken by cDeferredRecords::Defer is not handled now. Kind 54
// is handled before the game check because it is the record that makes a game; every other kind
// needs one.
void DispatchClientRecord(int32_t key, int16_t kind, uint8_t* record) {
  if (!record || cDeferredRecords::Defer(key, kind, record)) return;
  if (kind == sCreateGame::kKind) {
    HandleCreateGame(CopyRecord<sCreateGame>(record));
    return;
  }
  if (!gGameState) return;
  switch (kind) {
    case sJoinGame::kKind:
      HandleJoinGame(key, CopyRecord<sJoinGame>(record));
      break;
    case sRoomSignal::kKind:
      IgnoreRoomSignal();
      break;
    case sRoomChat::kKind:
      EchoRoomChat(CopyRecord<sRoomChat>(record));
      break;
    case sSeatInfo::kKind:
      HandleSeatInfo(CopyRecord<sSeatInfo>(record));
      break;
    case sRoomCommand::kKind:
      HandleRoomCommand(key, CopyRecord<sRoomCommand>(record));
      break;
    case sRoomRules::kKind:
      HandleRoomRules(CopyRecord<sRoomRules>(record));
      break;
    case sPlayerStat::kKind:
      SetPlayerStat(CopyRecord<sPlayerStat>(record));
      break;
    case sRelayMessage::kKind:
      RelayToSeats(CopyRecord<sRelayMessage>(record));
      break;
    case sGameAction::kKind:
      HandleGameAction(key, CopyRecord<sGameAction>(record));
      break;
    // These four handlers get the raw buffer because they read single bytes of it or write the
    // server's values back into it.
    case sReadyMark::kKind:
      HandleReadyMark(record);
      break;
    case sTransaction::kKind:
      HandleTransaction(record);
      break;
    case sClockSync::kKind:
      HandleClockSync(record);
      break;
    case sCheckedRequest7::kKind:
      HandleRequest7(record);
      break;
    case sCheckedRequest19::kKind:
      HandleRequest19(record);
      break;
    default:
      break;
  }
}

}  // namespace localserver
