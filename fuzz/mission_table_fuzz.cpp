// Fuzzes the mission table's reader: any file bytes give the whole table with every text ending inside its
// field, or a refusal that leaves every mission without an id (none starts, the player is told).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "client/core/mission_progress.h"
#include "game_file_input.h"

namespace {

template <size_t N>
bool Ended(const char (&field)[N]) {
  return std::memchr(field, 0, N) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz_support::cGameFileRun run("mission_table");
  if (!fuzz_support::WriteGameFile(client::kMissionFile, data, size)) return 0;
  const bool read = client::LoadMissionTable();
  if (read != client::MissionTableRead()) std::abort();
  for (int32_t mission = 0; mission < client::kMissionCount; ++mission) {
    const client::sMissionRecord* record = client::MissionRecord(mission);
    if (!record) std::abort();
    if (!read && record->Id != -1) std::abort();
    if (!Ended(record->Map) || !Ended(record->Name) || !Ended(record->VictoryText) ||
        !Ended(record->TimeText))
      std::abort();
    for (const char(&line)[50] : record->BriefingLines) {
      if (!Ended(line)) std::abort();
    }
  }
  client::FreeMissionTable();
  return 0;
}
