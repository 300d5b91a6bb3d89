// The network object over non-blocking POSIX sockets and epoll, with a wake-up eventfd: a call serves only
// its ready connections, however many are held (the others cost a look at their write interest).
#include "net/traxel.h"

#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <memory>
#include <vector>

#include "net/record_delivery.h"
#include "net/traxel_connection.h"
#include "platform/clock.h"

namespace {

using net::cTraxelConnection;
using State = cTraxelConnection::State;

// Accepts taken in one call, so that a crowd at the door does not hold up the connections in the room.
constexpr int kAcceptsPerCall = 64;
// Records sent from inside a call are sent together at its end, or at once past this many bytes.
constexpr size_t kFlushAtBytes = 64u << 10;
// Bytes taken from a socket by one read.
constexpr size_t kReadChunk = 64u << 10;
// Ready sockets taken from epoll in one call; the rest stay ready for the next.
constexpr int kReadyPerCall = 256;
// The epoll tags of the wake-up and the listening socket (never a connection's handle).
constexpr uint64_t kWakeTag = 0;
constexpr uint64_t kListenTag = UINT32_MAX;

// epoll's event bits in poll's terms.
short PollEvents(uint32_t events) {
  short revents = 0;
  if (events & EPOLLIN) revents |= POLLIN;
  if (events & EPOLLOUT) revents |= POLLOUT;
  if (events & EPOLLERR) revents |= POLLERR;
  if (events & EPOLLHUP) revents |= POLLHUP;
  return revents;
}

void SetNoDelay(int fd) {
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool IsIpv4(const sockaddr_in* address) {
  return address && address->sin_family == AF_INET;
}

int WaitMilliseconds(const timeval* wait) {
  if (!wait || wait->tv_sec < 0 || (wait->tv_sec == 0 && wait->tv_usec <= 0)) return 0;
  const long long ms = static_cast<long long>(wait->tv_sec) * 1000 + (wait->tv_usec + 999) / 1000;
  return static_cast<int>(std::min<long long>(ms, INT_MAX));
}

class cTraxel final : public ITraxel {
 public:
  explicit cTraxel(const TraxelLimits& limits)
      : limits_(limits),
        wake_fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
        epoll_fd_(::epoll_create1(EPOLL_CLOEXEC)),
        scratch_(kReadChunk),
        ready_(kReadyPerCall) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kWakeTag;
    if (wake_fd_ >= 0 && epoll_fd_ >= 0 && ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, wake_fd_, &event) != 0) {
      ::close(epoll_fd_);
      epoll_fd_ = -1;
    }
  }

  ~cTraxel() override {
    connections_.clear();
    if (listen_fd_ >= 0) ::close(listen_fd_);
    if (wake_fd_ >= 0) ::close(wake_fd_);
    if (epoll_fd_ >= 0) ::close(epoll_fd_);
  }

  int Listen(const sockaddr_in* address, INetAcceptListener* listener) override;
  int Connect(const sockaddr_in* address, INetEventListener* listener) override;
  int ProcessEvents(const timeval* wait) override;
  bool Send(uint32_t connection, int kind, const void* record, int flags) override;

  void Disconnect(uint32_t connection) override {
    if (cTraxelConnection* found = Find(connection)) found->closing = true;
  }

  void HoldReading(uint32_t connection, bool held) override {
    if (cTraxelConnection* found = Find(connection)) found->reading_held = held;
  }

