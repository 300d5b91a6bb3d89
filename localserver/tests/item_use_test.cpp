// Every card, tool and skill used once on a prepared game through the record intake: the state change it
// makes and the first record it sends, one row per item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "localserver/board/board_simulation.h"
#include "localserver/board/lot_passing.h"
#include "localserver/game/game_state.h"
#include "localserver/game/heartbeat.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/message_dispatch.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"
#include "mapdoc/map_grid.h"
#include "platform/clock.h"
#include "room_fixture.h"
#include "world_fixture.h"

namespace localserver {
namespace {

using room_test::Bytes;
using room_test::SentRecord;

// Seat of the player who uses every item; the request builders write it into the sender byte of
// each record.
constexpr int kUser = 1;
// Seat of the player that items aimed at someone hit; rows also pass it as the target field of
// skill requests.
constexpr int kTarget = 2;

// The prepared game: the user on ring cell 4, the target on ring cell 6 (two cells away on both axes), the
// others far away; the target owns lot A (level 2), the user lot B (level 3); lot C is bare land.
struct World {
  // References into the live game; a later Prepare destroys that game, so a World is only good
  // until the next Prepare.
  cGameState& game;
  cPLAYER& user;
  cPLAYER& target;
  cBUILDIN& lotA;
  cBUILDIN& lotB;
  cBUILDIN& lotC;
  // The ring cells from world_test::RingCells; positions and aims are indices into this list, such
  // as ring[4] for the user and ring[6] for the target.
  std::vector<std::pair<int32_t, int32_t>> ring;
  sPlayerBlock& U() { return user.PlayerBlock; }
  sPlayerBlock& T() { return target.PlayerBlock; }
  // The lot's ObjectIndex, narrowed to the 32-bit field that card and skill requests carry as the
  // lot argument.
  int32_t A() const { return static_cast<int32_t>(lotA.ObjectIndex); }
  int32_t B() const { return static_cast<int32_t>(lotB.ObjectIndex); }
  int32_t C() const { return static_cast<int32_t>(lotC.ObjectIndex); }
};

// Takes the player off the per-cell unit count before moving him and adds him at the new cell, so
// the counts stay correct. The decrement must come first while CellX/CellY still hold the old
// cell.
void PutOn(cPLAYER& player, std::pair<int32_t, int32_t> cell) {
  CountOnCell(player.CellX, player.CellY, mapdoc::sMapSymCell::kPlayerUnit, -1);
  player.CellX = cell.first;
  player.CellY = cell.second;
  // Recomputes the pixel position from the new cell; without it the pixel and cell positions would
  // disagree.
  player.SetPixelPosition();
  CountOnCell(player.CellX, player.CellY, mapdoc::sMapSymCell::kPlayerUnit, +1);
}

// A 23-byte card record: byte 0 is 70, slot at 5, user seat at 7, then three 32-bit fields for
// target seat (11), lot (15) and a second value (19). Lot cards pass target -1.
Bytes CardRequest(int slot, int32_t target, int32_t lot, int32_t second = 0) {
  return std::move(Bytes(23)
                       .U8(0, 70)
                       .U8(5, static_cast<uint8_t>(slot))
                       .U8(7, kUser)
                       .I32(11, target)
                       .I32(15, lot)
                       .I32(19, second));
}

// Same 23-byte size as a card record, but byte 0 is 60, the skill number sits at 5 and the user
// seat at 6 instead of 7; the target is at 11 and the value at 15.
Bytes SkillRequest(int skill, int32_t target, int32_t value) {
  return std::move(
      Bytes(23).U8(0, 60).U8(5, static_cast<uint8_t>(skill)).U8(6, kUser).I32(11, target).I32(15, value));
}

// A 17-byte tool record: byte 0 is 2, user at 1, slot at 2, and two 32-bit arguments at 4 and 8.
// The first record a tool sends echoes this byte 0 (kToolEcho).
Bytes ToolRequest(int slot, int32_t a, int32_t b = 0) {
  return std::move(Bytes(17).U8(0, 2).U8(1, kUser).U8(2, static_cast<uint8_t>(slot)).I32(4, a).I32(8, b));
}

// Aimed weapons use the card layout with byte 0 at 80, but the aim goes into two 16-bit fields, y
// at 19 before x at 21.
Bytes AimRequest(int slot, int32_t x, int32_t y) {
  return std::move(Bytes(23)
                       .U8(0, 80)
                       .U8(5, static_cast<uint8_t>(slot))
                       .U8(7, kUser)
                       .I16(19, static_cast<int16_t>(y))
                       .I16(21, static_cast<int16_t>(x)));
}

// Packs a ring cell with CellPair, the form in which tool requests carry cells and item values are
// compared.
int32_t Packed(std::pair<int32_t, int32_t> cell) {
  return CellPair(cell.first, cell.second);
}

// Each game is a four-seat ring world started with three computer players and time index 3. The
// virtual clock then moves 500 ms and one heartbeat runs before any request is sent.
class ItemUseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world_test::WriteWorld("ring", {.seats = 4}));
    ASSERT_TRUE(world_test::StartRoomGame("ring", 3, 3));
    clock_.Advance(500);
    ServerHeartBeat();
  }
  void TearDown() override { DestroyGameState(); }

  // A fresh game prepared as World says.
  World Prepare() {
    // Prepare rebuilds the whole game so that no row sees what an earlier row changed.
    TearDown();
    SetUp();
    cGameState& game = *gGameState;
    game.FreeItems = 0;
    // Players are parked at ring cells 30 and 40, far from the user and target at cells 4 and 6,
    // so area effects can be checked to miss them.
    const auto ring = world_test::RingCells(40, 40);
    cPLAYER& user = *game.Players[kUser];
    cPLAYER& target = *game.Players[kTarget];
    PutOn(user, ring[4]);
    PutOn(target, ring[6]);
    PutOn(*game.Players[0], ring[30]);
    PutOn(*game.Players[3], ring[40]);
    for (cPLAYER* player : {&user, &target}) {
      sPlayerBlock& block = player->PlayerBlock;
      // Every card and tool slot is set to -1, the empty value; rows then put exactly one item
      // into the slot their request names.
      std::fill(std::begin(block.CardSlots), std::end(block.CardSlots), -1);
      std::fill(std::begin(block.ToolSlots), std::end(block.ToolSlots), -1);
      // Full energy of 255: the build skill row expects 155 afterwards, and the unsupported items
      // must leave it at 255.
      block.Energy = 255;
      // Direction 0 lets the turn-about card be checked as a change to 2.
      player->Direction = 0;
    }
    // The money is chosen for the worked checks. Spoils gives each (10000 + 4000) / 2 = 7000, a
    // tax audit leaves the target 3500, and the two withdraw/deposit lies ask for exactly one more
    // than 2000 and 10000.
    user.PlayerBlock.Cash = 10000;
    user.PlayerBlock.Deposit = 2000;
    user.PlayerBlock.Points = 500;
    target.PlayerBlock.Cash = 4000;
    target.PlayerBlock.Deposit = 1000;
    target.PlayerBlock.Points = 30;
    // The target holds exactly one card (9, in slot 3) and one tool (4, in slot 5); plunder and
    // rob must move one of them into the user's slot 0.
    target.PlayerBlock.CardSlots[3] = 9;
    target.PlayerBlock.ToolSlots[5] = 4;
    // With PriceIndex 1 the land-purchase row expects the user's cash to fall by exactly lot A's
    // BasePrice of 1000, to 9000.
    game.PriceIndex = 1;
    // Lots beside ring cells 10, 12 and 14 serve as lot A, B and C.
    cBUILDIN* a = LotBeside(ring[10].first, ring[10].second);
    cBUILDIN* b = LotBeside(ring[12].first, ring[12].second);
    cBUILDIN* c = LotBeside(ring[14].first, ring[14].second);
    EXPECT_TRUE(a && b && c);
    a->SetLevel(2);
    a->Owner = kTarget;
    a->BasePrice = 1000;
    // Owner and SetLevel leave the player's lot counts alone here, so LotsOwned and HouseLevels
    // are written by hand to agree with the levels. Transfer rows then check the sums, such as 3 +
    // 2 = 5 after a purchase.
    target.LotsOwned = 1;
    target.HouseLevels = 2;
    b->SetLevel(3);
    b->Owner = kUser;
    user.LotsOwned = 1;
    user.HouseLevels = 3;
    return World{game, user, target, *a, *b, *c, ring};
  }

  // Only the records sent while this one record is dispatched from client 0 are returned; the log
  // is cleared first.
  std::vector<SentRecord> Send(Bytes record) {
    send_.sent.clear();
    DispatchClientRecord(0, record.Kind(), record.Data());
    return send_.sent;
  }

  room_test::ScratchFolder folder_;
  // Game time comes from this virtual clock, which starts at 50000 and only moves when a test
  // moves it. Checks based on Now() therefore match the value at the time of the request.
  platform::VirtualClock clock_{50000};
  room_test::RecordingTransport send_;
};

