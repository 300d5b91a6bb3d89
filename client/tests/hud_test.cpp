// The HUD on a started local game: its panels opened once with the focus on the status bar, Tab's focus
// order, the grave key hiding and showing the panels, the hot keys' refusals, the keys ignored while a
// dialog is open, the command panel's card choice and move request, the move indicator and the watchdog,
// the status bar's rolling cash, icons, clock, mates, hot areas and the board following it; and a monkey of
// random keys and clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board_start_fixture.h"
#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/core/game_options.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/bank_dialog.h"
#include "client/dialogs/build_dialog.h"
#include "client/dialogs/dialog_hooks.h"
#include "client/dialogs/event_dialogs.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/shop_dialog.h"
#include "client/hud/chat_panel.h"
#include "client/hud/command_panel.h"
#include "client/hud/gift_menu.h"
#include "client/hud/help_viewer.h"
#include "client/hud/hud_keys.h"
#include "client/hud/hud_manager.h"
#include "client/hud/hud_panel_hooks.h"
#include "client/hud/interface_hooks.h"
#include "client/hud/player_detail.h"
#include "client/hud/status_bar.h"
#include "client/hud/system_menu.h"
#include "client/info/info_window.h"
#include "client/info/notice_panel.h"
#include "client/net/game_core_hooks.h"
#include "client/panels/card_panel.h"
#include "client/panels/skill_dialog.h"
#include "client/play/board_task.h"
#include "client/players/event_kinds.h"
#include "client/players/player.h"
#include "client/stock/stock_panel.h"
#include "client/tests/sample_files.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/popup_note.h"
#include "client/ui/screen_pattern.h"
#include "client/world/character_events.h"
#include "client/world/game_world.h"
#include "engine/banks/bank_read.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/protocol/board_order_codes.h"
#include "platform/key_numbers.h"
#include "platform/window.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

class HudTest : public cBoardStartTest {
 protected:
  void SetUp() override {
    cBoardStartTest::SetUp();
    const fs::path data = fs::path(ZANDOR_BINARY_DIR) / "data";
    interface_ =
        std::make_unique<engine::cBANKREAD>((data / "PicData" / "Interface_PicBank.QRX").string().c_str());
    gInterfaceBank = interface_.get();
    // The banks of the panels the hot keys and buttons open.
    caculator_ = std::make_unique<engine::cBANKREAD>((data / "PicData" / "Caculator.qrx").string().c_str());
    gCaculatorBank = caculator_.get();
    rezado_ = std::make_unique<engine::cBANKREAD>((data / "PicData" / "RezadoZarivo.qrx").string().c_str());
    gRezadoZarivoBank = rezado_.get();
    std::string error;
    window_ = platform::Window::Create("keys", 32, 32, &error);
    ASSERT_TRUE(window_) << error;
    keyboard_ = std::make_unique<engine::cKEYBOARD>();
    ASSERT_TRUE(StartLocalGame(7000));
    list_->Frame();
    ASSERT_NE(gHudManager, nullptr);
    local_ = gGameWorld->LocalPlayer;
    ASSERT_NE(local_, nullptr);
  }
  void TearDown() override {
    gOpenDialogCount = 0;
    keyboard_.reset();
    window_.reset();
    cBoardStartTest::TearDown();
    gInterfaceBank = nullptr;
    interface_.reset();
    gCaculatorBank = nullptr;
    caculator_.reset();
    gRezadoZarivoBank = nullptr;
    rezado_.reset();
  }
  // A key goes down; the HUD's frame reads it. Returns the clicks it played.
  int Press(uint32_t key) {
    keyboard_->KeyState[key] = 0x80;
    keyboard_->LastKey = 1;
    return ReadHudKeys(*gHudManager);
  }
  // The panels the focus moves between beside the bars and the sub-menu: information windows of a page each
  // in place of the layout's, and the chat panel open or closed.
  void FocusPanels(int32_t windows, bool chat) {
    CloseInfoWindows();
    CloseChatPanel();
    list_->Frame();
    for (int32_t w = 0; w < windows; ++w) {
      const int32_t kinds[1] = {w};
      OpenInfoWindowAt(40 * w, 100, 1, kinds);
    }
    if (chat) OpenChatPanel();
    list_->Frame();
    gHudManager->FocusPanel(0, kFocusStatusBar, -1);
  }
  // The panels of the hot keys that are open.
  static std::set<std::string> OpenPanels() {
    std::set<std::string> open;
    if (CurrentCardPanel()) open.insert("cards");
    if (CurrentSkillDialog()) open.insert("skills");
    if (CurrentGiftMenu()) open.insert("gifts");
    if (CurrentStockPanel()) open.insert("stocks");
    if (gChatPanel) open.insert("chat");
    if (CurrentHelpViewer()) open.insert("help");
    if (gPlayerDetail) open.insert("detail");
    return open;
  }
  void CloseNotes() {
    for (engine::cTASK* task = list_->BackTask; task; task = task->TowardFront) {
      if (PopupNoteOf(task)) CloseScreenTask(task);
    }
  }
  void CloseOpenPanels() {
    CloseAllPlayDialogs();
    CloseHudPanels();
    CloseStockPanel();
    list_->Frame();
  }
  // The focus as kind, or 10 + the window for an information window.
  static int32_t Focus() { return gFocusKind == kFocusInfoWindow ? 10 + gFocusWindow : gFocusKind; }

  std::unique_ptr<engine::cBANKREAD> interface_;
  std::unique_ptr<engine::cBANKREAD> caculator_;
  std::unique_ptr<engine::cBANKREAD> rezado_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<engine::cKEYBOARD> keyboard_;
  cPLAYER* local_ = nullptr;
};

