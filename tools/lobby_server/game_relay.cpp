// The relay's thread: non-blocking sockets polled together with a wake-up, connects tried again while a
// game process starts, records cut by the network object's framing.
#include "tools/lobby_server/game_relay.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "net/lobby_protocol.h"
#include "net/record_framing.h"

namespace lobby_server {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// One connection to a game process. It is created, served and erased only on the relay's thread.
struct cGameRelay::sLink {
  std::shared_ptr<cAnnouncedPort> Port;
  int Fd = -1;
  bool Open = false;  // connected
  // The link is given up when it has no socket at this time.
  Clock::time_point Deadline;
  // The next connect is not tried before this time.
  Clock::time_point NextTry;
  // Framed bytes not yet sent, which may include a partly sent frame.
  std::vector<uint8_t> Out;
  net::cFrameDecoder Decoder{net::lobby::kGameRecordMax};

  ~sLink() {
    if (Fd >= 0) ::close(Fd);
  }
};

// The thread starts only if the eventfd was made, since its poll waits on that descriptor.
cGameRelay::cGameRelay(std::function<void()> wake)
    : wake_(std::move(wake)), wake_fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (wake_fd_ >= 0) thread_ = std::thread(&cGameRelay::Run, this);
}

// Sets stop_ under the lock and wakes the thread, then joins it before clearing links_, because
// links_ belongs to that thread.
cGameRelay::~cGameRelay() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  Notify();
  if (thread_.joinable()) thread_.join();
  links_.clear();
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

// The eventfd adds one to its counter, so several notifies before the thread reads it wake it only
// once.
void cGameRelay::Notify() {
  const uint64_t one = 1;
  if (wake_fd_ < 0) return;
  [[maybe_unused]] const ssize_t written = ::write(wake_fd_, &one, sizeof one);
}

// The id is handed out under the lock, so callers on any thread get distinct ids. The link itself
// is made when the relay's thread applies the command.
uint32_t cGameRelay::Open(std::shared_ptr<cAnnouncedPort> port) {
  uint32_t link = 0;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    link = next_link_++;
    commands_.push_back({sCommand::kOpen, link, std::move(port), {}});
  }
  Notify();
  return link;
}

// kind is the record's length in bytes. The frame header and the record are copied into one
// buffer, which the thread later appends to the link's Out.
void cGameRelay::Send(uint32_t link, const void* record, uint16_t kind) {
  if (kind == 0 || !record) return;
  std::vector<uint8_t> bytes(net::kFrameHeaderSize + kind);
  net::WriteFrameHeader(bytes.data(), kind);
  std::memcpy(bytes.data() + net::kFrameHeaderSize, record, kind);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    commands_.push_back({sCommand::kSend, link, 0, std::move(bytes)});
  }
  Notify();
}

void cGameRelay::Close(uint32_t link) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    commands_.push_back({sCommand::kClose, link, 0, {}});
  }
  Notify();
}

std::vector<cGameRelay::sArrival> cGameRelay::Take() {
  const std::lock_guard<std::mutex> lock(mutex_);
  // Hands over all arrivals and leaves the list empty.
  return std::exchange(arrivals_, {});
}

// An empty record tells the taker that the link is gone. wake_ runs outside the lock.
void cGameRelay::Arrive(uint32_t id, std::vector<uint8_t> record) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    arrivals_.push_back({id, std::move(record)});
  }
  if (wake_) wake_();
}

// Each pass applies queued commands, retries links that wait for a connect, polls, and then serves
// each ready socket.
void cGameRelay::Run() {
  for (;;) {
    std::vector<sCommand> commands;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
      commands.swap(commands_);
    }
    Apply(commands);
    // Links waiting for their process are tried again; one whose process tells no port, or that waited too
    // long, is gone.
    const auto now = Clock::now();
    bool waiting = false;
    for (auto it = links_.begin(); it != links_.end();) {
      sLink& link = *it->second;
      // A link with a socket, or one whose retry is not due, is kept. Otherwise TryConnect decides
      // whether to keep it.
      const bool possible = link.Fd >= 0 || now < link.NextTry || TryConnect(link);
      if (!possible || (link.Fd < 0 && now >= link.Deadline)) {
        Arrive(it->first, {});
        it = links_.erase(it);
        continue;
      }
      waiting = waiting || link.Fd < 0;
      ++it;
    }
    // Slot 0 is the wake-up. ids[i - 1] is the link behind waits[i].
    std::vector<pollfd> waits = {{wake_fd_, POLLIN, 0}};
    std::vector<uint32_t> ids;
    for (const auto& [id, link] : links_) {
      if (link->Fd < 0) continue;
      // POLLOUT is asked while connecting, to learn that the connect ended, and while bytes wait
      // in Out.
      const short events = !link->Open || !link->Out.empty() ? POLLIN | POLLOUT : POLLIN;
      waits.push_back({link->Fd, events, 0});
      ids.push_back(id);
    }
    // A timeout is set only while some link waits to connect, so that its retry comes.
    if (::poll(waits.data(), waits.size(), waiting ? kLinkRetryMs : -1) < 0 && errno != EINTR) return;
    if (waits[0].revents & POLLIN) {
      uint64_t count = 0;
      [[maybe_unused]] const ssize_t read = ::read(wake_fd_, &count, sizeof count);
    }
    for (size_t i = 1; i < waits.size(); ++i) {
      const auto found = links_.find(ids[i - 1]);
      if (found == links_.end() || waits[i].revents == 0) continue;
      if (!Serve(found->first, *found->second, waits[i].revents)) {
        Arrive(found->first, {});
        links_.erase(found);
      }
    }
  }
}

