// The board's set-up: characters on the start markers by the start seed or by the map's slots, their start
// values, god actors, layers for the board's objects and the lots chained by name; bad seats and markers
// dropped.
#include "client/players/board_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board_objects_fixture.h"
#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/board/lot.h"
#include "client/board/special_item.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace {

using client::cBUILDIN;
using client::cPLAYER;
using client::cSPEITEM;
using client::test::cBoardObjects;

struct sMarker {
  int32_t x, y, number;
};

class cSetUp : public cBoardObjects {
 public:
  explicit cSetUp(const char* name) : cBoardObjects(name, 12, 12) {}

  void AddMarkers(const std::vector<sMarker>& markers) {
    for (const sMarker& m : markers) {
      const uint32_t cell = static_cast<uint32_t>(m.y * 12 + m.x);
      new cSPEITEM(cell, m.x, m.y, static_cast<uint32_t>(m.number) << 4, 4, "Start");
    }
  }
  // Seats 0.. with the given kinds; colours and characters by seat.
  void Seat(const std::vector<int8_t>& kinds) {
    world().RoomData.SeatCount = static_cast<int32_t>(kinds.size());
    for (size_t j = 0; j < kinds.size() && j < client::kSeatCount; ++j) {
      client::sWorldSeat& seat = world().Seats[j];
      seat.Seat = static_cast<uint8_t>(j);
      seat.Kind = kinds[j];
      seat.Character = static_cast<int8_t>(j);
      seat.Colour = static_cast<int8_t>(j);
      seat.Team = static_cast<int8_t>(j);
      std::snprintf(seat.Name, sizeof seat.Name, "Seat%zu", j);
    }
  }
  // The cells of the seats' characters by slot; (-1, -1) for none.
  std::vector<std::pair<int32_t, int32_t>> Cells() {
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (cPLAYER* p : world().SeatPlayers) cells.emplace_back(p ? p->CellX : -1, p ? p->CellY : -1);
    while (!cells.empty() && cells.back().first < 0) cells.pop_back();
    return cells;
  }
};

using Cells = std::vector<std::pair<int32_t, int32_t>>;

TEST(BoardSetUpTest, StartSeedPlacesSeatsOnFreeMarkers) {
  struct sCase {
    const char* name;
    int32_t seed;
    std::vector<int8_t> kinds;
    Cells expected;
  };
  const std::vector<sMarker> markers{{2, 2, 1}, {4, 4, 2}, {6, 6, 3}};
  const std::vector<sCase> cases{
      // (0 + 0 + 1) mod 3 = 1, then 1 again, taken: the next free one.
      {"seed0", 0, {0, 0}, {{4, 4}, {6, 6}}},
      // The third seat's 2 is taken: it wraps to the first marker.
      {"wraps", 0, {0, 3, 4}, {{4, 4}, {6, 6}, {2, 2}}},
      // Seats of kind above 4 (and open ones) take no marker and no slot.
      {"skipped", 0, {5, -1, 0, 6, 1}, {{4, 4}, {6, 6}}},
      // (7 + 7/2 + 1) mod 3 = 2; then (7 + 7/3 + 2) mod 3 = 2, taken: 0.
      {"seed7", 7, {0, 0}, {{6, 6}, {2, 2}}},
      // More seats than markers: the ones left over get no character.
      {"too many", 0, {0, 0, 0, 0}, {{4, 4}, {6, 6}, {2, 2}}},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    cSetUp board("setup_seed");
    board.AddMarkers(markers);
    board.Seat(c.kinds);
    board.world().StartSeed = c.seed;
    client::PlaceCharactersAtStarts();
    EXPECT_EQ(board.Cells(), c.expected);
  }
}