bool Shown(const engine::cLAYER* layer) {
  return layer && !(layer->State & engine::kLayerHidden);
}

TEST_F(HudTest, TheHudOpensItsPanelsOnceWithTheFocusOnTheStatusBar) {
  ASSERT_NE(gStatusBar, nullptr);
  ASSERT_NE(gCommandPanel, nullptr);
  ASSERT_NE(gMoveIndicator, nullptr);
  EXPECT_EQ(gFocusKind, kFocusStatusBar);
  EXPECT_TRUE(Shown(gStatusBar->Highlight));
  EXPECT_FALSE(Shown(gCommandPanel->Highlight));
  // The default layout at 640 x 480: the bar at the top, the panel at (440, 270); the HUD behind the board.
  EXPECT_EQ(*gStatusBarTask->XPointer, 0);
  EXPECT_EQ(*gCommandPanelTask->XPointer, 440);
  EXPECT_EQ(*gCommandPanelTask->YPointer, 270);
  EXPECT_EQ(gBoardTask->TowardBack, gHudTask);
  // The openers do nothing more while their panels are open.
  cStatusBar* bar = gStatusBar;
  cCommandPanel* panel = gCommandPanel;
  cInterfaceManager::OpenStatusBar();
  cInterfaceManager::OpenCommandPanel();
  OpenHud();
  EXPECT_EQ(gStatusBar, bar);
  EXPECT_EQ(gCommandPanel, panel);
  // The panel shows the local character's move cards once they are dealt.
  local_->Block.StepSlots[0] = 3, local_->Block.StepSlots[1] = 5, local_->Block.StepSlots[2] = 14;
  list_->Frame();
  EXPECT_EQ(gCommandPanel->Values, (std::array<int32_t, 3>{3, 5, 14}));
  for (engine::cLAYER* card : gCommandPanel->CardLayers) EXPECT_TRUE(Shown(card));
  // The game's start gives every player's clock word the start of the game clock.
  ASSERT_NE(gGameCoreHooks.SetPlayerClocks, nullptr);
  gGameCoreHooks.SetPlayerClocks(12345);
  for (cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) EXPECT_EQ(p->Walk.StaminaTick, 12345u);
}

TEST_F(HudTest, TheNoticeLinesAreDrawnOverTheSystemMenu) {
  // At 640 x 480 the menu's strip lies over the newest notice line (y 460).
  ASSERT_NE(gNoticePanelTask, nullptr);
  ASSERT_NE(SystemMenuTask(), nullptr);
  bool inFront = false;
  for (engine::cTASK* t = SystemMenuTask()->TowardFront; t; t = t->TowardFront)
    inFront = inFront || t == gNoticePanelTask;
  EXPECT_TRUE(inFront);
}

TEST_F(HudTest, TabMovesTheFocusInItsOrderBothWays) {
  FocusPanels(2, true);
  // Status bar, windows 0 and 1, command panel, sub-menu, chat, round again.
  std::vector<int32_t> forwards;
  for (int i = 0; i < 6; ++i) {
    gHudManager->CycleFocus(false);
    forwards.push_back(Focus());
  }
  EXPECT_EQ(forwards, (std::vector<int32_t>{10, 11, 2, 3, 4, 0}));
  std::vector<int32_t> backwards;
  for (int i = 0; i < 6; ++i) {
    gHudManager->CycleFocus(true);
    backwards.push_back(Focus());
  }
  EXPECT_EQ(backwards, (std::vector<int32_t>{4, 3, 2, 11, 10, 0}));
  // Only the focused panel's highlight shows.
  EXPECT_TRUE(Shown(gStatusBar->Highlight));
  EXPECT_FALSE(Shown(gCommandPanel->Highlight));
}

TEST_F(HudTest, AClickFocusesThePanelOfItsControlsRange) {
  struct sCase {
    int32_t control, kind, index;
  };
  const sCase kCases[] = {{0, kFocusStatusBar, -1},
                          {40, kFocusStatusBar, -1},
                          {49, kFocusStatusBar, -1},
                          {50, -1, -1},
                          {110, -1, -1},
                          {143, kFocusInfoWindow, -1},
                          {150, kFocusInfoWindow, 0},
                          {249, kFocusInfoWindow, 1},
                          {499, kFocusInfoWindow, 6},
                          {500, kFocusChatPanel, -1},
                          {930, kFocusCommandPanel, -1},
                          {950, kFocusSubMenu, -1},
                          {1000, -1, -1},
                          {1920, kFocusAuctionList, -1},
                          {-1, -1, -1}};
  for (const sCase& c : kCases) {
    int32_t index = 99;
    EXPECT_EQ(FocusKindOfControl(c.control, &index), c.kind) << c.control;
    EXPECT_EQ(index, c.index) << c.control;
  }
  // A tab's page names no window here: the focus stays.
  EXPECT_EQ(gHudManager->FocusPanel(143, kFocusInfoWindow, -1), nullptr);
  EXPECT_EQ(gFocusKind, kFocusStatusBar);
  gHudManager->FocusPanel(0, kFocusCommandPanel, -1);
  EXPECT_EQ(gFocusKind, kFocusCommandPanel);
  EXPECT_TRUE(Shown(gCommandPanel->Highlight));
  EXPECT_FALSE(Shown(gStatusBar->Highlight));
  // The chat panel takes the focus only while it is open.
  EXPECT_EQ(gHudManager->FocusPanel(500, kFocusChatPanel, -1), nullptr);
  EXPECT_EQ(gFocusKind, kFocusCommandPanel);
}

