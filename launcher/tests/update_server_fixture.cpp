// The scripted loopback update server of the launcher's tests.
#include "launcher/tests/update_server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace launcher::testing {
namespace {

// Bounds every wait on a read or a send, so a launcher that goes silent makes the test fail after
// this long instead of hanging it.
constexpr int kWaitMs = 3000;

// Reads exactly `count` bytes within the bounded wait; false when the peer closes or is silent.
bool ReadExactly(int socket, std::string& into, size_t count) {
  // Each pass waits for readable data, then takes at most what is still owed (and at most 512
  // bytes), so one call can never read past the requested count into the next field; a short recv
  // just loops again.
  while (count > 0) {
    pollfd wait{socket, POLLIN, 0};
    if (::poll(&wait, 1, kWaitMs) != 1) return false;
    char buffer[512];
    const ssize_t got = ::recv(socket, buffer, std::min(count, sizeof buffer), 0);
    if (got <= 0) return false;
    // Bytes are appended, so the header, the name and the version build up one after another in
    // the same string.
    into.append(buffer, static_cast<size_t>(got));
    count -= static_cast<size_t>(got);
  }
  return true;
}

// Little-endian: the byte at `at` is the lowest. For bytes 01 02 00 00 the loop builds 0x00000201,
// which is 513. The caller must make sure four bytes exist from `at`.
int32_t IntAt(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return static_cast<int32_t>(value);
}

}  // namespace

// Lowest byte first, matching IntAt. For example, 258 becomes 02 01 00 00.
std::string WireInt(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  return {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
          static_cast<char>(bits >> 24)};
}

std::string WireSize(int32_t size) {
  return WireInt(size) + WireInt(size);
}

std::string WireFileName(const std::string& name) {
  // The length counts the trailing NUL, so "ab" goes out as 3, 'a', 'b', '\0'.
  return WireInt(static_cast<int32_t>(name.size() + 1)) + name + std::string(1, '\0');
}

ScriptedUpdateServer::ScriptedUpdateServer(Script script) : script_(std::move(script)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The zeroed address leaves port 0, so bind takes an ephemeral port and getsockname reads back
  // which one.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("cannot listen on loopback");
  }
  port_ = ntohs(address.sin_port);
  // The thread starts last, after listener_ and port_ are set, because Run reads them.
  thread_ = std::thread([this] { Run(); });
}

ScriptedUpdateServer::~ScriptedUpdateServer() {
  // Run sees stop_ within one 20 ms poll, but a Serve already under way finishes its bounded waits
  // first. Silent sockets are closed only after the join, once the server thread no longer adds to
  // silent_.
  stop_ = true;
  thread_.join();
  for (int socket : silent_) ::close(socket);
  ::close(listener_);
}

std::vector<ServerRequest> ScriptedUpdateServer::Requests() const {
  // Returns a copy under the lock, because the server thread appends while a test reads.
  std::lock_guard lock(mutex_);
  return requests_;
}

void ScriptedUpdateServer::Run() {
  while (!stop_) {
    pollfd wait{listener_, POLLIN, 0};
    // The short poll keeps the loop checking stop_.
    if (::poll(&wait, 1, 20) != 1) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // Counts every accepted connection, including one whose request turns out cut short.
    ++connections_;
    // Clients are served one at a time: the next accept waits until this one is answered or
    // parked.
    Serve(client);
  }
}

void ScriptedUpdateServer::Serve(int client) {
  ServerRequest request;
  std::string& bytes = request.bytes;
  // The header is the code, then the length of the game name with its NUL.
  bool whole = ReadExactly(client, bytes, 8);
  if (whole) {
    request.code = IntAt(bytes, 0);
    const int32_t length = IntAt(bytes, 4);
    // Only a length from 1 to 4096 is read. The name is then taken from offset 8 without its NUL,
    // so a length of 5 gives a four-character name.
    whole = length > 0 && length <= 4096 && ReadExactly(client, bytes, static_cast<size_t>(length));
    if (whole) request.gameName = bytes.substr(8, static_cast<size_t>(length - 1));
    // The news request (code 3) carries no version; the others end with four more bytes.
    if (whole && request.code != 3) {
      whole = ReadExactly(client, bytes, 4);
      // The version is the last four bytes read, just after the name.
      if (whole) request.version = IntAt(bytes, bytes.size() - 4);
    }
  }
  int index;
  {
    std::lock_guard lock(mutex_);
    // The zero-based index of this request among all requests, as passed to the script.
    index = static_cast<int>(requests_.size());
    requests_.push_back(request);
  }
  // A cut-short request is still recorded, but the script is not asked; the empty answer just
  // closes the connection. The script runs outside the lock.
  const std::optional<std::string> answer = whole ? script_(request, index) : std::string();
  if (!answer) {
    // Parked open until the destructor, so the launcher sees neither data nor a close.
    silent_.push_back(client);
    return;
  }
  size_t sent = 0;
  while (sent < answer->size()) {
    pollfd wait{client, POLLOUT, 0};
    if (::poll(&wait, 1, kWaitMs) != 1) break;
    // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE. A failed or timed-out
    // send stops the loop, and the socket is closed either way.
    const ssize_t n = ::send(client, answer->data() + sent, answer->size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  ::close(client);
}

}  // namespace launcher::testing
