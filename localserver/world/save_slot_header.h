// The header block of a server save slot, read alone when a game is made from the slot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "localserver/game/game_state.h"

namespace localserver {

#pragma pack(push, 1)

struct sSaveSlotHeader {
  int32_t Mark910;
  int32_t Mark1000;
  sGameSettings SavedSettings;
  sSeatRow SavedSeatRows[kMaxSeats];
  sMapScenario SavedScenario;
  int32_t DeckSeed;
  int32_t StepDeck[kStepDeckSize];  // -1 from StepDeckCount on
  int32_t StepDeckCount;
  int32_t StepDeckPos;
};

#pragma pack(pop)

static_assert(sizeof(sSaveSlotHeader) == 83420);
static_assert(offsetof(sSaveSlotHeader, SavedSettings) == 8);
static_assert(offsetof(sSaveSlotHeader, SavedSeatRows) == 292);
static_assert(offsetof(sSaveSlotHeader, SavedScenario) == 772);
static_assert(offsetof(sSaveSlotHeader, DeckSeed) == 82208);
static_assert(offsetof(sSaveSlotHeader, StepDeckCount) == 83412);

}  // namespace localserver
