// The login's account entry.
#include "client/front/internet_login_player.h"

#include <cstring>

#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/core/text_input.h"
#include "client/front/internet_login.h"
#include "client/front/internet_login_servers.h"
#include "client/front/internet_login_texts.h"
#include "client/net/internet_client_listener.h"
#include "client/net/transports.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/ui/text_helpers.h"
#include "engine/input/keyboard.h"
#include "engine/pictures/pic_data.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "net/lobby_protocol.h"

namespace client {
namespace {

constexpr const char* kClassName = "cInternetLoginPlayer";
constexpr int32_t kCursorAdvance = 8;
constexpr int32_t kLabelGlyph = 15, kLabelGap = 8;
// Frames of the three field buttons and, on the next line, of their cursors, indexed by field:
// account 0, password 1, confirmation 2.
constexpr uint32_t kFieldFrames[kLoginFields] = {24, 25, 26};
constexpr uint32_t kCursorFrames[kLoginFields] = {20, 21, 22};
constexpr uint32_t kFieldFrameLabel = 25, kConfirmLabelFrame = 13;
constexpr uint32_t kSwitchOff = 14, kSwitchOn = 15;
constexpr int32_t kAccount = 0, kPassword = 1, kConfirmation = 2;
// Indexes into Texts: slots 1 and 2 hold the asterisks shown for the password and confirmation,
// and slots 4 and 5 hold what was really typed; slot 0 serves the account both ways.
constexpr size_t kShownPassword = 1, kShownConfirmation = 2, kTypedPassword = 4, kTypedConfirmation = 5;

// The one account-entry screen. New, Delete and Current all go through this slot, and the task
// callbacks fetch the screen from it.
cScreenSlot<cInternetLoginPlayer> gLoginPlayer{kClassName};

// Looks a frame up in the picture list the owner points at; a screen with no owner passes null to
// ListFrame.
engine::cPICDATA* Frame(const cInternetLoginPlayer* screen, uint32_t frame) {
  return ListFrame(screen->Owner ? *screen->Owner : nullptr, frame);
}

// The stored text of a field: the account, or the real password or confirmation.
char* StoredText(cInternetLoginPlayer* screen, int32_t field) {
  // Field 0 maps to slot 0, field 1 to slot 4 and any other field to slot 5, so the account's
  // shown text and stored text are the same array.
  const size_t slot = field == kAccount ? 0 : field == kPassword ? kTypedPassword : kTypedConfirmation;
  return screen->Texts[slot].data();
}

// The confirmation field, its picture and its name appear only in new-account mode, and turning
// the mode off also hides the confirmation's cursor. The switch button takes frame 15 when on and
// 14 when off.
void ShowNewAccountState(cInternetLoginPlayer* screen) {
  const bool on = screen->NewAccount != 0;
  if (screen->Fields[kConfirmation]) screen->Fields[kConfirmation]->Show(on);
  if (screen->ConfirmLabel) screen->ConfirmLabel->Show(on);
  if (screen->Labels[kConfirmation]) screen->Labels[kConfirmation]->Show(on);
  if (!on && screen->Cursors[kConfirmation]) screen->Cursors[kConfirmation]->Show(false);
  if (screen->Switch) {
    engine::cPICDATA* frame = Frame(screen, on ? kSwitchOn : kSwitchOff);
    screen->Switch->SetButton(kNewAccountId, frame, frame, frame);
  }
}

// Builds the screen's layers once, when its task is made. OK starts hidden until PlayerRun finds
// the form complete. The closing ShowNewAccountState hides the confirmation parts, since
// NewAccount starts at 0, and MakeActive puts the input line on the account.
void PlayerCreate(engine::cTASK* task) {
  cInternetLoginPlayer* screen = gLoginPlayer.Current();
  InitTextStyle(&screen->Style, 15, 15, 0x080808, 0x080808, 0, 0, 0, 0);
  if (engine::cLAYER* label = task->NewLayer()) label->SetPicture(Frame(screen, kFieldFrameLabel));
  if ((screen->ConfirmLabel = task->NewLayer()))
    screen->ConfirmLabel->SetPicture(Frame(screen, kConfirmLabelFrame));
  for (int32_t f = 0; f < kLoginFields; ++f) {
    if ((screen->Fields[f] = task->NewLayer())) {
      engine::cPICDATA* frame = Frame(screen, kFieldFrames[f]);
      // Field f's button id is kAccountFieldId + f, which PlayerRun turns back into the field
      // number on a click.
      screen->Fields[f]->SetButton(kAccountFieldId + f, frame, frame, frame);
    }
    // Each name ends 8 pixels left of its field, its glyphs as wide as the style.
    const eLoginText label = f == kAccount    ? eLoginText::kAccountLabel
                             : f == kPassword ? eLoginText::kPasswordLabel
                                              : eLoginText::kConfirmLabel;
    if (const engine::cPICDATA* field = Frame(screen, kFieldFrames[f]);
        field && (screen->Labels[f] = task->NewLayer())) {
      const int32_t x = field->OffsetX, y = field->OffsetY;
      // The byte count is halved to a glyph count, two bytes per glyph: an 8-byte name gives 4
      // glyphs and 60 pixels, so the name starts 68 pixels left of the field.
      const auto width = static_cast<int32_t>(std::strlen(LoginText(label))) / 2 * kLabelGlyph;
      screen->Labels[f]->SetText(x - kLabelGap - width, y + 4, LoginText(label));
      screen->Labels[f]->FixedStyle = &screen->Style;
      screen->Labels[f]->State |= engine::kLayerFixedStyle;
    }
    if ((screen->Cursors[f] = task->NewLayer())) {
      // A cycle of one frame. The cursor stays hidden until its field becomes active.
      screen->Cursors[f]->SetCycle(2, Frame(screen, kCursorFrames[f]), nullptr, nullptr);
      screen->Cursors[f]->Show(false);
    }
  }
  if ((screen->Ok = task->NewLayer())) {
    screen->Ok->SetButton(kOkId, Frame(screen, 16), Frame(screen, 16), Frame(screen, 17));
    screen->Ok->Show(false);
  }
  if ((screen->Switch = task->NewLayer())) {
    screen->Switch->SetCaption(kNewAccountId, 20, 2, LoginText(eLoginText::kNewAccountSwitch));
    StyleButtonCaption(screen->Switch, &screen->Style);
  }
  ShowNewAccountState(screen);
  screen->MakeActive(kAccount);
}

// The active field takes the input line; every field shows its text, the cursor follows it.
void TakeTypedText(cInternetLoginPlayer* screen) {
  // Copies the input line into the active field's stored text. For the password and confirmation,
  // the shown copy is cleared and refilled with one asterisk per typed byte, so typing abc shows
  // ***.
  const int32_t f = screen->Active;
  if (f >= 0) {
    net::lobby::CopyText(StoredText(screen, f), kLoginTextBytes, gInputLine.Text.c_str());
    if (f != kAccount) {
      char* shown = screen->Texts[f == kPassword ? kShownPassword : kShownConfirmation].data();
      const size_t length = std::strlen(StoredText(screen, f));
      std::memset(shown, 0, kLoginTextBytes);
      std::memset(shown, '*', length);
    }
  }
  const char* shown[kLoginFields] = {screen->Texts[0].data(), screen->Texts[kShownPassword].data(),
                                     screen->Texts[kShownConfirmation].data()};
  for (int32_t i = 0; i < kLoginFields; ++i) {
    // All three captions are redrawn every frame, not only the active one.
    SetButtonCaption(screen->Fields[i], 6, 4, shown[i], &screen->Style);
  }
  // The cursor's X is 8 pixels per shown byte: three typed bytes put it at 24.
  if (f >= 0 && screen->Cursors[f])
    screen->Cursors[f]->X = kCursorAdvance * static_cast<int32_t>(std::strlen(shown[f]));
}

// OK is offered only when there is an account, a password, a confirmation when making an account,
// an active field and a chosen server. Unlike CheckLoginForm, this tests only that the texts are
// present, not their characters or whether the two passwords match.
bool FormComplete(cInternetLoginPlayer* screen) {
  const cInternetLoginSelectServer* servers = cInternetLoginSelectServer::Current();
  return screen->Texts[0][0] != 0 && screen->Texts[kTypedPassword][0] != 0 &&
         (!screen->NewAccount || screen->Texts[kTypedConfirmation][0] != 0) && screen->Active >= 0 &&
         servers && servers->Chosen >= 0;
}

void PlayerRun(engine::cTASK* task) {
  cInternetLoginPlayer* screen = gLoginPlayer.Current();
  if (!screen) return;
  // Runs every frame. The typed text is taken first so that the completeness test sees this
  // frame's keys.
  TakeTypedText(screen);
  if (screen->Ok) screen->Ok->Show(FormComplete(screen));
  if (engine::gFrameKey == engine::kKeyTab) {
    // Tab goes from account to password, then to confirmation only in new-account mode, then back
    // to account; with no active field it goes to the account.
    const int32_t next = screen->Active == kAccount                          ? kPassword
                         : screen->Active == kPassword && screen->NewAccount ? kConfirmation
                                                                             : kAccount;
    screen->MakeActive(next);
  } else if (engine::gFrameKey == engine::kKeyEnter && !CurrentMessageBox() && gOpenDialogCount == 0) {
    screen->LogIn();
    PlaySound(kClickSound);
    return;
  }
  if (!(task->Events & engine::kTaskClick)) return;
  const uint32_t id = task->ClickId;
  if (id == kOkId) {
    screen->LogIn();
    PlaySound(kClickSound);
  } else if (id == kNewAccountId) {
    screen->SwitchNewAccount();
    PlaySound(kClickSound);
  } else if (id >= kAccountFieldId && id < kAccountFieldId + kLoginFields) {
    screen->MakeActive(static_cast<int32_t>(id - kAccountFieldId));
  }
}

bool CharactersAllowed(const char* text) {
  return net::lobby::AccountTextValid(text);
}

}  // namespace

// The checks run in the enum's order and the first failure is returned, so an empty account is
// reported before a bad password. The confirmation is compared only for a new account, and a null
// confirmation counts as empty.
eLoginCheck CheckLoginForm(int32_t chosenServer, const char* account, const char* password,
                           const char* confirmation, bool newAccount) {
  if (chosenServer < 0) return eLoginCheck::kNoServer;
  if (!account || !*account) return eLoginCheck::kNoAccount;
  if (!password || !*password) return eLoginCheck::kNoPassword;
  if (!CharactersAllowed(account)) return eLoginCheck::kBadAccount;
  if (!CharactersAllowed(password)) return eLoginCheck::kBadPassword;
  if (newAccount && std::strcmp(password, confirmation ? confirmation : "") != 0)
    return eLoginCheck::kDiffers;
  return eLoginCheck::kChecked;
}

cInternetLoginPlayer* cInternetLoginPlayer::New(engine::cPICLINK** owner) {
  // Registers the screen's task with PlayerCreate and PlayerRun. The first callback hands over the
  // owner; the second points the login link's NewAccount at this screen's switch value, so the
  // link sees the mode.
  return gLoginPlayer.Open(
      kScreenTaskFlags, &PlayerCreate, &PlayerRun,
      [owner](cInternetLoginPlayer& screen) { screen.Owner = owner; },
      [](cInternetLoginPlayer& screen) { gInternetLoginLink.NewAccount = &screen.NewAccount; });
}

void cInternetLoginPlayer::Delete() {
  gLoginPlayer.Delete();
}

cInternetLoginPlayer* cInternetLoginPlayer::Current() {
  return gLoginPlayer.Current();
}

cInternetLoginPlayer::~cInternetLoginPlayer() {
  // All six texts, the typed passwords included, are zeroed before the screen goes. The link's
  // pointer is cleared only while it still points at this screen.
  for (auto& text : Texts) std::memset(text.data(), 0, text.size());
  if (gInternetLoginLink.NewAccount == &NewAccount) gInternetLoginLink.NewAccount = nullptr;
}

void cInternetLoginPlayer::MakeActive(int32_t field) {
  // Hides the old field's cursor, then loads the new field's stored text into the input line, so
  // typing continues that text rather than starting over; field must be 0 to 2.
  if (Active >= 0 && Cursors[Active]) Cursors[Active]->Show(false);
  Active = field;
  gInputLine.Text = StoredText(this, field);
  if (Cursors[field]) Cursors[field]->Show(true);
}

void cInternetLoginPlayer::SwitchNewAccount() {
  NewAccount = NewAccount ? 0 : 1;
  ShowNewAccountState(this);
  // Leaving new-account mode while on the confirmation moves to the account, because the
  // confirmation field has just been hidden.
  if (!NewAccount && Active == kConfirmation) MakeActive(kAccount);
}

void cInternetLoginPlayer::LogIn() {
  // The connecting box goes up first. A refused form replaces it with the refusal (kind 0) and
  // connects nothing.
  ShowMessageBox(gShareBank, LoginText(eLoginText::kConnecting), 1);
  const cInternetLoginSelectServer* servers = cInternetLoginSelectServer::Current();
  const int32_t chosen = servers ? servers->Chosen : -1;
  const eLoginCheck check = CheckLoginForm(chosen, Texts[0].data(), Texts[kTypedPassword].data(),
                                           Texts[kTypedConfirmation].data(), NewAccount != 0);
  // Indexed by the check's value, so the order must follow eLoginCheck: kDiffers, value 6, picks
  // kConfirmDiffers. The first entry stands for kChecked, which never reaches this table.
  static constexpr eLoginText kMessages[] = {
      eLoginText::kConnecting, eLoginText::kNoServer,    eLoginText::kNoAccount,     eLoginText::kNoPassword,
      eLoginText::kBadAccount, eLoginText::kBadPassword, eLoginText::kConfirmDiffers};
  if (check != eLoginCheck::kChecked) {
    ShowMessageBox(gShareBank, LoginText(kMessages[static_cast<size_t>(check)]), 0);
    return;
  }
  // Only the account and the typed password are sent; the confirmation served only the check.
  CreateZandorInternetClient(chosen, Texts[0].data(), Texts[kTypedPassword].data());
  // A link that could not be made has set the failure state already.
  cInternetLogin* login = cInternetLogin::Current();
  // The state moves to kLoginConnecting only when a client exists and the login screen is open.
  if (login && g_pIClient) login->LoginState = kLoginConnecting;
}

}  // namespace client
