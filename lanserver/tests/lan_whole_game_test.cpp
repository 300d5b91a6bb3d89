// A whole game over the LAN server: the scripted client plays four human seats on their own loopback
// connections and eight computer seats through the connections the ranking deals them to, to the time limit,
// with every record checked where it arrives; every connection hears the same game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lanserver/tests/lan_fixture.h"
#include "lanserver/tests/lan_link_fixture.h"
#include "localserver/tests/whole_game_fixture.h"

namespace lan_test {
namespace {

using localserver::whole_game::kBeatLimit;
using localserver::whole_game::kFifteenMinutes;
using localserver::whole_game::kSampleMap;
using localserver::whole_game::ScriptedClient;

constexpr size_t kHumans = 4;

// The records that went to every connection: all but the board orders of kinds 2 and 8, which a seat's
// order sends to that seat's player alone.
std::vector<Received> Broadcasts(const std::vector<Received>& stream) {
  std::vector<Received> broadcast;
  for (const Received& record : stream) {
    if (record.kind != 2 && record.kind != 8) broadcast.push_back(record);
  }
  return broadcast;
}

size_t CountKind(const std::vector<Received>& stream, uint32_t kind) {
  size_t count = 0;
  for (const Received& record : stream) count += record.kind == kind;
  return count;
}

class LanWholeGameTest : public ::testing::Test, public cLanTable {
 protected:
  void SetUp() override { localserver::whole_game::CopySampleWorld(); }
};

TEST_F(LanWholeGameTest, FourPlayersAndEightComputersPlayToTheTimeLimitAndHearTheSameGame) {
  cLanLink link(this);
  ASSERT_TRUE(link.StartGame(kSampleMap, kHumans, kFifteenMinutes)) << link.Failure();
  // Every seat is played through exactly one connection.
  uint32_t dealt = 0;
  for (size_t c = 0; c < link.Connections(); ++c) {
    EXPECT_EQ(dealt & link.Seats(c), 0u);
    dealt |= link.Seats(c);
  }
  EXPECT_EQ(dealt, localserver::whole_game::kAllSeats);

  ScriptedClient client(&link, &clock, kSampleMap);
  client.PlayUntil(kBeatLimit);
  EXPECT_EQ(link.Failure(), "");
  EXPECT_EQ(client.Failure(), "");
  EXPECT_TRUE(client.state.ended);
  EXPECT_LT(client.state.beats, kBeatLimit);
  // The end let every player go and freed the game.
  EXPECT_EQ(lanserver::gLanGameState, nullptr);

  // Every connection heard the same broadcasts in the same order: all of them when its player stayed to the
  // end, their beginning up to his departure when he was put out.
  std::vector<std::vector<Received>> broadcasts;
  size_t longest = 0;
  for (size_t c = 0; c < link.Connections(); ++c) {
    broadcasts.push_back(Broadcasts(link.Streams()[c]));
    if (broadcasts[c].size() > broadcasts[longest].size()) longest = c;
  }
  const std::vector<Received>& whole = broadcasts[longest];
  // A game was played: statistics, moves, transactions and game actions went round.
  for (const uint32_t kind : {6u, 7u, 17u, 19u, 23u}) EXPECT_GT(CountKind(whole, kind), 100u) << kind;
  size_t stayed = 0;
  for (size_t c = 0; c < link.Connections(); ++c) {
    SCOPED_TRACE("connection " + std::to_string(c));
    const std::vector<Received>& heard = broadcasts[c];
    stayed += !link.LeftEarly(c);
    if (link.LeftEarly(c)) {
      EXPECT_LT(heard.size(), whole.size());
    } else {
      EXPECT_EQ(heard.size(), whole.size());
    }
    for (size_t i = 0; i < heard.size() && i < whole.size(); ++i) {
      ASSERT_TRUE(heard[i].kind == whole[i].kind && heard[i].bytes == whole[i].bytes)
          << "record " << i << " of kind " << heard[i].kind;
    }
  }
  EXPECT_GT(stayed, 0u);
}

}  // namespace
}  // namespace lan_test
