// The local waiting room with its message list, map property and map information panels against its golden
// picture: a map of four seats (the larger sample map with four start flags), the host and three computer
// players, a chat line, over the real local server.
#include <gtest/gtest.h>

#include <cstring>

#include "client/core/startup_banks.h"
#include "client/front/local_join_game.h"
#include "client/net/local_client_listener.h"
#include "client/net/local_game_start.h"
#include "client/net/local_server_exports.h"
#include "client/net/room_sends.h"
#include "client/net/waiting_rooms.h"
#include "client/world/game_world.h"
#include "engine/banks/bank_read.h"
#include "engine/display/page.h"
#include "engine/tasks/task_list.h"
#include "front_screen_fixture.h"
#include "golden_image_fixture.h"
#include "mapdoc/map_document.h"
#include "mapdoc/theme.h"
#include "platform/clock.h"
#include "sample_files.h"
#include "testing/sample_world.h"
#include "world_swap_fixture.h"

namespace client::test {
namespace {

constexpr const char* kExternBankFile = ".\\PicData\\Extern_PicBank.QRX";

class LocalRoomGoldenTest : public cFrontScreenTest {
 protected:
  LocalRoomGoldenTest() : cFrontScreenTest("local_room_golden") {
    testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
    CopySampleFiles({kExternBankFile});
    gExternBank = new engine::cBANKREAD(kExternBankFile);
    gGameWorld->LoadStaticTables();
    Destroy_Local_Server();
  }
  ~LocalRoomGoldenTest() override {
    cLocalClientListener::Delete();
    Destroy_Local_Server();
    delete gExternBank;
    gExternBank = nullptr;
  }
  // A still clock: the caret's blink is the same in every run.
  platform::VirtualClock clock_{100000};
  cWorldSwap world_;
};

TEST_F(LocalRoomGoldenTest, RoomOfFourSeatsWithItsPanels) {
  {
    mapdoc::cTHEME theme;
    ASSERT_EQ(theme.Load(".\\PicData\\Themes\\Normal"), 1);
    mapdoc::cZANDMAP map;
    map.SetTheme(&theme);
    ASSERT_EQ(map.Load("MapData/Harbour.Ymd"), 1);
    map.scenario.StartFlagCount = 4;
    ASSERT_EQ(map.SaveAs("MapData/Four.Ymd"), 1);
  }
  StartLocalGame(&gLoginBank, "Four", "Alice");
  ASSERT_NE(cLocalJoinGame::Current(), nullptr);
  ASSERT_EQ(gLocalRoom.SeatCount, 4);
  for (int seat = 1; seat < 4; ++seat) SendAddComputerPlayer(seat);
  char line[] = "Hello";
  SendRoomChat(0, line);
  // The characters are drawn at random (the host's by the game, the computers' by the server): chosen here,
  // through the server, which names the computer players after theirs.
  for (int seat = 0; seat < 4; ++seat) SendChooseCharacter(3 * seat + 1, seat);
  Frame();
  list_->DrawPass();
  page_->RenderSpans(true, false);
  ExpectGolden(*page_, 0, 0, 640, 480, "local_room_four_seats");
}

}  // namespace
}  // namespace client::test
