// Board items and NPCs: the clock arithmetic of the items' animations, walkers on the roads, rides and
// carriers, the time bomb, construction, effects, pending events and refused starts; NPCs shown, held and
// hidden with their queues; and the player record's picture.
#include "client/board/board_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "board_fixture.h"
#include "client/app/game_hooks.h"
#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/board/cell_label.h"
#include "client/board/item_hooks.h"
#include "client/board/item_timing.h"
#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/players/player.h"
#include "client/saves/save_slot.h"
#include "client_fixture.h"
#include "engine/banks/bank_read.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "mapdoc/map_cells.h"
#include "platform/clock.h"

namespace {

using client::cITEM;
namespace fs = std::filesystem;

// The side a walker turns to, from the rule: left (+3) when the bit is set, else right (+1).
uint32_t TurnOf(uint32_t direction, uint32_t cell) {
  // (d + cell) x 48131 + 24892 is taken modulo 2^32, and only bit 16 decides. For direction 0 on
  // cell 0 the sum is 24892, with the bit clear, so the turn is 1; for direction 1 it is 73023,
  // with the bit set, so the turn is 3.
  return (((direction + cell) * 48131u + 24892u) & 0x10000u) ? 3 : 1;
}

TEST(ItemTiming, TimedAnimationFrames) {
  struct Case {
    uint32_t frames;
    int64_t msLeft;
    uint32_t frame;
  };
  // 350 ms or more left gives frame 0, 349 and 250 give frame 1, and 150 gives frame 2. From 149
  // down to past the end the result is the last frame, 3, and with no frames it is 0.
  const Case cases[] = {
      {4, 1000, 0}, {4, 400, 0}, {4, 350, 0}, {4, 349, 1}, {4, 250, 1},
      {4, 149, 3},  {4, 150, 2}, {4, 0, 3},   {4, -50, 3}, {0, 100, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(client::TimedAnimationFrame(c.frames, c.msLeft), c.frame) << c.frames << " " << c.msLeft;
  }
}

TEST(ItemTiming, BombSecondsAndRideTimes) {
  const uint32_t now = 50000;
  const struct {
    uint32_t left;
    int32_t seconds;
  } bombs[] = {{900, 0}, {1000, 0}, {1001, 1}, {2999, 2}, {0, 0}};
  for (const auto& b : bombs) EXPECT_EQ(client::BombSecondsLeft(now + b.left, now), b.seconds) << b.left;
  EXPECT_EQ(client::BombSecondsLeft(now - 5000, now), 0);

  const client::sRideTimes ride = client::RideTimes(now);
  EXPECT_EQ(ride.Arrival, now + 1000);
  EXPECT_EQ(ride.End, now + 2000);
  // Before arrival the offset is -160 plus the ms still to go times 160 over the 1000 ms half. 500
  // to go gives -160 + 80 = -80, while 1 to go adds 160 / 1000, which truncates to 0. At arrival
  // it is +160, and it is back to 0 at the end.
  EXPECT_EQ(client::RideOffset(ride, now), 0);
  EXPECT_EQ(client::RideOffset(ride, now + 500), -80);
  EXPECT_EQ(client::RideOffset(ride, now + 999), -160 + 1 * 160 / 1000);
  EXPECT_EQ(client::RideOffset(ride, now + 1000), 160);
  EXPECT_EQ(client::RideOffset(ride, now + 2000), 0);

  // late + 2000 would pass 0xFFFFFFFF, so the ride collapses: arrival 0, an end one ms after the
  // start and a half of 1 ms, with offset 0 at the start.
  const uint32_t late = 0xFFFFFFFFu - 1500;
  const client::sRideTimes wrapped = client::RideTimes(late);
  EXPECT_EQ(wrapped.Arrival, 0u);
  EXPECT_EQ(wrapped.End, late + 1);
  EXPECT_EQ(client::RideHalf(wrapped), 1u);
  EXPECT_EQ(client::RideOffset(wrapped, late), 0);

  // A carrier end already past moves to one ms after now, while a future end stays. The switch is
  // 2000 ms before the end, held at 0 when the end is under 2000, as 1500 shows.
  EXPECT_EQ(client::CarrierEnd(now - 10, now), now + 1);
  EXPECT_EQ(client::CarrierEnd(now + 5000, now), now + 5000);
  EXPECT_EQ(client::CarrierSwitch(now + 5000), now + 3000);
  EXPECT_EQ(client::CarrierSwitch(1500), 0u);
}

TEST(ItemTiming, WalkersTurnAndPassOverTheWayBackOnce) {
  // Every cell from 0 to 63 with every direction is checked, so both turn sides of the rule come
  // up.
  for (uint32_t cell = 0; cell < 64; ++cell) {
    for (uint32_t d = 0; d < 4; ++d) {
      const uint32_t turn = TurnOf(d, cell);
      const uint32_t reverse = (d + 2) & 3;
      const uint32_t first = (d + turn) & 3;
      // beyond is d + 3 x turn. With turn 1 that is d + 3, and with turn 3 it is d + 9, the same
      // as d + 1 modulo 4, so first and beyond are the two sides and are never straight on or
      // back.
      const uint32_t beyond = (d + 3 * turn) & 3;
      // Straight on when allowed.
      EXPECT_EQ(client::WalkDirection(d, cell, 1u << d | 1u << reverse), d);
      // The first side comes before the way back.
      EXPECT_EQ(client::WalkDirection(d, cell, 1u << first | 1u << beyond), first);
      // The way back is passed over once, even when allowed, for a direction beyond it.
      EXPECT_EQ(client::WalkDirection(d, cell, 1u << reverse | 1u << beyond), beyond);
      // A dead end sends the walker back; so does a cell that allows nothing.
      EXPECT_EQ(client::WalkDirection(d, cell, 1u << reverse), reverse);
      EXPECT_EQ(client::WalkDirection(d, cell, 0), reverse);
    }
  }
}

// A world with a 20 x 20 map of plain ground, the sample theme, the event and NPC animation banks and a
// board task, on a clock of the test's.
class BoardItemTest : public client::test::cClientTest {
 protected:
  // clock_ is declared first, so the virtual clock stands at 100000 before the board folder and
  // its world exist. The board task is a bare task with no callbacks that only holds the layers
  // the items and lots get.
  BoardItemTest() : clock_(100000), board_("board_item_test") {
    client::ResetShellState();
    board_.OpenSampleTheme();
    world().Map = client::test::PlainMap(20, 20);
    const fs::path data = fs::path(ZANDOR_BINARY_DIR) / "data" / "PicData" / "ManData";
    eventBank_ = std::make_unique<engine::cBANKREAD>((data / "EventAnim.qrx").c_str());
    npcBank_ = std::make_unique<engine::cBANKREAD>((data / "NPCAnim.qrx").c_str());
    client::gEventAnimBank = eventBank_.get();
    client::gNpcAnimBank = npcBank_.get();
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
    client::gBoardTask = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  // The world is reset while the banks and the board task still exist. gBoardTask is cleared
  // before list_ frees the task it points to, and the game hooks are installed again as the board
  // folder's constructor left them.
  ~BoardItemTest() override {
    world().Reset();
    client::ResetGameHooks();
    client::InstallGameHooks();
    client::gEventAnimBank = nullptr;
    client::gNpcAnimBank = nullptr;
    client::gBoardTask = nullptr;
    list_.reset();
    client::ResetShellState();
  }

  client::cGameWorld& world() { return board_.world(); }
  uint32_t Now() { return world().Now(); }
  // A road cell whose exits are the direction bits given.
  void Road(int32_t x, int32_t y, uint32_t exits) {
    // The exit bits sit from bit 12 upward beside the road bit, and the cell's previous value is
    // replaced, not merged.
    world().Map->MapData[world().Map->Grid.CellIndex(x, y)] = mapdoc::sMapDataCell::kRoadBit | exits << 12;
  }
  uint32_t Sym(int32_t x, int32_t y) { return *world().Map->SymAt(x, y); }
  // Condition and Follower of -1 leave the player free and carrying nothing. SeatPlayers holds it
  // under its seat, where the items started for that seat meet it.
  client::cPLAYER* Seated(int seat, int32_t x, int32_t y) {
    auto* player = new client::cPLAYER(0, x, y, 0, 0, "Seat");
    player->Seat = seat;
    player->Block.Condition = -1;
    player->Block.Follower = -1;
    world().SeatPlayers[static_cast<size_t>(seat)] = player;
    return player;
  }
  // A lot on cell (x, y), empty, with its building layer placed.
  client::cBUILDIN* Lot(int32_t x, int32_t y, uint32_t facing) {
    client::cZANDMAP& map = *world().Map;
    // The next free object index becomes the lot's. The cell's symbol word then carries the
    // building kind shifted left by 11, with that index in the low bits.
    const uint32_t index = map.ObjectCount++;
    map.Objects[index] = std::make_unique<client::cBUILDIN>(index, x, y, 0, 0, 100, 10, 50, -1, "Lot", "");
    map.Kinds[index] = mapdoc::kKindBuildin;
    map.MapSym[map.Grid.CellIndex(x, y)] = mapdoc::kKindBuildin << 11 | index;
    auto* lot = static_cast<client::cBUILDIN*>(map.Objects[index].get());
    lot->Facing = facing;
    // The layer comes first so that SetLevel(0) and PlaceLayer have one to set. The layer-order
    // tests compare items against it.
    lot->SetLayer(client::gBoardTask->NewLayer());
    lot->SetLevel(0);
    lot->PlaceLayer();
    return lot;
  }
  // Where a layer stands in the board task, back to front; -1 when absent.
  static int Position(const engine::cLAYER* layer) {
    // Layers are counted from FirstLayer, so a higher position is drawn later, in front.
    int at = 0;
    for (const engine::cLAYER* l = client::gBoardTask->FirstLayer; l; l = l->Next, ++at) {
      if (l == layer) return at;
    }
    return -1;
  }
  cITEM* Started(int32_t x, int32_t y, uint32_t kind, int32_t seat, uint32_t argument, uint32_t msAhead) {
    auto* item = new cITEM(0, 0, 0, 0, 0, nullptr, 0);
    // The time passed to Start is Now() plus msAhead. A refused start fails the test, but the item
    // is still returned.
    EXPECT_TRUE(item->Start(x, y, kind, seat, argument, Now() + msAhead, 0)) << kind;
    return item;
  }

  platform::VirtualClock clock_;
  client::test::cBoardFolder board_;
  std::unique_ptr<engine::cBANKREAD> eventBank_;
  std::unique_ptr<engine::cBANKREAD> npcBank_;
  std::unique_ptr<engine::cTASKLIST> list_;
};

TEST_F(BoardItemTest, WalkerFollowsTheRoadByTheClock) {
  for (int32_t i = 2; i <= 12; ++i) Road(i, i, 1u << mapdoc::kDirDownRight);
  cITEM* walker = Started(2, 2, cITEM::kWalker, 0, 1u << 30, 8000);
  EXPECT_EQ(walker->Facing, 1);
  ASSERT_NE(walker->Picture.List(), nullptr);
  // Eight cells for 8000 ms: the walker covers one cell, 80 px, each second.
  EXPECT_EQ(walker->CellsLeft, 8);
  clock_.Advance(4500);  // 360 of 640 px: four cells and 40 px into the fifth
  walker->Tick();
  EXPECT_EQ(walker->X, 6);
  EXPECT_EQ(walker->Y, 6);
  EXPECT_EQ(walker->PixelX, mapdoc::CellPictureX(6) + 40);
  // Down-right moves half as far in y as in x: 40 px across and 20 px down.
  EXPECT_EQ(walker->PixelY, mapdoc::CellPictureY(6) + 20);
  EXPECT_EQ(walker->Layer->X, walker->PixelX);
  clock_.Advance(100000);  // a slow frame: the whole rest of the way at once
  walker->Tick();
  // Eight cells on from x 2 end at x 10, and the finished walker's layer is hidden.
  EXPECT_EQ(walker->X, 10);
  EXPECT_EQ(walker->CellsLeft, 0);
  EXPECT_TRUE(walker->Layer->State & engine::kLayerHidden);
}

// A walker saved halfway and loaded a minute later goes on at its pace from the cell it had reached: where
// an unsaved walker stands after the same time, the loaded one stands.
TEST_F(BoardItemTest, AWalkerLoadedHalfwayGoesOnAtItsPace) {
  for (int32_t i = 2; i <= 12; ++i) Road(i, i, 1u << mapdoc::kDirDownRight);
  world().RoomData.SeatCount = 1;
  std::snprintf(world().RoomData.MapFile, sizeof world().RoomData.MapFile, "Plain.ymd");
  cITEM* walker = Started(2, 2, cITEM::kWalker, 0, 1u << 30, 8000);
  // Three seconds take the walker from x 2 to x 5 before the slot is written.
  clock_.Advance(3000);
  walker->Tick();
  ASSERT_EQ(walker->X, 5);
  ASSERT_TRUE(client::WriteSaveSlot(4));
  // The unsaved walker's state 1500 ms after the save is the reference.
  clock_.Advance(1500);
  walker->Tick();
  const int32_t x = walker->X, pixelX = walker->PixelX, cellsLeft = walker->CellsLeft;
  // Deleting it leaves the list to hold only what the load brings back.
  delete walker;
  // The load comes 60000 ms after the save, and the loaded walker then gets 1500 ms, as the
  // unsaved one did. The minute spent saved must therefore not count toward its walk.
  clock_.Advance(60000 - 1500);
  ASSERT_EQ(client::LoadSaveSlot(4), 1) << client::LastSlotError();
  walker = world().Items.List.Head();
  ASSERT_NE(walker, nullptr);
  clock_.Advance(1500);
  walker->Tick();
  EXPECT_EQ(walker->X, x);
  EXPECT_EQ(walker->PixelX, pixelX);
  EXPECT_EQ(walker->CellsLeft, cellsLeft);
}

TEST_F(BoardItemTest, DeadEndWalkerGoesBackTheWayItCame) {
  Road(4, 4, 1u << mapdoc::kDirDownRight);
  Road(5, 5, 1u << mapdoc::kDirUpLeft);  // the way back only
  cITEM* walker = Started(4, 4, cITEM::kWalker, 0, 1u << 30, 8000);
  clock_.Advance(1000);
  walker->Tick();
  // At one cell per second, the dead end at (5, 5) allows only the way back. The walker turns from
  // facing 1 to 3 and returns, spending two cells of its eight.
  EXPECT_EQ(walker->X, 5);
  EXPECT_EQ(walker->Facing, 3);
  clock_.Advance(1000);
  walker->Tick();
  EXPECT_EQ(walker->X, 4);
  EXPECT_EQ(walker->Facing, 1);
  EXPECT_EQ(walker->CellsLeft, 6);
}

TEST_F(BoardItemTest, DogTakesItsPicturesFromTheNpcBankAndEndsAfterItsWalk) {
  for (int32_t i = 2; i <= 12; ++i) Road(i, i, 1u << mapdoc::kDirDownRight);
  int bites = 0;
  // A static pointer lets the captureless hook reach this test's counter.
  static int* biteCount;
  biteCount = &bites;
  client::gItemHooks.DogBite = [](cITEM*) { ++*biteCount; };
  cITEM* dog = Started(2, 2, cITEM::kDog, 3, 1u << 30, 800);
  ASSERT_NE(dog->Picture.List(), nullptr);
  clock_.Advance(900);
  engine::cPICLINK* list = dog->Picture.List();
  // 900 ms passes the 800 ms walk, and putting the current frame on the last makes the pictures
  // look played out. One pass then bites once and removes the dog.
  list->CurFrame = list->LastFrame;
  client::TickBoardItems();
  EXPECT_EQ(bites, 1);
  EXPECT_EQ(world().Items.List.Count(), 0u);
}

TEST_F(BoardItemTest, TimeBombFollowsItsPlayerAndCountsWholeSecondsLeft) {
  client::cPLAYER* player = Seated(2, 6, 6);
  player->Facing = 2;
  cITEM* bomb = Started(6, 6, cITEM::kTimeBomb, 2, 2, 0);
  // Started on the cell with no time ahead, the bomb first counts as an item of that cell.
  EXPECT_EQ(mapdoc::sMapSymCell{Sym(6, 6)}.Items(), 1u);
  ASSERT_NE(bomb->Picture.List(), nullptr);
  EXPECT_EQ(bomb->Picture.List()->FrameTime, 1200u);
  const uint32_t end = Now() + 5000;
  // Attached to its player, the bomb becomes the player's follower and leaves the cell's count.
  bomb->AttachToPlayer(player, end, 0, 0);
  EXPECT_EQ(player->Block.Follower, static_cast<int32_t>(bomb->Id));
  EXPECT_EQ(mapdoc::sMapSymCell{Sym(6, 6)}.Items(), 0u);
  EXPECT_EQ(bomb->SecondsLeft, 5);
  // 5000 - 1500 leaves 1500 ms, which reads 1; 600 ms more leaves 900, which reads 0.
  clock_.Advance(5000 - 1500);
  bomb->Tick();
  EXPECT_EQ(bomb->SecondsLeft, 1);
  clock_.Advance(600);  // 900 ms left
  bomb->Tick();
  EXPECT_EQ(bomb->SecondsLeft, 0);
  // The carried bomb stands 40 px right of and 27 px above its player.
  EXPECT_EQ(bomb->PixelX, player->PixelX + 40);
  EXPECT_EQ(bomb->PixelY, player->PixelY - 27);
  // Exploding releases the player's follower slot.
  bomb->Explode(0);
  EXPECT_EQ(player->Block.Follower, -1);
  EXPECT_EQ(bomb->Life, 2);
}

// An item caught in an effect comes back from a saved game with its look: a bomb carried with its
// countdown, a bomb exploding on its player or on its cell, a disarm and a dog's catch at the frame their
// pictures had reached.
TEST_F(BoardItemTest, AnItemCaughtInAnEffectComesBackFromASavedGameWithItsLook) {
  struct sCase {
    const char* Name;
    uint32_t Kind;
    // Captureless lambdas convert to this function pointer, so each case carries its own effect.
    void (*Effect)(cITEM& item, client::cPLAYER& player, uint32_t end);
  };
  const sCase cases[] = {
      {"a carried bomb", cITEM::kTimeBomb,
       [](cITEM& item, client::cPLAYER& player, uint32_t end) { item.AttachToPlayer(&player, end, 0, 0); }},
      {"a bomb exploding on its player", cITEM::kTimeBomb,
       [](cITEM& item, client::cPLAYER& player, uint32_t end) {
         item.AttachToPlayer(&player, end, 0, 0);
         item.Explode(0);
       }},
      {"a bomb exploding on its cell", cITEM::kTimeBomb,
       [](cITEM& item, client::cPLAYER&, uint32_t) { item.ExplodeOnCell(0); }},
      {"a disarm", cITEM::kPlacedFacing, [](cITEM& item, client::cPLAYER&, uint32_t) { item.ShowDisarm(0); }},
      {"a dog's catch", cITEM::kDog,
       [](cITEM& item, client::cPLAYER& player, uint32_t) { item.CatchPlayer(6, 6, &player, 0, 0); }},
  };
  client::cPLAYER* player = Seated(2, 6, 6);
  Road(6, 6, 1u << mapdoc::kDirUpRight | 1u << mapdoc::kDirDownLeft);
  world().RoomData.SeatCount = 3;
  std::snprintf(world().RoomData.MapFile, sizeof world().RoomData.MapFile, "Plain.ymd");
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.Name);
    while (cITEM* item = world().Items.List.Head()) delete item;
    player->Block.Follower = -1;
    cITEM* item = Started(6, 6, c.Kind, 2, 2, 8000);
    c.Effect(*item, *player, Now() + 8000);
    engine::cPICLINK* list = item->Picture.List();
    ASSERT_NE(list, nullptr);
    // For an item at Life 2 the frame is moved two past the first, or to the last if that is
    // nearer. The load must then restore a frame other than the start.
    if (item->Life == 2) list->CurFrame = std::min(list->LastFrame, list->FirstFrame + 2);
    const uint32_t frames = list->FrameCount, frame = list->CurFrame, id = item->Id;
    const int32_t follower = player->Block.Follower;
    // A label counts only when it exists and is not hidden.
    const bool labelled = item->LabelLayer && !(item->LabelLayer->State & engine::kLayerHidden);
    const uint8_t life = item->Life;
    const int32_t seconds = item->SecondsLeft;
    ASSERT_TRUE(client::WriteSaveSlot(4));
    // The saved item and the follower link are removed, so whatever matches after the load came
    // from the slot.
    delete item;
    player->Block.Follower = -1;
    clock_.Advance(1000);
    ASSERT_EQ(client::LoadSaveSlot(4), 1) << client::LastSlotError();
    item = world().Items.List.Head();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Id, id);
    EXPECT_EQ(item->Life, life);
    ASSERT_NE(item->Picture.List(), nullptr);
    EXPECT_EQ(item->Picture.List()->FrameCount, frames);
    EXPECT_EQ(item->Picture.List()->CurFrame, frame);
    EXPECT_EQ(player->Block.Follower, follower);
    EXPECT_EQ(item->LabelLayer && !(item->LabelLayer->State & engine::kLayerHidden), labelled);
    EXPECT_EQ(item->SecondsLeft, seconds);
  }
}