TEST_F(HudTest, TabFromTheSubMenuWithoutChatOrAuctionsGoesToTheStatusBar) {
  FocusPanels(0, false);
  gHudManager->FocusPanel(0, kFocusSubMenu, -1);
  EXPECT_EQ(Press(platform::kKeyTab), 1);
  EXPECT_EQ(gFocusKind, kFocusStatusBar);
  // With the auction list open the step to it leaves the focus where it is.
  gHudManager->FocusPanel(0, kFocusSubMenu, -1);
  engine::cTASK* auctions = list_->NewTask(engine::kTaskNoInput, nullptr, nullptr, nullptr, nullptr, nullptr);
  gPlayDialogTasks[18] = auctions;
  gHudManager->CycleFocus(false);
  EXPECT_EQ(gFocusKind, kFocusSubMenu);
  // And Tab does nothing while a play dialog is open.
  Press(platform::kKeyTab);
  EXPECT_EQ(gFocusKind, kFocusSubMenu);
  gPlayDialogTasks[18] = nullptr;
}

TEST_F(HudTest, TheGraveKeyHidesThePanelsAndShowsThemAgain) {
  EXPECT_EQ(Press(platform::kKeyGrave), 1);
  EXPECT_TRUE(gStatusBarTask->Flags & engine::kTaskHidden);
  EXPECT_TRUE(gCommandPanelTask->Flags & engine::kTaskHidden);
  EXPECT_TRUE(StatusBarHidden());
  Press(platform::kKeyGrave);
  EXPECT_FALSE(gStatusBarTask->Flags & engine::kTaskHidden);
  EXPECT_FALSE(gCommandPanelTask->Flags & engine::kTaskHidden);
  // Not while a board target is picked.
  gPlayDialogTasks[23] = list_->NewTask(engine::kTaskNoInput, nullptr, nullptr, nullptr, nullptr, nullptr);
  Press(platform::kKeyGrave);
  EXPECT_FALSE(gStatusBarTask->Flags & engine::kTaskHidden);
  gPlayDialogTasks[23] = nullptr;
}

TEST_F(HudTest, KeysThatNeedAReadyCharacterRefuseInTheHospital) {
  struct sCase {
    uint32_t key;
    const char* panel;
    int readyClicks, hospitalClicks;
    bool opensInHospital;
  };
  const sCase kCases[] = {
      {platform::kKeyLetterC, "cards", 1, 1, false}, {platform::kKeyLetterK, "skills", 1, 0, false},
      {platform::kKeyLetterG, "gifts", 1, 0, false}, {platform::kKeyLetterW, "stocks", 1, 1, true},
      {platform::kKeyLetterT, "chat", 1, 1, true},   {platform::kKeyLetterH, "help", 1, 1, true},
      {platform::kKeyLetterF, "detail", 1, 1, true}};
  gGameWorld->Scenario.StockMarketEnabled = 1;
  gGameWorld->MarketClosed = 0;
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.panel);
    for (const bool hospital : {false, true}) {
      CloseOpenPanels();
      local_->Block.Condition = hospital ? localserver::kConditionHospital : localserver::kConditionNone;
      ASSERT_EQ(local_->IsReadyToAct(), !hospital);
      EXPECT_EQ(Press(c.key), hospital ? c.hospitalClicks : c.readyClicks);
      // Only the panels that do not ask for readiness open in the hospital.
      const bool opens = !hospital || c.opensInHospital;
      EXPECT_EQ(OpenPanels(), opens ? std::set<std::string>{c.panel} : std::set<std::string>{})
          << (hospital ? "in the hospital" : "ready");
    }
  }
}

TEST_F(HudTest, TheCommandPanelsButtonsOpenTheirPanels) {
  gGameWorld->Scenario.StockMarketEnabled = 1;
  gGameWorld->MarketClosed = 0;
  const std::pair<uint32_t, const char*> kButtons[] = {{kCardPanelButtonId, "cards"},
                                                       {kSkillButtonId, "skills"},
                                                       {kStockButtonId, "stocks"},
                                                       {kChatButtonId, "chat"}};
  for (const auto& [button, panel] : kButtons) {
    CloseOpenPanels();
    gCommandPanelTask->Events = engine::kTaskClick;
    gCommandPanelTask->ClickId = button;
    RunCommandPanel(gCommandPanelTask);
    gCommandPanelTask->Events = 0;
    EXPECT_EQ(OpenPanels(), std::set<std::string>{panel}) << panel;
  }
}

// The chat panel's close gives the focus back to the command panel; when the task list ends every task, the
// command panel still ends with it.
TEST_F(HudTest, TheListEndingWithTheChatFocusedEndsEveryPanel) {
  OpenChatPanel();
  ASSERT_EQ(gFocusKind, kFocusChatPanel);
  list_.reset();
  EXPECT_EQ(gChatPanel, nullptr);
  EXPECT_EQ(gCommandPanel, nullptr);
  EXPECT_EQ(gStatusBar, nullptr);
}

TEST_F(HudTest, PausesOnlyOnTheLocalServer) {
  const size_t before = sent_.size();
  gTransportMode = kTransportLan;
  EXPECT_EQ(Press(platform::kKeyLetterP), 0);
  EXPECT_EQ(sent_.size(), before);
  gTransportMode = kTransportLocal;
  Press(platform::kKeyLetterP);
  ASSERT_EQ(sent_.size(), before + 1);
  EXPECT_EQ(sent_.back().Kind, 23);
}

