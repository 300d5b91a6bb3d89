// Reading the launcher's settings from LOCAL.INI.
#include "launcher/launcher_config.h"

#include "launcher/data_reader.h"

namespace launcher {
namespace {

constexpr char kSetupBlock[] = "SETUP";

// Looks only in [SETUP]. A missing key, or a value over the limit, adds one problem line and
// yields nullopt; an over-long value is dropped, not cut short.
std::optional<std::string> ReadText(const CDataReader& reader, const char* key, size_t limit,
                                    std::vector<std::string>& problems) {
  std::optional<std::string> value = reader.GetString(key, kSetupBlock);
  if (!value) {
    problems.push_back(std::string(kLauncherConfigFile) + ": " + key + " is missing from [SETUP]");
  } else if (value->size() > limit) {
    problems.push_back(std::string(kLauncherConfigFile) + ": " + key + " is longer than " +
                       std::to_string(limit) + " bytes");
    value.reset();
  }
  return value;
}

}  // namespace

std::optional<LauncherSettings> ReadLauncherConfig(const std::string& fileName,
                                                   std::vector<std::string>& problems) {
  const std::optional<CDataReader> reader = CDataReader::Open(fileName);
  if (!reader) return std::nullopt;
  LauncherSettings settings;
  settings.gameName = ReadText(*reader, "GAMENAME", 254, problems);
  settings.registryKey = ReadText(*reader, "REGEDIT", 254, problems);
  settings.serverAddress = ReadText(*reader, "IPADDR", 15, problems);
  // SERVERPORT adds no problem line: a missing key gives -1, and text without digits gives 0.
  settings.serverPort = reader->GetInt("SERVERPORT", kSetupBlock, -1);
  settings.playFile = ReadText(*reader, "PLAYFILE", 258, problems);
  return settings;
}

}  // namespace launcher
