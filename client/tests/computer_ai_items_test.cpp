// The computer players' skills and tools: each rule's choice of whether and on what, the costs and pauses
// of a skill, and the requests a skill or a tool use sends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/computer_ai.h"
#include "client/ai/item_rules.h"
#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/board/lot.h"
#include "client/map/map_objects.h"
#include "client/play/item_uses.h"
#include "client/players/player.h"
#include "client/tests/computer_ai_fixture.h"
#include "engine/base/random.h"
#include "localserver/protocol/game_action_codes.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"

namespace client::test {
namespace {

using localserver::sGameAction;
using localserver::sTransaction;

// Stands for "no target seat", as in the 255 target of a sent skill use.
constexpr uint8_t kNone = 255;

class ComputerAiItemsTest : public ComputerAiTest {
 public:
  // Each test, with or without a table, starts on a fresh board.
  ComputerAiItemsTest() { Fresh(); }

  // An empty board with the road from (4, 4) down-right, for the next case of a table.
  void Fresh() {
    world_.Reset();
    world_.LoadStaticTables();
    world_.ClockBase = 100000;
    // A 40 by 40 plain map; the road of 12 cells from (4, 4) ends at (15, 15).
    world_.Map = PlainMap(40, 40);
    world_.Map->MapSym.assign(world_.Map->Grid.CellCount(), 0);
    StraightRoad(4, 4, 12);
    // Clears any pending use, so robbery and theft start with nothing pending.
    ResetPendingUse();
  }
  cGameWorld& World() { return world_; }
  // The computer player at (6, 6) on seat 0 of team 0, facing down the road (x + 1, y + 1).
  cPLAYER* Player() {
    // (6, 6) lies on the road; facing 1 points at (7, 7), the next road cell.
    cPLAYER* player = Computer(0, 6, 6, 0);
    player->Facing = 1;
    return player;
  }
  // The lot on (7, 5) that the player's road cell links to.
  cBUILDIN* Beside(uint32_t level, int32_t owner, const char* block = "Block") {
    // The lot sits up-right of the player's road cell (6, 6), which gets the link and side.
    return LotBeside(6, 6, 7, 5, level, owner, block);
  }
  // A lot elsewhere, linked from the road cell up-left of it.
  cBUILDIN* Far(int32_t x, int32_t y, uint32_t level, int32_t owner, const char* block = "Block") {
    // For example, Far(23, 11) links the lot from road cell (22, 10).
    return LotBeside(x - 1, y - 1, x, y, level, owner, block);
  }
  // A god of the kind standing on the cell, held by nobody.
  cNPC* God(uint32_t kind, int32_t x, int32_t y) {
    auto* npc = new cNPC(world_.Map->Grid.CellIndex(x, y), x, y, 0, kind * 4, "God");
    // The pixel position is set to the cell's picture position, so the god is drawn on (x, y).
    npc->PixelX = mapdoc::CellPictureX(x);
    npc->PixelY = mapdoc::CellPictureY(y);
    return npc;
  }
  cITEM* Item(uint32_t kind, int32_t x, int32_t y) {
    auto* item = new cITEM(world_.Map->Grid.CellIndex(x, y), x, y, 0, kind, "Item", 0);
    item->PixelX = mapdoc::CellPictureX(x);
    item->PixelY = mapdoc::CellPictureY(y);
    return item;
  }
  // The generator's seed set so that its next random(n) is 0 (zero) or not.
  static void SeedDrawing(uint32_t n, bool zero) {
    // Tries seeds from 0 upward until the draw's zero-ness matches; the seed is set again before
    // returning because RandomBelow advanced it, so the next draw repeats the one tested.
    for (uint32_t seed = 0;; ++seed) {
      engine::gRandomSeed = seed;
      if ((engine::RandomBelow(n) == 0) == zero) {
        engine::gRandomSeed = seed;
        return;
      }
    }
  }
  // The lot's object index, which aims report in A.
  static int32_t Index(const cBUILDIN* lot) { return static_cast<int32_t>(lot->ObjectIndex); }
  // Packs x into the high 16 bits and y into the low 16: Cell(5, 5) is 5 * 65536 + 5 = 327685.
  static int32_t Cell(int32_t x, int32_t y) { return x * 65536 + y; }
};

// A case of a rule table: what the board holds, and the aim expected (nothing when not used).
struct sAimCase {
  std::string name;
  int32_t what;  // the skill or tool
  // Places what the case needs and returns the aim expected when used.
  std::function<sAiAim(ComputerAiItemsTest&, cPLAYER&)> setUp;
  // Whether AimSkill or AimTool must return true.
  bool used;
};

// Only Target, A and B are compared.
void ExpectAim(const sAiAim& got, const sAiAim& want) {
  EXPECT_EQ(got.Target, want.Target);
  EXPECT_EQ(got.A, want.A);
  EXPECT_EQ(got.B, want.B);
}

TEST_F(ComputerAiItemsTest, SkillsFindTheirTargetsByTheirRules) {
  using T = ComputerAiItemsTest;
  const std::vector<sAimCase> cases = {
      {"add a floor: the own lot beside", 0,
       [](T& t, cPLAYER&) {
         // The player's own level-3 lot: no target seat, and A is the lot's index.
         return sAiAim{kNone, T::Index(t.Beside(3, 0))};
       },
       true},
      {"add a floor: a teammate's lot", 0,
       [](T& t, cPLAYER&) {
         // Owner 1 is seat 1, seated far away on the player's team 0.
         t.Computer(1, 30, 2, 0);
         return sAiAim{kNone, T::Index(t.Beside(1, 1))};
       },
       true},
      {"add a floor: not on a full house", 0, [](T& t, cPLAYER&) { return t.Beside(8, 0), sAiAim{}; }, false},
      {"add a floor: not on an empty lot", 0, [](T& t, cPLAYER&) { return t.Beside(0, 0), sAiAim{}; }, false},
      {"demolish: a rival's lot", 1,
       [](T& t, cPLAYER&) {
         // Seat 1 on team 1 makes owner 1 a rival.
         t.Computer(1, 30, 2, 1);
         return sAiAim{kNone, T::Index(t.Beside(2, 1))};
       },
       true},
      {"demolish: never a teammate's", 1,
       [](T& t, cPLAYER&) {
         t.Computer(1, 30, 2, 0);
         t.Beside(2, 1);
         return sAiAim{};
       },
       false},
      {"demolish: never an ownerless lot", 1, [](T& t, cPLAYER&) { return t.Beside(0, -1), sAiAim{}; },
       false},
      {"seize: an ownerless lot", 2,
       [](T& t, cPLAYER&) {
         return sAiAim{kNone, T::Index(t.Beside(0, -1))};
       },
       true},
      {"seize: never its own", 2, [](T& t, cPLAYER&) { return t.Beside(2, 0), sAiAim{}; }, false},
      {"seize: no lot beside", 2, [](T&, cPLAYER&) { return sAiAim{}; }, false},
      {"pick up: never", 7, [](T& t, cPLAYER&) { return t.Item(8, 7, 7), sAiAim{}; }, false},
      {"charge: never", 37,
       [](T& t, cPLAYER&) {
         t.Computer(1, 7, 7, 1);
         return sAiAim{};
       },
       false},
      {"road hog: on itself beside its own lot", 8, [](T& t, cPLAYER&) { return t.Beside(1, 0), sAiAim{0}; },
       true},
      {"road hog: not when it is one already", 8,
       [](T& t, cPLAYER& p) {
         t.Beside(1, 0);
         p.Block.Condition = localserver::kConditionRoadHog;
         return sAiAim{};
       },
       false},
      {"road hog: not beside another's lot", 8, [](T& t, cPLAYER&) { return t.Beside(1, 1), sAiAim{}; },
       false},
      {"cleanse: a jailed teammate in the window", 9,
       [](T& t, cPLAYER&) {
         // Seat 1 is jailed but on the other team, so only teammate seat 2 is aimed at.
         t.Computer(1, 8, 8, 1)->Block.Condition = localserver::kConditionJail;
         t.Computer(2, 9, 9, 0)->Block.Condition = localserver::kConditionJail;
         return sAiAim{2};
       },
       true},
      {"cleanse: nobody in a bad condition", 9,
       [](T& t, cPLAYER&) {
         t.Computer(2, 9, 9, 0)->Block.Condition = localserver::kConditionRoadHog;
         return sAiAim{};
       },
       false},
      {"seal: the block is the other teams'", 12,
       [](T& t, cPLAYER&) {
         t.Computer(1, 30, 2, 1);
         cBUILDIN* lot = t.Beside(1, 1);
         // The block then holds two lots of team 1 and one ownerless lot.
         t.Far(23, 11, 1, 1);
         t.Far(25, 11, 1, -1);
         t.LinkBlocks();
         return sAiAim{kNone, T::Index(lot)};
       },
       true},
      {"seal: not a sealed lot", 12,
       [](T& t, cPLAYER&) {
         t.Computer(1, 30, 2, 1);
         t.Beside(1, 1)->StateFlags = cBUILDIN::kSealedSign;
         return sAiAim{};
       },
       false},
      {"seal: not while the ownerless are as many", 12,
       [](T& t, cPLAYER&) {
         t.Computer(1, 30, 2, 1);
         t.Beside(1, 1);
         // One rival lot against one ownerless lot: equal counts, so no seal.
         t.Far(23, 11, 1, -1);
         t.LinkBlocks();
         return sAiAim{};
       },
       false},
      {"a thrown attack: the first rival in the window", 13,
       [](T& t, cPLAYER&) {
         t.Computer(1, 30, 30, 1);  // far away
         t.Computer(2, 8, 8, 0);    // a teammate
         t.Computer(3, 9, 9, 1);
         // 4 / 2 + 1 is 3; the draw is made nonzero before the aim.
         T::SeedDrawing(4 / 2 + 1, false);
         return sAiAim{3};
       },
       true},
      {"a close attack: the rival two cells straight ahead", 23,
       [](T& t, cPLAYER&) {
         // (7, 7) and (8, 8) are one and two cells along the facing; the teammate is passed over.
         t.Computer(1, 7, 7, 0);  // a teammate one cell ahead
         t.Computer(2, 8, 8, 1);
         return sAiAim{2};
       },
       true},
      {"a close attack: nobody within three cells", 25,
       [](T& t, cPLAYER&) {
         // (10, 10) is four cells ahead of (6, 6).
         t.Computer(2, 10, 10, 1);
         return sAiAim{};
       },
       false},
      {"summon: a rival without a god near a wandering god", 27,
       [](T& t, cPLAYER&) {
         t.God(3, 9, 9);
         t.Computer(1, 9, 10, 0);  // a teammate
         t.Computer(2, 10, 11, 1)->Block.God = 1;
         t.Computer(3, 11, 11, 1);
         // Seat 2 already holds a god, seat 1 is a teammate, so with a zero draw seat 3 is
         // expected.
         T::SeedDrawing(4 / 2 + 1, true);
         return sAiAim{3};
       },
       true},
      {"curse: no wandering god in the window", 28,
       [](T& t, cPLAYER&) {
         t.God(0, 9, 9);  // the wealth god does not wander
         t.Computer(3, 10, 10, 1);
         return sAiAim{};
       },
       false},
      {"invincible: on itself", 29, [](T&, cPLAYER&) { return sAiAim{0}; }, true},
      {"freezing water: nobody near", 34, [](T&, cPLAYER&) { return sAiAim{}; }, false},
      {"freezing water: as many rivals as its own team near", 34,
       [](T& t, cPLAYER&) {
         // One rival near against a team of one: equal counts are enough.
         t.Computer(1, 7, 7, 1);
         return sAiAim{};
       },
       true},
      {"freezing water: a frozen rival does not count", 35,
       [](T& t, cPLAYER&) {
         t.Computer(1, 7, 7, 1)->Block.Condition = localserver::kConditionFrozen;
         return sAiAim{};
       },
       false},
      {"invite a god: the nearest is a kind one", 36,
       [](T& t, cPLAYER&) {
         // The god at (7, 7) is nearer to (6, 6) than the one at (8, 8); the next case swaps the
         // kinds.
         t.God(2, 8, 8);
         t.God(1, 7, 7);
         return sAiAim{};
       },
       true},
      {"invite a god: the nearest wanders", 36,
       [](T& t, cPLAYER&) {
         t.God(2, 7, 7);
         t.God(1, 8, 8);
         return sAiAim{};
       },
       false},
      {"flight: on foot", 38, [](T&, cPLAYER&) { return sAiAim{}; }, true},
      {"flight: not while floating", 38,
       [](T&, cPLAYER& p) {
         p.Block.Condition = localserver::kConditionFloating;
         return sAiAim{};
       },
       false},
      {"a mind attack: the rival with the highest grudge", 40,
       [](T& t, cPLAYER& p) {
         t.Computer(1, 8, 8, 1);
         t.Computer(2, 9, 9, 1);
         t.Computer(3, 10, 10, 0);
         p.Block.SeatScores[1] = 5;
         p.Block.SeatScores[2] = 9;
         p.Block.SeatScores[3] = 20;  // a teammate
         // Seat 3's 20 is ignored as a teammate's, and seat 2's 9 beats seat 1's 5.
         return sAiAim{2};
       },
       true},
      {"a mind attack: grudges of 0 do not count", 41,
       [](T& t, cPLAYER&) {
         t.Computer(1, 8, 8, 1);
         return sAiAim{};
       },
       false},
      {"gather: the team holds most of the block", 44,
       [](T& t, cPLAYER&) {
         t.Computer(1, 30, 2, 1);
         t.Beside(1, 0);
         // The block holds two team-0 lots and one rival lot.
         t.Far(23, 11, 1, 0);
         t.Far(25, 11, 1, 1);
         t.LinkBlocks();
         return sAiAim{};
       },
       true},
      {"gather: not without a lot beside", 44, [](T&, cPLAYER&) { return sAiAim{}; }, false},
      {"shake off: half the players are rivals near", 45,
       [](T& t, cPLAYER&) {
         t.Computer(1, 7, 7, 1);
         // Two seats besides the player and one near; the next case has four with one near.
         t.Computer(2, 30, 30, 1);
         return sAiAim{};
       },
       true},
      {"shake off: too few rivals near", 45,
       [](T& t, cPLAYER&) {
         t.Computer(1, 7, 7, 1);
         t.Computer(2, 30, 30, 1);
         t.Computer(3, 31, 31, 1);
         t.Computer(4, 32, 32, 1);
         return sAiAim{};
       },
       false},
      {"the gourd: a wandering god first", 46,
       [](T& t, cPLAYER&) {
         t.Item(9, 8, 8);
         const cNPC* god = t.God(4, 9, 9);
         // A god is preferred: A is 1 and B is the god's Id.
         return sAiAim{1, static_cast<int32_t>(god->Id)};
       },
       true},
      {"the gourd: else the dearest item left on the board", 46,
       [](T& t, cPLAYER&) {
         t.World().Tools[7].Price = 10;
         t.World().Tools[9].Price = 30;
         t.Item(7, 8, 8);
         const cITEM* bomb = t.Item(9, 9, 9);
         t.Item(3, 10, 10);  // a builder's is no target
         // The bomb (kind 9, price 30) beats kind 7 (price 10): A is 2 and B is its Id.
         return sAiAim{2, static_cast<int32_t>(bomb->Id)};
       },
       true},
      {"the gourd: not an item a player carries", 46,
       [](T& t, cPLAYER& p) {
         // An item the player follows is skipped.
         p.Block.Follower = static_cast<int32_t>(t.Item(9, 8, 8)->Id);
         return sAiAim{};
       },
       false},
  };
  for (const sAimCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    cPLAYER* player = Player();
    // Seed 1 is set before setUp, so a case's SeedDrawing overrides it.
    engine::gRandomSeed = 1;
    const sAiAim want = c.setUp(*this, *player);
    sAiAim got;
    ASSERT_EQ(AimSkill(*player, c.what, &got), c.used);
    // An unused aim's fields are not checked.
    if (c.used) ExpectAim(got, want);
  }
}

// Halting the trading: the player's own list is walked up to the first holding of each company the
// most-grudged seat holds; the largest stake walked wins. Nothing when either holds no shares.
TEST_F(ComputerAiItemsTest, TradingHaltsWhereThePlayerHasMostAtStake) {
  world_.Companies.resize(4);
  cPLAYER* player = Player();
  cPLAYER* grudged = Computer(1, 30, 30, 1);
  // Seat 1's grudge of 10 makes it the most-grudged seat.
  player->Block.SeatScores[1] = 10;
  sAiAim aim;
  EXPECT_FALSE(AimSkill(*player, 3, &aim)) << "nobody holds shares";
  grudged->AddStockHolding(2, 10, 100);
  EXPECT_FALSE(AimSkill(*player, 3, &aim)) << "the player holds no shares";
  player->AddStockHolding(0, 10, 100);
  // The player holds 10 of company 0, 50 of company 1 and 500 of company 2.
  player->AddStockHolding(1, 50, 100);
  player->AddStockHolding(2, 500, 100);
  ASSERT_TRUE(AimSkill(*player, 3, &aim));
  // The walk stops at company 2, so only the stakes 10 and 50 are compared, and company 1 wins.
  EXPECT_EQ(aim.A, 1) << "the holding of company 2 itself ends the walk";
  world_.Companies[1].SuspendHours = 5;
  ASSERT_TRUE(AimSkill(*player, 3, &aim));
  EXPECT_EQ(aim.A, 0) << "a halted company is no candidate";
}

// Robbery and theft take the nearest player ahead as the local player's use finds it: nobody while no use
// of the local player is pending.
TEST_F(ComputerAiItemsTest, RobberyAndTheftNeedAPendingUse) {
  cPLAYER* player = Player();
  cPLAYER* rival = Computer(1, 8, 8, 1);
  *world_.Map->SymAt(8, 8) += mapdoc::sMapSymCell::kPlayerUnit;
  rival->Block.CardSlots[0] = 3;
  rival->Block.Points = 500;
  player->Block.Points = 100;
  sAiAim aim;
  EXPECT_FALSE(AimSkill(*player, 4, &aim));
  EXPECT_FALSE(AimSkill(*player, 5, &aim));
  // Any pending use of the local player is what lets robbery (4) and theft (5) find their target.
  gPendingUse.ActionNumber = 28;
  ASSERT_TRUE(AimSkill(*player, 4, &aim));
  EXPECT_EQ(aim.Target, 1);
  ASSERT_TRUE(AimSkill(*player, 5, &aim));
  EXPECT_EQ(aim.Target, 1);
  // Theft wants more points than the thief's; robbery a card or a tool.
  rival->Block.Points = 100;
  // Equal points of 100 no longer satisfy theft.
  EXPECT_FALSE(AimSkill(*player, 5, &aim));
  rival->Block.CardSlots[0] = -1;
  EXPECT_FALSE(AimSkill(*player, 4, &aim));
  rival->Block.ToolSlots[4] = 2;
  // A tool in any slot makes the rival worth robbing again.
  EXPECT_TRUE(AimSkill(*player, 4, &aim));
}

TEST_F(ComputerAiItemsTest, ASkillIsTriedAtMostEveryHalfSecondAndOnlyWhenAffordable) {
  cPLAYER* player = Player();
  // Every skill slot holds flight (38), which needs no target.
  for (int slot = 0; slot < 5; ++slot) player->CharacterRow.Word[static_cast<size_t>(4 + slot)] = 38;
  localserver::sSkillInfo& flight = world_.Skills[38];
  flight.Enabled = 1;
  flight.Level = 2;
  flight.PointsCost = 30;
  flight.StaminaCost = 40;
  player->Block.Level = 2;
  player->Block.Points = 30;
  player->Block.Energy = 40;
  const uint32_t now = world_.Now();
  // Exactly 500 ms since the last try is enough to try again.
  player->AiTurn.LastSkillTry = now - 500;
  player->AiTurn.LastDecision = now;
  gComputerAi.UseSkill(*player, now);
  std::vector<sAiSent> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  const auto& use = sent[0].As<sGameAction>();
  EXPECT_EQ(use.Code, localserver::kUseSkill);
  EXPECT_EQ(use.Skill.Skill, 38);
  EXPECT_EQ(use.Skill.CasterSeat, 0);
  const int32_t target = use.A.Values[0];
  const int32_t a = use.A.Values[1];
  const int32_t b = use.A.Values[2];
  EXPECT_EQ(target, 255);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, -1);
  // The next decision is put off by 1000 ms from now.
  EXPECT_EQ(player->AiTurn.LastDecision, now + 1000) << "a skill puts off the next decision";
  EXPECT_EQ(player->AiTurn.LastSkillTry, now);
  // Within 500 ms nothing is tried.
  gComputerAi.UseSkill(*player, now + 499);
  EXPECT_TRUE(TakeSent().empty());
  // A refused try inside the 500 ms gap leaves the last try time unchanged.
  EXPECT_EQ(player->AiTurn.LastSkillTry, now);

