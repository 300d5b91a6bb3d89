// Walks on the board: the game's replay of a walk takes the same cells and facings as the server's walk
// (its code linked beside the game) on both sample maps and a board of forks, one-way roads and dead ends;
// the move cards of a walk, spots, the camera, stamina, and a walk already over.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/board/board_map.h"
#include "client/board/board_view.h"
#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/map/map_objects.h"
#include "client/net/receive_entries.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/tests/board_fixture.h"
#include "client/tests/board_objects_fixture.h"
#include "client_fixture.h"
#include "engine/display/page.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/world/server_map.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/walk_direction.h"
#include "platform/clock.h"

namespace client {
namespace {

using test::cBoardFolder;

constexpr uint32_t kStart = 100000;
constexpr int32_t kStepMs = 500;

struct sCellAndFacing {
  int32_t x, y, facing;
  bool operator==(const sCellAndFacing&) const = default;
};

std::string Describe(const std::vector<sCellAndFacing>& path) {
  std::string text;
  for (const sCellAndFacing& s : path)
    text += "(" + std::to_string(s.x) + "," + std::to_string(s.y) + ")" + std::to_string(s.facing) + " ";
  return text;
}

// A board of road cells whose links are dropped and made one-way by a fixed generator: crossings, forks,
// T-junctions, one-way exits and dead ends.
std::vector<uint32_t> ForkBoard(const mapdoc::sMapGrid& grid) {
  std::vector<uint32_t> cells(grid.CellCount(), 0);
  uint32_t seed = 12345;
  for (int32_t y = 0; y < grid.height; ++y) {
    for (int32_t x = 0; x < grid.width; ++x) {
      if (!grid.Contains(x, y)) continue;
      for (uint32_t d = 0; d < 2; ++d) {  // each link once, from its upper or left end
        int32_t nx = 0;
        int32_t ny = 0;
        if (!grid.Neighbour(x, y, d, &nx, &ny)) continue;
        seed = mapdoc::NextWalkSeed(seed + 1);
        if (seed % 100 < 30) continue;  // no road
        cells[grid.CellIndex(x, y)] |= 0x1000u << d;
        cells[grid.CellIndex(nx, ny)] |= 0x1000u << ((d + 2) & 3);
        if (seed % 100 >= 90) cells[grid.CellIndex(nx, ny)] |= 0x1000000u << ((d + 2) & 3);  // one-way
      }
    }
  }
  return cells;
}

// The game's world and the server's game over the same cells, one character on each side.
class cTwoBoards {
 public:
  cTwoBoards(cGameWorld& world, std::vector<uint32_t> data, mapdoc::sMapGrid grid) : world_(world) {
    if (!world.Map) world.Map = std::make_unique<cZANDMAP>();
    world.Map->Grid = grid;
    world.Map->MapData = data;
    world.Map->MapSym.assign(grid.CellCount(), 0);
    localserver::gGameState = new localserver::cGameState;
    localserver::gGameState->Map = std::make_unique<localserver::cZANDMAP>();
    localserver::gGameState->Map->Grid = grid;
    localserver::gGameState->Map->MapData = std::move(data);
    localserver::gGameState->Map->MapSym.assign(grid.CellCount(), 0);
    character_ = new cPLAYER(0, 1, 1, 0, 0, "C");
    world.SeatPlayers[0] = world.LocalPlayer = character_;
    world.RoomData.SeatCount = 1;
    server_ = new localserver::cPLAYER(0, 1, 1, 0, 0, "S");
  }
  ~cTwoBoards() {
    localserver::DestroyGameState();
    world_.Reset();
  }

  // The server's walk: the first direction on the first step, then one cell a tick and the next direction
  // on each cell with steps left.
  std::vector<sCellAndFacing> ServerWalk(int32_t x, int32_t y, int32_t facing, uint32_t seed, bool reverse,
                                         int32_t steps) {
    localserver::cPLAYER& s = *server_;
    s.CellX = x;
    s.CellY = y;
    s.Direction = facing;
    s.RandomSeed = seed;
    s.WalkFlags = reverse ? localserver::kWalkBackwards : 0;
    s.FirstStep = 1;
    s.StepsLeft = steps;
    std::vector<sCellAndFacing> path;
    s.ChooseWalkDirection();
    s.FirstStep = 0;
    while (s.StepsLeft > 0) {
      s.StepToNeighbour();
      --s.StepsLeft;
      if (s.StepsLeft > 0) s.ChooseWalkDirection();
      path.push_back({s.CellX, s.CellY, s.Direction});
    }
    return path;
  }

