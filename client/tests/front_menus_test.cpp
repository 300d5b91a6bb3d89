// The title, the network check, the multiplayer menu and the options screen in process: where each button
// leads, the check with the host address injected, and the options' volumes, switches and clear question.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstdlib>
#include <string>

#include "client/core/game_options.h"
#include "client/core/mission_progress.h"
#include "client/core/startup_banks.h"
#include "client/front/account_list.h"
#include "client/front/front_texts.h"
#include "client/front/internet_login.h"
#include "client/front/multi_player.h"
#include "client/front/network_check.h"
#include "client/front/option_screen.h"
#include "client/front/title_screen.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/message_box.h"
#include "client/ui/question_box.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "front_screen_fixture.h"
#include "testing/held_port.h"

namespace {

using client::eFrontText;
using client::FrontText;

// Both the constructor and the destructor reset the global game options and mission progress, so
// volumes, switches or cleared flags set by one test never reach the next.
class FrontMenusTest : public client::test::cFrontScreenTest {
 protected:
  FrontMenusTest() : cFrontScreenTest("front_menus") {
    client::gGameOptions.SetDefaults();
    client::gMissionProgress = {};
  }
  ~FrontMenusTest() override {
    client::gGameOptions.SetDefaults();
    client::gMissionProgress = {};
  }
  // A title, drawn once.
  engine::cTASK* OpenTitle() {
    // Draws one frame after creating the title so that its buttons exist before any click is sent
    // to the returned task.
    client::cZandorTitle::New(&client::gLoginBank);
    Frame();
    return client::cZandorTitle::Task();
  }
};

TEST_F(FrontMenusTest, TitleButtonsLeadToTheirScreensAndCancelDoesNothing) {
  Cancel(OpenTitle());
  Frame();
  // The title's cancel event leaves it open; on the options screen below, the same event closes it
  // and brings the title back.
  EXPECT_NE(client::cZandorTitle::Current(), nullptr);  // the cancel event does nothing on the title

  Click(client::cZandorTitle::Task(), client::kTitleSinglePlayId);
  Frame();
  EXPECT_EQ(client::cZandorTitle::Current(), nullptr);
  ASSERT_NE(client::cLocalSelectID::Current(), nullptr);
  Click(client::cLocalSelectID::Task(), client::kAccountBackId);
  Frame();
  EXPECT_EQ(client::cLocalSelectID::Current(), nullptr);

  // This click goes to the title's task, so leaving the account list through its back button must
  // have reopened the title.
  Click(client::cZandorTitle::Task(), client::kTitleOptionsId);
  Frame();
  EXPECT_EQ(client::cZandorTitle::Current(), nullptr);
  ASSERT_NE(client::cOption::Current(), nullptr);
  Cancel(client::cOption::Task());
  Frame();
  EXPECT_EQ(client::cOption::Current(), nullptr);
  EXPECT_NE(client::cZandorTitle::Current(), nullptr);
}

TEST_F(FrontMenusTest, NetworkCheckLetsOnlyAnAddressOtherThanLoopbackThrough) {
  struct sCase {
    const char* name;
    bool available;
    uint32_t address;
    bool menu;
  };
  // The hook lambdas below capture nothing, so they read this static; assigning each case to it
  // changes what they return without setting them again.
  static sCase current;
  // Each case pairs the two injected answers with whether the multiplayer menu should open. Only a
  // non-loopback address with TCP/IP available gets through.
  const sCase kCases[] = {{"a real address", true, htonl(0xC0A80114), true},
                          {"only the loopback address", true, htonl(INADDR_LOOPBACK), false},
                          {"no TCP/IP", false, htonl(0xC0A80114), false}};
  client::gTcpIpAvailable = [] { return current.available; };
  client::gHostAddress = [] { return current.address; };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    current = c;
    // A fresh title is opened each pass because the previous pass deleted it at the end.
    engine::cTASK* title = OpenTitle();
    // Two quick clicks make one check; the title stays meanwhile.
    Click(title, client::kTitleMultiplayerId);
    client::cNetworkCheck* check = client::cNetworkCheck::Current();
    ASSERT_NE(check, nullptr);
    Click(title, client::kTitleMultiplayerId);
    EXPECT_EQ(client::cNetworkCheck::Current(), check);
    EXPECT_NE(client::cZandorTitle::Current(), nullptr);
    const engine::cTASK* checkTask = client::cNetworkCheck::Task();
    Frame();  // the check runs and ends itself, its task deleted in the same pass
    EXPECT_EQ(client::cNetworkCheck::Current(), nullptr);
    // Compares pointers only, walking the task list from back to front, to show the check's task
    // really left the list in that same frame.
    for (engine::cTASK* task = list_->BackTask; task; task = task->TowardFront) EXPECT_NE(task, checkTask);
    // The outcome comes one frame after the check ends: either the menu replaces the title, or the
    // title stays with the no-network message.
    Frame();
    EXPECT_EQ(client::cMultiPlayer::Current() != nullptr, c.menu);
    EXPECT_EQ(client::cZandorTitle::Current() == nullptr, c.menu);
    EXPECT_EQ(MessageText(), c.menu ? "" : FrontText(eFrontText::kNoNetwork));
    // The menu goes back to the title on the cancel event; the message closes.
    if (c.menu) Cancel(client::cMultiPlayer::Task());
    // Closing the message and running a frame must leave only the title, whichever path the case
    // took. It is then deleted so the next case starts clean.
    client::CloseMessageBox();
    Frame();
    EXPECT_EQ(client::cMultiPlayer::Current(), nullptr);
    ASSERT_NE(client::cZandorTitle::Current(), nullptr);
    client::cZandorTitle::Delete();
    Frame();
  }
}

