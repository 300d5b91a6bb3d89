// The one way the rules send records: to the sender of the record being handled, to one seat or to all.
#pragma once

#include <cstdint>

namespace localserver {

enum class SendTarget : uint8_t { kSender, kSeat, kAll };

// A transport of the rules: the local library hands every record to its callback, a network host routes it.
class cServerSend {
 public:
  virtual ~cServerSend() = default;
  // The record is valid only during the call; seat is read for kSeat only.
  virtual void Send(SendTarget target, int seat, int16_t kind, const void* record) = 0;
};

// The transport in use; null sends nothing.
extern cServerSend* gServerSend;

template <class Record>
void SendToSender(const Record& record) {
  if (gServerSend) gServerSend->Send(SendTarget::kSender, -1, Record::kKind, &record);
}

template <class Record>
void SendToSeat(int seat, const Record& record) {
  if (gServerSend) gServerSend->Send(SendTarget::kSeat, seat, Record::kKind, &record);
}

template <class Record>
void SendToAll(const Record& record) {
  if (gServerSend) gServerSend->Send(SendTarget::kAll, -1, Record::kKind, &record);
}

}  // namespace localserver
