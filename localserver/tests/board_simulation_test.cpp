// The board in real time through the heartbeat, on small ring-road worlds: walks, fines, spots, items,
// meetings, timed effects and lot marks, and the same inputs giving the same records twice.
#include "localserver/board/board_simulation.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/base/random.h"
#include "localserver/board/board_items.h"
#include "localserver/board/lot_passing.h"
#include "localserver/cards/tool_kinds.h"
#include "localserver/game/game_state.h"
#include "localserver/game/heartbeat.h"
#include "localserver/player/server_player.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"
#include "mapdoc/placed_objects.h"
#include "platform/clock.h"
#include "room_fixture.h"
#include "world_fixture.h"

namespace localserver {
namespace {

using room_test::Bytes;
using room_test::SentRecord;
using world_test::StartWalk;

constexpr uint32_t kBeat = 500;
constexpr int32_t kWidth = 40;
constexpr int32_t kHeight = 40;

class BoardSimulationTest : public ::testing::Test {
 protected:
  void TearDown() override { DestroyGameState(); }

  // A running game of the local player (seat 0) and three computer players on a ring world; seats 2 and 3
  // are moved out of the way.
  void Start(world_test::WorldLayout layout = {}) {
    layout.seats = 4;
    ring_ = world_test::RingCells(kWidth, kHeight);
    ASSERT_TRUE(world_test::WriteWorld("ring", layout));
    engine::gRandomSeed = 7;
    ASSERT_TRUE(world_test::StartRoomGame("ring", 3, 3));
    for (int seat = 0; seat < 4; ++seat) PlaceOnRing(Player(seat), 60 + static_cast<size_t>(seat));
    // Beats fall 1 ms after each tick's time, so that every one of them is due.
    clock_.Advance(1);
    send_.sent.clear();
  }

  std::vector<SentRecord> Beat() {
    clock_.Advance(kBeat);
    send_.sent.clear();
    ServerHeartBeat();
    return send_.sent;
  }

  cPLAYER& Player(int seat) { return *gGameState->Players[static_cast<size_t>(seat)]; }

  size_t RingIndexOf(const cPLAYER& player) const {
    for (size_t i = 0; i < ring_.size(); ++i) {
      if (ring_[i].first == player.CellX && ring_[i].second == player.CellY) return i;
    }
    return ring_.size();
  }

  // Puts the player on a ring cell, facing along the ring, idle.
  void PlaceOnRing(cPLAYER& player, size_t index) {
    const auto [x, y] = ring_[index % ring_.size()];
    const auto [nx, ny] = ring_[(index + 1) % ring_.size()];
    CountOnCell(player.CellX, player.CellY, mapdoc::sMapSymCell::kPlayerUnit, -1);
    player.CellX = x;
    player.CellY = y;
    player.SetPixelPosition();
    CountOnCell(x, y, mapdoc::sMapSymCell::kPlayerUnit, +1);
    for (int32_t d = 0; d < 4; ++d) {
      if (x + mapdoc::kDirectionDx[d] == nx && y + mapdoc::kDirectionDy[d] == ny) player.Direction = d;
    }
  }

  // Beats until the player's walk is over or held; returns every record sent meanwhile. With `resume`, a
  // held walk goes on (as the resume command does).
  std::vector<SentRecord> WalkOut(cPLAYER& player, bool resume = false) {
    std::vector<SentRecord> all;
    for (int beat = 0; beat < 400 && (player.Walking || player.StepsLeft > 0); ++beat) {
      if (resume) player.WalkHold = 0;
      for (auto& record : Beat()) all.push_back(std::move(record));
    }
    return all;
  }

  // The lot beside a ring cell.
  cBUILDIN* LotAtRing(size_t index) { return LotBeside(ring_[index].first, ring_[index].second); }

