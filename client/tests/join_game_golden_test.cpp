// The Internet waiting room against its golden picture: six seats seen from a guest's seat, the host, two
// guests and a computer player, each guest's and the host's ping measured fast, medium, slow or not at all;
// the ping button, the pings in their rows and the own-seat marker.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/front/internet_lobby_screens.h"
#include "client/front/join_game.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "client/world/game_world.h"
#include "engine/banks/bank_read.h"
#include "engine/display/page.h"
#include "engine/tasks/task_list.h"
#include "front_screen_fixture.h"
#include "golden_image_fixture.h"
#include "platform/clock.h"
#include "sample_files.h"
#include "testing/sample_world.h"
#include "transport_fakes_fixture.h"
#include "world_swap_fixture.h"

namespace client::test {
namespace {

constexpr const char* kExternBankFile = ".\\PicData\\Extern_PicBank.QRX";

class JoinGameGoldenTest : public cFrontScreenTest {
 protected:
  JoinGameGoldenTest() : cFrontScreenTest("join_game_golden") {
    testing_support::CopySampleWorld(".", {"MapData/Harbour.YMD"});
    CopySampleFiles({kExternBankFile});
    gExternBank = new engine::cBANKREAD(kExternBankFile);
    gGameWorld->LoadStaticTables();
    g_pIClient = &lobby_;
    gTransportMode = kTransportLobby;
  }
  ~JoinGameGoldenTest() override {
    cJoinGame::Leave();
    ResetJoinGame();
    g_pIClient = nullptr;
    delete gExternBank;
    gExternBank = nullptr;
  }
  // A still clock: the caret's blink is the same in every run.
  platform::VirtualClock clock_{100000};
  cWorldSwap world_;
  std::vector<sSent> sent_;
  cFakeLobbyClient lobby_{&sent_};
};

TEST_F(JoinGameGoldenTest, InternetRoomWithPingsFromAGuestsSeat) {
  cJoinGame::Enter(InternetJoinSource(), &gLoginBank, "Harbour", "Bob", sSeatGrant{6, 2, 0, 1, 2, 4, 2});
  ASSERT_NE(cJoinGame::Current(), nullptr);
  const struct {
    int8_t Kind, Team, Character, Colour;
    const char* Name;
    int32_t Ping;
  } seats[] = {{2, 0, 1, 0, "Ann", 120}, {1, 1, 7, 1, "Cid", 450},   {1, 2, 4, 2, "Bob", 700},
               {1, 3, 10, 3, "Dee", -9}, {3, 4, 13, 4, "CPU-5", -1}, {-1, -1, -1, -1, "", -1}};
  for (int r = 0; r < 6; ++r) {
    sRoomSeat& seat = gInternetRoom.Seats[static_cast<size_t>(r)];
    seat.Kind = seats[r].Kind;
    seat.Team = seats[r].Team;
    seat.Character = seats[r].Character;
    seat.Colour = seats[r].Colour;
    std::strncpy(seat.Name, seats[r].Name, sizeof seat.Name - 1);
    seat.Ping = seats[r].Ping;
    UpdateJoinSeatRow(r);
  }
  Frame();
  list_->DrawPass();
  page_->RenderSpans(true, false);
  ExpectGolden(*page_, 0, 0, 640, 480, "internet_room_pings");
}

}  // namespace
}  // namespace client::test
