// One connection of a network object.
#include "net/traxel_connection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace net {
namespace {

// The most an empty queue keeps of its buffer.
constexpr size_t kKeptCapacity = 16u << 10;

}  // namespace

cTraxelConnection::cTraxelConnection(uint32_t handle, int fd, State initial_state, uint32_t max_record_length)
    : state(initial_state), decoder(max_record_length), handle_(handle), fd_(fd) {}

cTraxelConnection::~cTraxelConnection() {
  ::close(fd_);
}

void cTraxelConnection::Queue(uint16_t kind, const void* record) {
  // Sent bytes are dropped from the front once they are most of the buffer.
  if (out_start_ > 0 && out_start_ >= out_.size() / 2) {
    out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(out_start_));
    out_start_ = 0;
  }
  uint8_t header[kFrameHeaderSize];
  WriteFrameHeader(header, kind);
  out_.insert(out_.end(), header, header + kFrameHeaderSize);
  const auto* bytes = static_cast<const uint8_t*>(record);
  out_.insert(out_.end(), bytes, bytes + kind);
}

void cTraxelConnection::ResetOnClose() {
  const linger reset{1, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}

bool cTraxelConnection::Flush() {
  while (QueuedBytes() > 0) {
    const ssize_t sent = ::send(fd_, out_.data() + out_start_, QueuedBytes(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    out_start_ += static_cast<size_t>(sent);
  }
  out_.clear();
  out_start_ = 0;
  // A large burst's buffer is given back: thousands of connections each keeping theirs would add up.
  if (out_.capacity() > kKeptCapacity) out_.shrink_to_fit();
  return true;
}

}  // namespace net
