// Fuzzes the launcher's INI reader: any file bytes, then the look-ups the launcher makes.
#include <cstdint>
#include <sstream>
#include <string>

#include "launcher/data_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
  const launcher::CDataReader reader(file);
  // Each key is looked up twice: once in the block "SETUP", and once with no block named and
  // "default" as the fallback.
  for (const char* key : {"GAMENAME", "REGEDIT", "IPADDR", "PLAYFILE", "DIRECTORY", "VERSION"}) {
    reader.GetString(key, "SETUP");
    reader.GetString(key, std::nullopt, "default");
  }
  reader.GetInt("SERVERPORT", "SETUP", -1);
  reader.GetInt("SERVERPORT", std::nullopt, -1);
  // Names and values taken from the parsed input are fed back: each block is searched by its own
  // name, and each value goes through the integer parser.
  for (const auto& block : reader.Blocks()) {
    reader.FindBlock(block.name);
    for (const auto& pair : block.pairs) launcher::ParseLeadingInt(pair.value);
  }
  return 0;
}
