// The Big5 texts of the Internet game creation and join, by name.
#pragma once

#include <cstdint>

namespace client {

enum class eInternetGameText {
  kComparingFiles,
  kConnecting,
  kMapMissingAsk,  // download the missing map?
  kMapDiffersAsk,  // download the server's copy over the local one?
  kRoomFull,
  kDownloading,  // printf format with the percentage
  kDownloadRefused,
  kDownloadDone,
  kNoGameInfo,
  kGameStarted,
  kAlreadyInGame,
  kServerBusy,
  kRequestRefused,
  kGameServerGone,      // the game's server ended or stopped answering
  kDownloadNotWritten,  // the map file could not be written
  kWaitBrokenOff,       // the player broke off the create or join
  kDownloadStalled,     // the download stopped coming
  kCount
};

const char* InternetGameText(eInternetGameText text);

// The message for the lobby's refusal of a create or a join (its code of net::lobby).
const char* LobbyRefusalText(int32_t refusal);

}  // namespace client