// A dog's catch still showing after its player left the hospital comes back with its look over the player
// as saved: the player is not caught again (no condition, standing, its walk counter kept).
TEST_F(BoardItemTest, ADogsCatchShownAgainAfterALoadLeavesItsFormerCatchAsSaved) {
  client::cPLAYER* player = Seated(2, 6, 6);
  Road(6, 6, 1u << mapdoc::kDirUpRight | 1u << mapdoc::kDirDownLeft);
  world().RoomData.SeatCount = 3;
  std::snprintf(world().RoomData.MapFile, sizeof world().RoomData.MapFile, "Plain.ymd");
  cITEM* dog = Started(6, 6, cITEM::kDog, 2, 2, 8000);
  dog->CatchPlayer(6, 6, player, 0, 0);
  // Discharged while the catch still plays: standing, walking on.
  player->Block.Condition = localserver::kConditionNone;
  player->BodyState = client::cPLAYER::kAtRest;
  player->WalkCounter = 3;
  ASSERT_EQ(dog->Life, 2);
  // The catch is still at Life 2 when the slot is written.
  ASSERT_TRUE(client::WriteSaveSlot(4));
  clock_.Advance(1000);
  ASSERT_EQ(client::LoadSaveSlot(4), 1) << client::LastSlotError();
  cITEM* item = world().Items.List.Head();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Life, 2);
  EXPECT_EQ(player->Block.Condition, localserver::kConditionNone);
  EXPECT_EQ(player->BodyState, client::cPLAYER::kAtRest);
  EXPECT_EQ(player->WalkCounter, 3);
}

