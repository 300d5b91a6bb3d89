// The sample missions.
#include "tools/sample_missions.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "client/core/mission_progress.h"
#include "engine/files/save_stream.h"
#include "tools/sample_maps.h"

namespace tools {
namespace {

constexpr int32_t kMissionTimeIndex = 0;  // 15 minutes
// Slot types written into each seat: 1 a human, 2 a computer, 0 a closed seat.
constexpr uint32_t kHuman = 1, kComputer = 2;
// The two start sums: each open seat's cash and its deposit both get the same sum. On the rich map
// the player holds 900000 of each and each computer 2000 of each.
constexpr uint32_t kAheadCash = 900000, kBehindCash = 2000;
// The computer players' characters (rows 2 and 5) as the map's slots write them (row + 1).
constexpr std::array<int32_t, 2> kOpponents = {2, 5};

// Seat 0 the player, seats 1 and 2 the computer players, each its own team; the rest closed.
void MissionSeats(sMapScenario& s, uint32_t playerCash, uint32_t opponentCash) {
  s.GameTimeIndex = kMissionTimeIndex;
  s.MapSettingsUsable = 1;
  // Seats 0 to 2 are open: the player, then one seat for each entry of kOpponents.
  s.SlotsInUse = 3;
  for (uint32_t i = 0; i < kScenarioSlotCount; ++i) {
    sMapPlayerSlot& slot = s.PlayerSlots[i];
    // Parsed as i == 0 ? human : (i <= 2 ? computer : closed), so seats 1 and 2 are computers and
    // every later seat is closed.
    slot.SlotType = i == 0 ? kHuman : i <= kOpponents.size() ? kComputer : 0;
    // Every seat, closed ones included, gets its own team number, so no two open seats share a
    // team.
    slot.SlotTeam = i;
    // Seat 1 gets 3 and seat 2 gets 6 (the kOpponents rows plus one); the human and the closed
    // seats get 0.
    slot.SlotCharacter = i >= 1 && i <= kOpponents.size() ? static_cast<uint32_t>(kOpponents[i - 1] + 1) : 0;
    slot.SlotCash = slot.SlotType == kHuman ? playerCash : slot.SlotType ? opponentCash : 0;
    slot.SlotDeposit = slot.SlotType == kHuman ? playerCash : slot.SlotType ? opponentCash : 0;
  }
}

// Passed to WriteSampleMapAs as its adjust step, so these seats overwrite the sample map's own
// after its scenario is filled.
void RichScenario(sMapScenario& s) {
  MissionSeats(s, kAheadCash, kBehindCash);
}

void PoorScenario(sMapScenario& s) {
  MissionSeats(s, kBehindCash, kAheadCash);
}

// Copies the text into a zeroed 64-byte buffer, cutting it at 63 characters, and writes it with
// its terminating null (length + 1 bytes).
void WriteString(const char* text) {
  char buffer[64] = {};
  std::snprintf(buffer, sizeof buffer, "%s", text);
  engine::SaveLoadString(buffer, static_cast<uint32_t>(std::strlen(buffer) + 1));
}

// Mission k: chapter 0's names its own, the others numbered; the second line left out ("null").
void WriteMission(int32_t k) {
  // A mission record is written field by field in this fixed order: id, map name, title, goal,
  // time text, eleven character numbers, then ten description lines.
  int32_t id = k;
  engine::SaveLoadInt(&id);
  // Only mission 1 plays on the Poor map; every other mission uses Rich.
  WriteString(k == kLostMission ? kPoorMissionMap : kRichMissionMap);
  static const char* const kFirstNames[] = {"Harbour Start", "Hard Times", "Island Race"};
  char name[20];
  // Missions 0 to 2 take the names in kFirstNames; later ones are numbered from one, so k = 3
  // gives "Mission 4".
  if (k < 3)
    std::snprintf(name, sizeof name, "%s", kFirstNames[k]);
  else
    std::snprintf(name, sizeof name, "Mission %d", k + 1);
  WriteString(name);
  WriteString(k == kLostMission ? "Outlast the rich" : "Be the richest");
  WriteString("15 minutes");
  // Eleven character entries: the two opponents' rows (2 and 5, without the +1 the map slots use),
  // then -1 for each unused entry.
  for (size_t i = 0; i < 11; ++i) {
    int32_t character = i < kOpponents.size() ? kOpponents[i] : -1;
    engine::SaveLoadInt(&character);
  }
  char first[50];
  std::snprintf(first, sizeof first, "%s: a short sample mission.", name);
  const char* lines[10] = {first,
                           "null",
                           "Two computer players share the island.",
                           k == kLostMission ? "They start with far more money than you."
                                             : "You start with far more money than they do.",
                           "The game ends after fifteen minutes.",
                           "null",
                           "null",
                           "null",
                           "null",
                           "Good luck!"};
  // All ten lines are written, the "null" ones included, so every record holds exactly ten.
  for (const char* line : lines) WriteString(line);
}

}  // namespace

bool WriteSampleMissions(const std::string& programFolder, mapdoc::cTHEME& theme, bool expansion,
                         std::string* why) {
  // create_directories also makes MapData when it is missing and succeeds when the folder already
  // exists. why is written on every failure path without a null check, so callers must pass a
  // string.
  const std::string folder = programFolder + "/MapData/Single";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    *why = "cannot make " + folder + ": " + error.message();
    return false;
  }
  // Both mission maps use the first sample map's plan; only their seats differ, set by
  // RichScenario and PoorScenario.
  const sSampleMapPlan plan = kSampleMaps[0];
  if (!WriteSampleMapAs(plan, theme, folder + "/" + kRichMissionMap + ".YMD", &RichScenario) ||
      !WriteSampleMapAs(plan, theme, folder + "/" + kPoorMissionMap + ".YMD", &PoorScenario)) {
    *why = "cannot write the mission maps in " + folder;
    return false;
  }
  const std::string file = folder + "/Mission.dat";
  if (!engine::SaveLoadOpen(file.c_str(), 1)) {
    *why = "cannot write " + file;
    return false;
  }
  // The count goes first, then exactly that many records with ids 0 to count - 1.
  int32_t count = expansion ? client::kMissionCount : client::kFirstSetMissions;
  engine::SaveLoadInt(&count);
  for (int32_t k = 0; k < count; ++k) WriteMission(k);
  // A failed close is reported like a failed open; the two maps already written stay in place.
  if (!engine::SaveLoadClose()) {
    *why = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace tools
