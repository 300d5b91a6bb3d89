// The server player: money and points within their caps, scores, the permission table, conditions, the
// team loan, energy and holdings.
#include "localserver/player/server_player.h"

#include <gtest/gtest.h>

#include <memory>

#include "localserver/game/game_state.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"
#include "platform/clock.h"
#include "room_fixture.h"

namespace localserver {
namespace {

using room_test::Bytes;

// Each test gets a fresh global cGameState with price index 1 and two players at cells (4,6) and
// (5,6). Each player's block is copied from its seat template.
class ServerPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gGameState = new cGameState();
    gGameState->PriceIndex = 1;
    for (int seat = 0; seat < 2; ++seat) {
      gGameState->Players[seat] = new cPLAYER(seat, 4 + seat, 6, 0, 0, "p");
      gGameState->Players[seat]->PlayerBlock = gGameState->SeatTemplates[seat];
    }
  }
  // DestroyGameState also frees the players created in SetUp.
  void TearDown() override { DestroyGameState(); }
  cPLAYER& Player(int seat) { return *gGameState->Players[seat]; }

  // Starts at 70000; MissingForGood relies on this value.
  platform::VirtualClock clock_{70000};
  // Collects the records the player code sends out.
  room_test::RecordingTransport send_;
};

TEST_F(ServerPlayerTest, ConstructionTakesSerialSeatAndPlace) {
  const cPLAYER& player = Player(1);
  // Seat 1 gets serial 30001.
  EXPECT_EQ(player.Serial, 30001);
  EXPECT_EQ(player.SeatIndex, 1);
  EXPECT_EQ(player.Active, 1);
  // Pixel places are (cell - 1) x 80 across and (cell - 1) x 41 down, so cell 5 gives 320.
  EXPECT_EQ(player.PixelX, 5 * 80 - 80);
  EXPECT_EQ(player.PixelY, 6 * 41 - 41);
  EXPECT_EQ(player.CollisionFlag, 255);
  EXPECT_EQ(player.CauseSeat, -1);
  EXPECT_EQ(player.CarriedBomb, -1);
  EXPECT_EQ(gGameState->PlayerCount, 2);
  // Construction counts the player and appends it to PlayerList, so the last player made is the
  // tail.
  EXPECT_EQ(gGameState->PlayerList.Tail(), &player);
}