void cGameRelay::Apply(std::vector<sCommand>& commands) {
  for (sCommand& command : commands) {
    const auto found = links_.find(command.Link);
    switch (command.Kind) {
      case sCommand::kOpen: {
        auto link = std::make_unique<sLink>();
        link->Port = std::move(command.Port);
        link->Deadline = Clock::now() + std::chrono::milliseconds(kLinkConnectMs);
        TryConnect(*link);
        links_[command.Link] = std::move(link);
        break;
      }
      case sCommand::kSend:
        if (found == links_.end()) break;
        // Past kLinkQueueMax queued bytes the link is dropped and its end is reported.
        if (found->second->Out.size() + command.Bytes.size() > kLinkQueueMax) {
          Arrive(command.Link, {});
          links_.erase(found);
          break;
        }
        found->second->Out.insert(found->second->Out.end(), command.Bytes.begin(), command.Bytes.end());
        break;
      case sCommand::kClose:
        if (found == links_.end()) break;
        // The queued bytes get one try, without waiting, before the socket closes.
        if (found->second->Open && !found->second->Out.empty())
          ::send(found->second->Fd, found->second->Out.data(), found->second->Out.size(),
                 MSG_NOSIGNAL | MSG_DONTWAIT);
        links_.erase(found);
        break;
    }
  }
}

// A connect refused while the process is not yet listening is tried again after a short while; so is one
// whose process has not told its port yet. False when the process will never tell it.
bool cGameRelay::TryConnect(sLink& link) {
  // Set first, so every way out below waits a full interval before the next try.
  link.NextTry = Clock::now() + std::chrono::milliseconds(kLinkRetryMs);
  const uint16_t port = link.Port->Port();
  // No port yet: the link waits unless the process will never tell one.
  if (port == 0) return !link.Port->Failed();
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A non-blocking connect usually returns EINPROGRESS. Serve learns its result through SO_ERROR.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
      errno != EINPROGRESS) {
    ::close(fd);
    return true;
  }
  link.Fd = fd;
  link.Open = false;
  return true;
}

// False drops the link.
bool cGameRelay::Serve(uint32_t id, sLink& link, short events) {
  if (!link.Open) {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(link.Fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) {
      ::close(link.Fd);
      link.Fd = -1;
      // The socket is gone but the link stays, so Run retries it after NextTry until Deadline.
      return true;  // tried again until the deadline
    }
    if (!(events & POLLOUT)) return true;
    link.Open = true;
  }
  if ((events & POLLOUT) && !link.Out.empty()) {
    const ssize_t sent = ::send(link.Fd, link.Out.data(), link.Out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    // Only the bytes sent leave Out. The rest goes when POLLOUT comes again.
    if (sent > 0) link.Out.erase(link.Out.begin(), link.Out.begin() + sent);
  }
  if (!(events & (POLLIN | POLLHUP | POLLERR))) return true;
  uint8_t buffer[16384];
  const ssize_t got = ::recv(link.Fd, buffer, sizeof buffer, MSG_DONTWAIT);
  // The process closed the connection.
  if (got == 0) return false;
  if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  // The sink cannot capture anything, so the relay and the id reach it through the context
  // pointer.
  struct sFeed {
    cGameRelay* Relay;
    uint32_t Id;
  } feed{this, id};
  const auto sink = [](void* context, uint16_t kind, uint8_t* record) {
    auto* to = static_cast<sFeed*>(context);
    to->Relay->Arrive(to->Id, std::vector<uint8_t>(record, record + kind));
    return true;
  };
  // Each whole record the decoder cuts from the bytes arrives as its own entry. The decoder's
  // result decides whether the link stays.
  return link.Decoder.Feed(buffer, static_cast<size_t>(got), sink, &feed);
}

}  // namespace lobby_server