// An item whose end waits on its pictures, saved while they play and loaded a minute later, ends as long
// after the load as the unsaved item did after the save: a walking dog bites, a catch, a disarm and an
// explosion play out. Each frame the board draws the item's pictures (which is when they advance), then runs
// the items' pass.
TEST_F(BoardItemTest, AnItemWhosePicturesPlayWhenSavedEndsAfterALoadWhenTheUnsavedOneDid) {
  struct sCase {
    const char* Name;
    uint32_t Kind;
    uint32_t WalkMs;
    void (*Effect)(cITEM& item, client::cPLAYER& player);
    uint32_t SaveAfterMs;
  };
  const sCase cases[] = {
      {"a dog in its walk", cITEM::kDog, 1000, [](cITEM&, client::cPLAYER&) {}, 430},
      {"a dog at its walk's end", cITEM::kDog, 300, [](cITEM&, client::cPLAYER&) {}, 320},
      {"a dog's catch", cITEM::kDog, 8000,
       [](cITEM& item, client::cPLAYER& player) { item.CatchPlayer(6, 6, &player, 0, 0); }, 250},
      {"a disarm", cITEM::kPlacedFacing, 8000, [](cITEM& item, client::cPLAYER&) { item.ShowDisarm(0); },
       190},
      {"a bomb exploding on its cell", cITEM::kTimeBomb, 8000,
       [](cITEM& item, client::cPLAYER&) { item.ExplodeOnCell(0); }, 330},
  };
  // Each frame is 20 ms, so all times below count in steps of 20.
  constexpr uint32_t kFrameMs = 20;
  static int bites;
  // bites is never reset; playOut counts only what it adds.
  client::gItemHooks.DogBite = [](cITEM*) { ++bites; };
  client::cPLAYER* player = Seated(2, 6, 6);
  for (int32_t i = 2; i <= 14; ++i) Road(i, i, 1u << mapdoc::kDirDownRight | 1u << mapdoc::kDirUpLeft);
  world().RoomData.SeatCount = 3;
  std::snprintf(world().RoomData.MapFile, sizeof world().RoomData.MapFile, "Plain.ymd");
  // Frames until the item has left the board: the ms they took and the bites on the way.
  const auto playOut = [this](int* bitten) {
    const int before = bites;
    uint32_t ms = 0;
    for (; world().Items.List.Count() > 0 && ms < 60000; ms += kFrameMs) {
      clock_.Advance(kFrameMs);
      for (cITEM* item = world().Items.List.Head(); item; item = item->Next())
        if (engine::cPICLINK* list = item->Picture.List()) list->GetFrame();
      client::TickBoardItems();
    }
    *bitten = bites - before;
    return ms;
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.Name);
    while (cITEM* item = world().Items.List.Head()) delete item;
    player->Block.Follower = -1;
    cITEM* item = Started(4, 4, c.Kind, 2, 1u << 30, c.WalkMs);
    c.Effect(*item, *player);
    // The item plays for SaveAfterMs in the same frames and must not end before the save.
    for (uint32_t ms = 0; ms < c.SaveAfterMs; ms += kFrameMs) {
      clock_.Advance(kFrameMs);
      ASSERT_NE(item->Picture.List(), nullptr);
      item->Picture.List()->GetFrame();
      item->Tick();
      ASSERT_FALSE(item->Ended());
    }
    ASSERT_TRUE(client::WriteSaveSlot(4));
    // The unsaved item, played out right after the save, sets the time and the bites the loaded
    // one must match. It must finish within the cap.
    int unsavedBites = 0;
    const uint32_t unsaved = playOut(&unsavedBites);
    ASSERT_LT(unsaved, 60000u);
    // A minute passes before the load, and it must not shift when the loaded item ends.
    clock_.Advance(60000);
    ASSERT_EQ(client::LoadSaveSlot(4), 1) << client::LastSlotError();
    int loadedBites = 0;
    EXPECT_EQ(playOut(&loadedBites), unsaved);
    EXPECT_EQ(loadedBites, unsavedBites);
  }
}