// AddCash caps cash at 1e9 and moves any excess into the deposit. A loss comes from cash first,
// then from the deposit; any remaining debt stays as negative cash. For example, cash 100 and
// deposit 50 with -300: cash drops to -200, the deposit covers 50, leaving cash -150 and deposit
// 0. Amounts near INT64_MIN and INT64_MAX must saturate at the caps without overflow.
TEST_F(ServerPlayerTest, MoneyStaysWithinItsCaps) {
  struct Case {
    int32_t cash, deposit;
    int64_t amount;
    int32_t wantCash, wantDeposit;
  };
  const Case cases[] = {
      {999999000, 0, 5000, 1000000000, 4000},
      {100, 50, -300, -150, 0},
      {100, 500, -300, 0, 300},
      {1000000000, 999999999, 5, 1000000000, 1000000000},
      {0, 0, -3000000000, -1000000000, 0},
      {0, 0, INT64_MIN, -1000000000, 0},
      {0, 0, INT64_MAX, 1000000000, 1000000000},
      {-50, 20, 30, 0, 0},
      {-50, 10, 30, -10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    cPLAYER& player = Player(0);
    player.PlayerBlock.Cash = c.cash;
    player.PlayerBlock.Deposit = c.deposit;
    player.AddCash(c.amount);
    EXPECT_EQ(player.PlayerBlock.Cash, c.wantCash);
    EXPECT_EQ(player.PlayerBlock.Deposit, c.wantDeposit);
    // The deposit works the same with the two words swapped.
    player.PlayerBlock.Cash = c.deposit;
    player.PlayerBlock.Deposit = c.cash;
    player.AddDeposit(c.amount);
    EXPECT_EQ(player.PlayerBlock.Deposit, c.wantCash);
    EXPECT_EQ(player.PlayerBlock.Cash, c.wantDeposit);
  }
}

// Points stop at 999 and overflow into StoredPoints, which also stops at 999 (990 + 20 gives 999
// and 11). A loss draws on StoredPoints when points run short (5 and 10 stored with -10 gives 0
// and 5), and points never go below 0.
TEST_F(ServerPlayerTest, PointsStayWithinTheirCaps) {
  struct Case {
    int32_t points, stored, n, wantPoints, wantStored;
  };
  const Case cases[] = {
      {990, 0, 20, 999, 11},    {5, 3, -10, 0, 0},       {5, 10, -10, 0, 5},
      {999, 995, 10, 999, 999}, {0, 0, INT32_MIN, 0, 0}, {10, 0, 5, 15, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    cPLAYER& player = Player(0);
    player.PlayerBlock.Points = c.points;
    player.PlayerBlock.StoredPoints = c.stored;
    player.AddPoints(c.n);
    EXPECT_EQ(player.PlayerBlock.Points, c.wantPoints);
    EXPECT_EQ(player.PlayerBlock.StoredPoints, c.wantStored);
  }
}

// The one-way operations: AddCashKeepDeposit spills gains above the cap into the deposit, but
// takes losses from cash alone (200 - 500 leaves -300). PayCash empties cash first and lets the
// deposit go negative (200 and 100 paying 500 gives 0 and -200). PayCash with a negative amount is
// a gain, capped at 1e9 with the 90 excess going to the deposit. The Deposit variants mirror this
// with the words swapped.
TEST_F(ServerPlayerTest, OneWayMoneyOperations) {
  enum Op { kAddCash, kAddDeposit, kPayCash, kPayDeposit };
  struct Case {
    Op op;
    int32_t cash, deposit;
    int64_t amount;
    int32_t wantCash, wantDeposit;
  };
  const Case cases[] = {
      {kAddCash, 900000000, 100000000, 300000000, 1000000000, 300000000},
      {kAddCash, 900000000, 900000000, 300000000, 1000000000, 1000000000},
      {kAddCash, 200, 50, -500, -300, 50},
      {kAddCash, -999999000, 0, -5000, -1000000000, 0},
      {kAddCash, 0, 0, INT64_MAX, 1000000000, 1000000000},
      {kAddCash, 0, 7, INT64_MIN, -1000000000, 7},
      {kAddDeposit, 100000000, 900000000, 300000000, 300000000, 1000000000},
      {kAddDeposit, 5, -20, 15, 5, -5},
      {kPayCash, 200, 100, 500, 0, -200},
      {kPayCash, 800, 100, 500, 300, 100},
      {kPayCash, -300, 100, 500, 0, -700},
      {kPayCash, 0, -999999999, 5000, 0, -1000000000},
      {kPayCash, 0, 0, INT64_MAX, 0, -1000000000},
      {kPayCash, 999999990, 0, -100, 1000000000, 90},
      {kPayDeposit, 100, 200, 500, -200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.op << " " << c.amount);
    cPLAYER& player = Player(0);
    player.PlayerBlock.Cash = c.cash;
    player.PlayerBlock.Deposit = c.deposit;
    switch (c.op) {
      case kAddCash:
        player.AddCashKeepDeposit(c.amount);
        break;
      case kAddDeposit:
        player.AddDepositKeepCash(c.amount);
        break;
      case kPayCash:
        player.PayCash(c.amount);
        break;
      case kPayDeposit:
        player.PayFromDeposit(c.amount);
        break;
    }
    EXPECT_EQ(player.PlayerBlock.Cash, c.wantCash);
    EXPECT_EQ(player.PlayerBlock.Deposit, c.wantDeposit);
  }
}

// Whatever the order of large gains and losses, both words stay within their caps, and a sum that stays
// inside them is kept exactly.
TEST_F(ServerPlayerTest, MoneyNeverPassesItsCapsInAnyOrder) {
  cPLAYER& player = Player(0);
  player.PlayerBlock.Cash = 0;
  player.PlayerBlock.Deposit = 0;
  uint64_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    // A fixed-seed 64-bit linear congruential step, so every run sees the same 20000 amounts.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // state >> 20 is below 2^44, so the amount falls in [-1.5e9, 1.5e9], enough to push either
    // word past its cap.
    const int64_t amount = static_cast<int64_t>(state >> 20) % 3000000001 - 1500000000;
    const int64_t before = int64_t{player.PlayerBlock.Cash} + player.PlayerBlock.Deposit;
    const bool inside = player.PlayerBlock.Cash >= 0 && player.PlayerBlock.Deposit >= 0;
    // The top two bits of the state choose among the four operations.
    switch (state >> 62) {
      case 0:
        player.AddCashKeepDeposit(amount);
        break;
      case 1:
        player.AddDepositKeepCash(amount);
        break;
      case 2:
        player.PayCash(amount);
        break;
      default:
        player.PayFromDeposit(amount);
        break;
    }
    const sPlayerBlock& block = player.PlayerBlock;
    ASSERT_GE(block.Cash, -kMoneyCap);
    ASSERT_LE(block.Cash, kMoneyCap);
    ASSERT_GE(block.Deposit, -kMoneyCap);
    ASSERT_LE(block.Deposit, kMoneyCap);
    const int64_t after = int64_t{block.Cash} + block.Deposit;
    // Operations 0 and 1 add the amount and operations 2 and 3 pay it, so the expected sum moves
    // in opposite directions.
    const int64_t want = (state >> 62) < 2 ? before + amount : before - amount;
    // Exactness is checked only when both words started non-negative and the expected sum fits
    // within 0 to kMoneyCap; outside that range, capping is allowed to drop money.
    if (inside && want >= 0 && want <= kMoneyCap) {
      ASSERT_EQ(after, want) << i;
    }
  }
}

// AddPointsCapped stops at 999 and never touches StoredPoints, which stays 7. PayPoints floors at
// 0, and paying INT32_MIN leaves points at 999 rather than overflowing.
TEST_F(ServerPlayerTest, PointsCappedAndPaid) {
  cPLAYER& player = Player(0);
  player.PlayerBlock.StoredPoints = 7;
  player.PlayerBlock.Points = 990;
  player.AddPointsCapped(50);
  EXPECT_EQ(player.PlayerBlock.Points, 999);
  player.PayPoints(1000);
  EXPECT_EQ(player.PlayerBlock.Points, 0);
  player.PlayerBlock.Points = 40;
  player.PayPoints(40);
  EXPECT_EQ(player.PlayerBlock.Points, 0);
  player.AddPointsCapped(INT32_MAX);
  EXPECT_EQ(player.PlayerBlock.Points, 999);
  player.PayPoints(INT32_MIN);
  EXPECT_EQ(player.PlayerBlock.Points, 999);
  EXPECT_EQ(player.PlayerBlock.StoredPoints, 7);
}

// AddCapped64 saturates at kCap rather than wrapping, even when UINT64_MAX is added to 7.
TEST_F(ServerPlayerTest, LotIncomeStopsAtItsCap) {
  constexpr uint64_t kCap = 0xEFFFFFFFFFFFFFFEull;
  uint64_t total = kCap - 10;
  AddCapped64(&total, 5);
  EXPECT_EQ(total, kCap - 5);
  AddCapped64(&total, 6);
  EXPECT_EQ(total, kCap);
  total = 7;
  AddCapped64(&total, UINT64_MAX);
  EXPECT_EQ(total, kCap);
}

// AddScores adds to both FramingPoints and FramingScore, and the other player's SeatScores entry
// for seat 0 follows. Each call sends one kind-15 record: the three totals, the seat in byte 12,
// the second argument in byte 13 (-1 arrives as 255) and 102 in byte 14. The score saturates at
// 0x7FFFFFFF, and an inactive player's call sends nothing.
TEST_F(ServerPlayerTest, ScoresAreAnnounced) {
  Player(0).AddScores(20, 1);
  Player(0).AddScores(5, 1);
  EXPECT_EQ(Player(0).PlayerBlock.FramingPoints, 25);
  EXPECT_EQ(Player(0).PlayerBlock.FramingScore, 25);
  EXPECT_EQ(Player(1).PlayerBlock.SeatScores[0], 25);
  ASSERT_EQ(send_.sent.size(), 2u);
  EXPECT_EQ(send_.sent[1].bytes,
            Bytes(15).I32(0, 25).I32(4, 25).I32(8, 25).U8(12, 0).U8(13, 1).U8(14, 102).Get());
  Player(0).PlayerBlock.FramingScore = 0x7FFFFFF0;
  Player(0).AddScores(100, -1);
  EXPECT_EQ(Player(0).PlayerBlock.FramingScore, 0x7FFFFFFF);
  EXPECT_EQ(send_.sent.back().bytes[13], 255);
  Player(1).Active = 0;
  Player(1).AddScores(5, 0);
  EXPECT_EQ(send_.sent.size(), 3u);
}

TEST_F(ServerPlayerTest, PermissionTable) {
  cPLAYER& player = Player(0);
  // Rows outside 0 to kPermissionRows - 1 are refused, and row 0 is allowed with no state set.
  EXPECT_EQ(player.MayAct(0), 1);
  EXPECT_EQ(player.MayAct(-1), 0);
  EXPECT_EQ(player.MayAct(kPermissionRows), 0);
  // Row 1: 101100011010 | 111111 | 0000.
  player.PlayerBlock.Condition = kConditionHospital;
  EXPECT_EQ(player.MayAct(1), 0);
  player.PlayerBlock.Condition = kConditionRoadHog;
  EXPECT_EQ(player.MayAct(1), 1);
  player.PlayerBlock.Condition = kConditionNone;
  player.PlayerBlock.God = 5;  // the angel: word 20
  EXPECT_EQ(player.MayAct(1), 0);
  EXPECT_EQ(player.MayAct(0), 1);
  player.PlayerBlock.God = -1;
  player.ActionState = 2;  // word 21
  EXPECT_EQ(player.MayAct(1), 0);
  EXPECT_EQ(player.MayAct(68), 0);
  EXPECT_EQ(player.MayAct(0), 1);
  player.ActionState = -1;
  player.Walking = 1;  // word 17, unless the walk is held
  EXPECT_EQ(player.MayAct(2), 0);
  player.WalkHold = 1;
  EXPECT_EQ(player.MayAct(2), 1);
  player.Active = 0;
  // An inactive player may do nothing, not even row 0.
  EXPECT_EQ(player.MayAct(0), 0);
  // Every entry in the table is either 0 or 1.
  for (const auto& row : kActionPermissions) {
    for (const uint8_t word : row) EXPECT_LE(word, 1);
  }
  EXPECT_EQ(kActionPermissions[68][18], 1);
  EXPECT_EQ(kActionPermissions[11][11], 1);
  EXPECT_EQ(kActionPermissions[65][3], 0);
}

// Two hospital spots exist, and the stay sends the player to (10,4). The stay ends at the given
// time plus an offset between -12 and 11. Because InsuranceEnd is set, cash rises by 2000. The
// vehicle and the walk are cleared, and one item serial is used.
TEST_F(ServerPlayerTest, HospitalStayGetsAnOffsetAndTheSpot) {
  gGameState->AddHospitalSpot(8, 2, 9);
  gGameState->AddHospitalSpot(10, 4, 14);
  cPLAYER& player = Player(0);
  player.PlayerBlock.InsuranceEnd = 1;
  player.PlayerBlock.Cash = 100;
  player.PlayerBlock.Vehicle = 2;
  player.Walking = 1;
  const int32_t serial = gGameState->ItemSerial;
  int32_t x = 0;
  int32_t y = 0;
  const int32_t offset = player.SendToHospital(200000, &x, &y, 0xCDCDCDCD);
  EXPECT_GE(offset, -12);
  EXPECT_LE(offset, 11);
  EXPECT_EQ(player.PlayerBlock.ConditionEnd, 200000 + offset);
  EXPECT_EQ(player.PlayerBlock.Condition, kConditionHospital);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 4);
  EXPECT_EQ(player.PixelX, 10 * 80 - 80);
  EXPECT_EQ(player.PlayerBlock.Cash, 2100);
  EXPECT_EQ(player.PlayerBlock.Vehicle, 0);
  EXPECT_EQ(player.Walking, 0);
  EXPECT_EQ(gGameState->ItemSerial, serial + 1);
  // No jail on the map: the player stays where he is.
  player.SendToJail(300000, &x, &y, 7);
  EXPECT_EQ(player.PlayerBlock.Condition, kConditionJail);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 4);
}

