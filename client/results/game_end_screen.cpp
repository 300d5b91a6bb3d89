// The end screen's modes and the loading picture.
#include "client/results/game_end_screen.h"

#include <cstring>
#include <string>

#include "client/core/cd_player.h"
#include "client/core/game_options.h"
#include "client/core/mission_progress.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/single_pictures.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/hud/hud_manager.h"
#include "client/info/game_statistics.h"
#include "client/net/game_core_hooks.h"
#include "client/net/internet_client_listener.h"
#include "client/net/internet_link_hooks.h"
#include "client/net/lan_client_listener.h"
#include "client/net/local_client_listener.h"
#include "client/net/room_sends.h"
#include "client/net/transports.h"
#include "client/pickers/target_picker.h"
#include "client/play/game_end_hooks.h"
#include "client/play/game_start_task.h"
#include "client/play/movie_playback.h"
#include "client/play/ready_screen.h"
#include "client/players/character_lines.h"
#include "client/players/player.h"
#include "client/saves/save_slot.h"
#include "client/saves/save_texts.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/message_box.h"
#include "client/ui/popup_note.h"
#include "client/ui/question_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"
#include "engine/display/display.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "net/lobby_client.h"
#include "platform/clock.h"
#include "platform/key_numbers.h"
#include "platform/text_encoding.h"

