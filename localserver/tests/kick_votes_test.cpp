// Kick votes: opened and voted through transactions, decided each game hour by the majority of the active
// players, and the columns of players who leave.
#include "localserver/economy/kick_votes.h"

#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "localserver/game/game_end.h"

namespace localserver {
namespace {

using economy_test::ServerTransaction;

class KickVotesTest : public economy_test::EconomyGame {
 protected:
  std::vector<room_test::SentRecord> Results(const std::vector<room_test::SentRecord>& records) {
    std::vector<room_test::SentRecord> results;
    for (const auto& record : records) {
      if (record.kind == 17 && record.bytes[2] == 20) results.push_back(record);
    }
    return results;
  }
};

TEST_F(KickVotesTest, MajorityOfTheActivePlayersDecides) {
  struct Case {
    const char* name;
    std::vector<int32_t> choices;  // per voter position: 1 agree, 0 disagree, -1 none
    int32_t timeLeft;
    bool decided;
  };
  const Case cases[] = {
      {"two of four agree", {1, 1, -1, -1}, 10, false},
      {"three of four agree", {1, 1, 1, -1}, 10, true},
      {"two agree, two disagree", {1, 0, 1, 0}, 10, true},
      {"three disagree", {0, 0, 0, -1}, 10, true},
      {"time out with two of four", {1, 1, -1, -1}, 0, true},
      {"time out with three of four", {1, -1, 1, 1}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenKickVote(2);
    sKickVote& vote = gGameState->KickVotes.back();
    vote.TimeLeft = c.timeLeft;
    for (size_t position = 0; position < c.choices.size(); ++position)
      vote.SetVote(static_cast<int32_t>(position), c.choices[position]);
    TickKickVotes();
    EXPECT_EQ(gGameState->KickVotes.empty(), c.decided);
    if (!c.decided) {
      EXPECT_EQ(vote.TimeLeft, c.timeLeft - 1);
    }
    gGameState->KickVotes.clear();
  }
}

TEST_F(KickVotesTest, PassedVoteAgainstAComputerSeatKeepsIt) {
  EXPECT_EQ(Transact(0, 16, 3, 0, 0).size(), 1u);
  EXPECT_TRUE(Transact(0, 16, 3, 0, 0).empty());  // one vote per seat
  EXPECT_TRUE(Transact(0, 16, 9, 0, 0).empty());  // a seat without a player
  for (uint8_t seat : {0, 1}) EXPECT_EQ(Transact(seat, 17, 3, 1, 0).size(), 1u);
  EXPECT_TRUE(Transact(2, 17, 3, 5, 0).empty());  // no such choice
  EXPECT_TRUE(Transact(2, 17, 1, 1, 0).empty());  // no vote against seat 1
  EXPECT_EQ(Results(Hours(1)).size(), 0u);
  EXPECT_EQ(Transact(2, 17, 3, 1, 0).size(), 1u);
  const auto results = Results(Hours(1));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].bytes, ServerTransaction(3, 20, 0, 0, 0));
  EXPECT_TRUE(gGameState->KickVotes.empty());
  EXPECT_EQ(Player(3).Active, 1);
}

// The seat leaves the game before it ends: he is out when the game tells everybody that he left.
TEST_F(KickVotesTest, MajorityRemovesTheHumanSeat) {
  Transact(1, 16, 0, 0, 0);
  for (uint8_t seat : {1, 2}) Transact(seat, 17, 0, 1, 0);
  EXPECT_TRUE(Results(Hours(1)).empty());
  Transact(3, 17, 0, 1, 0);
  int activeWhenLeft = -1;
  send_.onSend = [&activeWhenLeft](const room_test::SentRecord& record) {
    if (record.kind == 23 && record.bytes[0] == 100) activeWhenLeft = gGameState->Players[0]->Active;
  };
  const auto sent = Hours(1);
  send_.onSend = nullptr;
  const auto results = Results(sent);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].bytes, ServerTransaction(0, 20, 1, 0, 0));
  EXPECT_EQ(activeWhenLeft, 0);
  // The local library's only player has left: the game is over.
  EXPECT_EQ(gGameState, nullptr);
}

TEST_F(KickVotesTest, VoteWithoutMajorityTimesOutAndTheSeatStays) {
  Transact(1, 16, 0, 0, 0);
  for (uint8_t seat : {1, 2}) Transact(seat, 17, 0, 1, 0);
  EXPECT_TRUE(Results(Hours(kKickVoteHours)).empty());
  ASSERT_EQ(gGameState->KickVotes.size(), 1u);
  EXPECT_EQ(gGameState->KickVotes[0].TimeLeft, 0);
  const auto sent = Hours(1);
  const auto results = Results(sent);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].bytes, ServerTransaction(0, 20, 0, 0, 0));
  for (const auto& action : economy_test::OfKind(sent, 23)) EXPECT_NE(action[0], 100);
  ASSERT_NE(gGameState, nullptr);
  EXPECT_TRUE(gGameState->KickVotes.empty());
  EXPECT_EQ(Player(0).Active, 1);
}

TEST_F(KickVotesTest, LeavingVoterClosesHisColumn) {
  OpenKickVote(0);
  OpenKickVote(3);
  OpenKickVote(1);
  for (sKickVote& vote : gGameState->KickVotes) {
    for (int32_t position = 0; position < 4; ++position) vote.SetVote(position, position % 2);
  }
  // Seat 1 stands at position 1; the vote against him goes, his column closes in the others.
  Player(1).ReleaseAssets();
  RetirePlayer(&Player(1));
  ASSERT_EQ(gGameState->KickVotes.size(), 2u);
  for (const sKickVote& vote : gGameState->KickVotes) {
    EXPECT_EQ(vote.Votes[0], sKickVote::kDisagree);
    EXPECT_EQ(vote.Votes[1], sKickVote::kDisagree);
    EXPECT_EQ(vote.Votes[2], sKickVote::kAgree);
    EXPECT_EQ(vote.Votes[3], sKickVote::kNoVote);
  }
  EXPECT_EQ(gGameState->KickVotes[0].Target, 0);
  EXPECT_EQ(gGameState->KickVotes[1].Target, 3);
  // Three active players now: two agreements are a majority, one is not.
  gGameState->KickVotes[0].Votes = {sKickVote::kAgree};
  gGameState->KickVotes[1].Votes = {sKickVote::kAgree, sKickVote::kAgree};
  TickKickVotes();
  ASSERT_EQ(gGameState->KickVotes.size(), 1u);
  EXPECT_EQ(gGameState->KickVotes[0].Target, 0);
}

// A seat that stays in the game after a failed vote keeps his column in the other votes.
TEST_F(KickVotesTest, FailedVoteLeavesTheOtherColumnsInPlace) {
  OpenKickVote(1);
  OpenKickVote(2);
  sKickVote& first = gGameState->KickVotes[0];
  for (int32_t position = 0; position < 4; ++position) first.SetVote(position, 0);
  gGameState->KickVotes[1].SetVote(2, 1);
  gGameState->KickVotes[1].SetVote(3, 0);
  TickKickVotes();
  ASSERT_EQ(gGameState->KickVotes.size(), 1u);
  const sKickVote& other = gGameState->KickVotes[0];
  EXPECT_EQ(other.Target, 2);
  EXPECT_EQ(other.Votes[2], sKickVote::kAgree);
  EXPECT_EQ(other.Votes[3], sKickVote::kDisagree);
}

}  // namespace
}  // namespace localserver