// Going missing for good with a god attached sends a kind-2 record with the god index and 'D'. The
// god is hidden at pixel -200, and GodTable word 4 becomes the time since game start (70000 -
// 60000) plus word 5. The player is parked at cell 5000, pixel (5000 - 1) x 80 = 399920.
TEST_F(ServerPlayerTest, MissingForGoodSendsTheGodAway) {
  cGameState& game = *gGameState;
  game.GameStartTime = 60000;
  game.Gods[2] = new cNPC(2, 3, 5, 0, 8, "god");
  game.Gods[2]->Appear(1, 3, 5, 0);
  cPLAYER& player = Player(1);
  player.PlayerBlock.God = 2;
  player.StartMissing(-1);
  ASSERT_EQ(send_.sent.size(), 1u);
  EXPECT_EQ(send_.sent[0].bytes, Bytes(2).U8(0, 2).U8(1, 'D').Get());
  EXPECT_EQ(game.Gods[2]->Shown, 0);
  EXPECT_EQ(game.Gods[2]->PixelX, -200);
  EXPECT_EQ(game.GodTable[2].Word[4], 70000 - 60000 + game.GodTable[2].Word[5]);
  EXPECT_EQ(player.PlayerBlock.God, -1);
  EXPECT_EQ(player.PlayerBlock.Condition, kConditionMissing);
  EXPECT_EQ(player.CellX, 5000);
  EXPECT_EQ(player.PixelX, 399920);
}