TEST_F(HudTest, KeysAreIgnoredWhileADialogIsOpenOrWithAModifier) {
  gOpenDialogCount = 1;
  EXPECT_EQ(Press(platform::kKeyTab), 0);
  EXPECT_EQ(Press(platform::kKeyGrave), 0);
  EXPECT_EQ(gFocusKind, kFocusStatusBar);
  EXPECT_FALSE(gStatusBarTask->Flags & engine::kTaskHidden);
  gOpenDialogCount = 0;
  keyboard_->KeyState[platform::kKeyLeftControl] = 0x80;
  EXPECT_EQ(Press(platform::kKeyGrave), 0);
  keyboard_->KeyState[platform::kKeyLeftControl] = 0;
  // Without a key gone down since the last frame a held key does nothing.
  keyboard_->KeyState[platform::kKeyGrave] = 0x80;
  keyboard_->LastKey = 0;
  EXPECT_EQ(ReadHudKeys(*gHudManager), 0);
  EXPECT_FALSE(gStatusBarTask->Flags & engine::kTaskHidden);
}

TEST_F(HudTest, CardChoiceFollowsTheAllowanceAndTheCardsPlayedAlone) {
  struct sCase {
    const char* name;
    std::array<int32_t, 3> cards;
    int32_t most;
    std::vector<int> toggles;
    std::array<int32_t, 3> selected;
  };
  const sCase kCases[] = {
      {"a second card when one may be played", {3, 5, 7}, 1, {0, 1}, {0, 1, 0}},
      {"three on a car", {3, 5, 7}, 3, {0, 1, 2}, {1, 1, 1}},
      {"a third past two takes the last one's place", {3, 5, 7}, 2, {0, 1, 2}, {1, 0, 1}},
      {"a direct card alone", {3, 10, 7}, 3, {0, 2, 1}, {0, 1, 0}},
      {"a card after a fate card", {14, 3, 5}, 3, {0, 1}, {0, 1, 0}},
      {"deselected again", {3, 5, 7}, 3, {0, 1, 1}, {1, 0, 0}},
      {"no card in the slot", {3, -1, 7}, 3, {1}, {0, 0, 0}},
  };
  cCommandPanel& panel = *gCommandPanel;
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    panel.SetCards(c.cards[0], c.cards[1], c.cards[2]);
    panel.MostSelectable = c.most;
    for (int i : c.toggles) panel.ToggleCard(i, false);
    EXPECT_EQ(panel.Selected, c.selected);
    int32_t count = 0;
    for (size_t i = 0; i < 3; ++i) {
      count += c.selected[i];
      if (c.cards[i] >= 0) {
        EXPECT_EQ(panel.CardLayers[i]->Y, c.selected[i] ? 12 : 21);
      }
    }
    EXPECT_EQ(panel.SelectedCount, count);
  }
}

TEST_F(HudTest, GoWithNothingSelectedPlaysTheFirstCardAndWaits) {
  cCommandPanel& panel = *gCommandPanel;
  panel.SetCards(4, 6, 8);
  const size_t before = sent_.size();
  panel.Go();
  ASSERT_EQ(sent_.size(), before + 1);
  const sSent& command = sent_.back();
  EXPECT_EQ(command.Kind, 19);
  ASSERT_EQ(command.Bytes.size(), 19u);
  // The pixel position, the step count, then 0, seat + 10, 10 and the cards (255 for none).
  EXPECT_EQ(command.Bytes[8] | command.Bytes[9] << 8, local_->PixelX & 0xFFFF);
  EXPECT_EQ(command.Bytes[10] | command.Bytes[11] << 8, local_->PixelY & 0xFFFF);
  EXPECT_EQ((std::vector<uint8_t>(command.Bytes.begin() + 13, command.Bytes.end())),
            (std::vector<uint8_t>{0, static_cast<uint8_t>(local_->Seat + 10), 10, 4, 255, 255}));
  EXPECT_EQ(panel.Selected, (std::array<int32_t, 3>{1, 0, 0}));
  EXPECT_EQ(panel.TakesInput, 0);
  EXPECT_EQ(gMoveIndicator->Waiting, 1);
  // Space does not send a second move while the panel waits.
  keyboard_->KeyState[platform::kKeySpace] = 0x80;
  RunCommandPanel(gCommandPanelTask);
  EXPECT_EQ(sent_.size(), before + 1);
}

TEST_F(HudTest, TheIndicatorBlinksThePlayedCardsAndHandsThemBack) {
  cCommandPanel& panel = *gCommandPanel;
  panel.SetCards(4, 6, 8);
  panel.MostSelectable = 2;
  panel.ToggleCard(0, false);
  panel.ToggleCard(2, false);
  panel.Go();
  const size_t before = sent_.size();
  local_->Walk.PoseRefresh = 1;
  local_->Walk.Duration = 1000;
  RunMoveIndicator();
  EXPECT_EQ(gMoveIndicator->State, cMoveIndicator::kBlinking);
  EXPECT_TRUE(LocalPlayBusy());
  int blinksSeen = 0;
  for (int step = 0; step < 20 && gMoveIndicator->State == cMoveIndicator::kBlinking; ++step) {
    clock_->Advance(201);
    RunMoveIndicator();
    blinksSeen += !Shown(panel.CardLayers[0]);
  }
  EXPECT_EQ(gMoveIndicator->State, cMoveIndicator::kDone);
  EXPECT_EQ(blinksSeen, 3);
  ASSERT_EQ(sent_.size(), before + 1);
  EXPECT_EQ(sent_.back().Kind, 7);
  EXPECT_EQ(sent_.back().Bytes,
            (std::vector<uint8_t>{0, 0, 0, static_cast<uint8_t>(local_->Seat), 4, 255, 8}));
  // The server's answer: the panel takes input again with its cards.
  local_->Walk.PoseRefresh = 2;
  RunMoveIndicator();
  EXPECT_EQ(panel.TakesInput, 1);
  EXPECT_EQ(gMoveIndicator->Waiting, 0);
  EXPECT_FALSE(LocalPlayBusy());
}