TEST_F(BoardItemTest, RidesArriveAfterASecondAndEndAfterTwo) {
  static int arrivals;
  arrivals = 0;
  client::gItemHooks.RideArrived = [](cITEM*, client::cBoardCharacter*) { ++arrivals; };
  client::cPLAYER* player = Seated(1, 4, 4);
  const uint32_t start = Now();
  // 9u << 16 | 11 carries the target cell: x 9 in the high half and y 11 in the low half, where
  // the player lands at arrival.
  cITEM* ambulance = Started(4, 4, cITEM::kAmbulance, 1, 9u << 16 | 11, 0);
  EXPECT_EQ(ambulance->StartTime, start);
  EXPECT_EQ(ambulance->ArrivalTime, start + 1000);
  EXPECT_EQ(ambulance->EndTime, start + 2000);
  EXPECT_EQ(player->BodyState, 'w');
  // Until arrival the player's CellX reads 500.
  ambulance->Tick();
  EXPECT_EQ(player->CellX, 500);
  clock_.Advance(1000);
  ambulance->Tick();
  EXPECT_EQ(player->CellX, 9);
  EXPECT_EQ(player->CellY, 11);
  EXPECT_EQ(ambulance->X, 9);
  // At arrival the ride stands on the target cell with the +160 offset that RideOffset gives
  // there.
  EXPECT_EQ(ambulance->OffsetX, 160);
  EXPECT_FALSE(ambulance->Ended());
  // 999 ms after arrival the ride still runs. One more ms reaches its end, and the pass then fires
  // the arrival hook once, sets body state 'v' and removes the ride.
  clock_.Advance(999);
  ambulance->Tick();
  EXPECT_FALSE(ambulance->Ended());
  clock_.Advance(1);
  client::TickBoardItems();
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(player->BodyState, 'v');
  EXPECT_EQ(world().Items.List.Count(), 0u);

  // Near the clock's wrap the ride ends on its first frame, without a division by a zero half.
  clock_.Set(0xFFFFFFFFu - 700);
  // Now() + 2000 would pass 0xFFFFFFFF, so the times collapse as in RideTimes. One pass with no
  // time advanced then completes the ride at x 3.
  cITEM* police = Started(4, 4, cITEM::kPoliceCar, 1, 3u << 16 | 5, 0);
  EXPECT_EQ(police->ArrivalTime, 0u);
  EXPECT_EQ(police->EndTime, Now() + 1);
  EXPECT_EQ(player->BodyState, 'x');
  client::TickBoardItems();
  EXPECT_EQ(world().Items.List.Count(), 0u);
  EXPECT_EQ(player->CellX, 3);
  EXPECT_EQ(arrivals, 2);
}

