// The lobby server's command line and its server-list file.
#include <arpa/inet.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "tools/lobby_server/game_process.h"
#include "tools/lobby_server/lobby_server.h"

namespace lobby_server {
namespace {

bool ParseUint16(const std::string& text, uint16_t* port) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || value < 0 || value > 65535) return false;
  *port = static_cast<uint16_t>(value);
  return true;
}

// A whole number from low to high.
bool ParseCount(const std::string& text, long low, long high, long* count) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || errno != 0 || value < low || value > high) return false;
  *count = value;
  return true;
}

bool ParseAddress(const std::string& text, uint32_t* address) {
  in_addr parsed{};
  if (::inet_pton(AF_INET, text.c_str(), &parsed) != 1) return false;
  *address = parsed.s_addr;
  return true;
}

// Lines "name address port [players]"; "#" starts a comment line. The name has no blanks ("_" shows one).
bool ReadServerList(const std::string& path, std::vector<sListedServer>* list, std::string* error) {
  std::ifstream file(path);
  if (!file) {
    *error = "cannot read the server list " + path;
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, address, port;
    sListedServer server;
    fields >> name >> address >> port;
    if (!(fields >> server.PlayerCount)) server.PlayerCount = 0;
    for (char& c : name) c = c == '_' ? ' ' : c;
    if (name.empty() || name.size() > 31 || !ParseAddress(address, &server.Address) ||
        !ParseUint16(port, &server.Port) || server.PlayerCount < 0) {
      *error = path + ":" + std::to_string(number) + ": expected \"name address port [players]\"";
      return false;
    }
    server.Name = name;
    list->push_back(server);
  }
  return true;
}

}  // namespace

bool ParseSettings(const std::vector<std::string>& arguments, sSettings* settings, std::string* error) {
  settings->Address.sin_family = AF_INET;
  settings->Address.sin_port = htons(18888);
  settings->Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool gameServerNamed = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (i + 1 >= arguments.size()) {
      *error = "missing value after " + option;
      return false;
    }
    const std::string& value = arguments[++i];
    uint16_t port = 0;
    long count = 0;
    bool ok = true;
    if (option == "--address") {
      ok = ParseAddress(value, &settings->Address.sin_addr.s_addr);
    } else if (option == "--port") {
      ok = ParseUint16(value, &port);
      settings->Address.sin_port = htons(port);
    } else if (option == "--accounts") {
      settings->AccountsPath = value;
    } else if (option == "--maps") {
      settings->MapFolder = value;
    } else if (option == "--name") {
      ok = !value.empty() && value.size() <= 31;
      settings->Name = value;
    } else if (option == "--server-list") {
      if (!ReadServerList(value, &settings->ServerList, error)) return false;
    } else if (option == "--game-version") {
      ok = ParseUint16(value, &port) && port != 0;
      settings->GameVersion = port;
    } else if (option == "--game-server") {
      ok = !value.empty();
      gameServerNamed = true;
      settings->GameServer = value == "none" ? std::string() : value;
    } else if (option == "--withhold-map") {
      ok = !value.empty();
      settings->WithheldMaps.push_back(value);
    } else if (option == "--hash-cost") {
      ok = ParseHashCost(value, &settings->HashCost);
    } else if (option == "--login-timeout") {
      ok = ParseCount(value, 1, 3600, &count);
      settings->LoginTimeout = std::chrono::seconds(count);
    } else if (option == "--connections-per-address") {
      ok = ParseCount(value, 1, 65535, &count);
      settings->ConnectionsPerAddress = static_cast<uint32_t>(count);
    } else if (option == "--max-connections") {
      ok = ParseCount(value, 16, 1000000, &count);
      settings->MaxConnections = static_cast<uint32_t>(count);
    } else if (option == "--new-accounts-per-hour") {
      ok = ParseCount(value, 0, 1000000, &count);
      settings->NewAccountsPerHour = static_cast<uint32_t>(count);
    } else if (option == "--chat-lines") {
      ok = ParseCount(value, 1, 1000000, &count);
      settings->ChatLines = static_cast<uint32_t>(count);
    } else if (option == "--games-per-account") {
      ok = ParseCount(value, 0, 1000000, &count);
      settings->GamesPerAccount = static_cast<uint32_t>(count);
    } else if (option == "--games-per-address") {
      ok = ParseCount(value, 0, 1000000, &count);
      settings->GamesPerAddress = static_cast<uint32_t>(count);
    } else if (option == "--answer-memory") {
      ok = ParseCount(value, 1, 2048, &count);
      settings->AnswerBytes = static_cast<uint32_t>(count) << 20;
    } else if (option == "--game-answer-timeout") {
      ok = ParseCount(value, 1, 3600, &count);
      settings->GameAnswerTimeout = std::chrono::seconds(count);
    } else if (option == "--login-delay") {
      ok = ParseCount(value, 0, 60000, &count);
      settings->LoginDelay = std::chrono::milliseconds(count);
    } else {
      *error = "unknown option " + option;
      return false;
    }
    if (!ok) {
      *error = "bad value for " + option + ": " + value;
      return false;
    }
  }
  if (!gameServerNamed) {
    settings->GameServer = FindGameServer();
    if (settings->GameServer.empty()) {
      *error = std::string("no ") + kGameServerName + " beside the lobby server: name it with --game-server";
      return false;
    }
  }
  return true;
}

}  // namespace lobby_server
