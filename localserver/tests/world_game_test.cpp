// Whole games through the library's four exports: a room is started, its world loads, heartbeats run the
// clock and the game ends by its time limit, by a team's target or by elimination; a world that cannot be
// loaded is refused and the library stays usable.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/save_stream.h"
#include "library_fixture.h"
#include "platform/clock.h"
#include "room_fixture.h"
#include "testing/sample_world.h"
#include "world_fixture.h"

namespace localserver {
namespace {

using library_test::Received;
using room_test::BoardCommand;
using room_test::Bytes;

constexpr uint32_t kRoomClock = 100000;
constexpr uint32_t kBeat = 500;

Bytes CreateRoom(const std::string& map) {
  return std::move(Bytes(54).I32(2, 1100).Text(22, map));
}

Bytes Command(uint8_t subCode, uint8_t seat, int32_t argument) {
  return std::move(Bytes(18).U8(0, subCode).U8(1, seat).I32(2, argument));
}

// Rules of a room: time limit index, win condition and laps, start cash.
Bytes Rules(uint8_t timeIndex, uint8_t win, int8_t laps, int32_t cash) {
  return std::move(
      Bytes(28).U8(0, 1).U8(4, win).U8(5, static_cast<uint8_t>(laps)).U8(6, timeIndex).I32(8, cash));
}

Bytes BoardOrder(uint8_t target, uint8_t code) {
  return std::move(Bytes(2).U8(0, target).U8(1, code));
}

class WorldGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library_.Ok()) << library_.Error();
    library_.Create();
  }

  // Starts the room's game: the ready question is answered and the start signal awaited; returns the
  // records of the beat that starts the game.
  std::vector<Received> StartGame() {
    EXPECT_EQ(library_.Send(Command(3, 0, 0)).size(), 1u);
    const auto question = library_.Beat();
    EXPECT_EQ(question.size(), 1u);
    if (question.size() == 1) {
      EXPECT_EQ(question[0].bytes, Bytes(1).Get());
    }
    EXPECT_TRUE(library_.Send(Bytes(1)).empty());
    const auto signal = library_.Beat();
    EXPECT_EQ(signal.size(), 1u);
    if (signal.size() == 1) {
      EXPECT_EQ(signal[0].bytes, Bytes(1).U8(0, 249).Get());
    }
    return library_.Beat();
  }

  // Beats every 500 ms of clock until a board order of kind 2 with the code comes back (at most `limit`
  // beats); returns those orders.
  std::vector<Received> BeatUntilOrder(int limit, uint8_t code) {
    for (int i = 0; i < limit; ++i) {
      clock_.Advance(kBeat);
      std::vector<Received> records;
      for (auto& record : library_.Beat()) {
        if (record.kind == 2 && record.bytes[1] == code) records.push_back(std::move(record));
      }
      if (!records.empty()) return records;
    }
    return {};
  }

  // No game is left: beats and room records get no answer, and a new room can be made.
  void ExpectNoGame() {
    EXPECT_TRUE(library_.Beat().empty());
    EXPECT_TRUE(library_.Send(Bytes(35)).empty());
  }

  room_test::ScratchFolder folder_;
  platform::VirtualClock clock_{kRoomClock};
  library_test::LoadedLibrary library_;
};

TEST_F(WorldGameTest, RoomWithComputersRunsToItsTimeLimit) {
  ASSERT_TRUE(world_test::WriteWorld("ring", {.seats = 4}));
  ASSERT_EQ(library_.Send(CreateRoom("ring")).size(), 1u);
  ASSERT_EQ(library_.Send(Bytes(35)).size(), 1u);
  for (uint8_t seat = 1; seat < 4; ++seat) ASSERT_EQ(library_.Send(Command(26, seat, 0)).size(), 1u);
  ASSERT_EQ(library_.Send(Rules(0, 0, 10, 5000)).size(), 1u);
  clock_.Advance(2000);

  const auto start = StartGame();
  const uint32_t startClock = clock_.Now();
  ASSERT_EQ(start.size(), 3u);
  // Kind 13: every computer seat is run by seat 0, the only human.
  Bytes hosts(13);
  hosts.Fill(0, 12, 255).U8(1, 0).U8(2, 0).U8(3, 0).U8(12, 0);
  EXPECT_EQ(start[0].bytes, hosts.Get());
  EXPECT_EQ(start[1].bytes, Bytes(4).I32(0, static_cast<int32_t>(startClock)).Get());
  ASSERT_EQ(start[2].kind, 12u);
  const std::vector<uint8_t>& market = start[2].bytes;
  EXPECT_EQ(std::vector<uint8_t>(market.begin(), market.begin() + 10), std::vector<uint8_t>(10, 0));
  EXPECT_LT(market[10] | market[11] << 8, 2000);

  // Time limit index 0 is 900 s: then order 'k' to everybody ends the game.
  const auto end = BeatUntilOrder(900000 / kBeat + 2, 'k');
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].bytes, BoardOrder(128, 'k').Get());
  EXPECT_EQ(clock_.Now() - startClock, 900000u);
  ExpectNoGame();
  EXPECT_EQ(library_.Send(CreateRoom("ring")).size(), 1u);
}

