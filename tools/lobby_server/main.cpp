// The lobby server program: serves until SIGINT or SIGTERM, then ends its games' processes and prints its
// request times.
#include <arpa/inet.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/lobby_server/lobby_server.h"

namespace {

// Written only by the stop handler and read by the serve loop, hence sig_atomic_t and volatile.
volatile std::sig_atomic_t gStop = 0;
// Points at the server only between a successful Start and the end of serving, so the handlers
// reach no server outside that span.
lobby_server::cLobbyServer* gServer = nullptr;

void OnStopSignal(int) {
  gStop = 1;
  if (gServer) gServer->Wake();
}

// A game's process ended: the server looks at once.
void OnChildSignal(int) {
  if (gServer) gServer->Wake();
}

}  // namespace

int main(int argc, char** argv) {
  // Exit status 2 for bad arguments, printed with the usage; 1 when the server cannot start.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  lobby_server::sSettings settings;
  std::string error;
  if (!lobby_server::ParseSettings(arguments, &settings, &error)) {
    std::fprintf(stderr, "lobby_server: %s\n%s", error.c_str(), lobby_server::SettingsUsage().c_str());
    return 2;
  }
  lobby_server::cLobbyServer server;
  if (!server.Start(settings, &error)) {
    std::fprintf(stderr, "lobby_server: %s\n", error.c_str());
    return 1;
  }
  gServer = &server;
  // Handlers are installed only after gServer is set. SIGPIPE is ignored so that writing to a
  // closed peer fails with an error instead of ending the process.
  std::signal(SIGINT, &OnStopSignal);
  std::signal(SIGTERM, &OnStopSignal);
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGCHLD, &OnChildSignal);
  char address[INET_ADDRSTRLEN] = "?";
  inet_ntop(AF_INET, &settings.Address.sin_addr, address, sizeof address);
  std::fprintf(stderr, "lobby_server: listening on %s:%u\n", address, server.Port());
  while (!gStop) server.Serve(500);
  // Printed once the loop ends on a stop signal; the average is guarded against zero requests.
  const auto& stats = server.Stats();
  std::fprintf(
      stderr, "lobby_server: %llu requests (%llu refused), %.1f us each on average, longest %.1f us\n",
      static_cast<unsigned long long>(stats.Requests), static_cast<unsigned long long>(stats.Refused),
      stats.Requests ? stats.Total.count() / 1000.0 / static_cast<double>(stats.Requests) : 0.0,
      stats.Longest.count() / 1000.0);
  gServer = nullptr;
  return 0;
}
