// The Internet screens' state that the map list, map transfer and game-property answers fill, in its
// simplest form: the map-list screen, the game-creation screen, the game list and the pending game choice.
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

struct sInternetScreens {
  bool MapListOpen = false;
  std::vector<std::string> MapList;
  bool MapListReady = false;

  bool CreationOpen = false;
  std::array<uint8_t, 16> CreationDigest{};
  int32_t CreationState = 0;
  int32_t ExpectedSize = 0;
  std::string CreationMapName;
  int32_t ReplyStatus = 0;  // 2: the lobby refused the join

  bool GameListOpen = false;
  std::vector<sListedGame> Games;
  std::array<uint8_t, 16> ListDigest{};
  bool ListDigestReceived = false;

  // The map of the game chosen to join, downloaded when missing.
  bool ChoicePending = false;
  std::string ChoiceMapName;
  bool DownloadDone = false;
};

extern sInternetScreens gInternetScreens;

}  // namespace client
