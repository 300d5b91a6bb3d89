// The board screen's frames from the start on: the pumps in their order each frame, the first frame's card
// requests, walk seeds and music, the countdowns, the host assignment at its stamp, the slot names, the free
// scrolling with the name tags, the lots' value and the team ranking, the pick hint; a surrender left
// unanswered, or answered after the wait gave it up.
#include "client/play/board_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "board_start_fixture.h"
#include "client/board/lot.h"
#include "client/core/cd_player.h"
#include "client/core/game_options.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/core/wait_settings.h"
#include "client/hud/hud_manager.h"
#include "client/info/game_statistics.h"
#include "client/info/player_results.h"
#include "client/net/message_queue.h"
#include "client/net/receive_entries.h"
#include "client/play/board_scroll.h"
#include "client/play/board_values.h"
#include "client/play/game_end_hooks.h"
#include "client/play/game_start_task.h"
#include "client/play/slot_names.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/results/game_end_screen.h"
#include "client/ui/screen_pattern.h"
#include "client/world/end_screen_modes.h"
#include "client/world/game_world.h"
#include "engine/banks/bank_read.h"
#include "engine/base/sys_event.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/room/seat_states.h"
#include "localserver/world/rule_tables.h"
#include "localserver/world/start_markers.h"
#include "platform/key_numbers.h"
#include "platform/window.h"
#include "testing/run_command.h"

namespace client::test {
namespace {

using testing_support::RunCommand;

class BoardFramesTest : public cBoardStartTest {
 protected:
  void TearDown() override {
    gBoardFrameHooks = {};
    keyboard_.reset();
    window_.reset();
    cBoardStartTest::TearDown();
  }
  // A started local game on the sample map, its first frame run.
  void Start() {
    ASSERT_TRUE(StartLocalGame(7000));
    list_->Frame();
  }
  // A keyboard whose key state the test sets.
  void MakeKeyboard() {
    std::string error;
    window_ = platform::Window::Create("keys", 32, 32, &error);
    ASSERT_TRUE(window_) << error;
    keyboard_ = std::make_unique<engine::cKEYBOARD>();
    ASSERT_EQ(engine::gKeyboardObj, keyboard_.get());
  }
  void Hold(uint32_t key, bool down) { keyboard_->KeyState[key] = down ? 0x80 : 0; }

