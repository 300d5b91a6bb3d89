// One process per name: an abstract Unix socket held for the process's life. A later start sends the holder
// a short request ("raise", "close") instead of running.
#pragma once

#include <cerrno>
#include <string>

namespace platform {

class cSingleInstance {
 public:
  // Binds the abstract socket "@<name>"; a name longer than the address holds is cut.
  explicit cSingleInstance(const std::string& name);
  ~cSingleInstance();
  cSingleInstance(const cSingleInstance&) = delete;
  cSingleInstance& operator=(const cSingleInstance&) = delete;

  bool Held() const { return fd_ >= 0; }
  // Another process holds the name.
  bool Taken() const { return error_ == EADDRINUSE; }
  // The errno value of a failure, 0 when held.
  int Error() const { return error_; }
  // Readable when a request waits; -1 when not held.
  int Fd() const { return fd_; }

  // The next waiting request from a process of the same user, "" when none (it never waits for a connection;
  // a connected peer has a second to send). The peer's connection is closed once its request is read.
  std::string TakeRequest();
  // Hands request to the holder of name and waits (at most two seconds) until it has read it; false when
  // nothing holds the name.
  static bool SendRequest(const std::string& name, const std::string& request);
  // Hands request to the holder of name without waiting: it is read whenever the holder takes requests. False
  // when nothing holds the name or the holder has too many requests waiting.
  static bool PostRequest(const std::string& name, const std::string& request);

 private:
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace platform
