// The records of a running game act only for the sender's own seat or for a computer seat his machine runs.
#include "lanserver/sender_checks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "localserver/game/game_state.h"
#include "localserver/protocol/game_action_codes.h"
#include "localserver/protocol/game_action_record.h"
#include "localserver/protocol/game_records.h"
#include "localserver/protocol/player_stat_codes.h"

namespace lanserver {
namespace {

using namespace localserver;

using Record = std::vector<uint8_t>;

// Copies the record's bytes into a vector of exactly sizeof(T), so the vector's size identifies
// the record kind for MaySend; the failure message below prints that size as "kind".
template <class T>
Record Bytes(const T& record) {
  Record bytes(sizeof(T));
  std::memcpy(bytes.data(), &record, sizeof(T));
  return bytes;
}

// A running game: players 101 (seat 0), 102 (seat 1) and 103 (seat 2); seat 3 a computer run by seat 1,
// seat 4 a computer run by seat 0.
class SenderChecksTest : public ::testing::Test {
 protected:
  // Only seats 0 to 2 get a player key and a connection, and only seats 3 and 4 become computers.
  // Seat 3's ComputerHost is 1, so player 102 runs it; seat 4's is 0, so player 101 runs it. Seats
  // 5 and up keep the default state and count as empty in the cases.
  void SetUp() override {
    game_.Mode = kModeRunning;
    for (int seat = 0; seat < 3; ++seat) {
      game_.SeatConnected[seat] = 1;
      game_.SeatKey[seat] = 101 + seat;
    }
    game_.SeatState[0] = kSeatHost;
    game_.SeatState[3] = kSeatRoomComputer;
    game_.SeatState[4] = kSeatRoomComputer;
    game_.ComputerHost[3] = 1;
    game_.ComputerHost[4] = 0;
  }

  // MaySend receives the record's length cast to uint16_t and its raw bytes, as they would arrive
  // from a connection.
  bool May(uint32_t player, const Record& record) const {
    return MaySend(game_, player, static_cast<uint16_t>(record.size()), record.data());
  }

  cGameState game_;
};

// The records that act for a seat, each naming the given seat.
std::vector<Record> RecordsFor(int seat) {
  // Each kind carries its seat in its own field, and the seat is written there in that field's
  // encoding.
  const auto s = static_cast<uint8_t>(seat);
  std::vector<Record> records;
  records.push_back(Bytes(sPlayerStat{kStatCash, s, 99999}));
  records.push_back(Bytes(sPlayerStat{kStatFirstCard, s, 7}));
  records.push_back(Bytes(sPlayerStat{kStatVoiceLine, s, 1}));
  sCheckedRequest7 cards{};
  // The seat sits in the top byte, so seat 2 gives 0x02000000.
  cards.DeckPositionAndSeat = static_cast<uint32_t>(seat) << 24;
  records.push_back(Bytes(cards));
  sCheckedRequest19 move{};
  // The seat is stored offset by 10, so seat 1 is written as 11.
  move.SeatPlus10 = static_cast<uint8_t>(seat + 10);
  move.Command = 10;
  records.push_back(Bytes(move));
  sTransaction transaction{};
  transaction.Seat = s;
  records.push_back(Bytes(transaction));
  sRelayMessage relay{};
  relay.Tag = 948;
  relay.Seat = s;
  relay.Mask = 0xFFF;
  records.push_back(Bytes(relay));
  // Cards and tools name their user in A.UserSeat, while a skill names its caster in
  // Skill.CasterSeat.
  for (uint8_t code : {kUseCard, kUseTool}) {
    sGameAction use{};
    use.Code = code;
    use.A.UserSeat = s;
    records.push_back(Bytes(use));
  }
  sGameAction skill{};
  skill.Code = kUseSkill;
  skill.Skill.CasterSeat = s;
  records.push_back(Bytes(skill));
  // Each action names its seat in a different slot of B.Args; the table pairs each code with its
  // slot index.
  const struct {
    uint8_t code;
    int arg;
  } argActions[] = {{kLotteryTicket, 1}, {kPointsRoll, 1}, {kSendToJail, 0},   {kSendToHospital, 0},
                    {kBailOut, 1},       {kDischarge, 1},  {kLengthenJail, 2}, {kLengthenHospital, 2},
                    {kInsurance, 2},     {kMagicHouse, 2}};
  for (const auto& action : argActions) {
    sGameAction request{};
    request.Code = action.code;
    request.B.Args[action.arg] = seat;
    records.push_back(Bytes(request));
  }
  return records;
}

// Every record built for a case's seat must get the case's answer, so one kind that checks the
// wrong field fails the case. Player 104 holds no seat.
TEST_F(SenderChecksTest, ARecordActsForTheSendersSeatOrTheComputersHisMachineRuns) {
  const struct {
    uint32_t player;
    int seat;
    bool allowed;
  } cases[] = {
      {101, 0, true},  {102, 1, true},   {103, 2, true},     // own seats
      {102, 3, true},  {101, 4, true},                       // hosted computers
      {103, 0, false}, {103, 1, false},  {101, 1, false},    // other humans
      {103, 3, false}, {101, 3, false},  {102, 4, false},    // computers another machine runs
      {103, 5, false}, {103, 11, false}, {103, 200, false},  // empty seats and no seat
      {104, 0, false},                                       // no seat at all
  };
  for (const auto& c : cases) {
    int index = 0;
    for (const Record& record : RecordsFor(c.seat)) {
      EXPECT_EQ(May(c.player, record), c.allowed)
          << "player " << c.player << " seat " << c.seat << " record " << index << " kind " << record.size();
      ++index;
    }
  }
}

// A SeatPlus10 of 3 is below the offset of 10, so it names no seat. A ticket's Args[1] of -1 is a
// negative seat.
TEST_F(SenderChecksTest, AMoveWithoutASeatAndAGameActionWithANegativeSeatAreRefused) {
  sCheckedRequest19 move{};
  move.SeatPlus10 = 3;
  EXPECT_FALSE(May(101, Bytes(move)));
  sGameAction ticket{};
  ticket.Code = kLotteryTicket;
  ticket.B.Args[1] = -1;
  EXPECT_FALSE(May(101, Bytes(ticket)));
}

// These game-wide values go through for player 103 even though they name seat 0. They are refused
// only for player 104, who holds no seat.
TEST_F(SenderChecksTest, TheGamesOwnValuesAndQuestionsNeedOnlyASeat) {
  for (uint8_t code : {kStatPriceIndex, kStatTimeLimitEnd, kStatPrizePool}) {
    EXPECT_TRUE(May(103, Bytes(sPlayerStat{code, 0, 1}))) << int{code};
    EXPECT_FALSE(May(104, Bytes(sPlayerStat{code, 0, 1}))) << int{code};
  }
  sGameAction state{};
  state.Code = kLotteryState;
  state.B.Args[0] = 1;
  EXPECT_TRUE(May(103, Bytes(state)));
}

}  // namespace
}  // namespace lanserver
