// cSSSock: the launcher's TCP client socket, one per request, with the update protocol's wire encoding
// (32-bit little-endian integers, counted texts, doubled sizes, file names).
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace launcher {

class cSSSock {
 public:
  // The socket layer cannot be started or shut down. POSIX sockets need neither, so nothing here raises it;
  // it is kept so that callers catch the same three failures.
  struct ENoSocket : std::exception {
    const char* what() const noexcept override { return "socket layer unavailable"; }
  };
  // No socket can be made, or a send or receive failed (also by our time-out).
  struct EBadSocket : std::exception {
    const char* what() const noexcept override { return "socket error"; }
  };
  // The connection was refused, failed or timed out, or the address is not dotted IPv4.
  struct ENoConnect : std::exception {
    const char* what() const noexcept override { return "cannot connect"; }
  };

  struct Timeouts {
    int connectMs = 5000;
    int sendMs = 5000;
    int receiveMs = 10000;
  };

  // The largest file name, its NUL included.
  static constexpr int32_t kFileNameLimit = 256;

  explicit cSSSock(Timeouts timeouts) : timeouts_(timeouts) {}
  virtual ~cSSSock();
  cSSSock(const cSSSock&) = delete;
  cSSSock& operator=(const cSSSock&) = delete;

  // Port as the settings hold it: its low 16 bits are used, so -1 is port 65535.
  void Connect(const std::string& address, int32_t port);
  void Close();

  // One send or receive call each; EBadSocket on an error or time-out.
  int Send(const void* bytes, int length);
  int Recv(void* buffer, int length);
  // Until all is sent or a call sends nothing; the count sent.
  int SendAll(const void* bytes, int length);
  // Until the buffer is full or the peer closes; the count received.
  int RecvAll(void* buffer, int length);

  void SendInt(int32_t value);
  void SendString(std::string_view text);
  // nullopt when the peer closed before all four bytes came.
  std::optional<int32_t> RecvInt();
  // The size when both copies came and are equal, else -1.
  int32_t RecvSize();
  // A length n (1 to 256) and n bytes holding the name and its NUL; nullopt when the length is out of range,
  // the bytes are cut short or hold no NUL.
  std::optional<std::string> RecvFileName();

 private:
  Timeouts timeouts_;
  int socket_ = -1;
};

}  // namespace launcher
