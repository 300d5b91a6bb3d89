// The information windows and the dragging of their tabs.
#include "client/info/info_window.h"

#include <algorithm>

#include "client/board/board_map.h"
#include "client/core/sound_bank.h"
#include "client/hud/hud_manager.h"
#include "client/hud/interface_hooks.h"
#include "client/info/info_pages.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/display/page.h"
#include "engine/input/keyboard.h"
#include "engine/pictures/pic_data.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/clock.h"
#include "platform/key_numbers.h"

namespace client {

// A window's Index is its place in this vector, and its drag bar's control id is kDragBarId plus
// that index; the destructor renumbers both when a window leaves.
std::vector<cInfoWindow*> gInfoWindows;
sInfoWindowsShared gInfoShared;

namespace {

// Tab i lies 25 pixels further right than tab i - 1, at x = 25 * i within the window.
constexpr int32_t kTabStep = 25;
// The point the arrow keys move the pointer to, relative to the window: tab i's spot is (X + 30 +
// 25 * i, Y + 15).
constexpr int32_t kHotSpotX = 30, kHotSpotY = 15;
constexpr int32_t kMiniMapWidth = 170, kMiniMapHeight = 160;
// In milliseconds: a press held on a tab longer than this becomes a drag.
constexpr uint32_t kDragDelay = 100;
constexpr uint32_t kHighlightFill = 0x20, kHighlightColour = 0xFFFF;
// Drop's states: 0 just released, 5 waiting for the page's holder to empty, 10 placing the page.
constexpr int32_t kDropWaiting = 5, kDropPlacing = 10;
constexpr uint32_t kClickEffect = 'X';

bool ValidKind(int32_t kind) {
  return kind >= 0 && kind < kInfoPageKinds;
}

// Pages 3, 5 and 6 share page 3's tab pictures.
uint32_t TabPicture(int32_t kind) {
  // Each tab picture has four frames after the drag bar frame: kind 1 starts at 1 + 4 * 1 = 5,
  // while kinds 5 and 6 use picture 3 and start at 13.
  const uint32_t picture = kind == kBlankPage5 || kind == kBlankPage6 ? 3u : static_cast<uint32_t>(kind);
  return kTabFrames + 4 * picture;
}

void* TabFrame(int32_t kind, uint32_t frame) {
  return ListFrame(gInfoShared.TabPictures, TabPicture(kind) + frame);
}

// Run by the first window only; the bank is kept here so that a window opened later by a drop can
// be built with it.
void LoadSharedPictures(engine::cBANKREAD* bank) {
  gInfoShared.Bank = bank;
  gInfoShared.TabPictures = FetchPictureList(bank, kInfoTabsEntry);
  // Without a world or map, only the tab pictures are loaded and MiniMap stays null.
  cZANDMAP* map = gGameWorld ? gGameWorld->Map.get() : nullptr;
  if (!map) return;
  map->BuildSmallMap(kMiniMapWidth, kMiniMapHeight);
  if (engine::cPAGE* page = map->SmallMap.smallMapPage.get()) {
    // The built small map's page surface is copied into one picture that every window shares.
    gInfoShared.MiniMap = page->CaptureSurface(0, 0, static_cast<int32_t>(map->SmallMapWidth),
                                               static_cast<int32_t>(map->SmallMapHeight), 0, nullptr);
  }
}

// Run when the last window leaves gInfoWindows.
void FreeSharedPictures() {
  FreePictureList(&gInfoShared.TabPictures);
  if (gInfoShared.MiniMap) engine::FreePicData(gInfoShared.MiniMap);
  gInfoShared.MiniMap = nullptr;
  gInfoShared.Bank = nullptr;
}

// The task's create callback; User is the window handed to NewTask. It makes the drag bar, seven
// hidden tab layers and a highlight box one pixel larger than the window on each side.
void WindowCreate(engine::cTASK* task) {
  auto* window = static_cast<cInfoWindow*>(task->User);
  window->Task = task;
  *task->XPointer = window->X;
  *task->YPointer = window->Y;
  if ((window->DragBar = task->NewLayer())) {
    void* bar = ListFrame(gInfoShared.TabPictures, kDragBarFrame);
    // Drop reads this id back to find the window a tab was dropped on.
    window->DragBar->SetDragButton(kDragBarId + static_cast<uint32_t>(window->Index), bar, bar, bar);
  }
  for (engine::cLAYER*& tab : window->Tabs) {
    tab = task->NewLayer();
    if (tab) tab->Show(false);
  }
  if ((window->Highlight = task->NewLayer())) {
    window->Highlight->SetBox(-1, -1, kInfoWindowWidth + 2, kInfoWindowHeight + 2, kHighlightFill,
                              kHighlightColour);
    window->Highlight->Show(false);
  }
}

void WindowRun(engine::cTASK* task) {
  if (auto* window = static_cast<cInfoWindow*>(task->User)) window->Run();
}

void WindowClose(engine::cTASK* task) {
  // The window is deleted when its task closes, so its destructor runs from the task list.
  delete static_cast<cInfoWindow*>(task->User);
}

void ClosePageTask(engine::cTASK* task) {
  if (task) CloseScreenTask(task);
}

uint32_t ControlUnderPointer() {
  return engine::gMouseObj ? engine::gMouseObj->idUnderPointer : 0;
}

// True saves the current cursor and puts up the dragged-tab cursor. False restores the saved
// cursor only when CursorShown says the swap was made.
void SetDragCursor(bool drag) {
  engine::cMOUSE* mouse = engine::gMouseObj;
  if (!mouse) return;
  sInfoDrag& state = gInfoShared.Drag;
  if (drag) {
    state.NormalCursor = mouse->normalCursor;
    if (void* cursor = ListFrame(gInfoShared.TabPictures, kDragCursorFrame)) mouse->normalCursor = cursor;
  } else if (state.CursorShown) {
    mouse->normalCursor = state.NormalCursor;
  }
  mouse->FitCursorBuffers();
  mouse->Refresh();
}

// The cursor is restored before the state is cleared, since clearing it first would reset
// CursorShown and leave the drag cursor up.
void EndDrag() {
  SetDragCursor(false);
  gInfoShared.Drag = {};
}

// The drop after the release of a dragged tab, one state a frame.
void Drop() {
  sInfoDrag& drag = gInfoShared.Drag;
  // TabId always holds an active-tab id (Run converts inactive ones), so the kind is the offset:
  // 6113 gives kind 3.
  const int32_t kind = static_cast<int32_t>(drag.TabId - kActiveTabId);
  if (!ValidKind(kind)) return EndDrag();
  sInfoPageHolder& holder = gInfoShared.Holders[static_cast<size_t>(kind)];
  cInfoWindow* own = holder.Window;
  if (drag.DropState == 0) {
    if (!own) return EndDrag();
    const uint32_t under = ControlUnderPointer();
    cInfoWindow* target = nullptr;
    // A drag bar id gives a window index; a page control id gives a page kind by its block of 50,
    // for example 6260 gives (6260 - 6150) / 50 = 2, the mini-map page's window.
    if (under >= kDragBarId && under < kDragBarId + kInfoPageKinds) {
      const size_t index = under - kDragBarId;
      if (index < gInfoWindows.size()) target = gInfoWindows[index];
    } else if (under >= kPageControlBase && under <= kPageControlLast) {
      target = FindInfoWindowOfPage(static_cast<int32_t>((under - kPageControlBase) / 50));
    }
    // A window with one tab cannot lose its tab and stay, so its tasks are closed and the page is
    // placed afresh.
    if (own->TabCount == 1) {
      if (!target || target == own) {
        // A single tab dropped on its own window or the board moves the window to the pointer.
        const engine::cMOUSE* mouse = engine::gMouseObj;
        if (mouse && own->Task) {
          *own->Task->XPointer = mouse->x;
          *own->Task->YPointer = mouse->y;
        }
        return EndDrag();
      }
      // If the target window is destroyed before placing, its destructor clears Target and the
      // page gets a window of its own.
      drag.Target = target;
      if (own->PageTask) ClosePageTask(own->PageTask);
      if (own->Task) CloseScreenTask(own->Task);
      if (gHudManager && gHudManager->FocusedTask == own->Task) gHudManager->FocusedTask = nullptr;
      // The window is gone with its task: the page belongs to no window until it is placed.
      holder.Window = nullptr;
      own->Task = nullptr;
      gInfoShared.ActiveTask = nullptr;
      gInfoShared.ActiveHighlight = nullptr;
    } else {
      drag.Target = target;
      // In a window of several tabs the page's tab is removed and its page task closed there; the
      // window stays.
      DetachInfoPage(kind);
    }
    // Placing waits until the holder's Task and Page are both null, so the new page is not opened
    // while the old one still exists.
    drag.DropState = kDropWaiting;
    return;
  }
  if (drag.DropState == kDropWaiting) {
    if (!holder.Task && !holder.Page) drag.DropState = kDropPlacing;
    return;
  }
  cInfoWindow* target = drag.Target;
  // The target must still be in gInfoWindows; otherwise, or with no target at all, a new window
  // opens at the pointer.
  if (target && std::find(gInfoWindows.begin(), gInfoWindows.end(), target) != gInfoWindows.end()) {
    target->AddPage(kind);
    target->Activate();
  } else {
    OpenInfoPageWindow(kind);
  }
  EndDrag();
}

}  // namespace

cInfoWindow::cInfoWindow(engine::cBANKREAD* bank, int32_t x, int32_t y, int32_t tabs, const int32_t* kinds)
    : X(x), Y(y) {
  Kinds.fill(-1);
  // Later windows use the shared pictures already loaded, whatever bank they are given.
  if (gInfoWindows.empty()) LoadSharedPictures(bank);
  for (int32_t i = 0; kinds && i < std::clamp(tabs, 0, kInfoPageKinds); ++i) {
    const int32_t kind = kinds[i];
    // Kinds out of range, held by another window or repeated in kinds are skipped, so each kind
    // has at most one window.
    if (!ValidKind(kind) || FindInfoWindowOfPage(kind) || TabOf(kind) >= 0) continue;
    Kinds[static_cast<size_t>(TabCount++)] = kind;
    gInfoShared.Holders[static_cast<size_t>(kind)].Window = this;
  }
  // The window joins the vector even when it gets no task; the opener deletes it and the
  // destructor takes it out again.
  Index = static_cast<int32_t>(gInfoWindows.size());
  gInfoWindows.push_back(this);
  engine::cTASKLIST* list = engine::gTaskListObj;
  // A window without a page registers no task and ends (its opener deletes it).
  if (TabCount == 0 || !list || (list->Flags & engine::kListClosing) ||
      !list->NewTask(0, &WindowCreate, &WindowRun, &WindowClose, nullptr, this)) {
    Task = nullptr;
    return;
  }
  // A tab whose layer does not exist is skipped here and in ShowPage.
  RebuildTabs();
  if (TabCount > 0) ShowPage(Kinds[0], 0);
}

cInfoWindow::~cInfoWindow() {
  // Every shared pointer to this window, its task or its highlight is cleared, so none is left
  // pointing at it.
  for (sInfoPageHolder& holder : gInfoShared.Holders) {
    if (holder.Window == this) holder.Window = nullptr;
  }
  if (gInfoShared.Drag.Target == this) gInfoShared.Drag.Target = nullptr;
  if (Task && gInfoShared.ActiveTask == Task) {
    gInfoShared.ActiveTask = nullptr;
    gInfoShared.ActiveHighlight = nullptr;
  }
  // The HUD lets go of the highlight and the task it focused here: they go with the window's task.
  if (gHudManager) {
    if (Highlight && gHudManager->ShownHighlight == Highlight) gHudManager->ShownHighlight = nullptr;
    if (Task && gHudManager->FocusedTask == Task) gHudManager->FocusedTask = nullptr;
  }
  gInfoWindows.erase(std::remove(gInfoWindows.begin(), gInfoWindows.end(), this), gInfoWindows.end());
  // Windows after this one move down: with windows 0, 1 and 2, removing 1 makes the old 2 index 1,
  // with drag bar id 6141.
  for (size_t i = 0; i < gInfoWindows.size(); ++i) {
    cInfoWindow* other = gInfoWindows[i];
    other->Index = static_cast<int32_t>(i);
    if (other->DragBar) other->DragBar->ControlId = kDragBarId + static_cast<uint32_t>(i);
  }
  if (gInfoWindows.empty()) FreeSharedPictures();
}

int32_t cInfoWindow::TabOf(int32_t kind) const {
  for (int32_t i = 0; i < TabCount; ++i) {
    if (Kinds[static_cast<size_t>(i)] == kind) return i;
  }
  return -1;
}

// Tabs past TabCount are hidden; each shown tab gets the inactive id 6100 + kind and its normal,
// hover and pressed frames. ShowPage then gives the shown page's tab its active look.
void cInfoWindow::RebuildTabs() {
  for (int32_t i = 0; i < kInfoPageKinds; ++i) {
    engine::cLAYER* tab = Tabs[static_cast<size_t>(i)];
    if (!tab) continue;
    if (i >= TabCount) {
      tab->Show(false);
      continue;
    }
    const int32_t kind = Kinds[static_cast<size_t>(i)];
    tab->SetButton(kInactiveTabId + static_cast<uint32_t>(kind), TabFrame(kind, 0), TabFrame(kind, 1),
                   TabFrame(kind, 2));
    tab->X = kTabStep * i;
    tab->Y = 0;
    tab->Show(true);
  }
}

// The tab gets the active id 6110 + kind and frame 3 in all states. The new page task opens before
// the previous one closes, then takes the window's position and the place just behind its task.
void cInfoWindow::ShowPage(int32_t kind, int32_t activate) {
  const int32_t tab = TabOf(kind);
  if (tab < 0) return;
  if (engine::cLAYER* layer = Tabs[static_cast<size_t>(tab)]) {
    void* active = TabFrame(kind, 3);
    layer->SetButton(kActiveTabId + static_cast<uint32_t>(kind), active, active, active);
    layer->X = kTabStep * tab;
    layer->Y = 0;
  }
  engine::cTASK* previous = PageTask;
  gInfoShared.Holders[static_cast<size_t>(kind)].Window = this;
  PageTask = OpenInfoPage(kind);
  ClosePageTask(previous);
  if (PageTask && Task) {
    *PageTask->XPointer = *Task->XPointer;
    *PageTask->YPointer = *Task->YPointer;
    PageTask->PlaceBeside(Task, 0);
  }
  // The previous active tab becomes an inactive button again; a single tab has none to restore.
  if (TabCount > 1 && ActiveTab >= 0 && ActiveTab != tab && ActiveTab < TabCount) {
    const int32_t old = Kinds[static_cast<size_t>(ActiveTab)];
    if (engine::cLAYER* layer = Tabs[static_cast<size_t>(ActiveTab)]) {
      layer->SetButton(kInactiveTabId + static_cast<uint32_t>(old), TabFrame(old, 0), TabFrame(old, 1),
                       TabFrame(old, 2));
      layer->X = kTabStep * ActiveTab;
      layer->Y = 0;
    }
  }
  ActiveTab = tab;
  // Any activate other than 1 hides the highlight.
  if (Highlight) Highlight->Show(activate == 1);
}

void cInfoWindow::AddPage(int32_t kind) {
  // Ignored for a kind out of range, one already here or a full window.
  if (!ValidKind(kind) || TabOf(kind) >= 0 || TabCount >= kInfoPageKinds) return;
  Kinds[static_cast<size_t>(TabCount++)] = kind;
  gInfoShared.Holders[static_cast<size_t>(kind)].Window = this;
  RebuildTabs();
  ShowPage(kind, 1);
}

void cInfoWindow::RemovePage(int32_t kind) {
  const int32_t tab = TabOf(kind);
  if (tab < 0) return;
  // The shown page closes even when the removed kind is another tab's. Kinds then shift left: {0,
  // 3, 4} without 3 becomes {0, 4, -1}.
  ClosePageTask(PageTask);
  PageTask = nullptr;
  ActiveTab = -1;
  for (int32_t i = tab; i + 1 < TabCount; ++i)
    Kinds[static_cast<size_t>(i)] = Kinds[static_cast<size_t>(i + 1)];
  Kinds[static_cast<size_t>(--TabCount)] = -1;
  sInfoPageHolder& holder = gInfoShared.Holders[static_cast<size_t>(kind)];
  if (holder.Window == this) holder.Window = nullptr;
  RebuildTabs();
  if (TabCount > 0) ShowPage(Kinds[0], 0);
}

void cInfoWindow::Activate() {
  if (!Task) return;
  if (engine::gTaskListObj && engine::gTaskListObj->FrontTask && engine::gTaskListObj->FrontTask != Task) {
    // In front of the other board panels, behind the topmost and modal tasks.
    engine::cTASK* front = engine::gTaskListObj->FrontTask;
    // Walks from the front toward the back, past this task and every topmost or modal task; if
    // only those are found, the order stays.
    while (front && (front == Task || (front->Flags & (engine::kTaskTopmost | engine::kTaskModal))))
      front = front->TowardBack;
    if (front) Task->PlaceBeside(front, 1);
  }
  if (PageTask) PageTask->PlaceBeside(Task, 0);
  gFocusKind = kFocusInfoWindow;
  gFocusWindow = Index;
  if (gHudManager) {
    gHudManager->FocusedTask = Task;
    if (gHudManager->ShownHighlight && gHudManager->ShownHighlight != Highlight)
      gHudManager->ShownHighlight->Show(false);
    gHudManager->ShownHighlight = Highlight;
  }
  if (engine::gMouseObj) engine::gMouseObj->buttons = 0;
  // One window's highlight is shown at a time, tracked both here and by the HUD.
  if (gInfoShared.ActiveHighlight && gInfoShared.ActiveHighlight != Highlight)
    gInfoShared.ActiveHighlight->Show(false);
  gInfoShared.ActiveTask = Task;
  gInfoShared.ActiveHighlight = Highlight;
  if (Highlight) Highlight->Show(true);
}

void cInfoWindow::Run() {
  if (!Task) return;
  // The task's position can change from outside, so X and Y are read back from it each frame and
  // the page follows.
  X = *Task->XPointer;
  Y = *Task->YPointer;
  if (PageTask) {
    *PageTask->XPointer = X;
    *PageTask->YPointer = Y;
  }
  sInfoDrag& drag = gInfoShared.Drag;
  // The window's own edge detector of the left button.
  const engine::cMOUSE* mouse = engine::gMouseObj;
  WasHeld = Held;
  Held = mouse && (mouse->buttons & engine::kMouseLeftButton);
  drag.Held = Held;
  const bool justPressed = Held && !WasHeld;
  const uint32_t under = ControlUnderPointer();
  // A press armed on a tab turns into a drag once it stays held on that tab past 100 ms: pressed
  // at 1000, it drags from 1101.
  if (drag.Armed) {
    if (under == drag.TabId && drag.Held) {
      if (platform::TimeMilliseconds() - drag.PressTime > kDragDelay) {
        drag.Armed = false;
        drag.Dragging = true;
      }
      return;
    }
    // Disarmed: the release of a short click on a tab is this frame's click, handled below.
    drag.Armed = false;
  }
  if (drag.Dragging) {
    if (!drag.CursorShown) {
      SetDragCursor(true);
      drag.CursorShown = true;
    }
    // While the button stays down nothing else runs; the drop starts on release.
    if (drag.Held) return;
    // Only the window of the dragged page runs the drop, or any window once the page has none.
    const int32_t kind = static_cast<int32_t>(drag.TabId - kActiveTabId);
    cInfoWindow* holderWindow =
        ValidKind(kind) ? gInfoShared.Holders[static_cast<size_t>(kind)].Window : nullptr;
    if (holderWindow && holderWindow != this) return;
    // Drop moves one state each frame it is called from here (0, then 5, then 10).
    Drop();
    return;
  }
  const uint32_t pressed = Task->PressId;
  // The range 6100 to 6116 takes in both inactive and active tab ids.
  if (justPressed && (Task->Events & engine::kTaskPress) && pressed >= kInactiveTabId &&
      pressed < kActiveTabId + kInfoPageKinds) {
    // Only a window's active tab can be dragged: the armed test compares with the active tab's id.
    drag.Armed = true;
    // An inactive id becomes its active one: 6103 becomes 6113.
    drag.TabId = pressed >= kActiveTabId ? pressed : pressed - kInactiveTabId + kActiveTabId;
    drag.PressTime = platform::TimeMilliseconds();
    PlaySound(kClickEffect);
  }
  // A click returns before the keys are read, so a tab click and an arrow key are never handled in
  // the same frame.
  if (Task->Events & engine::kTaskClick) {
    const uint32_t clicked = Task->ClickId;
    if (clicked >= kInactiveTabId && clicked < kInactiveTabId + kInfoPageKinds) {
      ShowPage(static_cast<int32_t>(clicked - kInactiveTabId), 1);
      Activate();
      PlaySound(kClickEffect);
    } else if (clicked >= kActiveTabId && clicked < kActiveTabId + kInfoPageKinds) {
      if (gInfoShared.ActiveTask != Task) Activate();
    }
    return;
  }
  // Arrow keys work only for the focused window, with no dialog open and no Control or Shift held.
  if (gOpenDialogCount != 0 || gFocusKind != kFocusInfoWindow || gFocusWindow != Index || TabCount == 0)
    return;
  engine::cKEYBOARD* keyboard = engine::gKeyboardObj;
  if (!keyboard || engine::KeyHeld(platform::kKeyLeftControl) ||
      engine::KeyHeld(platform::kKeyRightControl) || engine::KeyHeld(platform::kKeyLeftShift) ||
      engine::KeyHeld(platform::kKeyRightShift))
    return;
  for (const uint32_t key : {platform::kKeyArrowLeft, platform::kKeyArrowRight}) {
    if (!engine::KeyHeld(key)) continue;
    // Wraps around: with 3 tabs, left from 0 gives 2 and right from 2 gives 0.
    HotSpot = key == platform::kKeyArrowLeft ? (HotSpot + TabCount - 1) % TabCount : (HotSpot + 1) % TabCount;
    if (engine::gMouseObj) engine::gMouseObj->SetPos(X + kHotSpotX + kTabStep * HotSpot, Y + kHotSpotY);
    // Zeroes the key's KeyState entry once it has moved the hot spot.
    keyboard->KeyState[key] = 0;
  }
}

cInfoWindow* FindInfoWindowOfPage(int32_t kind) {
  return ValidKind(kind) ? gInfoShared.Holders[static_cast<size_t>(kind)].Window : nullptr;
}

void DetachInfoPage(int32_t kind) {
  cInfoWindow* window = FindInfoWindowOfPage(kind);
  // A single-tab window keeps its page; Drop closes that window itself.
  if (!window || window->TabCount <= 1) return;
  window->RemovePage(kind);
  window->Activate();
}

void OpenInfoPageWindow(int32_t kind) {
  if (!ValidKind(kind) || FindInfoWindowOfPage(kind)) return;
  const engine::cMOUSE* mouse = engine::gMouseObj;
  // At the pointer, or at (0, 0) without a mouse; a window that gets no task is deleted.
  auto* window = new cInfoWindow(gInfoShared.Bank, mouse ? mouse->x : 0, mouse ? mouse->y : 0, 1, &kind);
  if (!window->Task) {
    delete window;
    return;
  }
  window->Activate();
}

void OpenInfoWindowAt(int32_t x, int32_t y, int32_t tabs, const int32_t* kinds) {
  auto* window =
      new cInfoWindow(gInfoShared.Bank ? gInfoShared.Bank : cInterfaceManager::Bank(), x, y, tabs, kinds);
  if (!window->Task) delete window;
}

int32_t InfoWindowTabs(int32_t index, int32_t* kinds) {
  if (index < 0 || static_cast<size_t>(index) >= gInfoWindows.size()) return -1;
  const cInfoWindow& window = *gInfoWindows[static_cast<size_t>(index)];
  // Writes kLayoutWindowTabs entries, -1 past TabCount; the returned TabCount can exceed the
  // entries written.
  for (int32_t i = 0; i < kLayoutWindowTabs; ++i)
    kinds[i] = i < window.TabCount ? window.Kinds[static_cast<size_t>(i)] : -1;
  return window.TabCount;
}

engine::cTASK* InfoWindowTask(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= gInfoWindows.size()) return nullptr;
  return gInfoWindows[static_cast<size_t>(index)]->Task;
}

engine::cLAYER* InfoWindowHighlight(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= gInfoWindows.size()) return nullptr;
  return gInfoWindows[static_cast<size_t>(index)]->Highlight;
}

// The windows are deleted by WindowClose, not here, so gInfoWindows is left for their destructors.
void CloseInfoWindows() {
  for (cInfoWindow* window : gInfoWindows) {
    ClosePageTask(window->PageTask);
    if (window->Task) CloseScreenTask(window->Task);
  }
  SetDragCursor(false);
  gInfoShared.Drag = {};
}

void ResetInfoWindows() {
  // The windows are forgotten without being deleted and the shared pictures without being freed.
  gInfoWindows.clear();
  gInfoShared = {};
}

}  // namespace client