// Actions through the exports: the lottery state is answered, a ticket out of range is not; the local
// player's quit retires him, tells the clients (event 100) and ends the game.
TEST_F(WorldGameTest, ActionsAndTheLocalPlayersQuit) {
  ASSERT_TRUE(world_test::WriteWorld("ring", {.seats = 4}));
  ASSERT_EQ(library_.Send(CreateRoom("ring")).size(), 1u);
  ASSERT_EQ(library_.Send(Bytes(35)).size(), 1u);
  for (uint8_t seat = 1; seat < 4; ++seat) ASSERT_EQ(library_.Send(Command(26, seat, 0)).size(), 1u);
  ASSERT_EQ(StartGame().size(), 3u);
  clock_.Advance(kBeat + 1);
  library_.Beat();

  const auto state = library_.Send(Bytes(23).U8(0, 3));
  ASSERT_EQ(state.size(), 1u);
  EXPECT_EQ(state[0].bytes, Bytes(23).U8(0, 3).I32(5, 20000).Get());
  EXPECT_TRUE(library_.Send(Bytes(23).U8(0, 2).I32(5, 36)).empty());
  EXPECT_TRUE(library_.Send(Bytes(23).U8(0, 100).I16(21, 12)).empty());

  const auto quit = library_.Send(Bytes(23).U8(0, 100).I16(21, 0));
  ASSERT_FALSE(quit.empty());
  EXPECT_EQ(quit.back().kind, 23u);
  EXPECT_EQ(quit.back().bytes[0], 100);
  clock_.Advance(kBeat);
  ExpectNoGame();
}

TEST_F(WorldGameTest, TeamReachingItsTargetWins) {
  world_test::WorldLayout layout{.seats = 4, .usable = 1, .winCondition = 3, .finishLaps = 5};
  layout.slots[0] = {.type = 1, .team = 0, .level = 2};
  layout.slots[1] = {.type = 2, .character = 3, .team = 0, .level = 3};
  layout.slots[2] = {.type = 2, .character = 4, .team = 1, .level = 4};
  ASSERT_TRUE(world_test::WriteWorld("teams", layout));
  ASSERT_EQ(library_.Send(CreateRoom("teams")).size(), 1u);
  ASSERT_EQ(library_.Send(Bytes(35)).size(), 1u);
  ASSERT_EQ(library_.Send(Command(11, 0, 0)).size(), 2u);

  const auto start = StartGame();
  ASSERT_EQ(start.size(), 3u);
  // Team 0 (levels 2 + 3) reaches 5 on the first tick; team 1 has 4.
  const auto end = BeatUntilOrder(4, 'i');
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].bytes, BoardOrder(0, 'i').Get());
  ExpectNoGame();
}

TEST_F(WorldGameTest, LastTeamStandingEndsTheGame) {
  struct Case {
    const char* name;
    bool closeOthers;  // the human alone, else one team of three
  };
  for (const Case& c : {Case{"alone", true}, Case{"one team", false}}) {
    SCOPED_TRACE(c.name);
    world_test::WorldLayout layout{.seats = 3, .usable = 1};
    layout.slots[0] = {.type = 1, .team = 2, .cash = 1000};
    layout.slots[1] = {.type = c.closeOthers ? 0u : 2u, .team = 2, .cash = 1000};
    layout.slots[2] = {.type = c.closeOthers ? 0u : 2u, .team = 2, .cash = 1000};
    ASSERT_TRUE(world_test::WriteWorld("alone", layout));
    ASSERT_EQ(library_.Send(CreateRoom("alone")).size(), 1u);
    ASSERT_EQ(library_.Send(Bytes(35)).size(), 1u);
    ASSERT_FALSE(library_.Send(Command(11, 0, 2)).empty());
    ASSERT_FALSE(StartGame().empty());
    const auto end = BeatUntilOrder(4, 'l');
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].bytes, BoardOrder(2, 'l').Get());
    ExpectNoGame();
  }
}