// A hospital stay removes the carried bomb from ItemList, clears CarriedBomb and announces the
// removal in one kind-8 record.
TEST_F(ServerPlayerTest, CarriedBombIsRemoved) {
  auto* bomb = new cITEM(0, 4, 6, 0, 9, "bomb");
  Player(0).CarriedBomb = bomb->Serial;
  int32_t x = 0;
  int32_t y = 0;
  Player(0).SendToHospital(1000, &x, &y, 0);
  EXPECT_EQ(Player(0).CarriedBomb, -1);
  EXPECT_EQ(gGameState->ItemList.Count(), 0u);
  ASSERT_EQ(send_.sent.size(), 1u);
  EXPECT_EQ(send_.sent[0].bytes, Bytes(8).I32(0, 50000).U8(6, 0).U8(7, 104).Get());
}

// StartFaint clears the knock count and the steps left and records the cause seat. StartFrozen
// with -1 keeps the earlier cause. JoinTeamOf saves the player's own team only on the first join,
// so a second join still keeps 4. RestoreTeam puts the team back and clears OwnTeam and
// JoinedTeamUntil.
TEST_F(ServerPlayerTest, ConditionsAndTeamLoan) {
  cPLAYER& player = Player(0);
  player.KnockCount = 3;
  player.Walking = 1;
  player.StepsLeft = 4;
  player.StartFaint(5000, 1);
  EXPECT_EQ(player.PlayerBlock.Condition, kConditionFaint);
  EXPECT_EQ(player.KnockCount, 0);
  EXPECT_EQ(player.StepsLeft, 0);
  EXPECT_EQ(player.CauseSeat, 1);
  player.StartFrozen(6000, -1);
  EXPECT_EQ(player.CauseSeat, 1);
  player.StartInvisible(7000);
  EXPECT_EQ(player.PlayerBlock.Condition, kConditionInvisible);
  EXPECT_EQ(player.PlayerBlock.ConditionEnd, 7000);

  player.PlayerBlock.Team = 4;
  Player(1).PlayerBlock.Team = 6;
  player.JoinTeamOf(Player(1), 9000);
  EXPECT_EQ(player.PlayerBlock.Team, 6);
  EXPECT_EQ(player.PlayerBlock.OwnTeam, 4);
  player.JoinTeamOf(Player(1), 9500);
  EXPECT_EQ(player.PlayerBlock.OwnTeam, 4);
  player.RestoreTeam();
  EXPECT_EQ(player.PlayerBlock.Team, 4);
  EXPECT_EQ(player.PlayerBlock.OwnTeam, -1);
  EXPECT_EQ(player.PlayerBlock.JoinedTeamUntil, 0);
}

