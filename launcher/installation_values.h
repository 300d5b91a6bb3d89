// The installation's folder and version, kept where the system the launcher was made for kept them in the
// registry: the section named by REGEDIT in $XDG_CONFIG_HOME/zandor/registry.ini (else ~/.config/zandor/).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace launcher {

struct InstallationValues {
  std::string directory;  // DIRECTORY: working folder of the game program
  int32_t version = 0;    // VERSION: a decimal integer
};

// The file that stands for the user's registry.
std::string RegistryFilePath();

// Read afresh from the registry file; nullopt when the game counts as not installed: no file, no section
// named exactly by the key, DIRECTORY or VERSION missing, a DIRECTORY of 80 bytes or more, or a VERSION
// without a decimal integer. The launcher never writes these values.
std::optional<InstallationValues> ReadInstallationValues(const std::string& registryKey);

}  // namespace launcher
