// The test base of the game's start and the board screen.
#include "board_start_fixture.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "client/core/game_options.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/net/receive_entries.h"
#include "client/play/game_start_task.h"
#include "client/world/game_world.h"
#include "testing/sample_world.h"

namespace client::test {

namespace fs = std::filesystem;

// Order matters: the network base comes first, then the scratch folder, then the sample world is
// copied into the working folder. After that the base picture bank is read from the sample world's
// PicData folder and made global, and the 640 x 480 offscreen page is made before the task list
// that draws into it.
void cBoardStartTest::SetUp() {
  cNetTest::SetUp();
  folder_ = std::make_unique<cScratchFolder>("game_start");
  testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
  basePictures_ = std::make_unique<engine::cBANKREAD>(
      (testing_support::SampleWorld() / "PicData" / "BasePic.qrx").string().c_str());
  gBasePicBank = basePictures_.get();
  page_.reset(engine::cPAGE::CreateOffscreen(640, 480, 0, nullptr));
  list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer, page_.get());
  cGameWorld& world = *gGameWorld;
  std::strcpy(world.Scenario.ThemeName, "Normal");
  std::strcpy(world.RoomData.MapFile, "Harbour.ymd");
  world.RoomData.SeatCount = 3;
  world.RoomData.SeatsHeld = 1;
  // Builds three seats numbered 0 to 2, named Seat0 to Seat2. Seat 2 gets kind 3 and the others
  // kind 0; the snprintf writes at most 21 bytes, terminator included.
  for (int seat = 0; seat < 3; ++seat) {
    world.Seats[static_cast<size_t>(seat)].Seat = static_cast<uint8_t>(seat);
    world.Seats[static_cast<size_t>(seat)].Kind = seat == 2 ? 3 : 0;
    std::snprintf(world.Seats[static_cast<size_t>(seat)].Name, 21, "Seat%d", seat);
  }
  world.LocalSeat = 1;
}

// Undoes SetUp in reverse order: the task list goes before its page, and the global bank pointer
// is cleared before the bank is freed. The scratch folder is dropped only after the network base
// is torn down.
void cBoardStartTest::TearDown() {
  list_.reset();
  page_.reset();
  gBasePicBank = nullptr;
  basePictures_.reset();
  gGameOptions.Resolution = 0;
  cNetTest::TearDown();
  folder_.reset();
}

// Gives zero when nothing of that kind was sent.
int cBoardStartTest::SentOfKind(int kind) {
  int count = 0;
  for (const sSent& sent : sent_) count += sent.Kind == kind;
  return count;
}

// Local transport, then at most four frames for the start task to build gBoardTask.
bool cBoardStartTest::StartLocalGame(int32_t serverClock) {
  gTransportMode = 0;
  OpenGameStartTask();
  for (int frame = 0; frame < 4 && !gBoardTask; ++frame) list_->Frame();
  if (!gBoardTask) return false;
  list_->Frame();  // the waiting frame: the ready mark
  // The ready mark must arrive before the start clock.
  const localserver::sReadyMark start{249};
  OnWorldMessage(localserver::sReadyMark::kKind, &start);
  const localserver::sGameStart clock{serverClock};
  OnWorldMessage(localserver::sGameStart::kKind, &clock);
  return true;
}

}  // namespace client::test
