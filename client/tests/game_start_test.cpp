// The game's start: the start task's frames on the local server and through the LAN connection, the board
// built by its close (news, board-event queue, board task set up, HUD stand-in, economy), the display size
// by the resolution option, the ready mark of the waiting frames and the board view's scrolling.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board_start_fixture.h"
#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/board/special_item.h"
#include "client/core/backdrop.h"
#include "client/core/game_options.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/core/surface_png.h"
#include "client/hud/hud_manager.h"
#include "client/map/map_objects.h"
#include "client/net/internet_client_listener.h"
#include "client/net/lan_client_listener.h"
#include "client/net/receive_entries.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "client/play/board_task.h"
#include "client/play/game_start_task.h"
#include "client/play/ready_screen.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "client_fixture.h"
#include "engine/banks/bank_read.h"
#include "engine/display/display.h"
#include "engine/display/page.h"
#include "engine/display/span_list.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/row_convert.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/spot_lists.h"
#include "platform/window.h"
#include "testing/golden_image.h"
#include "testing/sample_world.h"

namespace client::test {
namespace {

class GameStartTest : public cBoardStartTest {};

// The picture a layer of the ready screen shows, against frame f of a seat's portrait.
bool ShowsPortrait(const engine::cLAYER* layer, const cPLAYER& player, int32_t f) {
  void* frame =
      gReadyScreenTask->GetPicture(gBasePicBank, kPortraitEntryBase + player.Block.CharacterIndex, f);
  return frame && layer->Content == frame;
}

TEST_F(GameStartTest, LocalStartBuildsTheBoardOnTheThirdFrame) {
  testing_support::CopySampleWorld(".", {"BaseSmall.bmp"});
  gTransportMode = 0;
  OpenGameStartTask();
  ASSERT_NE(gGameStartTask, nullptr);
  for (int frame = 1; frame <= 2; ++frame) {
    list_->Frame();
    EXPECT_EQ(gBoardTask, nullptr) << frame;
  }
  list_->Frame();
  ASSERT_NE(gBoardTask, nullptr);
  EXPECT_EQ(gGameStartTask, nullptr);
  EXPECT_TRUE(sent_.empty());
  cGameWorld& world = *gGameWorld;
  EXPECT_NE(world.BoardEvents, nullptr);
  EXPECT_FALSE(world.News.empty());
  EXPECT_FALSE(world.Companies.empty());
  EXPECT_EQ(world.PriceIndex, 1);
  EXPECT_EQ(world.Level10Price, 1000);
  EXPECT_EQ(world.Level10Fine, 10);
  // The board is set up: every lot with its layer, gods, the seats' characters on the start flags.
  ASSERT_NE(world.Map, nullptr);
  ASSERT_NE(world.Lots.List.Head(), nullptr);
  for (cBUILDIN* lot = world.Lots.List.Head(); lot; lot = lot->Next()) EXPECT_NE(lot->BuildingLayer, nullptr);
  EXPECT_EQ(world.Players.Count(), 3u);
  EXPECT_EQ(world.LocalPlayer, world.SeatPlayers[1]);
  EXPECT_EQ(world.SeatPlayers[2]->Block.ComputerFlag, 1);
  for (cPLAYER* character : world.SeatPlayers) {
    if (!character) continue;
    bool onFlag = false;
    for (const cSPEITEM* item = world.SpecialItems.List.Head(); item; item = item->Next()) {
      onFlag |= (item->PictureBase & ~3u) == 4 && item->X == character->CellX && item->Y == character->CellY;
    }
    EXPECT_TRUE(onFlag) << character->Name;
  }
  EXPECT_NE(world.GodActors[9], nullptr);
  EXPECT_NE(BoardPage(), nullptr);
  // The HUD directly behind the board (its panels in front), the backdrop of the screen's size behind them;
  // every span composed each frame while the board exists.
  EXPECT_EQ(gBoardTask->TowardBack, gHudTask);
  ASSERT_NE(gBackdropPicture, nullptr);
  EXPECT_EQ(gHudTask->TowardBack, gBackdropTask);
  EXPECT_EQ(gBackdropPicture->Width, 640u);
  EXPECT_EQ(gBackdropPicture->Height, 480u);
  EXPECT_TRUE(page_->Flags & engine::kPageFullRender);
  // The waiting frames send the ready mark once.
  for (int frame = 0; frame < 3; ++frame) list_->Frame();
  EXPECT_EQ(SentOfKind(1), 1);
  EXPECT_EQ(world.ReadyFlags[0], 1);

  // The board's close lets the board go and nothing else: the characters stay (without their sprites, which
  // were the task's layers) until the world's reset, and so do the seats and the game's words.
  list_->DeleteTask(gBoardTask);
  EXPECT_EQ(gBoardTask, nullptr);
  EXPECT_EQ(world.Map, nullptr);
  EXPECT_EQ(world.Theme, nullptr);
  EXPECT_TRUE(world.JailSpots.empty());
  EXPECT_TRUE(world.HospitalSpots.empty());
  EXPECT_FALSE(page_->Flags & engine::kPageFullRender);
  ASSERT_EQ(world.Players.Count(), 3u);
  for (cPLAYER* character = world.Players.Head(); character; character = character->Next())
    EXPECT_EQ(character->Body, nullptr);
  EXPECT_EQ(world.ReadyFlags[0], 1);
  EXPECT_STREQ(world.Seats[2].Name, "Seat2");
  EXPECT_NE(world.LocalPlayer, nullptr);
  world.Reset();
  EXPECT_EQ(world.Players.Count(), 0u);
}

// The static board: each special spot and each still scenery object lies on top of what the passes before
// drew, so drawing its picture again changes no pixel; the jail and hospital spots are listed as the server
// lists them: cells with both coordinates even first, then odd, x outer and y inner.
TEST_F(GameStartTest, BoardDrawsSpotsAndSceneryOverTheGround) {
  gTransportMode = 0;
  OpenGameStartTask();
  for (int frame = 0; frame < 3; ++frame) list_->Frame();
  ASSERT_NE(gBoardTask, nullptr);
  cGameWorld& world = *gGameWorld;
  engine::cPAGE* board = BoardPage();
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->Width, world.Map->Grid.width * 80);
  ASSERT_EQ(board->Height, world.Map->Grid.height * 41);
  const size_t bytes = static_cast<size_t>(board->Height) * static_cast<size_t>(board->Pitch);
  const std::vector<uint8_t> drawn(board->Memory, board->Memory + bytes);
  const auto unchangedByRedrawing = [&](engine::cPICDATA* picture, int32_t x, int32_t y) {
    board->PutPicture(picture, x * 80 - 80, y * 41 - 41, engine::kRowTransparent);
    return std::memcmp(board->Memory, drawn.data(), bytes) == 0;
  };
  std::vector<mapdoc::sSpotNode> jail, hospital;
  int spots = 0, sceneries = 0;
  for (int32_t parity = 0; parity < 2; ++parity) {
    for (int32_t x = parity; x < world.Map->Grid.width; x += 2) {
      for (int32_t y = parity; y < world.Map->Grid.height; y += 2) {
        const cMapObject* object = world.Map->ObjectAt(x, y);
        if (!object) continue;
        if (object->Kind() == mapdoc::kKindSpecial) {
          const auto* spot = static_cast<const cSPECIAL*>(object);
          ASSERT_NE(spot->Picture.Picture(), nullptr);
          EXPECT_TRUE(unchangedByRedrawing(spot->Picture.Picture(), x, y)) << "spot at " << x << "," << y;
          ++spots;
          const int32_t kind = static_cast<int32_t>(spot->PictureIndex);
          if (kind == 8 || kind == 13) jail.push_back({x, y, kind});
          if (kind == 9 || kind == 14) hospital.push_back({x, y, kind});
        } else if (object->Kind() == mapdoc::kKindScenery) {
          const auto* scenery = static_cast<const cSCENERY*>(object);
          ASSERT_NE(scenery->Picture.ListFrame(0), nullptr);
          EXPECT_TRUE(unchangedByRedrawing(scenery->Picture.ListFrame(0), x, y))
              << "scenery " << x << "," << y;
          ++sceneries;
        }
      }
    }
  }
  EXPECT_GE(spots, 4);
  EXPECT_GE(sceneries, 1);
  ASSERT_FALSE(jail.empty());
  ASSERT_FALSE(hospital.empty());
  const auto same = [](const std::vector<mapdoc::sSpotNode>& a, const std::vector<mapdoc::sSpotNode>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i].X != b[i].X || a[i].Y != b[i].Y || a[i].Kind != b[i].Kind) return false;
    }
    return true;
  };
  EXPECT_TRUE(same(world.JailSpots, jail));
  EXPECT_TRUE(same(world.HospitalSpots, hospital));
}