using Cell = std::pair<int32_t, int32_t>;

constexpr uint8_t kMove = 10;
constexpr uint8_t kBuy = 16;
constexpr uint8_t kResume = 26;

int32_t I32At(const std::vector<uint8_t>& bytes, size_t offset) {
  int32_t value = 0;
  std::memcpy(&value, &bytes[offset], sizeof(value));
  return value;
}

// Games on the larger sample map, driven as a client would drive them: the host seat 0 also sends for the
// computer seats 1-3.
class SampleMapGameTest : public WorldGameTest {
 protected:
  static constexpr Cell kBoard{40, 32};

  void SetUp() override {
    WorldGameTest::SetUp();
    testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
    ASSERT_EQ(library_.Send(CreateRoom("Harbour")).size(), 1u);
    ASSERT_EQ(library_.Send(Bytes(35)).size(), 1u);
    for (uint8_t seat = 1; seat < 4; ++seat) ASSERT_EQ(library_.Send(Command(26, seat, 0)).size(), 1u);
    ASSERT_EQ(StartGame().size(), 3u);
  }

  // Step cards are dealt to the seat until a slot holds a number card 1-9; each answer is the request with
  // the cards dealt. The slot and its steps, or slot -1.
  std::pair<int, int> DealNumberCard(uint8_t seat) {
    for (int deal = 0; deal < 20; ++deal) {
      const auto dealt = library_.Send(
          Bytes(7).I32(0, static_cast<int32_t>(uint32_t{seat} << 24)).U8(4, 0).U8(5, 0).U8(6, 0));
      EXPECT_EQ(dealt.size(), 1u);
      if (dealt.size() != 1) return {-1, 0};
      EXPECT_EQ(dealt[0].kind, 7u);
      EXPECT_EQ(dealt[0].bytes[3], seat);
      for (int i = 0; i < 3; ++i) {
        const auto card = static_cast<int8_t>(dealt[0].bytes[4 + static_cast<size_t>(i)]);
        EXPECT_TRUE(card >= 0 && card <= 13) << int{card};
        if (card >= 1 && card <= 9) return {i, card};
      }
    }
    return {-1, 0};
  }

  // The command sent from the seat's cell when it is known, else from every cell of the board (as a client
  // that was never told where the piece stands) until one is accepted: every other cell is refused with
  // order 57. The accepted answer (empty when none) and the cell found.
  std::vector<uint8_t> SendFromItsCell(uint8_t seat, uint8_t command, int slot, std::optional<Cell>* cell) {
    auto tryCell = [&](Cell at) -> std::vector<uint8_t> {
      const auto answer = library_.Send(BoardCommand(seat, command, slot, at));
      EXPECT_FALSE(answer.empty());
      if (answer.empty() || answer.back().kind == 2) {
        if (!answer.empty()) {
          EXPECT_EQ(answer.back().bytes, BoardOrder(seat, 57).Get());
        }
        return {};
      }
      EXPECT_EQ(answer.back().kind, 19u);
      *cell = at;
      return answer.back().bytes;
    };
    if (cell->has_value()) {
      auto accepted = tryCell(**cell);
      if (!accepted.empty()) return accepted;
    }
    cell->reset();
    for (int32_t y = 0; y < kBoard.second; ++y) {
      for (int32_t x = 0; x < kBoard.first; ++x) {
        if (auto accepted = tryCell({x, y}); !accepted.empty()) return accepted;
      }
    }
    return {};
  }

  // Deposit and cash of a seat, as a withdrawal of nothing writes them back.
  std::pair<int32_t, int32_t> Money(uint8_t seat) {
    const auto answer = library_.Send(Bytes(17).U8(0, 7).U8(1, seat).U8(2, 1).I32(4, 0));
    EXPECT_EQ(answer.size(), 1u);
    if (answer.size() != 1) return {0, 0};
    return {I32At(answer[0].bytes, 4), I32At(answer[0].bytes, 8)};
  }
};

