// The information windows on a started local game, by scripted mouse on the engine's mouse: the default
// layout's window, a short click switching pages, a press that moves away starting no drag, a tab dragged
// onto another window, two windows merged, a tab torn off, a single tab moving its window, the windows kept
// in the profile across a restart; the mini-map page's markers, view box and look around; the news ticker
// at 48 pixels a second of the game clock; the stock quote board; and the hit tests.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board_start_fixture.h"
#include "client/core/game_options.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/play_dialogs.h"
#include "client/hud/hud_manager.h"
#include "client/hud/interface_hooks.h"
#include "client/info/info_pages.h"
#include "client/info/info_window.h"
#include "client/info/stock_quote_board.h"
#include "client/players/player.h"
#include "client/stock/stock_hooks.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/ui_hooks.h"
#include "client/world/game_world.h"
#include "engine/banks/bank_read.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "platform/key_numbers.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

class InfoWindowsTest : public cBoardStartTest {
 protected:
  void SetUp() override {
    cBoardStartTest::SetUp();
    const fs::path data = fs::path(ZANDOR_BINARY_DIR) / "data";
    interface_ =
        std::make_unique<engine::cBANKREAD>((data / "PicData" / "Interface_PicBank.QRX").string().c_str());
    gInterfaceBank = interface_.get();
    options_ = gGameOptions;
    mouse_ = std::make_unique<engine::cMOUSE>();
    keyboard_ = std::make_unique<engine::cKEYBOARD>();
    std::strcpy(gGameWorld->Seats[1].Name, "InfoSeat");
    ASSERT_TRUE(StartLocalGame(7000));
    list_->Frame();
    ASSERT_NE(gHudManager, nullptr);
  }
  void TearDown() override {
    gOpenDialogCount = 0;
    keyboard_.reset();
    mouse_.reset();
    cBoardStartTest::TearDown();
    gInterfaceBank = nullptr;
    interface_.reset();
    // The layouts a test saved are the next one's start otherwise.
    gGameOptions = options_;
    SelectHudLayout();
  }
  // One frame with the pointer at (x, y) over the control id, the left button held or not.
  void Step(int32_t x, int32_t y, uint32_t id, bool held, uint32_t ms = 40) {
    mouse_->x = x;
    mouse_->y = y;
    mouse_->idUnderPointer = id;
    mouse_->buttons = held ? engine::kMouseLeftButton : 0;
    clock_->Advance(ms);
    list_->Frame();
  }
  // A click: press, release, and a frame after.
  void Click(int32_t x, int32_t y, uint32_t id) {
    Step(x, y, id, false);
    Step(x, y, id, true);
    Step(x, y, id, false);
    Step(x, y, id, false);
  }
  // Presses the tab, holds it past the drag delay, moves to the drop point and releases, then the frames
  // of the drop.
  void Drag(uint32_t tab, int32_t x, int32_t y, uint32_t dropId) {
    Step(10, 10, tab, false);
    Step(10, 10, tab, true);
    Step(10, 10, tab, true, 150);
    Step(10, 10, tab, true);
    Step(x, y, dropId, true);
    for (int frame = 0; frame < 5; ++frame) Step(x, y, dropId, false);
  }
  // Each window's kinds in tab order.
  static std::vector<std::vector<int32_t>> Windows() {
    std::vector<std::vector<int32_t>> all;
    for (const cInfoWindow* w : gInfoWindows)
      all.emplace_back(w->Kinds.begin(), w->Kinds.begin() + w->TabCount);
    return all;
  }
  static int32_t ShownKind(const cInfoWindow& window) {
    return window.ActiveTab >= 0 ? window.Kinds[static_cast<size_t>(window.ActiveTab)] : -1;
  }

  std::unique_ptr<engine::cBANKREAD> interface_;
  std::unique_ptr<engine::cMOUSE> mouse_;
  std::unique_ptr<engine::cKEYBOARD> keyboard_;
  cGameOptions options_;
};

