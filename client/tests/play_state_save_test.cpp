// The play-state block of a saved game: the play interface's words, the kick votes, the players' results
// and the waiting game events come back as they were (a condition's end time across a new clock offset); a
// damaged block changes nothing.
#include "client/saves/play_state_save.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/app/client_state.h"
#include "client/core/shell_state.h"
#include "client/dialogs/play_ui_state.h"
#include "client/info/player_results.h"
#include "client/net/local_client_listener.h"
#include "client/players/player.h"
#include "client/world/character_events.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "client_fixture.h"
#include "engine/files/save_stream.h"
#include "world_swap_fixture.h"

namespace client::test {
namespace {

struct sEventValues {
  int32_t Step;
  uint8_t Seat, Kind;
  int8_t Sub;
  int32_t V, W;
  bool operator==(const sEventValues&) const = default;
};

class PlayStateSaveTest : public cClientTest {
 protected:
  PlayStateSaveTest() : folder_("play_state_save") {}
  ~PlayStateSaveTest() override { world_.Reset(); }

  void Queue(const sEventValues& e) {
    sCharacterEvent* node = world_.GameEvents.Take(7);
    node->Step = e.Step;
    node->Seat = e.Seat;
    node->KindCopy = e.Kind;
    node->F2 = static_cast<uint8_t>(e.Sub);
    node->A = e.V;
    node->B = e.W;
  }
  std::vector<sEventValues> Queued() const {
    std::vector<sEventValues> events;
    for (const sCharacterEvent* n = world_.GameEvents.ActiveHead(); n && !n->IsFree(); n = n->Next)
      events.push_back({n->Step, n->Seat, n->KindCopy, static_cast<int8_t>(n->F2), n->A, n->B});
    return events;
  }
  void Save(const char* file) {
    ASSERT_EQ(world_.OpenFile(file, 1), 1);
    sPlayStateImage image;
    CapturePlayState(&image);
    TransferPlayState(&image, true);
    ASSERT_EQ(world_.CloseFile(), 1);
  }
  bool Load(const char* file) {
    if (world_.OpenFile(file, 0) != 1) return false;
    sPlayStateImage image;
    const bool loaded = TransferPlayState(&image, false);
    world_.CloseFile();
    if (loaded) ApplyPlayState(image);
    return loaded;
  }