  void Wake() override {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_fd_, &one, sizeof one);
  }

  uint16_t LocalPort() const override { return port_; }
  bool PeerAddress(uint32_t connection, sockaddr_in* address) const override;
  bool Made() const { return wake_fd_ >= 0 && epoll_fd_ >= 0; }

  TraxelUsage Usage() const override {
    TraxelUsage usage = usage_;
    usage.Connections = static_cast<uint32_t>(connections_.size());
    return usage;
  }

 private:
  // What one call delivers to a connection's listener while reading.
  struct Reading {
    cTraxel* object;
    cTraxelConnection* connection;
    int events;
    size_t records;  // handed over and worked on
  };

  cTraxelConnection* Find(uint32_t handle) {
    const auto found = connections_.find(handle);
    return found == connections_.end() ? nullptr : found->second.get();
  }
  uint32_t NewHandle();
  cTraxelConnection& Add(int fd, State state);
  void Watch(cTraxelConnection& connection);
  bool ReadPaused(const cTraxelConnection& connection) const;
  bool Flush(cTraxelConnection& connection);
  void Queue(cTraxelConnection& connection, uint16_t kind, const void* record);
  bool WorkPending() const;
  int PollTimeout(const timeval* wait) const;
  int Accept();
  int Serve(cTraxelConnection& connection, short revents);
  int Read(cTraxelConnection& connection);
  static bool Deliver(void* context, uint16_t kind, uint8_t* record);
  int EndConnections();

  TraxelLimits limits_;
  int wake_fd_;
  int epoll_fd_;
  int listen_fd_ = -1;
  uint16_t port_ = 0;
  INetAcceptListener* accept_listener_ = nullptr;
  uint32_t outgoing_ = 0;  // the connection that Connect opened
  uint32_t last_handle_ = 0;
  std::map<uint32_t, std::unique_ptr<cTraxelConnection>> connections_;
  bool in_call_ = false;          // inside ProcessEvents
  std::vector<uint8_t> scratch_;  // bytes read, decoded in place
  std::vector<epoll_event> ready_;
  size_t queued_total_ = 0;  // bytes waiting to be sent on every connection
  TraxelUsage usage_;
};

// Handles count up and skip 0, -1 and those still open, so that a stale handle names nothing for the
// next four billion connections.
uint32_t cTraxel::NewHandle() {
  do {
    ++last_handle_;
  } while (last_handle_ == 0 || last_handle_ == UINT32_MAX || connections_.count(last_handle_));
  return last_handle_;
}

cTraxelConnection& cTraxel::Add(int fd, State state) {
  const uint32_t handle = NewHandle();
  auto& slot = connections_[handle];
  slot = std::make_unique<cTraxelConnection>(handle, fd, state, limits_.MaxRecordLength);
  usage_.PeakConnections = std::max(usage_.PeakConnections, static_cast<uint32_t>(connections_.size()));
  Watch(*slot);
  return *slot;
}

// Asks epoll for writability only while there is something to send (or a connect to finish), and for
// readability unless the connection's reading is paused. A socket closed with its connection leaves epoll
// by itself.
void cTraxel::Watch(cTraxelConnection& connection) {
  const bool out = connection.state == State::kConnecting || connection.QueuedBytes() > 0;
  const uint32_t wanted = (ReadPaused(connection) ? 0u : EPOLLIN) | (out ? EPOLLOUT : 0u);
  if (connection.in_epoll && wanted == connection.watched) return;
  epoll_event event{};
  event.events = wanted;
  event.data.u64 = connection.Handle();
  const int operation = connection.in_epoll ? EPOLL_CTL_MOD : EPOLL_CTL_ADD;
  if (::epoll_ctl(epoll_fd_, operation, connection.Fd(), &event) == 0) {
    connection.in_epoll = true;
    connection.watched = wanted;
  } else if (connection.state == State::kConnecting) {
    connection.connect_error = errno;
  } else {
    connection.closing = true;
  }
}

// A peer that leaves its answers unread sends no more requests until they go, so that its requests cost
// neither time nor memory meanwhile; nor does one its listener holds.
bool cTraxel::ReadPaused(const cTraxelConnection& connection) const {
  if (connection.reading_held) return true;
  const size_t queued = connection.QueuedBytes();
  if (limits_.PauseReadingAtBytes != 0 && queued > limits_.PauseReadingAtBytes) return true;
  return limits_.MaxTotalQueuedBytes != 0 && queued_total_ > limits_.MaxTotalQueuedBytes && queued > 0;
}

