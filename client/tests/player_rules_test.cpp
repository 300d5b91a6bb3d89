// The client player's rules: the hospital and jail rides with the insurance, the road direction, a time
// bomb's loss, readiness and the permission table, lot prices, conditions off the board and alliances.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/net/waiting_rooms.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/tests/client_fixture.h"
#include "client/tests/player_rules_fixture.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "platform/clock.h"

namespace {

using client::cPLAYER;
using client::test::Big5;
using client::test::PlayerRulesTest;

TEST_F(PlayerRulesTest, RidesPayTheInsuranceAndCarryThePlayerToItsDestination) {
  struct Case {
    const char* what;
    bool local;
    int32_t insuranceEnd;
    bool jail;
    int32_t wantCash;
    bool wantNote;
  };
  // An insured ride adds 6000 to the 10000 cash whether the player is local or not, but only the
  // local player gets the note; with InsuranceEnd 0 nothing is paid. ConditionEnd 57000 equals the
  // first argument 50000 plus ClockOffset 7000.
  const Case cases[] = {
      {"insured local player to hospital", true, 90000, false, 16000, true},
      {"insured other player to jail", false, 90000, true, 16000, false},
      {"uninsured local player", true, 0, false, 10000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world_.PriceIndex = 3;
    world_.ClockOffset = 7000;
    cPLAYER* player = Seated(2, 6, 6);
    *world_.Map->SymAt(6, 6) = 0x10000;
    world_.LocalPlayer = c.local ? player : nullptr;
    player->Block.Cash = 10000;
    player->Block.InsuranceEnd = c.insuranceEnd;
    // A vehicle is set so that the ride can be seen to clear it to 0.
    player->Block.Vehicle = 2;
    if (c.jail) {
      player->SendToJail(50000, 20000, 12, 30, -1);
    } else {
      player->SendToHospital(50000, 20000, 12, 30, -1);
    }
    EXPECT_EQ(player->Block.Cash, c.wantCash);
    EXPECT_EQ(player->Block.Condition, c.jail ? 6 : 5);
    EXPECT_EQ(player->Block.ConditionEnd, 57000);  // the release on the local clock
    EXPECT_EQ(player->Block.Vehicle, 0);
    EXPECT_EQ(PlayersOn(6, 6), 0u);
    ASSERT_NE(Vehicle(), nullptr);
    EXPECT_EQ(Vehicle()->Kind, c.jail ? client::cITEM::kPoliceCar : client::cITEM::kAmbulance);
    EXPECT_EQ(Vehicle()->Seat, 2);
    EXPECT_EQ(Vehicle()->Argument, (12u << 16) | 30u);  // the destination (12, 30) as x * 65536 + y
    const std::vector<std::string> notes = Notes();
    if (c.wantNote) {
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_EQ(notes[0], Big5("獲得 6000 元保險理賠！"));
    } else {
      EXPECT_TRUE(notes.empty());
    }
    // The next case needs a fresh world: a new task list so its notes start empty, and a new map
    // since the world has been reset.
    world_.Reset();
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
    world_.Map = client::test::PlainMap(40, 40);
  }
}

TEST_F(PlayerRulesTest, ReleaseDuringTheRideFinishesItOnTheDestinationCell) {
  cPLAYER* player = Seated(1, 6, 6);
  world_.LocalPlayer = player;
  player->SendToJail(90000, 1000, 10, 4, -1);
  ASSERT_NE(Vehicle(), nullptr);
  // The destination is (10, 4); releasing mid-ride removes the police car and places the player
  // there at once, counted on that cell.
  player->ReleaseFromJail();
  EXPECT_EQ(Vehicle(), nullptr);  // the police car is gone
  EXPECT_EQ(player->CellX, 10);
  EXPECT_EQ(player->CellY, 4);
  EXPECT_EQ(PlayersOn(10, 4), 1u);
  EXPECT_EQ(player->Block.Condition, -1);
  EXPECT_EQ(player->Block.ConditionEnd, 0);
  EXPECT_EQ(player->MarkLetter, 0);
  EXPECT_EQ(player->BodyState, 'v');
  // The arrival's line was shown on the way: the jail's.
  const std::vector<std::string> notes = Notes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], Big5("這裡好暗噢！"));

