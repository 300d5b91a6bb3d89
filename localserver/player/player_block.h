// The player block: the part of a server player that seat templates, map files and saved games carry.
#pragma once

#include <cstddef>
#include <cstdint>

namespace localserver {

constexpr int kPlayerCardSlots = 14;
constexpr int kPlayerToolSlots = 14;
constexpr int kPlayerStepSlots = 3;

#pragma pack(push, 1)

// The vehicle a player rides (sPlayerBlock::Vehicle); the order counts: a higher one goes further.
enum : int32_t { kVehicleNone = 0, kVehicleMotorbike = 1, kVehicleCar = 2 };

struct sPlayerBlock {
  int32_t ComputerFlag;  // 1 computer-controlled
  char Name[16];
  int32_t Team;
  int32_t CharacterIndex;  // row of CharacterTable
  int32_t Colour;
  int32_t AssetsCache;
  int32_t Unread36[3];
  int32_t StockCost;
  int32_t Unread52[2];
  int32_t FramingPoints;
  int32_t FramingScore;
  int32_t Level;
  int32_t LevelSteps;
  int32_t Word76[2];
  int32_t Vehicle;  // kVehicle*
  int32_t Word88[2];
  int32_t Condition;  // -1 none
  int32_t ConditionEnd;
  int32_t God;  // slot of the god carried, -1 none
  int32_t GodEnd;
  int32_t Follower;  // id of the item that follows the player, -1 none
  int32_t Word116;
  int32_t OwnTeam;
  int32_t JoinedTeamUntil;
  int32_t Status128;
  int32_t InsuranceEnd;
  int32_t Cash;
  int32_t Deposit;
  int32_t Points;
  int32_t StoredPoints;
  int32_t Energy;
  int32_t EventCount;
  int32_t SeatScores[12];
  int32_t CardSlots[kPlayerCardSlots];  // card kinds, -1 empty
  int32_t CardSlotsEnd;                 // 99 in a running game
  int32_t ToolSlots[kPlayerToolSlots];  // tool kinds, -1 empty
  int32_t ToolSlotsEnd;                 // 99 in a running game
  int32_t StepSlots[kPlayerStepSlots];
  int32_t LastWord;  // 1 in the templates
};

#pragma pack(pop)

static_assert(sizeof(sPlayerBlock) == 344);
static_assert(offsetof(sPlayerBlock, Team) == 20);
static_assert(offsetof(sPlayerBlock, Colour) == 28);
static_assert(offsetof(sPlayerBlock, StockCost) == 48);
static_assert(offsetof(sPlayerBlock, FramingPoints) == 60);
static_assert(offsetof(sPlayerBlock, Vehicle) == 84);
static_assert(offsetof(sPlayerBlock, Condition) == 96);
static_assert(offsetof(sPlayerBlock, Follower) == 112);
static_assert(offsetof(sPlayerBlock, OwnTeam) == 120);
static_assert(offsetof(sPlayerBlock, Cash) == 136);
static_assert(offsetof(sPlayerBlock, EventCount) == 156);
static_assert(offsetof(sPlayerBlock, SeatScores) == 160);
static_assert(offsetof(sPlayerBlock, CardSlots) == 208);
static_assert(offsetof(sPlayerBlock, ToolSlots) == 268);
static_assert(offsetof(sPlayerBlock, StepSlots) == 328);
static_assert(offsetof(sPlayerBlock, LastWord) == 340);

}  // namespace localserver