TEST_F(GameStartTest, LanStartWaitsForTheClockEchoThenShowsTheReadyScreen) {
  cGameWorld& world = *gGameWorld;
  world.RoomData.SeatCount = 5;
  for (int seat = 3; seat < 5; ++seat) {
    world.Seats[static_cast<size_t>(seat)].Seat = static_cast<uint8_t>(seat);
    world.Seats[static_cast<size_t>(seat)].Character = static_cast<int8_t>(seat);
    std::snprintf(world.Seats[static_cast<size_t>(seat)].Name, 21, "Player%d", seat);
  }
  gTransportMode = 1;
  const int32_t dialogs = gOpenDialogCount;
  OpenGameStartTask();
  for (int frame = 0; frame < 4; ++frame) list_->Frame();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].Transport, 1);
  EXPECT_EQ(sent_[0].Kind, 10);
  EXPECT_EQ(sent_[0].Bytes.size(), 10u);
  EXPECT_EQ(sent_[0].Bytes[8], 1) << "the local seat";
  EXPECT_EQ(gBoardTask, nullptr);
  // The echo addressed to the local seat.
  localserver::sClockSync echo{};
  std::memcpy(&echo, sent_[0].Bytes.data(), sizeof echo);
  OnWorldMessage(localserver::sClockSync::kKind, &echo);
  list_->Frame();
  EXPECT_EQ(gBoardTask, nullptr);
  list_->Frame();
  ASSERT_NE(gBoardTask, nullptr);
  EXPECT_EQ(sent_.size(), 1u);

  // The board's first waiting frame opens the ready screen; the local seat is marked ready.
  list_->Frame();
  ASSERT_NE(gReadyScreenTask, nullptr);
  EXPECT_TRUE(gBoardTask->Flags & engine::kTaskNoInput);
  EXPECT_EQ(world.Players.Count(), 5u);
  const sPortraitPlace places[] = {{80, 42}, {-79, 124}, {0, 247}, {160, 247}, {240, 124}};
  std::vector<engine::cLAYER*> portraits;
  std::vector<engine::cLAYER*> names;
  engine::cLAYER* layer = gReadyScreenTask->FirstLayer->Next;  // the panel first
  for (; layer; layer = layer->Next->Next) {
    portraits.push_back(layer);
    names.push_back(layer->Next);
  }
  ASSERT_EQ(portraits.size(), 5u);
  for (size_t seat = 0; seat < 5; ++seat) {
    EXPECT_EQ(portraits[seat]->X, places[seat].X) << seat;
    EXPECT_EQ(portraits[seat]->Y, places[seat].Y) << seat;
  }
  EXPECT_EQ(names[0]->Y, 42 + 130);
  list_->Frame();
  const auto shows = [&](size_t seat, int32_t frame) {
    return ShowsPortrait(portraits[seat], *world.SeatPlayers[seat], frame);
  };
  EXPECT_TRUE(shows(0, 0));
  EXPECT_TRUE(shows(1, 1)) << "the local seat is ready";
  EXPECT_TRUE(shows(2, 1)) << "a computer player is ready";
  // The server's ready mark for seat 3; seat 4 leaves.
  localserver::sReadyMark mark{103};
  OnWorldMessage(localserver::sReadyMark::kKind, &mark);
  world.Seats[4].Ready = 2;
  list_->Frame();
  EXPECT_TRUE(shows(3, 1));
  EXPECT_TRUE(shows(4, 2));
  EXPECT_EQ(world.ReadyFlags[4], 1);
  EXPECT_EQ(world.Seats[4].Ready, 3);
  EXPECT_TRUE(shows(0, 0));

  // The panel as drawn, against the kept picture.
  const std::string shot = (folder_->path() / "ready.png").string();
  ASSERT_TRUE(page_->Surface);
  ASSERT_TRUE(WriteSurfacePng(*page_->Surface, shot));
  // A pixel may differ a little: the panel's translucent layers may round otherwise.
  testing_support::ExpectGoldenPng(shot, ZANDOR_SOURCE_DIR "/client/tests/data/ready_screen.png", 3);

  // The server starts the clock: the screen closes and the board takes input again.
  world.StartSignal = 1;
  world.Messages.GameStartRecord.GameStartTime = 5000;
  list_->Frame();
  list_->Frame();
  EXPECT_EQ(gReadyScreenTask, nullptr);
  EXPECT_FALSE(gBoardTask->Flags & engine::kTaskNoInput);
  EXPECT_EQ(gOpenDialogCount, dialogs);
}

