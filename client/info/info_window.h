// The tabbed information windows of the board screen: each window holds one to seven of the seven page
// kinds (each at most once in the whole interface) and shows one of them; tabs are dragged between
// windows, merged into another window or torn off into a window of their own.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "client/core/info_pictures.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
struct cPICLINK;
struct cPICDATA;
}  // namespace engine

namespace client {

class cInfoPage;

enum eInfoPageKind : int32_t {
  kAssetsPage = 0,
  kStocksPage = 1,
  kMiniMapPage = 2,
  kCloseUpPage = 3,
  kNewsPage = 4,
  kBlankPage5 = 5,
  kBlankPage6 = 6,
};
constexpr int32_t kInfoPageKinds = 7;

// Control ids: tabs, drag bars, and each page kind's 50 ids from 6150 + 50 x kind.
constexpr uint32_t kInactiveTabId = 6100;
constexpr uint32_t kActiveTabId = 6110;
constexpr uint32_t kDragBarId = 6140;
constexpr uint32_t kPageControlBase = 6150;
constexpr uint32_t kPageControlLast = 6499;
// The pictures of the tab list (interface bank entry 2): the drag bar, four tab frames per tab picture
// (normal, hover, pressed, active; pages 3, 5 and 6 share one), the dragged-tab cursor, the page
// backgrounds by kind, and the stocks page's quote-board button.
constexpr uint32_t kInfoTabsEntry = info_pictures::kTabsEntry;
constexpr uint32_t kDragBarFrame = 0;
constexpr uint32_t kTabFrames = 1;
constexpr uint32_t kDragCursorFrame = 21;
constexpr uint32_t kPageBackgroundFrames = 22;
constexpr uint32_t kQuoteButtonFrame = 29;
constexpr int32_t kInfoWindowWidth = 200, kInfoWindowHeight = 220;

class cInfoWindow {
 public:
  // Joins gInfoWindows, registers its task (layer value 0), builds the tabs and shows the first page (not
  // activated). The first window loads the shared pictures and the mini-map picture. Kinds outside 0-6 and
  // kinds another window holds are left out; a window without a kind holds nothing and ends.
  cInfoWindow(engine::cBANKREAD* bank, int32_t x, int32_t y, int32_t tabs, const int32_t* kinds);
  ~cInfoWindow();
  cInfoWindow(const cInfoWindow&) = delete;
  cInfoWindow& operator=(const cInfoWindow&) = delete;

  void RebuildTabs();
  // Shows page kind k of the window's tabs; activate 1 also shows the highlight.
  void ShowPage(int32_t kind, int32_t activate);
  // Appends the kind as the last tab and shows it activated.
  void AddPage(int32_t kind);
  // Takes the kind's tab out and shows the first tab's page (nothing when the window lacks it).
  void RemovePage(int32_t kind);
  // To the front with its page behind it, the HUD's focus and the highlight.
  void Activate();
  int32_t TabOf(int32_t kind) const;
  // The frame's work of the window task.
  void Run();

  engine::cTASK* Task = nullptr;
  int32_t X = 0, Y = 0;
  int32_t TabCount = 0;
  std::array<int32_t, kInfoPageKinds> Kinds{};
  int32_t ActiveTab = -1;
  engine::cTASK* PageTask = nullptr;
  engine::cLAYER* DragBar = nullptr;
  std::array<engine::cLAYER*, kInfoPageKinds> Tabs{};
  engine::cLAYER* Highlight = nullptr;
  int32_t Index = 0;
  int32_t HotSpot = 0;
  // The left button this frame and the last.
  bool Held = false, WasHeld = false;
};

extern std::vector<cInfoWindow*> gInfoWindows;

// What the windows share: the bank and its tab pictures, the mini-map picture, each page kind's holder and
// the tab drag.
struct sInfoPageHolder {
  cInfoWindow* Window = nullptr;
  engine::cTASK* Task = nullptr;
  cInfoPage* Page = nullptr;
};
struct sInfoDrag {
  bool Held = false;
  bool Armed = false, Dragging = false, CursorShown = false;
  uint32_t TabId = 0;
  uint32_t PressTime = 0;
  int32_t DropState = 0;
  cInfoWindow* Target = nullptr;
  // The normal cursor while the dragged-tab cursor stands in for it.
  void* NormalCursor = nullptr;
};
struct sInfoWindowsShared {
  engine::cBANKREAD* Bank = nullptr;
  engine::cPICLINK* TabPictures = nullptr;
  engine::cPICDATA* MiniMap = nullptr;
  std::array<sInfoPageHolder, kInfoPageKinds> Holders{};
  sInfoDrag Drag;
  engine::cTASK* ActiveTask = nullptr;
  engine::cLAYER* ActiveHighlight = nullptr;
};
extern sInfoWindowsShared gInfoShared;

// The window holding the page kind, or null (also for a kind outside 0-6).
cInfoWindow* FindInfoWindowOfPage(int32_t kind);
// The page leaves a window of several tabs, which is activated; a single-tab window stays as it is.
void DetachInfoPage(int32_t kind);
// A window at the pointer with the page alone, activated, unless a window holds the page.
void OpenInfoPageWindow(int32_t kind);
// The interface manager's opener: a window at (x, y) with its tabs' kinds.
void OpenInfoWindowAt(int32_t x, int32_t y, int32_t tabs, const int32_t* kinds);
// Window index's tab count with its first four kinds; -1 when there is no such window.
int32_t InfoWindowTabs(int32_t index, int32_t* kinds);
// Window index's task and highlight (null past the windows).
engine::cTASK* InfoWindowTask(int32_t index);
engine::cLAYER* InfoWindowHighlight(int32_t index);
// Every window and page ends (the play interface's teardown).
void CloseInfoWindows();
// Forgets the windows, their pages and the shared state (the client's reset; the tasks are the task
// list's).
void ResetInfoWindows();

}  // namespace client
