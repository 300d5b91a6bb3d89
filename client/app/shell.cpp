// The game program's shell: start-up, the main window's procedure, the main loop and the shut-down.
#include "client/app/shell.h"

#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "client/app/client_state.h"
#include "client/app/game_hooks.h"
#include "client/app/harness.h"
#include "client/app/popup_demo.h"
#include "client/core/cd_player.h"
#include "client/core/digital_audio.h"
#include "client/core/game_options.h"
#include "client/core/mission_progress.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/sound_bank.h"
#include "client/core/sound_output.h"
#include "client/core/sound_upkeep.h"
#include "client/core/startup_banks.h"
#include "client/core/text_input.h"
#include "client/front/internet_login.h"
#include "client/front/title_screen.h"
#include "client/net/game_action_sends.h"
#include "client/net/internet_client_listener.h"
#include "client/net/lan_client_listener.h"
#include "client/net/lan_lobby.h"
#include "client/net/local_game_start.h"
#include "client/play/game_start_task.h"
#include "client/play/movie_playback.h"
#include "client/play/world_trace.h"
#include "client/results/game_end_screen.h"
#include "client/ui/text_helpers.h"
#include "client/ui/tooltip.h"
#include "client/world/game_world.h"
#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"
#include "engine/base/random.h"
#include "engine/base/sys_event.h"
#include "engine/display/app_active.h"
#include "engine/display/display.h"
#include "engine/display/error_box.h"
#include "engine/display/font.h"
#include "engine/display/message_hooks.h"
#include "engine/display/mouse.h"
#include "engine/display/page.h"
#include "engine/files/file_sup.h"
#include "engine/input/keyboard.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_script.h"
#include "engine/sound/movie_player.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/clock.h"
#include "platform/keyboard_device.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace client {
namespace {

constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;
constexpr uint32_t kFirstTaskColour = 0xF7F7F7;
constexpr uint32_t kBoxFill = 0x10;
constexpr uint32_t kFontFlagsDefault = 129;  // Big5 text drawn through the code table
constexpr uint32_t kModalTimerPeriod = 20;

// Everything the shell makes, in the order it makes it; torn down in reverse by Shutdown.
struct sShell {
  std::unique_ptr<platform::Window> window;
  cHarness harness;
  std::unique_ptr<platform::cSingleInstance> instance;
  engine::cSYSEVENT* clock = nullptr;
  engine::cKEYBOARD* keyboard = nullptr;
  engine::cDISPLAY* display = nullptr;
  engine::cPAGE* frontPage = nullptr;
  engine::cPAGE* backPage = nullptr;
  engine::cMOUSE* mouse = nullptr;
  engine::cFONT* defaultFont = nullptr;
  engine::cIRMACHINE* irMachine = nullptr;
  engine::cTASKLIST* taskList = nullptr;
  engine::cPICLINK* basePictures = nullptr;
  bool started = false;  // the start-up banks and options were loaded
  bool quit = false;
};

sShell* gShell = nullptr;

void OpenTitle() {
  gMovieState = kMovieStateNone;
  ShellLog("movie state %u", gMovieState);
  ApplyVolumeOptions();
  cZandorTitle::New(&gLoginBank);
  StartPopupDemo();
}

// The second opening movie alternates with the expansion's from one run to the next.
void StartSecondOpeningMovie() {
  gMovieState = kMovieStateSecondOpening;
  ShellLog("movie state %u", gMovieState);
  engine::cBANKREAD* bank = gMovieLogoBank;
  uint32_t entry = 1;
  if (gGameOptions.IntroAlternate > 0) {
    gGameOptions.IntroAlternate = 0;
  } else {
    gGameOptions.IntroAlternate = 1;
    if (gGameWorld->Expansion) {
      bank = gMoviePlusBank;
      entry = 0;
    }
  }
  void* data = bank ? bank->GetEntry(entry, engine::kBankUnpack) : nullptr;
  PlayMovieData(data, data ? engine::BlockSize(data) : 0);
  if (data) engine::BlockFree(data);
  gMoviePlaying = 1;
}

void FirstTaskRun(engine::cTASK* task) {
  // The pointer is tracked from the first frame on, the developer start's board included.
  if (engine::gMouseObj) engine::gMouseObj->Enable(engine::kMouseTracking | engine::kMouseShown);
  if (!gDeveloperStart.Map.empty() || gDeveloperStart.LoadSlot >= 0) {
    task->Run = nullptr;
    task->Flags |= engine::kTaskNoInput | engine::kTaskHidden | engine::kTaskDeleteWhenDone;
    StartDeveloperGame(gDeveloperStart);
    return;
  }
  if (!gSkipLogo && !gInternetLoginStart) {
    gMovieState = kMovieStateFirstOpening;
    ShellLog("movie state %u", gMovieState);
    void* data = gMovieLogoBank ? gMovieLogoBank->GetEntry(0, engine::kBankUnpack) : nullptr;
    PlayMovieData(data, data ? engine::BlockSize(data) : 0);
    if (data) engine::BlockFree(data);
  }
  task->Run = nullptr;
  task->Flags |= engine::kTaskNoInput | engine::kTaskHidden | engine::kTaskDeleteWhenDone;
  if (gInternetLoginStart) {
    gMoviePlaying = 0;
    OpenInternetLogin();
    return;
  }
  if (gSkipLogo) {
    gMoviePlaying = 0;
    OpenTitle();
  }
}

void StartFirstTask() {
  if (engine::gDisplayObj && engine::gDisplayObj->Width != kClientWidth) {
    engine::SetScreenSize(kClientWidth, kClientHeight);
  }
  engine::cTASK* task = engine::gTaskListObj->NewTask(0, nullptr, &FirstTaskRun, nullptr, nullptr, nullptr);
  if (!task) return;
  if (engine::cLAYER* layer = task->NewLayer()) {
    layer->SetBox(0, 0, kClientWidth, kClientHeight, kBoxFill, kFirstTaskColour);
  }
}

// The cursors of entry 0 of the base bank: the normal one (also busy and waiting), and the one over controls.
void TakeBaseCursors(sShell* shell) {
  if (!gBasePicBank || !engine::gMouseObj) return;
  shell->basePictures = static_cast<engine::cPICLINK*>(
      gBasePicBank->GetEntry(kBasePicturesEntry, engine::kBankUnpack | engine::kBankConvert));
  if (!shell->basePictures || shell->basePictures->FrameCount == 0) return;
  void* normal = shell->basePictures->Frame(0);
  void* over = shell->basePictures->FrameCount > 1 ? shell->basePictures->Frame(1) : nullptr;
  SetMouseCursors(normal, over, normal, normal);
}

bool ReportMissingBank(sShell* shell, const char* path) {
  ShellLog("start-up bank missing: %s", path);
  platform::ShowMessageBox(shell->window.get(), "Zandor", std::string("Missing data file: ") + path,
                           platform::MessageBoxButtons::kOk, platform::MessageBoxIcon::kError);
  return false;
}

// False with the missing bank named in the log and a message box.
bool LoadStartupBanks(sShell* shell) {
  gGameWorld->Expansion = IsExpansionInstalled() ? 1 : 0;
  gGameOptions.Load();
  SelectHudLayout();
  const char* missing = nullptr;
  if (!OpenStartupBanks(gGameWorld->Expansion != 0, &missing)) return ReportMissingBank(shell, missing);
  LoadMissionTable();
  CreateTooltipWatcher();
  if (!engine::FileExists(kSoundBankPath)) return ReportMissingBank(shell, kSoundBankPath);
  gSoundBank = new cSoundBank(gDigitalAudio, kSoundBankPath);
  TakeBaseCursors(shell);
  shell->taskList->SetFrameRate(30, 25, 30);
  shell->defaultFont->FontFlags = kFontFlagsDefault;
  gInputFont = new engine::cFONT(nullptr, nullptr);
  gInputFont->FontFlags = 1;
  gGameWorld->LoadStaticTables();
  StartFirstTask();
  return true;
}

void ReleaseStartupBanks(sShell* shell) {
  gGameOptions.Save();
  FreeMissionTable();
  if (shell->basePictures) {
    if (engine::gMouseObj)
      engine::gMouseObj->RemoveAreaCursor(shell->basePictures->FrameCount > 1 ? shell->basePictures->Frame(1)
                                                                              : nullptr);
    engine::FreeBankEntry(shell->basePictures);
    shell->basePictures = nullptr;
  }
  CloseStartupBanks();
}

// The orderly shut-down, once; what start-up made is deleted in reverse.
void Shutdown(sShell* shell) {
  if (gClosing) return;
  gClosing = 1;
  if (shell->irMachine) shell->irMachine->flags |= engine::kIrHalted;
  if (shell->clock) shell->clock->Stop();
  engine::SetAppActive(0);
  if (engine::gMouseObj) {
    engine::gMouseObj->normalCursor = engine::gMouseObj->clickWaitCursor = engine::gMouseObj->busyCursor =
        nullptr;
  }
  if (shell->started) {
    ReleaseStartupBanks(shell);
  } else {
    CloseStartupBanks();  // start-up failed: the options are not written
  }
  engine::IrShutdown();
  ResetInternetLink();
  ResetLanLink();
  ResetLanLobby();
  if (gBoardTask && shell->taskList) shell->taskList->DeleteTask(gBoardTask);
  gBoardTask = nullptr;
  delete shell->taskList;
  shell->taskList = nullptr;
  delete shell->irMachine;
  shell->irMachine = nullptr;
  engine::RunExitCallbacks();
  if (IsMovieOpen()) CloseMovie();
  gMoviePlaying = 0;
  ResetGameEndScreen();
  gMissionProgress = {};
  gSinglePlayerState = {};
  delete gSoundBank;
  gSoundBank = nullptr;
  if (gCdPlayer) {
    gCdPlayer->Stop();
    gCdPlayer->Close();
  }
  delete gCdPlayer;
  gCdPlayer = nullptr;
  if (gDigitalAudio) gDigitalAudio->Close();
  delete gDigitalAudio;
  gDigitalAudio = nullptr;
  delete gInputFont;
  gInputFont = nullptr;
  delete shell->defaultFont;
  delete shell->mouse;
  if (shell->backPage != shell->frontPage) delete shell->backPage;
  delete shell->frontPage;
  delete shell->display;
  delete shell->keyboard;
  delete shell->clock;
  shell->defaultFont = nullptr;
  engine::gDefaultFont = nullptr;
  shell->mouse = nullptr;
  shell->backPage = shell->frontPage = nullptr;
  shell->display = nullptr;
  shell->keyboard = nullptr;
  shell->clock = nullptr;
  delete gGameWorld;
  gGameWorld = nullptr;
  shell->quit = true;
}

// What the loop does when a movie is playing: one step, and what follows its end.
void MoviePass() {
  if (MovieStep()) {
    if (gMovieState == kMovieStateFirstOpening) {
      StartSecondOpeningMovie();
      return;
    }
    gMoviePlaying = 0;
    gEscPressed = 0;
    if (gMovieState == kMovieStateSecondOpening) {
      OpenTitle();
    } else if (gMovieState == kMovieStateExpansion) {
      if (ExpansionMissionsAllCleared()) PlayMovie(23);
    } else {
      gMovieState = kMovieStateNone;
      ShellLog("movie state %u", gMovieState);
    }
    return;
  }
  if (!gEscPressed) return;
  gEscPressed = 0;
  if (gMovieState == kMovieStateFirstOpening) {
    CloseMovie();
    StartSecondOpeningMovie();
  } else if (gMovieState == kMovieStateSecondOpening) {
    CloseMovie();
    gMoviePlaying = 0;
    OpenTitle();
  }
}

// One pass of idle work; true when the engine's clock ran.
bool IdlePass(sShell* shell) {
  // A paused local game stands still: no task and no timer runs.
  if (gBoardTask && gGameWorld->Paused == 1) return false;
  if (gMoviePlaying == 1) {
    MoviePass();
    return false;
  }
  RunSoundUpkeep();
  shell->clock->Tick();
  return true;
}

intptr_t ShellWindowProcedure(void*, const platform::WindowMessage& message) {
  return MainWindowProc(message.window, message.message, message.wparam, message.lparam);
}

// One copy per user and class name; the runtime folder in the name keeps users and test folders apart.
std::string InstanceName(const char* className) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = runtime && *runtime ? runtime : "uid-" + std::to_string(getuid());
  return folder + "/" + className;
}