  // The game's replay: the server's walk command of number cards through the receiver, then one frame per
  // step's time.
  std::vector<sCellAndFacing> GameWalk(platform::VirtualClock& clock, int32_t x, int32_t y, int32_t facing,
                                       uint32_t seed, bool reverse, int32_t steps) {
    cPLAYER& c = *character_;
    c.CellX = x;
    c.CellY = y;
    c.PixelX = mapdoc::CellPictureX(x);
    c.PixelY = mapdoc::CellPictureY(y);
    c.Facing = facing;
    c.Walk = {};
    localserver::sCheckedRequest19 command{};
    command.Time = static_cast<int32_t>(seed);
    command.ArrivalTime = static_cast<int32_t>(world_.Now() + static_cast<uint32_t>(steps * kStepMs));
    command.PixelX = static_cast<int16_t>(c.PixelX);
    command.PixelY = static_cast<int16_t>(c.PixelY);
    command.SeatPlus10 = 10;
    command.Command = 10;
    command.Slots[0] = reverse ? 12 : -1;
    const int32_t first = std::min(steps, 9);
    command.Slots[1] = static_cast<int8_t>(first);
    command.Slots[2] = static_cast<int8_t>(steps - first);
    OnWorldMessage(localserver::sCheckedRequest19::kKind, &command);
    UpdateCharacters();  // the node plays and the walk starts
    std::vector<sCellAndFacing> path;
    for (int frame = 0; frame < 3 * steps && c.Walk.Walking; ++frame) {
      const int32_t before = c.Walk.StepsLeft;
      if (frame > 0) clock.Advance(kStepMs);
      UpdateCharacters();
      if (c.Walk.StepsLeft != before) path.push_back({c.CellX, c.CellY, c.Facing});
    }
    return path;
  }

 private:
  cGameWorld& world_;
  cPLAYER* character_;
  localserver::cPLAYER* server_;
};

// Every road cell with an open exit, each with its open exits.
std::vector<std::pair<int32_t, int32_t>> RoadCells(const cZANDMAP& map) {
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (int32_t y = 0; y < map.Grid.height; ++y) {
    for (int32_t x = 0; x < map.Grid.width; ++x) {
      if (!map.Grid.Contains(x, y)) continue;
      const mapdoc::sMapDataCell cell{map.MapData[map.Grid.CellIndex(x, y)]};
      if (cell.RoadExits() & ~cell.ForbiddenExits()) cells.emplace_back(x, y);
    }
  }
  return cells;
}

void CompareWalks(cGameWorld& world, platform::VirtualClock& clock, std::vector<uint32_t> data,
                  mapdoc::sMapGrid grid, int seeds) {
  cTwoBoards boards(world, std::move(data), grid);
  const auto cells = RoadCells(*world.Map);
  ASSERT_GT(cells.size(), 10u);
  uint32_t draw = 99;
  int walks = 0;
  for (int i = 0; i < seeds; ++i) {
    draw = mapdoc::NextWalkSeed(draw + static_cast<uint32_t>(i));
    const auto [x, y] = cells[draw % cells.size()];
    const int32_t facing = static_cast<int32_t>(draw >> 3) & 3;
    const uint32_t seed = draw * 7919u + 13u;
    const bool reverse = (i % 3) == 2;
    const int32_t steps = 1 + static_cast<int32_t>(draw % 18);
    const auto server = boards.ServerWalk(x, y, facing, seed, reverse, steps);
    const auto game = boards.GameWalk(clock, x, y, facing, seed, reverse, steps);
    ASSERT_EQ(game, server) << "from (" << x << "," << y << ") facing " << facing << " seed " << seed
                            << (reverse ? " reversing" : "") << "\ngame   " << Describe(game) << "\nserver "
                            << Describe(server);
    ++walks;
  }
  EXPECT_EQ(walks, seeds);
}

class WalkTest : public client::test::cClientTest {
 protected:
  WalkTest() : clock_(kStart), folder_("walk_test") { folder_.OpenSampleTheme(); }
  cGameWorld& world() { return folder_.world(); }