// The room's amounts, when its rules gave them, are the seats' starting cash and points in place of the
// map slots' (the server starts a room's seats with them).
TEST(BoardSetUpTest, TheRoomsStartingMoneyComesBeforeTheMapSlots) {
  for (bool fixedScenario : {false, true}) {
    SCOPED_TRACE(fixedScenario ? "the map's own seats" : "random starts");
    cSetUp board("setup_money");
    board.AddMarkers({{2, 2, 1}, {4, 4, 2}});
    board.Seat({0, 3});
    sMapScenario& scenario = board.world().Map->Scenario;
    for (sMapPlayerSlot& slot : scenario.PlayerSlots) {
      slot.SlotCash = 5000;
      slot.SlotPoints = 7;
    }
    scenario.PlayerSlots[0].SlotStartFlag = 1;
    scenario.PlayerSlots[1].SlotStartFlag = 2;
    client::sRoomData& room = board.world().RoomData;
    room.StartMoneyGiven = 1;
    room.StartCash = {200000, INT32_MAX};
    room.StartPoints = {0, 2000};
    if (fixedScenario) {
      client::PlaceCharactersBySlots();
    } else {
      client::PlaceCharactersAtStarts();
    }
    ASSERT_NE(board.world().SeatPlayers[1], nullptr);
    EXPECT_EQ(board.world().SeatPlayers[0]->Block.Cash, 200000);
    EXPECT_EQ(board.world().SeatPlayers[0]->Block.Points, 0);
    EXPECT_EQ(board.world().SeatPlayers[1]->Block.Cash, 1000000000) << "capped as the map's";
    EXPECT_EQ(board.world().SeatPlayers[1]->Block.Points, 999);
  }
}

// The game runs by the room's rules where the world kept them: they go over the scenario in use (the map's,
// or a saved game's) for the world and the map alike, and the freeze time is kept in milliseconds. Without
// them the scenario stays as it was.
TEST(BoardSetUpTest, TheRoomsRulesGoOverTheScenarioTheGameRunsBy) {
  const localserver::sRoomRules rules{1, 0, 0, 0, 6, 9, 0, 2, 30000, 5, 24, {}};
  struct sCase {
    const char* name;
    bool kept, saved, fixedScenario;
  };
  const sCase cases[] = {
      {"the room's, random starts", true, false, false},
      {"the room's, the map's own seats", true, false, true},
      {"a saved game's scenario", true, true, false},
      {"no room's rules", false, false, false},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    cSetUp board("setup_rules");
    board.AddMarkers({{2, 2, 1}, {4, 4, 2}});
    board.Seat({0, 3});
    client::cGameWorld& world = board.world();
    sMapScenario& map = world.Map->Scenario;
    map.GameType = 1;
    map.WinCondition = 3;
    map.FinishLaps = 40;
    map.GameTimeIndex = 7;
    map.Difficulty = 0;
    map.LandFreezeTime = 0;
    map.PlayerSlots[0].SlotStartFlag = 1;
    map.PlayerSlots[1].SlotStartFlag = 2;
    if (c.saved) {
      world.Scenario = map;
      world.Scenario.MapValid = 1;
      world.Scenario.FinishLaps = 41;
    }
    world.RoomRules = rules;
    world.RoomRulesKept = c.kept ? 1 : 0;
    if (c.fixedScenario) {
      client::PlaceCharactersBySlots();
    } else {
      client::PlaceCharactersAtStarts();
    }
    for (const sMapScenario* running : {&world.Scenario, &world.Map->Scenario}) {
      SCOPED_TRACE(running == &map ? "the map's" : "the world's");
      if (c.kept) {
        EXPECT_EQ(running->GameType, 0);
        EXPECT_EQ(running->WinCondition, 6);
        EXPECT_EQ(running->FinishLaps, 9u);
        EXPECT_EQ(running->GameTimeIndex, 0);
        EXPECT_EQ(running->Difficulty, 2);
        EXPECT_EQ(running->LandFreezeTime, 24000u);
      } else {
        EXPECT_EQ(running->GameType, 1);
        EXPECT_EQ(running->WinCondition, 3);
        EXPECT_EQ(running->FinishLaps, 40u);
        EXPECT_EQ(running->GameTimeIndex, 7);
        EXPECT_EQ(running->LandFreezeTime, 0u);
      }
    }
    EXPECT_EQ(world.RuleMode, c.kept ? 1 : 0) << "the game type's rules";
  }
}