TEST_F(HudTest, TheWatchdogGivesThePanelBackWhenNoAnswerCame) {
  gCommandPanel->SetCards(4, 6, 8);
  gCommandPanel->Go();
  for (int frame = 0; frame < 100; ++frame) RunHud();
  EXPECT_EQ(gCommandPanel->TakesInput, 0);
  RunHud();
  EXPECT_EQ(gCommandPanel->TakesInput, 1);
}

TEST_F(HudTest, TheStockButtonIsMissingWithoutAStockMarket) {
  gGameWorld->Scenario.StockMarketEnabled = 0;
  gCommandPanel->SetMode(1);
  EXPECT_FALSE(Shown(gCommandPanel->ToolButtons[2]));
  EXPECT_TRUE(Shown(gCommandPanel->ToolButtons[3]));
  gGameWorld->Scenario.StockMarketEnabled = 1;
  gCommandPanel->SetMode(1);
  EXPECT_TRUE(Shown(gCommandPanel->ToolButtons[2]));
  // While walking only the stock and chat buttons stay.
  gCommandPanel->SetMode(0);
  EXPECT_FALSE(Shown(gCommandPanel->GoButton));
  EXPECT_FALSE(Shown(gCommandPanel->ToolButtons[0]));
  EXPECT_TRUE(Shown(gCommandPanel->ToolButtons[3]));
}

TEST_F(HudTest, CashRollsToItsNewValueInTenFrames) {
  local_->Block.Cash = 1000;
  for (int frame = 0; frame < 12; ++frame) gStatusBar->Update();
  ASSERT_STREQ(gStatusBar->Cash.GetText(), "        1,000");
  local_->Block.Cash = 2000;
  std::vector<int64_t> shown;
  for (int frame = 0; frame < 11; ++frame) {
    gStatusBar->Update();
    shown.push_back(gStatusBar->CashRoll.Shown);
  }
  EXPECT_EQ(shown, (std::vector<int64_t>{1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000}));
  EXPECT_STREQ(gStatusBar->Cash.GetText(), "        2,000");
  // A change during the roll starts again from the value shown.
  local_->Block.Cash = 3000;
  for (int frame = 0; frame < 3; ++frame) gStatusBar->Update();
  local_->Block.Cash = 2200;
  gStatusBar->Update();
  EXPECT_EQ(gStatusBar->CashRoll.Step, (2200 - 2200) / 10);
  EXPECT_EQ(gStatusBar->CashRoll.Shown, 2200);
}

TEST_F(HudTest, StatusBarIconsClockMatesAndHotAreas) {
  cGameWorld& world = *gGameWorld;
  local_->Block.Condition = localserver::kConditionHospital;
  local_->Block.God = 1;
  local_->Block.Follower = -1;
  local_->Block.OwnTeam = -1;
  local_->Block.Status128 = 0;
  local_->Block.InsuranceEnd = static_cast<int32_t>(world.Now() + 60000);
  world.TimeLimitEnd = 0;
  gStatusBar->Update();
  std::vector<int32_t> xs;
  for (engine::cLAYER* icon : gStatusBar->IconLayers) {
    if (Shown(icon)) xs.push_back(icon->X);
  }
  EXPECT_EQ(xs, (std::vector<int32_t>{340, 360, 380}));
  EXPECT_STREQ(gStatusBar->ClockBuffer, "--:--:--");
  // Every other seat on another team: no mates.
  for (cPLAYER* p : world.SeatPlayers) {
    if (p && p != local_) p->Block.Team = local_->Block.Team + 1;
  }
  gStatusBar->Update();
  for (engine::cLAYER* mate : gStatusBar->MatePortraits) EXPECT_FALSE(Shown(mate));
  // A mate on the same team shows with its name.
  cPLAYER* mate = world.SeatPlayers[2];
  ASSERT_NE(mate, nullptr);
  mate->Block.Team = local_->Block.Team;
  gStatusBar->Update();
  EXPECT_TRUE(Shown(gStatusBar->MatePortraits[0]));
  EXPECT_STREQ(gStatusBar->MatePortraits[0]->Caption, mate->Name);
  EXPECT_FALSE(Shown(gStatusBar->MatePortraits[1]));
  struct sPoint {
    int32_t x, y, area;
  };
  for (const sPoint& p : {sPoint{91, 29, 0}, sPoint{162, 46, 0}, sPoint{163, 29, -1}, sPoint{200, 10, 1},
                          sPoint{320, 6, 3}, sPoint{637, 46, 10}, sPoint{638, 29, -1}, sPoint{0, 0, -1}}) {
    EXPECT_EQ(StatusBarAreaAt(p.x, p.y), p.area) << p.x << "," << p.y;
  }
  EXPECT_EQ(StateIconX(6, 5), 400);
  EXPECT_EQ(StateIconX(4, 3), 397);
}

TEST_F(HudTest, DraggingTheStatusBarMovesTheBoardView) {
  *gStatusBarTask->XPointer = 30;
  *gStatusBarTask->YPointer = 12;
  gStatusBar->Update();
  EXPECT_EQ(*gBoardTask->XPointer, 30);
  EXPECT_EQ(*gBoardTask->YPointer, 12);
}

