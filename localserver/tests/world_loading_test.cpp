// The server's map classes and world loading: serials, lot levels and groups, the fitted cells, the spot
// lists, the gods and the players placed by the scenario or at random.
#include "localserver/world/world_loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"
#include "mapdoc/map_cells.h"
#include "platform/clock.h"
#include "room_fixture.h"
#include "world_fixture.h"

namespace localserver {
namespace {

class WorldLoadingTest : public ::testing::Test {
 protected:
  void TearDown() override { DestroyGameState(); }

  // A running game on a map of the layout with `computers` room computers.
  void Start(const world_test::WorldLayout& layout, int computers) {
    ASSERT_TRUE(world_test::WriteWorld("w", layout));
    ASSERT_TRUE(world_test::StartRoomGame("w", computers, 3));
  }

  room_test::ScratchFolder folder_;
  platform::VirtualClock clock_{20000};
  room_test::RecordingTransport send_;
};

TEST_F(WorldLoadingTest, SerialsWrapInsideTheirRange) {
  gGameState = new cGameState();
  std::vector<std::unique_ptr<cBUILDIN>> lots;
  for (int i = 0; i < 10001; ++i) lots.emplace_back(new cBUILDIN(0, 2, 2, 0, 0, 0, 0, 0, -1, "", ""));
  EXPECT_EQ(lots[0]->Serial, 40000);
  EXPECT_EQ(lots[9999]->Serial, 49999);
  EXPECT_EQ(lots[10000]->Serial, 40000);
  EXPECT_EQ(gGameState->LotList.Count(), 10001u);
  lots.clear();
  EXPECT_EQ(gGameState->LotList.Count(), 0u);
  int32_t counter = 59999;
  EXPECT_EQ(TakeSerial(&counter, kItemSerialBase), 59999);
  EXPECT_EQ(counter, 50000);
}

TEST_F(WorldLoadingTest, LotLevels) {
  gGameState = new cGameState();
  cBUILDIN lot(0, 2, 2, 0, 38, 100, 10, 50, 3, "lot", "tip");
  EXPECT_EQ(lot.Level, 9);
  lot.Facing = 2;
  EXPECT_EQ(lot.AddLevel(), 0);
  EXPECT_EQ(lot.LowerLevel(), 1);
  EXPECT_EQ(lot.Level, 0);
  EXPECT_EQ(lot.PictureIndex, 2);
  EXPECT_EQ(lot.LowerLevel(), 0);
  EXPECT_EQ(lot.SetLevel(11), 0);
  EXPECT_EQ(lot.SetLevel(7), 1);
  EXPECT_EQ(lot.PictureIndex, 30);
  EXPECT_EQ(lot.AddLevel(), 1);
  EXPECT_EQ(lot.AddLevel(), 0);
  EXPECT_EQ(lot.Level, 8);
  lot.MarkFlags = cBUILDIN::kMarkTransaction;
  lot.TransactionSeat = 2;
  lot.ResetLot();
  EXPECT_EQ(lot.MarkFlags, 0);
  EXPECT_EQ(lot.TransactionSeat, -1);
  EXPECT_EQ(lot.Owner, -1);
  EXPECT_EQ(lot.PictureIndex, 2);
}

TEST_F(WorldLoadingTest, ServerFitKeepsNoVariants) {
  cTHEME theme;
  theme.Data.tables.faceTable[0] = 4;
  theme.Data.blob = {0, 0x4D, 0x50, 0x44};
  // Face 0 has no valid picture entry here, so every cell becomes plain ground and loses its road.
  uint32_t cell = 0x55 | 3u << 8 | mapdoc::sMapDataCell::kRoadBit | 0x3000 | 2u << 16 | 0x80000;
  theme.ResolveCell(&cell);
  EXPECT_EQ(cell, 0x55u | 0x80000);
}

TEST_F(WorldLoadingTest, ResetEmptiesThemesWithAndWithoutPictures) {
  for (const bool pictures : {false, true}) {
    SCOPED_TRACE(pictures);
    cTHEME theme;
    std::snprintf(theme.Data.header.name, sizeof(theme.Data.header.name), "Old");
    theme.Data.header.baseCount = 2;
    theme.Data.tables.faceTable[0] = 4;
    const char* const names[] = {"a", "b"};
    theme.Data.SetIndexList(0, names, 2);
    theme.Data.layerMaps.resize(1);
    if (pictures) theme.Data.blob = {0, 0x4D, 0x50, 0x44};
    theme.Reset();
    EXPECT_EQ(theme.Data.header.name[0], 0);
    EXPECT_EQ(theme.Data.header.baseCount, 0u);
    EXPECT_EQ(theme.Data.tables.faceTable[0], 0u);
    EXPECT_TRUE(theme.Data.indexLists[0].empty());
    EXPECT_TRUE(theme.Data.layerMaps.empty());
    EXPECT_TRUE(theme.Data.blob.empty());
  }
}

TEST_F(WorldLoadingTest, ScenarioPlacesPlayersAtTheirFlags) {
  world_test::WorldLayout layout{.seats = 4, .usable = 1, .gameType = 1, .disabledSkills = uint64_t{1} << 40};
  layout.godsEnabled = 0x3FF & ~(1u << 3);
  layout.slots[0] = {.type = 1, .team = 0, .level = 7, .startFlag = 3, .deposit = 4000000000u};
  layout.slots[1] = {.type = 2, .character = 2, .team = 1, .startFlag = 2, .deposit = 300};
  layout.slots[2] = {.type = 2, .character = 3, .team = 2, .startFlag = 2};
  layout.slots[3] = {.type = 0};
  layout.extras = true;
  Start(layout, 0);
  const cGameState& game = *gGameState;
  const auto ring = world_test::RingCells(40, 40);
  ASSERT_EQ(game.PlayerCount, 2);  // seat 2's flag is taken, seat 3 is closed
  const cPLAYER& local = *game.Players[0];
  const auto flag3 = ring[world_test::StartFlagRingIndex(ring.size(), 4, 3)];
  EXPECT_EQ(local.CellX, flag3.first);
  EXPECT_EQ(local.CellY, flag3.second);
  EXPECT_EQ(mapdoc::sMapSymCell{*game.Map->SymAt(flag3.first, flag3.second)}.Players(), 1u);
  // The room's rules gave every seat its cash and points; the deposit comes from the slot, capped.
  EXPECT_EQ(local.PlayerBlock.Cash, 200000);
  EXPECT_EQ(local.PlayerBlock.Points, 0);
  EXPECT_EQ(local.PlayerBlock.Deposit, 1000000000);
  EXPECT_EQ(local.PlayerBlock.Level, 7);
  EXPECT_EQ(local.PlayerBlock.LastWord, 1);
  EXPECT_EQ(local.PlayerBlock.StepSlots[0], -122);
  EXPECT_EQ(local.PlayerBlock.CardSlots[0], -1);
  EXPECT_EQ(local.PlayerBlock.CardSlotsEnd, 99);
  EXPECT_EQ(game.CurrentPlayer, &local);
  const cPLAYER& computer = *game.Players[1];
  EXPECT_EQ(computer.PlayerBlock.ComputerFlag, 1);
  EXPECT_EQ(computer.PlayerBlock.Deposit, 300);
  EXPECT_EQ(computer.PlayerBlock.CharacterIndex, 1);
  EXPECT_EQ(computer.PlayerBlock.LastWord, 0);
  EXPECT_EQ(game.FunRules, 1);  // the room's rules chose the fun game

  // God 3 is not made but keeps its serial; its row never appears.
  EXPECT_EQ(game.Gods[3], nullptr);
  ASSERT_NE(game.Gods[4], nullptr);
  EXPECT_EQ(game.Gods[4]->Serial, 60004);
  EXPECT_EQ(game.GodTable[3].Word[4], -1);
  EXPECT_EQ(game.GodTable[0].Word[4], 10000);
  EXPECT_EQ(game.GodTable[9].Word[6], 12);
  for (int k = 0; k < kSkillCount; ++k) EXPECT_EQ(game.SkillTable[k].Enabled, k == 40 ? 0 : 1) << k;

  // The map's extras: an item of type 8 and a hidden treasure box, closed until opened.
  ASSERT_EQ(game.ItemList.Count(), 1u);
  EXPECT_EQ(game.ItemList.Head()->ItemType, 8);
  EXPECT_EQ(game.ItemList.Head()->PixelX, ring[3].first * 80 - 80);
  cSPEITEM* box = game.SpeItemList.Tail();
  EXPECT_EQ(box->Open, 0);
  EXPECT_EQ(AnyTreasureClosed(3), 1);
  // Opening starts the prize list again and keeps all five prizes.
  const std::vector<int32_t> prizes = {3, 5, 27, 9, 30};
  std::copy(prizes.begin(), prizes.end(), box->CardChoices);
  box->PrizeIndex = 3;
  SetTreasureGroupOpen(3, 1);
  EXPECT_EQ(box->Open, 1);
  EXPECT_EQ(box->PrizeIndex, 0);
  EXPECT_EQ(std::vector<int32_t>(box->CardChoices, box->CardChoices + 5), prizes);
  EXPECT_EQ(AnyTreasureOpen(3), 1);
}

TEST_F(WorldLoadingTest, RandomPlacementWithDefaultGodsSpotsAndLotGroups) {
  world_test::WorldLayout layout{.seats = 4, .godsEnabled = 0, .theme = "Forest"};
  Start(layout, 3);
  const cGameState& game = *gGameState;
  // The scenario's theme does not exist: "Normal" is loaded instead.
  EXPECT_STREQ(game.Theme->Data.header.name, "Normal");
  ASSERT_EQ(game.PlayerCount, 4);
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (const cPLAYER* player = game.PlayerList.Head(); player; player = player->Next()) {
    cells.emplace_back(player->CellX, player->CellY);
    EXPECT_EQ(player->PlayerBlock.Cash, 200000);
  }
  std::sort(cells.begin(), cells.end());
  EXPECT_EQ(std::unique(cells.begin(), cells.end()), cells.end());
  EXPECT_EQ(game.Players[0]->PlayerBlock.LastWord, 1);
  for (int k = 0; k < kGodSlots; ++k) {
    ASSERT_NE(game.Gods[k], nullptr);
    EXPECT_EQ(game.Gods[k]->Serial, 60000 + k);
    EXPECT_EQ(game.Gods[k]->Block.Word[4], kGodTable[k].Word[4]);
  }
  EXPECT_EQ(game.Map->Scenario.StockMarketEnabled, 1u);

  // Spots in the order of the two passes over the cells; only kinds 13 and 14 are found by the searches.
  const auto ring = world_test::RingCells(40, 40);
  const auto spots = world_test::SpotRingIndexes(ring.size());
  ASSERT_EQ(game.JailSpots.size(), 2u);
  ASSERT_EQ(game.HospitalSpots.size(), 2u);
  int32_t x = 0;
  int32_t y = 0;
  ASSERT_TRUE(RandomJailSpot(1, &x, &y));
  EXPECT_EQ(x, ring[spots[0]].first);
  EXPECT_EQ(y, ring[spots[0]].second);
  ASSERT_TRUE(RandomHospitalSpot(0, &x, &y));
  EXPECT_EQ(x, ring[spots[1]].first);

  // Lots named alike form one chain, each knowing its first and last.
  std::vector<int> groupSizes(4, 0);
  for (const cBUILDIN* lot = game.LotList.Head(); lot; lot = lot->Next()) {
    ASSERT_GE(lot->Group, 0);
    ASSERT_LT(lot->Group, 4);
    ++groupSizes[static_cast<size_t>(lot->Group)];
    EXPECT_EQ(lot->GroupFirst->GroupPrevious, nullptr);
    EXPECT_EQ(lot->GroupLast->GroupNext, nullptr);
    EXPECT_STREQ(lot->GroupFirst->Name, lot->Name);
    EXPECT_EQ(lot->PixelY, lot->Y * 41 - 41);
  }
  for (int size : groupSizes) EXPECT_GT(size, 1);
}

TEST_F(WorldLoadingTest, RemovedLotLeavesItsGroupChained) {
  Start({.seats = 2}, 1);
  cGameState& game = *gGameState;
  cBUILDIN* first = game.LotList.Head();
  cBUILDIN* second = first->GroupNext;
  ASSERT_NE(second, nullptr);
  cBUILDIN* last = first->GroupLast;
  const uint32_t index = first->ObjectIndex;
  game.Map->Objects[index].reset();
  EXPECT_EQ(second->GroupPrevious, nullptr);
  for (cBUILDIN* lot = second; lot; lot = lot->GroupNext) {
    EXPECT_EQ(lot->GroupFirst, second);
    EXPECT_EQ(lot->GroupLast, last);
  }
}

TEST_F(WorldLoadingTest, MoreSeatsThanFlagsLeaveTheRestWithoutPlayers) {
  ASSERT_TRUE(world_test::WriteWorld("w", {.seats = 2}));
  // The room offers the map's two seats; the start flags are rewritten to one only.
  world_test::WorldLayout one{.seats = 1};
  ASSERT_TRUE(world_test::WriteWorldMap("w", one));
  ASSERT_TRUE(world_test::StartRoomGame("w", 0, 3));
  EXPECT_EQ(gGameState->PlayerCount, 1);
}

}  // namespace
}  // namespace localserver
