// The local waiting room's screens in process over the real local server on the larger sample map: its rows,
// the host's buttons, the start button and the start into the world, the message list fed by the server's
// echo, leaving, the hidden mission room, and records that must change nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/core/text_input.h"
#include "client/front/local_join_game.h"
#include "client/front/local_join_message.h"
#include "client/front/local_map_property.h"
#include "client/front/single_player_menu.h"
#include "client/map/map_preview.h"
#include "client/net/game_core_hooks.h"
#include "client/net/local_client_listener.h"
#include "client/net/local_game_start.h"
#include "client/net/local_server_exports.h"
#include "client/net/room_handlers.h"
#include "client/net/send_records.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "engine/display/page.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "front_screen_fixture.h"
#include "localserver/protocol/game_records.h"
#include "localserver/room/seat_states.h"
#include "testing/sample_world.h"
#include "world_swap_fixture.h"

namespace client::test {
namespace {

using namespace localserver;

constexpr const char* kMap = "Harbour";
constexpr int kHarbourSeats = 12;

// What the server sent: the last seat record of each seat, and every kind sent to it.
std::vector<sSeatInfo> gServerSeats;
std::vector<int> gSentKinds;
int gEntered = 0;

void Received(uint32_t kind, const void* record) {
  if (kind == sSeatInfo::kKind) {
    const auto& seat = *static_cast<const sSeatInfo*>(record);
    if (seat.Seat < gServerSeats.size()) gServerSeats[seat.Seat] = seat;
  }
  OnLocalServerMessage(kind, record);
}

void RecordSend(int16_t kind, void* record) {
  gSentKinds.push_back(kind);
  Send_Packge_To_Local_Server(kind, record);
}

bool Shown(const engine::cLAYER* layer) {
  return layer && !(layer->State & engine::kLayerHidden);
}

std::string TextOf(const engine::cLAYER* layer) {
  return layer && layer->Content ? static_cast<const char*>(layer->Content) : "";
}

class LocalRoomTest : public cFrontScreenTest {
 protected:
  LocalRoomTest() : cFrontScreenTest("local_room") {
    testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
    gGameWorld->LoadStaticTables();
    gServerSeats.assign(kSeatCount, sSeatInfo{});
    gSentKinds.clear();
    gEntered = 0;
    gGameCoreHooks.EnterGameStart = [] { ++gEntered; };
    gLocalServerSend = &RecordSend;
    Destroy_Local_Server();
    Create_Local_Server(&Received);
  }
  ~LocalRoomTest() override {
    cLocalClientListener::Delete();
    Destroy_Local_Server();
    gLocalServerSend = nullptr;
  }

  void OpenRoom() {
    StartLocalGame(&gLoginBank, kMap, "Alice");
    ASSERT_NE(cLocalJoinGame::Current(), nullptr);
    ASSERT_NE(cLocalJoinMessage::Current(), nullptr);
    ASSERT_NE(cLocalMapProperty::Current(), nullptr);
  }
  static cRoomScreen& Screen() { return cLocalJoinGame::Current()->Screen; }
  static cRoomMessageList& Messages() { return cLocalJoinMessage::Current()->List; }
  static engine::cLAYER* StartButton() { return cLocalMapProperty::Current()->Panel.StartButton; }
  static void RunRoom() { Idle(cLocalJoinGame::Task()); }
  // A chat record as the server sends it.
  static void Echo(int seat, const std::string& text) {
    sRoomChat chat{};
    chat.Seat = static_cast<uint8_t>(seat);
    std::strncpy(chat.Text, text.c_str(), sizeof chat.Text - 1);
    OnLocalServerMessage(sRoomChat::kKind, &chat);
  }

  // The page as the list draws it over a plain fill.
  std::vector<uint8_t> Capture() {
    page_->FillSurface(0x305070, 0, 0, 640, 480, 0);
    list_->DrawPass();
    page_->RenderSpans(true, false);
    return {page_->Memory, page_->Memory + static_cast<size_t>(page_->Pitch) * 480};
  }