  engine::cSYSEVENT events_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<engine::cKEYBOARD> keyboard_;
};

bool Shown(const engine::cLAYER* layer) {
  return layer && !(layer->State & engine::kLayerHidden);
}

// The board task's text layers at that y.
std::vector<engine::cLAYER*> TextLayersAt(int32_t y) {
  std::vector<engine::cLAYER*> layers;
  for (engine::cLAYER* layer = gBoardTask->FirstLayer; layer; layer = layer->Next) {
    if (layer->Kind == engine::kLayerText && layer->Y == y) layers.push_back(layer);
  }
  return layers;
}

std::vector<eBoardPump> gTrace;

TEST_F(BoardFramesTest, PumpsRunOnlyOnceStartedAndEachFrameInTheirOrder) {
  gTrace.clear();
  gBoardFrameHooks.PumpTrace = [](eBoardPump pump) { gTrace.push_back(pump); };
  gTransportMode = 0;
  OpenGameStartTask();
  for (int frame = 0; frame < 4; ++frame) list_->Frame();
  ASSERT_NE(gBoardTask, nullptr);
  const localserver::sReadyMark start{249};
  OnWorldMessage(localserver::sReadyMark::kKind, &start);
  list_->Frame();
  EXPECT_TRUE(gTrace.empty()) << "started, but the server's start clock has not come";
  const localserver::sGameStart clock{7000};
  OnWorldMessage(localserver::sGameStart::kKind, &clock);
  list_->Frame();
  list_->Frame();
  using enum eBoardPump;
  const std::vector<eBoardPump> frame = {kClockFields, kInfoText,   kObjectEvents, kItemEvents, kCharacters,
                                         kGods,        kLotFlashes, kObjectEvents, kItemEvents, kPlayUi};
  std::vector<eBoardPump> twice = frame;
  twice.insert(twice.end(), frame.begin(), frame.end());
  EXPECT_EQ(gTrace, twice);
}

TEST_F(BoardFramesTest, FirstFrameAsksForMissingCardsSeedsTheWalksAndStartsTheMusic) {
  namespace fs = std::filesystem;
  fs::create_directories("Music");
  int status = 0;
  for (int track = 1; track <= 5; ++track) {
    RunCommand(
        "ffmpeg -nostdin -loglevel error -f lavfi -i sine=d=1 -ar 22050 -ac 2 -c:a pcm_s16le "
        "Music/Track0" +
            std::to_string(track) + ".wav",
        &status);
    ASSERT_EQ(status, 0);
  }
  gGameOptions.SetDefaults();
  cCdPlayer player;
  ASSERT_TRUE(player.Open(0, -1));
  gCdPlayer = &player;

  cGameWorld& world = *gGameWorld;
  world.RoomData.SeatCount = 4;
  world.Seats[3].Seat = 3;
  world.Seats[3].Kind = localserver::kSeatRoomComputer;
  world.Seats[1].Character = 3;
  gTransportMode = 0;
  OpenGameStartTask();
  for (int frame = 0; frame < 4; ++frame) list_->Frame();
  ASSERT_NE(gBoardTask, nullptr);
  ASSERT_EQ(world.Players.Count(), 4u);
  // Seat 0 is another human player; seat 3 a computer player that holds its cards.
  for (int32_t& card : world.SeatPlayers[3]->Block.StepSlots) card = 4;
  const localserver::sReadyMark start{249};
  OnWorldMessage(localserver::sReadyMark::kKind, &start);
  const localserver::sGameStart clock{7000};
  OnWorldMessage(localserver::sGameStart::kKind, &clock);
  sent_.clear();
  list_->Frame();
  ASSERT_EQ(SentOfKind(7), 2);
  EXPECT_EQ(sent_[0].Bytes, (std::vector<uint8_t>{0, 0, 0, 1, 15, 15, 15})) << "the local seat first";
  EXPECT_EQ(sent_[1].Bytes, (std::vector<uint8_t>{0, 0, 0, 2, 15, 15, 15})) << "the computer player";
  uint32_t position = 0;
  for (const cPLAYER* character = world.Players.Head(); character; character = character->Next())
    EXPECT_EQ(character->Walk.Seed, 7000 + position++) << character->Name;
  EXPECT_EQ(player.GetCurrentTrack(), 3 + 2);
  // Only the first started frame does this.
  list_->Frame();
  EXPECT_EQ(SentOfKind(7), 2);
  gCdPlayer = nullptr;
}

// The local player's surrender in a networked game that the server leaves unanswered (a server that stopped
// answering): the board stays for the server wait, then the game is over for him all the same, once.
TEST_F(BoardFramesTest, ASurrenderTheServerLeavesUnansweredEndsTheGameOnceTheWaitHasPassed) {
  Start();
  gTransportMode = kTransportLan;
  static std::vector<int> opened;
  opened.clear();
  gPlayerHooks.OpenEndScreen = [](int mode, int) { opened.push_back(mode); };
  sent_.clear();
  Surrender();
  EXPECT_EQ(SentOfKind(sizeof(localserver::sGameAction)), 1);
  clock_->Advance(ServerWaitMs() - 1);
  list_->Frame();
  EXPECT_TRUE(opened.empty());
  clock_->Advance(1);
  list_->Frame();
  list_->Frame();
  EXPECT_EQ(opened, std::vector<int>{kEndScreenLost});
}

// The surrender's answer comes after the wait gave it up (a server that stalled, then went on), through the
// LAN link while the end screen runs: the local player's game ends once, with one result of his and one end
// screen; the late answer waits in the queue that the end screen's frozen board no longer runs, and is gone
// with the game's reset.
TEST_F(BoardFramesTest, ASurrenderAnsweredAfterTheWaitGaveItUpEndsTheGameOnce) {
  Start();
  ASSERT_NE(gHudTask, nullptr);
  gTransportMode = kTransportLan;
  // The LAN's lobby screens that the game's end goes back to stay out of this test.
  gGameEndHooks.DeleteLanLobby = gGameEndHooks.DestroyLanClient = gGameEndHooks.EnterLanChatRoom = [] {};
  gGameEndHooks.NewLanLobby = [](const char*) {};
  gGameEndHooks.ShowLanClient = [](int32_t) {};
  static int opened = 0;
  opened = 0;
  gPlayerHooks.OpenEndScreen = [](int mode, int argument) {
    ++opened;
    cGameEndScreen::New(mode, argument);
  };
  const auto localResults = [] {
    return std::count_if(gPlayerResults.begin(), gPlayerResults.end(),
                         [](const sPlayerResult& r) { return r.Seat == gGameWorld->LocalSeat; });
  };
  Surrender();
  clock_->Advance(ServerWaitMs());
  list_->Frame();
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(localResults(), 1);
  cGameEndScreen* screen = cGameEndScreen::Current();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Mode, kEndScreenLost);
  localserver::sGameAction answer{};
  answer.Code = localserver::kQuitGame;
  answer.SeatEvent.Seat = static_cast<int16_t>(gGameWorld->LocalSeat);
  ReceiveRecord(kTransportLan, sizeof answer, &answer);
  // The end screen's fades and its line, up to the statistics.
  for (int frame = 0; frame < 200 && !gGameStatisticsTask; ++frame) {
    clock_->Advance(40);
    list_->Frame();
  }
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(localResults(), 1);
  EXPECT_EQ(cGameEndScreen::Current(), screen);
  ASSERT_NE(gGameStatisticsTask, nullptr) << "the result shows its statistics";
  // Closed, the statistics give way to the game's reset: the late answer goes with it.
  CloseScreenTask(gGameStatisticsTask);
  for (int frame = 0; frame < 200 && cGameEndScreen::Current(); ++frame) {
    clock_->Advance(40);
    list_->Frame();
  }
  EXPECT_EQ(cGameEndScreen::Current(), nullptr);
  EXPECT_TRUE(gMessageQueue.empty());
  EXPECT_EQ(opened, 1);
}

// The local server answers a surrender within the send: no answer missing is ever taken as one.
TEST_F(BoardFramesTest, ASurrenderToTheLocalServerWaitsForItsAnswer) {
  Start();
  gTransportMode = kTransportLocal;
  static std::vector<int> opened;
  opened.clear();
  gPlayerHooks.OpenEndScreen = [](int mode, int) { opened.push_back(mode); };
  Surrender();
  clock_->Advance(ServerWaitMs() * 2);
  list_->Frame();
  list_->Frame();
  EXPECT_TRUE(opened.empty());
}

TEST_F(BoardFramesTest, CountdownsShowTheFreezeAndTheTimeLimitsLastMinute) {
  cGameWorld& world = *gGameWorld;
  // A freeze time of 0 never counts down.
  Start();
  EXPECT_EQ(world.FreezeEnd, 0u);
  EXPECT_EQ(CountdownSeconds(0), -1);
  EXPECT_EQ(CountdownSeconds(1), -1) << "a time limit needs its end";
  // The last minute of the limit: nothing at 59,000 ms left, 59 at 58,999, 0 once over.
  world.Scenario.WinCondition = 0;
  world.Scenario.GameTimeIndex = 0;
  world.TimeLimitEnd = static_cast<int32_t>(world.Now() + 59000);
  list_->Frame();
  EXPECT_EQ(CountdownSeconds(1), -1);
  clock_->Advance(1);
  list_->Frame();
  EXPECT_EQ(CountdownSeconds(1), 59);
  clock_->Advance(58000);
  list_->Frame();
  EXPECT_EQ(CountdownSeconds(1), 1);
  clock_->Advance(5000);
  list_->Frame();
  EXPECT_EQ(CountdownSeconds(1), 0);
  // Victory conditions that the limit does not decide, and the no-limit choice, show none.
  for (const auto& [condition, choice] : {std::pair{3, 0}, std::pair{0, 7}}) {
    world.TimeLimitEnd = static_cast<int32_t>(world.Now() + 30000);
    world.Scenario.WinCondition = static_cast<uint8_t>(condition);
    world.Scenario.GameTimeIndex = static_cast<uint8_t>(choice);
    list_->Frame();
    EXPECT_EQ(CountdownSeconds(1), 0) << "left as it was: " << condition << " " << choice;
  }
}

TEST_F(BoardFramesTest, FreezeCountdownRunsFromTheStartToItsEnd) {
  gTransportMode = 0;
  OpenGameStartTask();
  for (int frame = 0; frame < 5; ++frame) list_->Frame();
  ASSERT_NE(gBoardTask, nullptr);
  cGameWorld& world = *gGameWorld;
  world.Scenario.LandFreezeTime = 5500;
  const localserver::sReadyMark start{249};
  OnWorldMessage(localserver::sReadyMark::kKind, &start);
  const localserver::sGameStart clock{7000};
  OnWorldMessage(localserver::sGameStart::kKind, &clock);
  list_->Frame();
  EXPECT_EQ(world.FreezeEnd, static_cast<uint32_t>(world.GameStartTime) + 5500);
  EXPECT_EQ(CountdownSeconds(0), 5);
  clock_->Advance(3000);
  list_->Frame();
  EXPECT_EQ(CountdownSeconds(0), 2);
  clock_->Advance(2000);
  list_->Frame();
  EXPECT_EQ(CountdownSeconds(0), -1) << "no whole second left";
}

// A room whose rules differ from the sample map's (no freeze, no limit that counts down): the freeze of the
// room's 24 s counts down from the start, and the last minute of its 15-minute limit shows.
TEST_F(BoardFramesTest, CountdownsFollowTheRoomsRulesNotTheMaps) {
  cGameWorld& world = *gGameWorld;
  world.RoomRules = {0, 0, 0, 0, 6, 0, 0, 1, 200000, 0, 24, {}};
  world.RoomRulesKept = 1;
  Start();
  EXPECT_EQ(world.FreezeEnd, static_cast<uint32_t>(world.GameStartTime) + 24000);
  EXPECT_EQ(CountdownSeconds(0), 24);
  world.TimeLimitEnd = static_cast<int32_t>(world.Now() + 29999);
  list_->Frame();
  EXPECT_EQ(CountdownSeconds(1), 30);
}

TEST_F(BoardFramesTest, HostAssignmentPlaysAtItsStampAndAsksForTheCardsOfItsComputerPlayers) {
  Start();
  cGameWorld& world = *gGameWorld;
  gTransportMode = 1;
  // An earlier event holds the step: the assignment waits behind it.
  world.AdvanceEventStamp();
  localserver::sComputerHosts hosts{};
  std::memset(hosts.Host, 255, sizeof hosts.Host);
  hosts.Host[2] = 1;  // the computer player of seat 2 runs on the local seat's machine
  OnWorldMessage(localserver::sComputerHosts::kKind, &hosts);
  sent_.clear();
  list_->Frame();
  EXPECT_EQ(world.HostsAssigned, 0);
  EXPECT_TRUE(sent_.empty());
  world.AdvancePlayStep();
  const int32_t step = world.PlayStep;
  list_->Frame();
  EXPECT_EQ(world.HostsAssigned, 1);
  EXPECT_EQ(world.HostSeats[2], 1);
  EXPECT_EQ(world.PlayStep, step + 1);
  EXPECT_EQ(world.Messages.Hosts.Received, 0);
  EXPECT_TRUE(world.SeatPlayers[2]->HostedHere());
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].Transport, 1);
  EXPECT_EQ(sent_[0].Bytes, (std::vector<uint8_t>{0, 0, 0, 2, 15, 15, 15}));
  // Seat 2 run elsewhere: not here.
  world.HostSeats[2] = 0;
  EXPECT_FALSE(world.SeatPlayers[2]->HostedHere());
}