using Kinds = std::vector<std::vector<int32_t>>;

TEST_F(InfoWindowsTest, TheLayoutsWindowShowsItsFirstPage) {
  ASSERT_EQ(Windows(), (Kinds{{0, 1, 2, 4}}));
  const cInfoWindow& window = *gInfoWindows[0];
  EXPECT_EQ(*window.Task->XPointer, 440);
  EXPECT_EQ(*window.Task->YPointer, 50);
  EXPECT_EQ(ShownKind(window), kAssetsPage);
  ASSERT_NE(window.PageTask, nullptr);
  EXPECT_EQ(window.PageTask->TowardFront, window.Task) << "the page right behind its window";
  EXPECT_EQ(FindInfoWindowOfPage(kAssetsPage), &window);
  EXPECT_EQ(FindInfoWindowOfPage(7), nullptr);
  EXPECT_EQ(FindInfoWindowOfPage(-1), nullptr);
  // The page follows its window.
  *window.Task->XPointer = 300;
  Step(0, 0, 0, false);
  EXPECT_EQ(*window.PageTask->XPointer, 300);
  int32_t kinds[4];
  EXPECT_EQ(InfoWindowTabs(0, kinds), 4);
  EXPECT_EQ(InfoWindowTabs(1, kinds), -1);
  EXPECT_EQ(InfoWindowTask(0), window.Task);
  EXPECT_EQ(InfoWindowTask(1), nullptr);
}

TEST_F(InfoWindowsTest, AShortClickSwitchesThePageAndAPressMovedAwayStartsNoDrag) {
  const cInfoWindow& window = *gInfoWindows[0];
  Click(500, 60, kInactiveTabId + kMiniMapPage);
  EXPECT_EQ(ShownKind(window), kMiniMapPage);
  EXPECT_EQ(gFocusKind, kFocusInfoWindow);
  // Pressing an inactive tab and moving away: no drag, no page change.
  Step(500, 60, kInactiveTabId + kNewsPage, false);
  Step(500, 60, kInactiveTabId + kNewsPage, true);
  Step(100, 300, 0, true, 300);
  Step(100, 300, 0, false);
  Step(100, 300, 0, false);
  EXPECT_FALSE(gInfoShared.Drag.Dragging);
  EXPECT_EQ(ShownKind(window), kMiniMapPage);
  EXPECT_EQ(Windows(), (Kinds{{0, 1, 2, 4}}));
}

TEST_F(InfoWindowsTest, TabsAreDraggedMergedAndTornOff) {
  // A second window from a page torn off onto the board.
  Drag(kActiveTabId + kAssetsPage, 100, 200, 0);
  ASSERT_EQ(Windows(), (Kinds{{1, 2, 4}, {0}}));
  EXPECT_EQ(*gInfoWindows[1]->Task->XPointer, 100);
  EXPECT_EQ(*gInfoWindows[1]->Task->YPointer, 200);
  EXPECT_EQ(gInfoShared.ActiveTask, gInfoWindows[1]->Task);
  EXPECT_EQ(ShownKind(*gInfoWindows[0]), kStocksPage) << "the first tab's page";
  // The first window's active tab dragged onto the second window's drag bar.
  Drag(kActiveTabId + kStocksPage, 110, 205, kDragBarId + 1);
  ASSERT_EQ(Windows(), (Kinds{{2, 4}, {0, 1}}));
  EXPECT_EQ(ShownKind(*gInfoWindows[1]), kStocksPage);
  // One of several tabs dropped on its own window's page becomes its last tab.
  Click(10, 10, kInactiveTabId + kAssetsPage);
  Drag(kActiveTabId + kAssetsPage, 120, 260, kPageControlBase + 50 * kAssetsPage + 40);
  EXPECT_EQ(Windows(), (Kinds{{2, 4}, {1, 0}}));
  // A single-tab window onto another window's page: the two windows are merged, the rest renumbered.
  Drag(kActiveTabId + kMiniMapPage, 0, 0, kDragBarId + 1);
  ASSERT_EQ(Windows(), (Kinds{{4}, {1, 0, 2}}));
  Click(10, 10, kInactiveTabId + kNewsPage);
  Drag(kActiveTabId + kNewsPage, 130, 270, kPageControlBase + 50 * kMiniMapPage + 40);
  ASSERT_EQ(Windows(), (Kinds{{1, 0, 2, 4}}));
  EXPECT_EQ(gInfoWindows[0]->Index, 0);
  EXPECT_EQ(gInfoWindows[0]->DragBar->ControlId, kDragBarId);
  for (int32_t kind : {0, 1, 2, 4}) EXPECT_EQ(FindInfoWindowOfPage(kind), gInfoWindows[0]) << kind;
  // Its only other window gone, a single tab dropped on the board moves its window to the pointer.
  Drag(kActiveTabId + kNewsPage, 20, 300, 0);
  ASSERT_EQ(Windows(), (Kinds{{1, 0, 2}, {4}}));
  Drag(kActiveTabId + kNewsPage, 50, 320, 0);
  ASSERT_EQ(Windows(), (Kinds{{1, 0, 2}, {4}}));
  EXPECT_EQ(*gInfoWindows[1]->Task->XPointer, 50);
  EXPECT_EQ(*gInfoWindows[1]->Task->YPointer, 320);
  EXPECT_FALSE(gInfoShared.Drag.Dragging);
}