TEST_F(HudTest, TheEndOfTheGameStoresTheLayoutAndClosesThePanels) {
  *gCommandPanelTask->XPointer = 400;
  SaveHudLayout();
  EXPECT_EQ(gCurrentHudLayout->Word[kLayoutCommandPanelX], 400);
  // The layout's one information window, with its four tabs.
  EXPECT_EQ(gCurrentHudLayout->Word[kLayoutWindowCount], 1);
  EXPECT_EQ(gCurrentHudLayout->Word[kLayoutFirstWindow + 2], 4);
  CloseAllGamePanels();
  list_->Frame();
  EXPECT_TRUE(gInfoWindows.empty());
  EXPECT_EQ(gStatusBar, nullptr);
  EXPECT_EQ(gCommandPanel, nullptr);
  EXPECT_EQ(gMoveIndicator, nullptr);
  EXPECT_EQ(gHudManager, nullptr);
  EXPECT_EQ(gFocusKind, kFocusNone);
}

// Random keys and clicks on the running game: no sanitizer report, the open-dialog count never negative,
// each panel open at most once, the task count bounded. ZANDOR_MONKEY_FRAMES runs it longer.
TEST_F(HudTest, MonkeyOfKeysAndClicks) {
  const char* frames = std::getenv("ZANDOR_MONKEY_FRAMES");
  const int count = frames ? std::atoi(frames) : 1500;
  const uint32_t keys[] = {platform::kKeyTab,       platform::kKeyGrave,       platform::kKeyLetterC,
                           platform::kKeyLetterK,   platform::kKeyLetterW,     platform::kKeyLetterT,
                           platform::kKeyLetterH,   platform::kKeyLetterS,     platform::kKeyLetterG,
                           platform::kKeyLetterF,   platform::kKeyLetterR,     platform::kKeyLetterX,
                           platform::kKeyLetterP,   platform::kKeySpace,       platform::kKeyNavDelete,
                           platform::kKeyNavEnd,    platform::kKeyNavPageDown, platform::kKeyArrowUp,
                           platform::kKeyArrowLeft, platform::kKeyArrowRight,  platform::kKeyFunction1};
  const uint32_t controls[] = {
      kGoButtonId,  kCardPanelButtonId, kSkillButtonId,   kStockButtonId, kChatButtonId,
      kFirstCardId, kFirstCardId + 1,   kFirstCardId + 2, 6040,           6110};
  size_t tasks = 0;
  for (engine::cTASK* t = list_->FrontTask; t; t = t->TowardBack) ++tasks;
  std::mt19937 random(12345);
  const auto below = [&random](size_t n) { return static_cast<uint32_t>(random() % n); };
  for (int frame = 0; frame < count; ++frame) {
    const uint32_t key = keys[below(std::size(keys))];
    keyboard_->KeyState[key] = 0x80;
    keyboard_->LastKey = 1;
    if (below(4) == 0) {
      gCommandPanelTask->Events = engine::kTaskClick;
      gCommandPanelTask->ClickId = controls[below(std::size(controls))];
      RunCommandPanel(gCommandPanelTask);
      gCommandPanelTask->Events = 0;
    }
    if (below(50) == 0) local_->Block.StepSlots[below(3)] = static_cast<int32_t>(below(15));
    clock_->Advance(33);
    list_->Frame();
    ASSERT_GE(gOpenDialogCount, 0) << "frame " << frame;
    size_t now = 0, notes = 0;
    int bars = 0, panels = 0;
    for (engine::cTASK* t = list_->FrontTask; t; t = t->TowardBack) {
      ++now;
      notes += PopupNoteOf(t) != nullptr;
      bars += t == gStatusBarTask;
      panels += t == gCommandPanelTask;
    }
    ASSERT_EQ(bars, 1);
    ASSERT_EQ(panels, 1);
    // Beside the play messages' notes, the panels the keys open once each.
    ASSERT_LE(now, tasks + 4 + OpenPanels().size() + notes) << "frame " << frame;
  }
  // S opens the options panel, which no key of the monkey closes, nor help, the player detail or the chat.
  CloseSystemPanels();
  CloseHudPanels();
  // The play dialogs the last keys left open (the bulletin board's windows, the card and stock panels) and
  // the play messages' notes close and count down.
  CloseAllPlayDialogs();
  CloseNotes();
  list_->Frame();
  EXPECT_EQ(gOpenDialogCount, 0);
}

