// The Big5 texts of the Internet game creation and join, by name.
#pragma once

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
  kCount
};

const char* InternetGameText(eInternetGameText text);

}  // namespace client
