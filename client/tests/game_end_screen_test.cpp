// The end screen's steps in process: the transport taken down by mode and transport (the LAN and Internet
// paths through their hook entries), the board screen and its companions closed, the frozen board, one screen
// at a time, the pause's message only, the lost connection's way back to the title, the game's state reset at
// its end while the program's stays, and the start's hold on input given back once by a game ended under it.
#include "client/results/game_end_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/core/mission_progress.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/play_ui_state.h"
#include "client/effects/board_effects.h"
#include "client/hud/hud_manager.h"
#include "client/net/game_core_hooks.h"
#include "client/net/internet_link_hooks.h"
#include "client/net/local_client_listener.h"
#include "client/net/message_queue.h"
#include "client/net/send_records.h"
#include "client/play/game_end_hooks.h"
#include "client/play/game_start_task.h"
#include "client/play/item_uses.h"
#include "client/play/ready_screen.h"
#include "client/saves/save_summary.h"
#include "client/stock/announced_lots.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/message_box.h"
#include "client/world/stock_phase.h"
#include "engine/banks/bank_read.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "front_screen_fixture.h"
#include "sample_files.h"
#include "world_swap_fixture.h"

namespace {

using client::cGameEndScreen;
using enum client::eEndScreenMode;

std::vector<std::string> gCalls;

class GameEndScreenTest : public client::test::cFrontScreenTest {
 protected:
  GameEndScreenTest() : cFrontScreenTest("game_end_screen") {
    gCalls.clear();
    client::gGameEndHooks.DeleteLanLobby = [] { gCalls.push_back("delete lobby"); };
    client::gGameEndHooks.DestroyLanClient = [] { gCalls.push_back("destroy LAN client"); };
    client::gGameEndHooks.NewLanLobby = [](const char*) { gCalls.push_back("new lobby"); };
    client::gGameEndHooks.EnterLanChatRoom = [] { gCalls.push_back("LAN chat room"); };
    client::gGameEndHooks.ShowLanClient = [](int32_t) { gCalls.push_back("show LAN client"); };
    client::gInternetLinkHooks.OpenTitleMenu = [] { gCalls.push_back("title"); };
  }
  ~GameEndScreenTest() override {
    client::ResetGameEndScreen();
    client::gTransportMode = client::kTransportLocal;
  }
  // A task with a layer: the list runs its tasks only while some task has one.
  engine::cTASK* NewTask() {
    engine::cTASK* task = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    task->NewLayer();
    return task;
  }
};

TEST_F(GameEndScreenTest, TheTransportIsTakenDownByModeAndTransport) {
  struct sCase {
    const char* name;
    int mode;
    int transport;
    std::vector<std::string> calls;
    int transportAfter;
  };
  const sCase kCases[] = {
      {"lost connection on the LAN",
       kEndScreenDisconnected,
       client::kTransportLan,
       {"delete lobby", "destroy LAN client"},
       -1},
      {"lost connection on the Internet",
       kEndScreenDisconnected,
       client::kTransportLobby,
       {"delete lobby", "destroy LAN client"},
       -1},
      {"a LAN game's end",
       kEndScreenWon,
       client::kTransportLan,
       {"destroy LAN client", "new lobby"},
       client::kTransportLan},
      {"an Internet game's end: the lobby link stays",
       kEndScreenLost,
       client::kTransportLobby,
       {},
       client::kTransportLobby},
      {"a local game's end", kEndScreenMissionWon, client::kTransportLocal, {}, client::kTransportLocal},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    gCalls.clear();
    client::gTransportMode = c.transport;
    client::TeardownTransport(c.mode);
    EXPECT_EQ(gCalls, c.calls);
    EXPECT_EQ(client::gTransportMode, c.transportAfter);
  }
}

TEST_F(GameEndScreenTest, TheBoardFreezesAndItsScreenClosesWithItsCompanions) {
  client::gBoardTask = NewTask();
  client::gHudTask = NewTask();
  client::gReadyScreenTask = NewTask();
  client::gBoardTask->Run = client::gHudTask->Run = [](engine::cTASK*) {};
  engine::cTASK* board = client::gBoardTask;
  engine::cTASK* ready = client::gReadyScreenTask;
  client::FreezeBoard();
  EXPECT_EQ(board->Run, nullptr);
  client::CloseBoardScreen();
  EXPECT_EQ(client::gBoardTask, nullptr);
  EXPECT_EQ(client::gHudTask, nullptr);
  EXPECT_EQ(client::gReadyScreenTask, nullptr);
  EXPECT_TRUE(board->Flags & engine::kTaskHidden);
  EXPECT_TRUE(board->Flags & engine::kTaskDeleteWhenDone);
  EXPECT_TRUE(ready->Flags & engine::kTaskDeleteWhenDone);
  Frame();
}

TEST_F(GameEndScreenTest, OneScreenAtATimeAndThePauseShowsOnlyItsMessage) {
  client::gBoardTask = NewTask();
  client::gBoardTask->Run = [](engine::cTASK*) {};
  cGameEndScreen* pause = cGameEndScreen::New(kEndScreenPause, -1);
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(cGameEndScreen::New(kEndScreenWon, -1), pause);
  EXPECT_EQ(pause->Mode, kEndScreenPause);
  EXPECT_NE(client::gBoardTask->Run, nullptr);  // the pause leaves the board running
  Frame();
  EXPECT_NE(MessageText(), "");
  Frame();
  EXPECT_EQ(cGameEndScreen::Current(), nullptr);
  EXPECT_NE(client::gBoardTask->Run, nullptr);
  client::gBoardTask = nullptr;
}

// The end screen goes with its task at the list's next pass, but its slot is free at once: what it opens next
// (a mission that cannot start) gets an end screen of its own in the same frame. The options are written as
// it goes. The loading picture stays until the list's next pass.
TEST_F(GameEndScreenTest, ADeletedEndScreenLeavesItsSlotAtOnceAndWritesTheOptions) {
  constexpr const char* kOptions = "Save/ZandorOption.dat";
  NewTask();
  cGameEndScreen::Delete();
  EXPECT_FALSE(std::filesystem::exists(kOptions)) << "nothing open, nothing written";
  ASSERT_NE(cGameEndScreen::New(kEndScreenWon, -1), nullptr);
  client::cLoadingPicture* loading = client::cLoadingPicture::New();
  ASSERT_NE(loading, nullptr);
  cGameEndScreen::Delete();
  client::cLoadingPicture::Delete();
  EXPECT_EQ(cGameEndScreen::Current(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(kOptions));
  cGameEndScreen* next = cGameEndScreen::New(kEndScreenPause, -1);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Mode, kEndScreenPause);
  EXPECT_EQ(client::cLoadingPicture::Current(), loading);
  Frame();
  EXPECT_EQ(cGameEndScreen::Current(), next) << "the old screen's task leaves the new screen";
  EXPECT_EQ(client::cLoadingPicture::Current(), nullptr);
}

TEST_F(GameEndScreenTest, ASlotThatWouldBeRefusedMakesNoLinkOrLoadingPictureAndOpensTheMenuWithItsMessage) {
  client::gGameCoreHooks.OpenSinglePlayerMenu = [] { gCalls.push_back("menu"); };
  NewTask();
  // A refusal outside a load changes nothing.
  client::RefuseLoad();
  EXPECT_TRUE(gCalls.empty());
  // Slot 4 has no files: it is refused before a game is asked of the local server.
  ASSERT_NE(cGameEndScreen::New(kEndScreenLoadFromMenu, 4), nullptr);
  Frame();
  EXPECT_EQ(client::cLoadingPicture::Current(), nullptr);
  for (int frame = 0; frame < 4; ++frame) Frame();
  EXPECT_EQ(cGameEndScreen::Current(), nullptr);
  EXPECT_EQ(client::cLoadingPicture::Current(), nullptr);
  EXPECT_EQ(client::gLocalClientListener, nullptr);
  EXPECT_EQ(gCalls, std::vector<std::string>{"menu"});
  EXPECT_NE(MessageText(), "");
}

TEST_F(GameEndScreenTest, ALostConnectionEndsAtTheTitleWithoutLinksOnce) {
  client::gTransportMode = client::kTransportLobby;
  NewTask();
  ASSERT_NE(cGameEndScreen::New(kEndScreenDisconnected, -1), nullptr);
  for (int frame = 0; frame < 6; ++frame) Frame();
  EXPECT_EQ(cGameEndScreen::Current(), nullptr);
  EXPECT_EQ(client::gTransportMode, -1);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"delete lobby", "destroy LAN client", "title"}));
  EXPECT_NE(MessageText(), "");
}

