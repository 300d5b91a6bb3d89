// The server-list request over a blocking exchange with a time limit.
#include "net/server_list.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "net/record_framing.h"

namespace {

using namespace net::lobby;

// One budget covers the whole exchange. The connect, the answer's header and its body all share
// the single deadline set in Exchange.
constexpr int kTimeLimitMs = 2000;

// The last list given out, with its end mark.
std::vector<sServerEntry> gServerList(1);

// Owns a non-blocking socket and closes it on every return from Exchange. fd_ is negative when
// socket() failed.
class cSocket {
 public:
  cSocket() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
  ~cSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Fd() const { return fd_; }

 private:
  int fd_;
};

using Clock = std::chrono::steady_clock;

// Waits for the events until the deadline (the wall's clock: the game's may be virtual); false on time-out
// or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    // The time left is recomputed each round, so a poll cut short by a signal waits only for what
    // remains.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd entry{fd, events, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(left));
    // A wake-up that reports only other events, such as an error or a hang-up, counts as failure.
    if (ready > 0) return (entry.revents & events) != 0;
    if (ready < 0 && errno != EINTR) return false;
  }
}

bool ReadExactly(int fd, uint8_t* bytes, size_t size, Clock::time_point deadline) {
  size_t done = 0;
  while (done < size) {
    if (!WaitFor(fd, POLLIN, deadline)) return false;
    const ssize_t got = ::recv(fd, bytes + done, size - done, 0);
    // Zero bytes means the peer closed before the full count arrived.
    if (got <= 0) {
      if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      return false;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

bool Exchange(const char* dottedAddress, uint16_t port, std::vector<uint8_t>* answer) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (!dottedAddress || ::inet_pton(AF_INET, dottedAddress, &address.sin_addr) != 1) return false;
  cSocket socket;
  if (socket.Fd() < 0) return false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kTimeLimitMs);
  // Because the socket is non-blocking, connect may return EINPROGRESS. Waiting for writability
  // and then reading SO_ERROR tells whether it succeeded.
  if (::connect(socket.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINPROGRESS || !WaitFor(socket.Fd(), POLLOUT, deadline)) return false;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket.Fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return false;
  }
  // The request is one framed record of length 1, whose only byte is the request code.
  uint8_t request[net::kFrameHeaderSize + 1];
  net::WriteFrameHeader(request, 1);
  request[net::kFrameHeaderSize] = kGetServerList;
  // MSG_NOSIGNAL makes a closed peer an error return instead of SIGPIPE. A short send on the
  // non-blocking socket also fails the exchange.
  if (::send(socket.Fd(), request, sizeof request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request))
    return false;
  uint8_t header[net::kFrameHeaderSize];
  if (!ReadExactly(socket.Fd(), header, sizeof header, deadline)) return false;
  // The header is read as the same little-endian length that WriteFrameHeader writes. A zero
  // length is refused before any resize.
  const size_t size = header[0] | (header[1] << 8);
  if (size == 0) return false;
  answer->resize(size);
  return ReadExactly(socket.Fd(), answer->data(), size, deadline);
}

}  // namespace

int GetServerList(const char* dottedAddress, uint16_t port, const sServerEntry** list) {
  // The list is reset to the lone end mark first, so any failure below leaves an empty list.
  gServerList.assign(1, sServerEntry{});
  std::vector<uint8_t> answer;
  sChecked checked;
  if (Exchange(dottedAddress, port, &answer) && CheckEvent(answer.data(), answer.size(), &checked) &&
      checked.Code == kServerList) {
    // Bytes after the last whole entry are ignored.
    const size_t count = checked.TailSize / kServerEntryBytes;
    gServerList.assign(count + 1, sServerEntry{});
    for (size_t i = 0; i < count; ++i) {
      gServerList[i] = View<sServerEntry>(answer.data() + checked.TailAt + i * kServerEntryBytes);
      // A terminator is forced into each copied name.
      gServerList[i].Name[sizeof gServerList[i].Name - 1] = 0;
    }
  }
  // The pointer stays valid until the next call reassigns gServerList.
  if (list) *list = gServerList.data();
  // Counts up to the first entry with an empty name or a zero address. A received entry like that
  // therefore shortens the list, and the end mark at index count always stops the walk.
  int count = 0;
  while (gServerList[count].Name[0] != 0 && gServerList[count].Address != 0) ++count;
  return count;
}