TEST(SlotNamePlace, NamesOfTwoToSevenBytesMoveRight) {
  const std::pair<size_t, int32_t> cases[] = {{0, 38}, {1, 38}, {2, 62}, {3, 62}, {4, 54},
                                              {5, 54}, {6, 46}, {7, 46}, {8, 38}};
  for (const auto& [bytes, x] : cases) EXPECT_EQ(SlotNameX(0, bytes), x) << bytes;
  EXPECT_EQ(SlotNameX(6, 4), 84 * 7 + 16 - 46);
}

TEST_F(BoardFramesTest, SlotNamesShowWithControlOrAltButNotBoth) {
  MakeKeyboard();
  Start();
  cGameWorld& world = *gGameWorld;
  cPLAYER& local = *world.LocalPlayer;
  for (int32_t& slot : local.Block.ToolSlots) slot = -1;
  for (int32_t& slot : local.Block.CardSlots) slot = -1;
  local.Block.ToolSlots[0] = 3;
  local.Block.ToolSlots[9] = 4;
  local.Block.CardSlots[2] = 5;
  const std::vector<engine::cLAYER*> names = TextLayersAt(195);
  const std::vector<engine::cLAYER*> header = TextLayersAt(160);
  ASSERT_EQ(names.size(), 7u);
  ASSERT_EQ(header.size(), 1u);
  const auto shownNames = [&] {
    std::vector<std::string> texts;
    for (const engine::cLAYER* layer : names) {
      texts.push_back(Shown(layer) ? static_cast<const char*>(layer->Content) : "-");
    }
    return texts;
  };
  const std::string tool3 = localserver::RuleText(world.Tools[3].Name);
  const std::string card5 = localserver::RuleText(world.Cards[5].Name);
  struct sCase {
    bool control, alt;
    std::vector<std::string> names;
  };
  const sCase cases[] = {{true, false, {tool3, "-", "-", "-", "-", "-", "-"}},
                         {false, true, {"-", "-", card5, "-", "-", "-", "-"}},
                         {true, true, {"-", "-", "-", "-", "-", "-", "-"}},
                         {false, false, {"-", "-", "-", "-", "-", "-", "-"}}};
  for (const sCase& c : cases) {
    Hold(platform::kKeyLeftControl, c.control);
    Hold(platform::kKeyRightAlt, c.alt);
    list_->Frame();
    EXPECT_EQ(shownNames(), c.names) << c.control << c.alt;
    EXPECT_EQ(Shown(header[0]), c.control != c.alt) << c.control << c.alt;
  }
  Hold(platform::kKeyLeftControl, true);
  list_->Frame();
  EXPECT_EQ(names[0]->X, SlotNameX(0, tool3.size()));
  EXPECT_EQ(gBoardTask->LastLayer, header[0]) << "the header in front";
  // The card panel's second tool page.
  gBoardFrameHooks.ToolPage = [] { return 1; };
  list_->Frame();
  EXPECT_EQ(shownNames()[2], localserver::RuleText(world.Tools[4].Name));
}