namespace client {
namespace {

using namespace single_pictures;

cScreenSlot<cGameEndScreen> gEndScreen{"cGameEndScreen"};
cScreenSlot<cLoadingPicture> gLoading{"cLoadingPicture"};

// "The game is paused... press ESC to go on."
constexpr const char* kPauseNote = "遊戲暫停中…\n按下 ESC 鍵解除暫停。";
// "Your program lost the server; the game returns to the title screen!"
constexpr const char* kDisconnectedNote = "您的程式和伺服器已斷線，\n遊戲將強制回到開頭畫面！";
// "The game's server has stopped: the game is over, back to the chat room."
constexpr const char* kServerGoneNote = "遊戲伺服器已停止運作，\n遊戲結束，回到聊天室！";
// "Try once more?"
constexpr const char* kRetryQuestion = "是否要再挑戰一次？";

constexpr int32_t kFadeSteps = 24;
constexpr uint32_t kBlack = 0;
constexpr uint32_t kBoxFill = 16;
constexpr int32_t kScreenWidth = 640, kScreenHeight = 480;
constexpr int32_t kLostSound = 95;
// The character's lines: won, lost and retry.
constexpr int32_t kWonLine = 9, kLostLine = 10, kRetryLine = 11;
constexpr int32_t kNoteY = 190;
constexpr uint32_t kLineShown = 5000, kRetryLineShown = 2000, kPromptShown = 3000;
constexpr int32_t kStatisticsX = 30, kStatisticsY = 5;
constexpr int32_t kResultX = 80;
constexpr uint32_t kPlayOnceAndHold = 144;
constexpr int32_t kCycleRate = 2, kFlashRate = 8;
constexpr uint32_t kFlashMode = 10;
constexpr uint32_t kLoadingEntry = 2;
// The play message "the map's information is incomplete: it cannot be played".
constexpr int32_t kMapIncompleteMessage = 68;

const std::string& Big5(const char* utf8) {
  static std::string converted[5];
  static const char* sources[5] = {};
  for (int k = 0; k < 5; ++k) {
    if (sources[k] == utf8) return converted[k];
    if (!sources[k]) {
      sources[k] = utf8;
      converted[k] =
          platform::ConvertTextLossy(utf8, platform::Encoding::kUtf8, platform::Encoding::kBig5, "?");
      return converted[k];
    }
  }
  static std::string none;
  return none;
}

int32_t LocalCharacter() {
  const cGameWorld* world = gGameWorld;
  const int32_t c = world && world->LocalPlayer ? world->LocalPlayer->Block.CharacterIndex : 0;
  return c >= 0 && c < 18 ? c : 0;
}

// The program's clock: the world's stands still once a game has reached its time limit (the server's clock
// syncs hold it there), so the result's timed states would never end on it.
uint32_t Now() {
  return platform::TimeMilliseconds();
}

engine::cTASK* EndTask() {
  return gEndScreen.Task();
}

bool FadeEnded() {
  const engine::cTASK* task = EndTask();
  return task && (task->Flags & engine::kTaskTransitionEnded);
}

void FadeOut() {
  if (engine::cTASK* task = EndTask()) task->FadeOutToColour(kFadeSteps, kBlack);
}

void FadeIn() {
  if (engine::cTASK* task = EndTask()) task->FadeInFromColour(kFadeSteps, kBlack);
}

void HideTask(engine::cTASK* task) {
  if (task) task->Flags |= engine::kTaskHidden;
}

// The board screen's companions: the HUD first, then the game's start and ready screens.
engine::cTASK** const kCompanionTasks[] = {&gHudTask, &gGameStartTask, &gReadyScreenTask};

void HideBoardAndHud() {
  HideTask(gBoardTask);
  HideTask(*kCompanionTasks[0]);
}

void SaveLayoutIfHud() {
  if (gHudManager) SaveHudLayout();
}

void StopMusic() {
  if (gCdPlayer) gCdPlayer->Stop();
}

void CloseGameScreens() {
  if (gGameEndHooks.CloseLobbyScreens) gGameEndHooks.CloseLobbyScreens();
  CloseAllPlayDialogs();
  CloseAllGamePanels();
}

// The world, the board screen and every module of the game's state back to their start, so that the next game
// starts clean. The game's other screens closed a frame or more before: no close of theirs runs after the
// reset.
void ResetWorldAndBoard() {
  if (gGameWorld) gGameWorld->Reset();
  CloseBoardScreen();
  // The generator goes on into the next game from where this one left it.
  ShellLog("game state reset, random seed %u", engine::gRandomSeed);
  if (gGameEndHooks.ResetGameState) gGameEndHooks.ResetGameState();
}

// The character's note in front of the screen, and its voice.
void ShowLine(cGameEndScreen& screen, int32_t line) {
  const int32_t c = LocalCharacter();
  ShellLog("result line %d of character %d", line, c);
  ShowNoteBox(gShareBank, CharacterLine(c, line), 1, 0, kNoteY);
  engine::cTASK* task = EndTask();
  if (engine::cTASK* note = NoteBoxTask(); note && task && note->TowardBack != task)
    note->PlaceBeside(task, 1);
  PlaySound(CharacterLineSound(c, line));
  screen.StateTime = Now();
}

void CloseNote() {
  CloseScreenTask(NoteBoxTask());
}

bool TimePassed(const cGameEndScreen& screen, uint32_t ms) {
  return Now() - screen.StateTime > ms;
}

void OpenStatistics() {
  ShellLog("result statistics opened");
  OpenGameStatistics();
  if (gGameStatisticsTask) {
    *gGameStatisticsTask->XPointer = kStatisticsX;
    *gGameStatisticsTask->YPointer = kStatisticsY;
  }
}

int32_t ResultY(int mode, int32_t c) {
  if (mode == kEndScreenLost || mode == kEndScreenMissionLost) {
    if (c == 14) return 298;
    if (c == 15 || c == 17) return 308;
    return 328;
  }
  return c == 14 ? 353 : 328;
}

void NewResultLayer(cGameEndScreen& screen) {
  engine::cTASK* task = EndTask();
  if (!task) return;
  screen.ResultLayer = task->NewLayer();
  if (screen.ResultLayer) {
    screen.ResultLayer->X = kResultX;
    screen.ResultLayer->Y = ResultY(screen.Mode, LocalCharacter());
  }
}

void ShowList(engine::cLAYER* layer, engine::cPICLINK* list) {
  if (layer && list) layer->SetPicture(list);
}

void OpenNextFreeGameScreen() {
  switch (gTransportMode) {
    case kTransportLocal:
      if (gGameCoreHooks.OpenSinglePlayerMenu) gGameCoreHooks.OpenSinglePlayerMenu();
      break;
    case kTransportLan:
      if (gGameEndHooks.EnterLanChatRoom) gGameEndHooks.EnterLanChatRoom();
      if (gGameEndHooks.ShowLanClient) gGameEndHooks.ShowLanClient(1);
      break;
    case kTransportLobby:
      if (gInternetLinkHooks.EnterChatRoom) gInternetLinkHooks.EnterChatRoom();
      break;
    default:
      break;
  }
}

// A game whose link is gone: the game's screens closed, the transport torn down and the world reset. A lost
// link to the player's server goes to the title with the note; a game server gone while the lobby's link
// stays up goes back to the lobby's chat room, the player still logged in, with its note there.
void LinkLostRun(cGameEndScreen& screen) {
  const bool toChatRoom = screen.Mode == kEndScreenServerGone;
  switch (screen.State) {
    case 0:
      SaveLayoutIfHud();
      if (toChatRoom) StopMusic();
      CloseGameScreens();
      screen.State = 10;
      break;
    case 10:
      TeardownTransport(screen.Mode);
      screen.State = 20;
      break;
    case 20:
      ResetWorldAndBoard();
      if (!toChatRoom) ShowMessageBox(gShareBank, Big5(kDisconnectedNote).c_str(), 0);
      engine::SetScreenSize(kScreenWidth, kScreenHeight);
      if (!toChatRoom && gInternetLinkHooks.OpenTitleMenu) gInternetLinkHooks.OpenTitleMenu();
      screen.State = 30;
      break;
    default:
      cGameEndScreen::Delete();
      if (!toChatRoom) break;
      if (gInternetLinkHooks.EnterChatRoom) gInternetLinkHooks.EnterChatRoom();
      ShowMessageBox(gShareBank, Big5(kServerGoneNote).c_str(), 0);
      break;
  }
}

// States 0 and 2 of the results: the board faded out to a black screen of 640 x 480.
bool FadeToResult(cGameEndScreen& screen) {
  if (screen.State == 0) {
    SaveLayoutIfHud();
    StopMusic();
    FadeOut();
    screen.State = 2;
    return true;
  }
  if (screen.State == 2) {
    if (!FadeEnded()) return true;
    if (engine::cLAYER* black = EndTask()->NewLayer())
      black->SetBox(0, 0, kScreenWidth, kScreenHeight, kBoxFill, kBlack);
    engine::SetScreenSize(kScreenWidth, kScreenHeight);
    screen.State = 5;
    return true;
  }
  return false;
}

// States 15 and 20: the line until 5 s of game clock have passed, then the statistics until closed.
bool LineThenStatistics(cGameEndScreen& screen) {
  if (screen.State == 15) {
    if (!TimePassed(screen, kLineShown)) return true;
    CloseNote();
    OpenStatistics();
    screen.State = 20;
    return true;
  }
  return false;
}

void ResultRun(cGameEndScreen& screen) {
  if (FadeToResult(screen) || LineThenStatistics(screen)) return;
  const bool lost = screen.Mode == kEndScreenLost;
  switch (screen.State) {
    case 5: {
      if (!FadeEnded()) return;
      if (lost) PlaySound(kLostSound);
      const int32_t c = LocalCharacter();
      screen.ResultPictures = FetchPictureList(gInterfaceBank, (lost ? kLostEntry : kWonEntry) + c);
      NewResultLayer(screen);
      ShowList(screen.ResultLayer, screen.ResultPictures);
      HideBoardAndHud();
      FadeIn();
      screen.State = 10;
      break;
    }
    case 10:
      if (!FadeEnded()) return;
      ShowLine(screen, lost ? kLostLine : kWonLine);
      screen.State = 15;
      break;
    case 20:
      if (gGameStatisticsTask) return;
      FadeOut();
      screen.State = 25;
      break;
    case 25:
      if (!FadeEnded()) return;
      HideTask(EndTask());
      CloseGameScreens();
      screen.State = 30;
      break;
    case 30:
      TeardownTransport(screen.Mode);
      screen.State = 35;
      break;
    case 35:
      ResetWorldAndBoard();
      screen.State = 40;
      break;
    default: {
      const bool linkLost = screen.LinkLost;
      cGameEndScreen::Delete();
      if (linkLost) {
        cGameEndScreen::New(kEndScreenDisconnected, -1);
      } else {
        OpenNextFreeGameScreen();
      }
      break;
    }
  }
}

void MissionRun(cGameEndScreen& screen) {
  const bool lost = screen.Mode == kEndScreenMissionLost;
  if (screen.State == 0) screen.MissionFlag = gGameWorld ? gGameWorld->GameKind : 0;
  if (FadeToResult(screen) || LineThenStatistics(screen)) return;
  const int32_t c = LocalCharacter();
  switch (screen.State) {
    case 5:
      if (!FadeEnded()) return;
      NewResultLayer(screen);
      if (lost) {
        screen.ResultPictures = FetchPictureList(gInterfaceBank, kMissionLostEntry + c);
        if (screen.ResultPictures) screen.ResultPictures->SetPlayMode(kPlayOnceAndHold);
        if (screen.ResultLayer && screen.ResultPictures)
          screen.ResultLayer->SetPicture(screen.ResultPictures->Frame(0));
      } else {
        screen.ResultPictures = FetchPictureList(gInterfaceBank, kWonEntry + c);
        ShowList(screen.ResultLayer, screen.ResultPictures);
        screen.PromptPictures = FetchPictureList(gInterfaceBank, kPromptEntry);
        if (screen.PromptPictures && (screen.PromptLayer = EndTask()->NewLayer())) {
          engine::cPICDATA* frame = screen.PromptPictures->Frame(0);
          screen.PromptLayer->SetCycle(kCycleRate, frame, nullptr, nullptr);
        }
      }
      HideBoardAndHud();
      FadeIn();
      screen.State = 10;
      break;
    case 10:
      if (!FadeEnded()) return;
      if (lost) ShowList(screen.ResultLayer, screen.ResultPictures);
      ShowLine(screen, lost ? kLostLine : kWonLine);
      screen.State = 15;
      break;
    case 20:
      if (gGameStatisticsTask) return;
      if (lost) {
        gQuestionAnswer = -1;
        ShowQuestionBox(gShareBank, Big5(kRetryQuestion).c_str());
        screen.State = 50;
      } else {
        screen.Movie = RecordMissionCleared(1);
        ShellLog("mission %d cleared, movie %d", gSinglePlayerState.Mission, screen.Movie);
        FadeOut();
        screen.State = 150;
      }
      break;
    case 50:
      if (QuestionBoxTask()) return;
      ShellLog("retry answer %d", gQuestionAnswer);
      if (gQuestionAnswer == 1) {
        screen.RetryPictures = FetchPictureList(gInterfaceBank, kRetryEntry + c);
        if (screen.RetryPictures) screen.RetryPictures->SetPlayMode(kPlayOnceAndHold);
        ShowList(screen.ResultLayer, screen.RetryPictures);
        screen.RetryFlag = 1;
        screen.State = 55;
      } else {
        PlaySound(kLostSound);
        if (!screen.PromptPictures) screen.PromptPictures = FetchPictureList(gInterfaceBank, kPromptEntry);
        if (screen.PromptPictures && (screen.PromptLayer = EndTask()->NewLayer()))
          screen.PromptLayer->SetFlash(kFlashRate, kFlashMode, screen.PromptPictures->Frame(1), nullptr);
        screen.State = 80;
      }
      break;
    case 55: {
      // The layer's drawing plays the list; the line follows its last frame.
      const engine::cPICLINK* retry = screen.RetryPictures;
      if (retry && retry->CurFrame != retry->LastFrame) return;
      ShowLine(screen, kRetryLine);
      screen.State = 60;
      break;
    }
    case 60:
      if (!TimePassed(screen, kRetryLineShown)) return;
      CloseNote();
      FadeOut();
      screen.State = 150;
      break;
    case 80:
      if (screen.PromptLayer && !(screen.PromptLayer->State & engine::kLayerDone)) return;
      screen.StateTime = Now();
      screen.State = 90;
      break;
    case 90:
      if (!TimePassed(screen, kPromptShown)) return;
      FadeOut();
      screen.State = 150;
      break;
    case 150:
      if (!FadeEnded()) return;
      if (screen.Movie != -1 && screen.MissionFlag) {
        ShellLog("earned movie %d", screen.Movie);
        PlayMovie(screen.Movie);
      }
      HideTask(EndTask());
      CloseGameScreens();
      screen.State = 160;
      break;
    case 160:
      TeardownTransport(screen.Mode);
      screen.State = 170;
      break;
    case 170:
      ResetWorldAndBoard();
      screen.State = 180;
      break;
    default: {
      const bool retry = lost && screen.MissionFlag && screen.RetryFlag;
      const bool levels = lost && screen.MissionFlag && !screen.RetryFlag;
      cGameEndScreen::Delete();
      if (retry) {
        if (gGameEndHooks.StartMission) gGameEndHooks.StartMission();
      } else if (levels) {
        if (gGameEndHooks.OpenLevelSelect) gGameEndHooks.OpenLevelSelect(255);
      } else if (gGameCoreHooks.OpenSinglePlayerMenu) {
        gGameCoreHooks.OpenSinglePlayerMenu();
      }
      break;
    }
  }
}

// A refused load goes back to the single-player menu with the refusal's message.
void ReturnRefused(cGameEndScreen& screen) {
  cLoadingPicture::Delete();
  TeardownTransport(screen.Mode);
  cGameEndScreen::Delete();
  if (gGameCoreHooks.OpenSinglePlayerMenu) gGameCoreHooks.OpenSinglePlayerMenu();
  ShowMessageBox(gShareBank, SaveText(eSaveText::kSlotDamaged), 0);
}

// Every screen of the game closed and the link gone in one frame; the closed screens are deleted in the
// next, some of them behind this screen in the frame's pass; in the one after, the world and the game's state
// reset, then the screen the game was started from, with the message.
void StartRefusedRun(cGameEndScreen& screen) {
  if (screen.State == 0) {
    ShellLog("game start refused: the map cannot be played");
    CloseGameScreens();
    TeardownTransport(screen.Mode);
    screen.State = 10;
    return;
  }
  if (screen.State == 10) {
    screen.State = 20;
    return;
  }
  ResetWorldAndBoard();
  cGameEndScreen::Delete();
  if (gGameCoreHooks.OpenSinglePlayerMenu) gGameCoreHooks.OpenSinglePlayerMenu();
  ShowMessageBox(gShareBank, PlayMessageText(kMapIncompleteMessage), 0);
}

// A load's waiting state: the loaded game's board screen removes the screen, unless the slot was refused;
// then nothing waits for a game any more.
void WaitForLoadedGame(cGameEndScreen& screen) {
  if (!screen.LoadRefused) return;
  ShellLog("saved game %d refused", screen.Argument);
  ReturnRefused(screen);
}

void LoadInGameRun(cGameEndScreen& screen) {
  switch (screen.State) {
    case 0:
      cLocalClientListener::SetHeartBeat(0, 100);
      StopMusic();
      FadeOut();
      screen.State = 10;
      break;
    case 10:
      if (!FadeEnded()) return;
      CloseGameScreens();
      HideBoardAndHud();
      screen.State = 20;
      break;
    case 20:
      TeardownTransport(screen.Mode);
      screen.State = 30;
      break;
    case 30:
      ResetWorldAndBoard();
      SendCreateGameFromSave(screen.Argument);
      cLoadingPicture::New();
      screen.State = 40;
      break;
    default:
      WaitForLoadedGame(screen);
      break;
  }
}

void LoadFromMenuRun(cGameEndScreen& screen) {
  switch (screen.State) {
    case 0:
      // A slot that would be refused makes no game.
      if (const std::string refusal = CheckSaveSlot(screen.Argument); !refusal.empty()) {
        ShellLog("save slot %d refused: %s", screen.Argument, refusal.c_str());
        ReturnRefused(screen);
        return;
      }
      cLoadingPicture::New();
      cLocalClientListener::New();
      screen.State = 5;
      break;
    case 5:
      SendCreateGameFromSave(screen.Argument);
      screen.State = 10;
      break;
    default:
      WaitForLoadedGame(screen);
      break;
  }
}

void PauseRun(cGameEndScreen& screen) {
  if (screen.State == 0) {
    ShowMessageBox(gShareBank, Big5(kPauseNote).c_str(), 0);
    screen.State = 10;
    return;
  }
  // The world's clock paused from the moment the screen was opened (when the server's clock stopped, so that
  // both clocks skip the same time); closed at once: a paused game runs no further frame that would close it.
  if (gGameWorld) gGameWorld->PauseClockSince(screen.PausedSince);
  cGameEndScreen::Delete();
}

void EndScreenCreate(engine::cTASK*) {
  CloseTargetPicker();
}

void EndScreenRun(engine::cTASK*) {
  cGameEndScreen* screen = gEndScreen.Current();
  if (!screen) return;
  switch (screen->Mode) {
    case kEndScreenDisconnected:
    case kEndScreenServerGone:
      LinkLostRun(*screen);
      break;
    case kEndScreenLost:
    case kEndScreenWon:
      ResultRun(*screen);
      break;
    case kEndScreenMissionLost:
    case kEndScreenMissionWon:
      MissionRun(*screen);
      break;
    case kEndScreenLoadInGame:
      LoadInGameRun(*screen);
      break;
    case kEndScreenLoadFromMenu:
      LoadFromMenuRun(*screen);
      break;
    case kEndScreenStartRefused:
      StartRefusedRun(*screen);
      break;
    default:
      PauseRun(*screen);
      break;
  }
}

void LoadingCreate(engine::cTASK* task) {
  cLoadingPicture* loading = gLoading.Current();
  if (!loading) return;
  loading->Pictures = FetchPictureList(gBasePicBank, kLoadingEntry);
  const int32_t resolution = gGameOptions.Resolution;
  if (resolution < 0 || resolution > 2) return;
  if (engine::cPICDATA* frame = ListFrame(loading->Pictures, static_cast<uint32_t>(resolution))) {
    if (engine::cLAYER* layer = task->NewLayer()) layer->SetPicture(frame);
  }
}

// In front of every task, swallowing the player's input.
void LoadingRun(engine::cTASK* task) {
  engine::cTASK* front = engine::gTaskListObj ? engine::gTaskListObj->FrontTask : nullptr;
  if (front && front != task) task->PlaceBeside(front, 1);
  if (engine::cMOUSE* mouse = engine::gMouseObj) {
    mouse->buttons = 0;
    mouse->idUnderPointer = 0;
    mouse->lastKind = 0;
    std::memset(mouse->keysPerKind, 0, sizeof mouse->keysPerKind);
  }
  if (engine::cKEYBOARD* keyboard = engine::gKeyboardObj) {
    keyboard->ClearKeys();
    std::memset(keyboard->KeyState, 0, sizeof keyboard->KeyState);
  }
}

// A lost connection while an Internet game's results show: told once they end, since they would end in the
// lobby's chat room. A LAN game's results leave its server for a new LAN lobby: its loss changes nothing.
void KeepLostLink(int mode) {
  cGameEndScreen* open = gEndScreen.Current();
  if (!open || mode != kEndScreenDisconnected || gTransportMode != kTransportLobby) return;
  if (open->Mode != kEndScreenLost && open->Mode != kEndScreenWon) return;
  if (!open->LinkLost) ShellLog("lost connection kept until the results end");
  open->LinkLost = 1;
}

}  // namespace

cGameEndScreen::~cGameEndScreen() {
  FreePictureList(&ResultPictures);
  FreePictureList(&RetryPictures);
  FreePictureList(&PromptPictures);
}

cGameEndScreen* cGameEndScreen::New(int mode, int argument) {
  KeepLostLink(mode);
  return gEndScreen.Open(kPopupTaskFlags, &EndScreenCreate, &EndScreenRun,
                         [mode, argument](cGameEndScreen& screen) {
                           screen.Mode = mode;
                           screen.Argument = argument;
                           ShellLog("end screen %d %d", mode, argument);
                           screen.PausedSince = platform::TimeMilliseconds();
                           if (mode != kEndScreenPause) FreezeBoard();
                         });
}

cGameEndScreen* cGameEndScreen::Current() {
  return gEndScreen.Current();
}

void cGameEndScreen::Delete() {
  const bool open = gEndScreen.Current() != nullptr;
  gEndScreen.Delete();
  // The slot is free at once: what the screen opens next may end in a new end screen in the same frame.
  gEndScreen.Reset();
  if (open) gGameOptions.Save();
}

void RefuseLoad() {
  cGameEndScreen* screen = gEndScreen.Current();
  if (screen && (screen->Mode == kEndScreenLoadInGame || screen->Mode == kEndScreenLoadFromMenu))
    screen->LoadRefused = 1;
}

void RefuseGameStart() {
  if (gTransportMode != kTransportLocal || gEndScreen.Current() || (!gBoardTask && !gGameStartTask)) return;
  cGameEndScreen::New(kEndScreenStartRefused, -1);
}

void ResetGameEndScreen() {
  gEndScreen.Reset();
  gLoading.Reset();
}

void FreezeBoard() {
  if (gPopupNoteCount > 0 && engine::gKeyboardObj)
    engine::gKeyboardObj->KeyState[platform::kKeySpace] |= 0x80;
  if (gHudManager && gHudTask) gHudTask->Run = nullptr;
  if (gBoardTask) gBoardTask->Run = nullptr;
}

void CloseBoardScreen() {
  for (engine::cTASK** companion : kCompanionTasks) {
    CloseScreenTask(*companion);
    *companion = nullptr;
  }
  if (gBoardTask) {
    gBoardTask->Flags |= engine::kTaskHidden;
    CloseScreenTask(gBoardTask);
    gBoardTask = nullptr;
  }
}

void TeardownTransport(int mode) {
  if (mode == kEndScreenDisconnected) {
    if (gGameEndHooks.DeleteLanLobby) gGameEndHooks.DeleteLanLobby();
    if (gGameEndHooks.DestroyLanClient) gGameEndHooks.DestroyLanClient();
    DestroyZandorInternetClient(false);
    gTransportMode = kTransportNone;
    return;
  }
  switch (gTransportMode) {
    case kTransportLocal:
      cLocalClientListener::Delete();
      break;
    case kTransportLan:
      if (gGameEndHooks.DestroyLanClient) gGameEndHooks.DestroyLanClient();
      if (gGameEndHooks.NewLanLobby)
        gGameEndHooks.NewLanLobby(gGameWorld && gGameWorld->LocalPlayer ? gGameWorld->LocalPlayer->Name : "");
      break;
    case kTransportLobby:
      // The lobby's link stays; the player leaves the game's room, which ends the game once all have.
      if (g_pIClient) g_pIClient->LeaveGame();
      break;
    default:
      break;
  }
}

cLoadingPicture::~cLoadingPicture() {
  ShellLog("loading picture closed");
  FreePictureList(&Pictures);
}

cLoadingPicture* cLoadingPicture::New() {
  return gLoading.Open(kPopupTaskFlags, &LoadingCreate, &LoadingRun,
                       [](cLoadingPicture&) { ShellLog("loading picture"); });
}

cLoadingPicture* cLoadingPicture::Current() {
  return gLoading.Current();
}

void cLoadingPicture::Delete() {
  gLoading.Delete();
}

}  // namespace client
