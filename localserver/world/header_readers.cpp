// Reading the first block of a map file or a save slot.
#include "localserver/world/header_readers.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/files/save_stream.h"
#include "platform/big5_bytes.h"

namespace localserver {

namespace {

// Opens the file for reading with mode 0, reads size bytes and closes it. The result is the
// stream's state after the read, so a missing or short file gives false.
bool ReadFirstBlock(const char* path, void* block, uint32_t size) {
  if (!engine::SaveLoadOpen(path, 0)) return false;
  engine::SaveLoadBlock(block, size);
  const bool good = engine::SaveLoadGood() != 0;
  engine::SaveLoadClose();
  return good;
}

}  // namespace

bool IsPlainMapName(const char* name) {
  for (const char* p = name; *p; ++p) {
    // A two-byte Big5 character is stepped over whole: this ++p and the loop's ++p pass its trail
    // byte.
    if (platform::Big5CharacterBytes(p) == 2) {
      ++p;  // a Big5 pair may end in 0x5C
    } else if (*p == '/' || *p == '\\') {
      return false;
    }
  }
  return true;
}

bool IsMapFileName(const char* name) {
  constexpr char kMissionFolder[] = "\\Single\\";
  constexpr size_t kFolderLength = sizeof kMissionFolder - 1;
  // A name such as "\Single\abc" is checked from "abc". An empty remainder is refused.
  if (std::strncmp(name, kMissionFolder, kFolderLength) == 0) name += kFolderLength;
  return name[0] && IsPlainMapName(name);
}

bool ReadMapScenario(const char* name, sMapScenario* scenario) {
  char path[64];
  std::snprintf(path, sizeof(path), ".\\MapData\\%s.ymd", name);
  auto block = std::make_unique<sMapScenario>();
  // The read goes into a heap copy, so *scenario is untouched on failure.
  if (!ReadFirstBlock(path, block.get(), sizeof(sMapScenario))) return false;
  std::memcpy(scenario, block.get(), sizeof(sMapScenario));
  return true;
}

std::string SaveSlotPath(int slot) {
  char path[40];
  std::snprintf(path, sizeof(path), ".\\Save\\Savedata%03dS.dat", slot);
  // For example, slot 7 gives ".\Save\Savedata007S.dat".
  return path;
}

bool ReadSaveSlotHeader(int slot, sSaveSlotHeader* header) {
  if (slot < 0 || slot >= kSaveSlots) return false;
  auto block = std::make_unique<sSaveSlotHeader>();
  if (!ReadFirstBlock(SaveSlotPath(slot).c_str(), block.get(), sizeof(sSaveSlotHeader))) return false;
  const sSaveSlotHeader& read = *block;
  // The counts are checked on the copy, so *header only receives in-range counts. A deck position
  // equal to kStepDeckSize is allowed.
  if (read.SavedSettings.SeatCount < 0 || read.SavedSettings.SeatCount > kMaxSeats) return false;
  if (read.StepDeckCount < 0 || read.StepDeckCount > kStepDeckSize) return false;
  if (read.StepDeckPos < 0 || read.StepDeckPos > kStepDeckSize) return false;
  std::memcpy(header, block.get(), sizeof(sSaveSlotHeader));
  return true;
}

}  // namespace localserver