TEST_F(BoardItemTest, ConstructionRaisesTheLotAndShowsItAtTwoThirds) {
  client::cBUILDIN* lot = Lot(8, 8, 2);
  lot->SetOwnerFrame(1);
  client::cPLAYER* owner = Seated(1, 2, 2);
  owner->Block.Team = 3;
  // This layer is made after the lot's, so the work's layer must go in between them, not at the
  // end.
  engine::cLAYER* later = client::gBoardTask->NewLayer();  // a layer drawn over the lot
  void* emptyLot = lot->BuildingLayer->Content;
  cITEM* work = Started(8, 8, cITEM::kConstruction, 1, 0, 600);
  EXPECT_EQ(lot->Level, 1u);
  EXPECT_EQ(owner->HouseFloors, 1);
  EXPECT_EQ(lot->PictureIndex, 0u);  // shown only at the effect point
  EXPECT_EQ(lot->BuildingLayer->Content, emptyLot);
  // The work is drawn directly over the lot's building.
  EXPECT_EQ(lot->BuildingLayer->Next, work->Layer);
  EXPECT_EQ(work->Layer->Next, later);
  // With 300 of 600 ms left the frame is 1, per the timing table above (349 down to 250).
  clock_.Advance(300);
  work->Tick();
  EXPECT_EQ(work->Frame, 1u);
  EXPECT_FALSE(work->EffectDone);
  clock_.Advance(151);  // 149 ms left: frame 3 of 4
  work->Tick();
  EXPECT_TRUE(work->EffectDone);
  EXPECT_EQ(lot->PictureIndex, 6u);
  // The new building, in the frame of the owner's team.
  ASSERT_NE(lot->Building.ListFrame(4), nullptr);
  EXPECT_EQ(lot->BuildingLayer->Content, lot->Building.ListFrame(4));
  // 200 ms more passes the end, and the pass removes the item.
  clock_.Advance(200);
  client::TickBoardItems();
  EXPECT_EQ(world().Items.List.Count(), 0u);

  // A lot at level 8 stays there.
  lot->Level = 8;
  Started(8, 8, cITEM::kConstruction, 1, 0, 600);
  EXPECT_EQ(lot->Level, 8u);
}

TEST_F(BoardItemTest, PlacedItemsCountInTheirCellAndEffectsLeaveIt) {
  Road(6, 8, 1u << mapdoc::kDirUpRight | 1u << mapdoc::kDirDownLeft);
  // Both placed items count in the cell, and the facing item takes its facing, 3, from the
  // argument.
  cITEM* mine = Started(6, 8, cITEM::kPlaced, -1, 0, 0);
  cITEM* sign = Started(6, 8, cITEM::kPlacedFacing, -1, 3, 0);
  EXPECT_EQ(mapdoc::sMapSymCell{Sym(6, 8)}.Items(), 2u);
  EXPECT_EQ(sign->Facing, 3);
  ASSERT_NE(mine->Picture.List(), nullptr);
  mine->ShowDisarm(0);
  mine->ShowDisarm(0);  // leaves the count once
  EXPECT_EQ(mapdoc::sMapSymCell{Sym(6, 8)}.Items(), 1u);
  // The disarm also brings the mine's layer to the front of the board task.
  EXPECT_EQ(mine->Layer, client::gBoardTask->LastLayer);
  delete sign;
  // Deleting an item that is still counted takes it out of the cell's count.
  EXPECT_EQ(mapdoc::sMapSymCell{Sym(6, 8)}.Items(), 0u);
}

