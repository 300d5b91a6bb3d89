// Loopback helpers for the network tests.
#include "net_fixture.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace net_test {

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

uint16_t ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

std::vector<uint8_t> Frame(const std::vector<uint8_t>& record) {
  // Written by hand, not by the library's framing writer.
  std::vector<uint8_t> bytes(2 + record.size());
  bytes[0] = static_cast<uint8_t>(record.size());
  bytes[1] = static_cast<uint8_t>(record.size() >> 8);
  std::copy(record.begin(), record.end(), bytes.begin() + 2);
  return bytes;
}

std::vector<uint8_t> Pattern(size_t length, uint8_t seed) {
  std::vector<uint8_t> record(length);
  for (size_t i = 0; i < length; ++i) record[i] = static_cast<uint8_t>(seed + i * 7 + length);
  return record;
}

cRawPeer::cRawPeer(uint16_t port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = Loopback(port);
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) Close();
  const int on = 1;
  if (fd_ >= 0) ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

cRawPeer::~cRawPeer() {
  Close();
}

void cRawPeer::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void cRawPeer::ShrinkReceiveBuffer() {
  const int size = 4096;
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

bool cRawPeer::Write(const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t sent = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    done += static_cast<size_t>(sent);
  }
  return true;
}

bool cRawPeer::ReadExactly(uint8_t* out, size_t size, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  size_t done = 0;
  while (done < size) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd entry{fd_, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) return false;
    const ssize_t got = ::recv(fd_, out + done, size - done, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

bool cRawPeer::ReadRecord(std::vector<uint8_t>& record, int timeout_ms) {
  uint8_t header[2];
  if (!ReadExactly(header, 2, timeout_ms)) return false;
  record.resize(header[0] | header[1] << 8);
  return ReadExactly(record.data(), record.size(), timeout_ms);
}

bool cRawPeer::WaitClosed(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::vector<uint8_t> skipped(1 << 16);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd entry{fd_, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) return false;
    const ssize_t got = ::recv(fd_, skipped.data(), skipped.size(), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return true;
  }
}

bool cRecordingListener::OnPacket(uint32_t connection, uint32_t buffer) {
  int kind = 0;
  void* record = nullptr;
  Event event{Event::kPacket, connection, 0, {}};
  if (TraxelGetBuffer(buffer, &kind, &record)) {
    const auto* bytes = static_cast<const uint8_t*>(record);
    event.record.assign(bytes, bytes + kind);
  } else {
    event.code = -1;  // the buffer was not readable: a fault the tests look for
  }
  events.push_back(event);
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
  const timeval wait{0, 10000};
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (ITraxel* object : objects) object->ProcessEvents(&wait);
  }
  return true;
}

}  // namespace net_test
