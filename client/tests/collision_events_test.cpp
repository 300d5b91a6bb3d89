// Collisions and condition ends as the server sends them: the knock-back one cell in the node's direction
// with the stun, the voice line and the followers; the death god's robbery; the demon's loot with its
// notes; the condition ends with their marks, positions and the death god's look.
#include "client/players/collision_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/players/condition_events.h"
#include "client/players/event_kinds.h"
#include "client/players/player.h"
#include "client/tests/client_fixture.h"
#include "client/tests/player_rules_fixture.h"
#include "client/world/character_events.h"
#include "client/world/game_world.h"
#include "localserver/board/board_simulation.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/protocol/game_records.h"
#include "localserver/protocol/server_transport.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/map_grid.h"

namespace {

using client::cPLAYER;
using client::sCharacterEvent;
using client::test::Big5;
using client::test::PlayerRulesTest;
using localserver::CellPair;
using localserver::PositionWord;

// Checks how the client plays collision and condition-end nodes against the board state each one
// should leave. Players are seated by the rules fixture, and after each case world_ is reset and
// given a fresh 40 by 40 plain map. Nodes are built by Node with positions packed by PixelWord,
// and every server time a node carries is expected on the local clock, shifted by kClockOffset.
// Collisions play through PlayCollision, condition ends through PlayConditionEnd or the kind
// dispatch PlayEventKind. The last tests run the server rules' EndPlayerCondition under a
// recording transport and feed each sent code back to the client, so both sides must agree on it.
constexpr uint32_t kClockOffset = 7000;

// Packs a cell's picture position and a direction into one word with the rules' PositionWord, the
// form the collision nodes carry in A and B.
int32_t PixelWord(int32_t x, int32_t y, int32_t direction) {
  return PositionWord(mapdoc::CellPictureX(x), mapdoc::CellPictureY(y), direction);
}

// Every node gets Step 40, and Seat and Other are narrowed to a byte, so a seat such as 200
// reaches the node unchanged.
sCharacterEvent Node(uint8_t kind, int seat, int other, int32_t a, int32_t b, int32_t c) {
  sCharacterEvent node;
  node.Kind = kind;
  node.Step = 40;
  node.Seat = static_cast<uint8_t>(seat);
  node.Other = static_cast<uint8_t>(other);
  node.A = a;
  node.B = b;
  node.C = c;
  return node;
}

class CollisionEventsTest : public PlayerRulesTest {
 protected:
  void EmptyHand(cPLAYER* player) {
    // Both hands are marked empty with -1, the value the tests read as a free slot.
    for (int32_t& slot : player->Block.CardSlots) slot = -1;
    for (int32_t& slot : player->Block.ToolSlots) slot = -1;
  }
  // A time bomb that follows the seat's player.
  client::cITEM* Bomb(cPLAYER* player) {
    auto* item = new client::cITEM(0, player->CellX, player->CellY, 0, 9, "bomb", 0);
    item->Seat = player->Seat;
    // Tying the item to the player both ways, by Seat and by the player's Follower id, is what the
    // collision code is expected to hand over or swap.
    player->Block.Follower = static_cast<int32_t>(item->Id);
    return item;
  }
};

TEST_F(CollisionEventsTest, KnockBackMovesTheOtherOneCellTheNodesWayAndStunsIt) {
  struct Case {
    const char* what;
    int32_t cell;        // both meet on (cell, cell)
    bool otherOffNode;   // the knocked one is still on its last step to the meeting cell
    bool stayerStunned;  // no voice line then
    bool stayerLocal;
    std::string note;
  };
  const Case cases[] = {
      // (10, 10) is at pixel (720, 369): an odd sum speaks line 1; (11, 11) at (800, 410) line 0.
      {"odd pixels, local stayer", 10, false, false, true, Big5("哈哈哈哈～")},
      {"even pixels, local stayer", 11, false, false, true, Big5("嘻嘻～")},
      {"the other still walking", 10, true, false, true, Big5("哈哈哈哈～")},
      {"a stunned stayer says nothing", 10, false, true, true, ""},
      {"the text only for the local stayer", 10, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts on a new list with no timer, replacing the one the previous case filled.
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
    // Node times are server times; the checks add this offset to reach the local clock, so the
    // node's 60000 becomes a stun end of 67000.
    world_.ClockOffset = kClockOffset;
    cPLAYER* stayer = Seated(0, c.cell, c.cell);
    cPLAYER* other = Seated(1, c.cell, c.cell);
    // A walker counts on no cell until it stands again.
    *world_.Map->SymAt(c.cell, c.cell) = c.otherOffNode ? 0x10000 : 0x20000;
    if (c.otherOffNode) {
      // Half way down-left from (cell + 1, cell - 1), its walk due to end later than the knock.
      other->SnapTo(mapdoc::CellPictureX(c.cell + 1), mapdoc::CellPictureY(c.cell - 1));
      client::sCharacterWalk& walk = other->Walk;
      walk.Walking = 1;
      walk.Moved = 1;
      walk.StepsLeft = 1;
      walk.Direction = 2;
      walk.TotalX = 80;
      walk.TotalY = 41;
      walk.StartPixelX = other->PixelX;
      walk.StartPixelY = other->PixelY;
      // Ending 400 after now with a duration of 800 leaves the walk half done, so AdvanceWalk
      // moves the walker 40 of its 80 pixels left, as the assertion checks.
      walk.End = world_.Now() + 400;
      walk.Duration = 800;
      other->AdvanceWalk();
      ASSERT_EQ(other->PixelX, mapdoc::CellPictureX(c.cell + 1) - 40);
    }
    // The stun value 7 is the one the knock-back gives the other; set on the stayer, it must keep
    // the voice line silent.
    if (c.stayerStunned) stayer->Block.Condition = 7;
    world_.LocalPlayer = c.stayerLocal ? stayer : nullptr;
    // A pending continue, a queued stand order and a stayer walk end of 5000 are set so the checks
    // can show that the knock-back cuts the pending order and sets the other's walk end one past
    // the stayer's, 5001.
    other->Walk.PendingContinue = 1;
    other->Events.Append(world_, localserver::kOrderStands, false);
    stayer->Walk.End = 5000;

    // Kind 0 is a plain collision; per the checks, A's direction 1 becomes the stayer's facing,
    // B's direction 2 the other's facing and knock-back way, and C the server time the stun ends.
    sCharacterEvent node = Node(0, 0, 1, PixelWord(c.cell, c.cell, 1), PixelWord(c.cell, c.cell, 2), 60000);
    EXPECT_FALSE(client::PlayCollision(*stayer, node));

    // Down-left of the meeting cell, facing that way, stunned until the node's time on the local clock.
    EXPECT_EQ(other->CellX, c.cell - 1);
    EXPECT_EQ(other->CellY, c.cell + 1);
    EXPECT_EQ(other->PixelX, mapdoc::CellPictureX(c.cell - 1));
    EXPECT_EQ(other->PixelY, mapdoc::CellPictureY(c.cell + 1));
    EXPECT_EQ(other->Facing, 2);
    EXPECT_EQ(stayer->Facing, 1);
    // One player left on the meeting cell and one on the cell down-left shows the board's counts
    // follow the move.
    EXPECT_EQ(PlayersOn(c.cell, c.cell), 1u);
    EXPECT_EQ(PlayersOn(c.cell - 1, c.cell + 1), 1u);
    EXPECT_EQ(other->Block.Condition, 7);
    EXPECT_EQ(other->Block.ConditionEnd, static_cast<int32_t>(60000 + kClockOffset));
    EXPECT_EQ(other->HitCount, 1);
    EXPECT_STREQ(other->HitText, "1 HIT");
    EXPECT_EQ(other->Walk.Walking, 0);
    EXPECT_EQ(other->Walk.StepsLeft, 0);
    EXPECT_EQ(other->Walk.Stop, 0);
    EXPECT_EQ(other->Walk.PoseRefresh, c.otherOffNode ? 1 : 0);
    EXPECT_EQ(other->Walk.PendingContinue, 0);
    EXPECT_EQ(other->Walk.End, 5001u);
    EXPECT_EQ(other->Events.ActiveHead(), nullptr);  // the pending walk end was cut
    // The stayer's mark lasts 200 past the current time.
    EXPECT_EQ(stayer->MarkEnd, static_cast<int32_t>(world_.Now() + 200));
    ExpectOnlyNote(Notes(), c.note);
    // Reset is followed by a new plain map so the next case again has a 40 by 40 board to seat
    // players on.
    world_.Reset();
    world_.Map = client::test::PlainMap(40, 40);
  }
}

TEST_F(CollisionEventsTest, FollowersPassToTheStayerOrChangePlaces) {
  struct Case {
    const char* what;
    bool stayerHas, otherHas;
  };
  for (const Case& c : {Case{"both: exchanged", true, true}, Case{"the other's: to the stayer", false, true},
                        Case{"the stayer's: kept", true, false}}) {
    SCOPED_TRACE(c.what);
    cPLAYER* stayer = Seated(0, 10, 10);
    cPLAYER* other = Seated(1, 10, 10);
    client::cITEM* stayers = c.stayerHas ? Bomb(stayer) : nullptr;
    client::cITEM* others = c.otherHas ? Bomb(other) : nullptr;
    sCharacterEvent node = Node(0, 0, 1, PixelWord(10, 10, 0), PixelWord(10, 10, 1), 60000);
    client::PlayCollision(*stayer, node);
    // A missing follower is written as -1, the value Follower holds when a player has none.
    const auto id = [](const client::cITEM* item) { return item ? static_cast<int32_t>(item->Id) : -1; };
    // With the other's follower present, the two followers trade seats and owners; otherwise the
    // stayer keeps its own and the other ends with none.
    if (c.otherHas) {
      EXPECT_EQ(stayer->Block.Follower, id(others));
      EXPECT_EQ(others->Seat, 0);
      EXPECT_EQ(other->Block.Follower, id(stayers));
      if (stayers) {
        EXPECT_EQ(stayers->Seat, 1);
      }
    } else {
      EXPECT_EQ(stayer->Block.Follower, id(stayers));
      EXPECT_EQ(stayers->Seat, 0);
      EXPECT_EQ(other->Block.Follower, -1);
    }
    world_.Reset();
    world_.Map = client::test::PlainMap(40, 40);
  }
}

TEST_F(CollisionEventsTest, DeathGodHolderLosesAThirdAndItsBestCardAndGoesToHospital) {
  // In the full-hand case the robbed best card and tool cannot go to the other's first slots, so
  // they must go back to the shop stock instead.
  for (bool fullHand : {false, true}) {
    SCOPED_TRACE(fullHand ? "the other's hand is full" : "the other has room");
    world_.ClockOffset = kClockOffset;
    cPLAYER* other = Seated(0, 10, 10);
    cPLAYER* holder = Seated(1, 10, 10);
    world_.GameStartTime = 1000;
    // The check below expects GodTable[4].Word[4] to become now minus the game start of 1000 plus
    // this 90000.
    world_.GodTable[4].Word[5] = 90000;
    *world_.Map->SymAt(10, 10) = 0x20000;
    holder->Block.God = localserver::kGodDeath;
    holder->Block.GodEnd = 70000;
    // From cash 900, deposit 301 and points 30 the holder loses a third, rounded down: 300, 100
    // and 10 pass to the other, leaving 600, 201 and 20.
    holder->Block.Cash = 900;
    holder->Block.Deposit = 301;
    holder->Block.Points = 30;
    holder->LabelState = 103;
    EmptyHand(holder);
    EmptyHand(other);
    // Prices: card 2 50, card 0 300, card 1 150; tool 0 80, tool 2 200.
    holder->Block.CardSlots[3] = 2;
    holder->Block.CardSlots[5] = 0;
    holder->Block.CardSlots[9] = 1;
    holder->Block.ToolSlots[0] = 0;
    holder->Block.ToolSlots[4] = 2;
    if (fullHand) {
      for (int32_t& slot : other->Block.CardSlots) slot = 3;
      for (int32_t& slot : other->Block.ToolSlots) slot = 3;
    }
    // Zero stock makes a return to the shop show as a stock of 1.
    world_.Cards[0].ShopStock = 0;
    world_.Tools[2].ShopStock = 0;

    // Kind 1 is the death god's robbery; A's cell pair (12, 30) reaches the ambulance's Argument
    // as 12 in the high 16 bits and 30 in the low ones.
    sCharacterEvent node = Node(1, 0, 1, CellPair(12, 30), 0, 80000);
    client::PlayCollision(*other, node);

    EXPECT_EQ(holder->Block.Cash, 600);
    EXPECT_EQ(other->Block.Cash, 300);
    EXPECT_EQ(holder->Block.Deposit, 201);
    EXPECT_EQ(other->Block.Deposit, 100);
    EXPECT_EQ(holder->Block.Points, 20);
    EXPECT_EQ(other->Block.Points, 10);
    EXPECT_EQ(holder->Block.CardSlots[5], -1);
    EXPECT_EQ(holder->Block.CardSlots[3], 2);
    EXPECT_EQ(holder->Block.ToolSlots[4], -1);
    EXPECT_EQ(holder->Block.ToolSlots[0], 0);
    if (fullHand) {
      EXPECT_EQ(world_.Cards[0].ShopStock, 1);  // back in the stock
      EXPECT_EQ(world_.Tools[2].ShopStock, 1);
    } else {
      EXPECT_EQ(other->Block.CardSlots[0], 0);
      EXPECT_EQ(other->Block.ToolSlots[0], 2);
      EXPECT_EQ(world_.Cards[0].ShopStock, 0);
    }
    EXPECT_EQ(holder->Block.God, -1);
    EXPECT_EQ(holder->Block.GodEnd, -1);
    EXPECT_EQ(world_.GodTable[4].Word[4], static_cast<int32_t>(world_.Now() - 1000 + 90000));
    // Losing the god also clears the holder's label state from 103 to 0.
    EXPECT_EQ(holder->LabelState, 0);
    EXPECT_EQ(holder->Block.Condition, 5);
    // The holder's condition 5 ends at the node's 80000 on the local clock, 87000.
    EXPECT_EQ(holder->Block.ConditionEnd, static_cast<int32_t>(80000 + kClockOffset));
    ASSERT_NE(Vehicle(), nullptr);
    EXPECT_EQ(Vehicle()->Kind, client::cITEM::kAmbulance);
    EXPECT_EQ(Vehicle()->Argument, (12u << 16) | 30u);
    world_.Reset();
    world_.Map = client::test::PlainMap(40, 40);
  }
}

TEST_F(CollisionEventsTest, DemonTakesTheFirstCardAndToolWithNotesForTheLocalSide) {
  // The expected notes take the names of card 4 and tool 6 from the rule tables, the kinds placed
  // in the loser's slots below.
  const std::string card = localserver::RuleText(world_.Cards[4].Name);
  const std::string tool = localserver::RuleText(world_.Tools[6].Name);
  const std::string demon = Big5("惡魔效應");
  struct Case {
    const char* what;
    int card, tool;  // the loser's first filled slots, -1 none
    int local;       // 0 the winner, 1 the loser, -1 neither
    std::string note;
  };
  const Case cases[] = {
      {"winner gets both", 2, 5, 0,
       Big5("惡魔效應，\n獲得卡片 ") + card + Big5("、\n    道具 ") + tool + Big5(" 。")},
      {"winner gets a card", 2, -1, 0, Big5("惡魔效應，\n獲得卡片 ") + card + Big5("。")},
      {"winner gets a tool", -1, 5, 0, Big5("惡魔效應，\n獲得道具 ") + tool + Big5(" 。")},
      {"loser loses both", 0, 0, 1,
       Big5("惡魔效應，\n失去卡片 ") + card + Big5("、\n    道具 ") + tool + Big5("。")},
      {"loser loses a tool", -1, 13, 1, Big5("惡魔效應，\n失去道具 ") + tool + Big5(" 。")},
      {"nothing to take", -1, -1, 0, ""},
      {"neither is local", 2, 5, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
    cPLAYER* winner = Seated(0, 10, 10);
    cPLAYER* loser = Seated(1, 10, 10);
    EmptyHand(winner);
    EmptyHand(loser);
    if (c.card >= 0) loser->Block.CardSlots[c.card] = 4;
    // A second card right after the first shows only the first filled slot is taken.
    if (c.card >= 0) loser->Block.CardSlots[c.card + 1] = 1;  // a later card stays
    if (c.tool >= 0) loser->Block.ToolSlots[c.tool] = 6;
    winner->Block.CardSlots[0] = 3;  // the winner's first free slot is 1
    world_.LocalPlayer = c.local == 0 ? winner : c.local == 1 ? loser : nullptr;
    // Kind 2 is the demon collision, played on the winner, with the same position words as a plain
    // collision.
    sCharacterEvent node = Node(2, 0, 1, PixelWord(10, 10, 0), PixelWord(10, 10, 1), 60000);
    client::PlayCollision(*winner, node);
    EXPECT_EQ(loser->Block.Condition, 7);  // knocked back as by a plain collision
    if (c.card >= 0) {
      EXPECT_EQ(loser->Block.CardSlots[c.card], -1);
      EXPECT_EQ(loser->Block.CardSlots[c.card + 1], 1);
      EXPECT_EQ(winner->Block.CardSlots[1], 4);
    }
    if (c.tool >= 0) {
      EXPECT_EQ(loser->Block.ToolSlots[c.tool], -1);
      EXPECT_EQ(winner->Block.ToolSlots[0], 6);
    }
    // The local winner also speaks its voice line.
    std::vector<std::string> demonNotes;
    // Only notes starting with the demon's name are compared with the case's text, so the voice
    // line does not count.
    for (const std::string& note : Notes()) {
      if (note.starts_with(demon)) demonNotes.push_back(note);
    }
    ExpectOnlyNote(demonNotes, c.note);
    world_.Reset();
    world_.Map = client::test::PlainMap(40, 40);
  }
}

TEST_F(CollisionEventsTest, CollisionWithASeatWithoutAPlayerChangesNothing) {
  cPLAYER* stayer = Seated(0, 10, 10);
  // Seat 0 is the stayer itself, while 5 and 200 name seats with no player; each must return false
  // and leave the stayer on its cell with no condition.
  for (uint8_t other : {uint8_t{0}, uint8_t{5}, uint8_t{200}}) {
    sCharacterEvent node = Node(0, 0, other, PixelWord(10, 10, 0), PixelWord(10, 10, 1), 60000);
    EXPECT_FALSE(client::PlayCollision(*stayer, node));
    EXPECT_EQ(stayer->CellX, 10);
    EXPECT_EQ(stayer->Block.Condition, -1);
  }
}

TEST_F(CollisionEventsTest, ConditionEndsClearTheConditionWithTheirEffects) {
  struct Case {
    const char* what;
    uint8_t kind;
    int32_t condition;
  };
  const Case cases[] = {
      {"coma end", localserver::kOrderFaintEnds, localserver::kConditionFaint},
      {"construction end: snapped to the server's pixel", localserver::kOrderConstructionEnds,
       localserver::kConditionConstruction},
      {"missing end: back on its cell", localserver::kOrderMissingEnds, localserver::kConditionMissing},
      {"sleepwalk end: no automatic walk", localserver::kOrderSleepwalkEnds,
       localserver::kConditionSleepwalk},
      {"invisible end", localserver::kOrderInvisibleEnds, localserver::kConditionInvisible},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cPLAYER* player = Seated(0, 10, 10);
    player->Block.Condition = c.condition;
    player->Block.ConditionEnd = 99999;
    player->HitCount = 3;
    player->LabelTimer = 500;
    player->LabelState = 103;
    player->Walk.AutoWalkState = client::sCharacterWalk::kAutoWalkSent;
    // C carries the server's pixel of cell (12, 14), which only the construction end snaps to;
    // every other end keeps the player on (10, 10).
    sCharacterEvent node =
        Node(c.kind, 0, 255, 0, 0, CellPair(mapdoc::CellPictureX(12), mapdoc::CellPictureY(14)));
    EXPECT_FALSE(client::PlayConditionEnd(*player, node));
    EXPECT_EQ(player->Block.Condition, -1);
    EXPECT_EQ(player->Block.ConditionEnd, 0);
    EXPECT_EQ(player->LabelTimer, 0);
    EXPECT_EQ(player->LabelState, 0);
    const bool construction = c.kind == localserver::kOrderConstructionEnds;
    EXPECT_EQ(player->CellX, construction ? 12 : 10);
    EXPECT_EQ(player->CellY, construction ? 14 : 10);
    // Only the missing end leaves the player counted on (10, 10).
    EXPECT_EQ(PlayersOn(10, 10), c.kind == localserver::kOrderMissingEnds ? 1u : 0u);
    EXPECT_EQ(player->Walk.AutoWalkState, c.kind == localserver::kOrderSleepwalkEnds
                                              ? client::sCharacterWalk::kAutoWalkOff
                                              : client::sCharacterWalk::kAutoWalkSent);
    // HitCount is checked only for the coma and construction ends, which must clear it from 3 to
    // 0.
    if (c.kind == localserver::kOrderFaintEnds || construction) {
      EXPECT_EQ(player->HitCount, 0);
    }
    world_.Reset();
    world_.Map = client::test::PlainMap(40, 40);
  }
}

// The rules' transport in a test: keeps the code of each board order of record 8.
class cOrder8Codes : public localserver::cServerTransport {
 public:
  void Send(localserver::SendTarget, int, int16_t kind, const void* record) override {
    // Only records of sBoardOrder8's kind are kept, by their Code; every other send is dropped.
    if (kind == localserver::sBoardOrder8::kKind)
      codes.push_back(static_cast<const localserver::sBoardOrder8*>(record)->Code);
  }
  void EndGame(int32_t, int32_t) override {}
  std::vector<uint8_t> codes;
};

// The codes the rules end the condition with, on a server player of their own.
std::vector<uint8_t> ServerEndOrders(int32_t condition) {
  cOrder8Codes transport;
  // The global transport is swapped for the recorder and put back afterwards, and a game state is
  // created and destroyed around the call, so each condition is ended on a fresh server player
  // without touching the next case.
  localserver::cServerTransport* const before = localserver::gServerTransport;
  localserver::gServerTransport = &transport;
  localserver::gGameState = new localserver::cGameState;
  auto* server = new localserver::cPLAYER(0, 10, 10, 0, 0, "S");
  server->PlayerBlock.Condition = condition;
  localserver::EndPlayerCondition(server);
  delete server;
  localserver::DestroyGameState();
  localserver::gServerTransport = before;
  return transport.codes;
}

// Each condition the rules end (but the stays, whose end is the vehicle's) reaches the game as the end of
// that same condition: the snap to the server's pixel of the four ends of a move, the missing player back
// on its cell, the sleepwalker's automatic walk over.
TEST_F(CollisionEventsTest, TheRulesEndOfEachConditionPlaysAsTheEndOfThatCondition) {
  struct Case {
    const char* what;
    int32_t condition;
    bool snapped, backOnCell, autoWalkOff;
  };
  const Case cases[] = {
      {"construction", localserver::kConditionConstruction, true, false, false},
      {"invincible", localserver::kConditionInvincible, true, false, false},
      {"floating", localserver::kConditionFloating, true, false, false},
      {"road hog", localserver::kConditionRoadHog, true, false, false},
      {"missing", localserver::kConditionMissing, false, true, false},
      {"coma", localserver::kConditionFaint, false, false, false},
      {"sleepwalk", localserver::kConditionSleepwalk, false, false, true},
      {"frozen", localserver::kConditionFrozen, false, false, false},
      {"rogue", localserver::kConditionRogue, false, false, false},
      {"invisible", localserver::kConditionInvisible, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> codes = ServerEndOrders(c.condition);
    // Each ended condition must send exactly one order 8, and its code is then played on the
    // client as the node's kind.
    ASSERT_EQ(codes.size(), 1u);
    cPLAYER* player = Seated(0, 10, 10);
    player->Block.Condition = c.condition;
    player->Block.ConditionEnd = 99999;
    player->Walk.AutoWalkState = client::sCharacterWalk::kAutoWalkSent;
    sCharacterEvent node =
        Node(codes[0], 0, 255, 0, 0, CellPair(mapdoc::CellPictureX(12), mapdoc::CellPictureY(14)));
    // PlayEventKind dispatches by kind, so passing means the server's code reaches the matching
    // end; on failure the message shows which kind arrived.
    EXPECT_FALSE(client::PlayEventKind(*player, node)) << "kind " << int{node.Kind};
    EXPECT_EQ(player->Block.Condition, -1);
    EXPECT_EQ(player->CellX, c.snapped ? 12 : 10);
    EXPECT_EQ(player->CellY, c.snapped ? 14 : 10);
    EXPECT_EQ(PlayersOn(10, 10), c.backOnCell ? 1u : 0u);
    EXPECT_EQ(player->Walk.AutoWalkState,
              c.autoWalkOff ? client::sCharacterWalk::kAutoWalkOff : client::sCharacterWalk::kAutoWalkSent);
    world_.Reset();
    world_.Map = client::test::PlainMap(40, 40);
  }
}

TEST_F(CollisionEventsTest, DeathGodHolderKeepsCountingItsTimeWhenAConditionEnds) {
  cPLAYER* player = Seated(0, 10, 10);
  player->Block.Condition = 7;
  player->Block.God = localserver::kGodDeath;
  player->Block.GodEnd = 123000;
  player->LabelState = 103;
  sCharacterEvent node = Node(3, 0, 255, 0, 0, 0);
  // Ending a condition of a death god holder must set LabelTimer to the god's end of 123000 and
  // keep LabelState at 103, where the plain ends above zero both.
  client::PlayConditionEnd(*player, node);
  EXPECT_EQ(player->Block.Condition, -1);
  EXPECT_EQ(player->LabelTimer, 123000);
  EXPECT_EQ(player->LabelState, 103);
}

}  // namespace
