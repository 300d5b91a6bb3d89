// Reading the installation values from the registry file.
#include "launcher/installation_values.h"

#include <cstdlib>

#include "launcher/data_reader.h"

namespace launcher {
namespace {

// The system the launcher was made for read DIRECTORY into 80 bytes.
constexpr size_t kDirectoryLimit = 79;

}  // namespace

// XDG_CONFIG_HOME is used only when it is set and starts with '/'. Otherwise the folder is
// $HOME/.config, and an unset HOME gives "/.config".
std::string RegistryFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home != nullptr ? home : "") + "/.config";
  }
  return folder + "/zandor/registry.ini";
}

// Each call reopens and reparses the file. VERSION is read by ParseLeadingInt, so "12abc" counts
// as 12, while "abc" makes the game count as not installed.
std::optional<InstallationValues> ReadInstallationValues(const std::string& registryKey) {
  const std::optional<CDataReader> registry = CDataReader::Open(RegistryFilePath());
  if (!registry) return std::nullopt;
  const int block = registry->FindBlock(registryKey);
  std::optional<std::string> directory = registry->FindKey(block, "DIRECTORY");
  const std::optional<std::string> versionText = registry->FindKey(block, "VERSION");
  if (!directory || !versionText || directory->size() > kDirectoryLimit) return std::nullopt;
  const std::optional<int32_t> version = ParseLeadingInt(*versionText);
  if (!version) return std::nullopt;
  return InstallationValues{std::move(*directory), *version};
}

}  // namespace launcher