// Seat 0 asks for step cards, plays a number card from the position it stands on, and its piece walks one
// cell a beat until it stands (order 'c') at the arrival time the accepted move gave; a second move during
// the walk is refused.
TEST_F(SampleMapGameTest, DealtCardWalks) {
  const auto [slot, steps] = DealNumberCard(0);
  ASSERT_GE(slot, 0);
  std::optional<Cell> cell;
  const auto accepted = SendFromItsCell(0, kMove, slot, &cell);
  ASSERT_FALSE(accepted.empty());
  EXPECT_EQ(I32At(accepted, 0), I32At(accepted, 4) + steps * 500);
  EXPECT_EQ(accepted[16 + static_cast<size_t>(slot)], steps);

  // Walking: the same move again is refused.
  EXPECT_EQ(library_.Send(BoardCommand(0, kMove, slot, *cell)).back().bytes, BoardOrder(0, 57).Get());
  // The sample map's bank serves passers: a walk held there (order 30) goes on when resumed, with its steps.
  int beats = 0, holds = 0;
  bool stood = false;
  while (!stood && beats < steps + 4) {
    clock_.Advance(kBeat);
    ++beats;
    bool held = false;
    for (const Received& record : library_.Beat()) {
      stood = stood || record.bytes == BoardOrder(0, 'c').Get();
      held = held || (record.kind == 8 && record.bytes[6] == 0 && record.bytes[7] == 30);
    }
    if (held) {
      ++holds;
      stood = false;
      cell.reset();
      ASSERT_FALSE(SendFromItsCell(0, kResume, -1, &cell).empty());
    }
  }
  EXPECT_TRUE(stood);
  EXPECT_LE(holds, 1);
  EXPECT_GE(beats, steps);
  EXPECT_LE(beats, steps + 1 + holds);
}

// A lot fine on the larger sample map: seat 0 buys the bare lot beside each cell it stops on (the offer,
// order 20, names the lot and the cell) and pays land and build cost from its cash; the computer seats
// walk until one stops beside a lot of seat 0 and pays the house fine (order 25: owner, total, lot) from its
// cash into seat 0's deposit.
TEST_F(SampleMapGameTest, WalkerPaysTheFineOfALotBought) {
  std::optional<Cell> cells[4];
  std::map<int32_t, int32_t> bought;  // lot index -> land price
  bool fined = false;

  // One walk of a seat with a dealt number card (or the resumption of a walk held on a spot); `onBeat` sees
  // the records of each beat with the beat's first record index. False when the seat cannot move now.
  auto walk = [&](uint8_t seat, const std::function<void(const std::vector<Received>&)>& onBeat) {
    const auto [slot, steps] = DealNumberCard(seat);
    if (slot < 0) return false;
    if (SendFromItsCell(seat, kMove, slot, &cells[seat]).empty() &&
        SendFromItsCell(seat, kResume, -1, &cells[seat]).empty())
      return false;
    cells[seat].reset();
    bool stood = false;
    for (int beat = 0; beat < 14 && !stood; ++beat) {
      clock_.Advance(kBeat);
      const auto records = library_.Beat();
      for (const Received& record : records) {
        stood = stood || record.bytes == BoardOrder(seat, 'c').Get();
        // The offer gives the cell it stands on.
        if (record.kind == 8 && record.bytes[6] == seat && record.bytes[7] == 20) {
          const auto word = static_cast<uint16_t>(record.bytes[4] | record.bytes[5] << 8);
          cells[seat] = Cell{word >> 8, word & 0xFF};
        }
      }
      onBeat(records);
    }
    return true;
  };

  for (int round = 0; round < 40 && !fined; ++round) {
    // Seat 0 buys where the offer is made to it.
    int32_t offered = -1;
    const bool moved = walk(0, [&offered](const std::vector<Received>& records) {
      for (const Received& record : records) {
        if (record.kind == 8 && record.bytes[6] == 0 && record.bytes[7] == 20)
          offered = I32At(record.bytes, 0);
      }
    });
    if (moved && offered >= 0 && !bought.count(offered) && bought.size() < 6 && cells[0]) {
      const auto before = Money(0);
      const auto answer = library_.Send(BoardCommand(0, kBuy, -1, *cells[0]));
      ASSERT_EQ(answer.size(), 1u);
      ASSERT_EQ(answer[0].kind, 19u);
      const auto after = Money(0);
      // Bare land costs its price and half of it to build on; the deposit stays.
      const int32_t cost = before.second - after.second;
      EXPECT_EQ(after.first, before.first);
      EXPECT_EQ(cost % 750, 0) << cost;
      EXPECT_GE(cost, 1500);
      bought[offered] = cost * 2 / 3;
    }
    if (bought.empty()) continue;

    for (uint8_t seat = 1; seat < 4 && !fined; ++seat) {
      auto payerBefore = Money(seat);
      auto ownerBefore = Money(0);
      walk(seat, [&](const std::vector<Received>& records) {
        for (const Received& record : records) {
          if (record.kind != 15 || record.bytes[14] != 25 || record.bytes[12] != seat) continue;
          const int32_t total = I32At(record.bytes, 4);
          const int32_t lot = I32At(record.bytes, 8);
          EXPECT_EQ(I32At(record.bytes, 0), 0);  // the owner
          ASSERT_TRUE(bought.count(lot)) << lot;
          // A level-1 lot fines a twentieth of its price; the sample map's lots stand in no road section.
          EXPECT_EQ(total, bought[lot] / 20);
          const auto payerAfter = Money(seat);
          const auto ownerAfter = Money(0);
          EXPECT_EQ(payerBefore.second - payerAfter.second, total);
          EXPECT_EQ(ownerAfter.first - ownerBefore.first, total);
          EXPECT_EQ(ownerAfter.second, ownerBefore.second);
          fined = true;
        }
        payerBefore = Money(seat);
        ownerBefore = Money(0);
      });
    }
    // Seats held in jail or hospital get time to come out.
    for (int beat = 0; beat < 4; ++beat) {
      clock_.Advance(kBeat);
      library_.Beat();
    }
  }
  EXPECT_FALSE(bought.empty());
  EXPECT_TRUE(fined);
}

