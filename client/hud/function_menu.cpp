// The function sub-menu.
#include "client/hud/function_menu.h"

#include "client/auctions/bulletin_menu.h"
#include "client/core/hud_panel_pictures.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/sound_bank.h"
#include "client/hud/gift_menu.h"
#include "client/hud/hud_manager.h"
#include "client/hud/interface_hooks.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/key_numbers.h"

namespace client {

// The single live menu. The constructor sets it, and the destructor and ResetFunctionMenu clear
// it, so OpenFunctionMenu never makes a second one while it is set.
cFunctionMenu* gFunctionMenu = nullptr;

namespace {

using namespace hud_panel_pictures;

// Frames of the menu's bank entry. Button b takes frame 2 + 2b as its normal picture and the next
// frame as its pressed one, so the five buttons use frames 2 to 11 and the cover comes after them.
constexpr int32_t kBackgroundFrame = 0, kDragFrame = 1, kFirstButtonFrame = 2, kCoverFrame = 12;
// Pointer offsets from the menu's corner, indexed by HotSpot; every hot spot shares the y offset
// below.
constexpr int32_t kHotSpotX[cFunctionMenu::kButtons] = {30, 65, 105, 140, 175};
constexpr int32_t kHotSpotY = 50;
// Offsets from the board's corner at which the options panel and the player detail open.
constexpr int32_t kOptionsDx = 237, kOptionsDy = 195, kDetailDx = 68, kDetailDy = 80;
constexpr int32_t kHighlightWidth = 202, kHighlightHeight = 82;
constexpr uint32_t kHighlightFill = 0x20, kHighlightColour = 0xFFFF;

// Gives null pictures when the menu has no bank, instead of asking the task for a picture.
void* Picture(engine::cTASK* task, int32_t frame) {
  return gFunctionMenu->Bank ? task->GetPicture(gFunctionMenu->Bank, kFunctionMenuEntry, frame) : nullptr;
}

// The board task's position, or 0 while there is no board task.
int32_t BoardX() {
  return gBoardTask ? *gBoardTask->XPointer : 0;
}
int32_t BoardY() {
  return gBoardTask ? *gBoardTask->YPointer : 0;
}

// Layers are added in this order: background, drag bar, the five buttons, then the cover and
// highlight above them. The cover reuses the background id, so a click on the folded menu matches
// no case in Act.
void MenuCreate(engine::cTASK* task) {
  cFunctionMenu& menu = *gFunctionMenu;
  menu.Task = task;
  if (engine::cLAYER* ground = task->NewLayer()) {
    void* picture = Picture(task, kBackgroundFrame);
    ground->SetButton(cFunctionMenu::kBackgroundId, picture, picture, picture);
  }
  if (engine::cLAYER* drag = task->NewLayer()) {
    void* picture = Picture(task, kDragFrame);
    drag->SetDragButton(cFunctionMenu::kDragBarId, picture, picture, picture);
  }
  for (int32_t b = 0; b < cFunctionMenu::kButtons; ++b) {
    if (engine::cLAYER* button = task->NewLayer()) {
      // For example, b = 3 (the player detail) uses frame 8 normally and frame 9 when pressed.
      const int32_t frame = kFirstButtonFrame + 2 * b;
      button->SetButton(cFunctionMenu::kHelpId + static_cast<uint32_t>(b), Picture(task, frame),
                        Picture(task, frame), Picture(task, frame + 1));
    }
  }
  if ((menu.Cover = task->NewLayer())) {
    void* picture = Picture(task, kCoverFrame);
    menu.Cover->SetButton(cFunctionMenu::kBackgroundId, picture, picture, picture);
    menu.Cover->Show(false);
  }
  if ((menu.Highlight = task->NewLayer())) {
    menu.Highlight->SetBox(-1, -1, kHighlightWidth, kHighlightHeight, kHighlightFill, kHighlightColour);
    menu.Highlight->Show(false);
  }
  // Sets Shown to 1 and hides the cover; the task is then moved to the (x, y) given to the
  // constructor.
  menu.SetShown(1);
  *task->XPointer = menu.X;
  *task->YPointer = menu.Y;
}

// While Control or Shift is held, the arrow keys do not move the hot spot.
bool ModifierHeld() {
  using namespace platform;
  return engine::KeyHeld(kKeyLeftControl) || engine::KeyHeld(kKeyRightControl) ||
         engine::KeyHeld(kKeyLeftShift) || engine::KeyHeld(kKeyRightShift);
}

// Zeroes the key's state once read, so code that reads the keyboard after this does not see the
// same press.
bool TakeKey(uint32_t key) {
  if (!engine::KeyHeld(key)) return false;
  engine::gKeyboardObj->KeyState[key] = 0;
  return true;
}

// Clicks are handled first, even while the menu is folded or a dialog is open. The arrows work
// only with no dialog open, the menu shown, the sub-menu focused and no modifier held.
void MenuRun(engine::cTASK* task) {
  cFunctionMenu& menu = *gFunctionMenu;
  if (task->Events & engine::kTaskClick) {
    if (menu.Act(task->ClickId)) return;
  }
  if (gOpenDialogCount != 0 || !menu.Shown || gFocusKind != kFocusSubMenu || ModifierHeld()) return;
  if (TakeKey(platform::kKeyArrowLeft)) {
    menu.MoveHotSpot(-1);
  } else if (TakeKey(platform::kKeyArrowRight)) {
    menu.MoveHotSpot(1);
  }
}

// Only the task's close frees the menu; the destructor then clears gFunctionMenu.
void MenuClose(engine::cTASK*) {
  delete gFunctionMenu;
}

}  // namespace

// gFunctionMenu is set before the task is registered, because MenuCreate reads it. Without a task
// list the object exists but never gets layers.
cFunctionMenu::cFunctionMenu(engine::cBANKREAD* bank, int32_t x, int32_t y) : Bank(bank), X(x), Y(y) {
  gFunctionMenu = this;
  if (!engine::gTaskListObj) return;
  engine::gTaskListObj->NewTask(0, &MenuCreate, &MenuRun, &MenuClose, nullptr, nullptr);
}

cFunctionMenu::~cFunctionMenu() {
  gFunctionMenu = nullptr;
}

void cFunctionMenu::SetShown(int32_t state) {
  // Any state other than 0 or 1 flips Shown; for example, -1 turns 1 into 0 and shows the cover.
  Shown = state == 1 ? 1 : state == 0 ? 0 : !Shown;
  if (Cover) Cover->Show(!Shown);
}

// Only the five button ids act. The log line and click sound follow a handled id only, because the
// default case returns first.
bool cFunctionMenu::Act(uint32_t id) {
  switch (id) {
    case kHelpId:
      cInterfaceManager::OpenHelpDialog();
      break;
    case kOptionsId:
      cInterfaceManager::OpenOptionsPanel(BoardX() + kOptionsDx, BoardY() + kOptionsDy);
      break;
    case kGiftId:
      OpenGiftMenu();
      break;
    case kPlayerDetailId:
      cInterfaceManager::OpenPlayerDetail(BoardX() + kDetailDx, BoardY() + kDetailDy, 0);
      break;
    case kBulletinId:
      OpenBulletinBoardMenu();
      break;
    default:
      return false;
  }
  ShellLog("function menu %u", id);
  PlaySound(kClickSound);
  return true;
}

void cFunctionMenu::MoveHotSpot(int32_t step) {
  // Adding kButtons keeps the sum non-negative: from 0, a step of -1 gives (0 - 1 + 5) % 5 = 4,
  // the last button.
  HotSpot = (HotSpot + step + kButtons) % kButtons;
  // HotSpot changes even when there is no mouse or task; only the pointer move is skipped.
  if (engine::gMouseObj && Task)
    engine::gMouseObj->SetPos(*Task->XPointer + kHotSpotX[HotSpot], *Task->YPointer + kHotSpotY);
}

void OpenFunctionMenu(int32_t x, int32_t y) {
  // A call while the menu exists does nothing, even with other coordinates.
  if (!gFunctionMenu) new cFunctionMenu(cInterfaceManager::Bank(), x, y);
}

void SetFunctionMenuShown(int32_t state) {
  if (gFunctionMenu) gFunctionMenu->SetShown(state);
}

// Forgets the menu without deleting it or its task.
void ResetFunctionMenu() {
  gFunctionMenu = nullptr;
}

}  // namespace client
