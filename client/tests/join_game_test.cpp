// The join-game screen over each of its two sources, the LAN room and the Internet room, on the sample
// world's login bank: the screens' names, the ping row of the Internet only, the leave (answered or not) and
// the lost link.
#include "client/front/join_game.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/core/wait_settings.h"
#include "client/front/internet_lobby_screens.h"
#include "client/front/lan_lobby_screens.h"
#include "client/front/lobby_screens.h"
#include "client/front/map_property_panels.h"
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

// Where a layer draws on the screen.
struct sBox {
  int32_t MinX = INT32_MAX, MinY = INT32_MAX, MaxX = INT32_MIN, MaxY = INT32_MIN;
};

// A layer that draws nothing fails the test and gives an empty box at the origin.
sBox Drawn(const engine::cLAYER* layer) {
  sBox box;
  if (layer) layer->Bounds(&box.MinX, &box.MinY, &box.MaxX, &box.MaxY);
  if (box.MinX <= box.MaxX && box.MinY <= box.MaxY) return box;
  ADD_FAILURE() << "a layer draws nothing";
  return {0, 0, 0, 0};
}

std::string Show(const sBox& box) {
  return "(" + std::to_string(box.MinX) + ", " + std::to_string(box.MinY) + ") to (" +
         std::to_string(box.MaxX) + ", " + std::to_string(box.MaxY) + ")";
}

// A room of twelve seats from several own seats: the own-seat marker points at its row from the margin,
// clear of the window's two-pixel border and of the row's ready frame. In the Internet room the ping button
// stands labelled above the rows, over the column of the seats' pings, and each row's ping lies in its row
// between the name (room for its 15 characters) and the seat option button.
TEST_P(JoinGameTest, PingButtonPingsAndOwnMarkerSitInTheirRows) {
  gTransportMode = GetParam().Transport;
  for (int32_t own : {0, 5, 11}) {
    SCOPED_TRACE("own seat " + std::to_string(own));
    cJoinGame::Enter(GetParam().Source(), &gLoginBank, "Harbour", "Ann",
                     sSeatGrant{12, own, own == 0, 1, 0, 0, 0});
    cJoinGame* room = cJoinGame::Current();
    ASSERT_NE(room, nullptr);
    Frames();
    const sBox firstRow = Drawn(room->Screen.Rows[0].ReadyFrame);
    const sBox ownRow = Drawn(room->Screen.Rows[static_cast<size_t>(own)].ReadyFrame);
    EXPECT_EQ(ownRow.MinY, firstRow.MinY + kRoomRowSpacing * own);
    const sBox marker = Drawn(room->Screen.OwnMarker);
    EXPECT_GE(marker.MinX, 3) << Show(marker);
    EXPECT_LE(marker.MaxX, ownRow.MinX) << Show(marker);
    EXPECT_GE(marker.MaxX - marker.MinX, 10) << Show(marker);
    EXPECT_GE(marker.MinY, ownRow.MinY) << Show(marker) << " by " << Show(ownRow);
    EXPECT_LE(marker.MaxY, ownRow.MaxY) << Show(marker) << " by " << Show(ownRow);
    if (GetParam().Pings) {
      const sBox button = Drawn(room->PingButton);
      EXPECT_GE(button.MaxX - button.MinX, 40) << Show(button);
      EXPECT_GE(button.MaxY - button.MinY, 16) << Show(button);
      EXPECT_GE(button.MinY, 4) << Show(button);
      EXPECT_LE(button.MaxY, firstRow.MinY) << Show(button);
      for (int r = 0; r < 12; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const sRoomRow& row = room->Screen.Rows[static_cast<size_t>(r)];
        const sBox band = Drawn(row.ReadyFrame);
        const sBox ping = Drawn(room->PingLayers[static_cast<size_t>(r)]);
        EXPECT_GE(ping.MinY, band.MinY) << Show(ping) << " in " << Show(band);
        EXPECT_LE(ping.MaxY, band.MaxY) << Show(ping) << " in " << Show(band);
        EXPECT_GE(ping.MinX, row.Name->X + 100) << Show(ping);
        EXPECT_LE(ping.MaxX, Drawn(row.SeatOptionButton).MinX) << Show(ping);
        EXPECT_GE(ping.MinX, button.MinX) << Show(ping) << " under " << Show(button);
        EXPECT_LE(ping.MaxX, button.MaxX) << Show(ping) << " under " << Show(button);
      }
    }
    cJoinGame::Leave();
    Frames();
  }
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

// The player's LEAVE that the server leaves unanswered (a server that stopped answering): the room stays for
// the server wait, then is left for the lobby all the same.
TEST_P(JoinGameTest, ALeaveTheServerLeavesUnansweredLeavesTheRoomOnceTheWaitHasPassed) {
  ASSERT_NE(Enter(), nullptr);
  cWaitingRoom& room = *GetParam().Room;
  // The LAN link's object goes with the room.
  if (GetParam().Transport == kTransportLan) static_cast<void>(traxel_.release());
  sent_.clear();
  cMapPropertyPanel panel;
  ASSERT_TRUE(panel.Click(nullptr, &room, kMapLeaveId));
  ASSERT_EQ(sent_.size(), 1u);
  clock_->Advance(ServerWaitMs() - 1);
  Frames(2);
  EXPECT_NE(cJoinGame::Current(), nullptr);
  EXPECT_TRUE(room.IsOpen);
  clock_->Advance(1);
  Frames(2);
  EXPECT_EQ(cJoinGame::Current(), nullptr);
  EXPECT_FALSE(room.IsOpen);
  // The Internet lobby is told that the player left the game.
  EXPECT_EQ(lobby_->Leaves, GetParam().Transport == kTransportLobby ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(BothSources, JoinGameTest, testing::ValuesIn(kSources),
                         [](const testing::TestParamInfo<sSourceCase>& each) {
                           return std::string(each.param.Set);
                         });

}  // namespace
}  // namespace client::test
