// The map's scenario block: game settings, the twelve player slots and the board NPC settings.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// One seat of the map; slot i belongs to seat i.
struct sMapPlayerSlot {
  uint32_t SlotType;       // 0 empty, 1 human, 2 computer
  uint32_t SlotCharacter;  // 0 not fixed, 1-18 character row + 1, 19-20 editor entries
  uint32_t SlotTeam;       // 0-11
  uint32_t SlotLevel;      // 0-999
  uint32_t SlotStartFlag;  // 0-12
  uint32_t SlotCash;
  uint32_t SlotDeposit;
  uint32_t SlotPoints;
  uint32_t SlotStoredPoints;
  uint8_t SlotCards[15];  // card kind + 1, 0 empty
  uint8_t SlotTools[15];  // tool kind + 1, 0 empty
  // Two padding bytes end the slot at 68 bytes: 51 + 15 + 2.
  uint8_t Reserved66[2];
};

// Twelve slots of 68 bytes fill 816 bytes, from offset 484 to 1300.
constexpr uint32_t kScenarioSlotCount = 12;
constexpr uint32_t kScenarioGodCount = 10;
// 80000 bytes over kMaxMapCells cells is 4 bytes per cell.
constexpr uint32_t kScenarioCellCopyBytes = 80000;

struct sMapScenario {
  char ScenarioName[64];
  uint32_t MapWidth;
  uint32_t MapHeight;
  uint32_t StartFlagCount;  // seats the map offers
  uint32_t FinishLaps;
  uint32_t RoadCells;
  // The five one-byte settings and three reserved bytes fill offsets 84 to 92, keeping
  // DisabledCards on a 4-byte boundary.
  uint8_t WinCondition;  // 0-8
  uint8_t GameType;      // 0 fun, 1 strategy
  uint8_t CheatsAllowed;
  uint8_t Difficulty;     // 0-2
  uint8_t GameTimeIndex;  // 0-7, 7 unlimited
  uint8_t Reserved89[3];
  uint32_t DisabledCards;
  uint32_t DisabledTools;
  uint64_t DisabledSkills;
  uint32_t SlotsInUse;
  // EditorVersion takes 9 bytes, so three reserved bytes follow to put LotsPlaced at 124.
  char EditorVersion[9];
  uint8_t Reserved121[3];
  uint32_t LotsPlaced;
  uint32_t MapSettingsUsable;  // 1: the servers use the slots and NPC settings
  uint32_t StockMarketEnabled;
  uint32_t LandFreezeTime;  // milliseconds
  char NewsDatabase[64];
  // Description is 257 bytes (204 to 461), so ThemeName starts at an odd offset, and three
  // reserved bytes bring MapValid to 480.
  char Description[257];
  char ThemeName[16];
  uint8_t Reserved477[3];
  uint32_t MapValid;
  sMapPlayerSlot PlayerSlots[kScenarioSlotCount];
  // The cell copy runs from offset 1300 to 81300.
  uint8_t CellCopy[kScenarioCellCopyBytes];
  // Ten one-byte flags and two reserved bytes fill 81300 to 81312, where the three 40-byte arrays
  // of 32-bit values begin.
  uint8_t GodEnabled[kScenarioGodCount];
  uint8_t Reserved81310[2];
  uint32_t GodAppearTime[kScenarioGodCount];
  uint32_t GodInterval[kScenarioGodCount];
  uint32_t GodPossessDays[kScenarioGodCount];
  // Four trailing bytes bring the block to 81436.
  uint8_t Reserved81432[4];
};

#pragma pack(pop)

constexpr uint32_t kScenarioBlockSize = 81436;

// Any failed layout assertion stops the build, so a moved field cannot go unnoticed.
static_assert(sizeof(sMapPlayerSlot) == 68);
static_assert(offsetof(sMapPlayerSlot, SlotCash) == 20);
static_assert(offsetof(sMapPlayerSlot, SlotPoints) == 28);
static_assert(offsetof(sMapPlayerSlot, SlotCards) == 36);
static_assert(offsetof(sMapPlayerSlot, SlotTools) == 51);

static_assert(sizeof(sMapScenario) == kScenarioBlockSize);
static_assert(offsetof(sMapScenario, MapWidth) == 64);
static_assert(offsetof(sMapScenario, StartFlagCount) == 72);
static_assert(offsetof(sMapScenario, WinCondition) == 84);
static_assert(offsetof(sMapScenario, GameTimeIndex) == 88);
static_assert(offsetof(sMapScenario, DisabledCards) == 92);
static_assert(offsetof(sMapScenario, DisabledSkills) == 100);
static_assert(offsetof(sMapScenario, SlotsInUse) == 108);
static_assert(offsetof(sMapScenario, EditorVersion) == 112);
static_assert(offsetof(sMapScenario, LotsPlaced) == 124);
static_assert(offsetof(sMapScenario, MapSettingsUsable) == 128);
static_assert(offsetof(sMapScenario, LandFreezeTime) == 136);
static_assert(offsetof(sMapScenario, NewsDatabase) == 140);
static_assert(offsetof(sMapScenario, Description) == 204);
static_assert(offsetof(sMapScenario, ThemeName) == 461);
static_assert(offsetof(sMapScenario, MapValid) == 480);
static_assert(offsetof(sMapScenario, PlayerSlots) == 484);
static_assert(offsetof(sMapScenario, CellCopy) == 1300);
static_assert(offsetof(sMapScenario, GodEnabled) == 81300);
static_assert(offsetof(sMapScenario, GodAppearTime) == 81312);
static_assert(offsetof(sMapScenario, GodInterval) == 81352);
static_assert(offsetof(sMapScenario, GodPossessDays) == 81392);
