// The texts of the system menu's game information and of the options panel's songs, kept in Big5.
#pragma once

#include <cstddef>

namespace client {

enum class eSystemText : size_t {
  // The game information's labels, in their order on the dialog.
  kMapName,
  kMapTheme,
  kMapSize,
  kRoadCells,
  kLotCells,
  kPlayerLimit,
  kGameType,
  kStartCash,
  kStartPoints,
  kVehicle,
  kGameTime,
  kVictory,
  kDifficulty,
  kFreezeTime,
  kNewsDatabase,
  // Values.
  kSizeFormat,
  kCashFormat,
  kPointsFormat,
  kSecondsFormat,
  kTypeBusiness,
  kTypeBattle,
  kOnFoot,
  kMotorbike,
  kCar,
  kTime15,  // to kUnlimited, by time index
  kTime30,
  kTime45,
  kTime60,
  kTime90,
  kTime120,
  kTime180,
  kUnlimited,
  kVictoryRich,  // to kVictoryMaze, by victory condition
  kVictoryLand,
  kVictoryStock,
  kVictoryRunner,
  kVictoryInvincible,
  kVictoryWinner,
  kVictoryPrankster,
  kVictoryMaze,
  kEasy,
  kNormal,
  kHard,
  // The songs of tracks 2 to 19, then the title of no song.
  kFirstSong,
  kNoSong = kFirstSong + 18,
  kCount
};

const char* SystemText(eSystemText text);
inline eSystemText Offset(eSystemText first, size_t by) {
  return static_cast<eSystemText>(static_cast<size_t>(first) + by);
}

}  // namespace client
