// The board orders of tools and items as the server sends them, built byte by byte and taken through the
// world's receiver: each kind's changes to the characters, the items and the lots once its frame has played;
// the items' own orders handed over and finished; bad input that changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/net/receive_entries.h"
#include "client/players/board_event_lists.h"
#include "client/players/placement_events.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/tests/player_rules_fixture.h"
#include "client/world/game_world.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/game_records.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/placed_objects.h"

namespace {

using client::cBUILDIN;
using client::cITEM;
using client::cPLAYER;
using client::test::Big5;
using localserver::CellPair;
using localserver::PositionWord;
using namespace localserver;

constexpr int kUser = 1;  // seat 0 is the local one
constexpr int32_t kHospitalX = 30;
constexpr int32_t kHospitalY = 32;

std::vector<std::string> gNotices;

// A board of the player rules with seats 0 (local) and 1, a main hospital on the board and the notice lines
// caught.
class ItemEventsTest : public client::test::PlayerRulesTest {
 protected:
  ItemEventsTest() {
    Seated(0, 3, 3);
    Seated(kUser, 6, 6);
    world_.LocalPlayer = world_.SeatPlayers[0];
    world_.HospitalSpots = {{4, 4, 9}, {kHospitalX, kHospitalY, mapdoc::kSpotHospitalMain}};
    for (cPLAYER* player : {&Seat(0), &Seat(kUser)}) {
      for (int32_t& slot : player->Block.ToolSlots) slot = -1;
      for (int32_t& slot : player->Block.CardSlots) slot = -1;
      player->EnterCell();
    }
    gNotices.clear();
    client::gPlayerHooks.PostNotice = [](const char* text) { gNotices.emplace_back(text); };
  }

  cPLAYER& Seat(int seat) { return *world_.SeatPlayers[static_cast<size_t>(seat)]; }

  template <typename Record>
  void Send(const Record& record) {
    client::OnWorldMessage(static_cast<uint32_t>(Record::kKind), &record);
  }
  // One frame's event work: the board's object orders, the items, the characters.
  void Frame() {
    client::ObjectEventTick();
    client::TickBoardItems();
    client::UpdateCharacters();
  }
  // Frames until every order sent has played (at most a few).
  void PlayAll() {
    for (int frame = 0; frame < 4 && world_.PlayStep != world_.EventStamp; ++frame) Frame();
    EXPECT_EQ(world_.PlayStep, world_.EventStamp) << "an order did not finish";
  }

  cITEM* Item(uint32_t kind, int32_t x, int32_t y, int32_t seat = -1, uint32_t argument = 0) {
    auto* item = new cITEM(world_.Map->Grid.CellIndex(x, y), x, y, 0, kind, "Item", 0);
    EXPECT_TRUE(item->Start(x, y, kind, seat, argument, world_.Now() + 5000, 0));
    return item;
  }
  // A lot on cell (x, y) with a level and an owner (counted in the owner's holdings).
  cBUILDIN* Lot(int32_t x, int32_t y, uint32_t level, int32_t owner) {
    client::cZANDMAP& map = *world_.Map;
    const uint32_t index = map.ObjectCount++;
    auto lot = std::make_unique<cBUILDIN>(index, x, y, 0, level * 4, 1000, 100, 500, owner, "Lot", "Tip");
    cBUILDIN* placed = lot.get();
    map.Objects[index] = std::move(lot);
    map.Kinds[index] = mapdoc::kKindBuildin;
    map.MapSym[map.Grid.CellIndex(x, y)] = mapdoc::kKindBuildin << 11 | index;
    if (owner >= 0) client::CountLot(Seat(owner), *placed, 1);
    return placed;
  }
  uint32_t Standing(int32_t x, int32_t y) { return mapdoc::sMapSymCell{*world_.Map->SymAt(x, y)}.Players(); }
  uint32_t ItemsOn(int32_t x, int32_t y) { return mapdoc::sMapSymCell{*world_.Map->SymAt(x, y)}.Items(); }
  int32_t Id(const cITEM* item) { return static_cast<int32_t>(item->Id); }
  int16_t WireId(const cITEM* item) { return static_cast<int16_t>(item->Id - localserver::kItemSerialBase); }
  bool Exists(int32_t id) { return client::FindItem(static_cast<uint32_t>(id)) != nullptr; }

