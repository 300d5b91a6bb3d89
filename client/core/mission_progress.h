// The single-player missions: the chosen mission, the cleared flags kept in the options file, and the mission
// table read from ".\MapData\Single\Mission.dat".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace client {

// Missions 0 to 18 are the first set (chapters 0 to 4), 19 to 30 the expansion's (chapters 5 and 6).
constexpr int32_t kFirstSetMissions = 19;
constexpr int32_t kExpansionMissions = 12;
constexpr int32_t kMissionCount = kFirstSetMissions + kExpansionMissions;
constexpr int32_t kChapterCount = 7;

// The chosen mission, character and difficulty (-1: none); MissionMode 1 while a mission is chosen to be
// played or running. Saved games carry the four words.
struct sSinglePlayerState {
  int32_t MissionMode = 0;
  int32_t Mission = -1;
  int32_t Character = -1;
  int32_t Difficulty = -1;
};
extern sSinglePlayerState gSinglePlayerState;

// Cleared flags of the two mission sets.
struct sMissionProgress {
  std::array<int32_t, kFirstSetMissions> FirstSet{};
  std::array<int32_t, kExpansionMissions> SecondSet{};
};
extern sMissionProgress gMissionProgress;
// Moves the first set and, for options of version 1100 or later, the second set through the open save stream.
void SerializeMissionProgress(sMissionProgress* progress, int32_t optionsVersion);
// Clears the first set's flags and, with options of version 1100 or later, the second set's.
void ClearMissionProgress();

// The chapters' missions: first mission and count, by chapter.
struct sChapter {
  int32_t FirstMission;
  int32_t Missions;
};
inline constexpr std::array<sChapter, kChapterCount> kChapters{
    {{0, 3}, {3, 4}, {7, 6}, {13, 3}, {16, 3}, {19, 6}, {25, 6}}};
// The chapter of a mission, or -1.
int32_t ChapterOfMission(int32_t mission);
// 1 when every mission of the chapter is cleared.
bool ChapterCleared(int32_t chapter);
// Chapter 0 and 5 always; the others once the chapter before them is cleared.
bool ChapterUnlocked(int32_t chapter);

// Marks the current mission cleared (won set and mission mode on) and returns the movie it earns, or -1.
int32_t RecordMissionCleared(int32_t won);
// 1 when the current mission is one of the expansion's and every expansion mission is cleared.
int ExpansionMissionsAllCleared();

// A mission as the screens show it; only Id (0 or more: the mission can start) and Map act on the game.
struct sMissionRecord {
  int32_t Id;
  char Map[20];
  char Name[20];
  char VictoryText[36];
  char TimeText[20];
  int32_t ComputerCharacters[11];
  char BriefingLines[10][50];
  void SetDefaults();
};
static_assert(sizeof(sMissionRecord) == 644);
static_assert(offsetof(sMissionRecord, ComputerCharacters) == 100);
static_assert(offsetof(sMissionRecord, BriefingLines) == 144);

constexpr const char* kMissionFile = ".\\MapData\\Single\\Mission.dat";
// kMissionCount records, each with its defaults until the file is read; null before LoadMissionTable.
extern sMissionRecord* gMissionTable;
// Reads the mission file. A missing, damaged or short file is refused as a whole (false): every record keeps
// its defaults, so that no mission starts.
bool LoadMissionTable();
void FreeMissionTable();
// True once LoadMissionTable took the file; false before, after a refusal and after FreeMissionTable.
bool MissionTableRead();
// The record of a mission, or null outside 0 to 30 or without a table.
const sMissionRecord* MissionRecord(int32_t mission);

}  // namespace client
