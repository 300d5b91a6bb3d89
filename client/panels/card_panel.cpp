// The card panel in use mode.
#include "client/panels/card_panel.h"

#include <new>

#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/dialogs/play_ui_state.h"
#include "client/net/game_action_sends.h"
#include "client/pickers/pick_cursors.h"
#include "client/pickers/target_picker.h"
#include "client/play/item_uses.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/protocol/transaction_codes.h"
#include "localserver/world/rule_tables.h"
#include "platform/key_numbers.h"

namespace client {

namespace {

// The dialog class name, also passed to TraceDelete.
constexpr const char* kName = "cCardPanel";
// Indices in gPlayDialogTasks: the use-mode panel and the gift-mode panel each take their own
// entry.
constexpr int kUseSlot = 15, kGiftSlot = 14;
// Picker cursor index stored in gPendingUse for a gift.
constexpr int32_t kGiftCursor = 4;
// Play message shown when the panel is asked for while the local player is lifted or landing.
constexpr int32_t kMessageMoving = 9;
constexpr int kSlotAction = 7;
// Player-action codes, sent with kSlotAction, for swapping two cards or two tools.
constexpr int32_t kSwapCards = 37, kSwapTools = 38;
// The keyboard cursor grid: rows 0-1 are the card rows, rows 2-3 the tool rows, each with 7
// columns.
constexpr int32_t kRows = 4, kColumns = 7;
// gPlayUiState.CardPages: the tool selectors (first row, second row), then the card selectors.
constexpr size_t kToolFirst = 0, kToolSecond = 1, kCardFirst = 2, kCardSecond = 3;

// The single panel, created through OpenDialogOnce. Destroy or ResetCardPanel deletes it and sets
// this pointer back to null.
cCardPanel* gCardPanel = nullptr;

cPLAYER* Local() {
  return gGameWorld ? gGameWorld->LocalPlayer : nullptr;
}

bool Moving(const cPLAYER& player) {
  return player.Lifted || player.Landing;
}

bool ShiftHeld() {
  return engine::KeyHeld(platform::kKeyLeftShift) || engine::KeyHeld(platform::kKeyRightShift);
}

// An arrow key, read with or without Shift; its state is cleared.
bool TakeArrow(int scan) {
  engine::cKEYBOARD* keys = engine::gKeyboardObj;
  if (!keys || !(keys->KeyState[scan] & 0x80)) return false;
  keys->KeyState[scan] = 0;
  return true;
}

// Slots 0-13 are cards; 20-33 are tools.
bool IsTool(int32_t slot) {
  return slot >= cCardPanel::kToolSlotBase;
}

// Returns an empty string when there is no player or world, or when the kind is outside its table,
// as an empty slot's -1 is.
const char* KindName(int32_t slot) {
  const cPLAYER* local = Local();
  if (!local || !gGameWorld) return "";
  if (IsTool(slot)) {
    const int32_t kind = local->Block.ToolSlots[slot - cCardPanel::kToolSlotBase];
    if (kind < 0 || kind >= static_cast<int32_t>(gGameWorld->Tools.size())) return "";
    return localserver::RuleText(gGameWorld->Tools[static_cast<size_t>(kind)].Name);
  }
  const int32_t kind = local->Block.CardSlots[slot];
  if (kind < 0 || kind >= static_cast<int32_t>(gGameWorld->Cards.size())) return "";
  return localserver::RuleText(gGameWorld->Cards[static_cast<size_t>(kind)].Name);
}

// Returns -1 for no player, a negative slot, or an index past 13. For example, slot 25 reads
// ToolSlots[5], while slots 14-19 give -1.
int32_t KindInSlot(int32_t slot) {
  const cPLAYER* local = Local();
  if (!local || slot < 0) return -1;
  if (IsTool(slot)) {
    const int32_t tool = slot - cCardPanel::kToolSlotBase;
    return tool < cCardPanel::kSlots ? local->Block.ToolSlots[tool] : -1;
  }
  return slot < cCardPanel::kSlots ? local->Block.CardSlots[slot] : -1;
}

void* Frame(engine::cTASK* task, uint32_t entry, int32_t frame) {
  return DialogPicture(task, gCaculatorBank, entry, frame);
}

// Uses a filled slot and closes; an empty slot does nothing. True when it was used.
bool UseSlot(engine::cTASK* task, int32_t slot) {
  if (KindInSlot(slot) < 0) return false;
  ShellLog("card panel uses slot %d", slot);
  if (gCardPanel->GiftMode) {
    // The player picker sends the gift of the pending slot (tools from 20).
    gPendingUse.CursorIndex = kGiftCursor;
    gPendingUse.Slot = static_cast<uint8_t>(slot);
    OpenTargetPicker(static_cast<int32_t>(ePicker::kPlayer), kGiftCursor);
  } else if (IsTool(slot)) {
    UseTool(slot - cCardPanel::kToolSlotBase);
  } else {
    UseCard(slot);
  }
  CloseDialog(task);
  return true;
}

// Shift and two clicks on slots of one kind: the swap request (a slot with itself too).
void StepSwap(cCardPanel& panel, engine::cTASK* task) {
  const int32_t over = cCardPanel::SlotOfControl(task->HoverId);
  const bool sameKind = panel.SwapFirst < 0 || (over >= 0 && IsTool(over) == IsTool(panel.SwapFirst));
  if (over >= 0) {
    panel.ShowSlotName(over);
  } else {
    panel.ShowSlotName(-1);
  }
  engine::cPICLINK* list = over >= 0 && sameKind ? panel.TargetCursors : panel.NoTargetCursors;
  ShowPickCursor(ListFrame(list, kSwapCursorFrame));
  if (!(task->Events & engine::kTaskClick)) return;
  const int32_t slot = cCardPanel::SlotOfControl(task->ClickId);
  if (slot < 0) return;
  if (panel.SwapFirst < 0) {
    panel.SwapFirst = slot;
    PlayClick();
    return;
  }
  if (IsTool(slot) != IsTool(panel.SwapFirst) || panel.SwapSecond >= 0) return;
  panel.SwapSecond = slot;
  const cPLAYER* local = Local();
  if (local) {
    const bool tools = IsTool(slot);
    const int32_t base = tools ? cCardPanel::kToolSlotBase : 0;
    SendPlayerAction(kSlotAction, local->Seat, tools ? kSwapTools : kSwapCards, panel.SwapFirst - base,
                     panel.SwapSecond - base, -1);
    ShellLog("card panel swaps %d %d code %d", panel.SwapFirst - base, panel.SwapSecond - base,
             tools ? kSwapTools : kSwapCards);
  }
  PlayClick();
  panel.SwapFirst = panel.SwapSecond = -1;
}

// At most one arrow is taken per frame, checked in the order up, down, left, right. Returns true
// when one was taken.
bool StepArrows(cCardPanel& panel) {
  if (TakeArrow(kScanUp))
    panel.MoveRow(0);
  else if (TakeArrow(kScanDown))
    panel.MoveRow(1);
  else if (TakeArrow(kScanLeft))
    panel.MoveColumn(0);
  else if (TakeArrow(kScanRight))
    panel.MoveColumn(1);
  else
    return false;
  return true;
}

void Create(engine::cTASK* task) {
  // GiftMode picks the entry here, and Destroy clears the same entry by the same test.
  gPlayDialogTasks[gCardPanel->GiftMode ? kGiftSlot : kUseSlot] = task;
  gCardPanel->Build(task);
  RestorePickCursor(0);
  ShellLog("card panel open");
}

// kNoSlot does nothing. A digit can choose an empty slot; UseSlot then returns false and the panel
// stays open.
void Run(engine::cTASK* task) {
  cCardPanel& panel = *gCardPanel;
  const int32_t slot = panel.StepInput();
  if (slot == cCardPanel::kCloseRequest) return CloseDialog(task);
  if (slot >= 0) UseSlot(task, slot);
}

// The open-dialog count never drops below zero. Clearing gCardPanel makes CurrentCardPanel return
// null afterwards.
void Destroy(engine::cTASK*) {
  cCardPanel* panel = gCardPanel;
  // The normal cursor comes back before the panel's own lists go; a picker the panel opened keeps the
  // hand narrowed.
  ShowPickCursor(nullptr);
  if (!TargetPickerOpen()) RestorePickCursor(1);
  if (gOpenDialogCount > 0) --gOpenDialogCount;
  if (panel) gPlayDialogTasks[panel->GiftMode ? kGiftSlot : kUseSlot] = nullptr;
  TraceDelete(kName, panel != nullptr);
  ShellLog("card panel closed");
  delete panel;
  gCardPanel = nullptr;
}

// Binds the panel's Create, Run and Destroy to its class name for OpenDialogOnce.
constexpr sDialogClass kClass{kName, &Create, &Run, &Destroy};

}  // namespace

void cCardPanel::Build(engine::cTASK* task) {
  cCardPanel& panel = *this;
  panel.Task = task;
  const cPLAYER* local = Local();
  panel.Vehicle = local ? local->Block.Vehicle : 0;
  panel.TargetCursors = FetchPictureList(gRezadoZarivoBank, kTargetCursorEntry);
  panel.NoTargetCursors = FetchPictureList(gRezadoZarivoBank, kNoTargetCursorEntry);
  InitTwoColourTextStyle(&panel.NameStyle, 13, 13, 0, 0xFFFF, 1);
  constexpr uint32_t entry = cCardPanel::kPanelEntry;
  if (engine::cLAYER* back = task->NewLayer()) back->SetPicture(Frame(task, entry, cCardPanel::kBackground));
  AddDragBar(task, gCaculatorBank, entry, cCardPanel::kDragBarId, cCardPanel::kDragBar);
  AddButton(task, gCaculatorBank, entry, cCardPanel::kCloseId, cCardPanel::kClose, cCardPanel::kClose,
            cCardPanel::kClosePressed);
  // Cards sit at x 48 + column*75 and y 25 + row*135; tools at x 40 + column*75 and y 295 +
  // row*80. For example, k = 9 (column 2, row 1) puts its card at (198, 160) and its tool at (190,
  // 375).
  for (int k = 0; k < cCardPanel::kSlots; ++k) {
    const auto slot = static_cast<size_t>(k);
    panel.CardSlots[slot] = task->NewLayer();
    if (panel.CardSlots[slot]) {
      panel.CardSlots[slot]->X = 48 + (k % kColumns) * 75;
      panel.CardSlots[slot]->Y = 25 + (k / kColumns) * 135;
    }
    panel.ToolSlots[slot] = task->NewLayer();
    if (panel.ToolSlots[slot]) {
      panel.ToolSlots[slot]->X = 40 + (k % kColumns) * 75;
      panel.ToolSlots[slot]->Y = 295 + (k / kColumns) * 80;
    }
  }
  panel.Marker = task->NewLayer();
  if (panel.Marker) panel.Marker->SetPicture(Frame(task, entry, cCardPanel::kMarker + panel.Row));
  for (size_t s = 0; s < panel.RowSelectors.size(); ++s) panel.RowSelectors[s] = task->NewLayer();
  panel.NamePlate = task->NewLayer();
  if (panel.NamePlate) panel.NamePlate->Show(false);
  panel.NameText = task->NewLayer();
  if (panel.NameText) {
    panel.NameText->NormalStyle = &panel.NameStyle;
    panel.NameText->Show(false);
  }
  PlaceDialogTask(35, 7, task);
  // Slots are drawn only after their layers exist. The two SetHotKeyRow calls restore the stored
  // card and tool choices, and each call redraws all four selectors.
  panel.RefreshSlots();
  const std::array<int32_t, 4>& pages = gPlayUiState.CardPages;
  panel.SetHotKeyRow(pages[kCardSecond] ? 1 : 0);
  panel.SetHotKeyRow(pages[kToolSecond] ? 3 : 2);
}

// Order: a close check, a redraw if the server changed the slots, the Shift swap path, arrows,
// digits, Space, then clicks and hover. A Shift frame never reaches the later steps.
int32_t cCardPanel::StepInput() {
  cCardPanel& panel = *this;
  engine::cTASK* task = Task;
  if (!task || Cancelled(task)) return kCloseRequest;
  // The server's events change the slots under the panel.
  if (panel.SlotsChanged()) panel.RefreshSlots();
  if (ShiftHeld()) {
    StepSwap(panel, task);
    StepArrows(panel);
    return kNoSlot;
  }
  if (StepArrows(panel)) return kNoSlot;
  for (int32_t digit = 1; digit <= kColumns; ++digit) {
    // The digit n is read as scan code kScanOne + n - 1. Its slot is returned whether or not it is
    // filled.
    if (TakeKey(kScanOne + digit - 1)) return SlotOfKey(digit);
  }
  if (TakeKey(kScanSpace)) return kCloseRequest;
  ShowPickCursor(nullptr);
  // A frame without Shift hides the swap cursor and drops a half-made swap.
  panel.SwapFirst = panel.SwapSecond = -1;
  if (task->Events & engine::kTaskClick) {
    const uint32_t id = task->ClickId;
    // Selector ids 1702-1705 choose rows 0-3.
    if (id >= cCardPanel::kRowSelectorIds && id < cCardPanel::kRowSelectorIds + 4) {
      panel.SetHotKeyRow(static_cast<int32_t>(id - cCardPanel::kRowSelectorIds));
      PlayClick();
    } else if (id == cCardPanel::kCloseId) {
      return kCloseRequest;
    } else if (const int32_t slot = cCardPanel::SlotOfControl(id); slot >= 0 && KindInSlot(slot) >= 0) {
      return slot;
    }
  }
  panel.ShowSlotName(cCardPanel::SlotOfControl(task->HoverId));
  return kNoSlot;
}

int32_t cCardPanel::KindOfSlot(int32_t slot) {
  return KindInSlot(slot);
}

cCardPanel::~cCardPanel() {
  FreePictureList(&TargetCursors);
  FreePictureList(&NoTargetCursors);
}

// Ids 1720-1733 map to slots 0-13, and 1740-1753 to 20-33. For example, id 1745 gives slot 25.
int32_t cCardPanel::SlotOfControl(uint32_t id) {
  if (id >= kCardSlotIds && id < kCardSlotIds + kSlots) return static_cast<int32_t>(id - kCardSlotIds);
  if (id >= kToolSlotIds && id < kToolSlotIds + kSlots)
    return static_cast<int32_t>(id - kToolSlotIds) + kToolSlotBase;
  return -1;
}

// Drawn keeps the card kinds at 0-13 and the tool kinds at 14-27, which is what SlotsChanged
// compares. Each layer's X and Y are put back after SetButton, so the layout from Build holds.
void cCardPanel::RefreshSlots() {
  const cPLAYER* local = Local();
  if (!local || !Task) return;
  for (int k = 0; k < kSlots; ++k) {
    const auto slot = static_cast<size_t>(k);
    const int32_t card = local->Block.CardSlots[k], tool = local->Block.ToolSlots[k];
    Drawn[slot] = card;
    Drawn[slot + kSlots] = tool;
    if (engine::cLAYER* layer = CardSlots[slot]) {
      void* picture = card < 0 ? Frame(Task, kPanelEntry, kEmptyCard) : Frame(Task, kCardEntry, card);
      const int32_t x = layer->X, y = layer->Y;
      layer->SetButton(kCardSlotIds + static_cast<uint32_t>(k), picture, picture, picture);
      layer->X = x, layer->Y = y;
    }
    if (engine::cLAYER* layer = ToolSlots[slot]) {
      void* picture = tool < 0 ? Frame(Task, kPanelEntry, kEmptyTool) : Frame(Task, kToolEntry, tool);
      const int32_t x = layer->X, y = layer->Y;
      layer->SetButton(kToolSlotIds + static_cast<uint32_t>(k), picture, picture, picture);
      layer->X = x, layer->Y = y;
    }
  }
}

// With no local player this reports no change, and the old pictures stay.
bool cCardPanel::SlotsChanged() const {
  const cPLAYER* local = Local();
  if (!local) return false;
  for (int k = 0; k < kSlots; ++k) {
    const auto slot = static_cast<size_t>(k);
    if (Drawn[slot] != local->Block.CardSlots[k] || Drawn[slot + kSlots] != local->Block.ToolSlots[k])
      return true;
  }
  return false;
}

// The plate sits on the slot's cell, with a row height of 135 for cards and 80 for tools. For
// example, tool slot 29 is index 9, giving (75, 80). The name sits at the pointer, relative to the
// task's origin and 20 pixels above it.
void cCardPanel::ShowSlotName(int32_t slot) {
  if (!NamePlate || !NameText) return;
  if (slot < 0 || KindInSlot(slot) < 0) {
    NamePlate->Show(false);
    NameText->Show(false);
    return;
  }
  const bool tool = IsTool(slot);
  const int32_t index = tool ? slot - kToolSlotBase : slot;
  NamePlate->SetPicture(Frame(Task, kPanelEntry, tool ? kToolPlate : kCardPlate));
  NamePlate->X = (index % kRowSlots) * 75;
  NamePlate->Y = (index / kRowSlots) * (tool ? 80 : 135);
  NamePlate->Show(true);
  const engine::cMOUSE* mouse = engine::gMouseObj;
  const int32_t x = mouse ? mouse->x - *Task->XPointer : 0;
  const int32_t y = mouse ? mouse->y - *Task->YPointer - 20 : 0;
  NameText->SetText(x, y, KindName(slot));
  NameText->Show(true);
}

void cCardPanel::MovePointer() {
  if (!engine::gMouseObj || !Task) return;
  // Card rows put the pointer at y 60 or 210, tool rows at 330 or 415. X is 60 + Column*80.
  const int32_t y = Row < 2 ? 60 + Row * 150 : 160 + Row * 85;
  engine::gMouseObj->SetPos(*Task->XPointer + 60 + Column * 80, *Task->YPointer + y);
}

void cCardPanel::MoveRow(int32_t down) {
  // Adding kRows - 1 steps back without going negative: up from row 0 gives row 3.
  Row = (Row + (down ? 1 : kRows - 1)) % kRows;
  if (Marker && Task) Marker->SetPicture(Frame(Task, kPanelEntry, kMarker + Row));
  MovePointer();
}

void cCardPanel::MoveColumn(int32_t right) {
  Column = (Column + (right ? 1 : kColumns - 1)) % kColumns;
  MovePointer();
}

// Rows 0-1 set the card pair and rows 2-3 the tool pair, each with exactly one member set. A row
// outside 0-3 changes nothing and redraws nothing.
void cCardPanel::SetHotKeyRow(int32_t row) {
  std::array<int32_t, 4>& pages = gPlayUiState.CardPages;
  if (row < 0 || row > 3) return;
  if (row < 2) {
    pages[kCardFirst] = row == 0;
    pages[kCardSecond] = row == 1;
  } else {
    pages[kToolFirst] = row == 2;
    pages[kToolSecond] = row == 3;
  }
  ShowRowSelectors();
}

void cCardPanel::ShowRowSelectors() {
  if (!Task) return;
  const std::array<int32_t, 4>& pages = gPlayUiState.CardPages;
  // Each selector's frame shows whether its row is chosen.
  const int32_t frames[4] = {pages[kCardFirst] ? 5 : 4, pages[kCardSecond] ? 7 : 6, pages[kToolFirst] ? 9 : 8,
                             pages[kToolSecond] ? 11 : 10};
  for (size_t s = 0; s < RowSelectors.size(); ++s) {
    if (!RowSelectors[s]) continue;
    void* picture = Frame(Task, kPanelEntry, frames[s]);
    RowSelectors[s]->SetButton(kRowSelectorIds + static_cast<uint32_t>(s), picture, picture, picture);
  }
}

int32_t cCardPanel::SlotOfKey(int32_t digit) const {
  if (digit < 1 || digit > kColumns) return kNoSlot;
  // Even rows address the first seven slots and odd rows the next seven; tool rows add 20. For
  // example, Row 3 with digit 2 gives 8 + 20 = 28.
  const int32_t index = Row % 2 == 0 ? digit - 1 : digit + 6;
  return Row < 2 ? index : index + kToolSlotBase;
}

void OpenCardPanel() {
  const cPLAYER* local = Local();
  if (!local) return;
  if (Moving(*local)) return ShowPlayMessage(kMessageMoving);
  // Either panel mode being open blocks a second one.
  if (gPlayDialogTasks[kUseSlot] || gPlayDialogTasks[kGiftSlot]) return;
  OpenDialogOnce(gCardPanel, kClass);
}

// No moving check here. The pending use is set before the panel opens, and GiftMode is set on the
// new panel.
void OpenCardPanelForGift() {
  if (gPlayDialogTasks[kUseSlot] || gPlayDialogTasks[kGiftSlot]) return;
  gPendingUse.ItemClass = localserver::kTransactionGameEvent;
  gPendingUse.CursorIndex = kGiftCursor;
  OpenDialogOnce(gCardPanel, kClass, [](cCardPanel& panel) { panel.GiftMode = 1; });
}

cCardPanel* CurrentCardPanel() {
  return gCardPanel;
}

// 1 when the second card row is the chosen one.
int CardPage() {
  return gPlayUiState.CardPages[kCardSecond] ? 1 : 0;
}

int ToolPage() {
  return gPlayUiState.CardPages[kToolSecond] ? 1 : 0;
}

// Deletes without Destroy's work: the task entry and the open-dialog count are left as they are.
void ResetCardPanel() {
  delete gCardPanel;
  gCardPanel = nullptr;
}

}  // namespace client
