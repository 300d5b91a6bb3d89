// The Big5 texts of the waiting room's seat choice panels, game settings panels and the custom map list.
#pragma once

#include <cstdint>

namespace client {

enum class ePanelText {
  // The seat option panel's captions.
  kKickFromGame,
  kComputerPlayer,
  kCloseSeat,
  kClearSeat,
  kOpenSeat,
  kKickFromTeam,
  // The game settings' labels, in row order; the news database's is never shown.
  kGameTypeLabel,
  kStartCashLabel,
  kStartPointsLabel,
  kTravelModeLabel,
  kGameTimeLabel,
  kVictoryLabel,
  kDifficultyLabel,
  kFreezeTimeLabel,
  kNewsLabel,
  // Formats of the values (one %d each).
  kCashFormat,
  kPointsFormat,
  kSecondsFormat,
  kLevelFormat,
  kCountFormat,
  kLevelVictoryFormat,  // condition 3 with its value
  kCountVictoryFormat,  // condition 7 with its value
  // The custom map list.
  kStartGameTip,
  kBackTip,
  kMapRefused,
  kCount
};

const char* PanelText(ePanelText text);

// The names of a setting's values ("" outside their range).
constexpr int32_t kGameTypes = 2, kTravelModes = 3, kGameTimes = 8, kVictoryConditions = 8, kDifficulties = 3;
const char* GameTypeName(int32_t value);
const char* TravelModeName(int32_t value);
const char* GameTimeName(int32_t value);
const char* VictoryName(int32_t value);
const char* DifficultyName(int32_t value);

}  // namespace client
