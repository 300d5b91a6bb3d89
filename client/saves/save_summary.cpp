// The summary block of a client save slot.
#include "client/saves/save_summary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "client/players/board_setup.h"
#include "client/players/player.h"
#include "engine/files/save_stream.h"
#include "platform/file_io.h"
#include "platform/path_map.h"

namespace client {

// Written by WriteSaveSlot, LoadSaveSlot and ReadSaveSlotState. The last two replace it only with
// a summary that passed SummaryLooksSound.
sSaveSummary gSaveSummary{};

std::string SaveSlotFileName(int slot) {
  char name[32];
  // Three digits with leading zeros, so slot 7 gives ".\Save\Savedata007.dat".
  std::snprintf(name, sizeof name, ".\\Save\\Savedata%03d.dat", slot);
  return name;
}

std::string SummaryCaption(const char* name, int year, int month, int day) {
  char text[kSummaryCaptionBytes];
  // Month, day and the year's last two digits, each padded to two places. snprintf cuts a name too
  // long for kSummaryCaptionBytes and still ends the text with a zero.
  std::snprintf(text, sizeof text, "%s %02d/%02d/%02d", name, month, day, year % 100);
  return text;
}

void FillSaveSummary(sSaveSummary* summary) {
  const cGameWorld& world = *gGameWorld;
  // Zeroing first means Unused, the caption's tail and any field not set below are written to the
  // file as zeros.
  std::memset(summary, 0, sizeof *summary);
  const cPLAYER* local = world.LocalPlayer;
  const std::time_t now = std::time(nullptr);
  std::tm local_time{};
  localtime_r(&now, &local_time);
  // Without a local player the name is empty, so the caption starts with the blank.
  const std::string caption = SummaryCaption(local ? local->Name : "", local_time.tm_year + 1900,
                                             local_time.tm_mon + 1, local_time.tm_mday);
  std::snprintf(summary->Caption, sizeof summary->Caption, "%s", caption.c_str());
  summary->Character = local ? local->Block.CharacterIndex : 0;
  summary->Colour = local ? local->Block.Colour : 0;
  summary->Mark = kSummaryMark;
  summary->Version = kSummaryVersion;
  sSummarySettings settings{};
  settings.Room = world.RoomData;
  settings.StartSeed = world.StartSeed;
  settings.StartVehicle = world.StartVehicle;
  // A negative seat row is stored as 0, which keeps LocalSeat inside the range SummaryLooksSound
  // asks for.
  settings.LocalSeat = std::max(SeatRowOfSlot(world.LocalSeat), 0);
  settings.RoomRules = world.RoomRules;
  settings.RoomRulesKept = world.RoomRulesKept;
  // The settings are built as a struct and copied into the byte array; the header's static_assert
  // makes the two sizes equal.
  std::memcpy(summary->Settings, &settings, sizeof settings);
  std::copy(world.Seats.begin(), world.Seats.end(), summary->Seats);
  summary->Scenario = world.Scenario;
  std::copy(world.DrawPile.begin(), world.DrawPile.end(), summary->DrawPile);
  summary->DrawPileCount = world.DrawPileCount;
  summary->DrawPilePosition = world.DrawPilePosition;
}

bool SummaryLooksSound(const sSaveSummary& summary) {
  if (summary.Mark != kSummaryMark || summary.Version != kSummaryVersion) return false;
  // Every text must end with a zero inside its array, so later string reads of it stay within the
  // block.
  if (!std::memchr(summary.Caption, 0, sizeof summary.Caption)) return false;
  if (summary.Character < 0 || summary.Character >= localserver::kCharacterCount) return false;
  if (summary.Colour < 0 || summary.Colour >= kSeatCount) return false;
  // Both the count and the position may equal kDrawPileCapacity, but neither may go past it.
  if (summary.DrawPileCount < 0 || summary.DrawPileCount > kDrawPileCapacity) return false;
  if (summary.DrawPilePosition < 0 || summary.DrawPilePosition > kDrawPileCapacity) return false;
  sSummarySettings settings;
  std::memcpy(&settings, summary.Settings, sizeof settings);
  // A room must have from 1 to kSeatCount seats.
  if (settings.Room.SeatCount < 1 || settings.Room.SeatCount > kSeatCount) return false;
  if (!std::memchr(settings.Room.MapFile, 0, sizeof settings.Room.MapFile)) return false;
  if (settings.LocalSeat < 0 || settings.LocalSeat >= kSeatCount) return false;
  for (const sWorldSeat& seat : summary.Seats) {
    if (!std::memchr(seat.Name, 0, sizeof seat.Name)) return false;
  }
  return true;
}

eSlotSummary ReadSaveSlotState(int slot) {
  if (slot < 0 || slot >= kClientSaveSlots) return eSlotSummary::kEmpty;
  const std::string path = SaveSlotFileName(slot);
  if (!platform::FileExists(platform::MapPath(path))) return eSlotSummary::kEmpty;
  // A file that exists but cannot be opened counts as damaged, not empty.
  if (!engine::SaveLoadOpen(path.c_str(), 0)) return eSlotSummary::kDamaged;
  // The summary is large, so it is read into a heap copy; gSaveSummary changes only once the copy
  // has passed the checks.
  auto summary = std::make_unique<sSaveSummary>();
  engine::SaveLoadBlock(summary.get(), sizeof *summary);
  const bool read = engine::SaveLoadGood() != 0;
  engine::SaveLoadClose();
  if (!read || !SummaryLooksSound(*summary)) return eSlotSummary::kDamaged;
  gSaveSummary = *summary;
  return eSlotSummary::kSaved;
}

bool ReadSaveSlotSummary(int slot) {
  return ReadSaveSlotState(slot) == eSlotSummary::kSaved;
}

// Does not check the summary itself. Its caller in the hooks gets it through ReadSaveSlotSummary,
// which has already passed SummaryLooksSound.
void TakeSummaryIntoWorld(const sSaveSummary& summary) {
  cGameWorld& world = *gGameWorld;
  sSummarySettings settings;
  std::memcpy(&settings, summary.Settings, sizeof settings);
  // The world keeps both the raw settings bytes and the fields decoded from them.
  std::copy(std::begin(summary.Settings), std::end(summary.Settings), world.Settings.begin());
  world.RoomData = settings.Room;
  world.StartSeed = settings.StartSeed;
  world.StartVehicle = settings.StartVehicle;
  world.LocalSeat = settings.LocalSeat;
  world.RoomRules = settings.RoomRules;
  // Any value but 1, including one from a save that never set it, is taken as 0.
  world.RoomRulesKept = settings.RoomRulesKept == 1 ? 1 : 0;
  world.Scenario = summary.Scenario;
  std::copy(std::begin(summary.Seats), std::end(summary.Seats), world.Seats.begin());
  std::copy(std::begin(summary.DrawPile), std::end(summary.DrawPile), world.DrawPile.begin());
  world.DrawPileCount = summary.DrawPileCount;
  world.DrawPilePosition = summary.DrawPilePosition;
}

void ResetSaveSummary() {
  gSaveSummary = {};
}

}  // namespace client
