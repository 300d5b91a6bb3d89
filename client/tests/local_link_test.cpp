// The local server link through the real library, in process on the virtual clock: the developer start's
// records both ways, the heartbeat schedule, the traces, the mission start and the draw pile.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <vector>

#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/map/map_files.h"
#include "client/map/map_preview.h"
#include "client/net/game_core_hooks.h"
#include "client/net/local_client_listener.h"
#include "client/net/local_game_start.h"
#include "client/net/local_server_exports.h"
#include "client/net/message_queue.h"
#include "client/net/receive_entries.h"
#include "client/net/room_handlers.h"
#include "client/net/room_sends.h"
#include "client/net/waiting_rooms.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "client_fixture.h"
#include "engine/pictures/pic_data.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/game/game_state.h"
#include "localserver/protocol/room_command_codes.h"
#include "localserver/world/step_deck.h"
#include "platform/clock.h"
#include "testing/sample_world.h"
#include "transport_fakes_fixture.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;
using namespace localserver;

// (kind, first byte, seat byte or -1)
using sRecordKey = std::tuple<int, int, int>;

// Every record the server handed back, reduced to its key, in arrival order; SetUp clears it so
// each test sees only its own replies.
std::vector<sRecordKey> gReceived;
// Counts calls of the EnterGameStart hook that SetUp installs; the developer start expects exactly
// one.
int gEntered = 0;

// The seat byte's place depends on the kind: byte 1 for kinds 18, 28, 32 and 6, byte 29 for kind
// 35. Every other kind gives -1, so keys of seatless records still compare equal. A record's kind
// is also its size, so byte 29 lies inside a 35-byte record.
int SeatOf(uint32_t kind, const uint8_t* bytes) {
  switch (kind) {
    case 18:
    case 28:
    case 32:
      return bytes[1];
    case 35:
      return bytes[29];
    case 6:
      return bytes[1];
    default:
      return -1;
  }
}

// The library keeps the first callback it is given: this one records and hands on to the link's.
void Received(uint32_t kind, const void* record) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  // Only the kind, the first byte and the seat byte are kept, so records that differ elsewhere
  // compare equal.
  gReceived.emplace_back(static_cast<int>(kind), bytes[0], SeatOf(kind, bytes));
  // Handing on keeps the room, the world and the message queue updated as they would be without
  // the recorder, and the developer start's assertions read that state.
  OnLocalServerMessage(kind, record);
}

// Builds the same key from a record the client sent, so the sent and received lists compare in one
// shape.
sRecordKey KeyOf(const sSent& sent) {
  return {sent.Kind, sent.Bytes[0], SeatOf(static_cast<uint32_t>(sent.Kind), sent.Bytes.data())};
}

class LocalLinkTest : public cNetTest {
 protected:
  // The server is destroyed before it is created, so one left over from an earlier test does not
  // stay, and the new server gets Received as its callback.
  void SetUp() override {
    cNetTest::SetUp();
    folder_ = std::make_unique<cScratchFolder>("local_link");
    testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
    ASSERT_TRUE(OpenShellLog("link.log"));
    gReceived.clear();
    gEntered = 0;
    gGameCoreHooks.EnterGameStart = [] { ++gEntered; };
    // Records the client sends go to the linked server, which is what produces the replies in
    // gReceived.
    passToServer_ = true;
    Destroy_Local_Server();
    Create_Local_Server(&Received);
    // A task list with no timer: these tests run the heartbeat by hand through Frame.
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
  }

  // Teardown runs in reverse of setup; the log is closed before the scratch folder it is written
  // into goes away.
  void TearDown() override {
    cLocalClientListener::Delete();
    list_.reset();
    Destroy_Local_Server();
    CloseShellLog();
    folder_.reset();
    cNetTest::TearDown();
  }

