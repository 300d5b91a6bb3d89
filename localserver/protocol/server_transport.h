// The rules' transport: where records go, and how a player's game ends.
#pragma once

#include <cstdint>

namespace localserver {

enum class SendTarget : uint8_t { kSender, kSeat, kAll };

// What the rules need of a transport. The local library hands every record to its callback and ends the
// whole game when its one player leaves; a network host routes records and lets one connection go.
class cServerTransport {
 public:
  virtual ~cServerTransport() = default;
  // The record is valid only during the call; seat is read for kSeat only.
  virtual void Send(SendTarget target, int seat, int16_t kind, const void* record) = 0;
  // The player of connection key leaves: value -1 from the room, 0 at the end of a running game. May end or
  // replace the game.
  virtual void EndGame(int32_t key, int32_t value) = 0;
};

// The transport in use; null sends nothing and ends nothing.
extern cServerTransport* gServerTransport;

inline void EndGame(int32_t key, int32_t value) {
  if (gServerTransport) gServerTransport->EndGame(key, value);
}

template <class Record>
void SendToSender(const Record& record) {
  if (gServerTransport) gServerTransport->Send(SendTarget::kSender, -1, Record::kKind, &record);
}

template <class Record>
void SendToSeat(int seat, const Record& record) {
  if (gServerTransport) gServerTransport->Send(SendTarget::kSeat, seat, Record::kKind, &record);
}

template <class Record>
void SendToAll(const Record& record) {
  if (gServerTransport) gServerTransport->Send(SendTarget::kAll, -1, Record::kKind, &record);
}

}  // namespace localserver
