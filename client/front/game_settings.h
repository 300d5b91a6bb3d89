// The nine game settings of a waiting room as its settings panels read, show and change them: five in the map
// preview's scenario, the seat's starting money in the scenario's seat slots, the travel mode and freeze time
// in the room.
#pragma once

#include <cstdint>
#include <string>

#include "client/net/room_sends.h"
#include "localserver/protocol/game_records.h"

namespace client {

class cWaitingRoom;

enum eSettingRow : int32_t {
  kRowGameType,
  kRowStartCash,
  kRowStartPoints,
  kRowTravelMode,
  kRowGameTime,
  kRowVictory,
  kRowVictoryValue,
  kRowDifficulty,
  kRowFreezeTime,
  kSettingRows
};

// The victory conditions that play to a target without a time limit (localserver::kNoTimeLimit).
constexpr int32_t kLevelVictory = 3;
constexpr int32_t kCountVictory = 7;
// Conditions 3, 4, 5 and 7 play without a time limit; the others need one.
bool VictoryNeedsNoTimeLimit(int32_t condition);

// A setting's value; the seat's starting money for the rows of cash and points.
int32_t SettingValue(const cWaitingRoom& room, int32_t seat, int32_t row);
void SetSetting(cWaitingRoom* room, int32_t seat, int32_t row, int32_t value);

// The value as the game information panel shows it (condition 3 and 7 with their value) and as the game edit
// panel shows it (the plain name; the victory value as a level or a count, "" for other conditions).
std::string InfoValueText(const cWaitingRoom& room, int32_t seat, int32_t row);
std::string EditValueText(const cWaitingRoom& room, int32_t seat, int32_t row);

// A choice of the victory condition: the game time follows it (none for 3, 4, 5 and 7; a time limit of 15
// minutes in place of none for the others).
void ApplyVictoryChoice(cWaitingRoom* room, int32_t condition);

// The settings as the rules record carries them: the host's seat (0) gives the money.
sRuleValues RuleValues(const cWaitingRoom& room);

// The slider rows' ranges: minimum, maximum, step and page step.
struct sSliderRange {
  int32_t Minimum, Maximum, Step, PageStep;
};
// The slider of a row, or null for a row of options.
const sSliderRange* SliderRange(int32_t row);

}  // namespace client
