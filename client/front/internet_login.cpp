// The Internet login and its state machine.
#include "client/front/internet_login.h"

#include <cstring>

#include "client/core/game_options.h"
#include "client/core/shell_log.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/core/text_input.h"
#include "client/front/internet_lobby_screens.h"
#include "client/front/internet_login_player.h"
#include "client/front/internet_login_servers.h"
#include "client/front/internet_login_texts.h"
#include "client/front/title_screen.h"
#include "client/net/internet_client_listener.h"
#include "client/net/internet_screens.h"
#include "client/net/transports.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/ui/text_helpers.h"
#include "client/ui/tip_box.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {

// Set by ReadInternetLoginSwitch when the command line holds --internet-login.
bool gInternetLoginStart = false;

namespace {

constexpr const char* kClassName = "cInternetLogin";
// The input line's limit for the login name.
constexpr uint32_t kLoginNameLimit = 15;

cScreenSlot<cInternetLogin> gLogin{kClassName};

void Show(eLoginText text, int32_t keepOpen) {
  // keepOpen is passed through: refusals use 0 and the waiting messages use 1.
  ShowMessageBox(gShareBank, LoginText(text), keepOpen);
}

// A refusal: its message, the link destroyed, the screens kept for a new attempt.
void Refused(cInternetLogin* login, eLoginText text) {
  Show(text, 0);
  DestroyZandorInternetClient(true);
  // Back to idle, where LoginRun again accepts cancel and the back button.
  login->LoginState = kLoginIdle;
}

// Logged in: the map list, the account's check, then the lobby.
void RunLoggedIn(cInternetLogin* login) {
  // One step runs per frame: 5 waits for the map list, 10 shows the new-account message only for a
  // new account and waits at 15 until its box is closed, and 20 leaves for the chat room.
  switch (login->LoginStep) {
    case 0:
      Show(eLoginText::kMapInfoLoading, 1);
      login->LoginStep = 5;
      break;
    case 5:
      if (!gInternetScreens.MapListReady) break;
      Show(eLoginText::kComparingAccount, 1);
      login->LoginStep = 10;
      break;
    case 10: {
      const cInternetLoginPlayer* player = cInternetLoginPlayer::Current();
      if (player && player->NewAccount) {
        Show(eLoginText::kAccountMade, 0);
        login->LoginStep = 15;
      } else {
        CloseMessageBox();
        login->LoginStep = 20;
      }
      break;
    }
    case 15:
      if (!CurrentMessageBox()) login->LoginStep = 20;
      break;
    case 20:
      // The step and state are reset before Leave, which deletes this login, so a later login
      // starts again from step 0.
      login->LoginStep = 0;
      login->LoginState = kLoginIdle;
      gInternetScreens.MapListReady = false;
      ShellLog("Internet login done");
      cInternetLogin::Leave();
      cInternetChatRoom::Enter();
      break;
    default:
      break;
  }
}

void LoginCreate(engine::cTASK* task) {
  cInternetLogin* login = gLogin.Current();
  // A null owner gives FetchPictureList a null bank.
  login->Pictures = FetchPictureList(login->Owner ? *login->Owner : nullptr, kLoginPicturesEntry);
  InitTextStyle(&login->Style, 15, 15, 0x080808, 0x080808, 0, 0, 0, 0);
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(ListFrame(login->Pictures, 0));
  if (engine::cLAYER* back = task->NewLayer()) {
    engine::cPICDATA* normal = ListFrame(login->Pictures, 18);
    // Frame 18 serves as the normal and hover picture and frame 19 as the pressed one.
    back->SetButton(kLoginBackId, normal, normal, ListFrame(login->Pictures, 19));
  }
}

void LoginRun(engine::cTASK* task) {
  cInternetLogin* login = gLogin.Current();
  if (!login) return;
  // The link writes LoginState through the pointer set in New, and each refusal state is handled
  // by Refused, which returns the login to idle.
  switch (login->LoginState) {
    case kLoginIdle:
      if ((task->Events & engine::kTaskCancel) ||
          ((task->Events & engine::kTaskClick) && task->ClickId == kLoginBackId)) {
        cInternetLogin::Leave();
        cZandorTitle::New(&gLoginBank);
        PlaySound(kClickSound);
      }
      break;
    case kLoginConnectFailed:
      Refused(login, eLoginText::kConnectFailed);
      break;
    case kLoginWrongPassword:
      Refused(login, eLoginText::kWrongPassword);
      break;
    case kLoginDone:
      RunLoggedIn(login);
      break;
    case kLoginNameTaken:
      Refused(login, eLoginText::kNameTaken);
      break;
    case kLoginInUse:
      Refused(login, eLoginText::kAccountInUse);
      break;
    case kLoginVersionRefused:
      Refused(login, eLoginText::kVersionRefused);
      break;
    case kLoginServerBusy:
      Refused(login, eLoginText::kServerBusy);
      break;
    case kLoginTooManyAccounts:
      Refused(login, eLoginText::kTooManyAccounts);
      break;
    case kLoginLockedOut:
      Refused(login, eLoginText::kLockedOut);
      break;
    case kLoginConnecting:
      // A break-off disconnects, shows its message, clears the listener's connected mark and
      // destroys the link before returning to idle.
      if (WaitBrokenOff()) {
        if (g_pIClient) g_pIClient->Disconnect();
        Show(eLoginText::kBrokenOff, 0);
        if (gInternetListener) gInternetListener->Connected = 0;
        DestroyZandorInternetClient(true);
        login->LoginState = kLoginIdle;
      }
      break;
    default:
      break;
  }
}

}  // namespace