TEST_F(BoardFramesTest, ShiftScrollsFreelyShowsNameTagsAndGlidesBack) {
  MakeKeyboard();
  Start();
  cGameWorld& world = *gGameWorld;
  cPLAYER& local = *world.LocalPlayer;
  cPLAYER& other = *world.SeatPlayers[0];
  cPLAYER& computer = *world.SeatPlayers[2];
  ASSERT_NE(local.NameTag, nullptr);
  // Jailed characters: only the local one's name tag shows.
  local.Block.Condition = 6;
  other.Block.Condition = 6;
  cBUILDIN* lot = world.Lots.List.Head();
  ASSERT_NE(lot, nullptr);
  world.ViewX = 400;  // room to scroll both ways
  Hold(platform::kKeyLeftShift, true);
  Hold(platform::kKeyArrowRight, true);
  list_->Frame();
  list_->Frame();
  EXPECT_EQ(world.FreeScrollX, 30);
  EXPECT_EQ(lot->BuildingLayer->X, lot->PixelX - 430) << "board objects follow the view";
  EXPECT_TRUE(Shown(local.NameTag));
  EXPECT_FALSE(Shown(other.NameTag));
  EXPECT_TRUE(Shown(computer.NameTag));
  EXPECT_EQ(computer.NameTag->X, computer.PixelX - 430 + 50);
  Hold(platform::kKeyArrowRight, false);
  Hold(platform::kKeyArrowLeft, true);
  for (int frame = 0; frame < 40; ++frame) list_->Frame();
  EXPECT_EQ(world.FreeScrollX, -400) << "not past the board's left edge";
  // Shift scrolled 100 right, then let go: back in four frames.
  Hold(platform::kKeyArrowLeft, false);
  SetFreeScroll(100, 0);
  list_->Frame();
  EXPECT_EQ(world.FreeScrollX, 100);
  Hold(platform::kKeyLeftShift, false);
  std::vector<int32_t> offsets;
  for (int frame = 0; frame < 5; ++frame) {
    list_->Frame();
    offsets.push_back(world.FreeScrollX);
  }
  EXPECT_EQ(offsets, (std::vector<int32_t>{70, 40, 10, 0, 0}));
  EXPECT_EQ(lot->BuildingLayer->X, lot->PixelX - 400);
  EXPECT_FALSE(Shown(local.NameTag));
  EXPECT_FALSE(Shown(computer.NameTag));
  // While the chat panel has the focus, Shift types.
  gBoardFrameHooks.ChatHasFocus = [] { return true; };
  Hold(platform::kKeyLeftShift, true);
  Hold(platform::kKeyArrowRight, true);
  list_->Frame();
  EXPECT_EQ(world.FreeScrollX, 0);
}

