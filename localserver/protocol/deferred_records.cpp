// Records held back while a heartbeat runs.
#include "localserver/protocol/deferred_records.h"

#include <deque>
#include <vector>

#include "localserver/protocol/message_dispatch.h"

namespace localserver {

namespace {

struct sWaitingRecord {
  int32_t key;
  int16_t kind;
  std::vector<uint8_t> bytes;
};

// gHolders counts the live cDeferredRecords, so nested holders share the one queue.
int gHolders = 0;
std::deque<sWaitingRecord> gWaiting;

}  // namespace

cDeferredRecords::cDeferredRecords() {
  ++gHolders;
}

cDeferredRecords::~cDeferredRecords() {
  // Only the last holder to end dispatches, and gHolders is already 0 then, so records arriving
  // during dispatch are not deferred again.
  if (--gHolders > 0) return;
  while (!gWaiting.empty()) {
    sWaitingRecord record = std::move(gWaiting.front());
    gWaiting.pop_front();
    DispatchClientRecord(record.key, record.kind, record.bytes.data());
  }
}

bool cDeferredRecords::Defer(int32_t key, int16_t kind, const uint8_t* record) {
  // The kind is the record's length; with no holder or a non-positive kind, the caller must
  // dispatch the record itself.
  if (gHolders == 0 || kind <= 0) return false;
  gWaiting.push_back({key, kind, std::vector<uint8_t>(record, record + kind)});
  return true;
}

}  // namespace localserver
