// The board screen's frames from the start on: the pumps in their order each frame, and the first frame's
// card requests, walk seeds and music.
#include "client/play/board_frames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "board_start_fixture.h"
#include "client/core/cd_player.h"
#include "client/core/game_options.h"
#include "client/core/game_world.h"
#include "client/core/shell_state.h"
#include "client/net/receive_entries.h"
#include "client/play/game_start_task.h"
#include "client/players/player.h"
#include "localserver/world/start_markers.h"

namespace client::test {
namespace {

class BoardFramesTest : public cBoardStartTest {
 protected:
  void TearDown() override {
    gBoardFrameHooks = {};
    cBoardStartTest::TearDown();
  }
};

std::vector<eBoardPump> gTrace;

TEST_F(BoardFramesTest, PumpsRunOnlyOnceStartedAndEachFrameInTheirOrder) {
  gTrace.clear();
  gBoardFrameHooks.PumpTrace = [](eBoardPump pump) { gTrace.push_back(pump); };
  gTransportMode = 0;
  OpenGameStartTask();
  for (int frame = 0; frame < 4; ++frame) list_->Frame();
  ASSERT_NE(gBoardTask, nullptr);
  const localserver::sReadyMark start{249};
  OnWorldMessage(localserver::sReadyMark::kKind, &start);
  list_->Frame();
  EXPECT_TRUE(gTrace.empty()) << "started, but the server's start clock has not come";
  const localserver::sGameStart clock{7000};
  OnWorldMessage(localserver::sGameStart::kKind, &clock);
  list_->Frame();
  list_->Frame();
  using enum eBoardPump;
  const std::vector<eBoardPump> frame = {kClockFields, kInfoText,   kObjectEvents, kItemEvents, kCharacters,
                                         kGods,        kLotFlashes, kObjectEvents, kItemEvents, kPlayUi};
  std::vector<eBoardPump> twice = frame;
  twice.insert(twice.end(), frame.begin(), frame.end());
  EXPECT_EQ(gTrace, twice);
}

TEST_F(BoardFramesTest, FirstFrameAsksForMissingCardsSeedsTheWalksAndStartsTheMusic) {
  namespace fs = std::filesystem;
  fs::create_directories("Music");
  int status = 0;
  for (int track = 1; track <= 5; ++track) {
    RunCommand(
        "ffmpeg -nostdin -loglevel error -f lavfi -i sine=d=1 -ar 22050 -ac 2 -c:a pcm_s16le "
        "Music/Track0" +
            std::to_string(track) + ".wav",
        &status);
    ASSERT_EQ(status, 0);
  }
  gGameOptions.SetDefaults();
  cCdPlayer player;
  ASSERT_TRUE(player.Open(0, -1));
  gCdPlayer = &player;

  cGameWorld& world = *gGameWorld;
  world.RoomData.SeatCount = 4;
  world.Seats[3].Seat = 3;
  world.Seats[3].Kind = 3;
  world.Seats[1].Character = 3;
  gTransportMode = 0;
  OpenGameStartTask();
  for (int frame = 0; frame < 4; ++frame) list_->Frame();
  ASSERT_NE(gBoardTask, nullptr);
  ASSERT_EQ(world.Players.Count(), 4u);
  // Seat 0 is another human player; seat 3 a computer player that holds its cards.
  for (int32_t& card : world.SeatPlayers[3]->Block.StepSlots) card = 4;
  const localserver::sReadyMark start{249};
  OnWorldMessage(localserver::sReadyMark::kKind, &start);
  const localserver::sGameStart clock{7000};
  OnWorldMessage(localserver::sGameStart::kKind, &clock);
  sent_.clear();
  list_->Frame();
  ASSERT_EQ(SentOfKind(7), 2);
  EXPECT_EQ(sent_[0].Bytes, (std::vector<uint8_t>{0, 0, 0, 1, 15, 15, 15})) << "the local seat first";
  EXPECT_EQ(sent_[1].Bytes, (std::vector<uint8_t>{0, 0, 0, 2, 15, 15, 15})) << "the computer player";
  uint32_t position = 0;
  for (const cPLAYER* character = world.Players.Head(); character; character = character->Next())
    EXPECT_EQ(character->Walk.Seed, 7000 + position++) << character->Name;
  EXPECT_EQ(player.GetCurrentTrack(), 3 + 2);
  // Only the first started frame does this.
  list_->Frame();
  EXPECT_EQ(SentOfKind(7), 2);
  gCdPlayer = nullptr;
}

}  // namespace
}  // namespace client::test
