// The Internet screens' state that the map list and game-property answers fill, in its simplest form: the
// map-list screen, the game-creation screen and the game list (a map's download is map_download.h's).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace client {

struct sListedGame {
  int32_t GameId = 0;
  std::array<uint8_t, 2> Values{};
  int32_t Shown = 0;  // times the row was shown again
};

// The creation task's state after the server could not tell a game's details: the task closes.
constexpr int32_t kCreationUnanswered = 90;

struct sInternetScreens {
  bool MapListOpen = false;
  std::vector<std::string> MapList;
  bool MapListReady = false;

  bool CreationOpen = false;
  std::array<uint8_t, 16> CreationDigest{};
  int32_t CreationState = 0;
  std::string CreationMapName;
  // -1 awaited, 1 the seat granted, 2 the lobby refused the join or the room is full.
  int32_t ReplyStatus = 0;
  // The lobby's refusal of the join (net::lobby's code), 0 when the game's own server answered.
  int32_t JoinRefusal = 0;

  bool GameListOpen = false;
  std::vector<sListedGame> Games;
  std::array<uint8_t, 16> ListDigest{};
  bool ListDigestReceived = false;
};

extern sInternetScreens gInternetScreens;

// Ends the running creation or join task with a message the player closes; nothing without a task.
void EndCreation(const char* message);

}  // namespace client