// The first record an item sends: its kind and the byte that tells what it is.
struct First {
  int16_t kind;
  size_t offset;
  uint8_t code;
};
// Event 70, 60 or 80; 125 puts a player back before he changes.
First Event(uint8_t code) {
  return {23, 0, code};
}
// Land purchase answers first with a kind-6 record whose byte 0 is 31, not with an event.
const First kStatCash{6, 0, 31};
const First kToolEcho{17, 0, 2};
// Aimed weapons answer first with a kind-17 record whose byte 2 is '_'.
const First kToolStock{17, 2, '_'};

// One table entry. use runs before the snapshot is sent and check runs on the same World
// afterwards, so check sees the state that the request left.
struct Row {
  std::string name;
  // The request is built from the World because lot indices and cells are only known after
  // Prepare.
  std::function<Bytes(World&)> use;  // puts the item where the request needs it and builds the request
  First first;
  std::function<void(World&)> check;
};

// Card rows always use slot 2: the wrapper writes the card kind there before building the request,
// and every CardRequest in the table names slot 2.
Row CardRow(int kind, const std::string& name, std::function<Bytes(World&)> request, First first,
            std::function<void(World&)> check) {
  return {"card " + std::to_string(kind) + " " + name,
          [kind, request](World& w) {
            w.U().CardSlots[2] = kind;
            return request(w);
          },
          first, std::move(check)};
}

// Tool rows always use slot 1, the slot every ToolRequest and AimRequest in the table names.
Row ToolRow(int kind, const std::string& name, std::function<Bytes(World&)> request, First first,
            std::function<void(World&)> check) {
  return {"tool " + std::to_string(kind) + " " + name,
          [kind, request](World& w) {
            w.U().ToolSlots[1] = kind;
            return request(w);
          },
          first, std::move(check)};
}

