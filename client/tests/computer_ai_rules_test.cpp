// The computer players' card rules, their answers to the event dialogs' prompts, and the end kinds that open
// the end screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ai/board_probe.h"
#include "client/ai/computer_ai.h"
#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/board/special_item.h"
#include "client/core/shell_state.h"
#include "client/net/game_action_hooks.h"
#include "client/players/event_kinds.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/results/game_end_screen.h"
#include "client/tests/computer_ai_fixture.h"
#include "client/world/character_events.h"
#include "engine/base/random.h"
#include "localserver/protocol/game_action_codes.h"

namespace client::test {
namespace {

using localserver::sCheckedRequest19;
using localserver::sGameAction;
using localserver::sTransaction;

// A rule's answer: the slot left (-1 refused), the target, a and b.
struct sRuleAnswer {
  int32_t Slot = 0;
  uint8_t Target = 255;
  int32_t A = -1;
  int32_t B = -1;
};

sRuleAnswer Ask(tAiCardRule rule, cPLAYER& player, uint32_t flag = 1, int32_t slot = 0) {
  sRuleAnswer answer;
  answer.Slot = slot;
  rule(player, flag, answer.Slot, answer.Target, answer.A, answer.B);
  return answer;
}

class ComputerAiRulesTest : public ComputerAiTest {
 public:
  ComputerAiRulesTest() { StraightRoad(4, 4, 12); }
  // The player on the road at (6, 6); the road cell links to a lot at (7, 5).
  cPLAYER* Player(int seat = 0, int32_t team = 0) { return Computer(seat, 6, 6, team); }
  cBUILDIN* LotBesidePlayer(uint32_t level, int32_t owner, const char* block = "Block") {
    return LotBeside(6, 6, 7, 5, level, owner, block);
  }
  // A lot somewhere else on the board (not beside the road).
  cBUILDIN* FarLot(int32_t x, int32_t y, uint32_t level, int32_t owner, const char* block = "Block") {
    return LotBeside(x - 1, y - 1, x, y, level, owner, block);
  }
};

TEST_F(ComputerAiRulesTest, TheTableGivesEachCardKindItsRule) {
  const sAiCardRuleTable table = MakeAiCardRuleTable();
  const std::vector<std::pair<int, tAiCardRule>> kinds = {
      {0, AiRuleShareWealth},   {1, AiRuleShareLoot},     {2, AiRuleBuyLand}, {3, AiRuleSwapLand},
      {4, AiRuleAuction},       {5, AiRuleAngel},         {6, AiRuleDemon},   {7, AiRuleMonster},
      {8, AiRuleTurnAround},    {9, AiRuleStay},          {10, AiRuleTurtle}, {11, AiRuleRampage},
      {12, AiRuleRoadHog},      {13, AiRuleRogue},        {14, AiRuleRob},    {15, AiRuleSleepwalk},
      {16, AiRuleFrameOrAudit}, {17, AiRuleNever},        {18, AiRuleNever},  {19, AiRuleRedCard},
      {20, AiRuleBlackCard},    {21, AiRuleFrameOrAudit}, {22, AiRuleAngel},  {23, AiRuleDemon},
      {24, AiRuleAlliance}};
  for (const auto& [kind, rule] : kinds) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(table.Rules[static_cast<size_t>(kind)], rule);
  }
}

TEST_F(ComputerAiRulesTest, WealthIsSharedOnlyBelowHalfTheAverage) {
  cPLAYER* player = Player();
  cPLAYER* other = Computer(1, 20, 2, 1);
  struct sCase {
    int32_t mine;
    int32_t theirs;
    bool uses;
  };
  // Average of two; twice the player's cash must be below it.
  for (const sCase& c :
       {sCase{1000, 1000, false}, sCase{300, 1000, true}, sCase{325, 975, false}, sCase{324, 976, true}}) {
    SCOPED_TRACE(testing::Message() << c.mine << " vs " << c.theirs);
    player->Block.Cash = c.mine;
    other->Block.Cash = c.theirs;
    EXPECT_EQ(Ask(AiRuleShareWealth, *player).Slot >= 0, c.uses);
  }
}

TEST_F(ComputerAiRulesTest, CardsSeventeenAndEighteenAreNeverUsed) {
  cPLAYER* player = Player();
  Computer(1, 7, 7, 1);
  for (int32_t kind : {17, 18}) {
    SCOPED_TRACE(kind);
    player->Block.CardSlots[0] = kind;
    player->AiTurn.LastCardTry = 0;
    EXPECT_FALSE(gComputerAi.UseCardByRule(*player, world_.Now(), -1));
    EXPECT_FALSE(gComputerAi.UseCardByRule(*player, world_.Now(), 0));
    EXPECT_TRUE(TakeSent().empty());
  }
}

TEST_F(ComputerAiRulesTest, AStayCardOnATreasureBoxIsUsedOnItsHolder) {
  cPLAYER* player = Player(2);
  Computer(1, 7, 7, 1);
  SpecialItem(6, 6, 0);
  // No lot beside the player: the treasure box alone decides.
  const sRuleAnswer answer = Ask(AiRuleStay, *player);
  EXPECT_EQ(answer.Slot, 0);
  EXPECT_EQ(answer.Target, 2);
  // Without the box and without a lot it is refused.
  world_.SpecialItems.List.DestroyAll();
  EXPECT_EQ(Ask(AiRuleStay, *player).Slot, -1);
  // Beside its own lot: on itself.
  LotBesidePlayer(1, 2);
  EXPECT_EQ(Ask(AiRuleStay, *player).Target, 2);
}

TEST_F(ComputerAiRulesTest, ASwapNeedsTheOnlyOwnLotOfItsBlock) {
  cPLAYER* player = Player();
  Computer(1, 20, 2, 1);
  cBUILDIN* mine = LotBesidePlayer(1, 0, "Harbour");
  FarLot(21, 11, 1, 1, "Hill");
  cBUILDIN* dear = FarLot(23, 11, 3, 1, "Hill");
  FarLot(25, 11, 9, 1, "Hill");  // a chain store is no candidate
  LinkBlocks();
  const sRuleAnswer answer = Ask(AiRuleSwapLand, *player);
  EXPECT_EQ(answer.Slot, 0);
  EXPECT_EQ(answer.A, static_cast<int32_t>(mine->ObjectIndex));
  EXPECT_EQ(answer.B, static_cast<int32_t>(dear->ObjectIndex));
  // A second own lot in the same block: refused.
  FarLot(27, 11, 1, 0, "Harbour");
  LinkBlocks();
  EXPECT_EQ(Ask(AiRuleSwapLand, *player).Slot, -1);
}

TEST_F(ComputerAiRulesTest, TurningAroundMayChooseThePlayerItself) {
  cPLAYER* player = Player(0);
  // Alone in its window: each try draws random(3) for the player, and a 2 picks it.
  bool used = false;
  for (int tries = 0; tries < 50 && !used; ++tries) {
    const sRuleAnswer answer = Ask(AiRuleTurnAround, *player);
    if (answer.Slot < 0) continue;
    used = true;
    EXPECT_EQ(answer.Target, 0);
  }
  EXPECT_TRUE(used);
  // A player that may not be affected is never chosen.
  player->Block.Condition = localserver::kConditionJail;
  for (int tries = 0; tries < 20; ++tries) EXPECT_EQ(Ask(AiRuleTurnAround, *player).Slot, -1);
}

TEST_F(ComputerAiRulesTest, LandRulesCountTheBlock) {
  struct sCase {
    std::string name;
    std::vector<int32_t> blockOwners;  // the lot beside the player first
    tAiCardRule rule;
    bool uses;
  };
  const std::vector<sCase> cases = {
      {"buy: another's lot, the others outnumber the player's", {1, -1, 0}, AiRuleBuyLand, true},
      {"buy: never the player's own", {0, -1, -1}, AiRuleBuyLand, false},
      {"buy: as many own lots as others", {1, 0}, AiRuleBuyLand, false},
      {"angel: the team holds a third", {0, 1, -1}, AiRuleAngel, true},
      {"angel: the team holds less than a third", {0, 1, -1, -1}, AiRuleAngel, false},
      {"demon: other teams above the team and the ownerless", {1, 1, 0, -1}, AiRuleDemon, true},
      {"demon: as many ownerless", {1, -1}, AiRuleDemon, false},
      {"auction: a rival's lot", {1}, AiRuleAuction, true},
      {"auction: an ownerless lot", {-1}, AiRuleAuction, false},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    world_.Reset();
    world_.LoadStaticTables();
    world_.ClockBase = 100000;
    world_.Map = PlainMap(40, 40);
    world_.Map->MapSym.assign(world_.Map->Grid.CellCount(), 0);
    StraightRoad(4, 4, 12);
    cPLAYER* player = Player();
    Computer(1, 30, 2, 1);
    cBUILDIN* beside = LotBesidePlayer(2, c.blockOwners[0]);
    for (size_t i = 1; i < c.blockOwners.size(); ++i)
      FarLot(21 + 2 * static_cast<int32_t>(i), 11, 1, c.blockOwners[i]);
    LinkBlocks();
    const sRuleAnswer answer = Ask(c.rule, *player);
    EXPECT_EQ(answer.Slot >= 0, c.uses);
    if (c.uses) {
      EXPECT_EQ(answer.A, static_cast<int32_t>(beside->ObjectIndex));
    }
  }
}

// A toll is reckoned only outside the land-trade freeze the world counts: a game loaded after its freeze
// (just started, no freeze end) reckons tolls though its scenario has a freeze time.
TEST_F(ComputerAiRulesTest, TollsAreReckonedOutsideTheFreezeTheWorldCounts) {
  cPLAYER* player = Player();
  Computer(1, 30, 2, 1);
  LotBesidePlayer(2, 1);
  LinkBlocks();
  world_.Scenario.LandFreezeTime = 24000;
  world_.GameStartTime = static_cast<int32_t>(world_.Now());
  struct sCase {
    const char* name;
    bool freeze;
    int32_t left;  // the freeze end less the clock
    bool tolls;
  };
  const sCase cases[] = {
      {"no freeze", false, 0, true},
      {"frozen", true, 5000, false},
      {"its last moment", true, 0, false},
      {"over", true, -1, true},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    world_.FreezeEnd = c.freeze ? world_.Now() + static_cast<uint32_t>(c.left) : 0;
    EXPECT_EQ(EstimateToll(*player, 6, 6) > 0, c.tolls);
  }
}

// The monster, framing, audit and black cards go to the seat the player bears most grudge; with no grudge
// at all they go to another seat, never to the player's own lots, seat or shares.
TEST_F(ComputerAiRulesTest, GrudgeRulesAimAtTheMostGrudgedSeatNeverThePlayer) {
  cPLAYER* player = Player(0);
  Computer(1, 8, 8, 1);
  cPLAYER* grudged = Computer(2, 9, 9, 1);
  std::vector<cBUILDIN*> mine, theirs;
  for (int32_t i = 0; i < 4; ++i) {
    mine.push_back(FarLot(4 + i, 2 + i, 1, 0, "Mine"));
    theirs.push_back(FarLot(4 + i, 8 + i, 1, 2, "Theirs"));
  }
  grudged->AddStockHolding(3, 10, 100);
  struct sCase {
    std::string name;
    int32_t grudge;  // against seat 2
    tAiCardRule rule;
    int32_t card;
    int32_t slot;  // -1 refused
    uint8_t target;
    int32_t a;
  };
  const std::vector<sCase> cases = {
      {"monster: the fourth lot of the grudged seat in the window", 5, AiRuleMonster, 7, 0, 255,
       static_cast<int32_t>(theirs[3]->ObjectIndex)},
      {"monster: with no grudge never the player's own lots", 0, AiRuleMonster, 7, -1, 255, -1},
      {"framing: the grudged seat", 5, AiRuleFrameOrAudit, 16, 0, 2, -1},
      {"audit: with no grudge the first other seat in the window", 0, AiRuleFrameOrAudit, 21, 0, 1, -1},
      {"black card: a company the grudged seat holds", 5, AiRuleBlackCard, 20, 0, 255, 3},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    player->Block.SeatScores[2] = c.grudge;
    player->Block.CardSlots[0] = c.card;
    const sRuleAnswer answer = Ask(c.rule, *player);
    EXPECT_EQ(answer.Slot, c.slot);
    if (c.slot < 0) continue;
    EXPECT_EQ(answer.Target, c.target);
    EXPECT_EQ(answer.A, c.a);
  }
  // The black card refuses a company the player holds itself.
  player->AddStockHolding(3, 1, 100);
  player->Block.SeatScores[2] = 5;
  EXPECT_EQ(Ask(AiRuleBlackCard, *player).Slot, -1);
}

TEST_F(ComputerAiRulesTest, ACardUseGoesOutWithTheRulesTarget) {
  cPLAYER* player = Player(3);
  Computer(1, 7, 7, 1)->Block.Cash = 90000;
  player->Block.Cash = 10;
  player->Block.CardSlots[0] = 1;  // the loot share: the richest rival in the window
  player->AiTurn.LastCardTry = world_.Now() - 600;
  ASSERT_TRUE(gComputerAi.UseCardByRule(*player, world_.Now(), -1));
  const std::vector<sAiSent> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  const auto& use = sent[0].As<sGameAction>();
  EXPECT_EQ(use.Code, localserver::kUseCard);
  EXPECT_EQ(use.A.Slot, 0);
  EXPECT_EQ(use.A.UserSeat, 3);
  const int32_t target = use.A.Values[0];  // a packed record: read into a local first
  EXPECT_EQ(target, 1);
  // Within 500 ms of the last try the thinking step's card use waits.
  EXPECT_FALSE(gComputerAi.UseCardByRule(*player, world_.Now() + 499, -1));
  EXPECT_TRUE(gComputerAi.UseCardByRule(*player, world_.Now() + 500, -1));
}

// Every prompt of an event dialog is answered with a request, and all but the build prompt let the walk go
// on.
TEST_F(ComputerAiRulesTest, EveryDialogPromptIsAnswered) {
  struct sCase {
    uint8_t kind;
    int sentKind;
    int code;  // the game action's code, the transaction's code, or the command
  };
  const std::vector<sCase> cases = {
      {20, sCheckedRequest19::kKind, -1},
      {29, sGameAction::kKind, localserver::kInsurance},
      {30, sTransaction::kKind, localserver::kDeposit},
      {32, sTransaction::kKind, -1},
      {33, sGameAction::kKind, localserver::kMagicHouse},
      {35, sGameAction::kKind, localserver::kLotteryTicket},
      {36, sGameAction::kKind, localserver::kBailOut},
      {37, sGameAction::kKind, localserver::kDischarge},
  };
  cPLAYER* player = Player(0);
  cPLAYER* jailed = Computer(1, 30, 2, 0);
  cPLAYER* patient = Computer(2, 30, 4, 0);
  jailed->Block.Condition = localserver::kConditionJail;
  patient->Block.Condition = localserver::kConditionHospital;
  LotBesidePlayer(0, -1);
  player->Block.Cash = 90000;
  player->Block.Deposit = 10000;
  player->Block.Points = 999;
  player->Block.Level = 99;
  engine::gRandomSeed = 7;
  for (const sCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    player->Walk.PendingContinue = 0;
    sCharacterEvent node;
    node.Kind = c.kind;
    gPlayerHooks.DecidePrompt(*player, node);
    const std::vector<sAiSent> sent = TakeSent();
    ASSERT_FALSE(sent.empty());
    for (const sAiSent& s : sent) {
      EXPECT_EQ(s.Kind, c.sentKind);
      if (s.Kind == sGameAction::kKind) {
        EXPECT_EQ(s.As<sGameAction>().Code, c.code);
      }
      if (s.Kind == sTransaction::kKind) {
        const auto& t = s.As<sTransaction>();
        EXPECT_EQ(t.TransactionKind, localserver::kTransactionGameEvent);
        EXPECT_EQ(t.Seat, 0);
        EXPECT_TRUE(c.code >= 0 ? t.Code == c.code
                                : (t.Code == localserver::kBuyCards || t.Code == localserver::kBuyTools));
      }
      if (s.Kind == sCheckedRequest19::kKind) {
        const uint8_t command = s.As<sCheckedRequest19>().Command;
        EXPECT_TRUE(command == kCommandBuild || command == kCommandChainStore ||
                    command == kCommandAmusementPark);
      }
    }
    EXPECT_EQ(player->Walk.PendingContinue, c.kind == 20 ? 0 : 1);
  }
}

TEST_F(ComputerAiRulesTest, TheAnswersAtTheirLimits) {
  cPLAYER* player = Player(0);
  // The bank with the cash exactly at its target (character 0 keeps 50%): a deposit of 0.
  player->Block.Cash = 40000;
  player->Block.Deposit = 40000;
  gComputerAi.DecideBank(*player, world_.Now());
  std::vector<sAiSent> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].As<sTransaction>().Code, localserver::kDeposit);
  EXPECT_EQ(sent[0].As<sTransaction>().Value1, 0);
  // Below the target: the difference withdrawn, at most the deposit.
  player->Block.Cash = 1000;
  player->Block.Deposit = 5000;
  gComputerAi.DecideBank(*player, world_.Now());
  sent = TakeSent();
  EXPECT_EQ(sent[0].As<sTransaction>().Code, localserver::kWithdraw);
  EXPECT_EQ(sent[0].As<sTransaction>().Value1, 2000);
  player->Block.Cash = 0;
  player->Block.Deposit = 1000;
  world_.Characters[0].Word[16] = 100;
  player->CharacterRow = world_.Characters[0];
  gComputerAi.DecideBank(*player, world_.Now());
  EXPECT_EQ(TakeSent()[0].As<sTransaction>().Value1, 1000);
  // A lottery ticket needs more cash than its price; with every number sold nothing is drawn.
  player->Block.Cash = 1000;
  gComputerAi.DecideLottery(*player);
  EXPECT_TRUE(TakeSent().empty());
  player->Block.Cash = 1001;
  world_.Lottery.Sold.fill(1);
  gComputerAi.DecideLottery(*player);
  EXPECT_TRUE(TakeSent().empty());
  world_.Lottery.Sold[17] = 0;
  gComputerAi.DecideLottery(*player);
  sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  const int32_t number = sent[0].As<sGameAction>().B.Args[0];
  EXPECT_EQ(number, 17);
  // No teammate to free while the points are 20 or fewer.
  cPLAYER* jailed = Computer(1, 30, 2, 0);
  jailed->Block.Condition = localserver::kConditionJail;
  player->Block.Points = 20;
  gComputerAi.DecideJail(*player);
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(ComputerAiRulesTest, ABuildPromptOfASeatHostedElsewhereSendsNothing) {
  cPLAYER* player = Player(3);
  LotBesidePlayer(0, -1);
  player->AiTurn.MayMove = 0;
  gTransportMode = kTransportLan;
  world_.HostsAssigned = 1;
  world_.HostSeats[3] = 1;
  gComputerAi.DecideBuild(*player, 0);
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(player->AiTurn.MayMove, 1);
  EXPECT_EQ(player->AiTurn.LastDecision, world_.Now());
}

