// The send layer's one record per message kind: a send writes only the fields it sets, the other bytes keep
// what the last send of the kind left (intended). A received room record is copied into the same record.
#pragma once

#include "localserver/protocol/game_records.h"

namespace client {

struct sSendRecords {
  localserver::sPlayerStat PlayerStat;
  localserver::sRoomCommand RoomCommand;
  localserver::sGameAction GameAction;
  localserver::sRoomRules RoomRules;
  localserver::sSeatInfo SeatInfo;
  localserver::sJoinGame JoinGame;
  localserver::sRoomChat RoomChat;
  localserver::sRoomSignal RoomSignal;
  localserver::sRelayMessage RelayMessage;
  localserver::sCreateGame CreateGame;
  localserver::sGameProperty GameProperty;
};

extern sSendRecords gSendRecords;

// Every record back to zeros (program start, tests).
void ResetSendRecords();

}  // namespace client
