// The HUD manager and the end of a game's panels.
#include "client/hud/hud_manager.h"

#include <algorithm>

#include "client/core/game_options.h"
#include "client/core/shell_log.h"
#include "client/dialogs/dialog_hooks.h"
#include "client/dialogs/play_dialogs.h"
#include "client/effects/board_effects.h"
#include "client/hud/command_panel.h"
#include "client/hud/function_menu.h"
#include "client/hud/hud_keys.h"
#include "client/hud/hud_panel_hooks.h"
#include "client/hud/interface_hooks.h"
#include "client/hud/status_bar.h"
#include "client/hud/system_menu.h"
#include "client/info/info_hooks.h"
#include "client/info/info_window.h"
#include "client/net/message_queue.h"
#include "client/players/player.h"
#include "client/ui/message_box.h"
#include "client/ui/popup_note.h"
#include "client/ui/question_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "client/ui/tooltip.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {

// gFocusKind is the kind of panel with the focus, kFocusNone when none. gFocusWindow is the
// focused info window's index and counts only while the kind is kFocusInfoWindow.
cHudManager* gHudManager = nullptr;
engine::cTASK* gHudTask = nullptr;
int32_t gFocusKind = kFocusNone;
int32_t gFocusWindow = 0;

namespace {

// The most info windows InfoWindowCount looks for.
constexpr int32_t kInfoWindows = 7;
// Frames the command panel may go without taking input before Watchdog checks whether the player
// is idle.
constexpr int32_t kWatchdogFrames = 100;
// A pointer id minus this base gives the control number that FocusKindOfControl reads. Id 6160
// gives control 160, which is info window 0, and id 6210 gives info window 1.
constexpr int32_t kControlBase = 6000;

// The sub menu and chat ask HudPanelTask first. On null they fall through to the default, which
// gives null for them because they are not info windows. The auction list and kFocusNone also give
// null.
engine::cTASK* PanelTask(int32_t kind, int32_t index) {
  switch (kind) {
    case kFocusStatusBar:
      return gStatusBarTask;
    case kFocusCommandPanel:
      return gCommandPanelTask;
    case kFocusSubMenu:
    case kFocusChatPanel:
      if (engine::cTASK* task = HudPanelTask(kind)) return task;
      [[fallthrough]];
    default:
      return kind == kFocusInfoWindow ? InfoWindowTask(index) : nullptr;
  }
}

// Same choice as PanelTask, but for the layer shown around the focused panel.
engine::cLAYER* PanelHighlight(int32_t kind, int32_t index) {
  switch (kind) {
    case kFocusStatusBar:
      return gStatusBar ? gStatusBar->Highlight : nullptr;
    case kFocusCommandPanel:
      return gCommandPanel ? gCommandPanel->Highlight : nullptr;
    case kFocusSubMenu:
    case kFocusChatPanel:
      if (engine::cLAYER* highlight = HudPanelHighlight(kind)) return highlight;
      [[fallthrough]];
    default:
      return kind == kFocusInfoWindow ? InfoWindowHighlight(index) : nullptr;
  }
}

// In front of every other task but the popups and modal dialogs; not while the list ends its tasks (a panel
// whose close moves the focus would move a task past the list's walk, and that task would never end).
void BringToFront(engine::cTASK* task) {
  // The walk goes from the front toward the back, skipping the task itself and topmost or modal
  // tasks. The task is then placed beside the first other task. If every task is skipped, nothing
  // moves.
  if (!task || !engine::gTaskListObj || (engine::gTaskListObj->Flags & engine::kListClosing)) return;
  engine::cTASK* front = engine::gTaskListObj->FrontTask;
  while (front && (front == task || (front->Flags & (engine::kTaskTopmost | engine::kTaskModal))))
    front = front->TowardBack;
  if (front) task->PlaceBeside(front, 1);
}

// Counts open windows from index 0 and stops at the first missing one, so windows 0 and 2 open
// without 1 count as one.
int32_t InfoWindowCount() {
  int32_t count = 0;
  while (count < kInfoWindows && PanelTask(kFocusInfoWindow, count)) ++count;
  return count;
}

bool ChatOpen() {
  return PanelTask(kFocusChatPanel, 0) != nullptr;
}

bool AuctionListOpen() {
  return gPlayDialogTasks[18] != nullptr;
}

// The step of Tab's order from a focus (kind and window index) forwards or backwards.
void NextFocus(bool backwards, int32_t* kind, int32_t* index) {
  const int32_t windows = InfoWindowCount();
  if (!backwards) {
    switch (*kind) {
      case kFocusStatusBar:
        if (windows > 0) {
          *kind = kFocusInfoWindow, *index = 0;
        } else {
          *kind = kFocusCommandPanel;
        }
        return;
      case kFocusInfoWindow:
        if (*index + 1 < windows) {
          ++*index;
        } else {
          *kind = kFocusCommandPanel;
        }
        return;
      case kFocusCommandPanel:
        *kind = kFocusSubMenu;
        return;
      case kFocusSubMenu:
        *kind = ChatOpen() ? kFocusChatPanel : AuctionListOpen() ? kFocusAuctionList : kFocusStatusBar;
        return;
      case kFocusChatPanel:
        *kind = AuctionListOpen() ? kFocusAuctionList : kFocusStatusBar;
        return;
      // kFocusNone and the auction list step forwards to the status bar.
      default:
        *kind = kFocusStatusBar;
        return;
    }
  }
  switch (*kind) {
    case kFocusStatusBar:
      *kind = AuctionListOpen() ? kFocusAuctionList : ChatOpen() ? kFocusChatPanel : kFocusSubMenu;
      return;
    case kFocusInfoWindow:
      if (*index > 0) {
        --*index;
      } else {
        *kind = kFocusStatusBar;
      }
      return;
    case kFocusCommandPanel:
      if (windows > 0) {
        *kind = kFocusInfoWindow, *index = windows - 1;
      } else {
        *kind = kFocusStatusBar;
      }
      return;
    case kFocusSubMenu:
      *kind = kFocusCommandPanel;
      return;
    default:
      *kind = kFocusSubMenu;
      return;
  }
}

// The status bar and command panel open first, then the saved info windows. Each window's words
// are x, y, tab count and then its tab kinds. The count read from the layout is clamped to
// 0..kLayoutWindows, so a bad layout opens none or at most kLayoutWindows.
void HudCreate(engine::cTASK*) {
  gFocusKind = kFocusNone;
  cInterfaceManager::OpenStatusBar();
  cInterfaceManager::OpenCommandPanel();
  if (const sHudLayout* layout = gCurrentHudLayout) {
    const int32_t windows = std::clamp(layout->Word[kLayoutWindowCount], 0, kLayoutWindows);
    for (int32_t w = 0; w < windows; ++w) {
      const int32_t* slot = &layout->Word[static_cast<size_t>(kLayoutFirstWindow + w * kLayoutWindowWords)];
      OpenInfoWindow(slot[0], slot[1], slot[2], slot + 3);
    }
  }
  cInterfaceManager::OpenFunctionMenu();
  cInterfaceManager::OpenSystemMenu();
  // In front of the system menu, whose strip at 640x480 covers the newest notice line.
  cInterfaceManager::OpenNoticePanel();
  if (gCurrentHudLayout && gCurrentHudLayout->Word[kLayoutChatOpen]) cInterfaceManager::OpenChatPanel();
  // The status bar is brought to the front and focused once every panel is open.
  BringToFront(gStatusBarTask);
  if (gHudManager) gHudManager->FocusPanel(0, kFocusStatusBar, -1);
}

void HudRun(engine::cTASK*) {
  RunHud();
}

void HudClose(engine::cTASK*) {
  // Deleting the manager runs its destructor, which clears gHudManager and gHudTask.
  delete gHudManager;
}

// The command panel takes input again when its answer never came.
void Watchdog(cHudManager& hud) {
  cCommandPanel* panel = gCommandPanel;
  const cPLAYER* local = gGameWorld->LocalPlayer;
  if (!panel || panel->TakesInput || !local) {
    hud.WatchdogFrames = 0;
    return;
  }
  if (++hud.WatchdogFrames <= kWatchdogFrames) return;
  hud.WatchdogFrames = 0;
  const int32_t condition = local->Block.Condition;
  // Any condition from kConditionMissing through kConditionFrozen, inclusive, counts as unable to
  // act.
  const bool disabled =
      condition >= localserver::kConditionMissing && condition <= localserver::kConditionFrozen;
  const bool playDialog =
      std::any_of(gPlayDialogTasks.begin(), gPlayDialogTasks.end(), [](engine::cTASK* t) { return t; });
  const bool idle = local->InGame && !disabled && !local->Walk.Walking && local->RequestPending == 0 &&
                    local->RunningEffects == 0 && local->TargetedEffects == 0 &&
                    local->Walk.RideState == sCharacterWalk::kOnFoot &&
                    local->BodyState == cPLAYER::kAtRest && local->Walk.PoseRefresh == 0 && !playDialog &&
                    (!gMoveIndicator || gMoveIndicator->State == cMoveIndicator::kIdle);
  if (idle) {
    panel->TakesInput = 1;
    if (gMoveIndicator) gMoveIndicator->Waiting = 0;
  }
}

void FocusByClick(cHudManager& hud) {
  // Only a left press counts, and only when a mouse exists.
  if (PollMouseClick() != kLeftPressed || !engine::gMouseObj) return;
  const int32_t control = static_cast<int32_t>(engine::gMouseObj->idUnderPointer) - kControlBase;
  int32_t index = -1;
  const int32_t kind = FocusKindOfControl(control, &index);
  if (kind < 0) return;
  // Nothing changes when the click lands on the panel already focused. For info windows this also
  // holds when the control names no window (index -1).
  if (kind == gFocusKind && (kind != kFocusInfoWindow || index == gFocusWindow || index < 0)) return;
  hud.FocusPanel(control, kind, index);
  // FocusClick is set whenever a new focus was asked for, even if FocusPanel found no task. RunHud
  // clears it at the start of the next frame.
  hud.FocusClick = 1;
}

}  // namespace

