// The end screen in its simplest honest form: the pause note and the paused clock.
#include "client/play/game_end_screen.h"

#include <memory>
#include <string>

#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/net/internet_client_listener.h"
#include "client/net/internet_link_hooks.h"
#include "client/net/lan_client_listener.h"
#include "client/net/transports.h"
#include "client/ui/message_box.h"
#include "client/world/game_world.h"
#include "engine/display/display.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/clock.h"
#include "platform/text_encoding.h"

namespace client {
namespace {

std::unique_ptr<cGameEndScreen> gEndScreen;

constexpr int kPauseNoteShown = 10;
// "The game is paused... press ESC to go on."
constexpr const char* kPauseNote = "遊戲暫停中…\n按下 ESC 鍵解除暫停。";
// "Your program lost the server; the game returns to the title screen!"
constexpr const char* kDisconnectedNote = "您的程式和伺服器已斷線，\n遊戲將強制回到開頭畫面！";
constexpr int kDisconnectedTornDown = 20;

void PauseRun(engine::cTASK*) {
  cGameEndScreen* screen = gEndScreen.get();
  if (!screen) return;
  if (screen->State == 0) {
    static const std::string note =
        platform::ConvertTextLossy(kPauseNote, platform::Encoding::kUtf8, platform::Encoding::kBig5, "?");
    ShowMessageBox(gShareBank, note.c_str(), 0);
    screen->State = kPauseNoteShown;
    return;
  }
  if (gGameWorld) gGameWorld->PauseClockSince(screen->PausedSince);
  // Closed at once: a paused game runs no further frame that would close it.
  cGameEndScreen::Delete();
}

// The connection to the server is lost: the link goes (without logging out), then the message and the
// title. The closing of the game's own screens waits for their Parts.
void DisconnectedRun(engine::cTASK*) {
  cGameEndScreen* screen = gEndScreen.get();
  if (!screen) return;
  if (screen->State == 0) {
    DestroyZandorInternetClient(false);
    if (g_pYarvo) DestroyZandorLanClient();
    gTransportMode = -1;
    screen->State = kDisconnectedTornDown;
    return;
  }
  static const std::string note = platform::ConvertTextLossy(kDisconnectedNote, platform::Encoding::kUtf8,
                                                             platform::Encoding::kBig5, "?");
  ShowMessageBox(gShareBank, note.c_str(), 0);
  engine::SetScreenSize(640, 480);
  if (gInternetLinkHooks.OpenTitleMenu) gInternetLinkHooks.OpenTitleMenu();
  cGameEndScreen::Delete();
}

void EndScreenClose(engine::cTASK*) {
  gEndScreen.reset();
}

}  // namespace

cGameEndScreen* cGameEndScreen::New(int mode, int argument) {
  if (gEndScreen) return gEndScreen.get();
  gEndScreen = std::make_unique<cGameEndScreen>();
  gEndScreen->Mode = mode;
  gEndScreen->Argument = argument;
  ShellLog("end screen %d %d", mode, argument);
  gEndScreen->PausedSince = platform::TimeMilliseconds();
  if (mode == cGameEndScreen::kModePause && engine::gTaskListObj) {
    gEndScreen->Task = engine::gTaskListObj->NewTask(engine::kTaskModal | engine::kTaskTopmost, nullptr,
                                                     &PauseRun, &EndScreenClose, nullptr, nullptr);
  } else if (mode == cGameEndScreen::kModeDisconnected && engine::gTaskListObj) {
    gEndScreen->Task = engine::gTaskListObj->NewTask(engine::kTaskModal | engine::kTaskTopmost, nullptr,
                                                     &DisconnectedRun, &EndScreenClose, nullptr, nullptr);
  }
  return gEndScreen.get();
}

cGameEndScreen* cGameEndScreen::Current() {
  return gEndScreen.get();
}

void cGameEndScreen::Delete() {
  if (gEndScreen && gEndScreen->Task) {
    gEndScreen->Task->Run = nullptr;
    gEndScreen->Task->Close = nullptr;
    gEndScreen->Task->Flags |= engine::kTaskDeleteWhenDone;
  }
  gEndScreen.reset();
}

void ResetGameEndScreen() {
  gEndScreen.reset();
}

}  // namespace client