  cScratchFolder folder_;
  cWorldSwap worldSwap_;
  cGameWorld& world_ = worldSwap_.world();
};

const std::vector<sEventValues> kEvents = {
    {7, 2, 8, 1, 3 * 2000 + 5, 1550},
    {8, 1, 47, 5, 90000, 4 * 2048 + 6},  // a hospital stay: its end is a server time
    {9, 0, 110, 1, 1234, 0},
    {0xFFFE, 3, 92, -2, 3, -1},
};

sPlayerResult Result(int32_t seat, int32_t leftEarly, int32_t time, int64_t assets) {
  sPlayerResult r;
  r.Seat = seat;
  r.LeftEarly = leftEarly;
  r.Team = static_cast<uint8_t>(seat % 3);
  r.Colour = static_cast<uint8_t>(seat);
  r.Character = 17;
  std::snprintf(r.Name, sizeof r.Name, "seat%d", seat);
  r.FramingScore = 3;
  r.Touchdowns = 2;
  r.Time = time;
  r.Level = 9;
  r.TotalAssets = assets;
  r.Cash = 100;
  r.Deposit = 200;
  r.MarketValue = 300;
  r.TotalCost = 400;
  r.Performance = 500;
  r.LandValue = assets / 2;
  r.RoadIncome = -assets;
  r.HouseFloors = 7;
  r.ChainCount = 1;
  return r;
}

bool SameResult(const sPlayerResult& a, const sPlayerResult& b) {
  return a.Seat == b.Seat && a.LeftEarly == b.LeftEarly && a.Team == b.Team && a.Colour == b.Colour &&
         a.Character == b.Character && std::string(a.Name) == b.Name && a.FramingScore == b.FramingScore &&
         a.Touchdowns == b.Touchdowns && a.Time == b.Time && a.Level == b.Level &&
         a.TotalAssets == b.TotalAssets && a.Cash == b.Cash && a.Deposit == b.Deposit &&
         a.MarketValue == b.MarketValue && a.TotalCost == b.TotalCost && a.Performance == b.Performance &&
         a.LandValue == b.LandValue && a.RoadIncome == b.RoadIncome && a.HouseFloors == b.HouseFloors &&
         a.ChainCount == b.ChainCount;
}

// The results of players who left play keep their places: they come back in their order with every
// figure, 64-bit ones whole; the hours carried over are those of the saved game and of its own origin.
TEST_F(PlayStateSaveTest, ResultsAndCarriedHoursComeBack) {
  const std::vector<sPlayerResult> results = {Result(3, 1, 95, 5'000'000'000), Result(1, 1, 120, 0),
                                              Result(11, 0, 0, 77)};
  gPlayerResults.assign(results.begin(), results.end());
  gGameHourOffset = 40;
  // 25 hours and a half into the game, counted by the last frame.
  world_.GameStartTime = static_cast<int32_t>(world_.Now()) - 25'500;
  world_.UpdateClockFields();
  Save("results.dat");
  ClearPlayerResults();
  gGameHourOffset = 0;
  ASSERT_TRUE(Load("results.dat"));
  EXPECT_EQ(gGameHourOffset, 65);
  ASSERT_EQ(gPlayerResults.size(), results.size());
  for (size_t k = 0; k < results.size(); ++k) EXPECT_TRUE(SameResult(gPlayerResults[k], results[k])) << k;
  // A player leaving the loaded game counts the carried hours.
  world_.GameHours = 10;
  world_.LoadStaticTables();
  auto* player = new cPLAYER(0, 10, 20, 0, 0, "P");
  player->Seat = 2;
  AddPlayerResult(player, 0);
  EXPECT_EQ(gPlayerResults.back().Time, 75);
  ClearPlayerResults();
}

// A save on the local server just after an hour began, before a heartbeat counted it, carries the world's
// hours: the loaded game's hours go on from the count the game had.
TEST_F(PlayStateSaveTest, ASaveBeforeTheHoursHeartbeatCarriesTheWorldsHours) {
  cLocalClientListener::New();
  ASSERT_NE(gLocalClientListener, nullptr);
  const int32_t transport = gTransportMode;
  gTransportMode = kTransportLocal;
  // 10 ms into the game's 21st hour.
  world_.GameStartTime = static_cast<int32_t>(world_.Now()) - 20'010;
  world_.UpdateClockFields();
  gLocalClientListener->LastBeat = static_cast<uint32_t>(world_.GameStartTime) + 19'990;
  gGameHourOffset = 3;
  Save("hours.dat");
  cLocalClientListener::Delete();
  gTransportMode = transport;
  gGameHourOffset = 0;
  ASSERT_TRUE(Load("hours.dat"));
  EXPECT_EQ(gGameHourOffset, 23);
  gGameHourOffset = 0;
}

TEST_F(PlayStateSaveTest, WordsVotesAndEventsComeBack) {
  gGameHourOffset = 12;
  gStockHourMark = 40;
  gStockPhase = 5;
  gStockPhaseHold = 1;
  gPlayUiState.CardPages = {0, 3, 1, 4};
  gPlayUiState.AuctionListRow = 6;
  gPlayUiState.Selections = {1, 2, 3, 4, 5};
  localserver::sKickVote vote;
  vote.Target = 4;
  vote.TimeLeft = 77;
  vote.Votes = {1, 2, 0, 0, 2, 1, 0, 0, 0, 0, 1, 2};
  world_.KickVotes = {vote};
  for (const sEventValues& e : kEvents) Queue(e);
  world_.ClockOffset = 1000;
  world_.GameStartTime = static_cast<int32_t>(world_.Now()) - 500;
  Save("play.dat");

  ResetClientState();
  world_.KickVotes.clear();
  world_.GameEvents.Clear();
  world_.ClockOffset = 5000;  // the loaded game's clock
  ASSERT_TRUE(Load("play.dat"));
  EXPECT_EQ(gGameHourOffset, 12);
  EXPECT_EQ(gStockHourMark, 40);
  EXPECT_EQ(gStockPhase, 5);
  EXPECT_EQ(gStockPhaseHold, 1);
  EXPECT_EQ(gPlayUiState.CardPages, (std::array<int32_t, 4>{0, 3, 1, 4}));
  EXPECT_EQ(gPlayUiState.AuctionListRow, 6);
  EXPECT_EQ(gPlayUiState.Selections[4], 5);
  ASSERT_EQ(world_.KickVotes.size(), 1u);
  EXPECT_EQ(world_.KickVotes[0].Target, 4);
  EXPECT_EQ(world_.KickVotes[0].TimeLeft, 77);
  EXPECT_EQ(world_.KickVotes[0].Votes, vote.Votes);
  std::vector<sEventValues> want = kEvents;
  want[1].V = 90000 + 1000 - 5000;  // the same local time on the new clock
  EXPECT_EQ(Queued(), want);
}

TEST_F(PlayStateSaveTest, ADamagedBlockChangesNothing) {
  world_.KickVotes.push_back({});
  Queue(kEvents[0]);
  gStockPhase = 3;
  Save("good.dat");
  // Truncated: the same block cut short. A vote count past the seats: a block with 13 votes written by hand.
  engine::SaveLoadOpen("short.dat", 1);
  for (int32_t word : {0, 1, 2, 3, 0}) engine::SaveLoadInt(&word);
  engine::SaveLoadClose();
  engine::SaveLoadOpen("votes.dat", 1);
  for (int32_t word : {0, 0, 0, 1, 0, 0, 0, 0, 405, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 13})
    engine::SaveLoadInt(&word);
  engine::SaveLoadClose();
  gStockPhase = 6;
  for (const char* file : {"short.dat", "votes.dat"}) {
    EXPECT_FALSE(Load(file)) << file;
    EXPECT_EQ(gStockPhase, 6) << file;
    EXPECT_EQ(world_.KickVotes.size(), 1u) << file;
    EXPECT_EQ(Queued().size(), 1u) << file;
  }
  EXPECT_TRUE(Load("good.dat"));
  EXPECT_EQ(gStockPhase, 3);
}

}  // namespace
}  // namespace client::test