  sTransaction ToolUse(int slot, int32_t a, int32_t b, int32_t e) {
    return {2, static_cast<uint8_t>(kUser), static_cast<uint8_t>(slot), 0, a, b, 0, e};
  }
};

// Each tool use (kind 72 from a transaction of kind 2) on seat 1, not the local one: the tool leaves its
// slot and counts as used, and its effect starts.
TEST_F(ItemEventsTest, ToolUsesStartTheirEffects) {
  cBUILDIN* lot = Lot(10, 12, 2, 0);
  cBUILDIN* airport = Lot(20, 22, 0, -1);
  struct sCase {
    int32_t tool;
    std::function<sTransaction()> record;
    std::function<void()> check;
  };
  const int32_t end = static_cast<int32_t>(world_.Now()) + 1300;
  cPLAYER& user = Seat(kUser);
  const sCase cases[] = {
      {0, [&] { return ToolUse(3, 0, 0, 0); }, [&] { EXPECT_EQ(user.Block.Vehicle, kVehicleMotorbike); }},
      {1, [&] { return ToolUse(3, 0, 0, 0); }, [&] { EXPECT_EQ(user.Block.Vehicle, kVehicleCar); }},
      {2, [&] { return ToolUse(3, 0, 0, 0); },
       [&] {
         EXPECT_EQ(user.Block.Condition, kConditionConstruction);
         EXPECT_EQ(user.Block.ConditionEnd, world_.Tools[2].Duration);
       }},
      {3, [&] { return ToolUse(3, static_cast<int32_t>(lot->ObjectIndex), 0, end); },
       [&] {
         ASSERT_NE(world_.Items.List.Tail(), nullptr);
         EXPECT_EQ(world_.Items.List.Tail()->Kind, cITEM::kConstruction);
         EXPECT_EQ(lot->Level, 3u);
         EXPECT_EQ(Seat(0).HouseFloors, 3);
         ASSERT_EQ(gNotices.size(), 1u);
         EXPECT_EQ(gNotices[0], Big5("Seat 使用 建築工人，加蓋 Seat 所屬 Lot。"));
       }},
      {4, [&] { return ToolUse(3, PositionWord(12, 12, 1), 0, end); },
       [&] {
         const cITEM* sweeper = world_.Items.List.Tail();
         ASSERT_NE(sweeper, nullptr);
         EXPECT_EQ(sweeper->Kind, cITEM::kWalker);
         EXPECT_EQ(sweeper->Seat, kUser);
       }},
      {5, [&] { return ToolUse(3, CellPair(14, 14), CellPair(20, 20), end); },
       [&] {
         const cITEM* teleporter = world_.Items.List.Tail();
         ASSERT_NE(teleporter, nullptr);
         EXPECT_EQ(teleporter->Kind, cITEM::kTransfer);
         EXPECT_EQ(teleporter->X, 14);
         EXPECT_EQ(teleporter->Argument, static_cast<uint32_t>(CellPair(20, 20)));
         EXPECT_EQ(ItemsOn(14, 14), 1u);
       }},
      {6, [&] { return ToolUse(3, static_cast<int32_t>(airport->ObjectIndex), 0, end); },
       [&] {
         const cITEM* carrier = world_.Items.List.Tail();
         ASSERT_NE(carrier, nullptr);
         EXPECT_EQ(carrier->Kind, cITEM::kCarrier);
         EXPECT_EQ(user.Walk.RideState, client::sCharacterWalk::kMovedByItem);
         ASSERT_EQ(gNotices.size(), 1u);
         EXPECT_EQ(gNotices[0], Big5("Seat 使用 機票。"));
       }},
      {7, [&] { return ToolUse(3, CellPair(16, 16), 0, end); },
       [&] {
         EXPECT_EQ(world_.Items.List.Tail()->Kind, cITEM::kPlaced);
         EXPECT_EQ(ItemsOn(16, 16), 1u);
       }},
      {8, [&] { return ToolUse(3, CellPair(16, 16), 0, end); },
       [&] {
         EXPECT_EQ(world_.Items.List.Tail()->Kind, cITEM::kPlacedFacing);
         EXPECT_EQ(world_.Items.List.Tail()->Facing, user.Facing);
       }},
      {9, [&] { return ToolUse(3, CellPair(16, 16), 0, end); },
       [&] { EXPECT_EQ(world_.Items.List.Tail()->Kind, cITEM::kTimeBomb); }},
      {13, [&] { return ToolUse(3, PositionWord(12, 12, 2), 0, end); },
       [&] { EXPECT_EQ(world_.Items.List.Tail()->Kind, cITEM::kDog); }},
      {14, [&] { return ToolUse(3, 0, 0, 0); },
       [&] {
         EXPECT_EQ(user.Block.Condition, kConditionInvisible);
         ASSERT_EQ(gNotices.size(), 1u);
         EXPECT_EQ(gNotices[0], Big5("Seat 使用 隱形藥水，Seat 隱形。"));
       }},
      // The missiles act through kinds of their own: only the slot empties.
      {11, [&] { return ToolUse(3, CellPair(16, 16), 0, end); },
       [&] { EXPECT_EQ(world_.Items.List.Count(), 0u); }},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.tool);
    world_.Items.List.DestroyAll();
    gNotices.clear();
    user.Block.Condition = -1;
    user.Walk.RideState = client::sCharacterWalk::kOnFoot;
    user.Block.ToolSlots[3] = c.tool;
    const int32_t stock = world_.Tools[static_cast<size_t>(c.tool)].ShopStock;
    world_.Tools[static_cast<size_t>(c.tool)].ShopStock = 0;
    Send(c.record());
    PlayAll();
    EXPECT_EQ(user.Block.ToolSlots[3], -1);
    EXPECT_EQ(world_.Tools[static_cast<size_t>(c.tool)].ShopStock, 1) << "counted as used";
    world_.Tools[static_cast<size_t>(c.tool)].ShopStock = stock;
    c.check();
  }
}