bool MakeEngineObjects(sShell* shell) {
  shell->clock = new engine::cSYSEVENT();
  shell->clock->Start();
  shell->keyboard = new engine::cKEYBOARD(shell->window.get());
  // The display runs on the driver chosen from the listed ones as for full screen, but in the window: full
  // screen here is the desktop's whole screen, which the game does not take.
  const std::string driver = engine::cDISPLAY::ChooseDriver();
  shell->display = new engine::cDISPLAY(shell->window.get(), kClientWidth, kClientHeight, 16,
                                        engine::kDisplayWindowed | engine::kDisplayBackBuffer,
                                        driver.empty() ? nullptr : driver.c_str());
  if (engine::gDisplayObj != shell->display || !shell->display->GetSurface(0)) {
    ShellLog("no display");
    return false;
  }
  if (shell->display->Flags & engine::kDisplayBackBuffer) {
    shell->backPage = new engine::cPAGE(shell->display, engine::kBufferBack);
    shell->frontPage = new engine::cPAGE(shell->display, engine::kBufferPrimary);
  } else {
    shell->frontPage = shell->backPage = new engine::cPAGE(shell->display, engine::kBufferPrimary);
  }
  shell->mouse = new engine::cMOUSE();
  shell->defaultFont = new engine::cFONT(nullptr, nullptr);
  engine::gDefaultFont = shell->defaultFont;  // the font every layer and picture made from text draws with
  shell->irMachine = new engine::cIRMACHINE();
  shell->taskList = new engine::cTASKLIST(0);
  engine::IrStart();
  return true;
}

}  // namespace