  room_test::ScratchFolder folder_;
  platform::VirtualClock clock_{50000};
  room_test::RecordingTransport send_;
  std::vector<std::pair<int32_t, int32_t>> ring_;
};

bool Has(const std::vector<SentRecord>& sent, const std::vector<uint8_t>& bytes) {
  for (const auto& record : sent) {
    if (record.bytes == bytes) return true;
  }
  return false;
}

int Count(const std::vector<SentRecord>& sent, int16_t kind, size_t codeOffset, uint8_t code) {
  int n = 0;
  for (const auto& record : sent) n += record.kind == kind && record.bytes[codeOffset] == code;
  return n;
}

TEST_F(BoardSimulationTest, WalkTakesOneRingCellPerBeatAndWrapsTheRoad) {
  Start();
  cPLAYER& player = Player(0);
  const size_t length = ring_.size();
  // Three cells before the end of the ring: the walk passes ring cell 0.
  PlaceOnRing(player, length - 3);
  StartWalk(player, 6);
  for (size_t step = 1; step <= 6; ++step) {
    const auto sent = Beat();
    EXPECT_EQ(RingIndexOf(player), (length - 3 + step) % length) << "step " << step;
    EXPECT_EQ(player.PixelX, player.CellX * 80 - 80);
    EXPECT_EQ(player.PixelY, player.CellY * 41 - 41);
    // Order 'c' only when he stands still at the end.
    EXPECT_EQ(Has(sent, Bytes(2).U8(0, 0).U8(1, 'c').Get()), step == 6);
  }
  EXPECT_EQ(player.Walking, 0);
  EXPECT_EQ(CellPlayers(player.CellX, player.CellY), 1u);
  EXPECT_EQ(player.PlayerBlock.LevelSteps, 40 - 6);
}

TEST_F(BoardSimulationTest, FortiethStepRaisesTheLevelWithItsPoints) {
  Start();
  cPLAYER& player = Player(0);
  PlaceOnRing(player, 1);
  player.PlayerBlock.LevelSteps = 2;
  StartWalk(player, 3);
  const auto sent = WalkOut(player);
  EXPECT_EQ(player.PlayerBlock.Level, 1);
  EXPECT_EQ(player.PlayerBlock.LevelSteps, 39);
  // Level 1 gives 1 + 20 points; order 41 carries (points << 16) + stored points and the level.
  const int32_t points = player.PlayerBlock.Points;
  EXPECT_TRUE(Has(sent, Bytes(8).I32(0, points << 16).I16(4, 1).U8(6, 0).U8(7, 41).Get()));
}

TEST_F(BoardSimulationTest, StopBesideAnotherTeamsLotPaysItsOwner) {
  struct Case {
    const char* name;
    int32_t level;
    int32_t payerCash;
    int32_t ownerDeposit;
    int32_t expectPayerCash;
    int32_t expectPayerDeposit;
    int32_t expectOwnerDeposit;
    int32_t expectOwnerCash;
  };
  // The fixture's lots have base fine 100; level 3 at price index 1 costs 3 x 3 x 100.
  const Case cases[] = {
      {"plain", 3, 5000, 0, 4100, 1000, 900, 200000},
      {"payer without cash pays from his deposit", 3, 0, 0, 0, 1000 - 900, 900, 200000},
      {"owner's deposit at the cap overflows into his cash", 2, 5000, 1000000000, 4600, 1000, 1000000000,
       200400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    cPLAYER& payer = Player(0);
    cPLAYER& owner = Player(1);
    owner.PlayerBlock.Team = 7;
    owner.PlayerBlock.Cash = 200000;
    owner.PlayerBlock.Deposit = c.ownerDeposit;
    payer.PlayerBlock.Cash = c.payerCash;
    payer.PlayerBlock.Deposit = 1000;
    cBUILDIN* lot = LotAtRing(10);
    ASSERT_NE(lot, nullptr);
    lot->SetLevel(c.level);
    lot->Owner = 1;
    PlaceOnRing(owner, 30);
    PlaceOnRing(payer, 8);
    StartWalk(payer, 2);
    const auto sent = WalkOut(payer);
    ASSERT_EQ(RingIndexOf(payer), 10u);
    const int32_t fine = c.level * c.level * 100;
    EXPECT_TRUE(Has(sent, Bytes(15)
                              .I32(0, 1)
                              .I32(4, fine)
                              .I32(8, static_cast<int32_t>(lot->ObjectIndex))
                              .U8(12, 0)
                              .U8(13, static_cast<uint8_t>(lot->Group))
                              .U8(14, 25)
                              .Get()));
    EXPECT_EQ(payer.PlayerBlock.Cash, c.expectPayerCash);
    EXPECT_EQ(payer.PlayerBlock.Deposit, c.expectPayerDeposit);
    EXPECT_EQ(owner.PlayerBlock.Deposit, c.expectOwnerDeposit);
    EXPECT_EQ(owner.PlayerBlock.Cash, c.expectOwnerCash);
    EXPECT_EQ(owner.LotIncome, static_cast<uint64_t>(fine));
    DestroyGameState();
  }
}

TEST_F(BoardSimulationTest, TeamMateInvisibleAndWealthGodPayNothing) {
  Start();
  cPLAYER& payer = Player(0);
  cPLAYER& owner = Player(1);
  cBUILDIN* lot = LotAtRing(10);
  lot->SetLevel(2);
  lot->Owner = 1;
  PlaceOnRing(owner, 30);
  struct Case {
    const char* name;
    void (*set)(cPLAYER& payer, cPLAYER& owner);
    int code;  // order 2 sent to his seat, 0 none
  };
  const Case cases[] = {
      {"team mate", [](cPLAYER& p, cPLAYER& o) { o.PlayerBlock.Team = p.PlayerBlock.Team; }, 0},
      {"invisible",
       [](cPLAYER& p, cPLAYER& o) {
         o.PlayerBlock.Team = p.PlayerBlock.Team + 1;
         p.PlayerBlock.Condition = kConditionInvisible;
         p.PlayerBlock.ConditionEnd = 5;
       },
       0},
      {"wealth god",
       [](cPLAYER& p, cPLAYER& o) {
         o.PlayerBlock.Team = p.PlayerBlock.Team + 1;
         p.PlayerBlock.God = kGodWealth;
         p.PlayerBlock.GodEnd = 5;
       },
       '*'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    payer.PlayerBlock.Condition = kConditionNone;
    payer.PlayerBlock.God = -1;
    c.set(payer, owner);
    payer.PlayerBlock.Cash = 5000;
    PlaceOnRing(payer, 8);
    StartWalk(payer, 2);
    const auto sent = WalkOut(payer);
    EXPECT_EQ(payer.PlayerBlock.Cash, 5000);
    EXPECT_EQ(Count(sent, 15, 14, 25), 0);
    EXPECT_EQ(Count(sent, 2, 1, '*'), c.code == '*' ? 1 : 0);
  }
}

TEST_F(BoardSimulationTest, SpotsHoldPassersPayAndGivePointsOnce) {
  world_test::WorldLayout layout;
  // Ring cells 21 (the paying "go this way" spot with the stop flag), 23 (type 1 with the stop flag), 25
  // (type 12 without it).
  layout.spots = {{21, 3, 4}, {23, 1, 4}, {25, 12, 0}};
  Start(layout);
  cPLAYER& player = Player(0);
  player.PlayerBlock.FramingPoints = 3;
  player.PlayerBlock.Deposit = 0;
  const int32_t points = player.PlayerBlock.Points;
  PlaceOnRing(player, 20);
  StartWalk(player, 5);
  auto sent = WalkOut(player);
  // The paying spot pays a passer with its flag: 1 x 3 x 100; the flagged spot of type 1 holds him with his
  // steps.
  EXPECT_EQ(player.PlayerBlock.Deposit, 300);
  EXPECT_EQ(player.PlayerBlock.FramingPoints, 0);
  EXPECT_EQ(Count(sent, 8, 7, 31), 1);
  EXPECT_EQ(RingIndexOf(player), 23u);
  EXPECT_EQ(player.WalkHold, 1);
  EXPECT_EQ(player.StepsLeft, 2);
  EXPECT_EQ(Count(sent, 8, 7, 29), 1);
  // Resumed, he lands on the unflagged type-12 spot: 50 points and order '(' once.
  player.WalkHold = 0;
  sent = WalkOut(player);
  EXPECT_EQ(RingIndexOf(player), 25u);
  EXPECT_EQ(player.PlayerBlock.Points, std::min(points + 50, 999));
  EXPECT_EQ(Count(sent, 2, 1, '('), 1);
  EXPECT_EQ(Count(sent, 8, 7, 29), 0);
}

// A walk held at a corner of the road goes on along the road when it resumes: the hold left the next step's
// direction unchosen, and going straight on would leave the road and turn back onto the same hospital.
TEST_F(BoardSimulationTest, AWalkHeldAtACornerGoesOnAlongTheRoad) {
  ring_ = world_test::RingCells(kWidth, kHeight);
  const auto step = [&](size_t i) {
    const auto [x, y] = ring_[i % ring_.size()];
    const auto [nx, ny] = ring_[(i + 1) % ring_.size()];
    return std::make_pair(nx - x, ny - y);
  };
  size_t corner = 30;
  while (step(corner - 1) == step(corner)) ++corner;
  world_test::WorldLayout layout;
  layout.spots = {{corner, mapdoc::kSpotHospital, 0}};
  Start(layout);
  cPLAYER& player = Player(0);
  PlaceOnRing(player, corner - 2);
  StartWalk(player, 6);
  auto sent = WalkOut(player);
  ASSERT_EQ(RingIndexOf(player), corner);
  EXPECT_EQ(player.WalkHold, 1);
  EXPECT_EQ(player.StepsLeft, 4);
  EXPECT_EQ(Count(sent, 8, 7, 37), 1);
  world_test::ResumeWalk(player);
  sent = WalkOut(player);
  EXPECT_EQ(RingIndexOf(player), corner + 4);
  EXPECT_EQ(player.WalkHold, 0);
  EXPECT_EQ(Count(sent, 8, 7, 37), 0);
}

// The spot kinds as the map file numbers them: the bank prompts its dialog and pays nothing; the "go this
// way" spot pays the framing points into the deposit.
TEST_F(BoardSimulationTest, MapBankSpotPromptsItsDialogAndTheGoThisWaySpotPays) {
  world_test::WorldLayout layout;
  layout.spots = {{21, mapdoc::kSpotBank, 0}, {23, mapdoc::kSpotGoThisWay, 0}};
  Start(layout);
  cPLAYER& player = Player(0);
  player.PlayerBlock.FramingPoints = 3;
  player.PlayerBlock.Deposit = 0;
  PlaceOnRing(player, 20);
  StartWalk(player, 1);
  auto sent = WalkOut(player);
  EXPECT_EQ(RingIndexOf(player), 21u);
  EXPECT_EQ(Count(sent, 8, 7, 30), 1);
  EXPECT_EQ(Count(sent, 8, 7, 31), 0);
  EXPECT_EQ(player.PlayerBlock.Deposit, 0);
  EXPECT_EQ(player.PlayerBlock.FramingPoints, 3);
  StartWalk(player, 2);
  sent = WalkOut(player);
  EXPECT_EQ(RingIndexOf(player), 23u);
  EXPECT_EQ(Count(sent, 8, 7, 30), 0);
  EXPECT_EQ(Count(sent, 8, 7, 31), 1);
  EXPECT_EQ(player.PlayerBlock.Deposit, 300);
  EXPECT_EQ(player.PlayerBlock.FramingPoints, 0);
}

TEST_F(BoardSimulationTest, MineGoesOffOnceAndTheWalkStopsThere) {
  Start();
  cPLAYER& player = Player(0);
  PlaceOnRing(player, 40);
  auto* mine = new cITEM(0, ring_[42].first, ring_[42].second, 0, tool_kind::kMine, "mine");
  mine->Place(ring_[42].first, ring_[42].second, tool_kind::kMine, 1, 0, 0, false);
  const int32_t serial = mine->Serial;
  EXPECT_EQ(CellItems(ring_[42].first, ring_[42].second), 1u);
  StartWalk(player, 5);
  auto sent = WalkOut(player);
  EXPECT_EQ(RingIndexOf(player), 42u);
  EXPECT_EQ(Count(sent, 20, 18, 86), 1);
  EXPECT_EQ(FindItem(serial), nullptr);
  EXPECT_EQ(CellItems(ring_[42].first, ring_[42].second), 0u);
  EXPECT_EQ(player.PlayerBlock.Condition, kConditionFaint);
  EXPECT_EQ(CellPlayers(player.CellX, player.CellY), 1u);
  // The mine's owner scores 20 for him.
  EXPECT_EQ(Player(1).PlayerBlock.FramingPoints, 20);
  // The faint ends on its beat: the mine's duration from the tool table.
  const uint32_t faintEnd = static_cast<uint32_t>(player.PlayerBlock.ConditionEnd);
  for (int beat = 0; beat < 100 && player.PlayerBlock.Condition == kConditionFaint; ++beat) {
    sent = Beat();
    if (player.PlayerBlock.Condition == kConditionNone) {
      EXPECT_GT(gGameState->Now(), faintEnd);
      EXPECT_LE(gGameState->Now(), faintEnd + kBeat + kBeat);
      EXPECT_EQ(Count(sent, 8, 7, 3), 1);
    }
  }
  EXPECT_EQ(player.PlayerBlock.Condition, kConditionNone);
  StartWalk(player, 2);
  sent = WalkOut(player);
  EXPECT_EQ(Count(sent, 20, 18, 86), 0);
}

int32_t ValueOf(const SentRecord& record) {
  return static_cast<int32_t>(record.bytes[0] | record.bytes[1] << 8 | record.bytes[2] << 16 |
                              static_cast<uint32_t>(record.bytes[3]) << 24);
}

// The way from one cell to its neighbour.
int32_t StepDirection(std::pair<int32_t, int32_t> from, std::pair<int32_t, int32_t> to) {
  for (int32_t d = 0; d < 4; ++d) {
    if (from.first + mapdoc::kDirectionDx[d] == to.first &&
        from.second + mapdoc::kDirectionDy[d] == to.second)
      return d;
  }
  return -1;
}

TEST_F(BoardSimulationTest, RoadblockLiesAlongItsRoad) {
  Start();
  const size_t length = ring_.size();
  int seen[3] = {};
  for (size_t i = 0; i < length; ++i) {
    const int32_t ahead = StepDirection(ring_[i], ring_[(i + 1) % length]);
    const int32_t behind = StepDirection(ring_[i], ring_[(i + length - 1) % length]);
    const bool evenExit = ahead % 2 == 0 || behind % 2 == 0;
    auto* block = new cITEM(0, ring_[i].first, ring_[i].second, 0, tool_kind::kRoadblock, "block");
    block->Place(ring_[i].first, ring_[i].second, tool_kind::kRoadblock, 1, 0, 0, false);
    EXPECT_EQ(block->Facing, evenExit ? 2 : 1) << i;
    ++seen[block->Facing];
    RemoveItem(block);
  }
  // The ring has roads of both kinds.
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
}

TEST_F(BoardSimulationTest, WalkerFollowsItsRoadAndTurnsBackWhereThereIsNone) {
  Start();
  const size_t length = ring_.size();
  // Off the road (the middle of the board) every facing turns into its reverse.
  auto* dog = new cITEM(0, kWidth / 2, kHeight / 2, 0, tool_kind::kDog, "dog");
  for (int32_t facing = 0; facing < 4; ++facing) {
    dog->Facing = facing;
    EXPECT_EQ(dog->ChooseDirection(), (facing + 2) & 3) << facing;
  }
  // On the ring, facing along it keeps the way.
  for (size_t i = 0; i < length; i += 7) {
    dog->X = ring_[i].first;
    dog->Y = ring_[i].second;
    dog->Facing = StepDirection(ring_[i], ring_[(i + 1) % length]);
    EXPECT_EQ(dog->ChooseDirection(), dog->Facing) << i;
  }
  RemoveItem(dog);
}

TEST_F(BoardSimulationTest, SweeperClearsLooseItemsOfItsCellButNoCarriedBomb) {
  Start();
  const auto [x, y] = ring_[30];
  auto* sweeper = new cITEM(0, x, y, 0, tool_kind::kSweeper, "sweeper");
  sweeper->Place(x, y, tool_kind::kSweeper, 1, 0, 0, false);
  const int32_t before = Player(1).PlayerBlock.FramingPoints;
  send_.sent.clear();
  sweeper->Sweep();
  EXPECT_EQ(Count(send_.sent, 8, 7, 21), 0);
  auto* mine = new cITEM(0, x, y, 0, tool_kind::kMine, "mine");
  mine->Place(x, y, tool_kind::kMine, 2, 0, 0, false);
  const int32_t mineSerial = mine->Serial;
  // A bomb somebody carries, on the same cell.
  auto* bomb = new cITEM(0, x, y, 0, tool_kind::kTimeBomb, "bomb");
  bomb->Carried = 1;
  const int32_t bombSerial = bomb->Serial;
  send_.sent.clear();
  sweeper->Sweep();
  ASSERT_EQ(Count(send_.sent, 8, 7, 21), 1);
  for (const auto& record : send_.sent) {
    if (record.kind == 8 && record.bytes[7] == 21) {
      EXPECT_EQ(static_cast<uint32_t>(ValueOf(record)),
                static_cast<uint32_t>(mineSerial) + static_cast<uint32_t>(sweeper->Serial) * 65536u);
    }
  }
  EXPECT_EQ(FindItem(mineSerial), nullptr);
  EXPECT_NE(FindItem(bombSerial), nullptr);
  EXPECT_EQ(CellItems(x, y), 1u);
  EXPECT_EQ(Player(1).PlayerBlock.FramingPoints, before + 10);
}

TEST_F(BoardSimulationTest, DueBombWaitsForItsCarriersActionToEnd) {
  Start();
  cPLAYER& carrier = Player(0);
  PlaceOnRing(carrier, 20);
  auto* bomb = new cITEM(0, carrier.CellX, carrier.CellY, 0, tool_kind::kTimeBomb, "bomb");
  bomb->Place(carrier.CellX, carrier.CellY, tool_kind::kTimeBomb, 3, 0, 0, false);
  const int32_t serial = bomb->Serial;
  bomb->PickUpBomb(&carrier);
  EXPECT_EQ(carrier.CarriedBomb, serial);
  bomb->Time = static_cast<int32_t>(gGameState->Now());
  carrier.ActionState = 2;
  send_.sent.clear();
  EXPECT_TRUE(bomb->Tick());
  EXPECT_EQ(Count(send_.sent, 20, 18, 88), 0);
  carrier.ActionState = -1;
  EXPECT_FALSE(bomb->Tick());
  EXPECT_EQ(FindItem(serial), nullptr);
  EXPECT_EQ(carrier.CarriedBomb, -1);
  EXPECT_EQ(Count(send_.sent, 20, 18, 88), 1);
}

TEST_F(BoardSimulationTest, BombBlastScoresBuildingsByLevel) {
  struct Case {
    int32_t level;
    int32_t score;
  };
  for (const Case c : {Case{9, 5}, Case{10, 5}, Case{8, 40}, Case{3, 15}}) {
    SCOPED_TRACE(c.level);
    Start();
    cPLAYER& carrier = Player(0);
    cPLAYER& owner = Player(1);
    cPLAYER& bomber = Player(3);
    PlaceOnRing(carrier, 10);
    cBUILDIN* lot = LotAtRing(10);
    ASSERT_NE(lot, nullptr);
    lot->SetLevel(c.level);
    lot->Owner = 1;
    owner.LotsOwned = 1;
    owner.HouseLevels = c.level <= 8 ? c.level : 0;
    owner.Level9Count = c.level == 9;
    owner.Level10Count = c.level == 10;
    const int32_t before = bomber.PlayerBlock.FramingPoints;
    auto* bomb = new cITEM(0, carrier.CellX, carrier.CellY, 0, tool_kind::kTimeBomb, "bomb");
    bomb->Place(carrier.CellX, carrier.CellY, tool_kind::kTimeBomb, 3, 0, 0, false);
    bomb->PickUpBomb(&carrier);
    bomb->ExplodeBomb(&carrier);
    // 20 for the carrier, and the building's share.
    EXPECT_EQ(bomber.PlayerBlock.FramingPoints, before + 20 + c.score);
    EXPECT_EQ(lot->Level, 0);
    EXPECT_EQ(lot->Owner, -1);
    EXPECT_EQ(owner.LotsOwned, 0);
    EXPECT_EQ(owner.HouseLevels, 0);
    EXPECT_EQ(owner.Level9Count, 0);
    EXPECT_EQ(owner.Level10Count, 0);
    DestroyGameState();
  }
}

TEST_F(BoardSimulationTest, ItemOnTheStartCellWaitsUntilHeComesBack) {
  Start();
  cPLAYER& player = Player(0);
  PlaceOnRing(player, 0);
  auto* roadblock = new cITEM(0, ring_[0].first, ring_[0].second, 0, tool_kind::kRoadblock, "block");
  roadblock->Place(ring_[0].first, ring_[0].second, tool_kind::kRoadblock, 1, 0, 0, false);
  StartWalk(player, static_cast<int32_t>(ring_.size()) + 3);
  // Leaving the start cell sets nothing off; passing it a lap later stops him there (the jail and hospital
  // spots on the way hold him; he goes on each time).
  auto sent = WalkOut(player, true);
  EXPECT_EQ(RingIndexOf(player), 0u);
  EXPECT_EQ(Count(sent, 15, 14, 78), 1);
  EXPECT_EQ(player.StepsLeft, 0);
  EXPECT_EQ(CellItems(ring_[0].first, ring_[0].second), 0u);
  EXPECT_EQ(CellPlayers(ring_[0].first, ring_[0].second), 1u);
}

TEST_F(BoardSimulationTest, TwoPlayersMeetingOnACellKnockTheEarlierOneOn) {
  Start();
  cPLAYER& walker = Player(0);
  cPLAYER& stander = Player(1);
  PlaceOnRing(stander, 15);
  stander.NextActionTime = gGameState->Now();
  PlaceOnRing(walker, 12);
  StartWalk(walker, 3);
  const auto sent = WalkOut(walker);
  // The stander's walk ended first: he is knocked one cell on and faints 5 s + 1 s per level of difference.
  EXPECT_EQ(RingIndexOf(walker), 15u);
  EXPECT_EQ(RingIndexOf(stander), 16u);
  EXPECT_EQ(stander.PlayerBlock.Condition, kConditionFaint);
  EXPECT_EQ(stander.KnockCount, 1);
  EXPECT_EQ(stander.CauseSeat, 0);
  EXPECT_EQ(static_cast<uint32_t>(stander.PlayerBlock.ConditionEnd), gGameState->Now() + 5000);
  EXPECT_EQ(CellPlayers(ring_[15].first, ring_[15].second), 1u);
  EXPECT_EQ(CellPlayers(ring_[16].first, ring_[16].second), 1u);
  EXPECT_EQ(Count(sent, 15, 14, 0), 1);
  // Score k x (h + 5) = 5 for the walker, announced with order 102.
  EXPECT_EQ(walker.PlayerBlock.FramingPoints, 5);
  EXPECT_TRUE(Has(sent, Bytes(2).U8(0, 1).U8(1, 'c').Get()));
}

TEST_F(BoardSimulationTest, FreeDirectionAndKnockDownFollowTheRoad) {
  Start();
  // A straight stretch of the ring: its cell lets a walker leave forwards and backwards only.
  size_t index = 5;
  auto step = [this](size_t from) {
    const auto [x, y] = ring_[from % ring_.size()];
    const auto [nx, ny] = ring_[(from + 1) % ring_.size()];
    for (int32_t d = 0; d < 4; ++d) {
      if (x + mapdoc::kDirectionDx[d] == nx && y + mapdoc::kDirectionDy[d] == ny) return d;
    }
    return -1;
  };
  while (step(index - 1) != step(index)) ++index;
  const int32_t forwards = step(index);
  const int32_t backwards = (forwards + 2) & 3;
  cPLAYER& user = Player(0);
  cPLAYER& other = Player(1);
  PlaceOnRing(user, index);
  for (int32_t facing = 0; facing < 4; ++facing) {
    user.Direction = facing;
    const bool open = facing == forwards || facing == backwards;
    EXPECT_EQ(user.FreeDirection(), open ? facing : (facing + 1) & 3) << "facing " << facing;
  }

  // Knocked down facing backwards: he lands on the cell behind the user, fainted, counted there.
  PlaceOnRing(other, index + 20);
  user.Direction = backwards;
  user.CauseSeat = 3;
  const uint32_t until = gGameState->Now() + 4000;
  user.KnockDown(&other, static_cast<int32_t>(until));
  EXPECT_EQ(RingIndexOf(other), index - 1);
  EXPECT_EQ(other.Direction, backwards);
  EXPECT_EQ(other.PixelX, other.CellX * 80 - 80);
  EXPECT_EQ(other.PlayerBlock.Condition, kConditionFaint);
  EXPECT_EQ(static_cast<uint32_t>(other.PlayerBlock.ConditionEnd), until);
  EXPECT_EQ(other.CauseSeat, 3);
  EXPECT_EQ(CellPlayers(ring_[index + 20].first, ring_[index + 20].second), 0u);
  EXPECT_EQ(CellPlayers(ring_[index - 1].first, ring_[index - 1].second), 1u);
  EXPECT_EQ(CellPlayers(ring_[index].first, ring_[index].second), 1u);
}

TEST_F(BoardSimulationTest, TimedEffectsFireInListOrderOnTheirBeatAndMarksRunOut) {
  Start();
  cBUILDIN* lot = LotAtRing(10);
  ASSERT_NE(lot, nullptr);
  lot->SetLevel(8);
  lot->Owner = 1;
  Player(1).HouseLevels = 8;
  Player(1).LotsOwned = 1;
  const uint32_t now = gGameState->Now();
  const int32_t index = static_cast<int32_t>(lot->ObjectIndex);
  // Demolish, then raise the same lot: due on the same beat, fired in list order.
  gGameState->TimedEffects.push_back({1, {}, 20, sTimedEffect::kDemolish, now + 1200, 0, index, 0, 0});
  gGameState->TimedEffects.push_back({1, {}, 21, sTimedEffect::kRaiseGroup, now + 1200, 0, index, 0, 0});
  lot->MarkFlags |= cBUILDIN::kMarkSealed;
  lot->MarkEnd = static_cast<int32_t>(now + 1700);
  gGameState->LotMarks.push_back({index, now + 1700, cBUILDIN::kMarkSealed});

  // The other lots of the group keep their seal until the mark runs out.
  cBUILDIN* neighbour = lot->GroupNext ? lot->GroupNext : lot->GroupPrevious;
  ASSERT_NE(neighbour, nullptr);
  neighbour->MarkFlags |= cBUILDIN::kMarkSealed;
  neighbour->MarkEnd = static_cast<int32_t>(now + 1700);
  EXPECT_EQ(Count(Beat(), 23, 0, 60), 0);
  EXPECT_EQ(Count(Beat(), 23, 0, 60), 0);
  const auto fired = Beat();  // now + 1500: both are due
  std::vector<std::vector<uint8_t>> results;
  for (const auto& record : fired) {
    if (record.kind == 23) results.push_back(record.bytes);
  }
  // Demolition (result 102), then the raise of the now empty group (result 100).
  ASSERT_GE(results.size(), 2u);
  EXPECT_EQ(results[0][5], 102);
  // The demolition carries the old level (+7), the effect kind (+8) and the owner's lot count (+9).
  EXPECT_EQ(results[0][7], 8);
  EXPECT_EQ(results[0][8], sTimedEffect::kDemolish);
  EXPECT_EQ(results[0][9] | results[0][10] << 8, 0);
  EXPECT_EQ(results[1][5], 100);
  EXPECT_EQ(lot->Owner, -1);
  EXPECT_EQ(Player(1).LotsOwned, 0);
  EXPECT_EQ(Player(1).HouseLevels, 0);
  EXPECT_EQ(Player(0).PlayerBlock.FramingPoints, 40);
  EXPECT_TRUE(gGameState->TimedEffects.empty());

  const auto expired = Beat();  // now + 2000: the mark ran out
  EXPECT_TRUE(Has(expired, Bytes(23)
                               .U8(0, 90)
                               .I32(1, static_cast<int32_t>(gGameState->ActionBuffer.A.Time))
                               .I32(5, index)
                               .I32(9, cBUILDIN::kMarkSealed)
                               .I32(13, static_cast<int32_t>(now + 1700))
                               .I32(17, 0)
                               .I16(21, gGameState->ActionBuffer.B.LastArg)
                               .Get()) ||
              Count(expired, 23, 0, 90) == 1);
  EXPECT_EQ(neighbour->MarkFlags & cBUILDIN::kMarkSealed, 0);
  EXPECT_EQ(neighbour->MarkEnd, 0);
  EXPECT_TRUE(gGameState->LotMarks.empty());
}

TEST_F(BoardSimulationTest, GodAppearsOnItsTimeAndWalkingGodStepsEveryElevenBeats) {
  Start();
  cGameState& game = *gGameState;
  // Poverty (slot 2) only.
  for (int k = 0; k < kGodSlots; ++k) {
    if (k != kGodPoverty && game.Gods[static_cast<size_t>(k)])
      game.GodTable[static_cast<size_t>(k)].Word[4] = 1 << 30;
  }
  game.GodTable[kGodPoverty].Word[4] =
      static_cast<int32_t>(game.Now() - static_cast<uint32_t>(game.GameStartTime) + 1000);
  cNPC* god = game.Gods[kGodPoverty];
  ASSERT_NE(god, nullptr);
  Beat();
  EXPECT_EQ(god->Shown, 0);
  // Due 1000 ms on: the second beat.
  auto sent = Beat();
  ASSERT_EQ(god->Shown, 1);
  EXPECT_EQ(Count(sent, 15, 14, 15), 1);
  EXPECT_EQ(CellGods(god->X, god->Y), 1u);
  // Its countdown of 8 runs out, then it announces a step (kind 9) that completes two beats later.
  int announced = -1;
  for (int beat = 0; beat < 12 && announced < 0; ++beat) {
    sent = Beat();
    for (const auto& record : sent) {
      if (record.kind == 9) announced = beat;
    }
  }
  ASSERT_GE(announced, 0);
  const int32_t x = god->X;
  Beat();
  EXPECT_EQ(god->X, x);
  EXPECT_EQ(god->StepInProgress, 1);
  Beat();
  EXPECT_EQ(god->StepInProgress, 0);
  EXPECT_NE(god->X, x);
  int next = 0;
  for (int beat = 3; beat <= 12; ++beat) {
    sent = Beat();
    for (const auto& record : sent) {
      if (record.kind == 9 && next == 0) next = beat;
    }
  }
  EXPECT_EQ(next, 11);
}

// The same world, seeds and inputs give the same records, byte for byte.
TEST_F(BoardSimulationTest, SameInputsGiveTheSameRecordStreamTwice) {
  auto run = [this]() {
    clock_.Set(50000);
    world_test::WorldLayout layout;
    layout.spots = {{21, 3, 4}, {27, 10, 0}};
    Start(layout);
    std::vector<uint8_t> stream;
    send_.onSend = [&stream](const SentRecord& record) {
      stream.push_back(static_cast<uint8_t>(record.kind));
      stream.insert(stream.end(), record.bytes.begin(), record.bytes.end());
    };
    cBUILDIN* lot = LotAtRing(12);
    lot->SetLevel(4);
    lot->Owner = 1;
    auto* mine = new cITEM(0, ring_[33].first, ring_[33].second, 0, tool_kind::kMine, "mine");
    mine->Place(ring_[33].first, ring_[33].second, tool_kind::kMine, 1, 0, 0, false);
    auto* sweeper = new cITEM(0, ring_[50].first, ring_[50].second, 0, tool_kind::kSweeper, "sweeper");
    sweeper->Place(ring_[50].first, ring_[50].second, tool_kind::kSweeper, 1, 1, 0, false);
    for (int round = 0; round < 6; ++round) {
      for (int seat = 0; seat < 2; ++seat) {
        cPLAYER& player = Player(seat);
        if (!player.Walking && player.PlayerBlock.Condition == kConditionNone)
          StartWalk(player, 3 + round + seat);
      }
      for (int beat = 0; beat < 12; ++beat) Beat();
    }
    clock_.Advance(200000);
    for (int beat = 0; beat < 40; ++beat) Beat();
    send_.onSend = nullptr;
    DestroyGameState();
    return stream;
  };
  const auto first = run();
  const auto second = run();
  EXPECT_GT(first.size(), 100u);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace localserver