bool cTraxel::Flush(cTraxelConnection& connection) {
  const size_t before = connection.QueuedBytes();
  const bool flushed = connection.Flush();
  queued_total_ -= before - connection.QueuedBytes();
  return flushed;
}

void cTraxel::Queue(cTraxelConnection& connection, uint16_t kind, const void* record) {
  connection.Queue(kind, record);
  queued_total_ += net::kFrameHeaderSize + kind;
  usage_.PeakQueuedBytes = std::max(usage_.PeakQueuedBytes, static_cast<uint32_t>(connection.QueuedBytes()));
  usage_.PeakTotalQueuedBytes = std::max(usage_.PeakTotalQueuedBytes,
                                         static_cast<uint32_t>(std::min<size_t>(queued_total_, UINT32_MAX)));
}

int cTraxel::Listen(const sockaddr_in* address, INetAcceptListener* listener) {
  if (!IsIpv4(address) || !listener) return -EINVAL;
  if (listen_fd_ >= 0) return -EISCONN;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -errno;
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(address), sizeof *address) != 0 ||
      ::listen(fd, SOMAXCONN) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
    const int error = errno;
    ::close(fd);
    return -error;
  }
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.u64 = kListenTag;
  if (::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &event) != 0) {
    const int error = errno;
    ::close(fd);
    return -error;
  }
  listen_fd_ = fd;
  port_ = ntohs(bound.sin_port);
  accept_listener_ = listener;
  return 0;
}

int cTraxel::Connect(const sockaddr_in* address, INetEventListener* listener) {
  if (!IsIpv4(address) || !listener) return -EINVAL;
  if (Find(outgoing_)) return -EISCONN;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -errno;
  SetNoDelay(fd);
  cTraxelConnection& connection = Add(fd, State::kConnecting);
  connection.listener = listener;
  connection.connect_started = platform::TimeMilliseconds();
  // A connect that ends at once, either way, is reported like any other in the next call.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(address), sizeof *address) != 0 && errno != EINPROGRESS)
    connection.connect_error = errno;
  outgoing_ = connection.Handle();
  return 0;
}

bool cTraxel::Send(uint32_t handle, int kind, const void* record, int flags) {
  if (kind < 1 || static_cast<uint32_t>(kind) > std::min(limits_.MaxRecordLength, net::kMaxFrameKind) ||
      !record)
    return false;
  cTraxelConnection* connection = Find(handle == 0 ? outgoing_ : handle);
  if (!connection || connection->closing) return false;
  const size_t framed = net::kFrameHeaderSize + static_cast<size_t>(kind);
  const bool overTotal =
      limits_.MaxTotalQueuedBytes != 0 &&
      queued_total_ + framed > limits_.MaxTotalQueuedBytes + limits_.MaxTotalQueuedBytes / 2;
  // While all of them hold too much, one past its share is first given what its socket takes: a peer that
  // reads keeps its place, and only those that hold the bytes are cut.
  if (overTotal && connection->QueuedBytes() > limits_.PauseReadingAtBytes &&
      connection->state == State::kOpen && !Flush(*connection)) {
    connection->closing = true;
    return false;
  }
  const size_t queued = connection->QueuedBytes();
  const bool holding = overTotal && queued > limits_.PauseReadingAtBytes;
  // A record it may miss is dropped rather than cutting it.
  if ((flags & kTraxelDroppable) && (queued > limits_.DropAtBytes || holding)) {
    ++usage_.DroppedRecords;
    return false;
  }
  if (queued + framed > limits_.MaxQueuedBytes || holding) {
    // A peer that does not read is cut rather than held without bound.
    connection->closing = true;
    return false;
  }
  Queue(*connection, static_cast<uint16_t>(kind), record);
  if (connection->state != State::kOpen) return true;
  if (in_call_ && connection->QueuedBytes() < kFlushAtBytes) return true;
  if (Flush(*connection)) return true;
  connection->closing = true;
  return false;
}