// Skills need no slot setup because the skill number itself travels in the request.
Row SkillRow(int skill, const std::string& name, std::function<Bytes(World&)> request, First first,
             std::function<void(World&)> check) {
  return {"skill " + std::to_string(skill) + " " + name, std::move(request), first, std::move(check)};
}

// Shortcut for skills whose first record is an event, given only its code byte.
Row SkillRow(int skill, const std::string& name, std::function<Bytes(World&)> request, uint8_t event,
             std::function<void(World&)> check) {
  return SkillRow(skill, name, std::move(request), Event(event), std::move(check));
}

// Company 1 made a traded company at price 1000 under the 7% rule; its index.
int32_t TradedCompany(World& w) {
  w.game.FunRules = 0;
  sCompany& company = w.game.Companies[1];
  company.Bankrupt = 0;
  company.SuspendHours = 0;
  company.LimitDays = 0;
  company.Price = 1000;
  return 1;
}

// A card aimed at the target seat with lot 0; the card number travels in the second field.
Bytes OnTarget(World&, int card) {
  return CardRequest(2, kTarget, 0, card);
}

// A stun (faint) of a skill: its end time is now + lead + duration.
std::function<void(World&)> Fainted(uint32_t lead, uint32_t duration) {
  return [lead, duration](World& w) {
    EXPECT_EQ(w.T().Condition, kConditionFaint);
    EXPECT_EQ(w.T().ConditionEnd, static_cast<int32_t>(w.game.Now() + lead + duration));
  };
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  // Builds the request maker for a card aimed at the target, carrying that card number.
  auto target = [](int card) { return [card](World& w) { return OnTarget(w, card); }; };
  // Cards (slot 2), refused uses are elsewhere.
  rows.push_back(CardRow(0, "wealth", target(0), Event(70), [](World& w) {
    // Wealth leaves the user with exactly the target's cash and empties the card slot.
    EXPECT_EQ(w.U().Cash, w.T().Cash);
    EXPECT_EQ(w.U().CardSlots[2], -1);
  }));
  rows.push_back(CardRow(1, "spoils", target(1), Event(125), [](World& w) {
    EXPECT_EQ(w.U().Cash, 7000);
    EXPECT_EQ(w.T().Cash, 7000);
  }));
  // Lot A (level 2) moves from target to user, and the counts follow: the user has 2 lots and 3 +
  // 2 = 5 levels, the target has 0 lots.
  rows.push_back(CardRow(
      2, "land purchase", [](World& w) { return CardRequest(2, -1, w.A()); }, kStatCash,
      [](World& w) {
        EXPECT_EQ(w.lotA.Owner, kUser);
        EXPECT_EQ(w.user.LotsOwned, 2);
        EXPECT_EQ(w.user.HouseLevels, 5);
        EXPECT_EQ(w.target.LotsOwned, 0);
        EXPECT_EQ(w.U().Cash, 9000);
      }));
  // Lot B (level 3) and lot A (level 2) trade owners, so the two players' level counts trade
  // places: the user has 2 and the target 3.
  rows.push_back(CardRow(
      3, "land swap", [](World& w) { return CardRequest(2, -1, w.B(), w.A()); }, Event(70),
      [](World& w) {
        EXPECT_EQ(w.lotA.Owner, kUser);
        EXPECT_EQ(w.lotB.Owner, kTarget);
        EXPECT_EQ(w.user.HouseLevels, 2);
        EXPECT_EQ(w.target.HouseLevels, 3);
      }));
  // The second field, 700, is the starting price. The lot enters the user's auction slot 0 with
  // time 20, no bidder (-1) and the target as former owner; the lot loses its owner and the target
  // loses his counts.
  rows.push_back(CardRow(
      4, "auction", [](World& w) { return CardRequest(2, -1, w.A(), 700); }, Event(70),
      [](World& w) {
        const sAuctionSlot& slot = w.user.AuctionSlots[0];
        EXPECT_EQ(
            std::vector<int32_t>({slot.Kind, slot.Item, slot.TimeLeft, slot.Price, slot.Bidder, slot.Owner}),
            std::vector<int32_t>({0, w.A(), 20, 700, -1, kTarget}));
        EXPECT_EQ(w.lotA.Owner, -1);
        EXPECT_EQ(w.lotA.MarkFlags, cBUILDIN::kMarkAuction);
        EXPECT_EQ(w.target.LotsOwned, 0);
        EXPECT_EQ(w.target.HouseLevels, 0);
        EXPECT_EQ(w.U().FramingPoints, 5);
      }));
  // Cards 5, 6 and 7 each queue exactly one timed effect of their own kind, due 2000 ms after the
  // use.
  for (int kind : {5, 6, 7}) {
    rows.push_back(CardRow(
        kind, "timed effect", [](World& w) { return CardRequest(2, -1, w.A()); }, Event(70),
        [kind](World& w) {
          ASSERT_EQ(w.game.TimedEffects.size(), 1u);
          EXPECT_EQ(w.game.TimedEffects[0].EffectKind, kind);
          EXPECT_EQ(w.game.TimedEffects[0].FireTime, w.game.Now() + 2000);
        }));
  }
  rows.push_back(
      CardRow(8, "turn-about", target(8), Event(125), [](World& w) { EXPECT_EQ(w.target.Direction, 2); }));
  // Cards 9, 10 and 11 fill all three of the target's step slots with 0, 1 and 9 respectively.
  for (const auto& [kind, card] : {std::pair{9, 0}, std::pair{10, 1}, std::pair{11, 9}}) {
    rows.push_back(CardRow(kind, "step cards", target(kind), Event(125), [card = card](World& w) {
      EXPECT_EQ(std::vector<int32_t>(w.T().StepSlots, w.T().StepSlots + 3), std::vector<int32_t>(3, card));
    }));
  }
  // ConditionEnd holds the plain number 5 here, not a clock value; the road hog skill gives 7.
  rows.push_back(CardRow(12, "road hog", target(12), Event(125), [](World& w) {
    EXPECT_EQ(w.T().Condition, kConditionRoadHog);
    EXPECT_EQ(w.T().ConditionEnd, 5);
  }));
  rows.push_back(CardRow(13, "rogue", target(13), Event(125), [](World& w) {
    EXPECT_EQ(w.T().Condition, kConditionRogue);
    EXPECT_EQ(w.U().FramingPoints, 10);
  }));
  // Either item may be taken, so the check branches on which of the target's slots became empty.
  rows.push_back(CardRow(14, "plunder", target(14), Event(125), [](World& w) {
    const bool card = w.T().CardSlots[3] == -1;
    EXPECT_EQ(card ? w.U().CardSlots[0] : w.U().ToolSlots[0], card ? 9 : 4);
    EXPECT_EQ(w.U().FramingPoints, 30);
  }));
  rows.push_back(CardRow(15, "sleepwalk", target(15), Event(125), [](World& w) {
    // Sleepwalk reaches every other seat, including the two parked far away.
    for (int seat : {0, 2, 3}) EXPECT_EQ(w.game.Players[seat]->PlayerBlock.Condition, kConditionSleepwalk);
    EXPECT_EQ(w.U().FramingPoints, 60);
  }));
  rows.push_back(CardRow(16, "frame-up", target(16), Event(125), [](World& w) {
    EXPECT_EQ(w.T().Condition, kConditionJail);
    EXPECT_EQ(w.U().FramingPoints, 30);
  }));
  // Red and black hold company 1 at its limit for three days; the clients learn it from the transaction.
  for (const auto& [kind, code] : {std::pair{19, '\\'}, std::pair{20, ']'}}) {
    rows.push_back(CardRow(
        kind, "limit move", [](World& w) { return CardRequest(2, -1, TradedCompany(w)); },
        First{17, 2, static_cast<uint8_t>(code)},
        [kind = kind](World& w) {
          const sCompany& company = w.game.Companies[1];
          EXPECT_EQ(company.LimitDays, 3);
          EXPECT_EQ(company.Change, kind == 19 ? 700 : -700);
          EXPECT_EQ(company.NextPrice, kind == 19 ? 1070 : 930);
        }));
  }
  // Only cash is touched: 4000 falls to 3500 while the deposit stays at 1000.
  rows.push_back(CardRow(21, "tax audit", target(21), Event(125), [](World& w) {
    EXPECT_EQ(w.T().Cash, 3500);
    EXPECT_EQ(w.T().Deposit, 1000);
  }));
  // Each road mark card sets its flag on lot A and adds exactly one LotMarks entry of that kind.
  for (const auto& [kind, mark] :
       {std::pair{22, cBUILDIN::kMarkFinesDoubled}, std::pair{23, cBUILDIN::kMarkSealed}}) {
    rows.push_back(CardRow(
        kind, "road section mark", [](World& w) { return CardRequest(2, -1, w.A()); }, Event(70),
        [mark = mark](World& w) {
          EXPECT_TRUE(w.lotA.MarkFlags & mark);
          ASSERT_EQ(w.game.LotMarks.size(), 1u);
          EXPECT_EQ(w.game.LotMarks[0].Kind, mark);
        }));
  }
  rows.push_back(CardRow(24, "alliance", target(24), Event(125), [](World& w) {
    // The alliance lasts 72000 ms from now; skill 11 gives the same length.
    EXPECT_EQ(w.T().JoinedTeamUntil, static_cast<int32_t>(w.game.Now() + 72000));
  }));

  // Tools (slot 1): transactions, except the aimed weapons.
  auto plain = [](int32_t a) { return [a](World&) { return ToolRequest(1, a); }; };
  rows.push_back(ToolRow(0, "motorbike", plain(0), kToolEcho, [](World& w) { EXPECT_EQ(w.U().Vehicle, 1); }));
  rows.push_back(ToolRow(1, "car", plain(0), kToolEcho, [](World& w) { EXPECT_EQ(w.U().Vehicle, 2); }));
  // Like the road hog card, the construction condition ends at the plain number 5.
  rows.push_back(ToolRow(2, "engineering truck", plain(0), kToolEcho, [](World& w) {
    EXPECT_EQ(w.U().Condition, kConditionConstruction);
    EXPECT_EQ(w.U().ConditionEnd, 5);
  }));
  // The builder raises the target's lot A from 2 to 3. The owner's level count rises with it, even
  // though the user applied the tool.
  rows.push_back(ToolRow(
      3, "builder", [](World& w) { return ToolRequest(1, w.A()); }, kToolEcho,
      [](World& w) {
        EXPECT_EQ(w.lotA.Level, 3);
        EXPECT_EQ(w.target.HouseLevels, 3);
      }));
  // The dog scores its owner (order 15/102) as it is placed.
  for (const auto& [kind, first] : {std::pair{4, kToolEcho}, std::pair{13, First{15, 14, 102}}}) {
    rows.push_back(ToolRow(kind, "walker in front", plain(0), first, [kind = kind](World& w) {
      ASSERT_NE(w.game.ItemList.Tail(), nullptr);
      EXPECT_EQ(w.game.ItemList.Tail()->ItemType, kind);
      EXPECT_EQ(w.U().ToolSlots[1], -1);
    }));
  }
  // The first argument is ring[20] and the second ring[2]; the placed item stores the packed
  // second cell as its Value.
  rows.push_back(ToolRow(
      5, "teleporter", [](World& w) { return ToolRequest(1, Packed(w.ring[20]), Packed(w.ring[2])); },
      kToolEcho,
      [](World& w) {
        cITEM* item = w.game.ItemList.Tail();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->ItemType, 5);
        EXPECT_EQ(item->Value, Packed(w.ring[2]));
      }));
  // The air ticket starts a jump toward lot A, with JumpX set to the lot's X.
  rows.push_back(ToolRow(
      6, "air ticket", [](World& w) { return ToolRequest(1, w.A()); }, kToolEcho,
      [](World& w) {
        EXPECT_EQ(w.user.ActionState, kStateJump);
        EXPECT_EQ(w.user.JumpX, w.lotA.X);
      }));
  // Items 7, 8 and 9 are placed as given on the free cell ring[20].
  for (int kind : {7, 8, 9}) {
    rows.push_back(ToolRow(
        kind, "item on a free cell", [](World& w) { return ToolRequest(1, Packed(w.ring[20])); }, kToolEcho,
        [kind](World& w) {
          cITEM* item = w.game.ItemList.Tail();
          ASSERT_NE(item, nullptr);
          EXPECT_EQ(item->ItemType, kind);
          EXPECT_EQ(std::make_pair(item->X, item->Y), w.ring[20]);
        }));
  }
  // Aimed at the target's cell, the bomb leaves two timed effects and uses up the tool.
  rows.push_back(ToolRow(
      10, "nuclear bomb", [](World& w) { return AimRequest(1, w.ring[6].first, w.ring[6].second); },
      kToolStock,
      [](World& w) {
        EXPECT_EQ(w.game.TimedEffects.size(), 2u);
        EXPECT_EQ(w.U().ToolSlots[1], -1);
      }));
  rows.push_back(ToolRow(
      11, "missile", [](World& w) { return AimRequest(1, w.ring[6].first, w.ring[6].second); }, kToolStock,
      [](World& w) {
        EXPECT_EQ(w.T().Condition, kConditionFaint);
        // The missile stun ends 49600 ms after now, and the user earns 20 framing points.
        EXPECT_EQ(w.T().ConditionEnd, static_cast<int32_t>(w.game.Now() + 49600));
        EXPECT_EQ(w.U().FramingPoints, 20);
      }));
  rows.push_back(ToolRow(
      12, "freeze missile", [](World& w) { return AimRequest(1, w.ring[6].first, w.ring[6].second); },
      kToolStock,
      [](World& w) {
        EXPECT_EQ(w.T().Condition, kConditionFrozen);
        EXPECT_EQ(w.U().Condition, kConditionFrozen);  // the user stands in the square too
      }));
  rows.push_back(ToolRow(14, "invisibility potion", plain(0), kToolEcho,
                         [](World& w) { EXPECT_EQ(w.U().Condition, kConditionInvisible); }));

  // Skills.
  auto on = [](int skill) { return [skill](World&) { return SkillRequest(skill, kTarget, 0); }; };
  // Skill on a lot with target -1: which 0 selects lot A, anything else the bare lot C.
  auto lot = [](int skill, int which) {
    return [skill, which](World& w) { return SkillRequest(skill, -1, which == 0 ? w.A() : w.C()); };
  };
  // Building on lot A costs 500 - 440 = 60 points and 255 - 155 = 100 energy, and raises the
  // owner's count with the level.
  rows.push_back(SkillRow(0, "build", lot(0, 0), 60, [](World& w) {
    EXPECT_EQ(w.lotA.Level, 3);
    EXPECT_EQ(w.target.HouseLevels, 3);
    EXPECT_EQ(w.U().Points, 440);
    EXPECT_EQ(w.U().Energy, 155);
  }));
  rows.push_back(SkillRow(1, "demolish", lot(1, 0), 60, [](World& w) {
    EXPECT_EQ(w.lotA.Level, 1);
    EXPECT_EQ(w.target.HouseLevels, 1);
  }));
  // Seizing is free: the user's cash stays at 10000, unlike the land-purchase card.
  rows.push_back(SkillRow(2, "seize", lot(2, 0), 60, [](World& w) {
    EXPECT_EQ(w.lotA.Owner, kUser);
    EXPECT_EQ(w.user.LotsOwned, 2);
    EXPECT_EQ(w.U().Cash, 10000);
  }));
  rows.push_back(SkillRow(
      3, "trading halt", [](World& w) { return SkillRequest(3, -1, TradedCompany(w)); }, First{17, 2, '['},
      [](World& w) {
        // The halt lasts 72 hours and costs 500 - 380 = 120 points.
        EXPECT_EQ(w.game.Companies[1].SuspendHours, 72);
        EXPECT_EQ(w.U().Points, 380);
      }));
  rows.push_back(SkillRow(4, "rob", on(4), 60,
                          [](World& w) { EXPECT_TRUE(w.U().CardSlots[0] == 9 || w.U().ToolSlots[0] == 4); }));
  rows.push_back(SkillRow(5, "steal", on(5), 125, [](World& w) {
    EXPECT_EQ(w.T().Points, 20);
    // The user's points come back to 500 while the target loses 10, from 30 to 20.
    EXPECT_EQ(w.U().Points, 500 - 10 + 10);
  }));
  rows.push_back(SkillRow(6, "kidnap", on(6), 125, [](World& w) {
    EXPECT_EQ(w.T().Condition, kConditionFaint);
    // Kidnap stuns the target and pulls him within one column of the user.
    EXPECT_LE(std::abs(w.target.CellX - w.user.CellX), 1);
  }));
  rows.push_back(SkillRow(
      7, "pick up item",
      [](World& w) {
        // A mine of type 8 is placed on ring[20], and its Serial is the skill value. Afterwards
        // the user holds tool 8 and ItemList is empty.
        auto* mine = new cITEM(0, w.ring[20].first, w.ring[20].second, 0, 8, "mine");
        mine->Place(w.ring[20].first, w.ring[20].second, 8, 0, 0, 0, false);
        return SkillRequest(7, -1, mine->Serial);
      },
      60,
      [](World& w) {
        EXPECT_EQ(w.U().ToolSlots[0], 8);
        EXPECT_EQ(w.game.ItemList.Count(), 0u);
      }));
  rows.push_back(SkillRow(8, "road hog", on(8), 125, [](World& w) {
    EXPECT_EQ(w.T().Condition, kConditionRoadHog);
    EXPECT_EQ(w.T().ConditionEnd, 7);
  }));
  rows.push_back(SkillRow(
      9, "purify",
      [](World& w) {
        // A rogue condition is given to the target first, so purify has something to clear.
        w.target.StartRogue(5);
        return SkillRequest(9, kTarget, 0);
      },
      125, [](World& w) { EXPECT_EQ(w.T().Condition, kConditionNone); }));
  rows.push_back(SkillRow(10, "price rise", lot(10, 0), 60,
                          [](World& w) { EXPECT_TRUE(w.lotA.MarkFlags & cBUILDIN::kMarkFinesDoubled); }));
  rows.push_back(SkillRow(11, "alliance", on(11), 125, [](World& w) {
    EXPECT_EQ(w.T().JoinedTeamUntil, static_cast<int32_t>(w.game.Now() + 72000));
  }));
  rows.push_back(SkillRow(12, "seal", lot(12, 0), 60,
                          [](World& w) { EXPECT_TRUE(w.lotA.MarkFlags & cBUILDIN::kMarkSealed); }));
  // Stun length for each of skills 13..22, indexed by skill - 13. For example skill 14 ends at Now
  // + 600 + 9000, and every one of them moves the target off ring[6].
  const uint32_t knockDurations[] = {7000, 9000, 7000, 7000, 5000, 7000, 7000, 7000, 7000, 8000};
  for (int skill = 13; skill <= 22; ++skill) {
    const uint32_t duration = knockDurations[skill - 13];
    rows.push_back(SkillRow(skill, "stun with knock-back", on(skill), 125, [duration](World& w) {
      Fainted(600, duration)(w);
      EXPECT_NE(std::make_pair(w.target.CellX, w.target.CellY), w.ring[6]);
    }));
  }
  // Skills 23..26 by skill - 23; skill 24, for example, ends at Now + 600 + 30000.
  const uint32_t longStuns[] = {20000, 30000, 24000, 20000};
  for (int skill = 23; skill <= 26; ++skill) {
    rows.push_back(SkillRow(skill, "long stun", on(skill), 125, Fainted(600, longStuns[skill - 23])));
  }
  for (int skill : {27, 28}) {
    rows.push_back(SkillRow(
        skill, "god on the target",
        [skill](World& w) {
          // The wealth god is sent away first if shown, then put on ring[8] near the target, and
          // the target must end up carrying it.
          cNPC* god = w.game.Gods[kGodWealth];
          if (god->Shown) SendGodAway(god);
          EXPECT_EQ(PlaceGodOnCell(w.ring[8].first, w.ring[8].second, kGodWealth), 1);
          return SkillRequest(skill, kTarget, 0);
        },
        125, [](World& w) { EXPECT_EQ(w.T().God, kGodWealth); }));
  }
  rows.push_back(SkillRow(29, "invincible", on(29), 125, [](World& w) {
    EXPECT_EQ(w.T().Condition, kConditionInvincible);
    EXPECT_EQ(w.T().ConditionEnd, 5);
  }));
  for (int skill = 30; skill <= 33; ++skill) {
    rows.push_back(SkillRow(skill, "freeze", on(skill), 125, [](World& w) {
      EXPECT_EQ(w.T().Condition, kConditionFrozen);
      // Every freeze skill from 30 to 33 lasts 30000 ms after an 800 ms lead.
      EXPECT_EQ(w.T().ConditionEnd, static_cast<int32_t>(w.game.Now() + 800 + 30000));
    }));
  }
  for (int skill : {34, 35}) {
    rows.push_back(SkillRow(skill, "area freeze", on(skill), 125, [](World& w) {
      EXPECT_EQ(w.T().Condition, kConditionFrozen);
      // Seat 0 at ring[30] is out of reach of the area freeze, while the target two cells away is
      // frozen.
      EXPECT_EQ(w.game.Players[0]->PlayerBlock.Condition, kConditionNone);  // too far
      EXPECT_EQ(w.U().FramingPoints, 20);
    }));
  }
  rows.push_back(SkillRow(
      36, "invoke a god",
      [](World& w) {
        // The fortune god is put on ring[2], two cells from the user at ring[4], and this skill
        // names no target (-1).
        cNPC* god = w.game.Gods[kGodFortune];
        if (god->Shown) SendGodAway(god);
        EXPECT_EQ(PlaceGodOnCell(w.ring[2].first, w.ring[2].second, kGodFortune), 1);
        return SkillRequest(36, -1, 0);
      },
      125, [](World& w) { EXPECT_EQ(w.U().God, kGodFortune); }));
  // Flight and invisibility change the user, even though the request names the target seat.
  rows.push_back(
      SkillRow(38, "flight", on(38), 125, [](World& w) { EXPECT_EQ(w.U().Condition, kConditionFloating); }));
  rows.push_back(SkillRow(39, "invisibility", on(39), 125,
                          [](World& w) { EXPECT_EQ(w.U().Condition, kConditionInvisible); }));
  // Sleepwalk skills 40..43 by skill - 40; ConditionEnd is this plain count, for example 7 for
  // skill 40.
  const int32_t sleepCounts[] = {7, 5, 6, 6};
  for (int skill = 40; skill <= 43; ++skill) {
    rows.push_back(SkillRow(skill, "sleepwalk", on(skill), 125, [count = sleepCounts[skill - 40]](World& w) {
      EXPECT_EQ(w.T().Condition, kConditionSleepwalk);
      EXPECT_EQ(w.T().ConditionEnd, count);
    }));
  }
  rows.push_back(SkillRow(44, "gather", on(44), 60, [](World& w) {
    for (int seat : {0, 2, 3}) {
      const cPLAYER& player = *w.game.Players[seat];
      EXPECT_LE(std::abs(player.CellX - w.user.CellX), 10) << seat;
      // Each gathered player ends within 10 columns of the user and alone on his cell.
      EXPECT_EQ(CellPlayers(player.CellX, player.CellY), 1u) << seat;
    }
  }));
  rows.push_back(SkillRow(45, "blast away", on(45), 60, [](World& w) {
    EXPECT_EQ(w.T().Condition, kConditionFaint);
    // The distance is the larger of the column and row gaps, so a move of 4 on either axis passes.
    EXPECT_GE(std::max(std::abs(w.target.CellX - w.user.CellX), std::abs(w.target.CellY - w.user.CellY)), 4);
  }));
  // Value 60000 is passed as given; afterwards god 0 is not shown and the user's points rise from
  // 500 to 550.
  rows.push_back(SkillRow(
      46, "demon-refining pot", [](World&) { return SkillRequest(46, -1, 60000); }, 60,
      [](World& w) {
        EXPECT_EQ(w.game.Gods[0]->Shown, 0);
        EXPECT_EQ(w.U().Points, 550);
      }));
  return rows;
}

