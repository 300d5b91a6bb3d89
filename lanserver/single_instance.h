// One server per instance name: an abstract Unix socket held for the program's life, on which a close
// request ends the program.
#pragma once

#include <signal.h>

#include <cerrno>
#include <string>

namespace lanserver {

class cSingleInstance {
 public:
  // Binds the abstract socket "@<name>".
  explicit cSingleInstance(const std::string& name);
  ~cSingleInstance();
  cSingleInstance(const cSingleInstance&) = delete;
  cSingleInstance& operator=(const cSingleInstance&) = delete;

  bool Held() const { return fd_ >= 0; }
  // Another process holds the name.
  bool Taken() const { return error_ == EADDRINUSE; }
  // The errno value of a failure, 0 when held.
  int Error() const { return error_; }

  // Returns when one of the signals (blocked in every thread by the caller) arrives, or a process of the same
  // user connects and sends "close".
  void WaitForClose(const sigset_t& signals);

 private:
  bool ReadCloseRequest(int connection) const;

  int fd_ = -1;
  int error_ = 0;
};

}  // namespace lanserver