  // Each shortfall keeps the skill unused, though the try counts.
  struct sShort {
    const char* name;
    std::function<void()> apply;
  };
  const std::vector<sShort> shortfalls = {
      {"level", [&] { player->Block.Level = 1; }},
      {"points", [&] { player->Block.Points = 29; }},
      {"stamina", [&] { player->Block.Energy = 39; }},
      {"disabled by the map", [&] { flight.Enabled = 0; }},
  };
  // Each try is 1000 ms after the last, well past the 500 ms gap.
  uint32_t at = now + 1000;
  for (const sShort& s : shortfalls) {
    SCOPED_TRACE(s.name);
    // Level, points, stamina and enabling are restored each time, so only one shortfall applies.
    player->Block.Level = 2;
    player->Block.Points = 30;
    player->Block.Energy = 40;
    flight.Enabled = 1;
    s.apply();
    gComputerAi.UseSkill(*player, at);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(player->AiTurn.LastSkillTry, at);
    at += 1000;
  }
}

TEST_F(ComputerAiItemsTest, ToolsAreUsedByTheirKindsRules) {
  using T = ComputerAiItemsTest;
  const std::vector<sAimCase> cases = {
      {"motorbike: on foot", 0, [](T&, cPLAYER&) { return sAiAim{}; }, true},
      {"motorbike: not on a motorbike", 0,
       [](T&, cPLAYER& p) {
         // Vehicle 1 is the motorbike, 2 the car, as the case names give them.
         p.Block.Vehicle = 1;
         return sAiAim{};
       },
       false},
      {"car: on a motorbike", 1,
       [](T&, cPLAYER& p) {
         p.Block.Vehicle = 1;
         return sAiAim{};
       },
       true},
      {"car: not in a car", 1,
       [](T&, cPLAYER& p) {
         p.Block.Vehicle = 2;
         return sAiAim{};
       },
       false},
      {"truck: in a car", 2,
       [](T&, cPLAYER& p) {
         p.Block.Vehicle = 2;
         return sAiAim{};
       },
       true},
      {"truck: not while it may not act", 2,
       [](T&, cPLAYER& p) {
         // With InGame 0 the player may not act at all.
         p.InGame = 0;
         return sAiAim{};
       },
       false},
      {"builder: never on a lot at level 8 or another's", 3,
       [](T& t, cPLAYER&) {
         t.Beside(8, 0);
         // The only other lot is a rival's at level 2.
         t.Far(9, 9, 2, 1);
         return sAiAim{};
       },
       false},
      {"sweeper: nine steps end beside a lot of the team", 4,
       [](T& t, cPLAYER&) {
         // Road end (15, 15) is nine steps on from (6, 6), and lot (16, 14) lies beside it.
         t.LotBeside(15, 15, 16, 14, 1, 0);
         return sAiAim{};
       },
       true},
      {"sweeper: nine steps end beside nobody's lot", 4,
       [](T& t, cPLAYER&) {
         t.LotBeside(15, 15, 16, 14, 1, -1);
         return sAiAim{};
       },
       false},
      {"teleporter: never", 5, [](T&, cPLAYER&) { return sAiAim{}; }, false},
      {"mine: behind on plain road", 8,
       [](T&, cPLAYER&) {
         // Facing down-right from (6, 6), the cell behind is (5, 5).
         return sAiAim{kNone, T::Cell(5, 5)};
       },
       true},
      {"time bomb: not behind onto a player", 9,
       [](T& t, cPLAYER&) {
         t.Computer(1, 5, 5, 1);
         *t.World().Map->SymAt(5, 5) += mapdoc::sMapSymCell::kPlayerUnit;
         return sAiAim{};
       },
       false},
      {"mine: not behind off the road", 8,
       [](T&, cPLAYER& p) {
         // Facing 0 turns "behind" off the diagonal road.
         p.Facing = 0;
         return sAiAim{};
       },
       false},
      {"missile: the last seat of the highest grudge", 11,
       [](T& t, cPLAYER& p) {
         t.Computer(1, 20, 20, 1);
         t.Computer(2, 22, 22, 1);
         t.Computer(3, 24, 24, 1);
         p.Block.SeatScores[1] = 7;
         p.Block.SeatScores[2] = 7;
         // Seats 1 and 2 tie at 7; the later seat wins, so the missile flies from (6, 6) to (22,
         // 22).
         return sAiAim{kNone, T::Cell(6, 6), T::Cell(22, 22)};
       },
       true},
      {"missile: never on its own seat, the last with no grudge at all", 10,
       [](T& t, cPLAYER& p) {
         t.Computer(1, 20, 20, 1);
         t.Computer(2, 22, 22, 1);
         p.Seat = 3;
         t.World().SeatPlayers[0] = nullptr;
         // The player moves from seat 0 to seat 3, freeing seat 0 for another computer.
         t.World().SeatPlayers[3] = &p;
         t.Computer(0, 24, 24, 1);
         // With no grudges the last seat other than its own, seat 2, is chosen.
         return sAiAim{kNone, T::Cell(6, 6), T::Cell(22, 22)};
       },
       true},
      {"freeze missile: not on an invisible one", 12,
       [](T& t, cPLAYER& p) {
         t.Computer(1, 20, 20, 1)->Block.Condition = localserver::kConditionInvisible;
         p.Block.SeatScores[1] = 7;
         return sAiAim{};
       },
       false},
      {"dog: a rival within five cells along the road", 13,
       [](T& t, cPLAYER&) {
         // (10, 10) is four road cells ahead; (12, 12) in the next case is six.
         t.Computer(1, 10, 10, 1);
         return sAiAim{};
       },
       true},
      {"dog: not a teammate, nor a rival six cells on", 13,
       [](T& t, cPLAYER&) {
         t.Computer(1, 8, 8, 0);
         t.Computer(2, 12, 12, 1);
         return sAiAim{};
       },
       false},
      {"potion: in no condition", 14, [](T&, cPLAYER&) { return sAiAim{}; }, true},
      {"potion: not while a road hog", 14,
       [](T&, cPLAYER& p) {
         p.Block.Condition = localserver::kConditionRoadHog;
         return sAiAim{};
       },
       false},
  };
  for (const sAimCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    cPLAYER* player = Player();
    // No seed is set for tools; none of these cases draws.
    const sAiAim want = c.setUp(*this, *player);
    sAiAim got;
    ASSERT_EQ(AimTool(*player, c.what, &got), c.used);
    if (c.used) ExpectAim(got, want);
  }
}

// The builder, the air ticket and the roadblock draw whether (or how far on) to go: over many draws each
// is used, and always on the right place.
TEST_F(ComputerAiItemsTest, RandomToolRulesAimRightWhenUsed) {
  cPLAYER* player = Player();
  const cBUILDIN* own = Far(9, 9, 2, 0);
  // The rival's lot, which the builder must pass over for the own lot at (9, 9).
  Far(11, 11, 2, 1);
  // An airport on (10, 10): the map's object there.
  cZANDMAP& map = *world_.Map;
  const uint32_t airport = map.ObjectCount++;
  map.Objects[airport] = std::make_unique<cSPECIAL>(10, 10, 0, 0, 0, 0, "Airport");
  map.Kinds[airport] = mapdoc::kKindSpecial;
  // Placed like a lot: the next object slot, its kind, and the packed symbol on (10, 10).
  map.MapSym[map.Grid.CellIndex(10, 10)] = mapdoc::kKindSpecial << 11 | airport;
  // The roadblock: the player beside the own lot of (7, 5), which faces its road cell (6, 6)'s neighbour
  // (8, 6) through its face word.
  Beside(1, 0);
  Road(8, 6, 0b1010);
  // Writes direction 1 from bit 20 into the lot's cell, so the lot faces (8, 6).
  world_.Map->MapData[world_.Map->Grid.CellIndex(7, 5)] |= 1u << 20;  // direction 1: (8, 6)
  player->LotsOwned = 2;
  struct sDraws {
    int32_t tool;
    int32_t a;
    int used = 0;
    int unused = 0;
  };
  std::vector<sDraws> draws = {
      {3, static_cast<int32_t>(own->ObjectIndex)}, {6, static_cast<int32_t>(airport)}, {7, Cell(8, 6)}};
  // Each tool gets the same seed per round, so the three draws are independent of each other's
  // order.
  for (uint32_t seed = 0; seed < 60; ++seed) {
    for (sDraws& d : draws) {
      engine::gRandomSeed = seed;
      sAiAim aim;
      if (!AimTool(*player, d.tool, &aim)) {
        ++d.unused;
        continue;
      }
      ++d.used;
      EXPECT_EQ(aim.A, d.a) << d.tool;
    }
  }
  for (const sDraws& d : draws) {
    SCOPED_TRACE(d.tool);
    // Over 60 seeds each tool must be both used and unused at least once.
    EXPECT_GT(d.used, 0);
    EXPECT_GT(d.unused, 0);
  }
}

TEST_F(ComputerAiItemsTest, AToolUseGoesOutAsATransactionOrAnAimedWeapon) {
  cPLAYER* player = Player();
  const uint32_t now = world_.Now();
  // Every slot holds the potion: whichever slot is drawn, its use goes out as transaction kind 2.
  for (int32_t& tool : player->Block.ToolSlots) tool = 14;
  // 500 ms since the last try, so this call may act.
  player->AiTurn.LastToolTry = now - 500;
  gComputerAi.UseTool(*player, now);
  std::vector<sAiSent> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].Kind, sTransaction::kKind);
  const auto& t = sent[0].As<sTransaction>();
  EXPECT_EQ(t.TransactionKind, localserver::kTransactionTool);
  EXPECT_EQ(t.Seat, 0);
  EXPECT_LT(t.Code, 14);
  // 255 means no target, as for the skill use.
  EXPECT_EQ(t.Argument, 255);
  EXPECT_EQ(player->AiTurn.LastToolTry, now);
  // Within 500 ms of the last try nothing goes out.
  gComputerAi.UseTool(*player, now + 499);
  EXPECT_TRUE(TakeSent().empty());

  // The missile goes out as the aimed weapon's game action with the target's cell.
  for (int32_t& tool : player->Block.ToolSlots) tool = 11;
  Computer(1, 20, 20, 1);
  // The only rival, with a grudge of 3, becomes the missile's target.
  player->Block.SeatScores[1] = 3;
  gComputerAi.UseTool(*player, now + 500);
  sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].Kind, sGameAction::kKind);
  const auto& use = sent[0].As<sGameAction>();
  EXPECT_EQ(use.Code, localserver::kUseTool);
  // The from and to cells are packed as Cell does.
  const int32_t from = use.A.Values[1];
  const int32_t to = use.A.Values[2];
  EXPECT_EQ(from, Cell(6, 6));
  EXPECT_EQ(to, Cell(20, 20));

  // An empty slot drawn sends nothing.
  for (int32_t& tool : player->Block.ToolSlots) tool = -1;
  // Every slot is empty, so whichever is drawn, nothing goes out.
  gComputerAi.UseTool(*player, now + 1000);
  EXPECT_TRUE(TakeSent().empty());
}

}  // namespace
}  // namespace client::test