// The state a game leaves behind, by module: each row dirties it and tells whether it is at its start.
struct sModuleState {
  const char* name;
  void (*dirty)();
  bool (*atStart)();
};

// One game's state: what a second game in the process must not find.
const sModuleState kGameState[] = {
    {"stock phase",
     [] {
       client::gStockPhase = 2;
       client::gStockHourMark = 7;
     },
     [] { return client::gStockPhase == 0 && client::gStockHourMark == 0; }},
    {"announced lots", [] { client::gAnnouncedLots[0] = 12; },
     [] { return client::gAnnouncedLots[0] == -1; }},
    {"pending use", [] { client::gPendingUse.Slot = 5; }, [] { return client::gPendingUse.Slot == 0; }},
    {"save summary", [] { client::gSaveSummary.Character = 3; },
     [] { return client::gSaveSummary.Character == 0; }},
    {"play interface", [] { client::gPlayUiState.AuctionListOpen = 1; },
     [] { return client::gPlayUiState.AuctionListOpen == 0; }},
    {"message queue", [] { client::gMessageQueue.emplace_back(); },
     [] { return client::gMessageQueue.empty(); }},
    {"board effects", [] { client::gBoardEffects.Skills.emplace_back(); },
     [] { return client::gBoardEffects.Skills.empty(); }},
};

