// The end screen's entries in the hooks of the folders below.
#include "client/results/results_hooks.h"

#include "client/net/game_action_sends.h"
#include "client/net/game_core_hooks.h"
#include "client/play/game_end_hooks.h"
#include "client/players/player_hooks.h"
#include "client/results/game_end_screen.h"

namespace client {
namespace {

// Goes through New, so a request while a screen is already open returns the open one and starts
// nothing new.
void OpenEndScreen(int mode, int argument) {
  cGameEndScreen::New(mode, argument);
}

bool EndScreenOpen() {
  return cGameEndScreen::Current() != nullptr;
}

// Gives -1 when no screen is open, so callers can tell "no screen" apart from any mode value.
int32_t EndScreenMode() {
  const cGameEndScreen* screen = cGameEndScreen::Current();
  return screen ? screen->Mode : -1;
}

// The server's refusal covers two waiting cases, a load waiting for its game and a local game
// starting from its map, so both handlers are called in turn.
void RefuseCreatedGame() {
  RefuseLoad();
  RefuseGameStart();
}

void HandOverLoadedGame() {
  // Without an open end screen nothing happens. The tick goes out with the screen's Argument
  // before Delete forgets the screen, since the argument is read from it; the loading picture goes
  // last.
  if (const cGameEndScreen* screen = cGameEndScreen::Current()) {
    SendBoardTick(screen->Argument);
    cGameEndScreen::Delete();
    cLoadingPicture::Delete();
  }
}

}  // namespace

void InstallResultsHooks() {
  gGameCoreHooks.CreateGameRefused = &RefuseCreatedGame;
  gGameCoreHooks.EndScreenOpen = &EndScreenOpen;
  gPlayerHooks.OpenEndScreen = &OpenEndScreen;
  gGameEndHooks.RefuseLoad = &RefuseLoad;
  gGameEndHooks.RefuseGameStart = &RefuseGameStart;
  gGameEndHooks.EndScreenMode = &EndScreenMode;
  gGameEndHooks.HandOverLoadedGame = &HandOverLoadedGame;
}

}  // namespace client
