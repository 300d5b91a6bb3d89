// Fuzzes the lobby server's request reader and handlers: the input is a run of requests from four
// connections (a byte choosing the connection, a 16-bit length, the record), handled by a server with its
// accounts in memory; nothing may crash, and a game never holds more players than its limit.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/lobby_server/lobby_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lobby_server::sSettings settings;
  settings.Address.sin_family = 0;  // no network: the requests come from here
  settings.AccountsPath = ":memory:";
  settings.HashCost = lobby_server::eHashCost::kMinimum;
  settings.LoginDelay = std::chrono::milliseconds(0);
  lobby_server::cLobbyServer server;
  std::string error;
  if (!server.Start(settings, &error)) std::abort();
  lobby_server::cSession* sessions[4];
  for (uint32_t i = 0; i < 4; ++i) sessions[i] = server.AddSession(i + 1);
  size_t at = 0;
  while (at + 3 <= size) {
    const uint32_t who = data[at] % 4;
    const size_t length = data[at + 1] | (data[at + 2] << 8);
    at += 3;
    if (length == 0 || length > size - at) break;
    server.HandleRequest(*sessions[who], data + at, length);
    server.Serve(0);  // the answers of account requests
    at += length;
  }
  if (server.LoggedInCount() > 4) std::abort();
  return 0;
}