TEST_F(BoardFramesTest, LandValueAndTeamRanking) {
  Start();
  cGameWorld& world = *gGameWorld;
  world.PriceIndex = 2;
  world.Level9Price = 500;
  world.Level10Price = 1000;
  cPLAYER& local = *world.LocalPlayer;  // seat 1
  local.Level9Count = 2;
  local.Level10Count = 1;
  std::vector<cBUILDIN*> lots;
  for (cBUILDIN* lot = world.Lots.List.Head(); lot && lots.size() < 5; lot = lot->Next()) lots.push_back(lot);
  ASSERT_EQ(lots.size(), 5u);
  for (cBUILDIN* lot : lots) {
    lot->Owner = 1;
    lot->LandPrice = 1000;
    lot->BuildCost = 300;
  }
  lots[0]->Level = 3;                         // (3 x 300 + 1000) x 2
  lots[1]->Level = 0;                         // nothing
  lots[2]->Level = cBUILDIN::kChainStore;     // 1000 + (1000 + 500 x 2)
  lots[3]->Level = cBUILDIN::kAmusementPark;  // 1000
  lots[4]->Owner = 0;
  lots[4]->Level = 8;
  EXPECT_EQ(GetPlayerLandValue(1), 3800 + 3000 + 1000);
  EXPECT_EQ(GetPlayerLandValue(0), (8 * 300 + 1000) * 2);
  EXPECT_EQ(GetPlayerLandValue(5), 0);

  // Teams: the local seat and seat 0 in team 0, seat 2 in team 1.
  cPLAYER& other = *world.SeatPlayers[0];
  cPLAYER& computer = *world.SeatPlayers[2];
  local.Block.Team = other.Block.Team = 0;
  computer.Block.Team = 1;
  local.Block.Level = 5;
  other.Block.Level = 2;
  computer.Block.Level = 9;
  world.Scenario.FinishLaps = 30;
  world.Scenario.WinCondition = 3;
  sTeamRanking ranking = RankTeams();
  EXPECT_EQ(ranking.Rank, 2);
  EXPECT_EQ(ranking.Teams, 2);
  EXPECT_EQ(ranking.Value, 7);
  EXPECT_EQ(ranking.Target, 30);
  // Framing scores: the target is the own team's total, the value the local character's score.
  world.Scenario.WinCondition = 6;
  local.Block.FramingScore = 1500000000;
  other.Block.FramingScore = 1500000000;
  computer.Block.FramingScore = 1999999999;
  ranking = RankTeams();
  EXPECT_EQ(ranking.Rank, 1) << "the sums are capped at 2,000,000,000";
  EXPECT_EQ(ranking.Target, 2000000000);
  EXPECT_EQ(ranking.Value, 1500000000);
  world.Scenario.WinCondition = 7;
  local.Block.EventCount = 1;
  computer.Block.EventCount = 1;
  EXPECT_EQ(RankTeams().Rank, 1) << "a tie ranks alike";
}