// A network start as far as the board, the clock echo fed back as the server would; then the connection's
// task stands in front of every task, so that each frame its records come in before the board runs.
void ExpectConnectionInFrontOnceTheBoardStands(engine::cTASKLIST& list, const engine::cTASK* connection) {
  OpenGameStartTask();
  list.Frame();
  ASSERT_EQ(cNetTest::sent_.size(), 1u);
  EXPECT_NE(list.FrontTask, connection);
  localserver::sClockSync echo{};
  std::memcpy(&echo, cNetTest::sent_[0].Bytes.data(), sizeof echo);
  OnWorldMessage(localserver::sClockSync::kKind, &echo);
  list.Frame();
  list.Frame();
  ASSERT_NE(gBoardTask, nullptr);
  EXPECT_EQ(list.FrontTask, connection);
}

TEST_F(GameStartTest, TheLanLinksTaskMovesToTheFrontWhenTheBoardStands) {
  gTransportMode = 1;
  ITraxel* fake = g_pYarvo;
  g_pYarvo = nullptr;
  ASSERT_EQ(CreateZandorLanClient("127.0.0.1", 9), 1);
  ITraxel* link = std::exchange(g_pYarvo, fake);  // the records go to the recorder
  LanListener()->Processing = 0;                  // the connection's outcome is not awaited
  ExpectConnectionInFrontOnceTheBoardStands(*list_, LanListener()->Task);
  g_pYarvo = link;
  DestroyZandorLanClient();
  g_pYarvo = fake;
}