// What outlives a game: the profile's mission, the front end's records, the expansion's missions and the
// hooks.
const sModuleState kProgramState[] = {
    {"mission", [] { client::gSinglePlayerState.Mission = 4; },
     [] { return client::gSinglePlayerState.Mission == -1; }},
    {"room records", [] { client::gSendRecords.JoinGame.SeatCount = 8; },
     [] { return client::gSendRecords.JoinGame.SeatCount == 0; }},
    {"expansion missions", [] { client::gExpansionMissions = 1; },
     [] { return client::gExpansionMissions == 0; }},
    {"hooks", [] {}, [] { return client::gGameEndHooks.ResetGameState == nullptr; }},
};

// The end of a game through the program's path (here a lost connection) resets the game's modules by the one
// reset the tests call, so that the next game in the process starts clean; the program's state stays.
TEST_F(GameEndScreenTest, AGamesEndResetsTheGamesStateAndKeepsTheProgramsState) {
  const auto dirty = [](const auto& states) {
    for (const sModuleState& state : states) {
      state.dirty();
      ASSERT_FALSE(state.atStart()) << state.name;
    }
  };
  dirty(kGameState);
  dirty(kProgramState);
  client::gTransportMode = client::kTransportLobby;
  NewTask();
  ASSERT_NE(cGameEndScreen::New(kEndScreenDisconnected, -1), nullptr);
  for (int frame = 0; frame < 6; ++frame) Frame();
  ASSERT_EQ(cGameEndScreen::Current(), nullptr);
  for (const sModuleState& state : kGameState) EXPECT_TRUE(state.atStart()) << state.name;
  for (const sModuleState& state : kProgramState) EXPECT_FALSE(state.atStart()) << state.name;
}

// A game that ends under its start: the start's hold on game input goes back by the time the end's message
// shows, whether the ready screen gives it back as it closes or, never opened (the start and the loss of the
// game's server read in one wake), the game's reset does; once, so that the message is the only dialog open
// and its close leaves none for the next game.
TEST_F(GameEndScreenTest, AGameEndedUnderItsStartGivesBackTheStartsHoldOnInput) {
  struct sCase {
    const char* name;
    int transport;
    int mode;
    bool readyScreen;
  };
  const sCase kCases[] = {
      {"the game's server gone before the ready screen", client::kTransportLobby, kEndScreenServerGone,
       false},
      {"the game's server gone under the ready screen", client::kTransportLobby, kEndScreenServerGone, true},
      {"the LAN server lost before the ready screen", client::kTransportLan, kEndScreenDisconnected, false},
  };
  client::gInternetLinkHooks.EnterChatRoom = [] {};  // no chat room screen here
  const client::test::cWorldSwap world;
  NewTask();
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    client::gTransportMode = c.transport;
    client::OpenGameStartTask();
    ASSERT_NE(client::gGameStartTask, nullptr);
    if (c.readyScreen) client::OpenReadyScreen();
    Frame();
    EXPECT_EQ(client::gOpenDialogCount, 1);
    ASSERT_NE(cGameEndScreen::New(c.mode, -1), nullptr);
    for (int frame = 0; frame < 6; ++frame) Frame();
    ASSERT_EQ(cGameEndScreen::Current(), nullptr);
    EXPECT_EQ(client::gGameStartTask, nullptr);
    EXPECT_EQ(client::gReadyScreenTask, nullptr);
    EXPECT_NE(MessageText(), "");
    EXPECT_EQ(client::gOpenDialogCount, 1) << "the message alone";
    client::CloseMessageBox();
    Frame();
    EXPECT_EQ(client::gOpenDialogCount, 0);
  }
}

TEST_F(GameEndScreenTest, AWonMissionsPromptBlinks) {
  constexpr const char* kInterfaceBankFile = ".\\PicData\\Interface_PicBank.QRX";
  client::test::CopySampleFiles({kInterfaceBankFile});
  engine::cBANKREAD bank(kInterfaceBankFile);
  client::gInterfaceBank = &bank;
  NewTask();
  cGameEndScreen* screen = cGameEndScreen::New(kEndScreenMissionWon, -1);
  ASSERT_NE(screen, nullptr);
  for (int frame = 0; frame < 200 && !screen->PromptLayer; ++frame) Frame();
  engine::cLAYER* prompt = screen->PromptLayer;
  ASSERT_NE(prompt, nullptr);
  // Once faded in, the note box shows beside it.
  for (int frame = 0; frame < 200 && screen->State < 15; ++frame) Frame();
  void* shown = prompt->Content;
  ASSERT_NE(shown, nullptr);
  // Each change of the cycle turns the prompt off and on again.
  for (void* want : {static_cast<void*>(nullptr), shown, static_cast<void*>(nullptr)}) {
    prompt->Time -= 1000;
    Frame();
    EXPECT_EQ(prompt->Content, want);
  }
  client::ResetGameEndScreen();
  client::gInterfaceBank = nullptr;
}

}  // namespace
