// The gift menu.
#include "client/hud/gift_menu.h"

#include <initializer_list>

#include "client/board/lot.h"
#include "client/core/hud_panel_pictures.h"
#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/gift_dialog.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/hud/function_menu.h"
#include "client/panels/card_panel.h"
#include "client/play/item_uses.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

using hud_panel_pictures::kGiftMenuEntry;

// The name given to the dialog class below and to the trace written when the menu's state is
// freed.
constexpr const char* kName = "cGiftMenu";
// The menu's entry in gPlayDialogTasks. Create fills it and Destroy clears it, and OpenGiftMenu
// does nothing while it is set, so at most one gift menu is open.
constexpr int kMenuSlot = 12;
// Play message 11 is the refusal while the local player is lifted or landing.
constexpr int32_t kMessageMoving = 11;
// Frames in the gift menu's picture entry. A button uses its frame when up and the next frame when
// pressed. kHouseInert is the picture the house spot keeps when no house can be given.
constexpr int32_t kBackground = 0, kHouseInert = 1, kHouse = 2, kItem = 4, kTitle = 6, kClose = 7;
// Offset from the function menu's position. A function menu at (400, 300) puts the gift menu at
// (450, 290).
constexpr int32_t kMenuDx = 50, kMenuDy = -10;
// Where the keys put the pointer, relative to the menu: (30, 40) for Selection 0 and (30, 70) for
// Selection 1.
constexpr int32_t kSpotX = 30, kSpotY[2] = {40, 70};

// The one menu's state. Create and Run dereference it without a check, so it must be set before
// the task runs. Destroy and ResetGiftMenu delete it and set it back to null.
sGiftMenu* gGiftMenu = nullptr;

// The first two pictures given to AddButton are the same frame; the pressed picture is the one
// after it.
engine::cLAYER* Button(engine::cTASK* task, uint32_t id, int32_t normal, int32_t pressed) {
  return AddButton(task, gCaculatorBank, kGiftMenuEntry, id, normal, normal, pressed);
}

// Creating the menu puts its task in the slot and raises gOpenDialogCount; Destroy undoes both.
// While the count is above zero, ReadHudKeys ignores the hot keys.
void Create(engine::cTASK* task) {
  sGiftMenu& menu = *gGiftMenu;
  menu.Task = task;
  gPlayDialogTasks[kMenuSlot] = task;
  ++gOpenDialogCount;
  if (gFunctionMenu && gFunctionMenu->Task) {
    *task->XPointer = *gFunctionMenu->Task->XPointer + kMenuDx;
    *task->YPointer = *gFunctionMenu->Task->YPointer + kMenuDy;
  }
  if (engine::cLAYER* ground = task->NewLayer())
    ground->SetPicture(DialogPicture(task, gCaculatorBank, kGiftMenuEntry, kBackground));
  AddDragBar(task, gCaculatorBank, kGiftMenuEntry, sGiftMenu::kTitleId, kTitle);
  Button(task, sGiftMenu::kCloseId, kClose, kClose + 1);
  // The house spot starts as a plain picture with no button id. It becomes a button only when the
  // check below passes.
  if ((menu.HouseButton = task->NewLayer()))
    menu.HouseButton->SetPicture(DialogPicture(task, gCaculatorBank, kGiftMenuEntry, kHouseInert));
  Button(task, sGiftMenu::kItemId, kItem, kItem + 1);
  const cPLAYER* local = gGameWorld->LocalPlayer;
  // With no local player, Lot is -1, so no lot is looked up and no house is offered.
  menu.Lot = local ? LotBesidePlayer(local->PixelX, local->PixelY) : -1;
  const cBUILDIN* lot = menu.Lot >= 0 ? LotAt(menu.Lot) : nullptr;
  // The house is offered only when the lot beside the player belongs to the local player's seat
  // and the layer exists. Otherwise HouseOffered stays 0 and the inert picture stays.
  if (lot && local && lot->Owner == local->Seat && menu.HouseButton) {
    void* normal = DialogPicture(task, gCaculatorBank, kGiftMenuEntry, kHouse);
    menu.HouseButton->SetButton(sGiftMenu::kHouseId, normal, normal,
                                DialogPicture(task, gCaculatorBank, kGiftMenuEntry, kHouse + 1));
    menu.HouseOffered = 1;
  }
  ShellLog("gift menu open: lot %d offered %d", menu.Lot, menu.HouseOffered);
}