TEST_F(FrontMenusTest, MultiplayerMenuShowsTheWaitOneFrameBeforeTheInternetLogin) {
  // The login asks for the server list on a port of the test's own, where nothing answers, not on the one
  // of a lobby that may run on this machine.
  struct sServerListOfItsOwn {
    // Overwrites any existing value, and the destructor unsets it, so the redirected server list
    // ends with this test even if it stops early.
    sServerListOfItsOwn() {
      const std::string service = "127.0.0.1:" + std::to_string(testing_support::HeldPort());
      setenv("ZANDOR_SERVER_LIST", service.c_str(), 1);
    }
    ~sServerListOfItsOwn() { unsetenv("ZANDOR_SERVER_LIST"); }
  } serverList;
  client::cMultiPlayer::New(&client::gLoginBank);
  Frame();
  Click(client::cMultiPlayer::Task(), client::kMultiInternetId);
  // The internet button first shows a message box that stays open, and it does not open the login
  // yet.
  EXPECT_EQ(MessageText(), FrontText(eFrontText::kCheckingServers));
  EXPECT_EQ(client::CurrentMessageBox()->KeepOpen, 1);
  EXPECT_EQ(client::cInternetLogin::Current(), nullptr);
  // The login appears on the next idle pass of the menu. One further frame removes the menu
  // itself.
  Idle(client::cMultiPlayer::Task());
  EXPECT_NE(client::cInternetLogin::Current(), nullptr);
  Frame();
  EXPECT_EQ(client::cMultiPlayer::Current(), nullptr);
  client::cInternetLogin::Leave();
  client::CloseMessageBox();
  Frame();

  client::cMultiPlayer::New(&client::gLoginBank);
  Frame();
  // The LAN button replaces the menu with the connection selection within a single frame.
  Click(client::cMultiPlayer::Task(), client::kMultiLanId);
  Frame();
  EXPECT_EQ(client::cMultiPlayer::Current(), nullptr);
  EXPECT_NE(client::cSelectConnect::Current(), nullptr);
}