TEST_F(InfoWindowsTest, TheWindowsAreKeptInTheProfileAcrossARestart) {
  Drag(kActiveTabId + kAssetsPage, 60, 250, 0);
  ASSERT_EQ(Windows(), (Kinds{{1, 2, 4}, {0}}));
  SaveHudLayout();
  const sHudLayout saved = *gCurrentHudLayout;
  EXPECT_EQ(saved.Word[kLayoutWindowCount], 2);
  EXPECT_TRUE(fs::exists("Save/InfoSeat.pof") || fs::exists("Save/infoseat.pof"));
  // A restart: the options and profile read again, a new game's windows made from the layout.
  gCurrentHudLayout->SetDefaults(0);
  ASSERT_TRUE(gGameOptions.LoadProfile("InfoSeat"));
  SelectHudLayout();
  EXPECT_EQ(gCurrentHudLayout->Word, saved.Word);
  CloseInfoWindows();
  Step(0, 0, 0, false);
  Step(0, 0, 0, false);
  ASSERT_TRUE(gInfoWindows.empty());
  for (int32_t w = 0; w < gCurrentHudLayout->Word[kLayoutWindowCount]; ++w) {
    const int32_t* slot =
        &gCurrentHudLayout->Word[static_cast<size_t>(kLayoutFirstWindow + w * kLayoutWindowWords)];
    OpenInfoWindowAt(slot[0], slot[1], slot[2], slot + 3);
  }
  Step(0, 0, 0, false);
  EXPECT_EQ(Windows(), (Kinds{{1, 2, 4}, {0}}));
  EXPECT_EQ(*gInfoWindows[1]->Task->XPointer, 60);
  EXPECT_EQ(*gInfoWindows[1]->Task->YPointer, 250);
}

TEST_F(InfoWindowsTest, ALayoutCannotOpenAPageTwice) {
  const int32_t kinds[4] = {0, 9, 5, -1};
  OpenInfoWindowAt(10, 10, 4, kinds);
  EXPECT_EQ(Windows(), (Kinds{{0, 1, 2, 4}, {5}}));
  const int32_t again[2] = {1, 2};
  OpenInfoWindowAt(10, 10, 2, again);
  EXPECT_EQ(Windows(), (Kinds{{0, 1, 2, 4}, {5}})) << "a window without a page ends";
}

