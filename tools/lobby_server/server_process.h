// The built lobby_server program run in a scratch folder for the tests and benchmarks that speak to it out
// of process: started on a free loopback port, ended by SIGTERM.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lobby_server {

class cServerProcess {
 public:
  // Starts the program with these arguments after its port, account file and hash cost; Port() is 0 when it
  // ended or did not start listening by the tests' deadline (testing/test_deadline.h).
  cServerProcess(const std::string& program, const std::vector<std::string>& arguments);
  ~cServerProcess();
  cServerProcess(const cServerProcess&) = delete;
  cServerProcess& operator=(const cServerProcess&) = delete;

  uint16_t Port() const { return port_; }
  // A field of /proc/<pid>/status in kB (VmHWM, VmRSS), 0 when unknown.
  long StatusKb(const std::string& field) const;
  // Its standard error so far.
  std::string Log() const;
  // Ends the program with the signal and waits for it; its standard error.
  std::string Stop(int signal = SIGTERM);
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path log_;
  pid_t pid_ = -1;
  uint16_t port_ = 0;
};

}  // namespace lobby_server
