// Loopback helpers for the network tests.
#include "net_fixture.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>

namespace net_test {

namespace {

// The time left until the deadline, in whole milliseconds (at least 1 while any is left).
int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = deadline - std::chrono::steady_clock::now();
  // Zero is returned only once the deadline has passed.
  if (left <= std::chrono::steady_clock::duration::zero()) return 0;
  // Rounding up keeps a fraction of a millisecond from reading as 0 and ending a wait early. For
  // example, 0.3 ms left gives 1.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}  // namespace

std::vector<uint8_t> Frame(const std::vector<uint8_t>& record) {
  // Written by hand, not by the library's framing writer.
  std::vector<uint8_t> bytes(2 + record.size());
  // The length is written as two little-endian bytes, so the record must be at most 65535 bytes.
  // For example, 300 becomes {44, 1}.
  bytes[0] = static_cast<uint8_t>(record.size());
  bytes[1] = static_cast<uint8_t>(record.size() >> 8);
  std::copy(record.begin(), record.end(), bytes.begin() + 2);
  return bytes;
}

std::vector<uint8_t> Pattern(size_t length, uint8_t seed) {
  std::vector<uint8_t> record(length);
  // Byte i is `seed + 7i + length` modulo 256. For length 3 and seed 2 that gives 5, 12, 19, so
  // records of different lengths or at different offsets differ.
  for (size_t i = 0; i < length; ++i) record[i] = static_cast<uint8_t>(seed + i * 7 + length);
  return record;
}

void cRawPeer::ShrinkReceiveBuffer() {
  const int size = 4096;
  ::setsockopt(socket_.Fd(), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

bool cRawPeer::ReadExactly(uint8_t* out, size_t size, int timeout_ms) {
  // One deadline covers all partial reads, and each `Receive` gets only the time that is left.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  size_t done = 0;
  while (done < size) {
    const int left = MillisecondsUntil(deadline);
    if (left == 0) return false;
    const ssize_t got = socket_.Receive(out + done, size - done, left);
    if (got < 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

bool cRawPeer::ReadRecord(std::vector<uint8_t>& record, int timeout_ms) {
  uint8_t header[2];
  if (!ReadExactly(header, 2, timeout_ms)) return false;
  // The length is little-endian: a header {3, 1} asks for 259 bytes. A length of 0 gives an empty
  // record at once, because the loop in `ReadExactly` never runs.
  record.resize(header[0] | header[1] << 8);
  return ReadExactly(record.data(), record.size(), timeout_ms);
}

bool cRawPeer::WaitClosed(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Incoming data is drained in 64 KiB reads until `Receive` reports a negative result, which is
  // taken as the close.
  std::vector<uint8_t> skipped(1 << 16);
  for (;;) {
    const int left = MillisecondsUntil(deadline);
    if (left == 0) return false;
    if (socket_.Receive(skipped.data(), skipped.size(), left) < 0) return true;
  }
}

bool cRecordingListener::OnPacket(uint32_t connection, uint32_t buffer) {
  int kind = 0;
  void* record = nullptr;
  Event event{Event::kPacket, connection, 0, {}};
  // The buffer's kind is used as the record's byte length.
  if (TraxelGetBuffer(buffer, &kind, &record)) {
    const auto* bytes = static_cast<const uint8_t*>(record);
    event.record.assign(bytes, bytes + kind);
  } else {
    event.code = -1;  // the buffer was not readable: a fault the tests look for
  }
  events.push_back(event);
  // The event is already in `events` when `on_record` runs, so an answering handler sees it
  // counted.
  if (on_record) on_record(connection, event.record);
  return true;
}

size_t cRecordingListener::Count(Event::Type type) const {
  size_t count = 0;
  for (const Event& event : events) count += event.type == type;
  return count;
}

std::vector<std::vector<uint8_t>> cRecordingListener::Records() const {
  std::vector<std::vector<uint8_t>> records;
  for (const Event& event : events)
    if (event.type == Event::kPacket) records.push_back(event.record);
  return records;
}

bool PumpUntil(const std::vector<ITraxel*>& objects, const std::function<bool()>& done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Each round gives every object one `ProcessEvents` call with a 10 ms wait. `done` is checked
  // first, so it returns true without pumping when it already holds.
  const timeval wait{0, 10000};
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (ITraxel* object : objects) object->ProcessEvents(&wait);
  }
  return true;
}

}  // namespace net_test
