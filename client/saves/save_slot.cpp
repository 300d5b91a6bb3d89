// Writing and reading the client's half of a saved game.
#include "client/saves/save_slot.h"

#include <cstdio>
#include <memory>

#include "client/auctions/auction_list_panel.h"
#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/map/board_map.h"
#include "client/players/player.h"
#include "client/saves/effects_section.h"
#include "client/saves/resume_section.h"
#include "client/saves/save_summary.h"
#include "client/saves/save_texts.h"
#include "client/saves/world_section.h"
#include "client/ui/message_box.h"
#include "client/world/game_world.h"
#include "engine/files/save_stream.h"
#include "localserver/save/slot_stream.h"
#include "platform/file_io.h"
#include "platform/path_map.h"

namespace client {

namespace {

std::string gLastError;

bool HasBoard() {
  return gGameWorld && gGameWorld->Map;
}

void EndMarker(localserver::cSlotStream& stream) {
  int32_t marker = kSlotMarker;
  stream.Int(&marker);
  if (!stream.Saving() && marker != kSlotMarker) stream.Refuse();
}

struct sSlotImage {
  sSaveSummary Summary{};
  sWorldImage World;
  sEffectsImage Effects;
  sResumeImage Resume;
};

// The sections after the summary, in the stream's direction.
bool RunSections(localserver::cSlotStream& stream, sSlotImage* image, bool applyPlayState) {
  TransferWorld(stream, &image->World, applyPlayState);
  if (stream.Good()) TransferEffects(stream, &image->Effects);
  if (stream.Good()) EndMarker(stream);
  if (stream.Good()) TransferResume(stream, &image->Resume);
  return stream.Good();
}

bool WriteFile(const std::string& path, sSlotImage* image, uint32_t now) {
  if (!engine::SaveLoadOpen(path.c_str(), 1)) return false;
  engine::SaveLoadBlock(&image->Summary, sizeof image->Summary);
  localserver::cSlotStream stream(true, now);
  const bool written = RunSections(stream, image, false);
  return engine::SaveLoadClose() != 0 && written;
}

// Reads the whole slot into the image. The reason of a refusal, or "" when the slot is sound.
std::string ReadFile(const std::string& path, sSlotImage* image, uint32_t now, bool applyPlayState) {
  if (!engine::SaveLoadOpen(path.c_str(), 0)) return "the file cannot be read or unpacked";
  engine::SaveLoadBlock(&image->Summary, sizeof image->Summary);
  if (!engine::SaveLoadGood() || !SummaryLooksSound(image->Summary)) {
    engine::SaveLoadClose();
    return "the summary is damaged";
  }
  localserver::cSlotStream stream(false, now);
  const bool read = RunSections(stream, image, applyPlayState);
  const bool atEnd = stream.AtEnd();
  const bool closed = engine::SaveLoadClose() != 0;
  if (!read || !closed)
    return std::string("a section is damaged or cut short") + (*WorldRefusal() ? ": " : "") + WorldRefusal();
  if (!atEnd) return "data follows the last section";
  return "";
}

}  // namespace

bool WriteSaveSlot(int slot) {
  if (slot < 0 || slot >= kClientSaveSlots || !HasBoard()) return false;
  const uint32_t now = gGameWorld->Now();
  auto image = std::make_unique<sSlotImage>();
  FillSaveSummary(&image->Summary);
  gSaveSummary = image->Summary;
  CaptureWorld(&image->World, now);
  CaptureEffects(&image->Effects, now);
  CaptureResume(&image->Resume, now);
  const std::string path = SaveSlotFileName(slot);
  const std::string temporary = path + ".tmp";
  platform::MakeDirectories(platform::MapPath(".\\Save"));
  if (!WriteFile(temporary, image.get(), now) ||
      std::rename(platform::MapPath(temporary).c_str(), platform::MapPath(path).c_str()) != 0) {
    platform::RemoveFile(platform::MapPath(temporary));
    ShellLog("save slot %d not written", slot);
    return false;
  }
  ShellLog("save slot %d written", slot);
  return true;
}

int LoadSaveSlot(int slot) {
  gLastError.clear();
  if (slot < 0 || slot >= kClientSaveSlots || !HasBoard()) return 0;
  const std::string path = SaveSlotFileName(slot);
  if (!platform::FileExists(platform::MapPath(path))) return 0;
  const uint32_t now = gGameWorld->Now();
  // A first reading checks the whole slot; only a sound slot is read again and kept.
  auto image = std::make_unique<sSlotImage>();
  gLastError = ReadFile(path, image.get(), now, false);
  if (gLastError.empty()) {
    image = std::make_unique<sSlotImage>();
    gLastError = ReadFile(path, image.get(), now, true);
  }
  if (!gLastError.empty()) {
    ShellLog("save slot %d refused: %s", slot, gLastError.c_str());
    if (gShareBank) ShowMessageBox(gShareBank, SaveText(eSaveText::kSlotDamaged), 0);
    return 0;
  }
  gSaveSummary = image->Summary;
  ApplyWorld(image->World, now);
  ApplyEffects(image->Effects, now);
  ApplyResume(image->Resume, now);
  RestoreAuctionListPanel();
  if (cPLAYER* local = gGameWorld->LocalPlayer) local->PlaceView();
  ShellLog("save slot %d loaded", slot);
  return 1;
}

const std::string& LastSlotError() {
  return gLastError;
}

void ResetSaveSlots() {
  gLastError.clear();
}

}  // namespace client