TEST_F(BoardItemTest, StartRefusesKindsCellsAndObjectsItHasNoPlaceFor) {
  cITEM item(0, 1, 1, 0, 7, "Item", 0);
  // None of these kinds starts, across the range from 0 to 0xFFFFFFFF.
  for (uint32_t kind : {0u, 1u, 2u, 10u, 12u, 14u, 79u, 82u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(item.Start(2, 2, kind, 0, 0, Now(), 0)) << kind;
  }
  EXPECT_FALSE(item.Start(3, 2, cITEM::kPlaced, 0, 0, Now(), 0));  // no such cell
  EXPECT_FALSE(item.Start(40, 2, cITEM::kPlaced, 0, 0, Now(), 0));
  EXPECT_FALSE(item.Start(2, 2, cITEM::kConstruction, 0, 0, Now(), 0));  // no lot
  EXPECT_FALSE(item.Start(2, 2, cITEM::kCarrier, 0, 5000, Now(), 0));    // no object
  // Refused starts change nothing: kind, cell and layer stay as constructed, and the cell counts
  // no item.
  EXPECT_EQ(item.Kind, 7u);
  EXPECT_EQ(item.X, 1);
  EXPECT_EQ(item.Layer, nullptr);
  EXPECT_EQ(mapdoc::sMapSymCell{Sym(2, 2)}.Items(), 0u);
}

TEST_F(BoardItemTest, CarrierTakesThePlayerAwayAndBringsItToTheTarget) {
  client::cZANDMAP& map = *world().Map;
  // Object 3 is set by hand, with ObjectCount 4 keeping index 3 in range. The carrier's argument 3
  // names it, and the player ends on its cell (12, 10).
  map.Objects[3] = std::make_unique<client::cBUILDIN>(3, 12, 10, 0, 0, 100, 10, 50, -1, "Lot", "");
  map.Kinds[3] = mapdoc::kKindBuildin;
  map.ObjectCount = 4;
  client::cPLAYER* player = Seated(0, 4, 4);
  *map.SymAt(4, 4) = mapdoc::sMapSymCell::kPlayerUnit;
  cITEM* carrier = Started(4, 4, cITEM::kCarrier, 0, 3, 5000);
  // The switch point is 2000 ms before the 5000 ms end, as CarrierSwitch gives.
  EXPECT_EQ(carrier->SwitchTime, carrier->EndTime - 2000);
  // Moved by the item: the event pass leaves the player's events until it is set down.
  EXPECT_EQ(player->Walk.RideState, client::sCharacterWalk::kMovedByItem);
  EXPECT_EQ(mapdoc::sMapSymCell{Sym(4, 4)}.Players(), 0u);
  clock_.Advance(1000);
  carrier->Tick();
  EXPECT_EQ(player->CellX, 500);
  EXPECT_EQ(carrier->OffsetX, -120);
  EXPECT_EQ(carrier->OffsetY, -41);
  // At 4000 ms the 3000 ms switch has passed, so the carrier stands on the target cell with the
  // opposite offset.
  clock_.Advance(3000);
  carrier->Tick();
  EXPECT_EQ(carrier->X, 12);
  EXPECT_EQ(carrier->OffsetX, 120);
  clock_.Advance(1000);
  // The end sets the player down on the target cell, counted there again and on foot, and the
  // carrier is gone.
  client::TickBoardItems();
  EXPECT_EQ(player->CellX, 12);
  EXPECT_EQ(player->CellY, 10);
  EXPECT_EQ(mapdoc::sMapSymCell{Sym(12, 10)}.Players(), 1u);
  EXPECT_EQ(player->Walk.RideState, client::sCharacterWalk::kOnFoot);
  EXPECT_EQ(world().Items.List.Count(), 0u);
}

TEST_F(BoardItemTest, ItemsAndNpcsStandBetweenTheLotsBehindAndInFrontOfTheirCell) {
  const client::cBUILDIN* behind = Lot(6, 4, 0);   // (x, y-2)
  const client::cBUILDIN* inFront = Lot(6, 8, 0);  // (x, y+2)
  Road(6, 6, 1u << mapdoc::kDirDownRight);
  const struct {
    uint32_t kind;
    uint32_t argument;
  } kinds[] = {
      {cITEM::kPlaced, 0}, {cITEM::kPlacedFacing, 2}, {cITEM::kWalker, 1u << 30}, {cITEM::kTimeBomb, 1}};
  // Each kind is started on the middle cell, checked against both lots and deleted before the
  // next.
  for (const auto& k : kinds) {
    cITEM* item = Started(6, 6, k.kind, -1, k.argument, 4000);
    EXPECT_GT(Position(item->Layer), Position(behind->BuildingLayer)) << k.kind;
    EXPECT_LT(Position(item->Layer), Position(inFront->BuildingLayer)) << k.kind;
    delete item;
  }
  auto* npc = new client::cNPC(0, 0, 0, 0, 8, "God");
  npc->SetLayer(client::gBoardTask->NewLayer());
  EXPECT_GT(Position(npc->Layer), Position(inFront->BuildingLayer));  // a new layer comes last
  // Showing the NPC on (6, 6) moves its layer between the two lots.
  npc->Show(1, 6, 6, 2);
  EXPECT_GT(Position(npc->Layer), Position(behind->BuildingLayer));
  EXPECT_LT(Position(npc->Layer), Position(inFront->BuildingLayer));
}

TEST_F(BoardItemTest, AWalkerAndAHeldNpcTakeTheOrderOfEachCellTheyEnter) {
  for (int32_t i = 2; i <= 12; ++i) Road(i, i, 1u << mapdoc::kDirDownRight);
  const client::cBUILDIN* ahead = Lot(3, 5, 0);  // in front of (3, 3), beside nothing of (2, 2)
  cITEM* walker = Started(2, 2, cITEM::kWalker, 0, 1u << 30, 8000);
  // Built after the lot, the walker starts in front of it. Entering (3, 3), whose front lot it is,
  // puts the walker behind that lot.
  EXPECT_GT(Position(walker->Layer), Position(ahead->BuildingLayer));
  clock_.Advance(1000);
  walker->Tick();
  ASSERT_EQ(walker->X, 3);
  EXPECT_LT(Position(walker->Layer), Position(ahead->BuildingLayer));

  client::cPLAYER* holder = Seated(1, 2, 2);
  auto* npc = new client::cNPC(0, 0, 0, 0, 8, "God");
  npc->SetLayer(client::gBoardTask->NewLayer());
  npc->Holder = 1;
  npc->Show(1, 2, 2, client::cNPC::kKeepFacing);
  EXPECT_GT(Position(npc->Layer), Position(ahead->BuildingLayer));
  // The held NPC follows its holder into (3, 3) on its tick and takes that cell's order, as the
  // walker did.
  holder->CellX = holder->CellY = 3;
  npc->Tick();
  EXPECT_EQ(npc->X, 3);
  EXPECT_LT(Position(npc->Layer), Position(ahead->BuildingLayer));
}

TEST_F(BoardItemTest, TransferLabelsBothEndsAndItsEffectTakesThePlayerOutOfSight) {
  Road(4, 4, 1u << mapdoc::kDirUpRight | 1u << mapdoc::kDirDownLeft);
  const struct {
    bool local;
    uint32_t firstLabelId;  // the label counter's next value
  } cases[] = {{true, 100001}, {false, 109999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.local ? "local player" : "other player");
    world().ViewX = world().ViewY = 0;
    world().CameraFollow = {};
    client::cPLAYER* player = Seated(2, 4, 4);
    player->Facing = 1;
    // Pointers to the player's layer slots let one loop give each a fresh layer and later check
    // them all hidden.
    engine::cLAYER** sprites[] = {&player->Body, &player->NameTag, &player->Label, &player->SecondMark,
                                  &player->StateMark};
    for (engine::cLAYER** sprite : sprites) *sprite = client::gBoardTask->NewLayer();
    world().LocalPlayer = c.local ? player : nullptr;
    // NextId is one below the id the case expects the first label to take.
    world().CellLabels.NextId = c.firstLabelId == 100000 ? 109999 : c.firstLabelId - 1;

    // 15u << 16 | 12 is the far end, (15, 12): one label goes on the start cell and one there.
    cITEM* transfer = Started(4, 4, cITEM::kTransfer, 2, 15u << 16 | 12, 600);
    ASSERT_EQ(world().CellLabels.List.Count(), 2u);
    const client::cCellLabel* here = world().CellLabels.List.Head();
    const client::cCellLabel* there = here->Next();
    EXPECT_EQ(here->Id, c.firstLabelId);
    // After 109999 ids start again at 100000. In the second case the two labels are therefore
    // 109999 and 100000, and FirstLabel is 109999 - 100000 = 9999.
    EXPECT_EQ(there->Id, c.firstLabelId == 109999 ? 100000u : c.firstLabelId + 1);
    EXPECT_EQ(transfer->FirstLabel, static_cast<int32_t>(c.firstLabelId - 100000));
    EXPECT_EQ(here->Number, transfer->FirstLabel);
    EXPECT_EQ(there->Number, transfer->FirstLabel);
    EXPECT_EQ(here->X, 4);
    EXPECT_EQ(here->Y, 4);
    EXPECT_EQ(there->X, 15);
    EXPECT_EQ(there->Y, 12);

    clock_.Advance(700);  // an event started it; its end has passed: the effect at once
    // With Life set to 0 and the end passed, one tick plays the effect and leaves the item at
    // kLifeIdle.
    transfer->Life = 0;
    transfer->Tick();
    EXPECT_TRUE(transfer->EffectDone);
    EXPECT_EQ(transfer->Life, cITEM::kLifeIdle);
    EXPECT_EQ(player->CellX, 15);
    EXPECT_EQ(player->CellY, 12);
    EXPECT_EQ(player->PixelX, mapdoc::CellPictureX(15));
    for (engine::cLAYER** sprite : sprites) EXPECT_TRUE((*sprite)->State & engine::kLayerHidden);
    if (c.local) {
      // The camera went with the player.
      EXPECT_EQ(world().ViewX, player->PixelX - 240);
      EXPECT_EQ(player->Body->X, player->PixelX - world().ViewX);
    } else {
      // Another player's move leaves the view where it was, while its marks follow the player to
      // the new cell.
      EXPECT_EQ(world().ViewX, 0);
      EXPECT_EQ(player->SecondMark->X, player->PixelX);
      EXPECT_EQ(player->SecondMark->Y, player->PixelY);
      EXPECT_EQ(player->Label->X, player->PixelX + 50);
      EXPECT_EQ(player->Label->Y, player->PixelY - 41);
    }

    delete transfer;  // its labels go with it, also where their ids started again
    EXPECT_EQ(world().CellLabels.List.Count(), 0u);
    delete player;
  }
}

TEST_F(BoardItemTest, EventNodesAreReusedAndFinishingAdvancesThePlayStep) {
  cITEM item(0, 1, 1, 0, 7, "Item", 0);
  world().EventStamp = 40;
  client::sCharacterEvent* first = item.AddEvent(3, 1, 2, 100);
  client::sCharacterEvent* second = item.AddEvent(4, 0, 0, 200);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->A, 1);
  EXPECT_EQ(first->B, 2);
  EXPECT_EQ(first->E, 100);
  // An item's events are not sequenced: the event stamp stays.
  EXPECT_EQ(world().EventStamp, 40);
  EXPECT_FALSE(first->IsSequenced());
  world().PlayStep = 0xFFFE;
  // Finishing adds one to the play step, and 0xFFFE goes to 0, not 0xFFFF. The node moves behind
  // the others, freed and cleared.
  item.FinishEvent(first);
  EXPECT_EQ(world().PlayStep, 0);
  EXPECT_EQ(item.Events.Head(), second);
  EXPECT_EQ(item.Events.Tail(), first);
  EXPECT_EQ(first->Kind, client::sCharacterEvent::kFree);
  EXPECT_EQ(first->A, 0);
  EXPECT_EQ(first->E, 0);
  // A new event takes the freed node rather than making a new one.
  client::sCharacterEvent* again = item.AddEvent(5, 0, 0, 300);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->E, 300);
}

