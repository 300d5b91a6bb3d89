// Writing and restoring the server save slots.
#include "localserver/save/save_slots.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/files/save_stream.h"
#include "localserver/game/game_state.h"
#include "localserver/save/resume_section.h"
#include "localserver/save/timed_effect_section.h"
#include "localserver/save/world_section.h"
#include "localserver/world/header_readers.h"
#include "localserver/world/server_map.h"
#include "platform/file_io.h"
#include "platform/path_map.h"

namespace localserver {

namespace {

constexpr int32_t kSlotMark = 910;
constexpr int32_t kSlotVersion = 1000;
// What the game held before a restore, put back when the slot turns out damaged.
constexpr const char* kRollbackPath = ".\\Save\\SavedataRollback.tmp";

bool HasWorld() {
  return gGameState && gGameState->Map && gGameState->Mode == kModeRunning;
}

void FillHeader(sSaveSlotHeader* header) {
  const cGameState* game = gGameState;
  header->Mark910 = kSlotMark;
  header->Mark1000 = kSlotVersion;
  header->SavedSettings = game->SavedSettings;
  std::copy(game->SavedSeatRows.begin(), game->SavedSeatRows.end(), header->SavedSeatRows);
  header->SavedScenario = game->SavedScenario;
  header->DeckSeed = game->DeckSeed;
  const int32_t count = std::clamp(game->StepDeckCount, 0, kStepDeckSize);
  std::fill(header->StepDeck, header->StepDeck + kStepDeckSize, -1);
  std::copy(game->StepDeck.begin(), game->StepDeck.begin() + count, header->StepDeck);
  header->StepDeckCount = game->StepDeckCount;
  header->StepDeckPos = game->StepDeckPos;
}

// The sections after the header block, in the stream's direction.
bool RunSections(bool saving) {
  cSlotStream stream(saving, gGameState->Now());
  SaveWorld(&stream);
  if (stream.Good()) SaveTimedEffects(&stream);
  if (stream.Good()) SaveWorldTail(&stream);
  if (stream.Good()) SaveResumeState(&stream);
  return stream.Good();
}

bool WriteGame(const std::string& path) {
  if (!engine::SaveLoadOpen(path.c_str(), 1)) return false;
  auto header = std::make_unique<sSaveSlotHeader>();
  FillHeader(header.get());
  engine::SaveLoadBlock(header.get(), sizeof(sSaveSlotHeader));
  const bool written = RunSections(true);
  return engine::SaveLoadClose() != 0 && written;
}

// The header block is read over (the game was made from it); the sections are restored.
bool ReadGame(const std::string& path) {
  if (!engine::SaveLoadOpen(path.c_str(), 0)) return false;
  auto header = std::make_unique<sSaveSlotHeader>();
  engine::SaveLoadBlock(header.get(), sizeof(sSaveSlotHeader));
  const bool read = engine::SaveLoadGood() != 0 && RunSections(false);
  return engine::SaveLoadClose() != 0 && read;
}

}  // namespace

bool SaveSlot(int slot) {
  if (slot < 0 || slot >= kSaveSlots || !HasWorld()) return false;
  const std::string path = SaveSlotPath(slot);
  const std::string temporary = path + ".tmp";
  platform::MakeDirectories(platform::MapPath(".\\Save"));
  if (!WriteGame(temporary)) {
    platform::RemoveFile(platform::MapPath(temporary));
    return false;
  }
  if (std::rename(platform::MapPath(temporary).c_str(), platform::MapPath(path).c_str()) != 0) {
    platform::RemoveFile(platform::MapPath(temporary));
    return false;
  }
  return true;
}

bool LoadSlot(int slot) {
  if (slot < 0 || slot >= kSaveSlots || !HasWorld()) return false;
  const std::string path = SaveSlotPath(slot);
  if (!platform::FileExists(platform::MapPath(path))) return false;
  // A slot is only known to be sound once it has been read through; the game is kept to be put back.
  if (!WriteGame(kRollbackPath)) {
    platform::RemoveFile(platform::MapPath(kRollbackPath));
    return false;
  }
  const uint32_t hourBase = gGameState->HourBase;
  const bool loaded = ReadGame(path);
  if (!loaded) {
    ReadGame(kRollbackPath);
    gGameState->HourBase = hourBase;
  }
  platform::RemoveFile(platform::MapPath(kRollbackPath));
  return loaded;
}

}  // namespace localserver