  // Reads the whole log each time, so callers search all traces written so far.
  static std::string Log() {
    std::ifstream in("link.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // One frame of the heartbeat task: its run callback.
  void Frame() {
    // Calls the run callback directly rather than stepping the list; the check skips a task whose
    // Run has been cleared.
    engine::cTASK* task = gLocalClientListener->HeartBeatTask;
    if (task->Run) task->Run(task);
  }

  std::unique_ptr<cScratchFolder> folder_;
  std::unique_ptr<engine::cTASKLIST> list_;
};

TEST_F(LocalLinkTest, DeveloperStartSendsAndReceivesTheExpectedRecords) {
  // Harbour with three seats; every record it sends is checked in order below.
  StartDeveloperGame({"Harbour", 3});
  std::vector<sRecordKey> sentKeys;
  for (const sSent& s : sent_) {
    EXPECT_EQ(s.Transport, 0);
    sentKeys.push_back(KeyOf(s));
  }
  // The kind 54 record comes first, then the kinds 35, 32 and 28 for seat 0, then the kind 18
  // records: one for seat 0, one each for seats 1 and 2, and a last one for seat 2.
  EXPECT_EQ(sentKeys, (std::vector<sRecordKey>{{54, 0, -1},
                                               {35, 0, 0},
                                               {32, 1, 0},
                                               {28, 0, 0},
                                               {18, 60, 0},
                                               {18, 26, 1},
                                               {18, 26, 2},
                                               {18, 3, 2}}));
  ASSERT_FALSE(gReceived.empty());
  EXPECT_EQ(gReceived.front(), (sRecordKey{54, 1, -1}));
  EXPECT_EQ(gReceived[1], (sRecordKey{35, 1, 0}));
  EXPECT_EQ(gEntered, 1);
  // Room records reached the hidden local room.
  EXPECT_TRUE(gLocalRoom.IsOpen);
  EXPECT_TRUE(gLocalRoom.Hidden);
  // Seat 0 keeps a kind different from seats 1 and 2, which share one.
  EXPECT_EQ(gLocalRoom.Seats[0].Kind, 2);
  EXPECT_EQ(gLocalRoom.Seats[1].Kind, 3);
  EXPECT_EQ(gLocalRoom.Seats[2].Kind, 3);
  EXPECT_STREQ(gGameWorld->Seats[0].Name, gLocalPlayerName);
  EXPECT_EQ(gGameWorld->DrawPileCount > 0, true);
  // Queued kinds carry their stamps; the rest were handled at once.
  for (size_t i = 0; i < gMessageQueue.size(); ++i) {
    EXPECT_TRUE(gMessageQueue[i].Length == 6 || gMessageQueue[i].Length == 23 ||
                gMessageQueue[i].Length == 52);
    EXPECT_EQ(gMessageQueue[i].Stamp, static_cast<int32_t>(i));
  }
  EXPECT_NE(Log().find("Create local server..."), std::string::npos);
  EXPECT_NE(Log().find("new cLocalClientListener class !"), std::string::npos);
}

TEST_F(LocalLinkTest, HeartbeatsCatchUpOnePerFrameThenOneEach500Ms) {
  cLocalClientListener::New();
  ASSERT_NE(gLocalClientListener, nullptr);
  ASSERT_NE(gLocalClientListener->HeartBeatTask, nullptr);
  EXPECT_EQ(gTransportMode, 0);
  // Right after creation the schedule starts at 0: one heartbeat a frame until 500 x count passes the clock.
  const uint32_t now = gGameWorld->Now();
  // The beats already due when the link is made: with the clock at 1000 this gives 999 / 500 + 1 =
  // 2, the beats at 0 and 500.
  const int32_t catchUp = static_cast<int32_t>((now - 1) / 500 + 1);
  // Five frames beyond the catch-up show the count stops there instead of rising every frame.
  for (int frame = 0; frame < catchUp + 5; ++frame) Frame();
  EXPECT_EQ(gLocalClientListener->Count, catchUp);
  // From then on one per 500 ms of game clock (1200 ms: the beats due at 0, 500 and 1000), never two in a
  // frame.
  clock_->Advance(1200);
  // Five frames after 1200 ms give three beats, not five.
  for (int frame = 0; frame < 5; ++frame) Frame();
  EXPECT_EQ(gLocalClientListener->Count, catchUp + 3);
  // A 5000 ms jump with a single frame gives a single beat.
  clock_->Advance(5000);
  Frame();
  EXPECT_EQ(gLocalClientListener->Count, catchUp + 4);

  // Off without a reset; on again from the current clock.
  cLocalClientListener::SetHeartBeat(0, 100);
  const int32_t count = gLocalClientListener->Count;
  clock_->Advance(5000);
  Frame();
  EXPECT_EQ(gLocalClientListener->Count, count);
  EXPECT_EQ(gLocalClientListener->Interval, 500);
  // Switching on resets the count to 0 and restarts the schedule at the current clock; a frame at
  // the same clock gives no beat, and one 101 ms later gives one.
  cLocalClientListener::SetHeartBeat(1, 100);
  EXPECT_EQ(gLocalClientListener->Count, 0);
  EXPECT_EQ(gLocalClientListener->ScheduleStart, gGameWorld->Now());
  Frame();
  EXPECT_EQ(gLocalClientListener->Count, 0);
  clock_->Advance(101);
  Frame();
  EXPECT_EQ(gLocalClientListener->Count, 1);

  // A second New changes nothing.
  gTransportMode = 1;
  cLocalClientListener* link = gLocalClientListener;
  cLocalClientListener::New();
  EXPECT_EQ(gLocalClientListener, link);
  EXPECT_EQ(gTransportMode, 1);
  EXPECT_EQ(gLocalClientListener->Count, 1);

  // The task pointer is taken while the listener exists, so it can be inspected after Delete.
  engine::cTASK* task = gLocalClientListener->HeartBeatTask;
  EXPECT_EQ(task->Run, &cLocalClientListener::HeartBeatTimer);
  cLocalClientListener::Delete();
  // The second Delete only writes its trace and leaves the pointer null.
  cLocalClientListener::Delete();
  EXPECT_EQ(gLocalClientListener, nullptr);
  EXPECT_EQ(task->Run, nullptr);
  // The cleared Run and the flag leave the task for the list to remove.
  EXPECT_TRUE(task->Flags & engine::kTaskDeleteWhenDone);
  const std::string log = Log();
  const std::vector<std::string> traces = {
      "new cLocalClientListener class !", "new cLocalClientListener but this class already exist!",
      "delete cLocalClientListener class !", "delete cLocalClientListener but this class isn't exist!"};
  // Each search starts where the previous trace was found, so the four traces must appear in this
  // order.
  size_t at = 0;
  for (const std::string& trace : traces) {
    at = log.find(trace, at);
    EXPECT_NE(at, std::string::npos) << trace;
  }
}

TEST_F(LocalLinkTest, ALocalGameTakesTheServersClockAsItsBase) {
  cPLAYER local(0, 1, 1, 0, 0, "L");
  gGameWorld->LocalPlayer = &local;
  cLocalClientListener::New();
  sClockSync sync{};
  sync.Clock = 777;
  // The clock record goes through the same entry the server's replies use, its kind being its
  // size.
  OnLocalServerMessage(sizeof sync, &sync);
  EXPECT_EQ(gGameWorld->ClockBase, 777u);
  // The player lives on the stack, so the world's pointer is cleared before it goes out of scope.
  gGameWorld->LocalPlayer = nullptr;
}

TEST_F(LocalLinkTest, MissionStartSendsNoJoinAndKeepsTheRoomHidden) {
  StartMissionGame("Harbour", 1, 4);
  std::vector<sRecordKey> keys;
  for (const sSent& s : sent_) keys.push_back(KeyOf(s));
  // No kind 35 record is sent in a mission start, and kind 54 is sent twice.
  EXPECT_EQ(keys, (std::vector<sRecordKey>{{54, 0, -1},
                                           {32, 1, 0},
                                           {28, 0, 0},
                                           {18, 60, 0},
                                           {54, 3, -1},
                                           {32, 0, 0},
                                           {18, 60, 0},
                                           {18, 60, 0},
                                           {28, 0, 0},
                                           {18, 3, 0}}));
  // The second kind 54 record, at index 4, carries 1 in byte 1.
  EXPECT_EQ(sent_[4].Bytes[1], 1);
  EXPECT_EQ(gGameWorld->GameKind, 1);
  EXPECT_TRUE(gLocalRoom.Hidden);
  EXPECT_NE(Log().find("Create single task game..."), std::string::npos);
  // The mission's map is previewed from MapData.
  EXPECT_STREQ(gMapPreview.Scenario.ScenarioName, "Harbour");
  ASSERT_NE(gMapPreview.Picture(), nullptr);
}

TEST_F(LocalLinkTest, MissionStartPreviewsTheMissionsMapFromTheSingleFolder) {
  fs::create_directories("MapData/Single");
  fs::copy_file("MapData/Island.YMD", "MapData/Single/Island.YMD");
  StartMissionGame("\\Single\\Island", 0, 1);
  EXPECT_STREQ(gMapPreview.Scenario.ScenarioName, "Island");
  EXPECT_EQ(gMapPreview.Picture()->Width, 120u);
  // Names from the mission file never leave MapData.
  EXPECT_NE(MissionMapPath("\\Single\\Island").find("MapData/Single/Island."), std::string::npos);
  for (const char* name :
       {"\\Single\\..\\..\\Island", "\\Single\\a/../Island", "..\\Island", "\\Single\\", "/tmp/Island"})
    EXPECT_EQ(MissionMapPath(name), "") << name;
}

TEST_F(LocalLinkTest, RoomClosedByTheServerEndsTheLink) {
  // Static because the captureless lambda given to the hook cannot capture a local; it is reset so
  // repeated runs count from zero.
  static int menus = 0;
  menus = 0;
  gGameCoreHooks.OpenSinglePlayerMenu = [] { ++menus; };
  cLocalClientListener::New();
  gLocalRoom.Open("Harbour", false);
  sRoomCommand close{};
  close.SubCode = kRoomClose;
  // The server's close command ends the link, closes the room and opens the single player menu
  // once.
  OnLocalServerMessage(sizeof close, &close);
  EXPECT_EQ(gLocalClientListener, nullptr);
  EXPECT_FALSE(gLocalRoom.IsOpen);
  EXPECT_EQ(menus, 1);
}

TEST_F(LocalLinkTest, TheDrawPileEqualsTheServersDeckForTheSameSeed) {
  // Both game types, with a zero and a negative seed among the seeds.
  for (bool strategy : {false, true}) {
    for (int32_t seed : {0, 1, 12345, -7}) {
      auto game = std::make_unique<cGameState>();
      game->StepCardTable = kStepCardTable;
      game->Scenario.GameType = strategy ? 1 : 0;
      game->DeckSeed = seed;
      BuildStepDeck(game.get());
      // The client builds its pile from the seed and game type alone; its length and every card
      // must match the server's deck.
      BuildDrawPile(seed, strategy);
      ASSERT_EQ(gGameWorld->DrawPileCount, game->StepDeckCount);
      for (int32_t i = 0; i < game->StepDeckCount; ++i) {
        EXPECT_EQ(gGameWorld->DrawPile[i], game->StepDeck[i]) << seed << " " << i;
      }
    }
  }
}

}  // namespace
}  // namespace client::test
