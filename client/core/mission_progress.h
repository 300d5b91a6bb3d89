// The single-player missions' progress, kept in the options file.
#pragma once

#include <array>
#include <cstdint>

namespace client {

// Cleared flags of the two mission sets.
struct sMissionProgress {
  std::array<int32_t, 19> FirstSet{};
  std::array<int32_t, 12> SecondSet{};
};
extern sMissionProgress gMissionProgress;
// Moves the first set and, for options of version 1100 or later, the second set through the open save stream.
void SerializeMissionProgress(sMissionProgress* progress, int32_t optionsVersion);
// Clears the first set's flags and, with options of version 1100 or later, the second set's.
void ClearMissionProgress();
void LoadMissionTable();
void FreeMissionTable();
// 1 when every mission of the second set is cleared.
int ExpansionMissionsAllCleared();

}  // namespace client