TEST_F(GameStartTest, TheInternetPumpMovesToTheFrontWhenTheBoardStands) {
  gTransportMode = 2;
  auto listener = std::make_unique<cInternetClientListener>();
  gInternetListener = listener.get();
  ExpectConnectionInFrontOnceTheBoardStands(*list_, listener->PumpTask);
}

TEST(ReadyScreenPlaces, PortraitsAndNames) {
  struct sCase {
    int32_t players, seat;
    sPortraitPlace place;
  };
  const sCase cases[] = {{1, 0, {80, 124}},    {2, 1, {80, 206}},   {5, 2, {0, 247}},     {8, 1, {-159, 83}},
                         {9, 8, {80, 124}},    {10, 9, {160, 165}}, {11, 10, {320, 247}}, {12, 0, {-159, 1}},
                         {12, 11, {320, 247}}, {0, 0, {0, 0}},      {13, 0, {0, 0}},      {3, 3, {0, 0}},
                         {3, -1, {0, 0}}};
  for (const sCase& c : cases) {
    const sPortraitPlace place = PortraitPlace(c.players, c.seat);
    EXPECT_EQ(place.X, c.place.X) << c.players << " " << c.seat;
    EXPECT_EQ(place.Y, c.place.Y) << c.players << " " << c.seat;
  }
  EXPECT_EQ(PortraitNameX(100, 7), 100 + 202);
  EXPECT_EQ(PortraitNameX(100, 6), 100 + 214);
}

