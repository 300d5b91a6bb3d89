// The server's game events on the client: money, cards and tools, share trades, auctions, kick votes, the
// world's economy words and the companies' words, each as a table of cases; events outside the world's
// tables change nothing; the queue plays one event a frame in stamp order.
#include "client/play/game_events.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/play/play_tick.h"
#include "client/players/player.h"
#include "client/world/character_events.h"
#include "client/world/game_world.h"
#include "client_fixture.h"
#include "localserver/world/rule_tables.h"
#include "world_swap_fixture.h"

namespace client::test {
namespace {

// Each test gets a swapped-in world with three seated players (seats 0 to 2) whose card and tool
// slots are all -1, seat 0 as the local player, and two identical companies, so company indices 0
// and 1 exist and 2 does not.
class GameEventsTest : public cClientTest {
 protected:
  GameEventsTest() {
    // The tests read card and tool shop stock and the god table from the world, so the static
    // tables are loaded before any event is applied.
    world_.LoadStaticTables();
    for (int seat = 0; seat < 3; ++seat) {
      auto* player = new cPLAYER(0, 10, 20, 0, 0, "P");
      player->Seat = seat;
      // -1 marks an empty slot; the giving, taking-out and auction tests find and check slots by
      // that value.
      std::fill(std::begin(player->Block.CardSlots), std::end(player->Block.CardSlots), -1);
      std::fill(std::begin(player->Block.ToolSlots), std::end(player->Block.ToolSlots), -1);
      world_.SeatPlayers[static_cast<size_t>(seat)] = player;
    }
    world_.LocalPlayer = world_.SeatPlayers[0];
    localserver::sCompany company{};
    std::strcpy(company.Name, "Steel");
    // 1550 is the price the share tests trade at, read as 15.50, so 3 shares cost 4650 / 100 = 46
    // in integer arithmetic.
    company.BasePrice = company.Price = company.NextPrice = 1550;
    company.TotalShares = 10000;
    world_.Companies.assign(2, company);
  }
  // Resetting the world after each test keeps seats, holdings, votes and queued events from
  // reaching the next test.
  ~GameEventsTest() override { world_.Reset(); }

  cPLAYER& Seat(int seat) { return *world_.SeatPlayers[static_cast<size_t>(seat)]; }
  // Builds one event record and applies it at once, without the queue or its step stamps; the
  // signed sub is stored as a byte, so -1 arrives in F2 as 255.
  static void Apply(uint8_t kind, uint8_t seat, int8_t sub, int32_t v, int32_t w) {
    sCharacterEvent node;
    node.KindCopy = kind;
    node.Seat = seat;
    node.F2 = static_cast<uint8_t>(sub);
    node.A = v;
    node.B = w;
    ApplyGameEvent(node);
  }

