// The join-game screen over each of its two sources, the LAN room and the Internet room, on the sample
// world's login bank: the screens' names, the ping row of the Internet only, the leave and the lost link.
#include "client/front/join_game.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/front/internet_lobby_screens.h"
#include "client/front/lan_lobby_screens.h"
#include "client/front/lobby_screens.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "engine/banks/bank_read.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/room/seat_states.h"
#include "testing/sample_world.h"
#include "transport_fakes_fixture.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

struct sSourceCase {
  const char* Set;
  cJoinSource& (*Source)();
  int32_t Transport;
  cWaitingRoom* Room;
  bool Pings;
};

const sSourceCase kSources[] = {{"Lan", &LanJoinSource, kTransportLan, &gLanRoom, false},
                                {"Internet", &InternetJoinSource, kTransportLobby, &gInternetRoom, true}};

class JoinGameTest : public cNetTest, public testing::WithParamInterface<sSourceCase> {
 protected:
  void SetUp() override {
    cNetTest::SetUp();
    folder_ = std::make_unique<cScratchFolder>("join_game");
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
    testing_support::CopySampleWorld(".", {"MapData/Harbour.YMD"});
    const fs::path pictures = testing_support::SampleWorld() / "PicData";
    login_ = std::make_unique<engine::cBANKREAD>((pictures / "Login_PicBank.QRX").string().c_str());
    gLoginBank = login_.get();
    ASSERT_TRUE(OpenShellLog("join.log"));
  }
  void TearDown() override {
    list_->DeleteTask(nullptr);
    list_.reset();
    ResetJoinGame();
    ResetLobbyScreens();
    CloseShellLog();
    gLoginBank = nullptr;
    login_.reset();
    folder_.reset();
    cNetTest::TearDown();
  }

  // The room of the case entered with four seats, on its transport.
  cJoinGame* Enter() {
    gTransportMode = GetParam().Transport;
    cJoinGame::Enter(GetParam().Source(), &gLoginBank, "Harbour", "Ann", sSeatGrant{4, 0, 1, 0, 0, 0, 0});
    return cJoinGame::Current();
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) list_->Frame();
  }
  // The log's lines that trace the room's four screens, without the time.
  static std::vector<std::string> ScreenTraces() {
    std::ifstream file("join.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
      const std::string text = line.substr(line.find(' ') + 1);
      for (const char* screen : {"JoinGame", "JoinMessage", "MapProperty", "MapInfo"}) {
        if (text.find(screen) != std::string::npos) lines.push_back(text);
      }
    }
    return lines;
  }
  static std::string Named(const char* trace, const char* screen) {
    std::string text = trace;
    return text.replace(text.find('*'), 1, std::string("c") + GetParam().Set + screen);
  }

  std::unique_ptr<cScratchFolder> folder_;
  std::unique_ptr<engine::cTASKLIST> list_;
  std::unique_ptr<engine::cBANKREAD> login_;
};

TEST_P(JoinGameTest, TheRoomAndItsPanelsOpenAndCloseUnderTheSourcesNames) {
  cJoinGame* room = Enter();
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(GetParam().Room->IsOpen);
  EXPECT_EQ(room->PingButton != nullptr, GetParam().Pings);
  EXPECT_EQ(room->PingLayers[0] != nullptr, GetParam().Pings);
  EXPECT_EQ(room->PingLayers[4], nullptr) << "a row for each seat of the map only";
  cJoinGame::Leave();
  Frames();
  EXPECT_EQ(cJoinGame::Current(), nullptr);
  // The information panel opens inside the property panel's create, before the property panel's trace.
  const std::vector<std::string> expected = {
      Named("new * class !", "JoinGame"),       Named("new * class !", "JoinMessage"),
      Named("new * class !", "MapInfo"),        Named("new * class !", "MapProperty"),
      Named("delete * class !", "JoinMessage"), Named("delete * class !", "MapInfo"),
      Named("delete * class !", "MapProperty"), Named("delete * class !", "JoinGame")};
  EXPECT_EQ(ScreenTraces(), expected);
}

// The seat rows and the room's lines are redrawn only while the room's own transport is in use.
TEST_P(JoinGameTest, ASeatRowIsRedrawnOnlyOnTheRoomsTransport) {
  ASSERT_NE(Enter(), nullptr);
  sRoomSeat& seat = GetParam().Room->Seats[1];
  seat.Kind = localserver::kSeatTeamLeader;
  seat.Ping = 100;
  gTransportMode = kTransportLocal;
  UpdateJoinSeatRow(1);
  EXPECT_FALSE(seat.PingShown);
  gTransportMode = GetParam().Transport;
  UpdateJoinSeatRow(1);
  EXPECT_EQ(seat.PingShown, GetParam().Pings);
}

// The link gone under the room: the room is left and closed, and nothing of it stays.
TEST_P(JoinGameTest, TheRoomLeavesWhenItsLinkIsGone) {
  ASSERT_NE(Enter(), nullptr);
  g_pYarvo = nullptr;
  g_pIClient = nullptr;
  Frames(2);
  EXPECT_EQ(cJoinGame::Current(), nullptr);
  EXPECT_FALSE(GetParam().Room->IsOpen);
  EXPECT_EQ(ScreenTraces().back(), Named("delete * class !", "JoinGame"));
}

INSTANTIATE_TEST_SUITE_P(BothSources, JoinGameTest, testing::ValuesIn(kSources),
                         [](const testing::TestParamInfo<sSourceCase>& each) {
                           return std::string(each.param.Set);
                         });

}  // namespace
}  // namespace client::test