TEST_F(BoardFramesTest, PickHintShowsInFrontByTheStatusBar) {
  const std::filesystem::path data = std::filesystem::path(ZANDOR_BINARY_DIR) / "data";
  engine::cBANKREAD screenPlus((data / "PicData" / "ScreenPlus.QRX").string().c_str());
  gScreenPlusBank = &screenPlus;
  Start();
  void* withBar = gBoardTask->GetPicture(gScreenPlusBank, 3, -1);
  void* withoutBar = gBoardTask->GetPicture(gScreenPlusBank, 2, -1);
  ASSERT_NE(withBar, nullptr);
  ASSERT_NE(withoutBar, nullptr);
  const auto layerOf = [](void* picture) {
    for (engine::cLAYER* layer = gBoardTask->FirstLayer; layer; layer = layer->Next) {
      if (layer->Content == picture) return layer;
    }
    return static_cast<engine::cLAYER*>(nullptr);
  };
  engine::cLAYER* hint = layerOf(withBar);
  engine::cLAYER* hintWithoutBar = layerOf(withoutBar);
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(hintWithoutBar, nullptr);
  EXPECT_FALSE(Shown(hint));
  EXPECT_FALSE(Shown(hintWithoutBar));

  ShowPickHint(1);
  EXPECT_TRUE(Shown(hint));
  EXPECT_FALSE(Shown(hintWithoutBar));
  EXPECT_EQ(gBoardTask->LastLayer, hint);
  ShowPickHint(0);
  EXPECT_FALSE(Shown(hint));

  static bool barHidden;
  barHidden = true;
  gBoardFrameHooks.StatusBarHidden = [] { return barHidden; };
  ShowPickHint(1);
  EXPECT_TRUE(Shown(hintWithoutBar));
  EXPECT_FALSE(Shown(hint));
  EXPECT_EQ(gBoardTask->LastLayer, hintWithoutBar);
  ShowPickHint(2);  // anything but 1 hides both
  EXPECT_FALSE(Shown(hint));
  EXPECT_FALSE(Shown(hintWithoutBar));
  list_.reset();
  gScreenPlusBank = nullptr;
}

}  // namespace
}  // namespace client::test