// The monkey with the board's event dialogs reachable: now and then a prompt on the local character's list
// opens its dialog (also while another one is open), and the keys and clicks reach the open dialogs too:
// Enter, Esc, Space, the arrows, the right button's cancel and clicks on the dialogs' controls. No sanitizer
// report, the open-dialog count never negative and back to 0, each dialog and panel open at most once, the
// task count bounded. ZANDOR_MONKEY_FRAMES runs it longer.
TEST_F(HudTest, MonkeyReachesTheEventDialogs) {
  const char* frames = std::getenv("ZANDOR_MONKEY_FRAMES");
  const int count = frames ? std::atoi(frames) : 1500;
  const uint32_t keys[] = {platform::kKeyTab,
                           platform::kKeyGrave,
                           platform::kKeyLetterC,
                           platform::kKeyLetterK,
                           platform::kKeyLetterW,
                           platform::kKeySpace,
                           platform::kKeyNavDelete,
                           platform::kKeyNavEnd,
                           platform::kKeyArrowUp,
                           platform::kKeyArrowDown,
                           platform::kKeyArrowLeft,
                           platform::kKeyArrowRight,
                           platform::kKeyEnter,
                           platform::kKeyEscape,
                           0x02,
                           0x05,
                           0x0E,
                           0x15,
                           0x31,
                           platform::kKeyLetterP};
  // The prompts of the character events that open dialogs (28 and 34 open none).
  const uint8_t prompts[] = {20, 28, 29, 30, 32, 33, 34, 35, 36, 37};
  // The dialogs' controls: build, magic house, jail and hospital, insurance, bank and pad, shop.
  const uint32_t controls[] = {7500, 7501, 7502, 7510, 7511, 7600, 7601, 7602, 7650, 7653, 7671, 7700,
                               7703, 7720, 7800, 1001, 1002, 1010, 1015, 1020, 1030, 2000, 2010, 2020};
  int32_t lot = -1;
  for (int32_t i = 0; i < static_cast<int32_t>(gGameWorld->Map->Objects.size()) && lot < 0; ++i) {
    if (LotAt(i)) lot = i;
  }
  ASSERT_GE(lot, 0) << "a lot on the sample board";
  const auto dialogTasks = [] {
    const cBuildDialog* build = CurrentBuildDialog();
    const cShopDialog* shop = CurrentShopDialog();
    return std::vector<engine::cTASK*>{
        build ? build->Task : nullptr, shop ? shop->Task : nullptr, BankDialogTask(),
        LotteryDialogTask(),           MagicHouseDialogTask(),      JailDialogTask(),
        HospitalDialogTask(),          PointsRollDialogTask(),      InsuranceDialogTask(),
        RandomInsuranceDialogTask()};
  };
  size_t tasks = 0;
  for (engine::cTASK* t = list_->FrontTask; t; t = t->TowardBack) ++tasks;
  std::mt19937 random(54321);
  const auto below = [&random](size_t n) { return static_cast<uint32_t>(random() % n); };
  std::map<uint8_t, int> opened;
  int maxOpen = 0;
  for (int frame = 0; frame < count; ++frame) {
    const uint32_t key = keys[below(std::size(keys))];
    keyboard_->KeyState[key] = 0x80;
    keyboard_->LastKey = 1;
    if (below(20) == 0) {
      sCharacterEvent node{};
      node.Kind = prompts[below(std::size(prompts))];
      node.C = lot;
      const int before = gOpenDialogCount;
      PlayEventKind(*local_, node);
      opened[node.Kind] += gOpenDialogCount > before;
    }
    if (below(50) == 0) OpenPointsRollDialog(static_cast<int32_t>(below(7)));
    if (below(3) == 0) {
      std::vector<engine::cTASK*> open;
      for (engine::cTASK* task : dialogTasks()) {
        if (task && task->Run) open.push_back(task);
      }
      if (!open.empty()) {
        engine::cTASK* task = open[below(open.size())];
        task->Events = below(8) == 0 ? engine::kTaskCancel : engine::kTaskClick | engine::kTaskPress;
        task->ClickId = task->PressId = controls[below(std::size(controls))];
        task->Run(task);
        task->Events = 0;
      }
    }
    if (below(4) == 0) {
      gCommandPanelTask->Events = engine::kTaskClick;
      gCommandPanelTask->ClickId = kGoButtonId;
      RunCommandPanel(gCommandPanelTask);
      gCommandPanelTask->Events = 0;
    }
    clock_->Advance(33);
    list_->Frame();
    for (uint32_t k : keys) keyboard_->KeyState[k] = 0;
    ASSERT_GE(gOpenDialogCount, 0) << "frame " << frame;
    maxOpen = std::max(maxOpen, gOpenDialogCount);
    // Each dialog and panel at most once: a task closes and frees its state once.
    std::map<engine::TaskCallback, int> byClose;
    size_t now = 0, notes = 0;
    for (engine::cTASK* t = list_->FrontTask; t; t = t->TowardBack) {
      ++now;
      if (PopupNoteOf(t)) {
        ++notes;
      } else if (t->Close) {
        ASSERT_EQ(++byClose[t->Close], 1) << "frame " << frame;
      }
    }
    ASSERT_LE(now, tasks + 4 + dialogTasks().size() + notes) << "frame " << frame;
    ASSERT_LE(notes, 10u) << "frame " << frame;
  }
  // The dialogs were reached, and all of them close again.
  EXPECT_GT(maxOpen, 1);
  for (uint8_t kind : {20, 30, 33, 35, 36}) EXPECT_GT(opened[kind], 0) << "prompt " << int(kind);
  // The play messages' notes count as open dialogs too.
  CloseLocalEventDialogs();
  CloseScreenTask(PointsRollDialogTask());
  CloseNotes();
  for (int frame = 0; frame < 3; ++frame) list_->Frame();
  EXPECT_EQ(gOpenDialogCount, 0);
  for (engine::cTASK* task : dialogTasks()) EXPECT_EQ(task, nullptr);
}

