// The ICMP echo probe.
#include "client/net/echo_probe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/clock.h"

namespace client {

namespace {

constexpr uint8_t kEchoRequestType = 8;
constexpr uint8_t kEchoReplyType = 0;
constexpr uint32_t kReplyBufferBytes = 1024;
constexpr uint32_t kIcmpHeaderBytes = 8;
constexpr uint32_t kStampBytes = 4;

class cSocket {
 public:
  explicit cSocket(int fd) : fd_(fd) {}
  ~cSocket() {
    if (fd_ >= 0) close(fd_);
  }
  cSocket(const cSocket&) = delete;
  cSocket& operator=(const cSocket&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

uint16_t InternetChecksum(const uint8_t* bytes, uint32_t size) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i + 1 < size; i += 2) {
    uint16_t word;
    std::memcpy(&word, bytes + i, 2);
    sum += word;
  }
  if (size & 1) sum += bytes[size - 1];
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

// Addresses a seat cannot have: none, the limited broadcast and multicast groups.
bool Reachable(in_addr address) {
  const uint32_t host = ntohl(address.s_addr);
  return host != 0 && host != 0xFFFFFFFF && (host >> 28) != 0xE;
}

}  // namespace

int32_t (*gPingAddress)(const char* dottedAddress) = nullptr;

int32_t MeasureRoundTrip(const char* dottedAddress) {
  return gPingAddress ? gPingAddress(dottedAddress) : PingAddress(dottedAddress);
}

int32_t ReadEchoReply(const uint8_t* reply, size_t size,
                      const std::array<uint8_t, kEchoRequestBytes>* request, uint32_t now) {
  if (size == 0) return kProbeShortReply;
  const size_t header = request ? 4u * (reply[0] & 0x0F) : 0;
  // The reply must hold the ICMP header and the time stamp the round trip is read from.
  if (size < header + kIcmpHeaderBytes + kStampBytes) return kProbeShortReply;
  const uint8_t* icmp = reply + header;
  if (request && size - header == request->size() && std::equal(request->begin(), request->end(), icmp))
    return kProbeOwnRequest;
  if (icmp[0] != kEchoReplyType) return kProbeNotAReply;
  // The echo socket's replies are its own whatever identifier the system gave the request.
  if (request && std::memcmp(icmp + 4, request->data() + 4, 2) != 0) return kProbeOtherIdentifier;
  uint32_t stamp;
  std::memcpy(&stamp, icmp + 8, 4);
  return static_cast<int32_t>(now - stamp);
}

std::array<uint8_t, kEchoRequestBytes> EchoRequest(uint16_t identifier, uint32_t timeStamp) {
  std::array<uint8_t, kEchoRequestBytes> request{};
  request[0] = kEchoRequestType;
  std::memcpy(&request[4], &identifier, 2);
  std::memcpy(&request[8], &timeStamp, 4);
  std::memset(&request[12], 'E', kEchoRequestBytes - 12);
  const uint16_t checksum = InternetChecksum(request.data(), kEchoRequestBytes);
  std::memcpy(&request[2], &checksum, 2);
  return request;
}

int32_t PingAddress(const char* dottedAddress) {
  sockaddr_in destination{};
  destination.sin_family = AF_INET;
  if (!dottedAddress || inet_pton(AF_INET, dottedAddress, &destination.sin_addr) != 1 ||
      !Reachable(destination.sin_addr))
    return kProbeSendFailed;
  // A raw socket as the design has it. Raw sockets are given only to privileged programs here, so where they
  // are refused the unprivileged echo socket measures instead (its replies come without the IP header, to
  // this socket only); -2 when neither is given.
  bool raw = true;
  int fd = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
  if (fd < 0) {
    raw = false;
    fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
  }
  const cSocket probe(fd);
  if (fd < 0) return kProbeNoSocket;
  const timeval timeout{kProbeTimeoutMs / 1000, 0};
  if (setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0) return kProbeNoReceiveTimeout;
  if (setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0) return kProbeNoSendTimeout;

  const uint16_t identifier = static_cast<uint16_t>(getpid());
  const uint32_t sent = platform::TimeMilliseconds();
  const auto request = EchoRequest(identifier, sent);
  if (sendto(fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&destination),
             sizeof destination) != static_cast<ssize_t>(request.size()))
    return errno == EAGAIN || errno == EWOULDBLOCK ? kProbeSendTimedOut : kProbeSendFailed;

  const uint32_t deadline = platform::TimeMilliseconds() + kProbeTimeoutMs;
  for (;;) {
    const int32_t wait = static_cast<int32_t>(deadline - platform::TimeMilliseconds());
    pollfd readable{fd, POLLIN, 0};
    if (wait <= 0 || poll(&readable, 1, wait) <= 0) return kProbeNoReply;
    uint8_t reply[kReplyBufferBytes];
    const ssize_t size = recv(fd, reply, sizeof reply, 0);
    if (size < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? kProbeNoReply : kProbeReceiveFailed;
    const int32_t result = ReadEchoReply(reply, static_cast<size_t>(size), raw ? &request : nullptr,
                                         platform::TimeMilliseconds());
    if (result != kProbeOwnRequest) return result;
  }
}

}  // namespace client