TEST_F(GameStartTest, ResolutionOptionSizesTheScreen) {
  std::string error;
  auto window = platform::Window::Create("start", 640, 480, &error);
  ASSERT_TRUE(window) << error;
  auto display =
      std::make_unique<engine::cDISPLAY>(window.get(), 640u, 480u, 16u, engine::kDisplayWindowed, nullptr);
  gGameOptions.Resolution = 1;
  gTransportMode = 0;
  OpenGameStartTask();
  int width = 0, height = 0;
  window->GetClientSize(&width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_EQ(gBoardTask, nullptr);
  list_.reset();
  display.reset();
}

TEST_F(GameStartTest, ScrollStaysOnTheBoard) {
  gTransportMode = 0;
  OpenGameStartTask();
  for (int frame = 0; frame < 3; ++frame) list_->Frame();
  ASSERT_NE(gBoardTask, nullptr);
  cGameWorld& world = *gGameWorld;
  const int32_t width = world.Map->Grid.width * 80 - 80, height = world.Map->Grid.height * 41 - 41;
  cBUILDIN* lot = world.Lots.List.Head();
  ASSERT_NE(lot, nullptr);
  struct sCase {
    int32_t x, y;
    bool moves;
  };
  const sCase cases[] = {{0, 0, true},
                         {width - 640, height - 480, true},
                         {-1, 0, false},
                         {0, -1, false},
                         {width - 639, 0, false},
                         {0, height - 479, false},
                         {width - 640, height - 480, false},
                         {width - 640, 0, true}};
  ScrollBoardView(1, 1);
  for (const sCase& c : cases) {
    world.ViewX = c.x;
    world.ViewY = c.y;
    lot->BuildingLayer->X = -12345;
    ScrollBoardView(c.x, c.y);
    EXPECT_EQ(lot->BuildingLayer->X, c.moves ? lot->PixelX - c.x : -12345) << c.x << "," << c.y;
  }
}

// The camera moves the board picture with the character it follows.
TEST_F(GameStartTest, CameraScrollsTheBoard) {
  gTransportMode = 0;
  OpenGameStartTask();
  for (int frame = 0; frame < 3; ++frame) list_->Frame();
  ASSERT_NE(gBoardTask, nullptr);
  cGameWorld& world = *gGameWorld;
  cBUILDIN* lot = world.Lots.List.Head();
  cPLAYER* character = world.Players.Head();
  ASSERT_NE(lot, nullptr);
  ASSERT_NE(character, nullptr);
  character->CellX = world.Map->Grid.width / 2;
  character->CellY = world.Map->Grid.height / 2;
  character->PixelX = character->CellX * 80;
  character->PixelY = character->CellY * 41;
  character->FollowWithCamera();
  ASSERT_EQ(world.ViewX, character->PixelX - 240);
  ASSERT_EQ(world.ViewY, character->PixelY - 199);
  EXPECT_EQ(lot->BuildingLayer->X, lot->PixelX - world.ViewX);
  EXPECT_EQ(lot->BuildingLayer->Y, lot->PixelY - world.ViewY);
}

}  // namespace
}  // namespace client::test
