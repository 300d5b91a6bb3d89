// The title menu.
#include "client/front/title_screen.h"

#include "client/core/cd_player.h"
#include "client/core/shell_log.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/core/text_input.h"
#include "client/front/account_list.h"
#include "client/front/network_check.h"
#include "client/front/option_screen.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace client {
namespace {

constexpr const char* kClassName = "cZandorTitle";
constexpr uint32_t kTitleEntry = 4;
// The input line's character limit while the title is open; New's first callback sets it.
constexpr uint32_t kTitleNameLimit = 10;
constexpr int32_t kVersionX = 550, kVersionY = 460;
constexpr const char* kVersionText = "Ver 1.10";

// One title button: its control id and the frames of its normal and pressed looks in the title's
// picture list. Frame 0 is the background.
struct sTitleButton {
  uint32_t Id;
  uint32_t Normal, Pressed;
};
constexpr sTitleButton kButtons[] = {
    {kTitleSinglePlayId, 1, 2}, {kTitleMultiplayerId, 3, 4}, {kTitleOptionsId, 5, 6}, {kTitleLeaveId, 7, 8}};

cScreenSlot<cZandorTitle> gTitle{kClassName};

// False while no game world exists, so the title then uses the ordinary pictures and menu track.
bool Expansion() {
  return gGameWorld && gGameWorld->Expansion;
}

void LeaveGame() {
  ShellLog("title closed");
  if (platform::Window* window = platform::Window::Active())
    platform::PostWindowMessage(window, platform::WM_CLOSE, 0, 0);
}

void TitleCreate(engine::cTASK* task) {
  cZandorTitle* title = gTitle.Current();
  // The expansion edition takes the title pictures from the extern bank. Otherwise it uses the
  // bank the owner points at, or none when the owner is null.
  title->Pictures = Expansion() ? FetchPictureList(gExternBank, kExpansionTitleEntry)
                                : FetchPictureList(title->Owner ? *title->Owner : nullptr, kTitleEntry);
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(ListFrame(title->Pictures, 0));
  for (const sTitleButton& button : kButtons) {
    if (engine::cLAYER* layer = task->NewLayer()) {
      engine::cPICDATA* normal = ListFrame(title->Pictures, button.Normal);
      // The normal frame fills the first two look slots, so only a press changes the picture.
      layer->SetButton(button.Id, normal, normal, ListFrame(title->Pictures, button.Pressed));
    }
  }
  InitTextStyle(&title->Style, 16, 16, 0x080808, 0x808080, 0, 0, 0, 0);
  // The version text shows title->Style through a pointer, so the style must stay in place while
  // the layer lives.
  if ((title->VersionLayer = task->NewLayer())) {
    title->VersionLayer->SetText(kVersionX, kVersionY, kVersionText);
    title->VersionLayer->FixedStyle = &title->Style;
    title->VersionLayer->State |= engine::kLayerFixedStyle;
  }
}

// Clicks only: the cancel event does nothing here.
void TitleRun(engine::cTASK* task) {
  if (!(task->Events & engine::kTaskClick)) return;
  const uint32_t id = task->ClickId;
  // Ids outside 10000 to 10003 are ignored, so the background and the version text never act on a
  // click.
  if (id < kTitleSinglePlayId || id > kTitleLeaveId) return;
  // The task's owner keeps the button's index: a click on options, 10002, stores 2.
  task->Owner = reinterpret_cast<void*>(static_cast<uintptr_t>(id - kTitleSinglePlayId));
  // The title object lives until the task list's next pass, so its owner is still there after Delete.
  engine::cBANKREAD** owner = gTitle.Current()->Owner;
  // Multiplayer leaves the title open while the network check runs. The other three choices delete
  // the title before they go on.
  switch (id) {
    case kTitleSinglePlayId:
      cZandorTitle::Delete();
      cLocalSelectID::New(owner);
      break;
    case kTitleMultiplayerId:
      cNetworkCheck::New();
      break;
    case kTitleOptionsId:
      cZandorTitle::Delete();
      cOption::New(owner ? *owner : nullptr);
      break;
    default:
      cZandorTitle::Delete();
      LeaveGame();
      break;
  }
  // The click sound plays for each of the four buttons, after the next screen has been requested.
  PlaySound(kClickSound);
}

}  // namespace

cZandorTitle::~cZandorTitle() {
  FreePictureList(&Pictures);
}

cZandorTitle* cZandorTitle::New(engine::cBANKREAD** owner) {
  // The first callback stores the owner and limits typing to ten characters. The second starts the
  // menu track, which is the expansion's when the world says so, and logs the opening.
  return gTitle.Open(
      kScreenTaskFlags, &TitleCreate, &TitleRun,
      [owner](cZandorTitle& title) {
        title.Owner = owner;
        gInputLine.Limit = kTitleNameLimit;
      },
      [](cZandorTitle&) {
        PlayCdTrack(Expansion() ? kExpansionMenuTrack : kMenuTrack);
        ShellLog("title opened");
      });
}

void cZandorTitle::Delete() {
  gTitle.Delete();
}

cZandorTitle* cZandorTitle::Current() {
  return gTitle.Current();
}

engine::cTASK* cZandorTitle::Task() {
  return gTitle.Task();
}

}  // namespace client
