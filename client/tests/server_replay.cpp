// The server's half of a record trace played again.
#include "server_replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <sstream>
#include <vector>

#include "client/net/game_action_hooks.h"
#include "client/net/local_server_exports.h"
#include "localserver/protocol/game_action_codes.h"
#include "platform/clock.h"

namespace client::test {
namespace {

// A record as the trace writes it. Kind is also its byte count, as KeepReply copies kind bytes.
struct sRecord {
  uint32_t Kind = 0;
  std::vector<uint8_t> Bytes;
  bool operator==(const sRecord&) const = default;
};

// The replies of the server played again, in order.
std::deque<sRecord> gReplies;
// The reply callback handed to Create_Local_Server copies kind bytes of each record, so a reply's
// kind is taken as its length.
void KeepReply(uint32_t kind, const void* record) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  gReplies.push_back({kind, std::vector<uint8_t>(bytes, bytes + kind)});
}

// A skill, card or aimed tool's result, which the client plays once item results are built.
bool IsItemResult(const sRecord& record) {
  // Only game actions qualify, and an empty record has no code byte to read.
  if (record.Kind != localserver::sGameAction::kKind || record.Bytes.empty()) return false;
  const uint8_t code = record.Bytes[0];
  return code == localserver::kUseSkill || code == localserver::kUseCard || code == localserver::kUseTool;
}

}  // namespace

std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  // Reads two hex digits per byte; an odd last digit is ignored.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

bool ItemResultsPlayed() {
  const auto& empty = kGameActionHooksStillEmpty;
  // Item results count as played once "ItemResult" is no longer listed among the game action hooks
  // still empty.
  return std::find(empty.begin(), empty.end(), "ItemResult") == empty.end();
}

void ReplayServer(const std::string& trace, sReplay* replay, tServerDifferences differences) {
  // Every client send and server event sets this clock to its line's @ time first, so the server
  // runs on the trace's times.
  platform::VirtualClock clock(0);
  gReplies.clear();
  // Tears down any server left from before; the trace's own "~ create" line makes the new one.
  Destroy_Local_Server();
  const bool itemsPlayed = ItemResultsPlayed();
  std::map<std::string, std::string> client;
  std::istringstream lines(trace);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    SCOPED_TRACE("trace line " + std::to_string(number) + ": " + line.substr(0, 80));
    std::istringstream words(line);
    std::string mark;
    words >> mark;
    if (mark == "=") {
      std::string rest;
      std::getline(words >> std::ws, rest);
      if (rest != "check") {
        const size_t split = rest.find(' ', rest.find(' ') + 1);
        // A client value line: its first two words, such as "seat 0", are the key and the rest the
        // value. Keys persist across checks and are overwritten when repeated.
        client[rest.substr(0, split)] = rest.substr(split + 1);
        continue;
      }
      ++replay->Checks;
      // Every reply sent before the check must already have been matched by "<" lines.
      ASSERT_TRUE(gReplies.empty()) << "the server sent more than the client received";
      // Until the client plays item results, the check ends at the first one.
      if (!itemsPlayed && replay->ItemResults > 0) continue;
      ++replay->Compared;
      const std::string found = differences(client);
      ASSERT_TRUE(found.empty()) << "the client differs from the server:" << found;
      continue;
    }
    if (mark == "<") {
      sRecord want;
      std::string hex;
      words >> want.Kind >> hex;
      want.Bytes = FromHex(hex);
      ASSERT_FALSE(gReplies.empty()) << "the server played again sent nothing here";
      ASSERT_TRUE(gReplies.front() == want) << "the server played again sent another record";
      gReplies.pop_front();
      // Each matched item result moves the count that, while item results aren't played, stops
      // comparison at later checks.
      replay->ItemResults += IsItemResult(want);
      continue;
    }
    std::string what, at;
    if (mark == ">") {
      uint32_t kind = 0;
      std::string hex;
      words >> kind >> hex >> at;
      // A client record is sent only once all pending replies are matched, keeping the server's
      // order the trace's.
      ASSERT_TRUE(gReplies.empty()) << "a record went out between the server's replies";
      // The field reads "@" and then the milliseconds; substr(1) drops the "@".
      clock.Set(static_cast<uint32_t>(std::stoul(at.substr(1))));
      std::vector<uint8_t> bytes = FromHex(hex);
      Send_Packge_To_Local_Server(static_cast<int16_t>(kind), bytes.data());
    } else if (mark == "~") {
      words >> what >> at;
      clock.Set(static_cast<uint32_t>(std::stoul(at.substr(1))));
      if (what == "create") {
        Create_Local_Server(&KeepReply);
      } else if (what == "beat") {
        Call_HeartBeat();
      }
    }
  }
  // No reply may be left unmatched at the trace's end.
  EXPECT_TRUE(gReplies.empty());
  Destroy_Local_Server();
}

}  // namespace client::test
