// The pause of a local game, in process on the virtual clock: the developer start's game runs, the pause
// request stops every frame and the game clock while the window's messages are still handled, and Esc
// resumes with the game clock going on from where it stood.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/app/shell.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/net/game_action_sends.h"
#include "client/play/board_frames.h"
#include "client/tests/sample_files.h"
#include "client/world/game_world.h"
#include "client_fixture.h"
#include "platform/clock.h"
#include "testing/sample_world.h"

namespace {

namespace fs = std::filesystem;

// The pause goes out once 3000 ms have passed since the hook's first call and at least one board
// frame has started.
constexpr uint32_t kPauseAt = 3000;
// Matches the Escape press written to input.txt.
constexpr uint32_t kEscapeAt = 6000;
// Passed as ZANDOR_QUIT_AT so the run ends by itself.
constexpr uint32_t kQuitAt = 8000;

// What the frame hook does and sees.
struct sProbe {
  uint32_t start = 0;
  int frames = 0;  // started board frames
  bool pauseSent = false;
  // -1 until the first paused pass records the frame count and game clock.
  int framesAtPause = -1;
  uint32_t clockAtPause = 0;
  int passesPaused = 0;
  bool stoodStill = true;
  bool resumed = false;
  uint32_t clockAtResume = 0;
  int framesAtQuit = 0;
};
// CountBoardFrame receives no context, so the probe is reached through this global.
sProbe* gProbe = nullptr;

// Only the kClockFields pump counts, once for each started board frame.
void CountBoardFrame(client::eBoardPump pump) {
  if (pump == client::eBoardPump::kClockFields) ++gProbe->frames;
}

// Called by the shell on each loop pass with the probe as context.
void Frame(void* context) {
  // The program's start empties every hook: the count goes in after it.
  client::gBoardFrameHooks.PumpTrace = &CountBoardFrame;
  auto* probe = static_cast<sProbe*>(context);
  const uint32_t now = platform::TimeMilliseconds();
  if (!probe->start) probe->start = now;
  client::cGameWorld* world = client::gGameWorld;
  if (!world || !client::gBoardTask) return;
  if (!probe->pauseSent && now - probe->start >= kPauseAt && probe->frames > 0) {
    client::SendPauseGame();
    probe->pauseSent = true;
  }
  if (world->Paused == 1) {
    if (probe->framesAtPause < 0) {
      probe->framesAtPause = probe->frames;
      probe->clockAtPause = world->Now();
    }
    ++probe->passesPaused;
    // &= keeps it false once any paused pass sees a new frame or a moved game clock.
    probe->stoodStill &= probe->frames == probe->framesAtPause && world->Now() == probe->clockAtPause;
  } else if (probe->framesAtPause >= 0 && !probe->resumed) {
    probe->resumed = true;
    probe->clockAtResume = world->Now();
  }
  // Overwritten each pass, so it ends as the count when the program quits.
  probe->framesAtQuit = probe->frames;
}

TEST(PauseTest, PauseStopsFramesAndTheGameClockUntilEscape) {
  client::test::cScratchFolder folder("pause");
  client::test::CopySampleFiles(client::StartupDataFiles(false));
  testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
  fs::create_directories("run");
  std::ofstream("input.txt") << kEscapeAt << " key Escape press\n";
  // The runtime folder lives inside the scratch folder.
  setenv("XDG_RUNTIME_DIR", (folder.path() / "run").c_str(), 1);
  setenv("ZANDOR_CLOCK", "virtual", 1);
  setenv("ZANDOR_QUIT_AT", std::to_string(kQuitAt).c_str(), 1);
  setenv("ZANDOR_SOUND", "recording", 1);
  setenv("ZANDOR_LOG", "zandor.log", 1);
  setenv("ZANDOR_INPUT", "input.txt", 1);
  sProbe probe;
  gProbe = &probe;
  const client::sShellHooks hooks{&Frame, &probe};
  char name[] = "Zandor";
  char game[] = "--local-game";
  char map[] = "Harbour";
  char seats[] = "--seats";
  char count[] = "2";
  char* arguments[] = {name, game, map, seats, count, nullptr};
  EXPECT_EQ(client::ZandorMain(5, arguments, &hooks), 0);
  for (const char* variable :
       {"XDG_RUNTIME_DIR", "ZANDOR_CLOCK", "ZANDOR_QUIT_AT", "ZANDOR_SOUND", "ZANDOR_LOG", "ZANDOR_INPUT"})
    unsetenv(variable);
  // Clearing the hooks keeps later code from calling CountBoardFrame once gProbe is null.
  client::gBoardFrameHooks = {};
  gProbe = nullptr;

  ASSERT_TRUE(probe.pauseSent) << "the game never started";
  ASSERT_GE(probe.framesAtPause, 1);
  EXPECT_GT(probe.passesPaused, 100) << "the loop goes on handling messages";
  EXPECT_TRUE(probe.stoodStill) << "no frame and no game time while paused";
  ASSERT_TRUE(probe.resumed) << "Esc resumes";
  // Equal clocks show the game clock did not count the paused span.
  EXPECT_EQ(probe.clockAtResume, probe.clockAtPause) << "the game clock skips the pause";
  EXPECT_GT(probe.framesAtQuit, probe.framesAtPause) << "frames run again";
}

}  // namespace