TEST(BoardSetUpTest, CharacterTakesSeatAndSlotValues) {
  cSetUp board("setup_values");
  board.AddMarkers({{2, 2, 1}, {4, 4, 2}, {6, 6, 3}});
  board.Seat({0, 3, 0});
  board.world().Seats[1].Colour = 14;
  board.world().Seats[2].Character = 40;  // no such character: the first
  board.world().LocalSeat = 2;
  board.world().StartVehicle = 2;
  sMapScenario& scenario = board.world().Map->Scenario;
  scenario.PlayerSlots[1].SlotCash = 3000000000u;  // past the cap
  scenario.PlayerSlots[1].SlotPoints = 40;
  scenario.PlayerSlots[1].SlotDeposit = 900;  // a random placement takes cash and points only
  scenario.GameType = 0;
  client::PlaceCharactersAtStarts();
  cPLAYER* second = board.world().SeatPlayers[1];
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Block.Colour, 11);
  EXPECT_EQ(board.world().Seats[1].Colour, 11);
  EXPECT_EQ(second->Block.ComputerFlag, 1);
  EXPECT_EQ(second->Block.Cash, 1000000000);
  EXPECT_EQ(second->Block.Points, 40);
  EXPECT_EQ(second->Block.Deposit, 0);
  EXPECT_EQ(second->Block.Vehicle, 2);
  EXPECT_EQ(second->Block.Team, 1);
  EXPECT_STREQ(second->Name, "Seat1");
  EXPECT_EQ(second->Block.Condition, -1);
  EXPECT_EQ(second->Block.LevelSteps, 40);
  EXPECT_EQ(second->Block.StepSlots[2], -122);
  EXPECT_EQ(second->Block.CardSlotsEnd, 99);
  EXPECT_EQ(second->Block.OwnTeam, -1);
  EXPECT_EQ(second->Block.LastWord, 0);
  EXPECT_EQ(board.world().SeatPlayers[0]->Block.LastWord, 1);
  EXPECT_EQ(board.world().SeatPlayers[0]->Block.ComputerFlag, 0);
  EXPECT_EQ(board.world().SeatPlayers[2]->Block.CharacterIndex, 0);
  // The local seat's character, its slot number the local seat; it stands on its cell.
  EXPECT_EQ(board.world().LocalPlayer, board.world().SeatPlayers[2]);
  EXPECT_EQ(board.world().LocalSeat, 2);
  EXPECT_NE(second->Body, nullptr);
  EXPECT_EQ(board.world().RuleMode, 1);
  // God times: the world's rows into the scenario, the stock market on.
  EXPECT_EQ(scenario.GodEnabled[3], 1);
  EXPECT_EQ(scenario.GodAppearTime[3], static_cast<uint32_t>(board.world().GodTable[3].Word[4]));
  EXPECT_EQ(scenario.StockMarketEnabled, 1u);
}

// Stamina comes back at the character's own rate (its row's energy word), as on the server, so that a
// skill costing more than the stamina at the start becomes usable.
TEST(BoardSetUpTest, StaminaComesBackAtTheCharactersRate) {
  cSetUp board("setup_stamina");
  board.AddMarkers({{2, 2, 1}, {4, 4, 2}});
  board.Seat({0, 3});
  board.world().Characters[5].Word[localserver::kCharacterEnergyWord] = 7;
  board.world().Seats[1].Character = 5;
  client::PlaceCharactersAtStarts();
  cPLAYER* player = board.world().SeatPlayers[1];
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->Walk.StaminaRate, 7);
  EXPECT_EQ(board.world().SeatPlayers[0]->Walk.StaminaRate, 0);
  player->Block.Energy = 250;
  player->Walk.StaminaTick = 1000;
  player->TickStamina(1999);
  EXPECT_EQ(player->Block.Energy, 250);
  player->TickStamina(2500);
  EXPECT_EQ(player->Block.Energy, 255);
}