// Each row gets a freshly prepared game. The request is built after the item is in its slot, and
// the first record is checked before the row's own check runs.
TEST_F(ItemUseTest, EveryCardToolAndSkillOnce) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    World world = Prepare();
    Bytes request = row.use(world);
    const auto sent = Send(request);
    // ASSERT_FALSE returns from the whole test, so one silent row stops all the rows after it.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].kind, row.first.kind);
    EXPECT_EQ(sent[0].bytes[row.first.offset], row.first.code);
    row.check(world);
  }
  // The cards without a server rule and the charge skill send nothing and stay.
  for (const auto& [name, request] :
       {std::pair{"card 17", CardRequest(2, kTarget, 0)}, std::pair{"card 18", CardRequest(2, kTarget, 0)},
        std::pair{"skill 37", SkillRequest(37, kTarget, 0)}}) {
    SCOPED_TRACE(name);
    World world = Prepare();
    // name[5] is '7' only for "card 17", so that case holds card 17. "card 18" and "skill 37"
    // (whose index 5 is a space) both hold card 18 in slot 2.
    world.U().CardSlots[2] = name[5] == '7' ? 17 : 18;
    EXPECT_TRUE(Send(request).empty());
    // An item that does nothing stays in its slot and costs no energy.
    EXPECT_NE(world.U().CardSlots[2], -1);
    EXPECT_EQ(world.U().Energy, 255);
  }
}