// The local seat's own uses post no notice; with the game's no-consumption switch the tool stays.
TEST_F(ItemEventsTest, ToolUsesOfTheLocalSeatAndKeptTools) {
  world_.NoConsumption = 1;
  Seat(0).Block.ToolSlots[5] = 14;
  sTransaction use = ToolUse(5, 0, 0, 0);
  use.Seat = 0;
  Send(use);
  PlayAll();
  EXPECT_EQ(Seat(0).Block.ToolSlots[5], 14);
  EXPECT_EQ(Seat(0).Block.Condition, kConditionInvisible);
  EXPECT_TRUE(gNotices.empty());
}

// Stopped by a roadblock on its cell (78) or where it stands (101): the character takes the node's cell,
// facing and counters, stands, and the roadblock goes.
TEST_F(ItemEventsTest, RoadblocksStopTheCharacter) {
  cPLAYER& user = Seat(kUser);
  cITEM* roadblock = Item(cITEM::kPlaced, 8, 8);
  Send(sBoardOrder15{PositionWord(8, 8, 2), 3 << 16 | 17, Id(roadblock), kUser, kUser, 78});
  PlayAll();
  EXPECT_EQ(user.CellX, 8);
  EXPECT_EQ(user.CellY, 8);
  EXPECT_EQ(user.PixelX, mapdoc::CellPictureX(8));
  EXPECT_EQ(user.Facing, 2);
  EXPECT_EQ(user.Walk.Direction, 2);
  EXPECT_EQ(user.Block.Level, 3);
  EXPECT_EQ(user.Block.LevelSteps, 17);
  EXPECT_EQ(Standing(8, 8), 1u);
  EXPECT_EQ(Standing(6, 6), 0u);
  EXPECT_EQ(world_.Items.List.Count(), 0u);
  EXPECT_EQ(ItemsOn(8, 8), 0u);

  cITEM* second = Item(cITEM::kPlaced, 9, 11);
  const int32_t x = mapdoc::CellPictureX(9), y = mapdoc::CellPictureY(11);
  Send(sBoardOrder15{PositionWord(x, y, 0), 4 << 16 | 22, Id(second), kUser, kUser, 101});
  PlayAll();
  EXPECT_EQ(user.PixelX, x);
  EXPECT_EQ(user.CellX, 9);
  EXPECT_EQ(user.CellY, 11);
  EXPECT_EQ(user.Block.Level, 4);
  EXPECT_EQ(user.Block.LevelSteps, 22);
  EXPECT_EQ(user.Walk.Walking, 0);
  EXPECT_EQ(user.Walk.PoseRefresh, 1);
  EXPECT_EQ(world_.Items.List.Count(), 0u);
}

