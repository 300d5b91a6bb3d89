// The launcher's settings from LOCAL.INI's "SETUP" section, and its own limits on time and memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace launcher {

inline constexpr char kLauncherConfigFile[] = "LOCAL.INI";

// A text setting is nullopt when missing or longer than its limit; requests that need it then do nothing.
struct LauncherSettings {
  std::optional<std::string> gameName;       // GAMENAME, at most 254 bytes, GBK; sent as its bytes
  std::optional<std::string> registryKey;    // REGEDIT, at most 254 bytes
  std::optional<std::string> serverAddress;  // IPADDR, dotted IPv4, at most 15 bytes
  int32_t serverPort = -1;                   // SERVERPORT; -1 when missing, which connects to port 65535
  std::optional<std::string> playFile;       // PLAYFILE, at most 258 bytes
};

// Bounds of our own on the blocking requests and on what a server may make us hold or write.
struct LauncherLimits {
  int connectTimeoutMs = 5000;
  int sendTimeoutMs = 5000;
  int receiveTimeoutMs = 10000;
  int32_t newsCap = 1 << 20;          // news larger than this shows nothing
  int32_t updateFileCap = 256 << 20;  // update programs larger than this are refused
};

// Reads the settings from an INI file; nullopt when it cannot be opened. Each text that is missing or too
// long gets one line in `problems`.
std::optional<LauncherSettings> ReadLauncherConfig(const std::string& fileName,
                                                   std::vector<std::string>& problems);

}  // namespace launcher
