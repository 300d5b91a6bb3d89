// The bulletin-board menu.
#include "client/auctions/bulletin_menu.h"

#include <algorithm>
#include <new>

#include "client/auctions/auction_board.h"
#include "client/auctions/kick_vote.h"
#include "client/core/bulletin_pictures.h"
#include "client/core/game_options.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "engine/display/mouse.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

// The dialog class's name, also given to TraceDelete when the menu is destroyed.
constexpr const char* kName = "cBulletinBoardMenu";
// The menu's index in gPlayDialogTasks: Create stores its task there and Destroy clears it, so
// other code can find the open menu through that slot.
constexpr int kMenuSlot = 3;
constexpr uint32_t kEntry = bulletin_pictures::kMenuEntry;
constexpr uint32_t kTitleId = 1100, kBoardId = 1101, kKickVoteId = 1102, kLeaveId = 1103;
// No keyboard selection. ToggleSelection turns it into 0, since any value but 0 becomes 0.
constexpr uint8_t kNoSelection = 255;
// The menu's size, so that it stays on the 640 x 480 screen.
constexpr int32_t kWidth = 120, kHeight = 112, kScreenWidth = 640, kScreenHeight = 480;

// The one open menu. Create dereferences gMenu without a check, so gMenu must exist before the
// task's create function runs; Destroy and ResetBulletinBoardMenu delete it and set it back to
// null.
struct sMenu {
  uint8_t Selection = kNoSelection;
  engine::cTASK* Task = nullptr;
};
sMenu* gMenu = nullptr;

void Create(engine::cTASK* task) {
  gMenu->Task = task;
  gPlayDialogTasks[kMenuSlot] = task;
  // Beside the function menu, 130 pixels right and 10 up, kept on the screen.
  const sHudLayout* layout = gCurrentHudLayout;
  // Example: a layout word of 550 gives x = 680, which the clamp below lowers to 520 (640 - 120).
  // Without a layout the menu starts at (400, 300), which already fits.
  const int32_t x = layout ? layout->Word[kLayoutSubMenuX] + 130 : 400;
  const int32_t y = layout ? layout->Word[kLayoutSubMenuX + 1] - 10 : 300;
  PlaceDialogTask(std::clamp(x, 0, kScreenWidth - kWidth), std::clamp(y, 0, kScreenHeight - kHeight), task);
  if (engine::cLAYER* back = task->NewLayer())
    back->SetPicture(DialogPicture(task, gBulletinBank, kEntry, 0));
  AddDragBar(task, gBulletinBank, kEntry, kTitleId, 1);
  AddButton(task, gBulletinBank, kEntry, kBoardId, 2, 2, 3);
  AddButton(task, gBulletinBank, kEntry, kKickVoteId, 4, 4, 5);
  AddButton(task, gBulletinBank, kEntry, kLeaveId, 6, 6, 7);
}

// Up, Down, Left, Right and Tab move the selection between the first two buttons, and the pointer with it.
void ToggleSelection(sMenu& menu) {
  // From 255 or 1 this gives 0, and from 0 it gives 1. The pointer goes to 30 pixels right of the
  // task's origin, and 40 pixels down for selection 0 or 70 for selection 1.
  menu.Selection = menu.Selection == 0 ? 1 : 0;
  if (engine::gMouseObj && menu.Task)
    engine::gMouseObj->SetPos(*menu.Task->XPointer + 30, *menu.Task->YPointer + (menu.Selection ? 70 : 40));
}

void Run(engine::cTASK* task) {
  sMenu& menu = *gMenu;
  constexpr int kToggleKeys[] = {kScanUp, kScanDown, kScanLeft, kScanRight, kScanTab};
  // The loop stops at the first key it takes, so the selection flips once per tick; keys later in
  // the list are not taken on that tick.
  for (int key : kToggleKeys) {
    if (TakeKey(key)) {
      ToggleSelection(menu);
      break;
    }
  }
  // Space always opens the auction board, whatever the selection.
  if (TakeKey(kScanSpace) || Clicked(task, kBoardId)) {
    PlayClick();
    OpenAuctionBoard();
    // The return ends the tick, so the kick-vote and leave buttons are not tested after the menu
    // has closed.
    return CloseDialog(task, false);
  }
  if (Clicked(task, kKickVoteId)) {
    PlayClick();
    OpenKickVoteDialog();
    return CloseDialog(task, false);
  }
  if (Clicked(task, kLeaveId) || Cancelled(task)) CloseDialog(task);
}

void Destroy(engine::cTASK*) {
  // The count stays at zero or above. Nulling gMenu makes the getters report no menu and lets a
  // later OpenBulletinBoardMenu start again.
  if (gOpenDialogCount > 0) --gOpenDialogCount;
  gPlayDialogTasks[kMenuSlot] = nullptr;
  TraceDelete(kName, gMenu != nullptr);
  delete gMenu;
  gMenu = nullptr;
}

constexpr sDialogClass kClass{kName, &Create, &Run, &Destroy};

}  // namespace

void OpenBulletinBoardMenu() {
  OpenDialogOnce(gMenu, kClass);
}

void CloseBulletinBoardMenu() {
  if (gMenu && gMenu->Task) CloseScreenTask(gMenu->Task);
}

engine::cTASK* BulletinBoardMenuTask() {
  return gMenu ? gMenu->Task : nullptr;
}

int BulletinBoardMenuSelection() {
  // Gives 255 both when no menu is open and when an open menu has no selection yet.
  return gMenu ? gMenu->Selection : kNoSelection;
}

void ResetBulletinBoardMenu() {
  // Unlike Destroy, this leaves gOpenDialogCount and the dialog slot as they are.
  delete gMenu;
  gMenu = nullptr;
}

}  // namespace client