// A teleporter: the rider boards (79), is carried, and leaves it at its target (80), where it counts again.
TEST_F(ItemEventsTest, ARiderBoardsATeleporterAndLeavesItAtItsTarget) {
  cPLAYER& user = Seat(kUser);
  cITEM* teleporter = Item(cITEM::kTransfer, 6, 6, -1, static_cast<uint32_t>(CellPair(20, 20)));
  const int32_t id = Id(teleporter);
  const int32_t end = static_cast<int32_t>(world_.Now()) + 1800;
  Send(sBoardOrder15{PositionWord(6, 6, 1), Id(teleporter), end, kUser, 0, 79});
  PlayAll();
  EXPECT_EQ(user.Walk.RideState, client::sCharacterWalk::kRiding);
  EXPECT_EQ(user.Walk.RideItem, Id(teleporter));
  EXPECT_EQ(teleporter->Seat, kUser);
  EXPECT_EQ(teleporter->EndTime, world_.LocalTime(end));
  EXPECT_EQ(Standing(6, 6), 0u);
  Send(sBoardOrder2{static_cast<uint8_t>(kUser), 80});
  PlayAll();
  EXPECT_EQ(user.CellX, 20);
  EXPECT_EQ(user.CellY, 20);
  EXPECT_EQ(user.Walk.RideState, client::sCharacterWalk::kOnFoot);
  EXPECT_EQ(user.Walk.RideItem, 0);
  EXPECT_EQ(Standing(20, 20), 1u);
  EXPECT_FALSE(Exists(id));
}

// A dog carries a character off (81): the character faces the node's way, takes its counters and rides with
// the dog, off its cell, to be bitten at the walk's end into the hospital the node names until its time.
TEST_F(ItemEventsTest, ADogCarriesTheCharacterOff) {
  cPLAYER& user = Seat(kUser);
  user.Walk.Walking = 1;  // on its way, already off its cell
  user.LeaveCell();
  user.Walk.StepsLeft = 3;
  cITEM* dog = Item(cITEM::kDog, 6, 6, 0, 2u << 30);
  const int32_t end = static_cast<int32_t>(world_.Now()) + 30000;
  Send(sBoardOrder20{CellPair(kHospitalX, kHospitalY), Id(dog), end, 7 << 16 | 12, kUser, 3, 81, 255});
  PlayAll();
  EXPECT_EQ(user.Facing, 3);
  EXPECT_EQ(user.Block.Level, 7);
  EXPECT_EQ(user.Block.LevelSteps, 12);
  EXPECT_EQ(user.Walk.Walking, 0);
  EXPECT_EQ(user.Walk.Carried, 1);
  EXPECT_EQ(Standing(6, 6), 0u);
  EXPECT_EQ(dog->Bitten, kUser);
  EXPECT_EQ(dog->HospitalX, kHospitalX);
  EXPECT_EQ(dog->HospitalY, kHospitalY);
  EXPECT_EQ(dog->StayEnd, end);
}

