// The main loop run in process on the virtual clock: a paused local game stands still, while the engine's
// modal media playback ticks the clock whatever the game's state, the display the program makes is a
// window on the driver chosen from the listed ones, and the start-up's one seeding of the random numbers. On
// the real clock: scripted inputs that fall due together reach the task list's frames one at a time.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/app/shell.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/tests/sample_files.h"
#include "client/world/game_world.h"
#include "client_fixture.h"
#include "engine/base/random.h"
#include "engine/base/sys_event.h"
#include "engine/display/display.h"
#include "engine/display/mouse.h"
#include "engine/sound/movie_player.h"
#include "engine/tasks/task_list.h"
#include "platform/clock.h"

namespace {

namespace fs = std::filesystem;

// What the frame hook does and sees: a timer every 100 ms counts the clock's ticks.
struct sProbe {
  engine::cEVENT* timer = nullptr;
  uint32_t start = 0;
  int ticks = 0;
  int ticksAtModal = -1;     // when the modal playback began (1 s)
  int ticksAfterModal = -1;  // when it ended (2 s)
};

uint32_t CountTick(engine::cEVENT* event) {
  ++static_cast<sProbe*>(event->user)->ticks;
  return 0;
}

void Frame(void* context) {
  auto* probe = static_cast<sProbe*>(context);
  const uint32_t now = platform::TimeMilliseconds();
  if (!probe->timer) {
    probe->start = now;
    probe->timer = new engine::cEVENT(&CountTick, engine::kEventOwnerKept);
    probe->timer->user = probe;
    probe->timer->SetInterval(100);
    probe->timer->Enable();
    // A local game's board, paused.
    client::gBoardTask = engine::gTaskListObj->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    client::gGameWorld->Paused = 1;
    return;
  }
  const uint32_t elapsed = now - probe->start;
  if (elapsed >= 1000 && probe->ticksAtModal < 0) {
    probe->ticksAtModal = probe->ticks;
    engine::gModalLoop = 1;
  } else if (elapsed >= 2000 && probe->ticksAfterModal < 0) {
    probe->ticksAfterModal = probe->ticks;
    engine::gModalLoop = 0;
  }
}

// The program run in process on the virtual clock (ZANDOR_CLOCK's value) in a scratch folder of the sample
// files, until quitAt ms, the hook called at each frame with the context; its exit code.
int RunInProcess(const char* folderName, const char* quitAt, void (*frame)(void*), void* context,
                 const char* clock = "virtual") {
  client::test::cScratchFolder folder(folderName);
  client::test::CopySampleFiles(client::StartupDataFiles(false));
  fs::create_directories("run");
  setenv("XDG_RUNTIME_DIR", (folder.path() / "run").c_str(), 1);
  setenv("ZANDOR_CLOCK", clock, 1);
  setenv("ZANDOR_QUIT_AT", quitAt, 1);
  setenv("ZANDOR_SOUND", "recording", 1);
  setenv("ZANDOR_LOG", "zandor.log", 1);
  const client::sShellHooks hooks{frame, context};
  char name[] = "Zandor";
  char skip[] = "M";
  char* arguments[] = {name, skip, nullptr};
  const int exitCode = client::ZandorMain(2, arguments, &hooks);
  for (const char* variable :
       {"XDG_RUNTIME_DIR", "ZANDOR_CLOCK", "ZANDOR_QUIT_AT", "ZANDOR_SOUND", "ZANDOR_LOG"})
    unsetenv(variable);
  return exitCode;
}

TEST(MainLoopTest, ModalPlaybackTicksTheClockWhileAPausedGameStandsStill) {
  sProbe probe;
  EXPECT_EQ(RunInProcess("main_loop", "3000", &Frame, &probe), 0);
  EXPECT_EQ(probe.ticksAtModal, 0) << "nothing runs while the game is paused";
  EXPECT_NEAR(probe.ticksAfterModal, 10, 1) << "the modal loop ticks every due timer";
  EXPECT_EQ(probe.ticks, probe.ticksAfterModal) << "paused again once the playback ended";
  delete probe.timer;
  engine::gModalLoop = 0;
}

// What the program's display is at its first frame: the drivers listed by then, the one it runs on and its
// flags.
struct sDisplayProbe {
  size_t devicesListed = 0;
  int32_t driver = -2;
  uint32_t flags = 0;
  bool seen = false;
};

void DisplayFrame(void* context) {
  auto* probe = static_cast<sDisplayProbe*>(context);
  const engine::cDISPLAY* display = engine::gDisplayObj;
  if (probe->seen || !display) return;
  probe->seen = true;
  probe->devicesListed = engine::gScrDeviceData.size();
  probe->driver = display->Driver;
  probe->flags = display->Flags;
}

// The program lists the drivers and chooses one as a full-screen display would (none has 3D under the dummy
// driver: the primary one), and keeps its window: full screen would take the desktop's whole screen.
TEST(MainLoopTest, TheDisplayIsAWindowOnTheDriverChosenFromTheListedOnes) {
  engine::gScrDeviceData.clear();
  sDisplayProbe probe;
  EXPECT_EQ(RunInProcess("main_loop_display", "500", &DisplayFrame, &probe), 0);
  ASSERT_TRUE(probe.seen);
  EXPECT_GE(probe.devicesListed, 2u) << "the dummy driver's screen and the emulation layer";
  EXPECT_EQ(probe.driver, -1);
  EXPECT_TRUE(probe.flags & engine::kDisplayWindowed);
  EXPECT_FALSE(probe.flags & engine::kDisplayFullScreen);
  EXPECT_TRUE(probe.flags & engine::kDisplayBackBuffer);
}

// The generator and the world's lottery number as the program's first frame finds them.
struct sSeedProbe {
  bool seen = false;
  uint32_t seed = 0;
  int32_t lotteryNumber = -1;
};

void SeedFrame(void* context) {
  auto* probe = static_cast<sSeedProbe*>(context);
  if (probe->seen || !client::gGameWorld) return;
  probe->seen = true;
  probe->seed = engine::gRandomSeed;
  probe->lotteryNumber = client::gGameWorld->Lottery.Number;
}

// The program's start from the first seed: the world, made first, draws its lottery number; later the clock's
// reading at start-up is mixed into the seed, and that is all the seeding the program does.
TEST(MainLoopTest, TheWorldDrawsItsLotteryNumberThenTheStartUpMixesTheClockIntoTheSeed) {
  for (const uint32_t start : {4711u, 86399999u}) {
    SCOPED_TRACE(start);
    engine::gRandomSeed = engine::kRandomStartSeed;
    const auto number = static_cast<int32_t>(engine::RandomBelow(localserver::kLotteryNumbers));
    engine::MixRandomSeed(start);
    const uint32_t seed = engine::gRandomSeed;
    engine::gRandomSeed = engine::kRandomStartSeed;
    sSeedProbe probe;
    const std::string clock = "virtual:" + std::to_string(start);
    EXPECT_EQ(RunInProcess("main_loop_seed", "500", &SeedFrame, &probe, clock.c_str()), 0);
    ASSERT_TRUE(probe.seen);
    EXPECT_EQ(probe.lotteryNumber, number);
    EXPECT_EQ(probe.seed, seed);
  }
}

}  // namespace

