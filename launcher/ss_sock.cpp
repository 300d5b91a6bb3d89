// The launcher's TCP client socket over POSIX.
#include "launcher/ss_sock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace launcher {
namespace {

timeval ToTimeval(int milliseconds) {
  // Splits milliseconds into seconds and microseconds; for example, 2500 becomes {2, 500000}.
  return timeval{milliseconds / 1000, (milliseconds % 1000) * 1000};
}

}  // namespace

cSSSock::~cSSSock() {
  Close();
}

void cSSSock::Close() {
  // Resetting to -1 makes repeated calls harmless and lets the destructor run after a failed
  // Connect.
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

// Any earlier connection is closed first. The address goes through inet_pton only, with no name
// lookup.
void cSSSock::Connect(const std::string& address, int32_t port) {
  Close();
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  // Only the low 16 bits survive the casts, so 65616 (65536 + 80) connects to port 80.
  peer.sin_port = htons(static_cast<uint16_t>(static_cast<uint32_t>(port)));
  if (inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1) throw ENoConnect();
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket_ < 0) throw EBadSocket();
  // Connect without blocking, so that our time-out bounds it, then block again for the exchange.
  if (::connect(socket_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
    // A non-blocking connect normally reports EINPROGRESS; any other error fails at once.
    if (errno != EINPROGRESS) throw ENoConnect();
    pollfd wait{socket_, POLLOUT, 0};
    int ready;
    do {
      // An interrupted poll is retried with the full connectMs again.
      ready = ::poll(&wait, 1, timeouts_.connectMs);
    } while (ready < 0 && errno == EINTR);
    int error = 0;
    socklen_t length = sizeof error;
    // ready is 0 when the wait timed out; SO_ERROR holds the outcome of the pending connect.
    if (ready != 1 || ::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
      throw ENoConnect();
    }
  }
  const timeval send = ToTimeval(timeouts_.sendMs);
  const timeval receive = ToTimeval(timeouts_.receiveMs);
  // Clearing the status flags drops O_NONBLOCK, so Send and Recv block, each bounded by
  // SO_SNDTIMEO and SO_RCVTIMEO. A timed-out call fails and is raised as EBadSocket.
  if (::fcntl(socket_, F_SETFL, 0) != 0 ||
      ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send) != 0 ||
      ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &receive, sizeof receive) != 0) {
    throw EBadSocket();
  }
}

int cSSSock::Send(const void* bytes, int length) {
  ssize_t sent;
  do {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would
    // end the process.
    sent = ::send(socket_, bytes, static_cast<size_t>(length), MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0) throw EBadSocket();
  return static_cast<int>(sent);
}

int cSSSock::Recv(void* buffer, int length) {
  ssize_t received;
  do {
    received = ::recv(socket_, buffer, static_cast<size_t>(length), 0);
  } while (received < 0 && errno == EINTR);
  if (received < 0) throw EBadSocket();
  return static_cast<int>(received);
}

int cSSSock::SendAll(const void* bytes, int length) {
  const auto* at = static_cast<const char*>(bytes);
  int done = 0;
  while (done < length) {
    const int sent = Send(at + done, length - done);
    // A call that sends nothing stops the loop rather than spinning; the caller sees a short
    // count.
    if (sent == 0) break;
    done += sent;
  }
  return done;
}

int cSSSock::RecvAll(void* buffer, int length) {
  auto* at = static_cast<char*>(buffer);
  int done = 0;
  while (done < length) {
    const int received = Recv(at + done, length - done);
    // Zero means the peer closed, so the count so far is returned.
    if (received == 0) break;
    done += received;
  }
  return done;
}

void cSSSock::SendInt(int32_t value) {
  // Bytes are taken least significant first, whatever the host's order: 1 goes out as 01 00 00 00.
  const auto bits = static_cast<uint32_t>(value);
  const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                  static_cast<unsigned char>(bits >> 16),
                                  static_cast<unsigned char>(bits >> 24)};
  SendAll(bytes, 4);
}

void cSSSock::SendString(std::string_view text) {
  // The count includes the terminating NUL, so "abc" goes out as 4, then a, b, c and 0.
  SendInt(static_cast<int32_t>(text.size() + 1));
  SendAll(text.data(), static_cast<int>(text.size()));
  SendAll("", 1);
}

std::optional<int32_t> cSSSock::RecvInt() {
  unsigned char bytes[4] = {};
  // A value cut short by the peer's close is no value: read as 0 it would pass for an answer.
  if (RecvAll(bytes, 4) != 4) return std::nullopt;
  return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                              uint32_t{bytes[3]} << 24);
}

int32_t cSSSock::RecvSize() {
  const std::optional<int32_t> first = RecvInt();
  if (!first) return -1;
  const std::optional<int32_t> second = RecvInt();
  // Both copies must arrive and agree: 100 then 100 gives 100, and 100 then 101 gives -1, as does
  // a close after the first copy.
  return second == first ? *first : -1;
}

std::optional<std::string> cSSSock::RecvFileName() {
  const std::optional<int32_t> length = RecvInt();
  if (!length || *length < 1 || *length > kFileNameLimit) return std::nullopt;
  char name[kFileNameLimit] = {};
  if (RecvAll(name, *length) != *length) return std::nullopt;
  // The name ends at its first NUL, so a length of 6 holding "ab\0cd\0" gives "ab".
  const void* end = std::memchr(name, '\0', static_cast<size_t>(*length));
  if (end == nullptr) return std::nullopt;
  return std::string(name, static_cast<size_t>(static_cast<const char*>(end) - name));
}

}  // namespace launcher