bool IsSkipLogoSwitch(const char* argument) {
  for (const char* skip : {"/M", "\\M", "M"}) {
    if (strcasecmp(argument, skip) == 0) return true;
  }
  return false;
}

void ReadCommandLine(int argc, char** argv) {
  gDeveloperStart = {};
  gInternetLoginStart = false;
  ResetPopupDemo();
  for (int i = 1; i < argc; ++i) {
    if (ReadDeveloperSwitch(argc, argv, &i) || ReadPopupDemoSwitch(argc, argv, &i) ||
        ReadInternetLoginSwitch(argc, argv, &i))
      continue;
    if (IsSkipLogoSwitch(argv[i])) gSkipLogo = 1;
    if (strcasecmp(argv[i], "/X") == 0) engine::gCpuFlags |= engine::kCpuNoDetect;
  }
  // The display option that goes with every start is left off: in this engine it keeps the cursor from
  // being drawn on the primary page, and nothing else would draw it.
}

void SetAppActive(int active) {
  if (gClosing) return;
  const uint32_t before = engine::gAppActive;
  engine::SetAppActive(active ? 1 : 0);
  if (before != engine::gAppActive && gMoviePlaying == 1 && IsMovieOpen()) MoviePause(active ? 0 : 1);
}

intptr_t MainWindowProc(platform::Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (const intptr_t result = engine::cMESSAGE::Dispatch(window, message, wparam, lparam)) return result;
  switch (message) {
    case platform::WM_CLOSE:
      if (gShell) Shutdown(gShell);
      return 0;
    case platform::WM_SIZE:
      SetAppActive(wparam != platform::SIZE_MINIMIZED);
      return 0;
    case platform::WM_ACTIVATEAPP:
      SetAppActive(wparam != 0);
      return 0;
    case platform::WM_KEYDOWN:
    case platform::WM_KEYUP:
      if (message == platform::WM_KEYDOWN && wparam == platform::VK_ESCAPE && gMoviePlaying == 1 &&
          (gMovieState == kMovieStateFirstOpening || gMovieState == kMovieStateSecondOpening)) {
        gEscPressed = 1;
      }
      if (message == platform::WM_KEYDOWN && wparam == platform::VK_ESCAPE && gBoardTask && gGameWorld &&
          gGameWorld->Paused == 1) {
        SendResumeGame();
      }
      // Ctrl+Esc is eaten.
      if (wparam == platform::VK_ESCAPE && (platform::GetKeyState(platform::VK_CONTROL) & 0x8000)) return 1;
      return 0;
    case platform::WM_CHAR:
      HandleTextInputChar(static_cast<uint32_t>(wparam));
      return 0;
    case platform::WM_IME_STARTCOMPOSITION:
      OnImeStartComposition();
      return 0;
    case platform::WM_IME_ENDCOMPOSITION:
      OnImeEndComposition();
      return 0;
    case platform::WM_SYSKEYDOWN:
      // Alt+Tab, Alt+Esc and Alt+F4 are eaten: no key closes or leaves the window here.
      return 0;
    default:
      return 0;
  }
}

