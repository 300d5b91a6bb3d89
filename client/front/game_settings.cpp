// The waiting room's game settings.
#include "client/front/game_settings.h"

#include <cstdio>

#include "client/front/room_panel_texts.h"
#include "client/map/map_preview.h"
#include "client/net/waiting_rooms.h"
#include "localserver/protocol/game_records.h"

namespace client {
namespace {

// The rules record carries the victory value in a signed byte: the slider stops where the byte does.
constexpr sSliderRange kCashRange{0, 2000000, 1000, 50000};
// The slider ranges of the four slider rows, returned by SliderRange.
constexpr sSliderRange kPointsRange{0, 200, 1, 5};
constexpr sSliderRange kVictoryValueRange{10, 127, 1, 5};
constexpr sSliderRange kFreezeRange{0, 60, 1, 5};

// Null for seats outside the scenario's slots, such as -1. Cash and points then read as 0, and
// writes to them are dropped.
sMapPlayerSlot* Slot(int32_t seat) {
  return seat >= 0 && seat < static_cast<int32_t>(kScenarioSlotCount)
             ? &gMapPreview.Scenario.PlayerSlots[seat]
             : nullptr;
}

// Values above INT32_MAX become INT32_MAX instead of turning negative: 0x80000000 gives
// 0x7FFFFFFF.
int32_t Clamped(uint32_t value) {
  return value > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(value);
}

// The format takes one int, and the text is cut to 63 bytes.
std::string Formatted(ePanelText format, int32_t value) {
  char text[64];
  std::snprintf(text, sizeof text, PanelText(format), value);
  return text;
}

}  // namespace

// The conditions for which ApplyVictoryChoice forces the game time to no limit.
bool VictoryNeedsNoTimeLimit(int32_t condition) {
  return condition == 3 || condition == 4 || condition == 5 || condition == 7;
}

// Most rows read the previewed map's scenario, and the seat matters only for cash and points.
// Travel mode and freeze time come from the room's rules, and unknown rows give 0.
int32_t SettingValue(const cWaitingRoom& room, int32_t seat, int32_t row) {
  const sMapScenario& scenario = gMapPreview.Scenario;
  const sMapPlayerSlot* slot = Slot(seat);
  switch (row) {
    case kRowGameType:
      return scenario.GameType;
    case kRowStartCash:
      return slot ? Clamped(slot->SlotCash) : 0;
    case kRowStartPoints:
      return slot ? Clamped(slot->SlotPoints) : 0;
    case kRowTravelMode:
      return room.Rules.StartVehicle;
    case kRowGameTime:
      return scenario.GameTimeIndex;
    case kRowVictory:
      return scenario.WinCondition;
    case kRowVictoryValue:
      return Clamped(scenario.FinishLaps);
    case kRowDifficulty:
      return scenario.Difficulty;
    case kRowFreezeTime:
      return room.Rules.FreezeSeconds;
    default:
      return 0;
  }
}

// Values are narrowed to each field's type, so callers keep them in range: 300 stored in a uint8_t
// field becomes 44. An unknown row or an invalid seat changes nothing.
void SetSetting(cWaitingRoom* room, int32_t seat, int32_t row, int32_t value) {
  sMapScenario& scenario = gMapPreview.Scenario;
  sMapPlayerSlot* slot = Slot(seat);
  switch (row) {
    case kRowGameType:
      scenario.GameType = static_cast<uint8_t>(value);
      break;
    case kRowStartCash:
      if (slot) slot->SlotCash = static_cast<uint32_t>(value);
      break;
    case kRowStartPoints:
      if (slot) slot->SlotPoints = static_cast<uint32_t>(value);
      break;
    case kRowTravelMode:
      room->Rules.StartVehicle = static_cast<int8_t>(value);
      break;
    case kRowGameTime:
      scenario.GameTimeIndex = static_cast<uint8_t>(value);
      break;
    case kRowVictory:
      scenario.WinCondition = static_cast<uint8_t>(value);
      break;
    case kRowVictoryValue:
      scenario.FinishLaps = static_cast<uint32_t>(value);
      break;
    case kRowDifficulty:
      scenario.Difficulty = static_cast<uint8_t>(value);
      break;
    case kRowFreezeTime:
      room->Rules.FreezeSeconds = value;
      break;
    default:
      break;
  }
}

// The victory row carries the target in its own text, so the value row shows nothing here and the
// target is not shown twice.
std::string InfoValueText(const cWaitingRoom& room, int32_t seat, int32_t row) {
  const int32_t value = SettingValue(room, seat, row);
  switch (row) {
    case kRowVictory: {
      const int32_t target = SettingValue(room, seat, kRowVictoryValue);
      if (value == kLevelVictory) return Formatted(ePanelText::kLevelVictoryFormat, target);
      if (value == kCountVictory) return Formatted(ePanelText::kCountVictoryFormat, target);
      return VictoryName(value);
    }
    case kRowVictoryValue:
      return "";
    default:
      return EditValueText(room, seat, row);
  }
}

std::string EditValueText(const cWaitingRoom& room, int32_t seat, int32_t row) {
  const int32_t value = SettingValue(room, seat, row);
  switch (row) {
    case kRowGameType:
      return GameTypeName(value);
    case kRowStartCash:
      return Formatted(ePanelText::kCashFormat, value);
    case kRowStartPoints:
      return Formatted(ePanelText::kPointsFormat, value);
    case kRowTravelMode:
      return TravelModeName(value);
    case kRowGameTime:
      return GameTimeName(value);
    case kRowVictory:
      return VictoryName(value);
    case kRowVictoryValue: {
      const int32_t condition = SettingValue(room, seat, kRowVictory);
      if (condition == kLevelVictory) return Formatted(ePanelText::kLevelFormat, value);
      if (condition == kCountVictory) return Formatted(ePanelText::kCountFormat, value);
      return "";
    }
    case kRowDifficulty:
      return DifficultyName(value);
    case kRowFreezeTime:
      return Formatted(ePanelText::kSecondsFormat, value);
    default:
      return "";
  }
}

// Works on seat 0. Moving away from a no-limit condition resets the time from kNoTimeLimit to
// index 0, so no limit is not left behind.
void ApplyVictoryChoice(cWaitingRoom* room, int32_t condition) {
  SetSetting(room, 0, kRowVictory, condition);
  if (VictoryNeedsNoTimeLimit(condition)) {
    SetSetting(room, 0, kRowGameTime, localserver::kNoTimeLimit);
  } else if (SettingValue(*room, 0, kRowGameTime) == localserver::kNoTimeLimit) {
    SetSetting(room, 0, kRowGameTime, 0);
  }
}

// Every value is read for seat 0, so the rules carry only the first slot's cash and points.
sRuleValues RuleValues(const cWaitingRoom& room) {
  sRuleValues values{};
  values.GameType = SettingValue(room, 0, kRowGameType);
  values.StartCash = SettingValue(room, 0, kRowStartCash);
  values.StartPoints = SettingValue(room, 0, kRowStartPoints);
  values.StartVehicle = SettingValue(room, 0, kRowTravelMode);
  values.TimeLimitIndex = SettingValue(room, 0, kRowGameTime);
  values.WinCondition = SettingValue(room, 0, kRowVictory);
  values.FinishLaps = SettingValue(room, 0, kRowVictoryValue);
  values.Difficulty = SettingValue(room, 0, kRowDifficulty);
  values.FreezeSeconds = SettingValue(room, 0, kRowFreezeTime);
  return values;
}

const sSliderRange* SliderRange(int32_t row) {
  switch (row) {
    case kRowStartCash:
      return &kCashRange;
    case kRowStartPoints:
      return &kPointsRange;
    case kRowVictoryValue:
      return &kVictoryValueRange;
    case kRowFreezeTime:
      return &kFreezeRange;
    default:
      return nullptr;
  }
}

}  // namespace client