TEST_F(InfoWindowsTest, TheMiniMapPageShowsMarkersAndLooksAround) {
  cInfoWindow& window = *gInfoWindows[0];
  Click(500, 60, kInactiveTabId + kMiniMapPage);
  auto* page = static_cast<cMiniMapPage*>(gInfoShared.Holders[kMiniMapPage].Page);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(gInfoShared.MiniMap, nullptr);
  EXPECT_LE(page->Width, 170);
  EXPECT_LE(page->Height, 160);
  EXPECT_EQ(page->X0, (170 - page->Width) / 2 + 15);
  EXPECT_EQ(page->Y0, (160 - page->Height) / 2 + 47);
  // A marker per player at its scaled pixel position.
  const cGameWorld& world = *gGameWorld;
  size_t m = 0;
  for (const cPLAYER* p = world.Players.Head(); p; p = p->Next(), ++m) {
    ASSERT_LT(m, page->MarkerLayers.size());
    int32_t x = 0, y = 0;
    page->MarkerAt(p->PixelX, p->PixelY, &x, &y);
    EXPECT_EQ(page->MarkerLayers[m]->X, x);
    EXPECT_EQ(page->MarkerLayers[m]->Y, y);
    EXPECT_EQ(x,
              p->PixelX * page->Width / (static_cast<int32_t>(world.Scenario.MapWidth) * 80) + page->X0 + 6);
  }
  // Looking around with Shift and the button on the map moves the view; letting Shift go brings it back.
  keyboard_->KeyState[platform::kKeyLeftShift] = 0x80;
  const int32_t wx = *window.Task->XPointer, wy = *window.Task->YPointer;
  // The corner of the map away from the local character.
  const cPLAYER& local = *world.LocalPlayer;
  const bool right = local.PixelX < static_cast<int32_t>(world.Scenario.MapWidth) * 40;
  const bool bottom = local.PixelY < static_cast<int32_t>(world.Scenario.MapHeight) * 20;
  const int32_t lookX = wx + page->X0 + (right ? page->Width - 2 : 1);
  const int32_t lookY = wy + page->Y0 + (bottom ? page->Height - 2 : 1);
  Step(lookX, lookY, 0, true);
  EXPECT_TRUE(page->ViewMoved);
  EXPECT_TRUE(world.FreeScrollX != 0 || world.FreeScrollY != 0);
  EXPECT_FALSE(page->Hint->State & engine::kLayerHidden) << "the hint shows while Shift is held";
  keyboard_->KeyState[platform::kKeyLeftShift] = 0;
  Step(wx + 20, wy + 60, 0, false);
  EXPECT_EQ(world.FreeScrollX, 0);
  EXPECT_EQ(world.FreeScrollY, 0);
  EXPECT_TRUE(page->Hint->State & engine::kLayerHidden);
  // Not while a board target is being picked.
  gPlayDialogTasks[23] = list_->NewTask(engine::kTaskNoInput, nullptr, nullptr, nullptr, nullptr, nullptr);
  keyboard_->KeyState[platform::kKeyLeftShift] = 0x80;
  Step(lookX, lookY, 0, true);
  EXPECT_EQ(world.FreeScrollX, 0);
  EXPECT_EQ(world.FreeScrollY, 0);
  keyboard_->KeyState[platform::kKeyLeftShift] = 0;
  Step(wx + 20, wy + 60, 0, false);
  list_->DeleteTask(gPlayDialogTasks[23]);
  gPlayDialogTasks[23] = nullptr;
  // Closing the page while looking around returns the view as well.
  keyboard_->KeyState[platform::kKeyLeftShift] = 0x80;
  Step(lookX, lookY, 0, true);
  EXPECT_TRUE(page->ViewMoved);
  Click(500, 60, kInactiveTabId + kAssetsPage);
  keyboard_->KeyState[platform::kKeyLeftShift] = 0;
  EXPECT_EQ(gInfoShared.Holders[kMiniMapPage].Page, nullptr);
  EXPECT_EQ(world.FreeScrollX, 0);
  EXPECT_EQ(world.FreeScrollY, 0);
}

