// The lobby server's command line and its server-list file.
#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "tools/lobby_server/game_process.h"
#include "tools/lobby_server/lobby_server.h"

namespace lobby_server {
namespace {

// Accepts a whole decimal string from 0 to 65535 only: "70000", "" and "80x" fail and leave *port
// unchanged.
bool ParseUint16(const std::string& text, uint16_t* port) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || value < 0 || value > 65535) return false;
  *port = static_cast<uint16_t>(value);
  return true;
}

// A whole number from low to high.
bool ParseCount(const std::string& text, long low, long high, long* count) {
  // errno is cleared first so that an out-of-range strtol result, which sets ERANGE, is told apart
  // from a value at the clamp; a failure leaves *count unchanged.
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || errno != 0 || value < low || value > high) return false;
  *count = value;
  return true;
}

// inet_pton takes dotted-quad IPv4 only, and the result stays in network byte order, as
// sockaddr_in wants it.
bool ParseAddress(const std::string& text, uint32_t* address) {
  in_addr parsed{};
  if (::inet_pton(AF_INET, text.c_str(), &parsed) != 1) return false;
  *address = parsed.s_addr;
  return true;
}

// Lines "name address port [players]"; "#" starts a comment line. The name has no blanks ("_" shows one).
bool ReadServerList(const std::string& path, std::vector<sListedServer>* list, std::string* error) {
  // Each good line is appended to *list at once, so lines read before a bad one stay in it when
  // false is returned; the error names the file and the 1-based line number.
  std::ifstream file(path);
  if (!file) {
    *error = "cannot read the server list " + path;
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    // Only a "#" in the first column makes a comment; a line of blanks is read as fields and fails
    // for lack of a name.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, address, port;
    sListedServer server;
    fields >> name >> address >> port;
    // A missing or unreadable player count becomes 0, and words after it are ignored.
    if (!(fields >> server.PlayerCount)) server.PlayerCount = 0;
    // Underscores become blanks before the length check, which keeps the length: "Big_Game" is
    // listed as "Big Game".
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

// One command-line switch: its name, its value as the usage shows it, and what reads the value into the
// settings (false for a bad value; *error set when the reader says why).
struct sSwitch {
  const char* Name;
  const char* Value;
  // Returns false for a bad value; the reader may write *error to replace the generic message that
  // ParseSettings builds.
  bool (*Read)(const std::string& value, sSettings* settings, std::string* error);
  bool Repeats = false;  // may be given again, each time adding a value
};

// A whole number from Low to High, times Scale, into a field: a count or a duration.
template <auto Field, long Low, long High, long Scale = 1>
bool ReadCount(const std::string& value, sSettings* settings, std::string*) {
  // Example: --login-timeout 30 passes 1..3600 and stores tField(30000); --answer-memory 2 stores
  // 2 << 20 = 2097152. The product is formed in long and only then converted to the field's own
  // type.
  long count = 0;
  if (!ParseCount(value, Low, High, &count)) return false;
  using tField = std::remove_reference_t<decltype(settings->*Field)>;
  settings->*Field = tField(count * Scale);
  return true;
}

// The switches, in the order the usage shows them; a new setting is one row here.
const sSwitch kSwitches[] = {
    {"--address", "A",
     [](const std::string& value, sSettings* settings, std::string*) {
       return ParseAddress(value, &settings->Address.sin_addr.s_addr);
     }},
    {"--port", "P",
     [](const std::string& value, sSettings* settings, std::string*) {
       uint16_t port = 0;
       if (!ParseUint16(value, &port)) return false;
       // The port is stored in network byte order, as sin_port needs.
       settings->Address.sin_port = htons(port);
       return true;
     }},
    {"--accounts", "FILE",
     [](const std::string& value, sSettings* settings, std::string*) {
       settings->AccountsPath = value;
       return true;
     }},
    {"--maps", "FOLDER",
     [](const std::string& value, sSettings* settings, std::string*) {
       settings->MapFolder = value;
       return true;
     }},
    {"--name", "NAME",
     [](const std::string& value, sSettings* settings, std::string*) {
       settings->Name = value;
       // The name is stored even when empty or too long, but false then fails the whole parse.
       return !value.empty() && value.size() <= 31;
     }},
    {"--server-list", "FILE",
     [](const std::string& value, sSettings* settings, std::string* error) {
       // The file is read at once; given twice, the entries of both files are appended to the
       // list.
       return ReadServerList(value, &settings->ServerList, error);
     }},
    {"--game-version", "N",
     [](const std::string& value, sSettings* settings, std::string*) {
       // 0 is refused here although ParseUint16 accepts it.
       return ParseUint16(value, &settings->GameVersion) && settings->GameVersion != 0;
     }},
    {"--hash-cost", "interactive|min",
     [](const std::string& value, sSettings* settings, std::string*) {
       return ParseHashCost(value, &settings->HashCost);
     }},
    {"--game-server", "PROGRAM|none",
     [](const std::string& value, sSettings* settings, std::string*) {
       // "none" leaves the program empty, while GameServerNamed still keeps ParseSettings from
       // searching for one.
       settings->GameServer = value == "none" ? std::string() : value;
       settings->GameServerNamed = true;
       return !value.empty();
     }},
    {"--withhold-map", "NAME",
     [](const std::string& value, sSettings* settings, std::string*) {
       // Each use appends; an empty value is pushed too, but false then ends the parse.
       settings->WithheldMaps.push_back(value);
       return !value.empty();
     },
     true},
    {"--login-timeout", "SECONDS", &ReadCount<&sSettings::LoginTimeout, 1, 3600, 1000>},
    {"--connections-per-address", "N", &ReadCount<&sSettings::ConnectionsPerAddress, 1, 65535>},
    {"--login-delay", "MS", &ReadCount<&sSettings::LoginDelay, 0, 60000>},
    {"--max-connections", "N", &ReadCount<&sSettings::MaxConnections, 16, 1000000>},
    {"--new-accounts-per-hour", "N", &ReadCount<&sSettings::NewAccountsPerHour, 0, 1000000>},
    {"--chat-lines", "N", &ReadCount<&sSettings::ChatLines, 1, 1000000>},
    {"--games-per-account", "N", &ReadCount<&sSettings::GamesPerAccount, 0, 1000000>},
    {"--games-per-address", "N", &ReadCount<&sSettings::GamesPerAddress, 0, 1000000>},
    {"--running-games-per-address", "N", &ReadCount<&sSettings::RunningGamesPerAddress, 1, 100>},
    {"--answer-memory", "MB", &ReadCount<&sSettings::AnswerBytes, 1, 2048, 1l << 20>},
    {"--relay-records", "N", &ReadCount<&sSettings::RelayRecords, 1, 100000000>},
    {"--relay-bytes", "N", &ReadCount<&sSettings::RelayBytes, 1, 1000000000>},
    {"--game-answer-timeout", "SECONDS", &ReadCount<&sSettings::GameAnswerTimeout, 1, 3600, 1000>},
    {"--game-silence-timeout", "SECONDS", &ReadCount<&sSettings::GameSilenceTimeout, 1, 3600, 1000>},
};

}  // namespace

std::string SettingsUsage() {
  constexpr size_t kWidth = 110;
  const std::string start = "usage: lobby_server";
  std::string usage = start, line = start;
  for (const sSwitch& entry : kSwitches) {
    const std::string word =
        std::string(" [") + entry.Name + " " + entry.Value + "]" + (entry.Repeats ? "..." : "");
    // line holds only the current output line and usage the whole text; a new line starts with
    // blanks as wide as start, so continued switches line up after "usage: lobby_server".
    if (line.size() + word.size() > kWidth) {
      usage += "\n";
      line = std::string(start.size(), ' ');
      usage += line;
    }
    line += word;
    usage += word;
  }
  return usage + "\n";
}

bool ParseSettings(const std::vector<std::string>& arguments, sSettings* settings, std::string* error) {
  // Defaults go in before the switches are read, so --address and --port override them: loopback,
  // port 18888.
  settings->Address.sin_family = AF_INET;
  settings->Address.sin_port = htons(18888);
  settings->Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Arguments are taken in pairs, switch then value, so a value that looks like a switch is still
  // a value: "--name --port" sets the name "--port".
  for (size_t i = 0; i < arguments.size(); i += 2) {
    const std::string& option = arguments[i];
    const sSwitch* entry = std::find_if(std::begin(kSwitches), std::end(kSwitches),
                                        [&](const sSwitch& candidate) { return option == candidate.Name; });
    if (entry == std::end(kSwitches)) {
      *error = "unknown option " + option;
      return false;
    }
    if (i + 1 >= arguments.size()) {
      *error = "missing value after " + option;
      return false;
    }
    const std::string& value = arguments[i + 1];
    // Cleared so that a reader which leaves it empty gets the generic "bad value" message rather
    // than a stale one.
    error->clear();
    // A switch given twice is read twice: --server-list and --withhold-map append, while field
    // setters such as --port overwrite the earlier value.
    if (!entry->Read(value, settings, error)) {
      if (error->empty()) *error = "bad value for " + option + ": " + value;
      return false;
    }
  }
  // Only when --game-server was never given is the program looked up; an empty result from
  // FindGameServer fails the parse.
  if (!settings->GameServerNamed) {
    settings->GameServer = FindGameServer();
    if (settings->GameServer.empty()) {
      *error = std::string("no ") + kGameServerName + " beside the lobby server: name it with --game-server";
      return false;
    }
  }
  return true;
}

}  // namespace lobby_server
