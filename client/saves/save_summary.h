// The summary block at the head of a client save slot: what the slot lists show and what a game made from
// the slot starts with. Read alone by the slot dialogs, the saved-game list and the create reply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/world/game_world.h"
#include "client/world/save_slot_sizes.h"
#include "mapdoc/scenario_block.h"

namespace client {

constexpr int32_t kSummaryMark = 910;
constexpr int32_t kSummaryVersion = 1000;

#pragma pack(push, 1)
// The game's settings in the summary: the room's data and the start values the world took from the room.
struct sSummarySettings {
  sRoomData Room;
  int32_t StartSeed;
  int32_t StartVehicle;
  int32_t LocalSeat;
  // The room's rules the game runs by, when RoomRulesKept is 1 (0 in a save written before they were kept).
  localserver::sRoomRules RoomRules;
  int32_t RoomRulesKept;
  uint8_t Unused[kRoomSettingsBytes - sizeof(sRoomData) - 16 - sizeof(localserver::sRoomRules)];
};
static_assert(sizeof(sSummarySettings) == kRoomSettingsBytes);

struct sSaveSummary {
  // "<name> mm/dd/yy", zero-terminated.
  char Caption[kSummaryCaptionBytes];
  int32_t Character;
  int32_t Colour;
  int32_t Mark;     // 910
  int32_t Version;  // 1000
  uint8_t Settings[kRoomSettingsBytes];
  sWorldSeat Seats[kSeatCount];
  sMapScenario Scenario;
  int32_t DrawPile[kDrawPileCapacity];
  int32_t DrawPileCount;
  int32_t DrawPilePosition;
};
#pragma pack(pop)
static_assert(sizeof(sSaveSummary) == 83524);
static_assert(offsetof(sSaveSummary, Character) == 100 && offsetof(sSaveSummary, Mark) == 108);
static_assert(offsetof(sSaveSummary, Settings) == 116 && offsetof(sSaveSummary, Seats) == 400);
static_assert(offsetof(sSaveSummary, Scenario) == 880 && offsetof(sSaveSummary, DrawPile) == 82316);
static_assert(offsetof(sSaveSummary, DrawPileCount) == 83516);

// The summary last read or written.
extern sSaveSummary gSaveSummary;

// ".\Save\Savedata00<slot>.dat"; slot 0-9.
std::string SaveSlotFileName(int slot);

// The slot's summary into gSaveSummary: kSaved; else gSaveSummary is unchanged: kEmpty for a slot outside 0-9
// or without a file, kDamaged for a file whose summary cannot be read or was never written so.
eSlotSummary ReadSaveSlotState(int slot);
// The same, true for kSaved.
bool ReadSaveSlotSummary(int slot);

// The caption of a summary: the name, a blank and the date as mm/dd/yy.
std::string SummaryCaption(const char* name, int year, int month, int day);
// The summary of the running game, saved now (local time).
void FillSaveSummary(sSaveSummary* summary);
// False when a summary read from a file cannot be one that was written (marks, counts, texts).
bool SummaryLooksSound(const sSaveSummary& summary);
// A game made from a saved game takes the summary's scenario, settings, seats and draw pile.
void TakeSummaryIntoWorld(const sSaveSummary& summary);

void ResetSaveSummary();

}  // namespace client