// Each key in the list is taken, even after one has matched, because TakeKey sits on the left of
// ||. Two arrows held together therefore toggle the selection once and clear both keys.
bool TakeAny(std::initializer_list<int> scans) {
  bool taken = false;
  for (int scan : scans) taken = TakeKey(scan) || taken;
  return taken;
}

void Run(engine::cTASK* task) {
  sGiftMenu& menu = *gGiftMenu;
  if (Cancelled(task)) return CloseDialog(task, false);
  if (TakeAny({kScanUp, kScanDown, kScanLeft, kScanRight, kScanTab})) {
    // Selection starts at kNoSelection (255), so the first key gives 0, then 1, then 0. The index
    // into kSpotY is always 0 or 1.
    menu.Selection = menu.Selection == 0 ? 1 : 0;
    if (engine::gMouseObj)
      engine::gMouseObj->SetPos(*task->XPointer + kSpotX, *task->YPointer + kSpotY[menu.Selection]);
  }
  // Space ignores Selection. It opens the house dialog when a house is offered and the card panel
  // otherwise. Lot and HouseOffered are read before CloseDialog, so nothing is read from the menu
  // once it is closing.
  if (TakeKey(kScanSpace)) {
    const int32_t lot = menu.Lot;
    const bool house = menu.HouseOffered;
    CloseDialog(task);
    return house ? OpenGiftDialog(lot) : OpenGiftCardPanel();
  }
  if (Clicked(task, sGiftMenu::kCloseId)) return CloseDialog(task);
  // Without the HouseOffered check, a click on the house id would open the dialog for a lot that
  // is not the player's.
  if (Clicked(task, sGiftMenu::kHouseId) && menu.HouseOffered) {
    const int32_t lot = menu.Lot;
    CloseDialog(task);
    return OpenGiftDialog(lot);
  }
  if (Clicked(task, sGiftMenu::kItemId)) {
    CloseDialog(task);
    return OpenGiftCardPanel();
  }
}

// The count is lowered only while it is above zero, so it never goes negative. Clearing the slot
// lets OpenGiftMenu open the menu again.
void Destroy(engine::cTASK*) {
  if (gOpenDialogCount > 0) --gOpenDialogCount;
  gPlayDialogTasks[kMenuSlot] = nullptr;
  TraceDelete(kName, gGiftMenu != nullptr);
  ShellLog("gift menu closed");
  delete gGiftMenu;
  gGiftMenu = nullptr;
}

constexpr sDialogClass kClass{kName, &Create, &Run, &Destroy};

}  // namespace

// The menu does not open and no message shows when there is no world or no local player. A lifted
// or landing player gets message 11. A menu already in the slot means nothing happens.
void OpenGiftMenu() {
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  if (!local) return;
  if (local->Lifted || local->Landing) return ShowPlayMessage(kMessageMoving);
  if (gPlayDialogTasks[kMenuSlot]) return;
  OpenDialogOnce(gGiftMenu, kClass);
}

void OpenGiftCardPanel() {
  OpenCardPanelForGift();
}

sGiftMenu* CurrentGiftMenu() {
  return gGiftMenu;
}

// Frees the state without ending a task, so the slot and gOpenDialogCount are left as they are.
void ResetGiftMenu() {
  delete gGiftMenu;
  gGiftMenu = nullptr;
}

}  // namespace client