TEST_F(BoardItemTest, MapPlayerRecordTakesItsPictureFromBankG) {
  // Each base is written and read back through the world's file. Only base 4 finds a picture,
  // while 1000 and -3 read back without one.
  client::cPLAYER written(0, 4, 4, 0, 4, "Rec");
  written.Facing = 2;
  const struct {
    int32_t pictureBase;
    bool picture;
  } cases[] = {{4, true}, {1000, false}, {-3, false}};
  for (const auto& c : cases) {
    written.PictureBase = c.pictureBase;
    ASSERT_TRUE(world().OpenFile("player.dat", 1));
    written.Serialize(1);
    world().CloseFile();
    client::cPLAYER read(0, 0, 0, 0, 0, "");
    ASSERT_TRUE(world().OpenFile("player.dat", 0));
    read.Serialize(0);
    world().CloseFile();
    EXPECT_EQ(read.RecordPicture.List() != nullptr, c.picture) << c.pictureBase;
  }
}

using BoardNpcTest = BoardItemTest;

TEST_F(BoardNpcTest, ShownStandingHeldOrWalkingWithItsHolder) {
  auto* npc = new client::cNPC(0, 0, 0, 0, 8, "God");
  npc->SetLayer(client::gBoardTask->NewLayer());
  EXPECT_TRUE(npc->Layer->State & engine::kLayerHidden);
  // For base 8 the god row equals the world table's entry 2.
  EXPECT_EQ(npc->GodRow.Word, world().GodTable[2].Word);
  npc->Show(1, 6, 6, 2);
  EXPECT_EQ(npc->Shown, 1u);
  EXPECT_EQ(npc->PixelX, 400);
  EXPECT_EQ(npc->PixelY, 205);
  EXPECT_EQ(npc->Layer->X, 400);
  EXPECT_FALSE(npc->Layer->State & engine::kLayerHidden);
  ASSERT_NE(npc->Standing.ListFrame(2), nullptr);
  EXPECT_EQ(npc->Layer->Content, npc->Standing.ListFrame(2));

  client::cPLAYER* holder = Seated(1, 6, 6);
  holder->Facing = 1;
  holder->WalkCounter = 3;
  holder->MotionFlags = 0x04;  // walking backwards
  npc->Holder = 1;
  // kKeepFacing takes the holder's facing 1. With the holder's walk counter at 3 the walking
  // pictures show, backwards for motion flag 0x04 and at 100 ms a frame.
  npc->Show(1, 6, 6, client::cNPC::kKeepFacing);
  EXPECT_EQ(npc->Facing, 1u);
  ASSERT_NE(npc->Walking[1].List(), nullptr);
  EXPECT_EQ(npc->Layer->Content, npc->Walking[1].List());
  EXPECT_TRUE(npc->Walking[1].List()->WorkFlag & engine::kLinkBackwards);
  EXPECT_EQ(npc->Walking[1].List()->FrameTime, 100u);
  holder->MotionFlags = 0;
  holder->Facing = 3;
  holder->PixelX = 1000;
  // On its tick the NPC follows the holder's facing 3, its forward motion and its pixel x.
  npc->Tick();
  EXPECT_EQ(npc->Layer->Content, npc->Walking[3].List());
  EXPECT_TRUE(npc->Walking[3].List()->WorkFlag & engine::kLinkForwards);
  EXPECT_EQ(npc->Layer->X, 1000);
  holder->WalkCounter = 0;
  // With the walk counter at 0 the held picture shows, in the new facing.
  npc->SetFacing(6);  // turned by its low bits
  EXPECT_EQ(npc->Facing, 2u);
  EXPECT_EQ(npc->Layer->Content, npc->HeldPicture.ListFrame(2));

  // Hiding lets go of the holder and parks the NPC at kHiddenPixel.
  npc->Show(0, 0, 0, 0);
  EXPECT_EQ(npc->Holder, -1);
  EXPECT_EQ(npc->PixelX, client::cNPC::kHiddenPixel);
  EXPECT_TRUE(npc->Layer->State & engine::kLayerHidden);
}

