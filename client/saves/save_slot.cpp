// Writing and reading the client's half of a saved game.
#include "client/saves/save_slot.h"

#include <cstdio>
#include <memory>

#include "client/auctions/auction_list_panel.h"
#include "client/board/board_map.h"
#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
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
#include "localserver/world/header_readers.h"
#include "platform/file_io.h"
#include "platform/path_map.h"

namespace client {

namespace {

// Why the last LoadSaveSlot refused its slot. LoadSaveSlot clears it first, so a call that stops
// on a bad slot number, a missing board or a missing file returns 0 and leaves it "".
std::string gLastError;
// Wider than any map the editor makes; a summary naming more is not one the program wrote.
constexpr int32_t kMaxMapSide = 4096;

// Both writing and loading need a running world with a map. CheckSaveSlot does not ask for one,
// because it reads against the slot's own summary.
bool HasBoard() {
  return gGameWorld && gGameWorld->Map;
}

// Writing puts kSlotMarker. Reading overwrites the local word with what the file holds and refuses
// the stream on any other value. Unlike the world section's markers it gives no reason, so
// WorldRefusal still holds whatever the world section set.
void EndMarker(localserver::cSlotStream& stream) {
  int32_t marker = kSlotMarker;
  stream.Int(&marker);
  if (!stream.Saving() && marker != kSlotMarker) stream.Refuse();
}

// The whole slot held in memory. Reading fills all of it before the world is touched, which is how
// LoadSaveSlot can refuse a slot without changing the game. The summary alone is 83524 bytes, so
// the callers build it on the heap.
struct sSlotImage {
  sSaveSummary Summary{};
  sWorldImage World;
  sEffectsImage Effects;
  sResumeImage Resume;
};

// The sections after the summary, in the stream's direction.
bool RunSections(localserver::cSlotStream& stream, sSlotImage* image, const sWorldShape& shape) {
  // Writer and reader share this one sequence, so their section order cannot drift apart. Each
  // later step runs only while the stream is still good, so reading stops at the first damaged
  // section.
  TransferWorld(stream, &image->World, shape);
  if (stream.Good()) TransferEffects(stream, &image->Effects);
  if (stream.Good()) EndMarker(stream);
  if (stream.Good()) TransferResume(stream, &image->Resume);
  return stream.Good();
}

// The summary goes through the engine's block call as raw bytes, then the sections go through a
// saving cSlotStream. The empty shape is enough here because only reading compares counts and
// sizes.
bool WriteFile(const std::string& path, sSlotImage* image, uint32_t now) {
  if (!engine::SaveLoadOpen(path.c_str(), 1)) return false;
  engine::SaveLoadBlock(&image->Summary, sizeof image->Summary);
  localserver::cSlotStream stream(true, now);
  const bool written = RunSections(stream, image, {});
  // The file is closed even when a section failed. True only when both the sections and the close
  // succeeded.
  return engine::SaveLoadClose() != 0 && written;
}

// Reads the whole slot into the image, checked against the shape. The reason of a refusal, or "" when the
// slot is sound.
std::string ReadFile(const std::string& path, sSlotImage* image, uint32_t now, const sWorldShape& shape) {
  if (!engine::SaveLoadOpen(path.c_str(), 0)) return "the file cannot be read or unpacked";
  engine::SaveLoadBlock(&image->Summary, sizeof image->Summary);
  // The summary is checked before any section is read, and the file is closed on this path as
  // well.
  if (!engine::SaveLoadGood() || !SummaryLooksSound(image->Summary)) {
    engine::SaveLoadClose();
    return "the summary is damaged";
  }
  localserver::cSlotStream stream(false, now);
  const bool read = RunSections(stream, image, shape);
  // Asked before closing, while the stream still knows where it stands.
  const bool atEnd = stream.AtEnd();
  const bool closed = engine::SaveLoadClose() != 0;
  if (!read || !closed)
    return std::string("a section is damaged or cut short") + (*WorldRefusal() ? ": " : "") + WorldRefusal();
  // A slot whose sections all read well is still refused when bytes remain after them.
  if (!atEnd) return "data follows the last section";
  return "";
}

// The shape a slot's own summary names: its map's size and its scenario's news tables, any counts.
std::string SummaryShape(const std::string& path, sWorldShape* shape) {
  // Reads only the summary, so a slot can be checked without a running world. The object counts of
  // the shape are not set here and keep sWorldShape's defaults.
  auto summary = std::make_unique<sSaveSummary>();
  if (!engine::SaveLoadOpen(path.c_str(), 0)) return "the file cannot be read or unpacked";
  engine::SaveLoadBlock(summary.get(), sizeof *summary);
  const bool read = engine::SaveLoadGood() != 0;
  engine::SaveLoadClose();
  if (!read || !SummaryLooksSound(*summary)) return "the summary is damaged";
  const sMapScenario& scenario = summary->Scenario;
  shape->Grid = {static_cast<int32_t>(scenario.MapWidth), static_cast<int32_t>(scenario.MapHeight)};
  // For example, a width of 0 or 5000 is refused before any cell block of that size is read.
  if (shape->Grid.width <= 0 || shape->Grid.height <= 0 || shape->Grid.width > kMaxMapSide ||
      shape->Grid.height > kMaxMapSide)
    return "the summary names no map of this program";
  // Fills the shape's company and news tables from the database the scenario names. ReadFile then
  // starts the image's tables from these.
  if (!localserver::ReadNewsFile(scenario.NewsDatabase, &shape->Companies, &shape->News))
    return "the summary names no news of this program";
  return "";
}

}  // namespace

bool WriteSaveSlot(int slot) {
  // A slot outside 0 to kClientSaveSlots-1, or no board, writes nothing and logs nothing.
  if (slot < 0 || slot >= kClientSaveSlots || !HasBoard()) return false;
  const uint32_t now = gGameWorld->Now();
  auto image = std::make_unique<sSlotImage>();
  FillSaveSummary(&image->Summary);
  // gSaveSummary takes the new summary before the file is written, and keeps it even when the
  // write fails.
  gSaveSummary = image->Summary;
  // Every section is captured at the same clock value, so all relative times are measured from one
  // moment.
  CaptureWorld(&image->World, now);
  CaptureEffects(&image->Effects, now);
  CaptureResume(&image->Resume, now);
  const std::string path = SaveSlotFileName(slot);
  const std::string temporary = path + ".tmp";
  platform::MakeDirectories(platform::MapPath(".\\Save"));
  // The previous save is replaced only by the rename. On any failure the temporary file is removed
  // and the old slot file stays as it was.
  if (!WriteFile(temporary, image.get(), now) ||
      std::rename(platform::MapPath(temporary).c_str(), platform::MapPath(path).c_str()) != 0) {
    platform::RemoveFile(platform::MapPath(temporary));
    ShellLog("save slot %d not written", slot);
    return false;
  }
  ShellLog("save slot %d written", slot);
  return true;
}

std::string CheckSaveSlot(int slot) {
  if (slot < 0 || slot >= kClientSaveSlots) return "no such slot";
  const std::string path = SaveSlotFileName(slot);
  if (!platform::FileExists(platform::MapPath(path))) return "the file cannot be read or unpacked";
  // Only whether the server's header can be read counts here; what it holds is not used.
  auto header = std::make_unique<localserver::sSaveSlotHeader>();
  if (!localserver::ReadSaveSlotHeader(slot, header.get()))
    return "the server's half of the slot cannot be read";
  sWorldShape shape;
  // The shape comes from the file's own summary, not from the running game. The check can run
  // before the game for the load exists, and the object counts are not compared.
  if (std::string refusal = SummaryShape(path, &shape); !refusal.empty()) return refusal;
  auto image = std::make_unique<sSlotImage>();
  // The image is thrown away, so the clock value only matters for the arithmetic of relative
  // times; with no world it is 0.
  return ReadFile(path, image.get(), gGameWorld ? gGameWorld->Now() : 0, shape);
}

int LoadSaveSlot(int slot) {
  gLastError.clear();
  if (slot < 0 || slot >= kClientSaveSlots || !HasBoard()) return 0;
  const std::string path = SaveSlotFileName(slot);
  if (!platform::FileExists(platform::MapPath(path))) return 0;
  const uint32_t now = gGameWorld->Now();
  // The whole slot is read and checked into an image; only a sound one replaces the game.
  auto image = std::make_unique<sSlotImage>();
  // The running world fixes the grid, so the size of the cell blocks, and the object counts the
  // slot must match. It also gives the news tables the slot is read against.
  const sWorldShape shape = RunningWorldShape();
  gLastError = ReadFile(path, image.get(), now, shape);
  if (!gLastError.empty()) {
    ShellLog("save slot %d refused: %s", slot, gLastError.c_str());
    // The message box is shown only when the share bank exists; the reason stays in gLastError
    // either way.
    if (gShareBank) ShowMessageBox(gShareBank, SaveText(eSaveText::kSlotDamaged), 0);
    return 0;
  }
  // Past this point the image is known sound. The world, effects and resume data are applied in
  // that order, at the same clock value used for reading.
  gSaveSummary = image->Summary;
  ApplyWorld(image->World, now);
  ApplyEffects(image->Effects, now);
  ApplyResume(image->Resume, now);
  // The auction panel and the local player's view are rebuilt only after all state is in place.
  RestoreAuctionListPanel();
  if (cPLAYER* local = gGameWorld->LocalPlayer) local->PlaceView();
  ShellLog("save slot %d loaded", slot);
  return 1;
}

const std::string& LastSlotError() {
  return gLastError;
}

void ResetSaveSlots() {
  // Clears only the error text; gSaveSummary is reset separately by ResetSaveSummary.
  gLastError.clear();
}

}  // namespace client