TEST_F(InfoWindowsTest, TheNewsTickerMoves48PixelsASecond) {
  Click(500, 60, kInactiveTabId + kNewsPage);
  auto* page = static_cast<cNewsPage*>(gInfoShared.Holders[kNewsPage].Page);
  ASSERT_NE(page, nullptr);
  const std::string text(30, 'N');
  ASSERT_NE(gStockHooks.ShowNews, nullptr);
  gStockHooks.ShowNews(1, 2, 1, text.c_str());
  for (int frame = 0; frame < 100 && page->State != 10; ++frame) Step(0, 0, 0, false);
  ASSERT_EQ(page->State, 10) << "intro played";
  EXPECT_EQ(page->StartX, 8 * 30);
  const uint32_t start = page->StartTime;
  struct Case {
    uint32_t after;
    int32_t x;
  };
  for (const Case& c : std::vector<Case>{{0, 240}, {1000, 192}, {2500, 120}, {5000, 0}}) {
    EXPECT_EQ(page->TickerX(start + c.after), c.x) << c.after;
  }
  // By the game clock: after 1.5 s of frames the ticker stands 72 pixels further left.
  const uint32_t now = gGameWorld->Now();
  for (int frame = 0; frame < 15; ++frame) Step(0, 0, 0, false, 100);
  EXPECT_EQ(page->Ticker->X, page->TickerX(gGameWorld->Now()));
  EXPECT_EQ(gGameWorld->Now() - now, 1500u);
  EXPECT_NEAR(page->TickerX(now) - page->Ticker->X, 72, 1);
  // Once it has left the page on the left the item ends.
  const int32_t width = page->TickerPicture ? static_cast<int32_t>(page->TickerPicture->Width) : 0;
  clock_->Advance(static_cast<uint32_t>((240 + width) * 1000 / 48 + 100));
  Step(0, 0, 0, false);
  EXPECT_FALSE(page->Pending);
  EXPECT_TRUE(page->Ticker->State & engine::kLayerHidden);
  // A news item while the page is closed is not shown later.
  Click(500, 60, kInactiveTabId + kAssetsPage);
  gStockHooks.ShowNews(0, 0, 0, "late");
  Click(500, 60, kInactiveTabId + kNewsPage);
  page = static_cast<cNewsPage*>(gInfoShared.Holders[kNewsPage].Page);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->Pending);
}

TEST_F(InfoWindowsTest, TheNewsAnimationsComeFromTheEditionsBank) {
  const fs::path data = fs::path(ZANDOR_BINARY_DIR) / "data";
  engine::cBANKREAD externBank((data / "PicData" / "Extern_PicBank.QRX").string().c_str());
  // The same bytes as the list of a bank's entry.
  const auto sameList = [](engine::cPICLINK* list, engine::cBANKREAD* bank, uint32_t entry) {
    engine::cPICLINK* want = FetchPictureList(bank, entry);
    const bool same = list && want && list->Size == want->Size && std::memcmp(list, want, want->Size) == 0;
    FreePictureList(&want);
    return same;
  };
  struct sCase {
    int32_t expansion, kind, group;
    engine::cBANKREAD* bank;
    uint32_t intro, loop;
  };
  const sCase cases[] = {
      {0, 1, 2, interface_.get(), 3 * 7 + 109, 3 * 7 + 108},
      {1, 1, 2, &externBank, 3 * (7 + 6), 3 * 7 + 17},
      {1, 7, 4, &externBank, 3 * (39 + 6), 3 * 39 + 17},
  };
  Click(500, 60, kInactiveTabId + kNewsPage);
  auto* page = static_cast<cNewsPage*>(gInfoShared.Holders[kNewsPage].Page);
  ASSERT_NE(page, nullptr);
  gExternBank = &externBank;
  for (const sCase& c : cases) {
    gGameWorld->Expansion = c.expansion;
    gStockHooks.ShowNews(c.kind, c.group, 0, "news");
    Step(0, 0, 0, false);
    EXPECT_TRUE(sameList(page->Intro, c.bank, c.intro)) << c.expansion << " " << c.kind;
    for (int frame = 0; frame < 100 && page->State != 10; ++frame) Step(0, 0, 0, false);
    EXPECT_TRUE(sameList(page->Loop, c.bank, c.loop)) << c.expansion << " " << c.kind;
  }
  gExternBank = nullptr;
}