// Character word 9 gives 8 energy per whole second. From clock 1000 to 3999, two seconds pass,
// giving 10 + 16 = 26; the clock moves to 3000 and keeps the 999 remainder. At 3500 less than a
// second has passed since 3000. Energy stops at 255.
TEST_F(ServerPlayerTest, EnergyGrowsByWholeSeconds) {
  cPLAYER& player = Player(0);
  player.CharacterRow.Word[9] = 8;
  player.EnergyClock = 1000;
  player.PlayerBlock.Energy = 10;
  player.RegainEnergy(3999);
  EXPECT_EQ(player.PlayerBlock.Energy, 26);
  EXPECT_EQ(player.EnergyClock, 3000u);
  player.RegainEnergy(3500);
  EXPECT_EQ(player.PlayerBlock.Energy, 26);
  player.RegainEnergy(100000);
  EXPECT_EQ(player.PlayerBlock.Energy, 255);
  player.RegainEnergy(200000);
  EXPECT_EQ(player.EnergyClock, 200000u);
}

TEST_F(ServerPlayerTest, HoldingsAndAssets) {
  cPLAYER& player = Player(0);
  ASSERT_EQ(player.AddStockHolding(1, 100, 50), 1);
  ASSERT_EQ(player.AddStockHolding(2, 200, 60), 1);
  ASSERT_EQ(player.AddStockHolding(3, 300, 70), 1);
  // Removing the middle holding relinks the head and the tail to each other.
  player.RemoveStockHolding(player.HoldingsHead->Next);
  EXPECT_EQ(player.HoldingsHead->Company, 1);
  EXPECT_EQ(player.HoldingsTail->Company, 3);
  EXPECT_EQ(player.HoldingsTail->Previous, player.HoldingsHead);

  // A level-9 lot counts its base price whatever the price index; houses count cost x level + price.
  gGameState->PriceIndex = 3;
  std::unique_ptr<cBUILDIN> chain(new cBUILDIN(0, 2, 2, 0, 36, 3000, 0, 700, 0, "a", ""));
  std::unique_ptr<cBUILDIN> house(new cBUILDIN(1, 4, 2, 0, 8, 1000, 0, 200, 0, "b", ""));
  std::unique_ptr<cBUILDIN> other(new cBUILDIN(2, 6, 2, 0, 8, 1000, 0, 200, 1, "c", ""));
  // The fifth constructor argument is the level x 4, so 36 is level 9 and 8 is level 2. Lot "c"
  // has owner 1 and is not counted. The value is 3000 (the level-9 base) + (200 x 2 + 1000) x 3 =
  // 7200.
  EXPECT_EQ(player.LandValue(), 3000u + (200u * 2 + 1000u) * 3);
  player.PlayerBlock.Cash = 100;
  player.PlayerBlock.Deposit = -10000;
  // Cash plus deposit plus land is 100 - 10000 + 7200, which is negative, so the total floors at
  // 0.
  EXPECT_EQ(player.TotalAssets(), 0);
  player.PlayerBlock.Deposit = 50;
  EXPECT_EQ(player.TotalAssets(), 7200 + 150);
  player.ReleaseAssets();
  EXPECT_EQ(player.HoldingsHead, nullptr);
}