  platform::VirtualClock clock_;
  cBoardFolder folder_;
};

TEST_F(WalkTest, WalksEqualTheServersOnBothSampleMaps) {
  for (const char* path : {".\\MapData\\Island.YMD", ".\\MapData\\Harbour.YMD"}) {
    SCOPED_TRACE(path);
    folder_.OpenSampleTheme();  // the last walk's world reset let it go
    auto map = std::make_unique<cZANDMAP>();
    map->SetTheme(world().Theme.get());
    ASSERT_EQ(map->Load(path), 1);
    const std::vector<uint32_t> data = map->MapData;
    const mapdoc::sMapGrid grid = map->Grid;
    map.reset();
    // The spots' own stops are left out: only the choice of way is compared here.
    CompareWalks(world(), clock_, data, grid, 150);
  }
}

TEST_F(WalkTest, WalksEqualTheServersAtForksOneWayRoadsAndDeadEnds) {
  const mapdoc::sMapGrid grid{24, 24};
  CompareWalks(world(), clock_, ForkBoard(grid), grid, 400);
}

TEST(WalkDirection, JunctionsAndDeadEnds) {
  // Facing 0; exits as bits.
  struct sCase {
    const char* name;
    uint32_t r;
    uint32_t open;
    int32_t expected;
  } const cases[] = {
      {"straight on", 50, 0b0001, 0},
      {"T, straight blocked, even seed turns right", 50, 0b1010, 1},
      {"T, straight blocked, odd seed turns left", 51, 0b1010, 3},
      {"low draw tries the right first", 10, 0b1011, 1},
      {"high draw tries the left first", 90, 0b1011, 3},
      {"never back while another road is open", 10, 0b0101, 0},
      {"dead end turns back", 50, 0b0100, 2},
      {"no road at all turns back", 50, 0b0000, 2},
  };
  for (const sCase& c : cases) EXPECT_EQ(mapdoc::ChooseForward(c.r, 0, c.open), c.expected) << c.name;
  // A reversing walker's way back is its own facing.
  EXPECT_EQ(mapdoc::ChooseBackward(50, 0, true, 0b1111), 2);
  EXPECT_EQ(mapdoc::ChooseBackward(50, 0, true, 0b0001), 0);
}

TEST_F(WalkTest, MoveCards) {
  cTwoBoards boards(world(), ForkBoard({24, 24}), {24, 24});
  cPLAYER& c = *world().LocalPlayer;
  // Two question cards: the second draws from the first's value.
  const uint32_t seed = 4242;
  const uint32_t first = mapdoc::NextWalkSeed(seed) % 10;
  const uint32_t second = mapdoc::NextWalkSeed(first) % 10;
  localserver::sCheckedRequest19 command{};
  command.Time = static_cast<int32_t>(seed);
  command.ArrivalTime = static_cast<int32_t>(world().Now() + 5000);
  command.PixelX = static_cast<int16_t>(c.PixelX);
  command.PixelY = static_cast<int16_t>(c.PixelY);
  command.SeatPlus10 = 10;
  command.Command = 10;
  command.Slots[0] = 13;
  command.Slots[1] = 13;
  command.Slots[2] = -1;
  OnWorldMessage(localserver::sCheckedRequest19::kKind, &command);
  UpdateCharacters();
  EXPECT_EQ(c.Walk.CardsShown, (std::array<int32_t, 3>{int32_t(first), int32_t(second), -1}));
  EXPECT_EQ(c.Walk.StepsLeft, static_cast<int32_t>(first + second));
  EXPECT_EQ(c.Walk.LastDrawn, static_cast<int32_t>(second));
  EXPECT_EQ(c.Walk.Walking, 1);

  // A lone reverse card turns on the spot and ends the walk where it stands.
  c.Walk = {};
  const int32_t x = c.CellX;
  command.Slots[0] = 12;
  command.Slots[1] = command.Slots[2] = -1;
  OnWorldMessage(localserver::sCheckedRequest19::kKind, &command);
  UpdateCharacters();
  EXPECT_EQ(c.Walk.MoveFlags, sCharacterWalk::kTurnOnSpot);
  UpdateCharacters();
  EXPECT_EQ(c.Walk.Walking, 0);
  EXPECT_EQ(c.CellX, x);
}

int gMenusClosed = 0;
int gDialogsClosed = 0;

// Each card of a walk counts one use in the move-card table, on the counter of the rules in force and never
// past that deck's copies; values off the table count nothing. The local walker's menus and dialogs close.
TEST_F(WalkTest, WalkCountsItsCardsAndClosesTheLocalMenus) {
  gPlayerHooks.CloseHudSubMenus = [] { ++gMenusClosed; };
  gPlayerHooks.CloseDialogs = [] { ++gDialogsClosed; };
  struct sCase {
    const char* name;
    int32_t ruleMode;
    std::array<int8_t, 3> cards;
    int32_t playedBefore;  // of card 11 under the rules in force
    int32_t strategy11, fun11, strategy3, fun3, played10;
    bool local;
  } const cases[] = {
      {"strategy game", 0, {11, 3, -1}, 0, 1, 0, 1, 0, 0, true},
      {"fun rules", 1, {3, 11, 3}, 0, 0, 1, 0, 2, 0, false},
      {"capped at the fun deck's two", 1, {11, -1, -1}, 2, 0, 2, 0, 0, 0, true},
      {"a card the deck lacks", 0, {10, 3, -1}, 0, 0, 0, 1, 0, 0, true},
      {"values off the table", 0, {15, 127, -100}, 0, 0, 0, 0, 0, 0, false},
  };
  for (const sCase& t : cases) {
    SCOPED_TRACE(t.name);
    cTwoBoards boards(world(), ForkBoard({24, 24}), {24, 24});
    cPLAYER& c = *world().SeatPlayers[0];
    if (!t.local) world().LocalPlayer = nullptr;
    world().LoadStaticTables();
    world().RuleMode = t.ruleMode;
    auto& row11 = world().MoveCards[11];
    (t.ruleMode ? row11.FunPlayed : row11.StrategyPlayed) = t.playedBefore;
    gMenusClosed = gDialogsClosed = 0;
    localserver::sCheckedRequest19 command{};
    command.ArrivalTime = static_cast<int32_t>(world().Now() + 5000);
    command.PixelX = static_cast<int16_t>(c.PixelX);
    command.PixelY = static_cast<int16_t>(c.PixelY);
    command.SeatPlus10 = 10;
    command.Command = 10;
    std::copy(t.cards.begin(), t.cards.end(), command.Slots);
    OnWorldMessage(localserver::sCheckedRequest19::kKind, &command);
    UpdateCharacters();
    ASSERT_EQ(c.Walk.Walking, 1);
    EXPECT_EQ(row11.StrategyPlayed, t.strategy11);
    EXPECT_EQ(row11.FunPlayed, t.fun11);
    EXPECT_EQ(world().MoveCards[3].StrategyPlayed, t.strategy3);
    EXPECT_EQ(world().MoveCards[3].FunPlayed, t.fun3);
    EXPECT_EQ(world().MoveCards[10].StrategyPlayed + world().MoveCards[10].FunPlayed, t.played10);
    EXPECT_EQ(gMenusClosed, t.local ? 1 : 0);
    EXPECT_EQ(gDialogsClosed, t.local ? 1 : 0);
  }
  gPlayerHooks = {};
}

// A road from (2, 10) down-right to (12, 20).
std::vector<uint32_t> DiagonalRoad(const mapdoc::sMapGrid& grid) {
  std::vector<uint32_t> line(grid.CellCount(), 0);
  for (int32_t i = 0; i <= 10; ++i) {
    uint32_t& cell = line[grid.CellIndex(2 + i, 10 + i)];
    if (i < 10) cell |= 0x1000u << 1;
    if (i > 0) cell |= 0x1000u << 3;
  }
  return line;
}

TEST_F(WalkTest, WalkAlreadyOverArrivesEverywhereInOneFrame) {
  const mapdoc::sMapGrid grid{24, 24};
  cTwoBoards boards(world(), DiagonalRoad(grid), grid);
  cPLAYER& c = *world().LocalPlayer;
  c.CellX = 2;
  c.CellY = 10;
  c.PixelX = mapdoc::CellPictureX(2);
  c.PixelY = mapdoc::CellPictureY(10);
  c.Facing = 1;
  const int32_t counter = c.Block.LevelSteps;
  localserver::sCheckedRequest19 command{};
  command.ArrivalTime = static_cast<int32_t>(world().Now() - 1000);  // over before it is played
  command.PixelX = static_cast<int16_t>(c.PixelX);
  command.PixelY = static_cast<int16_t>(c.PixelY);
  command.SeatPlus10 = 10;
  command.Command = 10;
  command.Slots[0] = 7;
  command.Slots[1] = command.Slots[2] = -1;
  OnWorldMessage(localserver::sCheckedRequest19::kKind, &command);
  UpdateCharacters();  // the walk starts
  UpdateCharacters();  // and is over
  EXPECT_EQ(c.CellX, 9);
  EXPECT_EQ(c.CellY, 17);
  EXPECT_EQ(c.PixelX, mapdoc::CellPictureX(9));
  EXPECT_EQ(c.Walk.StepsLeft, 0);
  EXPECT_EQ(c.Walk.Walking, 0);
  EXPECT_EQ(c.Block.LevelSteps, counter - 7);  // each cell arrived at
  EXPECT_EQ(mapdoc::sMapSymCell{*world().Map->SymAt(9, 17)}.Players(), 1u);
}

// A board task of the test's own for the characters' layers; made before the characters, it outlives them.
class cBoardTask {
 public:
  cBoardTask() : list_(engine::kListNoTimer) {
    gBoardTask = list_.NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  ~cBoardTask() { gBoardTask = nullptr; }

 private:
  engine::cTASKLIST list_;
};

// A jump fades the body out as it rises and hides it through its layer's state while it is in the air
// (when the fade ends before half the jump's time); a fade that has not ended by then sets it down at 20
// pixels with a fade in. Either way it lands shown on the jump's last cell.
TEST_F(WalkTest, JumpKeepsTheBodyOutOfSightOnlyInTheAir) {
  struct sCase {
    const char* name;
    bool fadeRuns;  // the board's draw pass runs the body's effect
    std::vector<int32_t> phases;
  } const cases[] = {{"fade ends in time", true, {5, 10, 15}}, {"fade still running", false, {5, 10, 20}}};
  const mapdoc::sMapGrid grid{24, 24};
  // The body is cut at the board view's edges: it draws on a page of the view's size.
  const std::unique_ptr<engine::cPAGE> page(
      engine::cPAGE::CreateOffscreen(kBoardViewWidth, kBoardViewHeight, engine::PT_RGB_565, nullptr));
  ASSERT_NE(page, nullptr);
  for (const sCase& t : cases) {
    SCOPED_TRACE(t.name);
    cBoardTask task;
    cTwoBoards boards(world(), DiagonalRoad(grid), grid);
    cPLAYER& c = *world().LocalPlayer;
    c.SetupSprites();
    ASSERT_NE(c.Body, nullptr);
    c.CellX = 2;
    c.CellY = 10;
    c.PixelX = mapdoc::CellPictureX(2);
    c.PixelY = mapdoc::CellPictureY(10);
    c.Facing = 1;
    sCharacterWalk& walk = c.Walk;
    walk.Walking = walk.Moved = walk.JumpFlag = 1;
    walk.MoveFlags = sCharacterWalk::kJump;
    walk.StepsLeft = 3;
    walk.Start = world().Now();
    walk.End = walk.Start + 2000;
    std::vector<int32_t> phases;
    bool hiddenOnlyInTheAir = true;
    bool seenHidden = false;
    for (int frame = 0; frame < 200; ++frame) {
      UpdateCharacters();
      if (walk.RideState != sCharacterWalk::kJumping) break;
      if (phases.empty() || phases.back() != walk.JumpPhase) phases.push_back(walk.JumpPhase);
      const bool hidden = c.Body->State & engine::kLayerHidden;
      seenHidden |= hidden;
      if (hidden && walk.JumpPhase != 15 && walk.JumpPhase != 10) hiddenOnlyInTheAir = false;
      if (walk.JumpPhase == 15) {
        EXPECT_TRUE(hidden);
      }
      // The body has no picture here: the draw runs the effect and draws nothing.
      if (t.fadeRuns) c.Body->Draw(page.get(), 0, 0, 0);
      clock_.Advance(40);
    }
    EXPECT_EQ(phases, t.phases);
    EXPECT_EQ(seenHidden, t.fadeRuns);
    EXPECT_TRUE(hiddenOnlyInTheAir);
    EXPECT_EQ(walk.RideState, sCharacterWalk::kOnFoot);
    EXPECT_FALSE(c.Body->State & engine::kLayerHidden);
    EXPECT_EQ(c.CellX, 5);
    EXPECT_EQ(c.CellY, 13);
    EXPECT_EQ(c.PixelY, mapdoc::CellPictureY(13));
  }
}

// The mark timer takes the hit text away; the label, which has its own time, stays.
TEST_F(WalkTest, MarkHidesWhenItsTimePasses) {
  cBoardTask task;
  cTwoBoards boards(world(), ForkBoard({24, 24}), {24, 24});
  cPLAYER& c = *world().LocalPlayer;
  c.SetupSprites();
  ASSERT_NE(c.SecondMark, nullptr);
  c.Block.Condition = 7;
  c.Block.ConditionEnd = static_cast<int32_t>(world().Now() + 9000);
  c.HitCount = 1;
  c.SetMark(104);
  c.ShowTimeLeft();
  UpdateCharacters();
  EXPECT_FALSE(c.SecondMark->State & engine::kLayerHidden);
  clock_.Advance(1000);
  UpdateCharacters();
  EXPECT_TRUE(c.SecondMark->State & engine::kLayerHidden);
  EXPECT_EQ(c.MarkEnd, 0);
  EXPECT_FALSE(c.Label->State & engine::kLayerHidden);
}

const char* LabelText(const cPLAYER& c) {
  return c.Label->Kind == engine::kLayerText ? static_cast<const char*>(c.Label->Content) : "";
}

// The label beside the body counts the time left down in hospital, jail, a coma, frozen or under the death
// god, starting at its time from state 104; in other conditions it goes once its time has passed.
TEST_F(WalkTest, LabelCountsDownOrGoesWithItsTime) {
  struct sCase {
    const char* name;
    int32_t condition, god, state;
    int32_t timer;  // from now
    bool shown;
    int32_t stateAfter;
    const char* textAfter;
    bool shownAfter;
  } const cases[] = {
      {"coma counts down", 7, -1, 103, -1, true, 103, "5 Seconds", true},
      {"before its time too", 9, -1, 103, 2000, true, 103, "5 Seconds", true},
      {"104 in jail starts at its time", 6, -1, 104, 0, true, 103, "5 Seconds", true},
      {"104 waits for its time", 6, -1, 104, 2000, true, 104, "Up", true},
      {"a label hidden in hospital stays hidden", 5, -1, 103, -1, false, 103, "5 Seconds", false},
      {"the death god's time", -1, 4, 103, -1, true, 103, "5 Seconds", true},
      {"no condition: goes at its time", -1, -1, 0, 0, true, 0, "Up", false},
      {"no condition: stays before it", -1, -1, 0, 1, true, 0, "Up", true},
      {"a counting state without its condition goes", 3, -1, 103, -1, true, 103, "Up", false},
  };
  for (const sCase& t : cases) {
    SCOPED_TRACE(t.name);
    cBoardTask task;
    cTwoBoards boards(world(), ForkBoard({24, 24}), {24, 24});
    cPLAYER& c = *world().SeatPlayers[0];
    world().LocalPlayer = nullptr;  // the camera leaves the view where it is
    world().ViewX = 160;
    world().ViewY = 82;
    c.SetupSprites();
    ASSERT_NE(c.Label, nullptr);
    c.Label->SetText(0, 0, "Up");
    c.Label->Show(t.shown);
    c.Block.Condition = t.condition;
    c.Block.God = t.god;
    c.Block.ConditionEnd = static_cast<int32_t>(world().Now() + 5500);
    c.LabelState = t.state;
    c.LabelTimer = static_cast<int32_t>(world().Now() + static_cast<uint32_t>(t.timer));
    UpdateCharacters();
    EXPECT_EQ(c.LabelState, t.stateAfter);
    EXPECT_STREQ(LabelText(c), t.textAfter);
    EXPECT_EQ(!(c.Label->State & engine::kLayerHidden), t.shownAfter);
    EXPECT_EQ(c.Label->X, c.PixelX - 160 + 50);
    EXPECT_EQ(c.Label->Y, c.PixelY - 82 - 41);
  }
}

// The body stands in front of the buildings of the cells above and beside it and behind those below and
// beside it, its label, marks and name tag right in front of it; off the map it keeps its place.
TEST(CharacterLayers, BodyStandsAmongTheLotsAroundItsCell) {
  test::cBoardObjects board("character_layers", 12, 12);
  cBUILDIN* behind = board.PlaceLot(5, 3, 1, 0, -1);
  cBUILDIN* inFront = board.PlaceLot(5, 7, 1, 0, -1);
  auto* character = new cPLAYER(0, 5, 5, 0, 0, "C");
  character->SetupSprites();
  character->SetupNameTag();
  ASSERT_NE(character->Body, nullptr);
  character->PlaceSprites();
  const int body = board.Position(character->Body);
  EXPECT_GT(body, board.Position(behind->BuildingLayer));
  EXPECT_LT(body, board.Position(inFront->BuildingLayer));
  for (const engine::cLAYER* follower :
       {character->NameTag, character->Label, character->SecondMark, character->StateMark}) {
    EXPECT_GT(board.Position(follower), body);
    EXPECT_LT(board.Position(follower), board.Position(inFront->BuildingLayer));
  }
  const std::vector<engine::cLAYER*> before = board.Layers();
  character->CellX = 0;  // off the map
  character->OrderAgainstLots();
  EXPECT_EQ(board.Layers(), before);
}

// The building two cells to the right stands in front of a character at rest and behind a walking one.
TEST(CharacterLayers, TheLotToTheRightStandsBehindAWalker) {
  test::cBoardObjects board("character_layers_walking", 12, 12);
  cBUILDIN* right = board.PlaceLot(7, 5, 1, 0, -1);
  auto* character = new cPLAYER(0, 5, 5, 0, 0, "C");
  character->SetupSprites();
  ASSERT_NE(character->Body, nullptr);
  character->PlaceSprites();
  EXPECT_LT(board.Position(character->Body), board.Position(right->BuildingLayer));
  character->Walk.Walking = 1;
  character->PlaceSprites();
  EXPECT_GT(board.Position(character->Body), board.Position(right->BuildingLayer));
  character->Walk.Walking = 0;
  character->PlaceSprites();
  EXPECT_LT(board.Position(character->Body), board.Position(right->BuildingLayer));
}

int gMoveCommandsSent = 0;
int gThinkingSteps = 0;

TEST_F(WalkTest, AutomaticWalksAndTheComputersThinkingStep) {
  cTwoBoards boards(world(), ForkBoard({24, 24}), {24, 24});
  cPLAYER& c = *world().LocalPlayer;
  gPlayerHooks.SendMoveCommand = [](cPLAYER*) { ++gMoveCommandsSent; };
  gPlayerHooks.Think = [](cPLAYER*, uint32_t) { ++gThinkingSteps; };
  struct sCase {
    const char* name;
    int32_t condition, state, walksLeft, dialogFree;
    bool eventWaits;
    int32_t stateAfter;
    int sent;
  } const cases[] = {
      {"due: the command goes", 8, 0, 2, 1, false, 10, 1},
      {"sent: waits", 8, 10, 2, 1, false, 10, 0},
      {"over, walks left: the next", 8, 20, 1, 1, false, 0, 0},
      {"over, none left: ends", 8, 20, 0, 1, false, -1, 0},
      {"over, a dialog open: waits", 8, 20, 1, 0, false, 20, 0},
      {"over, an event waits: waits", 8, 20, 1, 1, true, 20, 0},
      {"another condition: off", 3, 10, 2, 1, false, -1, 0},
  };
  for (const sCase& t : cases) {
    SCOPED_TRACE(t.name);
    gMoveCommandsSent = 0;
    c.Block.Condition = t.condition;
    c.Walk.AutoWalkState = t.state;
    c.Walk.AutoWalksLeft = t.walksLeft;
    c.Walk.DialogFree = t.dialogFree;
    sCharacterEvent* waiting = t.eventWaits ? c.Events.Append(world(), 41, true) : nullptr;
    world().PlayStep = world().EventStamp + 1;  // the node is not due
    UpdateCharacters();
    EXPECT_EQ(c.Walk.AutoWalkState, t.stateAfter);
    EXPECT_EQ(gMoveCommandsSent, t.sent);
    if (waiting) c.Events.Finish(world(), waiting);
  }
  // A computer player hosted here thinks while none of its move-card slots waits for a card.
  c.Block.Condition = -1;
  c.Block.ComputerFlag = 1;
  const struct {
    std::array<int32_t, 3> slots;
    int steps;
  } slots[] = {{{1, 2, 3}, 1}, {{1, 15, 3}, 0}, {{-122, 2, 3}, 0}};
  for (const auto& t : slots) {
    gThinkingSteps = 0;
    std::copy(t.slots.begin(), t.slots.end(), c.Block.StepSlots);
    UpdateCharacters();
    EXPECT_EQ(gThinkingSteps, t.steps) << t.slots[0] << " " << t.slots[1];
  }
  gPlayerHooks = {};
}

TEST_F(WalkTest, SpotsStopPassersByType) {
  cTwoBoards boards(world(), ForkBoard({24, 24}), {24, 24});
  cPLAYER& c = *world().LocalPlayer;
  struct sCase {
    uint32_t type, flags;
    int landing;
    int acts;
    int stops;
  } const cases[] = {{8, 0, 0, 1, 1}, {9, 0, 0, 1, 1}, {1, 0, 0, 0, 0}, {1, 0, 1, 1, 0},
                     {1, 4, 0, 1, 1}, {3, 4, 1, 0, 0}, {15, 0, 0, 1, 0}};
  for (const sCase& t : cases) {
    cSPECIAL spot(2, 2, 0, 0, t.flags, t.type, "S");
    c.Walk.Stop = 0;
    EXPECT_EQ(TriggerSpecialSpot(t.landing, spot, c), t.acts) << t.type << " " << t.landing;
    EXPECT_EQ(c.Walk.Stop, t.stops) << t.type << " " << t.landing;
  }
}

TEST_F(WalkTest, CameraStopsAtTheMapsEdges) {
  struct sCase {
    int32_t width, height, x, y;
    int32_t scrollX, scrollY;
  } const cases[] = {{20, 40, 19, 21, 880, 21 * 41 - 41 - 199},
                     {16, 16, 3, 15, 0, 135},
                     {40, 40, 2, 2, 0, 0},
                     {40, 40, 11, 11, 800 - 240, 410 - 199}};
  for (const sCase& c : cases) {
    const mapdoc::sMapGrid grid{c.width, c.height};
    cTwoBoards boards(world(), std::vector<uint32_t>(grid.CellCount(), 0), grid);
    world().CameraFollow = {};
    cPLAYER& character = *world().LocalPlayer;
    character.CellX = c.x;
    character.CellY = c.y;
    character.PixelX = mapdoc::CellPictureX(c.x);
    character.PixelY = mapdoc::CellPictureY(c.y);
    character.FollowWithCamera();
    EXPECT_EQ(world().ViewX, c.scrollX) << c.width << " " << c.x;
    EXPECT_EQ(world().ViewY, c.scrollY) << c.height << " " << c.y;
  }
}

TEST_F(WalkTest, StaminaRegainsByWholeSecondsUpToTheCap) {
  cTwoBoards boards(world(), ForkBoard({24, 24}), {24, 24});
  cPLAYER& c = *world().LocalPlayer;
  c.Block.Energy = 250;
  c.Walk.StaminaRate = 3;
  c.Walk.StaminaTick = kStart;
  c.TickStamina(kStart + 2500);
  EXPECT_EQ(c.Block.Energy, 255);
  EXPECT_EQ(c.Walk.StaminaTick, kStart + 2000);
  c.Block.Energy = 100;
  c.TickStamina(kStart + 2999);
  EXPECT_EQ(c.Block.Energy, 100);
  c.TickStamina(kStart + 3000);
  EXPECT_EQ(c.Block.Energy, 103);
}

}  // namespace
}  // namespace client