bool cTraxel::PeerAddress(uint32_t handle, sockaddr_in* address) const {
  const auto found = connections_.find(handle);
  if (found == connections_.end() || !address) return false;
  socklen_t length = sizeof *address;
  return ::getpeername(found->second->Fd(), reinterpret_cast<sockaddr*>(address), &length) == 0 &&
         address->sin_family == AF_INET;
}

bool cTraxel::WorkPending() const {
  for (const auto& [handle, connection] : connections_)
    if (connection->closing || connection->connect_error != 0) return true;
  return false;
}

int cTraxel::PollTimeout(const timeval* wait) const {
  int timeout = WaitMilliseconds(wait);
  if (timeout == 0 || WorkPending()) return 0;
  // A connect in progress must not outwait its time-out.
  const uint32_t now = platform::TimeMilliseconds();
  for (const auto& [handle, connection] : connections_) {
    if (connection->state != State::kConnecting) continue;
    const uint32_t elapsed = now - connection->connect_started;
    const uint32_t left = elapsed >= limits_.ConnectTimeout ? 0 : limits_.ConnectTimeout - elapsed;
    timeout = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(timeout), left));
  }
  return timeout;
}

int cTraxel::ProcessEvents(const timeval* wait) {
  if (in_call_) return -1;
  in_call_ = true;
  for (const auto& [handle, connection] : connections_) {
    if (!connection->closing) Watch(*connection);
  }
  int events = 0;
  const int ready = ::epoll_wait(epoll_fd_, ready_.data(), kReadyPerCall, PollTimeout(wait));
  for (int i = 0; i < ready; ++i) {
    const uint64_t tag = ready_[static_cast<size_t>(i)].data.u64;
    const short revents = PollEvents(ready_[static_cast<size_t>(i)].events);
    if (tag == kWakeTag) {
      uint64_t count = 0;
      [[maybe_unused]] const ssize_t read = ::read(wake_fd_, &count, sizeof count);
    } else if (tag == kListenTag) {
      events += Accept();
    } else if (cTraxelConnection* connection = Find(static_cast<uint32_t>(tag))) {
      events += Serve(*connection, revents);
    }
  }
  events += EndConnections();
  // Records sent by the listeners during the call go out together.
  for (const auto& [handle, connection] : connections_) {
    if (connection->state == State::kOpen && !connection->closing && !Flush(*connection))
      connection->closing = true;
  }
  in_call_ = false;
  return events;
}

int cTraxel::Accept() {
  int events = 0;
  for (int i = 0; i < kAcceptsPerCall; ++i) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      break;
    }
    if (connections_.size() >= limits_.MaxConnections) {
      ::close(fd);
      ++usage_.RefusedConnections;
      continue;
    }
    SetNoDelay(fd);
    if (limits_.SocketSendBytes != 0) {
      const int bytes = static_cast<int>(limits_.SocketSendBytes);
      ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    }
    cTraxelConnection& connection = Add(fd, State::kOpen);
    const uint32_t handle = connection.Handle();
    INetEventListener* listener = accept_listener_->OnNewConnection(handle);
    ++events;
    if (listener) {
      connection.listener = listener;
    } else {
      connections_.erase(handle);
      ++usage_.RefusedConnections;
    }
  }
  return events;
}

int cTraxel::Serve(cTraxelConnection& connection, short revents) {
  if (connection.closing) return 0;
  if (connection.state == State::kConnecting) {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(connection.Fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) {
      connection.connect_error = error;
      return 0;
    }
    if (!(revents & POLLOUT)) return 0;
    connection.state = State::kOpen;
    connection.listener->OnConnected(connection.Handle());
    return 1;
  }
  if ((revents & POLLOUT) && !Flush(connection)) {
    connection.closing = true;
    return 0;
  }
  if (!connection.reading_held && (revents & (POLLIN | POLLHUP | POLLERR))) return Read(connection);
  // A held connection whose socket failed or was shut both ways takes nothing more from its peer.
  if (revents & (POLLHUP | POLLERR)) connection.closing = true;
  return 0;
}

