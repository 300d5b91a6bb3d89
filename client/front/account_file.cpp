// The local accounts file through the engine's save stream.
#include "client/front/account_file.h"

#include <cstdint>

#include "client/core/shell_log.h"
#include "engine/files/file_sup.h"
#include "engine/files/save_stream.h"
#include "platform/file_io.h"
#include "platform/path_map.h"

namespace client {
namespace {

// The smallest a stored name can be: its length word, one byte and its zero.
constexpr uint32_t kSmallestStoredName = 4;

// A storable name has at least one byte and no byte below 0x20; bytes 0x80 and up pass, since each
// byte is compared unsigned.
bool IsStorableName(const char* name) {
  if (!*name) return false;
  for (const char* c = name; *c; ++c) {
    if (static_cast<uint8_t>(*c) < 0x20) return false;
  }
  return true;
}

// The names of the open stream; false at the first fault.
bool ReadNames(std::vector<std::string>* names) {
  // A negative count, or one claiming more names than the bytes left could hold at 4 bytes each,
  // is refused before any name is read: 40 bytes left allow at most 10.
  int32_t count = 0;
  engine::SaveLoadInt(&count);
  if (!engine::SaveLoadGood() || count < 0 ||
      static_cast<uint32_t>(count) > engine::SaveLoadLeft() / kSmallestStoredName) {
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    char name[kAccountNameCapacity];
    engine::SaveLoadString(name, sizeof name);
    if (!engine::SaveLoadGood() || !IsStorableName(name)) return false;
    names->push_back(name);
  }
  // Bytes left after the last name make the file count as damaged.
  return engine::SaveLoadLeft() == 0;
}

}  // namespace

eAccountFileRead ReadAccountFile(const char* path, std::vector<std::string>* names) {
  // Cleared first, and again on any fault, so a failed read never leaves part of a list.
  names->clear();
  if (!engine::FileExists(path)) return eAccountFileRead::kMissing;
  if (engine::SaveLoadOpen(path, 0)) {
    const bool whole = ReadNames(names);
    // Both a good close and a whole read are needed for kRead.
    if (engine::SaveLoadClose() && whole) return eAccountFileRead::kRead;
  }
  names->clear();
  ShellLog("account file %s is damaged", path);
  return eAccountFileRead::kDamaged;
}

bool WriteAccountFile(const char* path, const std::vector<std::string>& names) {
  // The Save folder is made before the file is opened for writing.
  platform::MakeDirectories(platform::MapPath(".\\Save"));
  if (!engine::SaveLoadOpen(path, 1)) return false;
  auto count = static_cast<int32_t>(names.size());
  engine::SaveLoadInt(&count);
  for (const std::string& name : names) engine::SaveLoadString(const_cast<char*>(name.c_str()), 0);
  if (!engine::SaveLoadClose()) {
    ShellLog("could not write %s", path);
    return false;
  }
  return true;
}

}  // namespace client