// LotPrice kinds: 0 is land plus build cost, 1 adds Level9Price x (Level9Count + 1), 2 adds
// Level10Price x (Level10Count + 1), and 3 is land alone. Kinds 4 to 6 are the same added parts
// without the land, and kinds 7 and -1 cost 0. Every price is multiplied by PriceIndex. With 2
// level-9 lots, kind 1 is 3 x (700 + 500 x 3).
TEST(ServerPlayerPricesTest, LotPriceByKindTimesThePriceIndex) {
  gGameState = new cGameState();
  gGameState->PriceIndex = 3;
  gGameState->Level9Price = 500;
  gGameState->Level10Price = 1000;
  cPLAYER& player = *new cPLAYER(0, 4, 6, 0, 0, "p");  // the game frees its players
  player.Level9Count = 2;
  player.Level10Count = 0;
  // Land 700, a house of level 4 built at 150 a level; a floor costs the build cost whatever the level,
  // as the build command charges it, and bare land (level 0) costs land and a floor.
  cBUILDIN& house = *new cBUILDIN(0, 5, 5, 0, 4 * 4, 700, 40, 150, 0, "lot", nullptr);
  cBUILDIN& bare = *new cBUILDIN(0, 7, 5, 0, 0, 700, 40, 150, -1, "bare", nullptr);
  struct Case {
    cBUILDIN* lot;
    int32_t kind;
    int64_t want;
  };
  const Case cases[] = {
      {&house, 0, 3 * (700 + 150)},
      {&house, 1, 3 * (700 + 500 * 3)},
      {&house, 2, 3 * (700 + 1000)},
      {&house, 3, 3 * 700},
      {&house, 4, 3 * 150},
      {&house, 5, 3 * 500 * 3},
      {&house, 6, 3 * 1000},
      {&house, 7, 0},
      {&house, -1, 0},
      {&bare, 0, 3 * (700 + 150)},
      {&bare, 4, 3 * 150},
  };
  for (const Case& c : cases)
    EXPECT_EQ(player.LotPrice(*c.lot, c.kind), c.want) << c.lot->Name << " kind " << c.kind;
  // Prices never wrap.
  gGameState->PriceIndex = INT32_MAX;
  house.BasePrice = INT32_MAX;
  // INT32_MAX squared fits in int64, so the product is exact.
  EXPECT_EQ(player.LotPrice(house, 3), int64_t{INT32_MAX} * INT32_MAX);
  DestroyGameState();
}

