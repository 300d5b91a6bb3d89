// The LAN server program as the hosting player's game program runs it: found beside the game program,
// started on the LAN server's port and ended through its close request (or, one that this program started
// and that does not obey, by signals).
#pragma once

#include <chrono>
#include <string>

namespace client {

// The LAN server's port: ZANDOR_LAN_PORT as the server reads it, 8000 without it.
int LanServerPort();
// The program's path, "" when there is none beside the game program (or in its build tree).
std::string FindLanServerProgram();

// Ends a running server while the main loop goes on. The server is asked to close; one that this program
// started and that has not gone within the wait is ended (SIGTERM, then SIGKILL) and reaped. A server another
// program started is only asked.
class cLanServerClose {
 public:
  enum class eStep { kWaiting, kClosed, kFailed };
  // Asks the running server, if any, to close; the request is not waited for.
  cLanServerClose();
  // Looks once and never waits: kClosed once none runs and every server this program started has ended and
  // been reaped, kFailed when one still runs after the waits.
  eStep Step();

 private:
  enum class ePhase { kAsked, kTerminated, kKilled };
  // The servers of ours that run on, each sent the signal, and the wait for them begun.
  void Signal(int signal, ePhase next);

  ePhase phase_ = ePhase::kAsked;
  std::chrono::steady_clock::time_point since_;
  bool asked_ = false;
};

// Starts the server in the current folder and waits (at most half a minute) until it accepts connections on
// the port of the loopback or the given IPv4 address; false when it could not be started or never listened,
// or when another program already listens on the port.
bool StartLanServer(const std::string& program, int port);

}  // namespace client
