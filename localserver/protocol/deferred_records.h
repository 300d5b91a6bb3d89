// Client records that arrive while a heartbeat runs (from inside the client callback) wait until the beat
// is over, so that no rule finds its game changed or gone under it.
#pragma once

#include <cstdint>

namespace localserver {

class cDeferredRecords {
 public:
  // The outermost holder dispatches the waiting records, in order, when it ends.
  cDeferredRecords();
  ~cDeferredRecords();
  cDeferredRecords(const cDeferredRecords&) = delete;
  cDeferredRecords& operator=(const cDeferredRecords&) = delete;

  // True when the record was kept to be dispatched later (a copy; the caller's record is not answered in
  // place).
  static bool Defer(int32_t key, int16_t kind, const uint8_t* record);
};

}  // namespace localserver