  cWorldSwap world_;
};

TEST_F(LocalRoomTest, RowsAreTheMapsSeatsAndTheHostRowHasNoTeamOrSeatOptionButton) {
  OpenRoom();
  EXPECT_EQ(gLocalRoom.SeatCount, kHarbourSeats);
  EXPECT_EQ(static_cast<int>(gMapPreview.Scenario.StartFlagCount), kHarbourSeats);
  int rows = 0;
  for (const sRoomRow& row : Screen().Rows) rows += row.Name != nullptr;
  EXPECT_EQ(rows, kHarbourSeats);
  // The server's answers inside the room's sends filled row 0 (the host) and named the open seats.
  EXPECT_EQ(gLocalRoom.Seats[0].Kind, 2);
  EXPECT_EQ(TextOf(Screen().Rows[0].Name), "Alice");
  EXPECT_EQ(TextOf(Screen().Rows[5].Name), "No Player");
  EXPECT_GE(gLocalRoom.Seats[0].Character, 0);
  EXPECT_LT(gLocalRoom.Seats[0].Character, 18);
  RunRoom();
  const sRoomRow& host = Screen().Rows[0];
  EXPECT_FALSE(Shown(host.TeamButton));
  EXPECT_FALSE(Shown(host.SeatOptionButton));
  EXPECT_TRUE(Shown(host.CharacterButton));
  EXPECT_TRUE(Shown(host.ReadyButton));
  EXPECT_TRUE(Shown(Screen().Rows[3].SeatOptionButton));  // an open seat: the host may add a player there
  EXPECT_FALSE(Shown(Screen().Rows[3].ReadyButton));
}

TEST_F(LocalRoomTest, StartButtonOnlyWhenEverySeatNeitherOpenNorClosedIsReady) {
  OpenRoom();
  struct sCase {
    const char* what;
    int hostReady;
    int otherKind;  // of seat 1
    int otherReady;
    bool startShown;
  };
  const sCase cases[] = {{"host not ready", 0, -1, 0, false},
                         {"host ready, the rest open", 1, -1, 0, true},
                         {"a closed seat does not block", 1, 6, 0, true},
                         {"a seat the map leaves unused does not block", 1, 5, 0, true},
                         {"an unready computer blocks", 1, 3, 0, false},
                         {"a ready computer", 1, 3, 1, true},
                         {"an unready scenario computer blocks", 1, 4, 0, false}};
  for (const sCase& c : cases) {
    gLocalRoom.Seats[0].Ready = static_cast<uint8_t>(c.hostReady);
    gLocalRoom.Seats[1].Kind = static_cast<int8_t>(c.otherKind);
    gLocalRoom.Seats[1].Ready = static_cast<uint8_t>(c.otherReady);
    RunRoom();
    EXPECT_EQ(Shown(StartButton()), c.startShown) << c.what;
    // The leave button is hidden while the own seat is ready.
    EXPECT_EQ(Shown(cLocalMapProperty::Current()->Panel.LeaveButton), c.hostReady == 0) << c.what;
  }
}

TEST_F(LocalRoomTest, ReadyThenStartCopiesTheServersSeatsIntoTheWorld) {
  OpenRoom();
  RunRoom();
  EXPECT_FALSE(Shown(StartButton()));
  Click(cLocalJoinGame::Task(), kRoomReadyId);  // the host's ready toggle
  EXPECT_EQ(gLocalRoom.Seats[0].Ready, 1);
  EXPECT_TRUE(Shown(Screen().Rows[0].ReadyFrame));
  RunRoom();
  ASSERT_TRUE(Shown(StartButton()));
  Click(cLocalMapProperty::Task(), kMapStartId);
  EXPECT_EQ(gEntered, 1);
  for (int seat = 0; seat < kHarbourSeats; ++seat) {
    const sWorldSeat& world = gGameWorld->Seats[seat];
    const sSeatInfo& server = gServerSeats[static_cast<size_t>(seat)];
    EXPECT_EQ(world.Kind, server.State) << seat;
    EXPECT_EQ(world.Team, server.Team) << seat;
    EXPECT_EQ(world.Character, server.Character) << seat;
    EXPECT_EQ(world.Colour, server.Colour) << seat;
    EXPECT_EQ(world.Ready, server.Ready) << seat;
    EXPECT_EQ(std::string(world.Name), std::string(server.Name, strnlen(server.Name, sizeof server.Name)))
        << seat;
  }
  // The start closed the room's screens.
  Frame();
  EXPECT_EQ(cLocalJoinGame::Current(), nullptr);
  EXPECT_EQ(cLocalJoinMessage::Current(), nullptr);
  EXPECT_EQ(cLocalMapProperty::Current(), nullptr);
  EXPECT_EQ(cLocalMapInfo::Current(), nullptr);
}

TEST_F(LocalRoomTest, ChatLineAppearsOnlyWithTheServersEchoAndTheSeventhScrolls) {
  OpenRoom();
  // With no transport the typed line goes nowhere: nothing is shown, the input is emptied.
  gTransportMode = -1;
  gInputLine.Text = "lost";
  Click(cLocalJoinMessage::Task(), kMessageSendId);
  EXPECT_TRUE(gInputLine.Text.empty());
  gTransportMode = kTransportLocal;
  EXPECT_TRUE(gLocalRoom.ChatLines.empty());
  EXPECT_FALSE(Shown(Messages().Lines[0]));
  // Through the server: its echo arrives inside the send and is the line shown.
  gInputLine.Text = "hello";
  Click(cLocalJoinMessage::Task(), kMessageSendId);
  ASSERT_EQ(gLocalRoom.ChatLines.size(), 1u);
  EXPECT_EQ(TextOf(Messages().Lines[0]), "Alice:hello    ");
  // An empty line sends nothing.
  Click(cLocalJoinMessage::Task(), kMessageSendId);
  EXPECT_EQ(gLocalRoom.ChatLines.size(), 1u);
  for (int n = 2; n <= 6; ++n) Echo(0, "line" + std::to_string(n));
  EXPECT_EQ(Messages().Top, 0);
  EXPECT_EQ(Messages().Range.Maximum, 0);
  Echo(0, "line7");
  EXPECT_EQ(Messages().Top, 1);
  EXPECT_EQ(Messages().Range.Maximum, 1);
  EXPECT_EQ(TextOf(Messages().Lines[5]), "Alice:line7    ");
  // Scrolled up, a new line leaves the view; at the end the newest six show, 15 lines kept at most.
  Messages().Top = 0;
  Echo(0, "line8");
  EXPECT_EQ(Messages().Top, 0);
  Messages().Top = 2;
  for (int n = 9; n <= 16; ++n) Echo(0, "line" + std::to_string(n));
  EXPECT_EQ(gLocalRoom.ChatLines.size(), kMaxChatLines);
  EXPECT_EQ(gLocalRoom.ChatLines.front(), "Alice:line2    ");
  EXPECT_EQ(Messages().Top, 9);
  EXPECT_EQ(TextOf(Messages().Lines[5]), "Alice:line16    ");
}

// The map information's player limit is the map's own (its start flags), not the seats players can take:
// Market offers four seats and fixes three of them for computers.
TEST_F(LocalRoomTest, TheMapInformationTellsTheMapsPlayerLimit) {
  const struct {
    const char* map;
    int limit;
    int playerSeats;
  } cases[] = {{"Harbour", kHarbourSeats, kHarbourSeats}, {"Market", 4, 1}};
  for (const auto& c : cases) {
    StartLocalGame(&gLoginBank, c.map, "Alice");
    ASSERT_NE(cLocalMapInfo::Current(), nullptr) << c.map;
    EXPECT_EQ(gMapPreview.Scenario.StartFlagCount, static_cast<uint32_t>(c.limit)) << c.map;
    EXPECT_EQ(cLocalMapInfo::Current()->Panel.PlayerLimit, c.limit) << c.map;
    // The seats players can take: open, or taken by one (Alice on the first).
    int playerSeats = 0;
    for (int seat = 0; seat < gLocalRoom.SeatCount; ++seat)
      playerSeats += gLocalRoom.Seats[seat].Kind <= kSeatHost;
    EXPECT_EQ(playerSeats, c.playerSeats) << c.map;
    Click(cLocalMapProperty::Task(), kMapLeaveId);
    Frame();
    ASSERT_EQ(cLocalJoinGame::Current(), nullptr) << c.map;
  }
}

TEST_F(LocalRoomTest, LeaveClosesTheRoomDeletesTheLinkAndGoesBackToTheMenu) {
  OpenRoom();
  ASSERT_NE(gLocalClientListener, nullptr);
  Click(cLocalMapProperty::Task(), kMapLeaveId);
  EXPECT_EQ(gLocalClientListener, nullptr);
  EXPECT_FALSE(gLocalRoom.IsOpen);
  Frame();
  EXPECT_EQ(cLocalJoinGame::Current(), nullptr);
  EXPECT_EQ(cLocalJoinMessage::Current(), nullptr);
  EXPECT_EQ(cLocalMapProperty::Current(), nullptr);
  EXPECT_EQ(cLocalMapInfo::Current(), nullptr);
  // Back from the room: the single-player menu.
  EXPECT_NE(cSinglePlayerMenu::Current(), nullptr);
}

TEST_F(LocalRoomTest, MissionSendsNoJoinAndItsRoomIsNeverDrawn) {
  StartMissionGame(kMap, 1, 4);
  for (int kind : gSentKinds) EXPECT_NE(kind, sJoinGame::kKind);
  EXPECT_EQ(gEntered, 1);
  EXPECT_EQ(gLocalRoom.Seats[0].Character, 4);
  // Before its start the room was there, hidden: open it again without the start to look at it.
  Frame();
  gSentKinds.clear();
  StartSingleTaskGame(&gLoginBank, kMap);
  for (int kind : gSentKinds) EXPECT_NE(kind, sJoinGame::kKind);
  for (engine::cTASK* task : {cLocalJoinGame::Task(), cLocalJoinMessage::Task(), cLocalMapProperty::Task(),
                              cLocalMapInfo::Task()}) {
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->Flags & engine::kTaskHidden);
  }
  // The capture: the room draws nothing, as if it were not there; shown, the same room would.
  const std::vector<uint8_t> hidden = Capture();
  for (engine::cTASK* task : {cLocalJoinGame::Task(), cLocalJoinMessage::Task(), cLocalMapProperty::Task(),
                              cLocalMapInfo::Task()}) {
    task->Flags &= ~engine::kTaskHidden;
  }
  EXPECT_NE(Capture(), hidden);
  cLocalJoinGame::Leave();
  Frame();
  EXPECT_EQ(Capture(), hidden);
}

TEST_F(LocalRoomTest, RecordsOutsideTheRoomChangeNothing) {
  OpenRoom();
  const cWaitingRoom before = gLocalRoom;
  // Seats 12 and above, and past the room's rows.
  gLocalRoom.SeatCount = 4;
  for (int seat : {4, 11, 12, 200, 255}) {
    sSeatInfo info{};
    info.Seat = static_cast<uint8_t>(seat);
    info.State = 3;
    info.Character = 7;
    OnLocalServerMessage(sSeatInfo::kKind, &info);
  }
  gLocalRoom.SeatCount = before.SeatCount;
  for (size_t seat = 0; seat < gLocalRoom.Seats.size(); ++seat) {
    EXPECT_EQ(gLocalRoom.Seats[seat].Kind, before.Seats[seat].Kind) << seat;
    EXPECT_EQ(gLocalRoom.Seats[seat].Character, before.Seats[seat].Character) << seat;
  }
  // A name without its zero: cut at 20 bytes, in the room and on the row.
  sSeatInfo named{};
  named.Seat = 1;
  named.State = 0;
  std::memset(named.Name, 'n', sizeof named.Name);
  OnLocalServerMessage(sSeatInfo::kKind, &named);
  EXPECT_EQ(std::string(gLocalRoom.Seats[1].Name), std::string(20, 'n'));
  EXPECT_EQ(TextOf(Screen().Rows[1].Name), std::string(20, 'n'));
  // The chat of a seat past the table has an empty name; its text is cut at the record's end.
  sRoomChat chat{};
  chat.Seat = 250;
  std::memset(chat.Text, 'c', sizeof chat.Text);
  OnLocalServerMessage(sRoomChat::kKind, &chat);
  EXPECT_EQ(gLocalRoom.ChatLines.back(), ":" + std::string(44, 'c') + "    ");
  // The choice panels' tables and the rules with no panel open, and a rules record of a seat past the table.
  sRoomCommand teams{};
  teams.SubCode = 10;
  std::memset(teams.Table, 9, sizeof teams.Table);
  OnLocalServerMessage(sRoomCommand::kKind, &teams);
  teams.SubCode = 40;
  OnLocalServerMessage(sRoomCommand::kKind, &teams);
  sRoomRules rules{};
  rules.Flag = 0;
  rules.Seat = 200;
  rules.StartCash = 123;
  const uint32_t cash = gMapPreview.Scenario.PlayerSlots[0].SlotCash;
  OnLocalServerMessage(sRoomRules::kKind, &rules);
  for (const sMapPlayerSlot& slot : gMapPreview.Scenario.PlayerSlots) EXPECT_NE(slot.SlotCash, 123u);
  EXPECT_EQ(gMapPreview.Scenario.PlayerSlots[0].SlotCash, cash);
  // The rows still draw.
  RunRoom();
  list_->DrawPass();
}

TEST_F(LocalRoomTest, RulesWriteEachSeatsCashIntoThePreview) {
  OpenRoom();
  sRoomRules rules{};
  rules.Flag = 1;
  rules.StartCash = 77000;
  rules.StartPoints = 12;
  rules.TimeLimitIndex = 5;
  OnLocalServerMessage(sRoomRules::kKind, &rules);
  for (int seat = 0; seat < gLocalRoom.SeatCount; ++seat) {
    EXPECT_EQ(gMapPreview.Scenario.PlayerSlots[seat].SlotCash, 77000u) << seat;
    EXPECT_EQ(gMapPreview.Scenario.PlayerSlots[seat].SlotPoints, 12u) << seat;
  }
  EXPECT_EQ(gMapPreview.Scenario.GameTimeIndex, 5);
  rules.Flag = 0;
  rules.Seat = 2;
  rules.StartCash = 5000;
  OnLocalServerMessage(sRoomRules::kKind, &rules);
  EXPECT_EQ(gMapPreview.Scenario.PlayerSlots[2].SlotCash, 5000u);
  EXPECT_EQ(gMapPreview.Scenario.PlayerSlots[1].SlotCash, 77000u);
}

TEST_F(LocalRoomTest, DescriptionScrollsByItsTwentyByteLinesPastTheFifth) {
  struct sCase {
    size_t length;
    int32_t maximum;
  };
  for (const sCase& c : {sCase{0, 0}, sCase{1, 0}, sCase{120, 0}, sCase{121, 0}, sCase{122, 1}, sCase{142, 2},
                         sCase{200, 4}, sCase{256, 7}}) {
    const std::string text(c.length, 'd');
    EXPECT_EQ(DescriptionScrollMaximum(text.c_str(), text.size() + 1), c.maximum) << c.length;
  }
  OpenRoom();
  // The current tab again changes nothing; the map information is the first tab's.
  engine::cTASK* info = cLocalMapInfo::Task();
  Click(cLocalMapProperty::Task(), kMapTabId);
  EXPECT_EQ(cLocalMapInfo::Task(), info);
  EXPECT_FALSE(info->Flags & engine::kTaskDeleteWhenDone);
}

cRoomScreen* gGuestScreen = nullptr;

TEST_F(LocalRoomTest, GuestButtonsAndKickNoticesOfANetworkedRoom) {
  gTransportMode = kTransportLan;
  cWaitingRoom& room = gLanRoom;
  room.Open(kMap, false);
  room.SeatCount = 5;
  room.OwnSeat = 2;
  room.Host = 0;
  // The own seat leads team 1; seat 1 is its member, seat 3 a computer of team 1, seat 4 closed in team 1.
  const int kinds[5] = {2, 0, 1, 3, 6};
  const int teams[5] = {0, 1, 1, 1, 1};
  for (size_t seat = 0; seat < 5; ++seat) {
    room.Seats[seat].Kind = static_cast<int8_t>(kinds[seat]);
    room.Seats[seat].Team = static_cast<int8_t>(teams[seat]);
  }
  cRoomScreen screen;
  screen.Owner = &gLoginBank;
  gGuestScreen = &screen;
  engine::cTASK* task = list_->NewTask(
      0, [](engine::cTASK* t) { gGuestScreen->Build(t, gLanRoom); }, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(task, nullptr);
  screen.UpdateButtons(room);
  const sRoomRow& own = screen.Rows[2];
  EXPECT_TRUE(Shown(own.TeamButton));
  EXPECT_TRUE(Shown(own.CharacterButton));
  EXPECT_FALSE(Shown(own.SeatOptionButton));
  // The leader's seat option button only on its team's rows of players.
  EXPECT_TRUE(Shown(screen.Rows[1].SeatOptionButton));
  EXPECT_FALSE(Shown(screen.Rows[0].SeatOptionButton));
  EXPECT_FALSE(Shown(screen.Rows[3].SeatOptionButton));
  EXPECT_FALSE(Shown(screen.Rows[4].SeatOptionButton));
  for (int r : {0, 1, 3, 4}) EXPECT_FALSE(Shown(screen.Rows[static_cast<size_t>(r)].TeamButton)) << r;
  // A member: its own ready button, nothing on the other rows.
  room.Seats[2].Kind = localserver::kSeatTeamMember;
  screen.UpdateButtons(room);
  EXPECT_TRUE(Shown(own.ReadyButton));
  EXPECT_FALSE(Shown(screen.Rows[1].SeatOptionButton));
  // Ready, the own choices close.
  room.Seats[2].Ready = 1;
  screen.UpdateButtons(room);
  EXPECT_FALSE(Shown(own.TeamButton));
  EXPECT_FALSE(Shown(own.ColourButton));

  // Kicked out of the game: the message first; the room is left only once it is closed.
  room.State = 2;
  screen.StepKickNotice(&room);
  EXPECT_EQ(MessageText(), Big5("您已被踢出該遊戲！"));
  screen.StepKickNotice(&room);
  EXPECT_FALSE(room.Left);
  CloseMessageBox();
  Frame();
  screen.StepKickNotice(&room);
  EXPECT_TRUE(room.Left);
  EXPECT_EQ(room.State, 0);
  // Out of the team: the notice ends without leaving.
  room.Left = false;
  room.State = 1;
  screen.StepKickNotice(&room);
  EXPECT_EQ(MessageText(), Big5("您已被踢出該隊伍！"));
  CloseMessageBox();
  Frame();
  screen.StepKickNotice(&room);
  EXPECT_FALSE(room.Left);
  EXPECT_EQ(room.State, 0);
  CloseScreenTask(task);
  Frame();
  screen.Free();
}

}  // namespace
}  // namespace client::test