TEST_F(WorldGameTest, WorldThatCannotBeLoadedIsRefused) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    void (*spoil)();
  };
  const Case cases[] = {
      {"theme missing", [] { fs::remove("PicData/Themes/Normal.ytd"); }},
      {"theme damaged", [] { std::ofstream("PicData/Themes/Normal.ytd", std::ios::binary) << "QP_ broken"; }},
      {"map body missing", [] { room_test::WriteMap("world", {.players = 4}); }},
      {"map damaged",
       [] {
         // A readable scenario block, then a small-map size that the file cannot hold.
         std::vector<uint8_t> block = room_test::ScenarioBlock({.players = 4});
         int32_t size = 0x7FFFFFF0;
         ASSERT_EQ(engine::SaveLoadOpen("MapData/world.ymd", 1), 1);
         engine::SaveLoadBlock(block.data(), static_cast<uint32_t>(block.size()));
         engine::SaveLoadInt(&size);
         ASSERT_EQ(engine::SaveLoadClose(), 1);
       }},
      {"news missing", [] { fs::remove("News/news.ndb"); }},
      {"news damaged", [] { std::ofstream("News/news.ndb", std::ios::binary) << "\x05\x01\x02"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(world_test::WriteWorld("world", {.seats = 4}));
    c.spoil();
    ASSERT_EQ(library_.Send(CreateRoom("world")).size(), 1u);
    ASSERT_EQ(library_.Send(Bytes(35)).size(), 1u);
    const auto refused = StartGame();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].bytes, Bytes(54).U8(0, 2).Text(22, "world").Get());
    ExpectNoGame();

    // The library makes and starts the next game as usual.
    ASSERT_TRUE(world_test::WriteWorld("world", {.seats = 4}));
    ASSERT_EQ(library_.Send(CreateRoom("world")).size(), 1u);
    ASSERT_EQ(library_.Send(Bytes(35)).size(), 1u);
    const auto started = StartGame();
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[1].kind, 4u);
    // A new room replaces the running game.
    ASSERT_EQ(library_.Send(CreateRoom("world")).size(), 1u);
  }
}

}  // namespace
}  // namespace localserver