  // A discharge after the ride has ended only brings the player to its cell.
  cPLAYER* other = Seated(3, 8, 8);
  other->Block.Condition = 5;
  other->Discharge();
  EXPECT_EQ(PlayersOn(8, 8), 1u);
  EXPECT_EQ(other->Block.Condition, -1);
}

TEST_F(PlayerRulesTest, RoadDirectionTurnsFromTheFacingAndGoesBackLast) {
  struct Case {
    const char* what;
    int32_t facing;
    uint32_t exits, blocked;
    int32_t want;
  };
  // The cases fix the order tried: the facing, then facing + 1, then facing + 3 (mod 4), with the
  // reverse facing + 2 last. For example, facing 2 with exits 0 and 1 tries 2 and 3 (both closed),
  // holds back 0 as the reverse and takes 1.
  const Case cases[] = {
      {"straight on", 1, 0b1111, 0, 1},
      {"the next turn when ahead is closed", 1, 0b1101, 0, 2},
      {"turning past the way back", 2, 0b0011, 0, 1},
      {"a dead end returns the reverse", 0, 0b0100, 0, 2},
      {"a blocked exit counts as closed", 3, 0b1001, 0b1000, 0},
      {"a cell allowing nothing returns the reverse", 3, 0, 0, 1},
  };
  cPLAYER* player = Seated(0, 6, 6);
  for (const Case& c : cases) {
    Road(6, 6, c.exits, c.blocked);
    player->Facing = c.facing;
    EXPECT_EQ(player->PickRoadDirection(), c.want) << c.what;
  }
}

TEST_F(PlayerRulesTest, PulledTargetStandsOneCellAheadStunned) {
  cPLAYER* puller = Seated(0, 6, 6);
  cPLAYER* target = Seated(1, 10, 10);
  *world_.Map->SymAt(10, 10) = 0x10000;
  Road(6, 6, 0b0100);  // only down-left open
  puller->Facing = 1;
  // Direction 2 from (6, 6) is (5, 7), so the target is set there facing 2, taken off (10, 10) and
  // put in condition 7 until the given time.
  puller->PullNextTo(target, 123456);
  EXPECT_EQ(target->CellX, 5);
  EXPECT_EQ(target->CellY, 7);
  EXPECT_EQ(target->Facing, 2);
  EXPECT_EQ(target->PixelX, mapdoc::CellPictureX(5));
  EXPECT_EQ(PlayersOn(10, 10), 0u);
  EXPECT_EQ(PlayersOn(5, 7), 1u);
  EXPECT_EQ(target->Block.Condition, 7);
  EXPECT_EQ(target->Block.ConditionEnd, 123456);
}