cHudManager::cHudManager() {
  // gHudManager is set even without a task list, so OpenHud will not make a second manager.
  gHudManager = this;
  if (!engine::gTaskListObj) return;
  gHudTask = engine::gTaskListObj->NewTask(0, &HudCreate, &HudRun, &HudClose, nullptr, nullptr);
}

cHudManager::~cHudManager() {
  gHudManager = nullptr;
  gHudTask = nullptr;
}

// Returns the focused panel's highlight, or null when the kind is unknown, the task is missing, or
// a tab control names no window. In those cases gFocusKind is not changed.
engine::cLAYER* cHudManager::FocusPanel(int32_t control, int32_t kind, int32_t index) {
  engine::cTASK* task = nullptr;
  switch (kind) {
    case kFocusStatusBar:
    case kFocusCommandPanel:
    case kFocusSubMenu:
    case kFocusChatPanel:
      task = PanelTask(kind, 0);
      break;
    case kFocusInfoWindow:
      // A tab's page names no window here: the focus stays.
      if (index < 0 && control >= 140 && control <= 146) return nullptr;
      task = PanelTask(kind, index);
      break;
    default:
      return nullptr;
  }
  if (!task) return nullptr;
  if (kind == kFocusInfoWindow) gFocusWindow = index;
  BringToFront(task);
  engine::cLAYER* highlight = PanelHighlight(kind, kind == kFocusInfoWindow ? index : 0);
  // Only a real change of focus zeroes the mouse buttons and swaps which highlight is shown.
  // gFocusKind is rewritten either way.
  if (task != FocusedTask || kind != gFocusKind) {
    if (engine::gMouseObj) engine::gMouseObj->buttons = 0;
    if (ShownHighlight && ShownHighlight != highlight) ShownHighlight->Show(false);
    if (highlight) highlight->Show(true);
    FocusedTask = task;
    ShownHighlight = highlight;
  }
  gFocusKind = kind;
  ShellLog("hud focus %d", kind);
  return highlight;
}