TEST_F(BoardNpcTest, QueuesStampEventsAndHidingFinishesThemUpToAWaitingKind) {
  client::cNPC npc(0, 0, 0, 0, 0, "God");
  // Stamps run up to 0xFFFE and then start again at 0. The four events get 0xFFFE, 0, 1 and 2, and
  // the next stamp is 3.
  world().EventStamp = 0xFFFE;
  client::sCharacterEvent* first = npc.QueueEvent(3, 1, 2, 3, 4, 5);
  client::sCharacterEvent* move = npc.QueueMove(9, 2, 70000, -5);
  client::sCharacterEvent* waiting = npc.QueueSignal(1, 15);
  client::sCharacterEvent* last = npc.QueueKind77(7, 8, 3);
  ASSERT_TRUE(first && move && waiting && last);
  EXPECT_EQ(first->Step, 0xFFFE);
  EXPECT_EQ(move->Step, 0);
  EXPECT_EQ(last->Step, 2);
  EXPECT_EQ(world().EventStamp, 3);
  EXPECT_EQ(first->Seat, 4);
  EXPECT_EQ(first->Other, 5);
  EXPECT_EQ(move->Kind, 9);
  EXPECT_EQ(move->KindCopy, 9);
  EXPECT_EQ(move->A, 70000);
  EXPECT_EQ(move->X, -5);
  EXPECT_EQ(last->Kind, 77);
  EXPECT_EQ(last->C, 7);
  EXPECT_EQ(last->D, 8);
  EXPECT_EQ(last->Seat, 3);

  world().PlayStep = 10;
  // Hiding finishes the first two events, each adding one to the play step (10 to 12) and going to
  // the back as a free node. It stops at the signal, which stays at the head with the event behind
  // it.
  npc.Show(0, 0, 0, 0);
  EXPECT_EQ(world().PlayStep, 12);
  EXPECT_EQ(npc.Events.Head(), waiting);
  EXPECT_EQ(waiting->Next, last);
  EXPECT_EQ(last->Next, first);
  EXPECT_EQ(npc.Events.Tail(), move);
  EXPECT_EQ(move->Kind, client::sCharacterEvent::kFree);
  EXPECT_EQ(move->Step, -1);
  // A free node is taken again before a new one is made.
  EXPECT_EQ(npc.QueueSignal(0, 5), first);
}

TEST_F(BoardNpcTest, PictureBasesPastTheBankGiveNoPicturesAndNoGodRow) {
  // Both bases lie past the bank; 0xFFFFFFFC is just below the 32-bit wrap.
  for (uint32_t base : {4000u, 0xFFFFFFFCu}) {
    client::cNPC npc(0, 0, 0, 0, base, "Far");
    npc.SetLayer(client::gBoardTask->NewLayer());
    // Facing 9 becomes 1, its two low bits, as 6 became 2 above, even with no pictures to show.
    npc.Show(1, 4, 4, 9);
    EXPECT_EQ(npc.Standing.List(), nullptr);
    EXPECT_EQ(npc.Facing, 1u);
    EXPECT_EQ(npc.GodRow.Word, (localserver::sGodInfo{}).Word);
    EXPECT_EQ(npc.Layer->Content, nullptr);
  }
}

}  // namespace
