// One Internet game's own process: the LAN server program, started by exec with an argument vector in the
// folder that holds the maps, on a free port of loopback that it takes as it listens and tells the lobby
// (net/port_announcement.h); ended by SIGTERM, or SIGKILL when it does not, and killed by the system when
// the lobby ends in any way, a crash or SIGKILL among them.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "tools/lobby_server/announced_port.h"

namespace lobby_server {

// The program's name, looked for beside the lobby server.
constexpr const char* kGameServerName = "Zandor_Lan_Server";
// How long a process may take to end on SIGTERM.
constexpr int kGameStopMs = 5000;

class cGameProcess {
 public:
  // Starts program in folder for the game, serving on a port of 127.0.0.1 under its own instance name; null
  // with the reason in *error.
  static std::unique_ptr<cGameProcess> Start(const std::string& program, const std::string& folder,
                                             int32_t game, const std::string& instance, std::string* error);
  // A process still running is ended and waited for.
  ~cGameProcess();
  cGameProcess(const cGameProcess&) = delete;
  cGameProcess& operator=(const cGameProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // The port it tells once it listens.
  const std::shared_ptr<cAnnouncedPort>& Port() const { return port_; }
  // True once the process has ended (it is waited for here).
  bool Ended();
  // Its wait status once ended.
  int Status() const { return status_; }
  // Asks it to end (SIGTERM); Reap finishes the work.
  void Stop();
  // Ends it at once (SIGKILL), as one that stopped answering may heed no request; Reap finishes the work.
  void Kill();
  // True once a stopped process has ended; SIGKILL when it keeps running past kGameStopMs.
  bool Reap();

 private:
  cGameProcess(pid_t pid, std::shared_ptr<cAnnouncedPort> port) : pid_(pid), port_(std::move(port)) {}

  pid_t pid_;
  std::shared_ptr<cAnnouncedPort> port_;
  bool ended_ = false;
  int status_ = 0;
  std::chrono::steady_clock::time_point stopped_at_{};
};

// The folder the games run in: the one above the map folder (it holds MapData/ and the maps' themes and
// news); the current folder when there is no map folder.
std::string GameFolderOf(const std::string& mapFolder);

// The program beside the running lobby server (or the build tree's LAN server folder), empty when there is
// none.
std::string FindGameServer();

}  // namespace lobby_server