TEST_F(PlayerRulesTest, TimeBombLossShowsWhatWasLost) {
  const std::string card = localserver::RuleText(world_.Cards[4].Name);
  const std::string tool = localserver::RuleText(world_.Tools[6].Name);
  struct Case {
    const char* what;
    int cardSlot, toolSlot;
    std::string want;
  };
  // Cell (6, 6) has index 123: the card search starts at slot 11.
  const Case cases[] = {
      {"card and tool", 9, 2, Big5("定時炸彈爆炸\n損失卡片 ") + card + Big5("\n道具 ") + tool},
      {"card only", 7, -1, Big5("定時炸彈爆炸\n損失卡片 ") + card},
      {"tool only", -1, 13, Big5("定時炸彈爆炸\n損失道具 ") + tool},
      {"nothing", -1, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh list per case keeps earlier notes out of this case's check.
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
    cPLAYER* player = Seated(0, 6, 6);
    world_.LocalPlayer = player;
    // Every slot is emptied first, so card 4 and tool 6 are the only items and every slot must end
    // at -1.
    for (int32_t& slot : player->Block.CardSlots) slot = -1;
    for (int32_t& slot : player->Block.ToolSlots) slot = -1;
    if (c.cardSlot >= 0) player->Block.CardSlots[c.cardSlot] = 4;
    if (c.toolSlot >= 0) player->Block.ToolSlots[c.toolSlot] = 6;
    player->DropItemsByCell();
    for (int32_t slot : player->Block.CardSlots) EXPECT_EQ(slot, -1);
    for (int32_t slot : player->Block.ToolSlots) EXPECT_EQ(slot, -1);
    ExpectOnlyNote(Notes(), c.want);
    delete player;
  }
}

TEST_F(PlayerRulesTest, BombTakesTheFirstCardFromTheCellsSlotAndTheToolAfterIt) {
  cPLAYER* player = Seated(0, 6, 6);  // cell index 123: card slots from 11 on
  for (int32_t& slot : player->Block.CardSlots) slot = 1;
  for (int32_t& slot : player->Block.ToolSlots) slot = 2;
  player->Block.CardSlots[11] = -1;
  player->DropItemsByCell();
  // Slot 11 is empty, so the first card found is at 12, and that 12 is what the tool start adds to
  // the cell index.
  EXPECT_EQ(player->Block.CardSlots[12], -1);  // the first card from slot 11 on
  EXPECT_EQ(player->Block.CardSlots[10], 1);
  // Tools from (123 + 12) mod 14 = 9 on.
  EXPECT_EQ(player->Block.ToolSlots[9], -1);
  EXPECT_EQ(player->Block.ToolSlots[8], 2);
}

TEST_F(PlayerRulesTest, ReadyToActOnlyAtRestAndFreeWithNoDialogOfTheLocalPlayer) {
  cPLAYER* player = Seated(0);
  world_.LocalPlayer = player;
  EXPECT_TRUE(player->IsReadyToAct());
  client::gOpenDialogCount = 1;
  EXPECT_FALSE(player->IsReadyToAct());
  client::gOpenDialogCount = 0;
  EXPECT_TRUE(player->IsReadyToAct());
  // Static so the lambda can use it without a capture.
  static bool busy;
  busy = true;
  client::gPlayerHooks.LocalPlayBusy = [] { return busy; };
  EXPECT_FALSE(player->IsReadyToAct());
  // The hook stays installed but reports not busy, so it does not affect the cases below; the
  // fixture's destructor clears gPlayerHooks.
  busy = false;

  struct Case {
    const char* what;
    void (*change)(cPLAYER&);
    bool want;
  };
  // Conditions 4 and 9 block while 3 and 10 do not; effect counts below 0 count as no effect, and
  // of the two gods tried only the death god blocks.
  const Case cases[] = {
      {"condition 4", [](cPLAYER& p) { p.Block.Condition = 4; }, false},
      {"condition 9", [](cPLAYER& p) { p.Block.Condition = 9; }, false},
      {"condition 3", [](cPLAYER& p) { p.Block.Condition = 3; }, true},
      {"condition 10", [](cPLAYER& p) { p.Block.Condition = 10; }, true},
      {"out of the game", [](cPLAYER& p) { p.InGame = 0; }, false},
      {"lifted", [](cPLAYER& p) { p.Lifted = 1; }, false},
      {"a running effect", [](cPLAYER& p) { p.RunningEffects = 1; }, false},
      {"effect counts below 0", [](cPLAYER& p) { p.RunningEffects = p.TargetedEffects = -1; }, true},
      {"a special move", [](cPLAYER& p) { p.Walk.RideState = 2; }, false},
      {"death god attached", [](cPLAYER& p) { p.Block.God = localserver::kGodDeath; }, false},
      {"god 3 attached", [](cPLAYER& p) { p.Block.God = 3; }, true},
      {"walking", [](cPLAYER& p) { p.BodyState = 'd'; }, false},
      {"busy", [](cPLAYER& p) { p.Busy = 1; }, false},
      {"a request pending", [](cPLAYER& p) { p.RequestPending = 1; }, false},
  };
  for (const Case& c : cases) {
    cPLAYER* other = Seated(5);
    c.change(*other);
    EXPECT_EQ(other->IsReadyToAct(), c.want) << c.what;
    delete other;
  }
}

TEST_F(PlayerRulesTest, MayActReadsTheServersRows) {
  struct Case {
    const char* what;
    int action;
    void (*state)(cPLAYER&);
    int want;
  };
  // Rows as the server's table has them: 0 "111100011111 111111 0011", 11 "111111111111 111110 0010",
  // 18 "000100001011 111110 0000", 68 "111100011111 111111 1110".
  const Case cases[] = {
      {"no state", 18, [](cPLAYER&) {}, 1},
      {"construction forbidden", 18, [](cPLAYER& p) { p.Block.Condition = 0; }, 0},
      {"road hog allowed", 18, [](cPLAYER& p) { p.Block.Condition = 3; }, 1},
      {"hospital forbidden", 0, [](cPLAYER& p) { p.Block.Condition = 5; }, 0},
      {"hospital allowed", 11, [](cPLAYER& p) { p.Block.Condition = 5; }, 1},
      {"invisible allowed", 0, [](cPLAYER& p) { p.Block.Condition = 11; }, 1},
      {"an insurance end allowed", 11, [](cPLAYER& p) { p.Block.InsuranceEnd = 5; }, 1},
      {"lifted forbidden", 11, [](cPLAYER& p) { p.Lifted = 1; }, 0},
      {"lifted while landing allowed", 11, [](cPLAYER& p) { p.Lifted = p.Landing = 1; }, 1},
      {"a running effect (word 18)", 0, [](cPLAYER& p) { p.RunningEffects = 2; }, 0},
      {"a running effect allowed", 68, [](cPLAYER& p) { p.RunningEffects = 2; }, 1},
      {"a targeted effect (word 19)", 11, [](cPLAYER& p) { p.TargetedEffects = 1; }, 0},
      {"god 5 (word 20)", 11, [](cPLAYER& p) { p.Block.God = 5; }, 1},
      {"god 5 forbidden", 18, [](cPLAYER& p) { p.Block.God = 5; }, 0},
      {"a special move (word 21)", 0, [](cPLAYER& p) { p.Walk.RideState = 64; }, 1},
      {"a special move forbidden", 11, [](cPLAYER& p) { p.Walk.RideState = 64; }, 0},
      {"out of the game", 11, [](cPLAYER& p) { p.InGame = 0; }, 0},
      {"an unknown condition", 11, [](cPLAYER& p) { p.Block.Condition = 12; }, 0},
      {"an action past the table", 69, [](cPLAYER&) {}, 0},
      {"a negative action", -1, [](cPLAYER&) {}, 0},
  };
  for (const Case& c : cases) {
    // A new player per case keeps one case's state out of the next.
    cPLAYER* player = Seated(4);
    c.state(*player);
    EXPECT_EQ(player->MayAct(c.action), c.want) << c.what;
    delete player;
  }
}

TEST_F(PlayerRulesTest, LotPricesByKind) {
  world_.PriceIndex = 2;
  world_.Level9Price = 10000;
  world_.Level10Price = 30000;
  client::cBUILDIN lot(0, 4, 4, 0, 3 * 4, 5000, 100, 700, -1, "Lot", "");
  cPLAYER* player = Seated(0);
  player->Level9Count = 2;
  player->Level10Count = 0;
  // A floor costs the build cost on a lot of any level, bare land included.
  const int64_t want[] = {
      2 * (5000 + 700), 2 * (5000 + 30000), 2 * (5000 + 30000), 2 * 5000, 2 * 700, 60000, 60000, 0};
  // With PriceIndex 2 as the factor, kind 0 is 2 × (5000 + 700), kinds 1 and 2 add Level10Price
  // 30000 to the 5000, kind 3 is the 5000 alone and kind 4 the 700 alone; kinds 5 and 6 expect
  // 60000 and kind 7 expects 0.
  for (int32_t kind = 0; kind < 8; ++kind) EXPECT_EQ(player->LotPrice(lot, kind), want[kind]) << kind;
  // Dropping the lot to level 0 leaves kinds 0 and 4 at the same prices.
  lot.Level = 0;
  EXPECT_EQ(player->LotPrice(lot, 0), 2 * (5000 + 700));
  EXPECT_EQ(player->LotPrice(lot, 4), 2 * 700);
}

TEST_F(PlayerRulesTest, MissingPlayerLeavesTheBoardAndItsCell) {
  cPLAYER* player = Seated(0, 6, 6);
  *world_.Map->SymAt(6, 6) = 0x20000;
  player->Walk.Walking = 1;
  player->WalkCounter = 3;
  // The cell held two players (0x20000) and keeps one. The player stops walking, takes condition 4
  // and moves to cell x 5000, off the 40 x 40 map, which also makes it not ready to act.
  player->SetMissing(-1);
  EXPECT_EQ(PlayersOn(6, 6), 1u);
  EXPECT_EQ(player->Block.Condition, 4);
  EXPECT_EQ(player->Walk.Walking, 0);
  EXPECT_EQ(player->WalkCounter, 0);
  EXPECT_EQ(player->CellX, 5000);
  EXPECT_EQ(player->PixelX, 399920);
  EXPECT_EQ(player->PixelY, 204959);
  EXPECT_FALSE(player->IsReadyToAct());
}

TEST_F(PlayerRulesTest, ConditionSettersAndTheClear) {
  struct Case {
    const char* what;
    void (*set)(cPLAYER&);
    int32_t condition;
  };
  const Case cases[] = {
      {"driving", [](cPLAYER& p) { p.SetDriving(77); }, 0},
      {"invincible", [](cPLAYER& p) { p.SetInvincible(77); }, 1},
      {"floating", [](cPLAYER& p) { p.SetFloating(77); }, 2},
      {"road hog", [](cPLAYER& p) { p.SetRoadHog(77); }, 3},
      {"coma", [](cPLAYER& p) { p.SetComa(77); }, 7},
      {"sleepwalk", [](cPLAYER& p) { p.SetSleepwalk(77); }, 8},
      {"frozen", [](cPLAYER& p) { p.SetFrozen(77); }, 9},
      {"hooligan", [](cPLAYER& p) { p.SetHooligan(77); }, 10},
      {"invisible", [](cPLAYER& p) { p.SetInvisible(77); }, 11},
  };
  for (const Case& c : cases) {
    cPLAYER* player = Seated(0);
    player->HitCount = 4;
    // Each setter stores its condition number and copies the end into both ConditionEnd and
    // ConditionEndCopy; it zeroes HitCount, except coma (7), which keeps the 4.
    c.set(*player);
    EXPECT_EQ(player->Block.Condition, c.condition) << c.what;
    EXPECT_EQ(player->Block.ConditionEnd, 77) << c.what;
    EXPECT_EQ(player->ConditionEndCopy, 77) << c.what;
    EXPECT_EQ(player->HitCount, c.condition == 7 ? 4 : 0) << c.what;
    player->ClearCondition();
    EXPECT_EQ(player->Block.Condition, -1) << c.what;
    EXPECT_EQ(player->Block.ConditionEnd, 0) << c.what;
    delete player;
  }
}

TEST_F(PlayerRulesTest, AllianceKeepsTheOwnTeamToComeBackTo) {
  cPLAYER* leader = Seated(0);
  cPLAYER* member = Seated(1);
  leader->Block.Team = 4;
  member->Block.Team = 2;
  member->JoinTeamOf(*leader, 9000);
  EXPECT_EQ(member->Block.Team, 4);
  EXPECT_EQ(member->Block.OwnTeam, 2);
  EXPECT_EQ(member->Block.JoinedTeamUntil, 9000);
  leader->Block.Team = 5;
  member->JoinTeamOf(*leader, 9500);  // a second alliance keeps the first own team
  EXPECT_EQ(member->Block.OwnTeam, 2);
  // Leaving restores OwnTeam 2 although the last join was to team 5, then clears OwnTeam and the
  // until time.
  member->LeaveAlliance();
  EXPECT_EQ(member->Block.Team, 2);
  EXPECT_EQ(member->Block.OwnTeam, -1);
  EXPECT_EQ(member->Block.JoinedTeamUntil, 0);
  // Leaving again with no own team saved keeps the team.
  member->LeaveAlliance();
  EXPECT_EQ(member->Block.Team, 2);
}

}  // namespace