void cHudManager::CycleFocus(bool backwards) {
  int32_t kind = gFocusKind;
  int32_t index = gFocusWindow;
  // Past the panels that are not open, at most once round.
  for (int step = 0; step <= kFocusNone; ++step) {
    NextFocus(backwards, &kind, &index);
    // The auction list has no focus operation: the focus stays where it is.
    if (kind == kFocusAuctionList) return;
    if (PanelTask(kind, kind == kFocusInfoWindow ? index : 0)) {
      // Non-window kinds pass index -1; FocusPanel looks up their task at index 0 regardless.
      FocusPanel(0, kind, kind == kFocusInfoWindow ? index : -1);
      return;
    }
  }
}

void cHudManager::HidePanels(int32_t mode) {
  // Mode 1 hides, mode 0 shows, and any other value toggles. The grave key passes -1, so each
  // press flips the panels.
  Hidden = mode == 1 ? 1 : mode == 0 ? 0 : static_cast<uint8_t>(!Hidden);
  for (engine::cTASK* task : {gStatusBarTask, gCommandPanelTask}) {
    if (!task) continue;
    if (Hidden) {
      task->Flags |= engine::kTaskHidden;
    } else {
      task->Flags &= ~engine::kTaskHidden;
    }
  }
  HideHudPanels(Hidden);
  // Play dialogs are unhidden after every hide or show.
  UnhidePlayDialogs();
  ShellLog("hud panels hidden %d", Hidden);
}