// Reads at most the read budget and the records of one call, so that a flood starves neither the other
// connections nor the caller. Past the records' cap the bytes are looked at first and only those of the
// records handed over are taken; the rest wait in the socket for the next call.
int cTraxel::Read(cTraxelConnection& connection) {
  Reading reading{this, &connection, 0, 0};
  size_t budget = limits_.ReadBudget;
  const size_t cap = limits_.RecordsPerCall == 0 ? SIZE_MAX : limits_.RecordsPerCall;
  while (budget > 0 && !connection.closing && !connection.reading_held && reading.records < cap) {
    size_t asked = std::min(budget, scratch_.size());
    if (cap != SIZE_MAX) {
      const ssize_t seen = ::recv(connection.Fd(), scratch_.data(), asked, MSG_PEEK);
      if (seen > 0)
        asked = connection.decoder.Span(scratch_.data(), static_cast<size_t>(seen), cap - reading.records);
    }
    const ssize_t got = ::recv(connection.Fd(), scratch_.data(), asked, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) connection.closing = true;
      break;
    }
    if (got == 0) {
      connection.peer_closed = true;
      break;
    }
    budget -= static_cast<size_t>(got);
    if (!connection.decoder.Feed(scratch_.data(), static_cast<size_t>(got), &cTraxel::Deliver, &reading))
      connection.closing = true;  // a record of no or too great a length: the stream cannot be trusted
    usage_.PeakHeldBytes =
        std::max(usage_.PeakHeldBytes, static_cast<uint32_t>(connection.decoder.HeldBytes()));
    if (static_cast<size_t>(got) < asked) break;
  }
  if (connection.peer_closed && !connection.closing) {
    // A record cut by the close is dropped.
    connection.listener->OnPeerShutdown(connection.Handle());
    ++reading.events;
    connection.closing = true;
  }
  return reading.events;
}

bool cTraxel::Deliver(void* context, uint16_t kind, uint8_t* record) {
  auto& reading = *static_cast<Reading*>(context);
  cTraxelConnection& connection = *reading.connection;
  if (connection.closing) return false;
  const net::cRecordDelivery delivery(kind, record);
  if (connection.listener->OnPacket(connection.Handle(), delivery.Buffer())) ++reading.records;
  ++reading.events;
  return !connection.closing;
}

// Ends the connections that failed to connect, timed out or were cut, with their last event.
int cTraxel::EndConnections() {
  int events = 0;
  const uint32_t now = platform::TimeMilliseconds();
  for (auto it = connections_.begin(); it != connections_.end();) {
    cTraxelConnection& connection = *it->second;
    const uint32_t handle = it->first;
    if (connection.state == State::kConnecting && connection.connect_error == 0 && !connection.closing &&
        now - connection.connect_started >= limits_.ConnectTimeout)
      connection.connect_error = ETIMEDOUT;
    if (connection.state == State::kConnecting && (connection.connect_error != 0 || connection.closing)) {
      const int error = connection.connect_error != 0 ? connection.connect_error : ECONNABORTED;
      INetEventListener* listener = connection.listener;
      queued_total_ -= connection.QueuedBytes();
      it = connections_.erase(it);
      listener->OnConnectFailed(error);
      ++events;
      continue;
    }
    if (connection.closing) {
      // A cut peer gets no more of what was queued for it.
      if (!connection.peer_closed) connection.ResetOnClose();
      queued_total_ -= connection.QueuedBytes();
      INetEventListener* listener = connection.listener;
      it = connections_.erase(it);
      listener->OnDisconnected(handle);
      ++events;
      continue;
    }
    ++it;
  }
  return events;
}

}  // namespace

ITraxel* CreateTraxel() {
  return CreateTraxel(TraxelLimits{});
}

ITraxel* CreateTraxel(const TraxelLimits& limits) {
  auto object = std::make_unique<cTraxel>(limits);
  return object->Made() ? object.release() : nullptr;
}

void DestroyTraxel(ITraxel* object) {
  delete object;
}
