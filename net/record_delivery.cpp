// The record handed to OnPacket and TraxelGetBuffer.
#include "net/record_delivery.h"

#include "net/traxel.h"

namespace net {
namespace {

// This is the innermost live delivery on this thread. Each delivery links to the one it
// interrupted through outer_, so they form a stack.
thread_local cRecordDelivery* tCurrent = nullptr;
thread_local uint32_t tLastBuffer = 0;

}  // namespace

cRecordDelivery::cRecordDelivery(int kind, void* record) : kind_(kind), record_(record), outer_(tCurrent) {
  // Buffer numbers rise per thread and skip 0 when they wrap, so no delivery ever holds 0.
  // Deliveries must end in reverse order of creation, since the destructor restores outer_.
  if (++tLastBuffer == 0) ++tLastBuffer;
  buffer_ = tLastBuffer;
  tCurrent = this;
}

cRecordDelivery::~cRecordDelivery() {
  tCurrent = outer_;
}

bool cRecordDelivery::Find(uint32_t buffer, int* kind, void** record) {
  // The search runs from the innermost delivery outward. On a miss, both outputs are set to 0 or
  // null.
  for (const cRecordDelivery* delivery = tCurrent; delivery; delivery = delivery->outer_) {
    if (delivery->buffer_ != buffer) continue;
    if (kind) *kind = delivery->kind_;
    if (record) *record = delivery->record_;
    return true;
  }
  if (kind) *kind = 0;
  if (record) *record = nullptr;
  return false;
}

}  // namespace net

bool TraxelGetBuffer(uint32_t buffer, int* kind, void** record) {
  return net::cRecordDelivery::Find(buffer, kind, record);
}
