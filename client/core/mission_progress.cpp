// The missions' progress.
#include "client/core/mission_progress.h"

#include "client/core/game_options.h"
#include "engine/files/save_stream.h"

namespace client {

sMissionProgress gMissionProgress;

void SerializeMissionProgress(sMissionProgress* progress, int32_t optionsVersion) {
  for (int32_t& flag : progress->FirstSet) engine::SaveLoadInt(&flag);
  if (optionsVersion < 1100) return;
  for (int32_t& flag : progress->SecondSet) engine::SaveLoadInt(&flag);
}

void ClearMissionProgress() {
  gMissionProgress.FirstSet.fill(0);
  if (gGameOptions.Version >= kOptionsVersion) gMissionProgress.SecondSet.fill(0);
}

// The mission table comes with the single-player screens.
void LoadMissionTable() {}
void FreeMissionTable() {}

int ExpansionMissionsAllCleared() {
  for (int32_t flag : gMissionProgress.SecondSet) {
    if (!flag) return 0;
  }
  return 1;
}

}  // namespace client
