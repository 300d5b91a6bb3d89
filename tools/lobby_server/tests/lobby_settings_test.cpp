// The lobby's command line: each switch reaches its setting, values out of range and unknown switches are
// refused, and the usage names every switch.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <functional>

#include "tools/lobby_server/lobby_server.h"

namespace lobby_server {
namespace {

using namespace std::chrono_literals;

// One command line and what must follow from it: the switches to parse, and a check of the
// settings they give, or no check where parsing must fail.
struct sSwitchCase {
  std::vector<std::string> Arguments;
  std::function<bool(const sSettings&)> Holds;  // nullptr: refused
};

// Each switch with a good value and its setting, then bad values of each kind.
const std::vector<sSwitchCase>& Cases() {
  // Built at the first call and shared by both tests, so each switch added here is checked both
  // for the setting it reaches and for its place in the usage. The good value of each switch comes
  // first; the refused values follow.
  static const std::vector<sSwitchCase> cases = {
      {{"--address", "10.1.2.3"},
       [](const sSettings& s) { return s.Address.sin_addr.s_addr == inet_addr("10.1.2.3"); }},
      {{"--port", "4321"}, [](const sSettings& s) { return ntohs(s.Address.sin_port) == 4321; }},
      {{"--accounts", "a.db"}, [](const sSettings& s) { return s.AccountsPath == "a.db"; }},
      {{"--maps", "m"}, [](const sSettings& s) { return s.MapFolder == "m"; }},
      {{"--name", "Harbour"}, [](const sSettings& s) { return s.Name == "Harbour"; }},
      {{"--game-version", "7"}, [](const sSettings& s) { return s.GameVersion == 7; }},
      {{"--hash-cost", "min"}, [](const sSettings& s) { return s.HashCost == eHashCost::kMinimum; }},
      {{"--game-server", "/bin/true"}, [](const sSettings& s) { return s.GameServer == "/bin/true"; }},
      {{"--withhold-map", "a", "--withhold-map", "b"},
       [](const sSettings& s) {
         // Both values are kept, in the order given, so a repeated --withhold-map adds to the list
         // instead of replacing the earlier one.
         return s.WithheldMaps == std::vector<std::string>{"a", "b"};
       }},
      {{"--login-timeout", "7"}, [](const sSettings& s) { return s.LoginTimeout == 7s; }},
      {{"--connections-per-address", "3"}, [](const sSettings& s) { return s.ConnectionsPerAddress == 3; }},
      {{"--login-delay", "0"}, [](const sSettings& s) { return s.LoginDelay == 0ms; }},
      {{"--max-connections", "16"}, [](const sSettings& s) { return s.MaxConnections == 16; }},
      {{"--new-accounts-per-hour", "0"}, [](const sSettings& s) { return s.NewAccountsPerHour == 0; }},
      {{"--chat-lines", "4"}, [](const sSettings& s) { return s.ChatLines == 4; }},
      {{"--games-per-account", "2"}, [](const sSettings& s) { return s.GamesPerAccount == 2; }},
      {{"--games-per-address", "9"}, [](const sSettings& s) { return s.GamesPerAddress == 9; }},
      {{"--running-games-per-address", "7"}, [](const sSettings& s) { return s.RunningGamesPerAddress == 7; }},
      {{"--running-games-per-address", "0"}, nullptr},
      {{"--answer-memory", "3"}, [](const sSettings& s) { return s.AnswerBytes == 3u << 20; }},
      {{"--relay-records", "500"}, [](const sSettings& s) { return s.RelayRecords == 500; }},
      {{"--relay-bytes", "9000"}, [](const sSettings& s) { return s.RelayBytes == 9000; }},
      {{"--relay-records", "0"}, nullptr},
      {{"--game-answer-timeout", "12"}, [](const sSettings& s) { return s.GameAnswerTimeout == 12s; }},
      {{"--game-silence-timeout", "9"}, [](const sSettings& s) { return s.GameSilenceTimeout == 9s; }},
      {{"--game-silence-timeout", "0"}, nullptr},
      {{"--port", "65536"}, nullptr},
      {{"--address", "10.1.2"}, nullptr},
      {{"--name", ""}, nullptr},
      {{"--game-version", "0"}, nullptr},
      {{"--hash-cost", "max"}, nullptr},
      {{"--max-connections", "15"}, nullptr},
      {{"--answer-memory", "2049"}, nullptr},
      {{"--chat-lines", "4x"}, nullptr},
      {{"--login-timeout", "99999999999999999999"}, nullptr},
      {{"--server-list", "/nonexistent/servers"}, nullptr},
      {{"--colour", "blue"}, nullptr},
      {{"--chat-lines"}, nullptr},
  };
  // A reference to the function's static, built once and living to the end of the program.
  return cases;
}

TEST(LobbySettingsTest, EachSwitchSetsItsSettingAndBadValuesAreRefused) {
  for (const sSwitchCase& c : Cases()) {
    std::vector<std::string> arguments = c.Arguments;
    // Every case is parsed behind "--game-server none", so a case differs from that line by its
    // own switches alone. The case about --game-server is left as it stands, so that its own value
    // is the one the check sees.
    if (arguments[0] != "--game-server") arguments.insert(arguments.begin(), {"--game-server", "none"});
    sSettings settings;
    std::string error;
    const bool parsed = ParseSettings(arguments, &settings, &error);
    if (c.Holds) {
      // A good case passes only if parsing succeeds and its check holds; the parser's error is
      // printed to show which.
      EXPECT_TRUE(parsed && c.Holds(settings)) << c.Arguments[0] << " " << error;
    } else {
      EXPECT_FALSE(parsed) << c.Arguments[0];
      // The error must name the refused switch. For --server-list it must name the file instead:
      // for "/nonexistent/servers" the error is searched for that path.
      EXPECT_NE(error.find(c.Arguments[0] == "--server-list" ? c.Arguments[1] : c.Arguments[0]),
                std::string::npos)
          << error;
    }
  }
}

TEST(LobbySettingsTest, TheUsageNamesEverySwitch) {
  const std::string usage = SettingsUsage();
  for (const sSwitchCase& c : Cases()) {
    if (c.Holds) {
      // Only switches with a good case are searched for. --colour, unknown, and --server-list,
      // refused here, are skipped. The leading bracket and trailing blank mean each switch must
      // stand in the usage as "[--switch " followed by its value.
      EXPECT_NE(usage.find("[" + c.Arguments[0] + " "), std::string::npos) << c.Arguments[0];
    }
  }
}

}  // namespace
}  // namespace lobby_server