// What the game holds that a use may change.
std::vector<uint8_t> Snapshot(const cGameState& game) {
  // Raw bytes of everything a use might change, compared whole, so any changed byte shows as a
  // difference.
  std::vector<uint8_t> bytes;
  auto add = [&bytes](const void* data, size_t size) {
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
  };
  for (const cPLAYER* player = game.PlayerList.Head(); player; player = player->Next()) {
    add(&player->PlayerBlock, sizeof(player->PlayerBlock));
    // Each selected int32 field is copied into the loop variable and its bytes are appended in
    // this fixed order.
    for (int32_t word : {player->CellX, player->CellY, player->Direction, player->Walking, player->StepsLeft,
                         player->ActionState, player->LotsOwned, player->HouseLevels})
      add(&word, sizeof(word));
  }
  for (const cBUILDIN* lot = game.LotList.Head(); lot; lot = lot->Next()) {
    for (int32_t word : {lot->Level, lot->Owner, lot->MarkFlags}) add(&word, sizeof(word));
  }
  // Items, timed effects and lot marks enter only as counts, not as contents.
  const size_t counts[] = {game.ItemList.Count(), game.TimedEffects.size(), game.LotMarks.size()};
  for (size_t count : counts) add(&count, sizeof(count));
  add(game.CardTable.data(), sizeof(game.CardTable));
  add(game.ToolTable.data(), sizeof(game.ToolTable));
  add(&game.PrizePool, sizeof(game.PrizePool));
  return bytes;
}