TEST_F(FrontMenusTest, VolumeStepsClampAndDrawTheBar) {
  struct sCase {
    int32_t volume;
    uint32_t id;
    int32_t expected, bar;
  };
  // Up stops at 127 and down at 0, and 64 down gives 60. The expected bar widths agree with volume
  // × 124 / 127 rounded down, for example 60 gives 58 and 127 gives 124.
  const sCase kCases[] = {
      {125, client::kOptionMusicUpId, 127, 124},   {127, client::kOptionMusicUpId, 127, 124},
      {3, client::kOptionMusicDownId, 0, 0},       {64, client::kOptionMusicDownId, 60, 58},
      {125, client::kOptionEffectsUpId, 127, 124}, {2, client::kOptionEffectsDownId, 0, 0}};
  for (const sCase& c : kCases) {
    // The button id decides which global volume the case sets and checks, and which bar it reads.
    const bool music = c.id == client::kOptionMusicUpId || c.id == client::kOptionMusicDownId;
    int32_t& volume = music ? client::gGameOptions.MusicVolume : client::gGameOptions.EffectsVolume;
    volume = c.volume;
    // A new options screen is opened for each case, since each pass deletes the previous one.
    client::cOption* option = client::cOption::New(client::gLoginBank);
    Frame();
    Click(client::cOption::Task(), c.id);
    EXPECT_EQ(volume, c.expected) << c.volume << " " << c.id;
    const engine::cLAYER* bar = music ? option->Music.Bar : option->Effects.Bar;
    EXPECT_EQ(bar->Rate, c.bar) << c.volume << " " << c.id;  // a box's width
    EXPECT_EQ(bar->X, 149);
    EXPECT_EQ(bar->Y, music ? 173 : 203);
    client::cOption::Delete();
    Frame();
  }
}

TEST_F(FrontMenusTest, MusicOffHidesItsStepsAndBar) {
  // With music off, its two steps and its bar start hidden while the effects controls stay shown.
  client::gGameOptions.MusicOn = 0;
  client::gGameOptions.MusicVolume = 100;
  client::cOption* option = client::cOption::New(client::gLoginBank);
  Frame();
  for (const engine::cLAYER* layer : {option->Music.Down, option->Music.Up, option->Music.Bar})
    EXPECT_TRUE(layer->State & engine::kLayerHidden);
  for (const engine::cLAYER* layer : {option->Effects.Down, option->Effects.Up, option->Effects.Bar})
    EXPECT_FALSE(layer->State & engine::kLayerHidden);
  Click(client::cOption::Task(), client::kOptionMusicSwitchId);
  EXPECT_EQ(client::gGameOptions.MusicOn, 1);
  for (const engine::cLAYER* layer : {option->Music.Down, option->Music.Up, option->Music.Bar})
    EXPECT_FALSE(layer->State & engine::kLayerHidden);
  // Turning music on redraws the bar from the stored 100, which gives 97 by the same ratio as
  // above.
  EXPECT_EQ(option->Music.Bar->Rate, 97);  // the stored volume
  Click(client::cOption::Task(), client::kOptionEffectsSwitchId);
  EXPECT_EQ(client::gGameOptions.EffectsOn, 0);
  EXPECT_TRUE(option->Effects.Bar->State & engine::kLayerHidden);
}

TEST_F(FrontMenusTest, ClearingTheRecordsAsksFirst) {
  // Runs once with cancel and once with OK. Both flag sets are filled with 1 first so that any
  // clearing shows.
  for (const uint32_t answer : {client::kQuestionCancelId, client::kQuestionOkId}) {
    client::gMissionProgress.FirstSet.fill(1);
    client::gMissionProgress.SecondSet.fill(1);
    client::cOption::New(client::gLoginBank);
    Frame();
    Click(client::cOption::Task(), client::kOptionClearId);
    ASSERT_NE(client::CurrentQuestionBox(), nullptr);
    EXPECT_STREQ(client::CurrentQuestionBox()->Text, FrontText(eFrontText::kClearRecordsQuestion));
    // While the question is open, an idle pass of the options screen changes no flag.
    Idle(client::cOption::Task());  // still waiting: nothing yet
    EXPECT_EQ(client::gMissionProgress.FirstSet[0], 1);
    Click(client::QuestionBoxTask(), answer);
    Frame();  // the box goes with its answer
    Frame();  // the screen takes it
    const bool cleared = answer == client::kQuestionOkId;
    // Only the OK answer zeroes every flag in both sets and shows the records-cleared message.
    // Cancel leaves them at 1 and shows no message.
    for (int32_t flag : client::gMissionProgress.FirstSet) EXPECT_EQ(flag, cleared ? 0 : 1);
    for (int32_t flag : client::gMissionProgress.SecondSet) EXPECT_EQ(flag, cleared ? 0 : 1);
    EXPECT_EQ(MessageText(), cleared ? FrontText(eFrontText::kRecordsCleared) : "");
    // The message and the screen are closed each pass so that the next answer starts from a fresh
    // options screen.
    client::CloseMessageBox();
    client::cOption::Delete();
    Frame();
  }
}

}  // namespace