// index is set only for controls 150 to 499, as (control - 150) / 50, so 260 gives 2 and 499 gives
// 6. Controls 140 to 146 leave index at -1. Any control outside these ranges returns -1.
int32_t FocusKindOfControl(int32_t control, int32_t* index) {
  *index = -1;
  if (control >= 0 && control < 50) return kFocusStatusBar;
  if (control >= 140 && control <= 146) return kFocusInfoWindow;
  if (control >= 150 && control < 500) {
    *index = (control - 150) / 50;
    return kFocusInfoWindow;
  }
  if (control >= 500 && control < 600) return kFocusChatPanel;
  if (control >= 900 && control < 950) return kFocusCommandPanel;
  if (control >= 950 && control < 1000) return kFocusSubMenu;
  if (control >= 1900 && control < 1950) return kFocusAuctionList;
  return -1;
}

void OpenHud() {
  // The constructor stores itself in gHudManager, so calling this again does nothing.
  if (!gHudManager) new cHudManager;
}

void EndHud() {
  if (gHudTask) CloseScreenTask(gHudTask);
}

void SetPanelsReady(bool ready) {
  SetFunctionMenuShown(ready ? 1 : 0);
  // SetMode is called only when the mode actually differs.
  if (gCommandPanel && gCommandPanel->Mode != (ready ? 1 : 0)) gCommandPanel->SetMode(ready ? 1 : 0);
}

void CloseEventDialogs() {
  CloseLocalEventDialogs();
}

void CloseHudSubMenus() {
  CloseEventDialogs();
}