// A client that lies gets a refusal (or nothing) and the game does not change.
TEST_F(ItemUseTest, LyingClientChangesNothing) {
  struct Lie {
    const char* name;
    std::function<Bytes(World&)> request;
    // Two bytes when a reply is expected: the record kind, then its first byte.
    std::vector<uint8_t> answer;  // kind and first byte of the one record sent back; empty: nothing
  };
  const Lie lies[] = {
      {"withdraws more than his deposit",
       [](World&) { return std::move(Bytes(17).U8(0, 7).U8(1, kUser).U8(2, 1).I32(4, 2001)); },
       {}},
      {"deposits cash he does not have",
       [](World&) { return std::move(Bytes(17).U8(0, 7).U8(1, kUser).U8(2, 2).I32(4, 10001)); },
       {}},
      {"plays a card from an empty slot", [](World&) { return CardRequest(5, kTarget, 0); }, {}},
      {"plays card slot 14", [](World&) { return CardRequest(14, kTarget, 0); }, {}},
      {"aims a card at seat 12",
       [](World& w) {
         // Card 8 is put in the slot so the one wrong value is seat 12.
         w.U().CardSlots[2] = 8;
         return CardRequest(2, 12, 0);
       },
       {23, 71}},
      {"buys lot 99999 with a card",
       [](World& w) {
         w.U().CardSlots[2] = 2;
         return CardRequest(2, -1, 99999);
       },
       {23, 71}},
      {"buys his own lot with a card",
       [](World& w) {
         w.U().CardSlots[2] = 2;
         return CardRequest(2, -1, w.B());
       },
       {23, 71}},
      {"auctions a lot nobody owns with a card",
       [](World& w) {
         w.U().CardSlots[2] = 4;
         return CardRequest(2, -1, w.C(), 100);
       },
       {23, 71}},
      {"holds company 99 at its limit with a card",
       [](World& w) {
         w.U().CardSlots[2] = 19;
         return CardRequest(2, -1, 99);
       },
       {23, 71}},
      {"halts company -1 with a skill", [](World&) { return SkillRequest(3, -1, -1); }, {23, 61}},
      {"aims a skill at seat -5", [](World&) { return SkillRequest(8, -5, 0); }, {23, 61}},
      {"builds with a skill on lot -1", [](World&) { return SkillRequest(0, -1, -1); }, {23, 61}},
      {"uses a builder on a lot that cannot take a level",
       [](World& w) {
         // The target's level count is raised to 8 along with the lot, so the baseline snapshot
         // stays consistent; a builder on a level-8 lot must send nothing.
         w.U().ToolSlots[1] = 3;
         w.lotA.SetLevel(8);
         w.target.HouseLevels = 8;
         return ToolRequest(1, w.A());
       },
       {}},
      {"uses a tool from an empty slot", [](World&) { return ToolRequest(4, 0); }, {}},
      {"uses tool slot 200", [](World&) { return ToolRequest(200, 0); }, {}},
      {"rides a motorbike from hospital",
       [](World& w) {
         w.U().ToolSlots[1] = 0;
         w.U().Condition = kConditionHospital;
         return ToolRequest(1, 0);
       },
       {}},
      {"puts a teleporter off the board",
       [](World& w) {
         w.U().ToolSlots[1] = 5;
         return ToolRequest(1, CellPair(300, 2));
       },
       {}},
      {"sends a move from a stale position",
       [](World& w) {
         // A step slot is filled and the move's picture position is ring[2], not the user's cell
         // ring[4]. The answer is one kind-2 record whose first byte is the user seat.
         w.U().StepSlots[0] = 3;
         return std::move(Bytes(19)
                              .I16(8, static_cast<int16_t>(mapdoc::CellPictureX(w.ring[2].first)))
                              .I16(10, static_cast<int16_t>(mapdoc::CellPictureY(w.ring[2].second)))
                              .U8(14, kUser + 10)
                              .U8(15, 10)
                              .U8(16, 0)
                              .U8(17, 0xFF)
                              .U8(18, 0xFF));
       },
       {2, kUser}},
  };
  for (const Lie& lie : lies) {
    SCOPED_TRACE(lie.name);
    World world = Prepare();
    Bytes request = lie.request(world);
    // The snapshot is taken after the lie's setup, so the setup's own changes are part of the
    // baseline.
    const auto before = Snapshot(world.game);
    const auto sent = Send(request);
    EXPECT_EQ(Snapshot(world.game), before);
    // An empty answer means the server must send nothing at all.
    if (lie.answer.empty()) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, lie.answer[0]);
    EXPECT_EQ(sent[0].bytes[0], lie.answer[1]);
  }
  // The clock a client writes into a transaction is not believed: the server's arrival clock goes back.
  World world = Prepare();
  world.U().ToolSlots[1] = 0;
  // A motorbike use whose 32-bit clock field at byte 13 is set to 1 by the client.
  const auto sent = Send(ToolRequest(1, 0).I32(13, 1));
  ASSERT_EQ(sent.size(), 1u);
  int32_t clock = 0;
  // memcpy reads the 32-bit value from an arbitrary byte offset without an aligned load.
  std::memcpy(&clock, &sent[0].bytes[13], sizeof(clock));
  // The echoed record carries the server's Now(), not the 1 the client wrote.
  EXPECT_EQ(clock, static_cast<int32_t>(world.game.Now()));
}

}  // namespace
}  // namespace localserver