// PaySkillCost first cuts energy to 255 and points to 999, then subtracts the skill's costs unless
// FreeItems is set. Neither value goes below 0, and paying exactly the cost leaves 0 energy and 2
// points.
TEST(ServerPlayerPricesTest, SkillCostCutsToTheCapsThenPaysUnlessItemsAreFree) {
  struct Case {
    int32_t energy, points, freeItems;
    int32_t wantEnergy, wantPoints;
  };
  for (int32_t skill : {0, 17, 46}) {
    gGameState = new cGameState();
    const sSkillInfo& row = gGameState->SkillTable[static_cast<size_t>(skill)];
    const Case cases[] = {
        {300, 1200, 0, 255 - row.StaminaCost, 999 - row.PointsCost},
        {300, 1200, 1, 255, 999},
        {0, 0, 0, 0, 0},
        {row.StaminaCost, row.PointsCost + 2, 0, 0, 2},
    };
    cPLAYER& player = *new cPLAYER(0, 4, 6, 0, 0, "p");
    for (const Case& c : cases) {
      player.PlayerBlock.Energy = c.energy;
      player.PlayerBlock.Points = c.points;
      gGameState->FreeItems = c.freeItems;
      PaySkillCost(&player, skill);
      EXPECT_EQ(player.PlayerBlock.Energy, std::max(c.wantEnergy, 0)) << "skill " << skill;
      EXPECT_EQ(player.PlayerBlock.Points, std::max(c.wantPoints, 0)) << "skill " << skill;
    }
    // A skill number outside the table changes nothing.
    player.PlayerBlock.Energy = 10;
    PaySkillCost(&player, kSkillCount);
    EXPECT_EQ(player.PlayerBlock.Energy, 10);
    DestroyGameState();
  }
}

}  // namespace
}  // namespace localserver
