// The missions' state, progress and table.
#include "client/core/mission_progress.h"

#include <cstring>
#include <memory>
#include <string>

#include "client/core/game_options.h"
#include "client/core/shell_log.h"
#include "engine/files/save_stream.h"
#include "platform/text_encoding.h"

namespace client {
namespace {

// "No data": every text field until the file gives one.
constexpr const char* kNoData = "無資料";
// The expansion's missions follow the first set's directly, so a mission number minus this gives
// its index in SecondSet; for example, mission 25 is SecondSet[6].
constexpr int32_t kExpansionFirstMission = kFirstSetMissions;

// Owns the table's storage; gMissionTable points into it, and the storage is kept across reloads
// until FreeMissionTable.
std::unique_ptr<sMissionRecord[]> gTable;
// Set only by a LoadMissionTable call that took the file.
bool gTableRead = false;

// The movie of clearing the last mission of chapters 0, 1 and 3: the character's own ending.
constexpr int32_t kCharacterMovieBase = 4;
// Chapters 2 and 4 each end on one movie whatever the character; chapters 0, 1 and 3 end on
// character + 4, so character 2 clearing chapter 3 earns movie 6.
constexpr int32_t kSecondChapterMovie = 2, kFifthChapterMovie = 3;
// The expansion's endings: (mission, character) and the movie.
struct sExpansionEnding {
  int32_t Mission, Character, Movie;
};
// Only these six pairs earn a movie; another expansion mission, or one of these cleared with
// another character, earns -1.
constexpr sExpansionEnding kExpansionEndings[] = {{25, 13, 17}, {26, 15, 19}, {27, 14, 18},
                                                  {28, 17, 21}, {29, 12, 16}, {30, 16, 20}};

template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
  // At most N - 1 bytes are copied and the next line ends the field, so a longer text is cut; a
  // 20-byte field keeps 19 bytes.
  std::strncpy(field, text.c_str(), N - 1);
  field[N - 1] = 0;
}

// Fields are read in the order the record lays them out, and each text is bounded by its own
// field's size.
void ReadRecord(sMissionRecord* record) {
  engine::SaveLoadInt(&record->Id);
  engine::SaveLoadString(record->Map, sizeof record->Map);
  engine::SaveLoadString(record->Name, sizeof record->Name);
  engine::SaveLoadString(record->VictoryText, sizeof record->VictoryText);
  engine::SaveLoadString(record->TimeText, sizeof record->TimeText);
  for (int32_t& character : record->ComputerCharacters) engine::SaveLoadInt(&character);
  for (char(&line)[50] : record->BriefingLines) engine::SaveLoadString(line, sizeof line);
}

}  // namespace

sSinglePlayerState gSinglePlayerState;
sMissionProgress gMissionProgress;
sMissionRecord* gMissionTable = nullptr;

// An options file older than 1100 carries only the first set, so the second set keeps whatever the
// caller put in it.
void SerializeMissionProgress(sMissionProgress* progress, int32_t optionsVersion) {
  for (int32_t& flag : progress->FirstSet) engine::SaveLoadInt(&flag);
  if (static_cast<uint32_t>(optionsVersion) < 1100u) return;
  for (int32_t& flag : progress->SecondSet) engine::SaveLoadInt(&flag);
}

void ClearMissionProgress() {
  gMissionProgress.FirstSet.fill(0);
  // The second set is cleared only when the loaded options record is of the current version.
  if (static_cast<uint32_t>(gGameOptions.Version) >= static_cast<uint32_t>(kOptionsVersion))
    gMissionProgress.SecondSet.fill(0);
}

// Scans the chapters in order; mission 10 falls in chapter 2 (missions 7 to 12), and a number
// outside 0 to 30 gives -1.
int32_t ChapterOfMission(int32_t mission) {
  for (int32_t chapter = 0; chapter < kChapterCount; ++chapter) {
    const sChapter& c = kChapters[static_cast<size_t>(chapter)];
    if (mission >= c.FirstMission && mission < c.FirstMission + c.Missions) return chapter;
  }
  return -1;
}

// The mission is not checked here; callers pass 0 to kMissionCount - 1.
static int32_t MissionCleared(int32_t mission) {
  if (mission < kExpansionFirstMission) return gMissionProgress.FirstSet[static_cast<size_t>(mission)];
  return gMissionProgress.SecondSet[static_cast<size_t>(mission - kExpansionFirstMission)];
}

// A chapter out of range is never cleared; a cleared chapter needs every one of its flags nonzero.
bool ChapterCleared(int32_t chapter) {
  if (chapter < 0 || chapter >= kChapterCount) return false;
  const sChapter& c = kChapters[static_cast<size_t>(chapter)];
  for (int32_t mission = c.FirstMission; mission < c.FirstMission + c.Missions; ++mission) {
    if (!MissionCleared(mission)) return false;
  }
  return true;
}

