// The multiplayer menu.
#include "client/front/multi_player.h"

#include "client/core/cd_player.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/front/account_list.h"
#include "client/front/front_texts.h"
#include "client/front/internet_login.h"
#include "client/front/title_screen.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

constexpr const char* kClassName = "cMultiPlayer";
// This is the picture list entry fetched from the owner's bank.
constexpr uint32_t kEntry = 2;
constexpr int32_t kPromptX = 155, kPromptY = 189;

struct sMenuButton {
  uint32_t Id;
  uint32_t Normal, Pressed;
};
// The ids are contiguous from kMultiInternetId to kMultiBackId, and MenuRun's range test relies on
// that. Each entry gives its normal and pressed frame.
constexpr sMenuButton kButtons[] = {{kMultiInternetId, 1, 2}, {kMultiLanId, 3, 4}, {kMultiBackId, 5, 6}};

cScreenSlot<cMultiPlayer> gMultiPlayer{kClassName};

void MenuCreate(engine::cTASK* task) {
  cMultiPlayer* menu = gMultiPlayer.Current();
  // A null owner fetches the list from a null bank.
  menu->Pictures = FetchPictureList(menu->Owner ? *menu->Owner : nullptr, kEntry);
  InitTextStyle(&menu->Style, 16, 16, 0x080808, 0x080808, 2, 0, 0, 0);
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(ListFrame(menu->Pictures, 0));
  if (engine::cLAYER* prompt = task->NewLayer()) {
    prompt->SetText(kPromptX, kPromptY, FrontText(eFrontText::kChooseConnection));
    prompt->FixedStyle = &menu->Style;
    prompt->State |= engine::kLayerFixedStyle;
  }
  for (const sMenuButton& button : kButtons) {
    if (engine::cLAYER* layer = task->NewLayer()) {
      engine::cPICDATA* normal = ListFrame(menu->Pictures, button.Normal);
      layer->SetButton(button.Id, normal, normal, ListFrame(menu->Pictures, button.Pressed));
    }
  }
}

void MenuRun(engine::cTASK* task) {
  cMultiPlayer* menu = gMultiPlayer.Current();
  // Waiting was set by the Internet click in the previous frame. This frame the menu closes and
  // the login opens.
  if (menu->Waiting) {
    cMultiPlayer::Delete();
    OpenInternetLogin();
    menu->Waiting = 0;
    return;
  }
  const bool cancel = (task->Events & engine::kTaskCancel) != 0;
  // With no click, the id is 0, which lies outside the button range.
  const uint32_t id = (task->Events & engine::kTaskClick) ? task->ClickId : 0;
  // An id outside the range does nothing unless the task was cancelled. A cancel falls through to
  // the last branch and returns to the title.
  if (id < kMultiInternetId || id > kMultiBackId) {
    if (!cancel) return;
  } else {
    // The task's Owner receives the button's index: 0 for Internet, 1 for LAN, 2 for back.
    task->Owner = reinterpret_cast<void*>(static_cast<uintptr_t>(id - kMultiInternetId));
  }
  engine::cBANKREAD** owner = menu->Owner;
  if (id == kMultiInternetId) {
    // Drawn once before the next frame starts the login, whose preparation takes a while.
    ShowMessageBox(gShareBank, FrontText(eFrontText::kCheckingServers), 1);
    // The menu stays open for this frame.
    menu->Waiting = 1;
  } else if (id == kMultiLanId) {
    cMultiPlayer::Delete();
    cSelectConnect::New(owner);
  } else {
    cMultiPlayer::Delete();
    cZandorTitle::New(owner);
  }
  // The click sound plays for every button and for cancel.
  PlaySound(kClickSound);
}

}  // namespace

cMultiPlayer::~cMultiPlayer() {
  FreePictureList(&Pictures);
}

cMultiPlayer* cMultiPlayer::New(engine::cBANKREAD** owner) {
  // The owner is stored, and the menu track plays; it is the expansion's when the game world is an
  // expansion world.
  return gMultiPlayer.Open(kScreenTaskFlags, &MenuCreate, &MenuRun, [owner](cMultiPlayer& menu) {
    menu.Owner = owner;
    PlayCdTrack(gGameWorld && gGameWorld->Expansion ? kExpansionMenuTrack : kMenuTrack);
  });
}

void cMultiPlayer::Delete() {
  gMultiPlayer.Delete();
}

cMultiPlayer* cMultiPlayer::Current() {
  return gMultiPlayer.Current();
}

engine::cTASK* cMultiPlayer::Task() {
  return gMultiPlayer.Task();
}

}  // namespace client