cInternetLogin::~cInternetLogin() {
  FreePictureList(&Pictures);
  // The link's pointer is cleared only while it still points at this login, so a newer login's
  // pointer stays.
  if (gInternetLoginLink.LoginState == &LoginState) gInternetLoginLink.LoginState = nullptr;
  gInternetScreens.MapListOpen = false;
}

cInternetLogin* cInternetLogin::New(engine::cBANKREAD** owner) {
  return gLogin.Open(
      kScreenTaskFlags, &LoginCreate, &LoginRun,
      [owner](cInternetLogin& login) {
        login.Owner = owner;
        gInputLine.Active = 1;
        gInputLine.Text.clear();
        gInputLine.Limit = kLoginNameLimit;
      },
      [](cInternetLogin& login) {
        // The link is given LoginState's address, so the lobby's answers change the state that
        // LoginRun switches on.
        gInternetLoginLink.LoginState = &login.LoginState;
        // The login waits for the lobby's map list: its answers are taken while the login is open.
        gInternetScreens.MapListOpen = true;
        gInternetScreens.MapListReady = false;
        gInternetScreens.MapList.clear();
      });
}

void cInternetLogin::Delete() {
  gLogin.Delete();
}

cInternetLogin* cInternetLogin::Current() {
  return gLogin.Current();
}

void cInternetLogin::Enter() {
  cInternetLogin* login = New(&gLoginBank);
  // When the login does not open, neither panel nor the tip box opens.
  if (!login) return;
  // Both panels take the login's picture list as their owner.
  cInternetLoginPlayer::New(&login->Pictures);
  cInternetLoginSelectServer::New(&login->Pictures);
  if (gGameOptions.ShowLobbyTips) ShowTipBox(gShareBank, kLobbyTipsFile, 0);
}

void cInternetLogin::Leave() {
  // The panels go before the login whose picture list they borrowed.
  cInternetLoginSelectServer::Delete();
  cInternetLoginPlayer::Delete();
  cInternetLogin::Delete();
}

void OpenInternetLogin() {
  // The waiting message stays open while the server list is fetched.
  Show(eLoginText::kFetchingServers, 1);
  cInternetLogin::Enter();
}

bool ReadInternetLoginSwitch(int, char** argv, int* index) {
  // Only an exact match is taken; the index is not advanced, and any other argument returns false.
  if (std::strcmp(argv[*index], "--internet-login") != 0) return false;
  gInternetLoginStart = true;
  return true;
}

}  // namespace client