TEST_F(InfoWindowsTest, TheQuoteBoardListsTheHoldings) {
  char row[200];
  FormatQuoteRow(row, "Acme", 1234, -50, 7, 8, 300, 99);
  EXPECT_STREQ(row, "Acme           12.34    -0.50        7        8      300     0.99");
  FormatQuoteRow(row, "Bolt", -205, 1999, 0, 0, 1, 100000);
  EXPECT_STREQ(row, "Bolt           -2.05    19.99        0        0        1  1000.00");
  cPLAYER* local = gGameWorld->LocalPlayer;
  ASSERT_NE(local, nullptr);
  ASSERT_GE(gGameWorld->StockCount(), 3);
  for (int32_t c = 0; c < 3; ++c) ASSERT_TRUE(local->AddStockHolding(c, 10u * (c + 1), 500));
  const int32_t before = gOpenDialogCount;
  OpenStockQuoteBoard(gInterfaceBank, -1);
  ASSERT_NE(gStockQuoteBoard, nullptr);
  EXPECT_EQ(gOpenDialogCount, before + 1);
  Step(0, 0, 0, false);
  int shown = 0;
  for (engine::cLAYER* layer : gStockQuoteBoard->Rows) shown += !(layer->State & engine::kLayerHidden);
  EXPECT_EQ(shown, 3) << "rows without a holding are hidden";
  EXPECT_EQ(gStockQuoteBoard->Range.Maximum, 0);
  Click(0, 0, 7000);
  Step(0, 0, 0, false);
  EXPECT_EQ(gStockQuoteBoard, nullptr);
  EXPECT_EQ(gOpenDialogCount, before);
}

TEST_F(InfoWindowsTest, HitTestsOfTheRowsAndTotals) {
  struct Case {
    int32_t x, y, rows, want;
  };
  for (const Case& c : std::vector<Case>{{11, 28, 8, 0},
                                         {190, 45, 8, 0},
                                         {10, 30, 8, -1},
                                         {191, 30, 8, -1},
                                         {50, 46, 8, -1},
                                         {50, 51, 8, 1},
                                         {50, 189, 8, 7},
                                         {50, 207, 8, -1},
                                         {50, 51, 2, 1},
                                         {50, 74, 2, -1}}) {
    EXPECT_EQ(AssetsRowAt(c.x, c.y, c.rows), c.want) << c.x << "," << c.y;
  }
  for (const Case& c : std::vector<Case>{{168, 28, 0, 0},
                                         {349, 46, 0, 0},
                                         {350, 30, 0, -1},
                                         {358, 30, 0, 1},
                                         {539, 30, 0, 1},
                                         {540, 30, 0, -1},
                                         {200, 27, 0, -1},
                                         {200, 47, 0, -1}}) {
    EXPECT_EQ(StockBoardTotalAt(c.x, c.y), c.want) << c.x << "," << c.y;
  }
  // Through the hooks, from the page's position.
  const engine::cTASK* page = gInfoWindows[0]->PageTask;
  mouse_->x = *page->XPointer + 20;
  mouse_->y = *page->YPointer + 28 + 23 * 2;
  EXPECT_EQ(gUiHooks.AssetsPageRowAtPointer(), 2);
  EXPECT_EQ(gUiHooks.StockPageRowAtPointer(), -1) << "the stocks page is not shown";
  EXPECT_EQ(gUiHooks.StockBoardTotalAtPointer(), -1);
}

}  // namespace
}  // namespace client::test