int ZandorMain(int argc, char** argv, const sShellHooks* hooks) {
  ResetClientState();
  InstallGameHooks();
  sShell shell;
  std::string error;
  if (!shell.harness.ReadEnvironment(&error)) {
    ShellLog("%s", error.c_str());
    CloseShellLog();
    return 1;
  }
  shell.harness.Start();
  const bool expansion = IsExpansionInstalled();
  const char* className = expansion ? "ZandorPlus" : "Zandor";
  const std::string instanceName = InstanceName(className);
  shell.instance = std::make_unique<platform::cSingleInstance>(instanceName);
  if (shell.instance->Taken()) {
    platform::cSingleInstance::SendRequest(instanceName, "raise");
    ShellLog("another copy runs; it was asked to come to the front");
    CloseShellLog();
    return 0;
  }
  // Without the socket nothing can be told apart: run as the first copy.
  if (!shell.instance->Held()) ShellLog("no instance socket: %s", std::strerror(shell.instance->Error()));
  ReadCommandLine(argc, argv);
  shell.window =
      platform::Window::Create(expansion ? "鴻運莊五PLUS" : "鴻運莊五", kClientWidth, kClientHeight, &error);
  if (!shell.window) {
    ShellLog("no window: %s", error.c_str());
    CloseShellLog();
    return 1;
  }
  const char* soundName = std::getenv("ZANDOR_SOUND");
  std::unique_ptr<cSoundOutput> soundOutput = MakeSoundOutput(soundName ? soundName : "");
  if (!soundOutput) {
    ShellLog("ZANDOR_SOUND names no sound output: %s", soundName);
    CloseShellLog();
    return 1;
  }
  gShell = &shell;
  gGameWorld = new cGameWorld();
  gDigitalAudio = new cDigitalAudio(std::move(soundOutput));
  gDigitalAudio->Open();
  gCdPlayer = new cCdPlayer();
  gCdPlayer->Open(0, -1);
  int exitCode = 0;
  if (!MakeEngineObjects(&shell)) {
    exitCode = 1;
  } else {
    ShellLog("processor options %#x", engine::gCpuFlags);
    // The clock's reading mixed into the seed: the program's one seeding (a test may give the seed instead).
    engine::MixRandomSeed(platform::TimeMilliseconds());
    if (const std::optional<uint32_t> seed = shell.harness.RandomSeed()) engine::gRandomSeed = *seed;
    shell.started = LoadStartupBanks(&shell);
    if (!shell.started) exitCode = 1;
  }
  if (exitCode != 0) Shutdown(&shell);
  while (!shell.quit) {
    platform::PumpWindowMessages(&ShellWindowProcedure, nullptr);
    if (shell.quit) break;
    if (shell.instance->TakeRequest() == "raise") {
      ShellLog("another copy asked for the window");
      shell.window->Raise();
    }
    if (shell.harness.RunDue(shell.window.get())) {
      ShellLog("quit time reached");
      Shutdown(&shell);
      break;
    }
    const bool modal = engine::gModalLoop != 0;
    // The engine's modal media playback: a clock tick after each burst of messages or 20 ms, and no idle
    // work.
    if (modal) {
      shell.clock->Tick();
    } else {
      IdlePass(&shell);
    }
    TraceWorldState();
    if (hooks && hooks->Frame) hooks->Frame(hooks->Context);
    if (shell.harness.VirtualTime()) {
      shell.harness.JumpToNextDue();
    } else if (modal) {
      platform::WaitForWindowEvent(kModalTimerPeriod);
    } else {
      // A millisecond's rest, while a movie plays too: its frames are tens of milliseconds apart, and a
      // loop that never rests takes a whole processor from the programs beside it.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  gShell = nullptr;
  shell.window.reset();
  ShellLog("exit %d", exitCode);
  CloseShellLog();
  return exitCode;
}

}  // namespace client
