// The running game of the economy's tests.
#include "economy_fixture.h"

#include "localserver/game/heartbeat.h"
#include "localserver/protocol/message_dispatch.h"
#include "localserver/world/board_objects.h"
#include "world_fixture.h"

namespace localserver::economy_test {

namespace {

// Half a game hour of clock time: Hours runs two beats per hour, so Hours(3) advances the clock by
// 6 × 500 = 3000.
constexpr uint32_t kBeat = 500;

}  // namespace

const std::vector<world_test::CompanyWords>& MarketCompanies() {
  // Built once on the first call and kept for the program's life, so the returned reference and
  // iterators into it stay valid across tests.
  static const std::vector<world_test::CompanyWords> companies = {
      {0, 0, 0, 0, 0, 2500, 2500, 2500, 0, 0, 100000, 40, 0, 0, 2, 0, 0, 2500, 2500},
      {1, 0, 0, 0, 0, 800, 800, 800, 0, 0, 500000, 90, 0, 0, 4, 0, 0, 800, 800},
      {2, 0, 0, 0, 0, 15000, 15000, 15000, 0, 0, 10000, 10, 0, 0, 0, 0, 0, 15000, 15000},
      {3, 1, 0, 0, 0, 3000, 3000, 3000, 0, 0, 40000, 30, 0, 0, 1, 0, 0, 3000, 3000},
      {4, 0, 0, 3, 2, 1200, 1200, 1200, 0, 0, 300000, 60, 350, 0, 1, 77, 0, 1200, 1200},
  };
  return companies;
}

void EconomyGame::SetUp() {
  ASSERT_TRUE(world_test::WriteWorld("ring", {.seats = 4}));
  // The first two companies trade: neither bankrupt nor held to a limit.
  const auto& market = MarketCompanies();
  ASSERT_TRUE(world_test::WriteCompanyDatabase("news.ndb", {market.begin(), market.begin() + 2}));
  ASSERT_TRUE(world_test::StartRoomGame("ring", 3, 3));
  // One beat runs before any test, and the recorder is then cleared so tests see only the records
  // their own steps cause.
  clock_.Advance(kBeat);
  ServerHeartBeat();
  send_.sent.clear();
}

std::vector<room_test::SentRecord> EconomyGame::Transact(uint8_t seat, uint8_t code, uint8_t argument,
                                                         int32_t a, int32_t b) {
  room_test::Bytes record(17);
  // Layout: kind byte 7, seat, code, argument, then a at bytes 4 to 7 and b at 8 to 11; bytes 12
  // to 16 stay as Bytes(17) made them.
  record.U8(0, 7).U8(1, seat).U8(2, code).U8(3, argument).I32(4, a).I32(8, b);
  send_.sent.clear();
  DispatchClientRecord(0, record.Kind(), record.Data());
  return send_.sent;
}

std::vector<room_test::SentRecord> EconomyGame::Hours(int hours) {
  std::vector<room_test::SentRecord> kept;
  // The loop stops early once gGameState is null, so fewer than 2 × hours beats may run; records
  // from every beat that did run are kept in send order.
  for (int beat = 0; beat < 2 * hours && gGameState; ++beat) {
    send_.sent.clear();
    clock_.Advance(kBeat);
    ServerHeartBeat();
    kept.insert(kept.end(), send_.sent.begin(), send_.sent.end());
  }
  send_.sent.clear();
  return kept;
}

cBUILDIN& EconomyGame::OwnedLot(int seat, int32_t level, int skip) {
  cBUILDIN* lot = gGameState->LotList.Head();
  for (int i = 0; i < skip; ++i) lot = lot->Next();
  // Owner and level are set before CountLot so the player's count sees the lot as it now stands.
  lot->Owner = seat;
  lot->SetLevel(level);
  Player(seat).CountLot(*lot, 1);
  return *lot;
}

std::vector<std::vector<uint8_t>> OfKind(const std::vector<room_test::SentRecord>& records, int16_t kind) {
  std::vector<std::vector<uint8_t>> bytes;
  for (const room_test::SentRecord& record : records) {
    if (record.kind == kind) bytes.push_back(record.bytes);
  }
  return bytes;
}

std::vector<uint8_t> Order2(uint8_t target, uint8_t code) {
  return room_test::Bytes(2).U8(0, target).U8(1, code).Get();
}

std::vector<uint8_t> ServerTransaction(uint8_t seat, uint8_t code, uint8_t argument, int32_t a, int32_t b) {
  // Same byte layout as the record Transact dispatches, so tests can compare sent bytes with it
  // directly.
  return room_test::Bytes(17).U8(0, 7).U8(1, seat).U8(2, code).U8(3, argument).I32(4, a).I32(8, b).Get();
}

std::vector<uint8_t> MarketRecord(uint8_t subCode, int16_t value) {
  // The sub-code sits at byte 8, the byte the tests read back as bytes[8], and a 16-bit value at
  // byte 10.
  return room_test::Bytes(12).U8(8, subCode).I16(10, value).Get();
}

}  // namespace localserver::economy_test