// What the frame hook does and sees on the real clock: each frame of the task list, with the mouse's left
// button as that frame found it, from the frame that tells the script to go on.
struct sPacingProbe {
  uint32_t lastFrame = 0;
  int framesBefore = 0;
  int framesAfter = 0;
  int framesWithButtonDown = 0;
};

void PacingFrame(void* context) {
  auto* probe = static_cast<sPacingProbe*>(context);
  const engine::cTASKLIST* list = engine::gTaskListObj;
  if (!list || !list->FrameTimerObj || list->FrameTimerObj->lastRun == probe->lastFrame) return;
  probe->lastFrame = list->FrameTimerObj->lastRun;
  if (probe->framesBefore < 5) {
    if (++probe->framesBefore == 5) client::ShellLog("probe: frames run");
    return;
  }
  ++probe->framesAfter;
  if (engine::gMouseObj && (engine::gMouseObj->buttons & engine::kMouseLeftButton))
    ++probe->framesWithButtonDown;
}

TEST(MainLoopTest, ScriptedInputsDueTogetherReachTheTaskListInFramesOfTheirOwn) {
  client::test::cScratchFolder folder("main_loop_pacing");
  client::test::CopySampleFiles(client::StartupDataFiles(false));
  fs::create_directories("run");
  // A press and its release due at the same moment: the loop goes round many times a frame.
  std::ofstream("input.txt") << "0 wait probe: frames run\n0 mouse left down 5 5\n0 mouse left up 5 5\n"
                                "1000 close\n";
  setenv("XDG_RUNTIME_DIR", (folder.path() / "run").c_str(), 1);
  setenv("ZANDOR_QUIT_AT", "60000", 1);
  setenv("ZANDOR_SOUND", "recording", 1);
  setenv("ZANDOR_LOG", "zandor.log", 1);
  setenv("ZANDOR_INPUT", "input.txt", 1);
  sPacingProbe probe;
  const client::sShellHooks hooks{&PacingFrame, &probe};
  char name[] = "Zandor";
  char skip[] = "M";
  char* arguments[] = {name, skip, nullptr};
  EXPECT_EQ(client::ZandorMain(2, arguments, &hooks), 0);
  for (const char* variable :
       {"XDG_RUNTIME_DIR", "ZANDOR_QUIT_AT", "ZANDOR_SOUND", "ZANDOR_LOG", "ZANDOR_INPUT"})
    unsetenv(variable);
  ASSERT_GT(probe.framesAfter, 3);
  // Without pacing at most the one frame that might fall between reading the press and the release could.
  EXPECT_GE(probe.framesWithButtonDown, 2) << "frames see the press before its release";
  EXPECT_LT(probe.framesWithButtonDown, probe.framesAfter) << "and the release after it";
}
