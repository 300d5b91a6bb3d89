// The record handed to OnPacket, named by a buffer handle for TraxelGetBuffer while the call lasts.
#pragma once

#include <cstdint>

namespace net {

class cRecordDelivery {
 public:
  cRecordDelivery(int kind, void* record);
  ~cRecordDelivery();
  cRecordDelivery(const cRecordDelivery&) = delete;
  cRecordDelivery& operator=(const cRecordDelivery&) = delete;

  uint32_t Buffer() const { return buffer_; }

  // The delivery of this buffer on this thread; false when none is running.
  static bool Find(uint32_t buffer, int* kind, void** record);

 private:
  uint32_t buffer_;
  int kind_;
  void* record_;
  cRecordDelivery* outer_;  // a delivery of another object that this one runs inside
};

}  // namespace net