void SaveHudLayout() {
  // Nothing is saved unless the status bar, the command panel and a layout all exist.
  if (!gStatusBarTask || !gCommandPanelTask || !gCurrentHudLayout) return;
  sHudLayout& layout = *gCurrentHudLayout;
  layout.Word[kLayoutStatusBarX] = *gStatusBarTask->XPointer;
  layout.Word[kLayoutStatusBarX + 1] = *gStatusBarTask->YPointer;
  int32_t windows = 0;
  for (int32_t w = 0; w < kLayoutWindows; ++w) {
    engine::cTASK* window = PanelTask(kFocusInfoWindow, w);
    // The kinds start at -1, so entries InfoWindowTabs does not fill are saved as -1.
    int32_t kinds[kLayoutWindowTabs] = {-1, -1, -1, -1};
    const int32_t tabs = InfoWindowTabs(w, kinds);
    // Windows are saved in order until the first missing window or failed tab read, matching the
    // order HudCreate reopens them.
    if (!window || tabs < 0) break;
    int32_t* slot = &layout.Word[static_cast<size_t>(kLayoutFirstWindow + w * kLayoutWindowWords)];
    slot[0] = *window->XPointer;
    slot[1] = *window->YPointer;
    // The tab count is capped at kLayoutWindowTabs, while all kLayoutWindowTabs kinds are copied.
    slot[2] = std::min(tabs, kLayoutWindowTabs);
    std::copy(kinds, kinds + kLayoutWindowTabs, slot + 3);
    ++windows;
  }
  layout.Word[kLayoutWindowCount] = windows;
  layout.Word[kLayoutCommandPanelX] = *gCommandPanelTask->XPointer;
  layout.Word[kLayoutCommandPanelX + 1] = *gCommandPanelTask->YPointer;
  // A closed sub menu keeps its last saved position.
  if (engine::cTASK* menu = PanelTask(kFocusSubMenu, 0)) {
    layout.Word[kLayoutSubMenuX] = *menu->XPointer;
    layout.Word[kLayoutSubMenuX + 1] = *menu->YPointer;
  }
  engine::cTASK* chat = PanelTask(kFocusChatPanel, 0);
  // A closed chat is saved as not open at (0, 0). HudCreate reopens the chat only when this word
  // is non-zero.
  layout.Word[kLayoutChatOpen] = chat ? 1 : 0;
  layout.Word[kLayoutChatOpen + 1] = chat ? *chat->XPointer : 0;
  layout.Word[kLayoutChatOpen + 2] = chat ? *chat->YPointer : 0;
  // The profile is saved under the local player's name, and only when there is one.
  if (gGameWorld && gGameWorld->LocalPlayer) gGameOptions.SaveProfile(gGameWorld->LocalPlayer->Name);
}

void CloseAllGamePanels() {
  gFocusWindow = 0;
  for (engine::cTASK* task : {gMoveIndicatorTask, gCommandPanelTask, gStatusBarTask}) {
    if (task) CloseScreenTask(task);
  }
  CloseInfoPanels();
  CloseSystemPanels();
  CloseHudPanels();
  EndLocalEventDialogs();
  CloseMessageBox();
  for (engine::cTASK* task : {QuestionBoxTask(), TooltipTask(), NoteBoxTask()}) {
    if (task) CloseScreenTask(task);
  }
  if (engine::gTaskListObj) {
    // Popup notes are found by walking the whole task list, from front to back.
    for (engine::cTASK* task = engine::gTaskListObj->FrontTask; task; task = task->TowardBack) {
      if (PopupNoteOf(task)) CloseScreenTask(task);
    }
  }
  // The focus and the manager's task and highlight pointers are cleared because the panels they
  // point at are being closed.
  gFocusKind = kFocusNone;
  EndHud();
  if (gHudManager) {
    gHudManager->FocusedTask = nullptr;
    gHudManager->ShownHighlight = nullptr;
  }
}

void RunHud() {
  cHudManager* hud = gHudManager;
  if (!hud || !gGameWorld) return;
  // The FocusClick from the previous frame is cleared before FocusByClick may set it again.
  if (hud->FocusClick) hud->FocusClick = 0;
  FocusByClick(*hud);
  RunMessageQueue();
  RunBoardEffects();
  Watchdog(*hud);
  if (const cPLAYER* local = gGameWorld->LocalPlayer) SetPanelsReady(local->IsReadyToAct());
  const bool playDialog =
      std::any_of(gPlayDialogTasks.begin(), gPlayDialogTasks.end(), [](engine::cTASK* t) { return t; });
  // The system menu is disabled while any play dialog is open.
  SetSystemMenuEnabled(playDialog ? 0 : 1);
  // Hot keys are read last, after the focus, the messages and the panel state for the frame have
  // been updated.
  ReadHudKeys(*hud);
}

void ResetHud() {
  // Only the pointers are cleared; nothing is deleted and no task is closed.
  gHudManager = nullptr;
  gHudTask = nullptr;
  gStatusBar = nullptr;
  gStatusBarTask = nullptr;
  gCommandPanel = nullptr;
  gCommandPanelTask = nullptr;
  gMoveIndicator = nullptr;
  gMoveIndicatorTask = nullptr;
  gFocusKind = kFocusNone;
  gFocusWindow = 0;
}

}  // namespace client