// Chapters 0 and 5 are tested before the range check because each opens its set; chapter 6 opens
// once all six of chapter 5's missions are cleared.
bool ChapterUnlocked(int32_t chapter) {
  if (chapter == 0 || chapter == 5) return true;
  if (chapter < 0 || chapter >= kChapterCount) return false;
  return ChapterCleared(chapter - 1);
}

// The flag is set before the chapter is tested, so the win that completes a chapter earns its
// movie, and winning again in an already cleared chapter earns it again.
int32_t RecordMissionCleared(int32_t won) {
  const int32_t mission = gSinglePlayerState.Mission;
  if (!won || !gSinglePlayerState.MissionMode || mission < 0 || mission >= kMissionCount) return -1;
  if (mission < kExpansionFirstMission) {
    gMissionProgress.FirstSet[static_cast<size_t>(mission)] = 1;
    const int32_t chapter = ChapterOfMission(mission);
    if (!ChapterCleared(chapter)) return -1;
    if (chapter == 2) return kSecondChapterMovie;
    if (chapter == 4) return kFifthChapterMovie;
    return gSinglePlayerState.Character + kCharacterMovieBase;
  }
  // An expansion win earns a movie through the ending table alone, whether or not its chapter is
  // cleared.
  gMissionProgress.SecondSet[static_cast<size_t>(mission - kExpansionFirstMission)] = 1;
  for (const sExpansionEnding& ending : kExpansionEndings) {
    if (ending.Mission == mission && ending.Character == gSinglePlayerState.Character) return ending.Movie;
  }
  return -1;
}

// Gives 0 while the current mission is from the first set or none is chosen (-1 is below 19).
int ExpansionMissionsAllCleared() {
  if (gSinglePlayerState.Mission < kExpansionFirstMission) return 0;
  for (int32_t flag : gMissionProgress.SecondSet) {
    if (!flag) return 0;
  }
  return 1;
}

void sMissionRecord::SetDefaults() {
  // Converted once, on the first call, from UTF-8 into Big5, with "?" standing for what Big5
  // cannot hold.
  static const std::string noData =
      platform::ConvertTextLossy(kNoData, platform::Encoding::kUtf8, platform::Encoding::kBig5, "?");
  Id = -1;
  CopyText(Map, noData);
  CopyText(Name, noData);
  CopyText(VictoryText, noData);
  CopyText(TimeText, noData);
  for (int32_t& character : ComputerCharacters) character = -1;
  for (char(&line)[50] : BriefingLines) CopyText(line, noData);
}

bool LoadMissionTable() {
  // Every record is reset first, so any refusal below leaves the whole table at its defaults.
  if (!gTable) gTable = std::make_unique<sMissionRecord[]>(kMissionCount);
  gMissionTable = gTable.get();
  for (int32_t k = 0; k < kMissionCount; ++k) gTable[static_cast<size_t>(k)].SetDefaults();
  gTableRead = false;
  if (!engine::SaveLoadOpen(kMissionFile, 0)) {
    ShellLog("mission table: cannot read %s", kMissionFile);
    return false;
  }
  int32_t count = 0;
  engine::SaveLoadInt(&count);
  // Records go into a separate buffer and reach the table only after the file is accepted, so a
  // failure partway changes nothing.
  auto read = std::make_unique<sMissionRecord[]>(kMissionCount);
  // A count above kMissionCount reads only the first 31 records; a negative count reads none and
  // is refused below.
  const int32_t kept = count < kMissionCount ? count : kMissionCount;
  // Reading stops at the first stream failure, which then refuses the file.
  for (int32_t k = 0; k < kept && engine::SaveLoadGood(); ++k) {
    read[static_cast<size_t>(k)].SetDefaults();
    ReadRecord(&read[static_cast<size_t>(k)]);
  }
  const bool readWhole = engine::SaveLoadGood() != 0;
  const bool good = engine::SaveLoadClose() != 0 && readWhole;
  // The file must hold at least the first set's 19 records; with 25, records 0 to 24 are taken and
  // the last six keep their defaults, whose Id -1 keeps them from starting.
  if (!good || count < kFirstSetMissions) {
    ShellLog("mission table: %s refused (%d records)", kMissionFile, count);
    return false;
  }
  for (int32_t k = 0; k < kept; ++k) gTable[static_cast<size_t>(k)] = read[static_cast<size_t>(k)];
  ShellLog("mission table: %d records", count);
  gTableRead = true;
  return true;
}

// After this, MissionRecord gives null until LoadMissionTable allocates the table again.
void FreeMissionTable() {
  gTable.reset();
  gMissionTable = nullptr;
  gTableRead = false;
}

bool MissionTableRead() {
  return gTableRead;
}

const sMissionRecord* MissionRecord(int32_t mission) {
  if (!gMissionTable || mission < 0 || mission >= kMissionCount) return nullptr;
  return &gMissionTable[mission];
}

}  // namespace client