// The monkey with every panel of the play interface reachable, the program's own: the sample world's banks
// open and the hooks installed as the program installs them. Random hot keys open the system menu's
// dialogs, the options panel, the chat, help, the player detail, the gifts, the stock panel, the bulletin
// board; prompts open the event dialogs; random clicks land on the controls of whatever task is open (the
// function menu, the information windows, the stock and auction windows too). No sanitizer report, the
// open-dialog count never negative and back to 0 once everything is closed, each panel open at most once,
// and the panels were reached (the log's opening lines). ZANDOR_MONKEY_FRAMES runs it longer.
TEST_F(HudTest, MonkeyReachesEveryPanelOfThePlayInterface) {
  const char* frames = std::getenv("ZANDOR_MONKEY_FRAMES");
  const int count = frames ? std::atoi(frames) : 1500;
  CopySampleFiles(StartupDataFiles(false));
  const char* missing = nullptr;
  ASSERT_TRUE(OpenStartupBanks(false, &missing)) << missing;
  ASSERT_TRUE(OpenShellLog("monkey.log"));
  const uint32_t keys[] = {
      platform::kKeyTab,     platform::kKeyGrave,     platform::kKeyLetterC,   platform::kKeyLetterK,
      platform::kKeyLetterW, platform::kKeyLetterT,   platform::kKeyLetterH,   platform::kKeyLetterS,
      platform::kKeyLetterG, platform::kKeyLetterF,   platform::kKeyLetterR,   platform::kKeyLetterX,
      platform::kKeySpace,   platform::kKeyNavDelete, platform::kKeyNavEnd,    platform::kKeyNavPageDown,
      platform::kKeyArrowUp, platform::kKeyArrowDown, platform::kKeyArrowLeft, platform::kKeyArrowRight,
      platform::kKeyEnter,   platform::kKeyEscape,    platform::kKeyEscape,    platform::kKeyDigit1};
  const uint8_t prompts[] = {
      localserver::kOrderOffer,      localserver::kOrderInsurancePrompt,  localserver::kOrderBankPrompt,
      localserver::kOrderShopPrompt, localserver::kOrderMagicHousePrompt, localserver::kOrderLotteryPrompt,
      localserver::kOrderJailPrompt, localserver::kOrderHospitalPrompt};
  int32_t lot = -1;
  for (int32_t i = 0; i < static_cast<int32_t>(gGameWorld->Map->Objects.size()) && lot < 0; ++i) {
    if (LotAt(i)) lot = i;
  }
  ASSERT_GE(lot, 0);
  std::mt19937 random(777);
  const auto below = [&random](size_t n) { return static_cast<uint32_t>(random() % n); };
  for (int frame = 0; frame < count; ++frame) {
    const uint32_t key = keys[below(std::size(keys))];
    keyboard_->KeyState[key] = 0x80;
    keyboard_->LastKey = 1;
    if (below(40) == 0) {
      sCharacterEvent node{};
      node.Kind = prompts[below(std::size(prompts))];
      node.C = lot;
      PlayEventKind(*local_, node);
    }
    if (below(2) == 0) {
      // A click on a control of an open task (not the board's).
      std::vector<std::pair<engine::cTASK*, uint32_t>> targets;
      for (engine::cTASK* t = list_->FrontTask; t; t = t->TowardBack) {
        if (t == gBoardTask || !t->Run) continue;
        for (engine::cLAYER* layer = t->FirstLayer; layer; layer = layer->Next) {
          if (layer->ControlId) targets.emplace_back(t, layer->ControlId);
        }
      }
      if (!targets.empty()) {
        const auto [task, id] = targets[below(targets.size())];
        task->Events = below(10) == 0 ? engine::kTaskCancel : engine::kTaskClick | engine::kTaskPress;
        task->ClickId = task->PressId = id;
        task->Run(task);
        task->Events = 0;
      }
    }
    clock_->Advance(33);
    list_->Frame();
    for (uint32_t k : keys) keyboard_->KeyState[k] = 0;
    ASSERT_GE(gOpenDialogCount, 0) << "frame " << frame;
    // Each panel at most once (a task closes and frees its state once); the information windows and
    // their pages are many of one kind.
    std::set<const engine::cTASK*> windows;
    for (const cInfoWindow* window : gInfoWindows) windows.insert({window->Task, window->PageTask});
    std::map<engine::TaskCallback, int> byClose;
    bool once = true;
    for (engine::cTASK* t = list_->FrontTask; t; t = t->TowardBack) {
      if (!PopupNoteOf(t) && t->Close && !windows.count(t)) once = once && ++byClose[t->Close] == 1;
    }
    if (!once) {
      CloseShellLog();
      std::ifstream file("monkey.log");
      std::stringstream log;
      log << file.rdbuf();
      FAIL() << "a panel open twice at frame " << frame << "\n" << log.str();
    }
  }
  // Everything of the game closes, and the open dialogs count down to 0.
  CloseLocalEventDialogs();
  CloseSystemPanels();
  CloseAllPlayDialogs();
  CloseAllGamePanels();
  for (int frame = 0; frame < 3; ++frame) list_->Frame();
  EXPECT_EQ(gOpenDialogCount, 0);
  CloseShellLog();
  std::ifstream file("monkey.log");
  std::stringstream log;
  log << file.rdbuf();
  for (const char* reached : {"cOptionsPanel",
                              "chat panel open",
                              "function menu",
                              "new cHelpViewer class",
                              "new cPlayerDetailPanel class",
                              "new cGiftMenu class",
                              "new cStockPanel class",
                              "new cStockMarketWindow class",
                              "new cBulletinBoardMenu class",
                              "new cAuctionBoard class",
                              "new cSaveDialog class",
                              "new cLoadDialog class",
                              "new cQuitDialog class",
                              "new cGameInfoDialog class",
                              "new cCardPanel class",
                              "new cBuildDialog class",
                              "new cLotteryDialog class",
                              "new cJailDialog class",
                              "new cHospitalDialog class",
                              "new cShopDialog class",
                              "new cBankDialog class"}) {
    EXPECT_NE(log.str().find(reached), std::string::npos) << reached;
  }
  // The fixture's own banks stay its own.
  std::vector<engine::cBANKREAD**> own;
  for (const sStartupBank& bank : StartupBanks()) {
    for (const engine::cBANKREAD* mine :
         {interface_.get(), caculator_.get(), rezado_.get(), basePictures_.get()})
      if (*bank.Global == mine) own.push_back(bank.Global);
  }
  std::vector<engine::cBANKREAD*> kept;
  for (engine::cBANKREAD** global : own) kept.push_back(std::exchange(*global, nullptr));
  CloseStartupBanks();
  for (size_t i = 0; i < own.size(); ++i) *own[i] = kept[i];
}

}  // namespace
}  // namespace client::test
