// A running game for the economy's tests: the ring world with tradable companies, one human seat and three
// computer seats, driven through the record intake and the heartbeat.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "platform/clock.h"
#include "room_fixture.h"
#include "world_fixture.h"

namespace localserver::economy_test {

class EconomyGame : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { DestroyGameState(); }

  // A transaction (kind 17, kind byte 7) of a seat through the record intake; the records sent meanwhile.
  std::vector<room_test::SentRecord> Transact(uint8_t seat, uint8_t code, uint8_t argument, int32_t a,
                                              int32_t b);
  // Game hours pass: the clock moves on by that many seconds and the heartbeat runs after each beat. The
  // records sent meanwhile.
  std::vector<room_test::SentRecord> Hours(int hours);

  cPLAYER& Player(int seat) { return *gGameState->Players[static_cast<size_t>(seat)]; }
  sPlayerBlock& Block(int seat) { return Player(seat).PlayerBlock; }
  // The first lot of the board, given to a seat at a level.
  cBUILDIN& OwnedLot(int seat, int32_t level, int skip = 0);

  room_test::ScratchFolder folder_;
  platform::VirtualClock clock_{50000};
  room_test::RecordingTransport send_;
};

// The companies of the market's tests, as market_walk_reference.py holds them: three that trade freely, a
// bankrupt one and one held to the full and the half limit for a few days.
const std::vector<world_test::CompanyWords>& MarketCompanies();
// The bytes of the records of one kind, in the order sent.
std::vector<std::vector<uint8_t>> OfKind(const std::vector<room_test::SentRecord>& records, int16_t kind);
// A board order of kind 2 to a target seat.
std::vector<uint8_t> Order2(uint8_t target, uint8_t code);
// A kind-17 record as the server's own transactions fill it.
std::vector<uint8_t> ServerTransaction(uint8_t seat, uint8_t code, uint8_t argument, int32_t a, int32_t b);
// A market record (kind 12).
std::vector<uint8_t> MarketRecord(uint8_t subCode, int16_t value);

}  // namespace localserver::economy_test
