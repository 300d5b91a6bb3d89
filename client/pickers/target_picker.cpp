// The board target pickers' task.
#include "client/pickers/target_picker.h"

#include <algorithm>
#include <new>

#include "client/board/board_map.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/net/game_action_sends.h"
#include "client/pickers/board_cell.h"
#include "client/pickers/pick_cursors.h"
#include "client/pickers/picker_targets.h"
#include "client/pickers/stock_picker.h"
#include "client/play/board_scroll.h"
#include "client/play/board_values.h"
#include "client/play/item_uses.h"
#include "client/play/play_ui_hooks.h"
#include "client/players/player.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/display/text_style.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/protocol/transaction_codes.h"
#include "mapdoc/map_grid.h"
#include "platform/key_numbers.h"

namespace client {

// The offsets ScrollAtEdges last handed to HoldFreeScroll; PickerClose (for edge-scrolling and
// exchange pickers) and ResetTargetPicker put both back to 0.
int32_t gPickScrollX = 0;
int32_t gPickScrollY = 0;

namespace {

// The picker's entry in gPlayDialogTasks: TargetPickerOpen reports on it and OpenTargetPicker
// refuses to open while it is set.
constexpr int kPickerSlot = 23;
constexpr uint32_t kPickerTaskFlags = 8;
constexpr int32_t kMessageToolLost = 37, kMessageCardLost = 38, kMessageNoStamina = 39, kMessageNoPoints = 40;
constexpr int32_t kMessageOneWay = 69;
constexpr int32_t kViewWidth = 640, kViewHeight = 480;
constexpr int32_t kEdgeBand = 40, kEdgeStep = 15;
// Gift slots below 20 are card slots; from 20 on they are tool slots offset by 20.
constexpr int32_t kGiftToolSlots = 20;

// The one open board picker. OpenTargetPicker makes it, gPicker owns it, and PickerClose deletes
// it. Armed matters only to the missile picker: 0 after a launch until the next input closes it.
// LeftDown is the left button as it stood last frame.
struct sTargetPicker {
  ePicker Kind = ePicker::kPlayer;
  engine::cTASK* Task = nullptr;
  engine::cLAYER* Hint = nullptr;
  engine::sTextStyle HintStyle{};
  int32_t Armed = 0;
  bool LeftDown = false;
};
sTargetPicker* gPicker = nullptr;

bool ShiftHeld() {
  return engine::KeyHeld(platform::kKeyLeftShift) || engine::KeyHeld(platform::kKeyRightShift);
}

bool LeftButtonDown() {
  return engine::gMouseObj && (engine::gMouseObj->buttons & engine::kMouseLeftButton);
}

// A press of the left button since the last frame.
bool LeftPressed(sTargetPicker& picker) {
  const bool down = LeftButtonDown();
  const bool pressed = down && !picker.LeftDown;
  picker.LeftDown = down;
  return pressed;
}

bool AnyInput() {
  if (engine::gMouseObj && engine::gMouseObj->buttons) return true;
  const engine::cKEYBOARD* keys = engine::gKeyboardObj;
  if (!keys) return false;
  for (uint8_t state : keys->KeyState) {
    // The top bit of a key's state byte marks the key as down.
    if (state & 0x80) return true;
  }
  return false;
}

// Enter or keypad Enter: both are cleared.
bool TakeEnter() {
  engine::cKEYBOARD* keys = engine::gKeyboardObj;
  if (!keys) return false;
  const bool enter = (keys->KeyState[kScanEnter] & 0x80) || (keys->KeyState[kScanPadEnter] & 0x80);
  // Both states are zeroed so one press is taken only once.
  if (enter) keys->KeyState[kScanEnter] = keys->KeyState[kScanPadEnter] = 0;
  return enter;
}

void ShowNoTarget(const sTargetPicker& picker) {
  // Kinds that show a no-target list keep the pending use's cursor; the others pass -1.
  if (PickerShowsNoTargetList(picker.Kind)) {
    ShowNoTargetCursor(gPendingUse.CursorIndex);
  } else {
    ShowNoTargetCursor(-1);
  }
}

// The request of the pending use; the player pickers of a gift send the gift's code.
void SendPick(const sPickTarget& target) {
  const cPLAYER* local = gGameWorld->LocalPlayer;
  if (!local) return;
  // A pending use of the game-event class is a gift. It goes out as give-card or give-tool to the
  // chosen seat; the target's A and B are not sent. Slot 5 sends card 5, and slot 23 sends tool 3.
  const bool playerPicker = gPendingUse.ItemClass == localserver::kTransactionGameEvent;
  if (playerPicker) {
    const int32_t slot = gPendingUse.Slot;
    const bool card = slot < kGiftToolSlots;
    SendPlayerAction(localserver::kTransactionGameEvent, local->Seat,
                     card ? localserver::kGiveCard : localserver::kGiveTool, target.Target,
                     card ? slot : slot - kGiftToolSlots, -1);
  } else {
    SendPlayerAction(gPendingUse.ItemClass, local->Seat, gPendingUse.Slot, target.Target, target.A, target.B);
  }
  ShellLog("picker sent class %d slot %d target %d %d %d", gPendingUse.ItemClass, gPendingUse.Slot,
           target.Target, target.A, target.B);
}

// The view moves by 15 pixels a frame while the pointer is within 40 pixels of its edge.
void ScrollAtEdges(const sPointedCell& pointer) {
  const cGameWorld& world = *gGameWorld;
  if (!world.Map || !pointer.InView) return;
  const int32_t mapWidth = world.Map->Grid.width * mapdoc::kCellStepX;
  const int32_t mapHeight = world.Map->Grid.height * mapdoc::kCellStepY;
  int32_t x = gPickScrollX, y = gPickScrollY;
  // Going left or up stops at -world.ViewX or -world.ViewY, so the view origin plus the offset
  // never drops below 0. For example, ViewX 100 and x -90 give max(-105, -100) = -100.
  if (pointer.ViewX <= kEdgeBand) {
    x = std::max(x - kEdgeStep, -world.ViewX);
  } else if (pointer.ViewX >= kViewWidth - kEdgeBand) {
    x += kEdgeStep;
    // Near the right or bottom end of the map, the offset is set to a fixed position worked out
    // from the map's size.
    if (world.ViewX + x + kViewWidth >= mapWidth - mapdoc::kCellStepX) x = mapWidth - world.ViewX - 720;
  }
  if (pointer.ViewY <= kEdgeBand) {
    y = std::max(y - kEdgeStep, -world.ViewY);
  } else if (pointer.ViewY >= kViewHeight - kEdgeBand) {
    // The bottom test uses the offset from before this step.
    const int32_t before = y;
    y += kEdgeStep;
    if (world.ViewY + before + 495 >= mapHeight - mapdoc::kCellStepY) y = mapHeight - world.ViewY - 521;
  }
  // HoldFreeScroll runs only when the offsets or the world's free scroll would change.
  if (x == gPickScrollX && y == gPickScrollY && world.FreeScrollX == x && world.FreeScrollY == y) return;
  gPickScrollX = x;
  gPickScrollY = y;
  HoldFreeScroll(x, y);
}

void PlaceHint(sTargetPicker& picker, bool shown) {
  if (!picker.Hint) return;
  picker.Hint->Show(shown);
  if (!shown || !engine::gMouseObj) return;
  // The hint sits at the pointer plus (20, -10), made relative to the task's origin through its
  // position pointers.
  picker.Hint->X = engine::gMouseObj->x - *picker.Task->XPointer + 20;
  picker.Hint->Y = engine::gMouseObj->y - *picker.Task->YPointer - 10;
}

// The missile picker after a launch: empty until the next press or key, which closes it.
void RunDisarmed(engine::cTASK* task) {
  if (!AnyInput()) return;
  // Armed goes back to 1 before the close, as in CloseTargetPicker.
  gPicker->Armed = 1;
  CloseScreenTask(task);
}

// The missile picker stays open after a launch. Keys and buttons are cleared so the launching
// press is not read by AnyInput as new input. With Armed at 0, the next frame runs RunDisarmed.
void Launch(const sPickTarget& target) {
  SendPick(target);
  RestorePickCursor(1);
  if (engine::gKeyboardObj) engine::gKeyboardObj->ClearKeys();
  if (engine::gMouseObj) engine::gMouseObj->buttons = 0;
  gPicker->Armed = 0;
  gPicker->LeftDown = false;
  ShowPickHint(0);
}

void PickerCreate(engine::cTASK* task) {
  sTargetPicker& picker = *gPicker;
  picker.Task = task;
  // The task is registered here, in Create. TargetPickerOpen and OpenTargetPicker see the slot
  // filled from this point until PickerClose clears it.
  gPlayDialogTasks[kPickerSlot] = task;
  if (gPlayUiHooks.HideHudPanels) gPlayUiHooks.HideHudPanels(1);
  PickerBegin();
  picker.LeftDown = LeftButtonDown();
  // Only the turn picker gets the one-way hint layer. It stays hidden until the pointed target is
  // one-way.
  if (picker.Kind == ePicker::kTurn) {
    InitPlainTextStyle(&picker.HintStyle, 15, 15, 0xFFFFFF);
    picker.Hint = task->NewLayer();
    if (picker.Hint) {
      picker.Hint->NormalStyle = &picker.HintStyle;
      picker.Hint->SetText(35, 58, PlayMessageText(kMessageOneWay));
      picker.Hint->Show(false);
    }
  }
  if (PickerScrollsAtEdges(picker.Kind)) ShowPickHint(1);
  if (picker.Kind == ePicker::kMissile) picker.Armed = 1;
  ShellLog("picker open %d cursor %d", static_cast<int32_t>(picker.Kind), gPendingUse.CursorIndex);
}

void PickerRun(engine::cTASK* task) {
  sTargetPicker& picker = *gPicker;
  if (picker.Kind == ePicker::kMissile && !picker.Armed) return RunDisarmed(task);
  const bool scrolls = PickerScrollsAtEdges(picker.Kind);
  const bool freeScroll = gGameWorld->FreeScrollX != 0 || gGameWorld->FreeScrollY != 0;
  // While Shift is held, or while the view scrolls freely under a picker that does not
  // edge-scroll, picking pauses. LeftDown still follows the button, so a press made during the
  // pause does not count afterwards.
  if (ShiftHeld() || (!scrolls && freeScroll)) {
    picker.LeftDown = LeftButtonDown();
    PlaceHint(picker, false);
    return ShowNoTarget(picker);
  }
  // If the card, tool or skill is no longer usable, the picker closes; PickerStillUsable has
  // already shown the message.
  if (!PickerStillUsable()) return CloseScreenTask(task);
  const sPointedCell pointer = CellUnderPointer();
  if (scrolls) ScrollAtEdges(pointer);
  const uint32_t id = engine::gMouseObj ? engine::gMouseObj->idUnderPointer : 0;
  const sPickTarget target = PickTargetOf(picker.Kind, id, pointer);
  PlaceHint(picker, target.OneWay);
  if (target.Valid) {
    ShowTargetCursor(gPendingUse.CursorIndex);
  } else {
    ShowNoTarget(picker);
  }
  const bool clicked = LeftPressed(picker);
  // Enter is read and cleared only when the target is valid and there was no click.
  if (target.Valid && (clicked || TakeEnter())) {
    // A refused target shows its message and closes the picker without sending anything.
    if (target.Refusal) {
      ShowPlayMessage(target.Refusal);
      return CloseScreenTask(task);
    }
    if (picker.Kind == ePicker::kMissile) return Launch(target);
    SendPick(target);
    return CloseScreenTask(task);
  }
  if (task->Events & engine::kTaskCancel) CloseScreenTask(task);
}

void PickerClose(engine::cTASK*) {
  sTargetPicker* picker = gPicker;
  if (!picker) return;
  const bool scrolls = PickerScrollsAtEdges(picker->Kind);
  if (scrolls) ShowPickHint(0);
  // Edge-scrolling pickers and the exchange picker hand the view back with no scroll offset.
  if (scrolls || picker->Kind == ePicker::kExchange) {
    gPickScrollX = gPickScrollY = 0;
    if (gGameWorld && gGameWorld->Map) SetFreeScroll(0, 0);
  }
  if (gPlayUiHooks.HideHudPanels) gPlayUiHooks.HideHudPanels(0);
  PickerEnd();
  gPlayDialogTasks[kPickerSlot] = nullptr;
  ShellLog("picker closed %d", static_cast<int32_t>(picker->Kind));
  // Deleting the picker here leaves gPicker null after every close, so a new picker can open.
  delete picker;
  gPicker = nullptr;
}

}  // namespace

void OpenTargetPicker(int32_t kind, int32_t cursor) {
  // Only one picker at a time is allowed, and the kind must lie within 0 to kGourd. The cursor is
  // stored even for the stock picker, which opens its own dialog.
  if (gPlayDialogTasks[kPickerSlot] || gPicker || !gGameWorld) return;
  if (kind < 0 || kind > static_cast<int32_t>(ePicker::kGourd)) return;
  gPendingUse.CursorIndex = cursor;
  const auto picker = static_cast<ePicker>(kind);
  if (picker == ePicker::kStock) return OpenStockPicker();
  if (!engine::gTaskListObj) return;
  gPicker = new (std::nothrow) sTargetPicker;
  if (!gPicker) return;
  gPicker->Kind = picker;
  if (!engine::gTaskListObj->NewTask(kPickerTaskFlags, &PickerCreate, &PickerRun, &PickerClose, nullptr,
                                     nullptr)) {
    // When the task cannot be made, the picker is deleted so gPicker does not block later opens.
    delete gPicker;
    gPicker = nullptr;
  }
}

void CloseTargetPicker() {
  if (gPicker && gPicker->Task) {
    gPicker->Armed = 1;
    CloseScreenTask(gPicker->Task);
    return;
  }
  // With no board picker task, the stock picker is closed instead.
  CloseStockPicker();
}

bool PickerStillUsable() {
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  if (!local) return false;
  const int32_t slot = gPendingUse.Slot;
  switch (gPendingUse.ItemClass) {
    case sPendingUse::kCard:
      // A card or tool slot counts as filled while its value is 0 or more.
      if (slot < localserver::kPlayerCardSlots && local->Block.CardSlots[slot] >= 0) return true;
      ShowPlayMessage(kMessageCardLost);
      return false;
    case sPendingUse::kTool:
      if (slot < localserver::kPlayerToolSlots && local->Block.ToolSlots[slot] >= 0) return true;
      ShowPlayMessage(kMessageToolLost);
      return false;
    case sPendingUse::kSkill: {
      // A skill index past the list returns false without a message.
      if (static_cast<size_t>(slot) >= gGameWorld->Skills.size()) return false;
      const auto& skill = gGameWorld->Skills[slot];
      if (local->Block.Energy < skill.StaminaCost) {
        ShowPlayMessage(kMessageNoStamina);
        return false;
      }
      if (local->Block.Points < skill.PointsCost) {
        ShowPlayMessage(kMessageNoPoints);
        return false;
      }
      return true;
    }
    default:
      return true;
  }
}

bool TargetPickerOpen() {
  return gPlayDialogTasks[kPickerSlot] != nullptr;
}

int32_t OpenPickerKind() {
  // The board picker is checked first, then the stock dialog.
  if (gPicker) return static_cast<int32_t>(gPicker->Kind);
  return StockPickerOpen() ? static_cast<int32_t>(ePicker::kStock) : -1;
}

void ResetTargetPicker() {
  // Deletes without running PickerClose, so the dialog slot, the HUD panels and the world's free
  // scroll are left as they are.
  delete gPicker;
  gPicker = nullptr;
  gPickScrollX = gPickScrollY = 0;
}

}  // namespace client