bool gWinning = false;

TEST_F(ComputerAiRulesTest, TheEndKindsOpenTheEndScreenOfTheLocalPlayer) {
  struct sCase {
    uint8_t kind;
    int32_t gameKind;
    bool winning;
    int mode;
  };
  const std::vector<sCase> cases = {
      {105, 0, false, kEndScreenWon},       {105, 1, false, kEndScreenMissionWon},
      {106, 0, false, kEndScreenLost},      {106, 1, false, kEndScreenMissionLost},
      {107, 0, true, kEndScreenWon},        {107, 0, false, kEndScreenLost},
      {107, 1, true, kEndScreenMissionWon}, {107, 1, false, kEndScreenMissionLost},
      {108, 0, false, kEndScreenWon},       {108, 1, false, kEndScreenMissionWon},
      {103, 0, false, kEndScreenLost},      {109, 1, false, kEndScreenMissionLost},
  };
  gPlayerHooks.HasWinningResult = [](const cPLAYER*) { return gWinning; };
  for (const sCase& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " game kind " << c.gameKind);
    ResetGameEndScreen();
    world_.Reset();
    world_.LoadStaticTables();
    world_.Map = PlainMap(40, 40);
    cPLAYER* local = Seated(0);
    world_.LocalPlayer = local;
    cPLAYER* other = Seated(1);
    world_.GameKind = c.gameKind;
    gWinning = c.winning;
    sCharacterEvent node;
    node.Kind = c.kind;
    EXPECT_FALSE(PlayEventKind(*other, node));
    EXPECT_EQ(cGameEndScreen::Current(), nullptr);
    EXPECT_FALSE(PlayEventKind(*local, node));
    ASSERT_NE(cGameEndScreen::Current(), nullptr);
    EXPECT_EQ(cGameEndScreen::Current()->Mode, c.mode);
    EXPECT_EQ(cGameEndScreen::Current()->Argument, -1);
  }
  gPlayerHooks.HasWinningResult = nullptr;
  ResetGameEndScreen();
}

TEST_F(ComputerAiRulesTest, ABankruptCharacterLeavesPlayAndItsLots) {
  cPLAYER* broke = Computer(1, 30, 2, 1);
  cBUILDIN* lot = FarLot(21, 11, 2, 1);
  broke->LotsOwned = 1;
  sCharacterEvent node;
  node.Kind = 103;
  EXPECT_FALSE(PlayEventKind(*broke, node));
  EXPECT_EQ(broke->InGame, 0);
  EXPECT_EQ(lot->Owner, -1);
  // Not the local player: no end screen.
  EXPECT_EQ(cGameEndScreen::Current(), nullptr);
}

}  // namespace
}  // namespace client::test