TEST(BoardSetUpTest, SlotsNameTheirMarkers) {
  cSetUp board("setup_slots");
  board.AddMarkers({{2, 2, 5}, {4, 4, 7}, {6, 6, 5}, {30, 30, 7}});  // the last one is off the map
  board.Seat({0, 0, 0, 0});
  sMapScenario& scenario = board.world().Map->Scenario;
  scenario.MapSettingsUsable = 1;
  scenario.PlayerSlots[0].SlotStartFlag = 7;
  scenario.PlayerSlots[1].SlotStartFlag = 5;
  scenario.PlayerSlots[2].SlotStartFlag = 7;  // its only free marker is off the map: no character
  scenario.PlayerSlots[3].SlotStartFlag = 5;
  scenario.PlayerSlots[1].SlotDeposit = 700;
  scenario.PlayerSlots[1].SlotLevel = 3;
  scenario.PlayerSlots[1].SlotCards[0] = 5;
  scenario.PlayerSlots[1].SlotCards[1] = 0;
  scenario.PlayerSlots[1].SlotTools[0] = 200;  // no such tool: empty
  scenario.DisabledCards = 1u << 4;
  scenario.DisabledSkills = uint64_t{1} << 32;
  scenario.GodEnabled[2] = 1;
  scenario.GodAppearTime[2] = 1234;
  scenario.GameType = 1;
  client::PlaceCharactersBySlots();
  EXPECT_EQ(board.Cells(), (Cells{{4, 4}, {2, 2}, {6, 6}}));
  cPLAYER* second = board.world().SeatPlayers[1];
  EXPECT_EQ(second->Block.Deposit, 700);
  EXPECT_EQ(second->Block.Level, 3);
  EXPECT_EQ(second->Block.CardSlots[0], 4);
  EXPECT_EQ(second->Block.CardSlots[1], -1);
  EXPECT_EQ(second->Block.ToolSlots[0], -1);
  // The seat left without a marker: the next one takes the next slot number.
  EXPECT_STREQ(board.world().SeatPlayers[2]->Name, "Seat3");
  EXPECT_EQ(board.world().Cards[4].Enabled, 0);
  EXPECT_EQ(board.world().Cards[5].Enabled, 1);
  EXPECT_EQ(board.world().Skills[31].Enabled, 0);
  EXPECT_EQ(board.world().Skills[0].Enabled, 1);
  EXPECT_EQ(board.world().GodTable[2].Word[4], 1234);
  EXPECT_EQ(board.world().GodTable[1].Word[4], -1);
  EXPECT_EQ(board.world().RuleMode, 0);
}

TEST(BoardSetUpTest, WholeSetUpBuildsTheBoard) {
  cSetUp board("setup_whole");
  board.AddMarkers({{2, 2, 1}, {4, 4, 2}, {6, 6, 3}, {8, 8, 4}, {10, 10, 5}, {3, 7, 6}});
  board.Seat({0, 0, 0, 0, 0, 0});
  board.world().RoomData.SeatCount = 15;  // seats from 12 on are not read
  for (size_t j = 6; j < client::kSeatCount; ++j) board.world().Seats[j].Kind = 7;
  // Lots made without layers, as the map's reader makes them.
  std::vector<cBUILDIN*> lots;
  const char* names[] = {"East", "West", "East", "East"};
  for (int k = 0; k < 4; ++k) {
    cBUILDIN* lot = board.PlaceLot(1 + 2 * k, 9, 1, 0, k == 3 ? 9 : 1, names[k]);
    lot->BuildingLayer->Task->DeleteLayer(lot->BuildingLayer);
    lot->SetLayer(nullptr);
    lots.push_back(lot);
  }
  auto* box = new cSPEITEM(0, 0, 0, 0, 1, "Box");
  auto* finish = new cSPEITEM(1, 1, 0, 0, 9, "Goal");  // only for the victory by items
  client::SetUpBoard();
  for (cBUILDIN* lot : lots) EXPECT_NE(lot->BuildingLayer, nullptr);
  EXPECT_EQ(lots[0]->ChainLast, lots[3]);
  EXPECT_EQ(lots[1]->ChainFirst, lots[1]);
  EXPECT_EQ(lots[3]->Owner, -1);  // seat 9 of six players
  EXPECT_EQ(board.world().SeatPlayers[1]->LotsOwned, 3);
  EXPECT_EQ(finish->Layer, nullptr);
  EXPECT_NE(box->Layer, nullptr);
  EXPECT_EQ(board.world().Npcs.List.Count(), 10u);
  for (client::cNPC* god : board.world().GodActors) {
    ASSERT_NE(god, nullptr);
    EXPECT_NE(god->Layer, nullptr);
  }
  EXPECT_EQ(board.world().Players.Count(), 6u);
  EXPECT_EQ(board.world().SeatPlayers[6], nullptr);
}

}  // namespace
