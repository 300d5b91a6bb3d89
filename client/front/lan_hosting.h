// The task that sets a LAN game up: for a host it ends a LAN server still running, starts a new one,
// creates the room, joins it and announces the game; for a joiner it reaches the chosen game's server and
// joins. Then the LAN waiting room opens. A modal task under a kept-open message box.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <string>

#include "client/net/lan_server_program.h"

namespace client {

class cLanYarvonetToClientServer {
 public:
  static cLanYarvonetToClientServer* NewHost(const char* gameName, const char* mapName);
  // The join of the listed game hosted at that address (a zero record: none).
  static cLanYarvonetToClientServer* NewJoin(const sockaddr_in& host);
  static void Delete();
  static cLanYarvonetToClientServer* Current();

  int32_t Host = 0;
  std::string GameName;
  std::string MapName;
  // -1 while an answer is awaited.
  int32_t ReplyStatus = -1;
  int32_t State = 0;
  sockaddr_in ServerAddress{};
  int32_t ServerPort = 8000;
  char OwnAddress[16] = {};
  // The host's close of a server still running, while it goes on.
  std::optional<cLanServerClose> ServerClose;

  // One frame of the state machine.
  void Step();
};

// Forgets the task (tests, program exit).
void ResetLanHosting();

// The client version of the create and join requests.
constexpr int32_t kLanClientVersion = 2100;

}  // namespace client