// Mines: stepping on one (86) puts the character in a coma on its cell, the mine blowing up; its blast
// (87) throws another into a coma; the invincible and the angel's holder are spared the coma.
TEST_F(ItemEventsTest, MinesThrowIntoAComa) {
  cPLAYER& user = Seat(kUser);
  const struct {
    const char* what;
    int32_t condition;
    int32_t god;
    bool coma;
  } cases[] = {
      {"plain", -1, -1, true}, {"invincible", kConditionInvincible, -1, false}, {"angel", -1, 5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    user.Block.Condition = c.condition;
    user.Block.God = c.god;
    cITEM* mine = Item(cITEM::kPlacedFacing, 9, 9);
    const uint16_t wire = static_cast<uint16_t>(WireId(mine));
    const int32_t end = static_cast<int32_t>(world_.Now()) + 3000;
    Send(sBoardOrder20{PositionWord(9, 9, 3), 25, end, 4, kUser, static_cast<uint8_t>(wire & 0xFF), 86,
                       static_cast<uint8_t>(wire >> 8)});
    PlayAll();
    EXPECT_EQ(user.CellX, 9);
    EXPECT_EQ(user.Facing, 3);
    EXPECT_EQ(user.Block.LevelSteps, 25);
    EXPECT_EQ(user.Block.Level, 4);
    EXPECT_EQ(user.Walk.Seed, static_cast<uint32_t>(PositionWord(9, 9, 3)));
    EXPECT_EQ(mine->Life, 2) << "the mine blows up";
    EXPECT_EQ(ItemsOn(9, 9), 0u);
    if (c.coma) {
      EXPECT_EQ(user.Block.Condition, kConditionFaint);
      EXPECT_EQ(user.Block.ConditionEnd, static_cast<int32_t>(world_.LocalTime(end)));
    } else {
      EXPECT_EQ(user.Block.Condition, c.condition);
    }
    delete mine;
  }
  // The blast reaches the character of the second seat byte.
  cPLAYER& local = Seat(0);
  const int32_t end = static_cast<int32_t>(world_.Now()) + 4000;
  Send(sBoardOrder15{PositionWord(10, 8, 1), 5 | 30 << 16, end, kUser, 0, 87});
  PlayAll();
  EXPECT_EQ(local.CellX, 10);
  EXPECT_EQ(local.CellY, 8);
  EXPECT_EQ(local.Block.Level, 5);
  EXPECT_EQ(local.Block.LevelSteps, 30);
  EXPECT_EQ(local.Block.Condition, kConditionFaint);
  EXPECT_EQ(Standing(10, 8), 1u);
  EXPECT_EQ(Standing(3, 3), 0u);
}

// A carried bomb going off (88): the lots of the nine cells around lose their buildings and their owners
// the counts of them, the bomb blows up, a card and a tool are lost, and the carrier rides to the hospital
// the seed picks; a blast (89) sends another there too.
TEST_F(ItemEventsTest, BombBlastsRazeLotsAndSendToHospital) {
  cPLAYER& user = Seat(kUser);
  cBUILDIN* near = Lot(12, 10, 3, 0);
  cBUILDIN* park = Lot(11, 13, 10, 0);
  cBUILDIN* far = Lot(12, 16, 2, 0);
  cBUILDIN* empty = Lot(14, 12, 0, -1);
  cITEM* bomb = Item(cITEM::kTimeBomb, 6, 6, kUser, 0);
  bomb->AttachToPlayer(&user, world_.Now() + 100, 0, 0);
  user.Block.CardSlots[2] = 4;
  user.Block.ToolSlots[7] = 6;
  const int32_t release = static_cast<int32_t>(world_.Now()) + 20000;
  Send(sBoardOrder20{PositionWord(12, 12, 0), 11, release, 6, kUser, 0, 88, 0});
  PlayAll();
  EXPECT_EQ(near->Level, 0u);
  EXPECT_EQ(near->Owner, -1);
  EXPECT_EQ(park->Level, 0u);
  EXPECT_EQ(far->Level, 2u) << "three rows down is out of reach";
  EXPECT_EQ(empty->Owner, -1);
  EXPECT_EQ(Seat(0).HouseFloors, 2);
  EXPECT_EQ(Seat(0).Level10Count, 0);
  EXPECT_EQ(Seat(0).LotsOwned, 1);
  EXPECT_EQ(bomb->Life, 2);
  EXPECT_EQ(user.Block.Follower, -1);
  EXPECT_EQ(user.Block.CardSlots[2], -1);
  EXPECT_EQ(user.Block.ToolSlots[7], -1);
  EXPECT_EQ(user.Block.Level, 6);
  EXPECT_EQ(user.Block.LevelSteps, 11);
  EXPECT_EQ(user.Block.Condition, kConditionHospital);
  EXPECT_EQ(user.Block.ConditionEnd, static_cast<int32_t>(world_.LocalTime(release)));
  const cITEM* ambulance = world_.Items.List.Tail();
  ASSERT_NE(ambulance, nullptr);
  EXPECT_EQ(ambulance->Kind, cITEM::kAmbulance);
  EXPECT_EQ(ambulance->Argument, static_cast<uint32_t>(kHospitalX << 16 | kHospitalY));

  cPLAYER& local = Seat(0);
  Send(sBoardOrder15{PositionWord(5, 7, 2), 1 | 2 << 16, release, kUser, 0, 89});
  PlayAll();
  EXPECT_EQ(local.Block.Condition, kConditionHospital);
  EXPECT_EQ(local.Block.Level, 1);
  EXPECT_EQ(local.Block.LevelSteps, 2);
  EXPECT_EQ(local.Walk.Seed, static_cast<uint32_t>(PositionWord(5, 7, 2)));
}

// A spared carrier stays where the bomb went off, its seed the server's clock of the start.
TEST_F(ItemEventsTest, AnAngelsHolderStaysWhereItsBombWentOff) {
  cPLAYER& user = Seat(kUser);
  user.Block.God = 5;
  world_.SyncedTime = 4242;
  Send(sBoardOrder20{PositionWord(12, 12, 0), 11, 0, 6, kUser, 0, 88, 0});
  PlayAll();
  EXPECT_EQ(user.Block.Condition, -1);
  EXPECT_EQ(user.Walk.Seed, 4242u);
  EXPECT_EQ(user.CellX, 12);
  EXPECT_EQ(Standing(12, 12), 1u);
}

// Time bombs: picked up (90) the bomb follows with the node's end; stepping on another (91) removes that one
// and starts the carried one's time again; 104 (and 94) take the carried one away.
TEST_F(ItemEventsTest, TimeBombsFollowPassOnAndGo) {
  cPLAYER& user = Seat(kUser);
  cITEM* bomb = Item(cITEM::kTimeBomb, 6, 6);
  cITEM* other = Item(cITEM::kTimeBomb, 7, 7);
  const int32_t otherId = Id(other);
  const int32_t end = static_cast<int32_t>(world_.Now()) + 9000;
  Send(sBoardOrder8{end, WireId(bomb), kUser, 90});
  PlayAll();
  EXPECT_EQ(user.Block.Follower, Id(bomb));
  EXPECT_EQ(bomb->Seat, kUser);
  EXPECT_EQ(bomb->EndTime, world_.LocalTime(end));
  EXPECT_EQ(ItemsOn(6, 6), 0u);
  Send(sBoardOrder8{end + 3000, WireId(other), kUser, 91});
  PlayAll();
  EXPECT_FALSE(Exists(otherId));
  EXPECT_EQ(bomb->EndTime, world_.LocalTime(end + 3000));
  EXPECT_EQ(bomb->SecondsLeft, 12);
  for (uint8_t kind : {uint8_t{104}, uint8_t{94}}) {
    cITEM* carried = Item(cITEM::kTimeBomb, 6, 6);
    carried->AttachToPlayer(&user, world_.Now() + 500, 0, 0);
    const int32_t id = Id(carried);
    Send(sBoardOrder8{id, 0, kUser, kind});
    PlayAll();
    EXPECT_FALSE(Exists(id)) << int{kind};
    EXPECT_EQ(user.Block.Follower, -1);
  }
}

// A road hog leaves a roadblock (92); a dog's walk ends (82); items are disarmed (97) or blown up (98).
TEST_F(ItemEventsTest, ItemsLeftRemovedDisarmedAndBlownUp) {
  Send(sBoardOrder8{CellPair(15, 17), 0, kUser, 92});
  PlayAll();
  const cITEM* roadblock = world_.Items.List.Tail();
  ASSERT_NE(roadblock, nullptr);
  EXPECT_EQ(roadblock->Kind, cITEM::kPlaced);
  EXPECT_EQ(roadblock->X, 15);
  EXPECT_EQ(roadblock->Y, 17);
  EXPECT_EQ(roadblock->Seat, kUser);
  EXPECT_EQ(ItemsOn(15, 17), 1u);
  const int32_t dog = Id(Item(cITEM::kDog, 8, 8, kUser, 1u << 30));
  Send(sBoardOrder8{dog, 0, kUser, 82});
  PlayAll();
  EXPECT_FALSE(Exists(dog));
  // Without pictures to play, each effect ends the item at the next item pass.
  for (uint8_t kind : {uint8_t{97}, uint8_t{98}}) {
    cITEM* mine = Item(cITEM::kPlacedFacing, 9, 13);
    const int32_t id = Id(mine);
    Send(sBoardOrder8{id, 0, kUser, kind});
    PlayAll();
    EXPECT_EQ(mine->Life, 2) << int{kind};
    EXPECT_EQ(ItemsOn(9, 13), 0u);
    client::TickBoardItems();
    EXPECT_FALSE(Exists(id));
  }
}

// The items' own orders: a sweeper removes an item (21) and is used up (22), an item is removed (100); an
// order whose item is missing still lets the later orders play.
TEST_F(ItemEventsTest, ObjectOrdersAreHandedToTheirItems) {
  cITEM* sweeper = Item(cITEM::kWalker, 5, 5, kUser, 0);
  cITEM* mine = Item(cITEM::kPlacedFacing, 5, 7);
  cITEM* roadblock = Item(cITEM::kPlaced, 5, 9);
  const int32_t sweeperId = Id(sweeper), mineId = Id(mine), roadblockId = Id(roadblock);
  Send(sBoardOrder8{sweeperId << 16 | mineId, static_cast<int16_t>(5 * 256 + 7), 0, 21});
  Send(sBoardOrder8{59999, 0, 0, 100});  // no such item
  Send(sBoardOrder8{roadblockId, static_cast<int16_t>(5 * 256 + 9), 0, 100});
  Send(sBoardOrder8{sweeperId, 0, 0, 22});
  const int32_t first = world_.PlayStep;
  client::ObjectEventTick();
  EXPECT_EQ(world_.PlayStep, first) << "the sweeper's own event finishes the order";
  ASSERT_NE(sweeper->Events.ActiveHead(), nullptr);
  EXPECT_EQ(sweeper->Events.ActiveHead()->Step, first);
  client::TickBoardItems();
  EXPECT_EQ(world_.PlayStep, first + 1);
  EXPECT_FALSE(Exists(mineId));
  EXPECT_EQ(ItemsOn(5, 7), 0u);
  PlayAll();
  EXPECT_FALSE(Exists(roadblockId));
  EXPECT_FALSE(Exists(sweeperId));
  EXPECT_EQ(world_.Items.List.Count(), 0u);
  EXPECT_EQ(world_.ObjectEvents.ActiveHead(), nullptr);
}

// The hospital a seed picks: from index seed mod count on, the first main hospital, wrapping once; none on a
// board without one.
TEST_F(ItemEventsTest, HospitalCellsBySeed) {
  world_.HospitalSpots = {{2, 2, 9}, {3, 3, 14}, {4, 4, 9}, {5, 5, 14}};
  const struct {
    uint32_t seed;
    int32_t x;
  } cases[] = {{1, 3}, {2, 5}, {3, 5}, {4, 3}, {7, 5}};
  for (const auto& c : cases) {
    int32_t x = -1, y = -1;
    EXPECT_TRUE(client::FindHospitalCell(c.seed, &x, &y)) << c.seed;
    EXPECT_EQ(x, c.x) << c.seed;
    EXPECT_EQ(y, c.x) << c.seed;
  }
  world_.HospitalSpots = {{2, 2, 9}};
  int32_t x = -1, y = -1;
  EXPECT_FALSE(client::FindHospitalCell(5, &x, &y));
  EXPECT_EQ(x, -1);
}

// Bad input changes nothing: a tool slot outside the hand or an empty one, a lot or a cell past the map, an
// item that is not on the board, a seat from 12. Every order still finishes.
TEST_F(ItemEventsTest, BadOrdersChangeNothing) {
  cPLAYER& user = Seat(kUser);
  user.Block.ToolSlots[3] = 3;
  cITEM* kept = Item(cITEM::kPlaced, 20, 20);
  const struct {
    const char* what;
    std::function<void()> send;
  } cases[] = {
      {"tool slot 14", [&] { Send(ToolUse(14, 0, 0, 0)); }},
      {"tool slot 255", [&] { Send(ToolUse(255, 0, 0, 0)); }},
      {"empty slot", [&] { Send(ToolUse(4, 0, 0, 0)); }},
      {"builder on a lot past the map's", [&] { Send(ToolUse(3, 5000, 0, 0)); }},
      {"roadblock stop off the board",
       [&] {
         Send(sBoardOrder15{PositionWord(45, 9, 0), 0, Id(kept), kUser, 0, 78});
       }},
      {"mine off the board",
       [&] {
         Send(sBoardOrder20{PositionWord(9, 41, 0), 0, 0, 0, kUser, 0, 86, 0});
       }},
      {"blast off the board",
       [&] {
         Send(sBoardOrder20{PositionWord(41, 41, 0), 0, 0, 0, kUser, 0, 88, 0});
       }},
      {"stop at a pixel off the board",
       [&] {
         Send(sBoardOrder15{PositionWord(9000, 9, 0), 0, Id(kept), kUser, 0, 101});
       }},
      {"roadblock left off the board",
       [&] {
         Send(sBoardOrder8{CellPair(41, 3), 0, kUser, 92});
       }},
      {"board a missing item",
       [&] {
         Send(sBoardOrder15{0, 59998, 0, kUser, 0, 79});
       }},
      {"missing bomb picked up",
       [&] {
         Send(sBoardOrder8{0, 9998, kUser, 90});
       }},
      {"missing item disarmed",
       [&] {
         Send(sBoardOrder8{59998, 0, kUser, 97});
       }},
      {"missing item blown up",
       [&] {
         Send(sBoardOrder8{59998, 0, kUser, 98});
       }},
      {"carried off by no dog",
       [&] {
         Send(sBoardOrder20{CellPair(4, 4), Id(kept), 0, 0, kUser, 1, 81, 255});
       }},
      {"seat 12",
       [&] {
         Send(sBoardOrder15{PositionWord(8, 8, 2), 0, Id(kept), 12, 12, 78});
       }},
      {"seat 255",
       [&] {
         Send(sBoardOrder20{PositionWord(9, 9, 0), 0, 0, 0, 255, 0, 86, 0});
       }},
      {"object order for a missing item",
       [&] {
         Send(sBoardOrder8{59998 << 16 | Id(kept), 0, 0, 21});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const localserver::sPlayerBlock block = user.Block;
    const int32_t x = user.CellX, y = user.CellY, pixelX = user.PixelX, facing = user.Facing;
    const uint32_t items = world_.Items.List.Count();
    const std::vector<uint32_t> sym = world_.Map->MapSym;
    c.send();
    PlayAll();
    EXPECT_EQ(std::memcmp(&block, &user.Block, sizeof block), 0);
    EXPECT_EQ(user.CellX, x);
    EXPECT_EQ(user.CellY, y);
    EXPECT_EQ(user.PixelX, pixelX);
    EXPECT_EQ(user.Facing, facing);
    EXPECT_EQ(world_.Items.List.Count(), items);
    EXPECT_TRUE(Exists(Id(kept)));
    EXPECT_EQ(world_.Map->MapSym, sym);
    EXPECT_TRUE(gNotices.empty());
  }
}

}  // namespace