  // The swap is declared before the reference because members are built in declaration order, so
  // world_ binds to the world the swap already holds.
  cWorldSwap worldSwap_;
  cGameWorld& world_ = worldSwap_.world();
};

TEST_F(GameEventsTest, MoneyCardsAndToolsOfASeat) {
  Seat(1).Block.CardSlots[0] = 4;
  Seat(1).Block.ToolSlots[2] = 7;
  // The stocks are read first so the take-out below can be checked as exactly one more of each,
  // whatever the static tables start with.
  const int32_t cardStock = world_.Cards[4].ShopStock;
  const int32_t toolStock = world_.Tools[7].ShopStock;
  // Kind 1 writes A to the deposit and B to the cash; kind 50 below takes them the other way
  // round.
  Apply(1, 1, 0, 500, 600);
  EXPECT_EQ(Seat(1).Block.Deposit, 500);
  EXPECT_EQ(Seat(1).Block.Cash, 600);
  Apply(50, 1, -1, 70, 80);
  EXPECT_EQ(Seat(1).Block.Cash, 70);
  EXPECT_EQ(Seat(1).Block.Deposit, 80);
  // Kind 6 sets the points outright rather than adding to them; the queue test relies on the same
  // overwrite.
  Apply(6, 1, 0, 321, 0);
  EXPECT_EQ(Seat(1).Block.Points, 321);
  // Taken out: card slot 0 and tool slot 2 go back to the stock.
  Apply(3, 1, 0, 1 << 0, 1 << 2);
  // A and B are bit masks over the slots: 1 << 0 = 1 frees card slot 0 and 1 << 2 = 4 frees tool
  // slot 2, each freed item going back to its shop stock.
  EXPECT_EQ(Seat(1).Block.CardSlots[0], -1);
  EXPECT_EQ(Seat(1).Block.ToolSlots[2], -1);
  EXPECT_EQ(world_.Cards[4].ShopStock, cardStock + 1);
  EXPECT_EQ(world_.Tools[7].ShopStock, toolStock + 1);
}

TEST_F(GameEventsTest, GivenCardsAndToolsAreDigitsOfTheValues) {
  struct Case {
    uint8_t kind;
    int32_t v, w;
    std::vector<int32_t> slots;  // the first slots after the event
  };
  // Each value is read in digits, base 27 for cards and base 17 for tools, and digit d puts item d
  // - 1 in the next empty slot: 3 + 5 * 27 yields digits 3 and 5, cards 2 and 4, then w = 2 adds
  // card 1.
  const Case cases[] = {
      {4, 26 * 27 + 1, 0, {0, -1}},       // digit 26 skipped: card kind 0 once
      {4, 3 + 5 * 27, 2, {2, 4, 1, -1}},  // v then w, least significant digit first
      {5, 16 * 17 + 15, 0, {14, -1}},     // tool digits 1-15; 16 skipped
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int{t.kind} << " v " << t.v);
    cPLAYER& p = Seat(2);
    // Slots are emptied per case so each expectation starts from the first slot.
    std::fill(std::begin(p.Block.CardSlots), std::end(p.Block.CardSlots), -1);
    std::fill(std::begin(p.Block.ToolSlots), std::end(p.Block.ToolSlots), -1);
    Apply(t.kind, 2, 0, t.v, t.w);
    const int32_t* slots = t.kind == 4 ? p.Block.CardSlots : p.Block.ToolSlots;
    for (size_t i = 0; i < t.slots.size(); ++i) EXPECT_EQ(slots[i], t.slots[i]) << "slot " << i;
  }
}

TEST_F(GameEventsTest, AFullHandTakesAGivenCardInTheLastSlot) {
  std::fill(std::begin(Seat(1).Block.CardSlots), std::end(Seat(1).Block.CardSlots), 3);
  // Value 10 is digit 10, card 9; with all 14 slots holding card 3 it replaces the last one, index
  // 13, and slot 12 keeps its card.
  Apply(4, 1, 0, 10, 0);
  EXPECT_EQ(Seat(1).Block.CardSlots[13], 9);
  EXPECT_EQ(Seat(1).Block.CardSlots[12], 3);
}

TEST_F(GameEventsTest, ShareTradesMoveTheDepositAndTheHolding) {
  Seat(0).Block.Deposit = 1000;
  // Bought: 3 shares at 15.50 cost 46 (integer arithmetic).
  Apply(8, 0, 1, 3 * 2000 + 123, 1550);
  EXPECT_EQ(Seat(0).Block.Deposit, 1000 - 46);
  ASSERT_NE(Seat(0).HoldingsHead, nullptr);
  EXPECT_EQ(Seat(0).HoldingsHead->Shares, 3u);
  EXPECT_EQ(Seat(0).HoldingsHead->AveragePrice, 1550u);
  // Bought again at 20.00: the average is weighted by shares.
  Apply(8, 0, 1, 1 * 2000 + 5, 2000);
  // (3 * 1550 + 2000) / 4 = 6650 / 4 = 1662 after truncation.
  EXPECT_EQ(Seat(0).HoldingsHead->AveragePrice, (3u * 1550 + 2000) / 4);
  // Sold: 3 shares at 15.50 bring 46 - 0 (the 1% fee truncates to 0).
  const int32_t before = Seat(0).Block.Deposit;
  // Three of the four shares go, leaving one; the 1% fee on 46 is 0.46, truncated to 0.
  Apply(7, 0, 1, 3 * 2000 + 123, 1550);
  EXPECT_EQ(Seat(0).Block.Deposit, before + 46);
  EXPECT_EQ(Seat(0).HoldingsHead->Shares, 1u);
  // Selling the last share removes the node, and as the only holding it empties the list.
  Apply(7, 0, 1, 1 * 2000, 1550);
  EXPECT_EQ(Seat(0).HoldingsHead, nullptr) << "a holding sold to 0 goes";
}

TEST_F(GameEventsTest, AuctionsOfToolsStartTakeBidsAndSell) {
  Seat(1).Block.ToolSlots[4] = 6;
  // A is the starting price and B the tool slot: item 6 leaves tool slot 4 for the seller's first
  // auction slot, marked as a tool (kind 1) with 20 on its timer.
  Apply(13, 1, 0, 100, 4);  // tool slot 4 at 100 points
  const localserver::sAuctionSlot& slot = Seat(1).AuctionSlots[0];
  EXPECT_EQ(slot.Kind, 1);
  EXPECT_EQ(slot.Item, 6);
  EXPECT_EQ(slot.TimeLeft, 20);
  EXPECT_EQ(Seat(1).Block.ToolSlots[4], -1);
  Seat(2).Block.Points = 500;
  Seat(0).Block.Points = 500;
  struct Bid {
    uint8_t bidder;
    int32_t amount;
    int32_t wantBid, wantBidder;
  };
  const Bid bids[] = {
      {2, 100, 0, -1},   // not above the starting price
      {2, 150, 150, 2},  // placed
      {0, 150, 150, 2},  // not above the bid
      {0, 200, 200, 0},  // placed; the previous bidder gets his points back
  };
  for (const Bid& b : bids) {
    // B names the auction as 1 * 3 + 0, seat 1's first slot; a bid must beat both the starting
    // price and the standing bid, so equal amounts are refused.
    Apply(15, b.bidder, 0, b.amount, 1 * 3 + 0);
    EXPECT_EQ(slot.Bid, b.wantBid) << b.amount;
    EXPECT_EQ(slot.Bidder, b.wantBidder) << b.amount;
  }
  // Seat 2's 150 came back when it was outbid and seat 0's 200 stays held: points leave the bidder
  // as the bid is placed.
  EXPECT_EQ(Seat(2).Block.Points, 500);
  EXPECT_EQ(Seat(0).Block.Points, 300);
  Seat(1).Block.Points = 900;
  // The winner's tool goes to its first empty slot, 0, the auction slot empties, and the seller's
  // 900 + 200 = 1100 stops at 999.
  Apply(19, 1, 0, 0, 200);  // sold to seat 0
  EXPECT_EQ(Seat(0).Block.ToolSlots[0], 6);
  EXPECT_EQ(slot.Kind, -1);
  EXPECT_EQ(Seat(1).Block.Points, 999) << "the seller gets the bid as points, within the cap";
}

TEST_F(GameEventsTest, KickVotesStartTakeVotesAndEnd) {
  // Kind 16 opens a vote against the seat in the sub, here seat 2; a second nomination of the same
  // seat adds no vote.
  Apply(16, 0, 2, 0, 0);
  Apply(16, 1, 2, 0, 0);  // one vote per nominee
  ASSERT_EQ(world_.KickVotes.size(), 1u);
  EXPECT_EQ(world_.KickVotes[0].Target, 2);
  // Kind 17 records the event seat's answer on the nominee in the sub: A of 1 agrees, 0 disagrees,
  // anything else leaves no vote.
  Apply(17, 1, 2, 1, 0);
  Apply(17, 0, 2, 0, 0);
  Apply(17, 3, 2, 7, 0);  // neither agrees nor disagrees: no vote
  EXPECT_EQ(world_.KickVotes[0].Votes[1], localserver::sKickVote::kAgree);
  EXPECT_EQ(world_.KickVotes[0].Votes[0], localserver::sKickVote::kDisagree);
  EXPECT_EQ(world_.KickVotes[0].Votes[3], localserver::sKickVote::kNoVote);
  // Kind 20 ends the vote against the event's seat, with the sub as its result; the only vote
  // goes, so the list empties.
  Apply(20, 2, 1, 0, 0);
  EXPECT_TRUE(world_.KickVotes.empty());
}

TEST_F(GameEventsTest, AnEndedVoteDropsItsNomineesColumnOnlyWhenHeIsRemoved) {
  // Seat 1 has voted on the vote against seat 0; the vote against seat 1 ends as failed or passed.
  struct sCase {
    int8_t result;
    uint8_t want;
  };
  for (const sCase c :
       {sCase{0, localserver::sKickVote::kAgree}, sCase{1, localserver::sKickVote::kNoVote}}) {
    world_.KickVotes.clear();
    // Seat 2 nominates seats 0 and 1, then seats 1 and 2 vote on the vote against seat 0; only the
    // vote against seat 1 is ended.
    Apply(16, 2, 0, 0, 0);
    Apply(16, 2, 1, 0, 0);
    Apply(17, 1, 0, 1, 0);
    Apply(17, 2, 0, 0, 0);
    Apply(20, 1, c.result, 0, 0);
    ASSERT_EQ(world_.KickVotes.size(), 1u);
    // A failed vote (result 0) keeps seat 1's agree; a passed one (1) removes seat 1 and clears
    // its column to no vote.
    EXPECT_EQ(world_.KickVotes[0].Votes[1], c.want) << int{c.result};
    EXPECT_EQ(world_.KickVotes[0].Votes[2], localserver::sKickVote::kDisagree) << "other seats keep theirs";
  }
}

TEST_F(GameEventsTest, EconomyAndCompanyWords) {
  struct Case {
    uint8_t kind;
    int8_t sub;
    int32_t v, w;
    int32_t (*read)(const cGameWorld&);
    int32_t want;
  };
  // The sub names a company for kinds 58, 60, 64, 91 and 92 and selects a stock word for 56 and
  // 57; the first value is the one stored.
  const Case cases[] = {
      {41, 0, 3, -1, [](const cGameWorld& w) { return w.PriceIndex; }, 3},
      {42, 0, 800, -1, [](const cGameWorld& w) { return w.Level9Price; }, 800},
      {45, 0, 20, -1, [](const cGameWorld& w) { return w.Level10Fine; }, 20},
      {55, 0, 1, -1, [](const cGameWorld& w) { return w.MarketClosed; }, 1},
      {56, 7, 0, -1, [](const cGameWorld& w) { return w.StockWords[0]; }, 7},
      {57, 9, 0, -1, [](const cGameWorld& w) { return w.StockWords[1]; }, 9},
      {58, 1, 48, -1, [](const cGameWorld& w) { return w.Companies[1].SuspendHours; }, 48},
      {60, 1, 3, -1, [](const cGameWorld& w) { return w.Companies[1].LimitDays; }, 3},
      {64, 0, 700, -1, [](const cGameWorld& w) { return w.Companies[0].Change; }, 700},
      {kMarketEventKind, 6, 4, 0, [](const cGameWorld& w) { return w.PriceIndex; }, 4},
      {92, 0, 2, 0, [](const cGameWorld& w) { return w.Companies[0].LimitDays; }, 2},
      {91, 1, 24, 0, [](const cGameWorld& w) { return w.Companies[1].SuspendHours; }, 24},
  };
  for (const Case& t : cases) {
    Apply(t.kind, 0, t.sub, t.v, t.w);
    EXPECT_EQ(t.read(world_), t.want) << "kind " << int{t.kind};
  }
  // Kind 40 joins its two values as A * 1000000000 + B: 2 and 5 give 2000000005.
  Apply(40, 0, -1, 2, 5);
  EXPECT_EQ(world_.LotteryPool, 2000000005u);
}

TEST_F(GameEventsTest, AnUnlistedCompanyLeavesEveryHolding) {
  // Seat 2 holds company 1 before company 0, so the removal must unlink company 1 nodes wherever
  // they sit in a list.
  Seat(0).AddStockHolding(1, 10, 100);
  Seat(2).AddStockHolding(1, 5, 100);
  Seat(2).AddStockHolding(0, 5, 100);
  // Kind 59 with sub 1 unlists company 1 and drops its holdings from every seat.
  Apply(59, 0, 1, 1, -1);
  EXPECT_EQ(Seat(0).HoldingsHead, nullptr);
  ASSERT_NE(Seat(2).HoldingsHead, nullptr);
  EXPECT_EQ(Seat(2).HoldingsHead->Company, 0);
}

// A news item brings a god to a seat: from the player it followed (death's mark goes with it) or from
// its cell, onto the seat's cell and pixel, facing the seat's player, on the board (row word -1).
TEST_F(GameEventsTest, AGodFromTheNewsComesToTheSeat) {
  world_.Map = PlainMap(30, 30);
  auto* death = new cNPC(4, 0, 0, 0, 16, "Death");
  auto* wealth = new cNPC(0, 0, 0, 0, 0, "Wealth");
  // The news event's sub indexes GodActors, so Death sits at 4 and Wealth at 0, the two subs used
  // below.
  world_.GodActors[4] = death;
  world_.GodActors[0] = wealth;
  // Seat 1 is followed by Death, with a running label timer, so both can be seen cleared when
  // Death moves.
  Seat(1).Block.God = localserver::kGodDeath;
  Seat(1).LabelTimer = 5000;
  death->Holder = 1;
  death->Shown = 1;
  // Wealth stands on cell (5, 7) and counts in that map cell's NPC bits, which the gods helper
  // reads.
  wealth->Show(1, 5, 7, 0);
  wealth->EnterCell();
  cPLAYER& to = Seat(2);
  to.CellX = 10;
  to.CellY = 20;
  to.PixelX = 777;
  to.PixelY = 333;
  to.Facing = 2;
  // Counts the actors in a cell: the map symbol's NPC bits divided by one NPC's unit.
  const auto gods = [this](int32_t x, int32_t y) {
    return (*world_.Map->SymAt(x, y) & mapdoc::sMapSymCell::kNpcMask) / mapdoc::sMapSymCell::kNpcUnit;
  };
  ASSERT_EQ(gods(5, 7), 1u);

  // Kind 97 moves the god in the sub to the event's seat, seat 2 here.
  Apply(97, 2, 4, 0, 7);
  EXPECT_EQ(Seat(1).Block.God, -1) << "the god left the player it followed";
  EXPECT_EQ(Seat(1).LabelTimer, 0) << "death's mark went with it";
  EXPECT_EQ(death->Holder, -1);
  EXPECT_EQ(death->Shown, 1u);
  EXPECT_EQ(death->X, 10);
  EXPECT_EQ(death->Y, 20);
  EXPECT_EQ(death->PixelX, 777);
  EXPECT_EQ(death->PixelY, 333);
  EXPECT_EQ(death->Facing, 2u);
  EXPECT_EQ(world_.GodTable[4].Word[4], -1);
  EXPECT_EQ(gods(10, 20), 1u);

  // Wealth came from a cell, so its old cell's count drops to 0 and seat 2's cell now counts both
  // gods.
  Apply(97, 2, 0, 0, 7);
  EXPECT_EQ(gods(5, 7), 0u) << "the god left its cell";
  EXPECT_EQ(gods(10, 20), 2u);
  EXPECT_EQ(wealth->X, 10);

  // Gods the board has no actor for, and seats without a player, change nothing.
  const std::pair<uint8_t, int8_t> others[] = {{2, 10}, {2, -1}, {2, 3}, {12, 0}};
  for (const auto& [seat, god] : others) Apply(97, seat, god, 0, 7);
  EXPECT_EQ(gods(10, 20), 2u);
  EXPECT_EQ(wealth->X, 10);
}

TEST_F(GameEventsTest, EventsOutsideTheWorldsTablesChangeNothing) {
  Seat(0).Block.Deposit = 1000;
  // The companies are copied so the byte comparison at the end catches any field an event touched.
  const std::vector<localserver::sCompany> companies = world_.Companies;
  struct Case {
    uint8_t kind, seat;
    int8_t sub;
    int32_t v, w;
  };
  // Each row names something past the world: seat 12 of three, companies 5, -1, 2, 9 or -3 of two,
  // slots, auctions or subs out of range, or an unknown kind such as 241.
  const Case cases[] = {
      {1, 12, 0, 5, 5},    {8, 0, 5, 2000, 100}, {8, 0, -1, 2000, 100}, {58, 0, 2, 1, -1},
      {92, 0, 9, 3, 0},    {91, 0, -3, 3, 0},    {13, 1, 0, 100, 14},   {13, 1, 0, 100, -1},
      {15, 2, 0, 900, 36}, {15, 2, 0, 900, -4},  {19, 1, 3, 0, 100},    {11, 0, 0, 0, 7},
      {37, 0, 14, 0, 0},   {53, 0, 20, 1, -1},   {94, 0, 25, 1, 1},     {95, 0, -1, 1, 1},
      {17, 0, 2, 0, 0},    {20, 5, 0, 0, 0},     {241, 0, 0, 0, 0},     {48, 0, 0, 0, 99999},
  };
  for (const Case& t : cases) Apply(t.kind, t.seat, t.sub, t.v, t.w);
  EXPECT_EQ(Seat(0).Block.Deposit, 1000);
  EXPECT_EQ(Seat(0).HoldingsHead, nullptr);
  for (int seat = 0; seat < 3; ++seat) {
    for (const localserver::sAuctionSlot& slot : Seat(seat).AuctionSlots) EXPECT_EQ(slot.Kind, -1);
    for (int32_t card : Seat(seat).Block.CardSlots) EXPECT_EQ(card, -1);
  }
  EXPECT_TRUE(world_.KickVotes.empty());
  EXPECT_EQ(std::memcmp(companies.data(), world_.Companies.data(), companies.size() * sizeof companies[0]),
            0);
}

TEST_F(GameEventsTest, TheQueuePlaysOneEventAFrameInStampOrder) {
  // Two events with consecutive stamps play in two frames; a head stamped ahead waits.
  sCharacterEvent* first = world_.GameEvents.Append(world_, 7, true);
  first->KindCopy = 6;
  first->A = 11;
  sCharacterEvent* second = world_.GameEvents.Append(world_, 7, true);
  second->KindCopy = 6;
  second->A = 22;
  // The step is set one before the head's stamp; a head stamped 0 has no earlier step, so 0xFFFE
  // is used instead.
  world_.PlayStep = first->Step - 1 < 0 ? 0xFFFE : first->Step - 1;
  ApplyDueGameEvent();
  EXPECT_EQ(Seat(0).Block.Points, 0) << "the head is stamped for a later step";
  world_.PlayStep = first->Step;
  // Each call plays at most one event: points read 11 after the first and 22 after the second,
  // since kind 6 overwrites them, which also shows the order.
  ApplyDueGameEvent();
  EXPECT_EQ(Seat(0).Block.Points, 11);
  ApplyDueGameEvent();
  EXPECT_EQ(Seat(0).Block.Points, 22);
  // Both events have played, so the queue has no active head.
  EXPECT_EQ(world_.GameEvents.ActiveHead(), nullptr);
}

}  // namespace
}  // namespace client::test
