// Rules whose bodies come with the heartbeat, actions, checks and events; each does nothing yet.
#include "localserver/pending_rules.h"

// World loading happens in the start handshake of the heartbeat; not built yet.
void ServerHeartBeat() {}

void SetPlayerStat(const sPlayerStat&) {}

void RelayMessage(const sRelayMessage&) {}

void HandleGameAction(int32_t, const sGameAction&) {}

// Refuses every request until the request checks exist.
int ValidateRequest(int) {
  return 0;
}

void CarryOutTransaction(sTransaction*) {}

void SendLeaveNotices(int32_t) {}
