// The waiting room's seat choice panels and game settings panels in process, over the real local server on
// the larger sample map: what the team and colour panels offer from the server's tables, the refusal of a
// full team, the host's seat actions, the characters and their scrolling, the cancel that sends nothing, and
// the game settings changed, sent as the rules record, echoed into the information panel and into the game.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/front/game_settings_panels.h"
#include "client/front/local_join_game.h"
#include "client/front/local_map_property.h"
#include "client/front/room_panel_texts.h"
#include "client/front/room_texts.h"
#include "client/front/seat_choice_panels.h"
#include "client/map/map_preview.h"
#include "client/net/game_core_hooks.h"
#include "client/net/local_client_listener.h"
#include "client/net/local_game_start.h"
#include "client/net/local_server_exports.h"
#include "client/net/room_handlers.h"
#include "client/net/room_sends.h"
#include "client/net/send_records.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "front_screen_fixture.h"
#include "localserver/protocol/game_records.h"
#include "localserver/protocol/room_command_codes.h"
#include "localserver/room/seat_states.h"
#include "testing/sample_world.h"
#include "world_swap_fixture.h"

namespace client::test {
namespace {

using namespace localserver;

constexpr const char* kMap = "Harbour";

// The records the client sent, in order.
std::vector<std::vector<uint8_t>> gSent;
int gEntered = 0;

void RecordSend(int16_t kind, void* record) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  gSent.emplace_back(bytes, bytes + kind);
  Send_Packge_To_Local_Server(kind, record);
}

bool Shown(const engine::cLAYER* layer) {
  return layer && !(layer->State & engine::kLayerHidden);
}

std::string TextOf(const engine::cLAYER* layer) {
  return layer && layer->Content ? static_cast<const char*>(layer->Content) : "";
}

std::string CaptionOf(const engine::cLAYER* layer) {
  return layer && layer->Caption ? layer->Caption : "";
}

class RoomPanelsTest : public cFrontScreenTest {
 protected:
  RoomPanelsTest() : cFrontScreenTest("room_panels") {
    testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
    gGameWorld->LoadStaticTables();
    gSent.clear();
    gEntered = 0;
    gGameCoreHooks.EnterGameStart = [] { ++gEntered; };
    gLocalServerSend = &RecordSend;
    Destroy_Local_Server();
    Create_Local_Server(&OnLocalServerMessage);
  }
  ~RoomPanelsTest() override {
    cLocalClientListener::Delete();
    Destroy_Local_Server();
    gLocalServerSend = nullptr;
  }

  void OpenRoom() {
    StartLocalGame(&gLoginBank, kMap, "Alice");
    ASSERT_NE(cLocalJoinGame::Current(), nullptr);
    gSent.clear();
  }
  static engine::cTASK* RoomTask() { return cLocalJoinGame::Task(); }
  static cChoicePanel* Panel() { return cChoicePanel::Current(); }
  static const sRoomSeat& Seat(int seat) { return gLocalRoom.Seats[static_cast<size_t>(seat)]; }
  // A row's button clicked: the panel of that column opens for the seat.
  void OpenPanel(uint32_t column, int seat) {
    Click(RoomTask(), column + static_cast<uint32_t>(seat));
    ASSERT_NE(Panel(), nullptr);
  }
  // A click on a panel's control, then the list's pass that closes what closed.
  void ClickPanel(uint32_t id) {
    Click(cChoicePanel::Task(), id);
    Frame();
  }
  void SeatAction(int seat, uint32_t action) {
    OpenPanel(kRoomSeatOptionId, seat);
    ClickPanel(action);
  }
  // The room commands (record 18) sent since the last clear, by sub-code.
  static std::vector<int> CommandsSent() {
    std::vector<int> subCodes;
    for (const auto& record : gSent) {
      if (record.size() == sRoomCommand::kKind) subCodes.push_back(record[0]);
    }
    return subCodes;
  }
  static std::vector<uint32_t> ShownButtons(uint32_t firstId) {
    std::vector<uint32_t> shown;
    for (const engine::cLAYER* button : Panel()->Buttons) {
      if (Shown(button)) shown.push_back(button->ControlId - firstId);
    }
    return shown;
  }

  cWorldSwap world_;
};

TEST_F(RoomPanelsTest, HostAddsComputersClosesAndReopensSeats) {
  OpenRoom();
  SeatAction(1, kAddComputerId);
  SeatAction(2, kAddComputerId);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(Seat(1).Kind, 3);
  EXPECT_EQ(Seat(2).Kind, 3);
  // A computer gets a team and colour of its own and a character.
  EXPECT_NE(Seat(1).Team, Seat(0).Team);
  EXPECT_NE(Seat(1).Colour, Seat(2).Colour);
  EXPECT_GE(Seat(2).Character, 0);
  SeatAction(3, kCloseSeatId);
  EXPECT_EQ(Seat(3).Kind, 6);
  EXPECT_EQ(std::string(Seat(3).Name), "Close");
  SeatAction(3, kOpenSeatId);
  EXPECT_EQ(Seat(3).Kind, -1);
  // The computer's seat is cleared back to an open seat.
  SeatAction(2, kClearSeatId);
  EXPECT_EQ(Seat(2).Kind, -1);
  EXPECT_EQ(CommandsSent(), (std::vector<int>{kRoomAddComputer, kRoomAddComputer, kRoomCloseSeat,
                                              kRoomOpenSeat, kRoomOpenSeat}));
}

TEST_F(RoomPanelsTest, HostSeatOptionsFollowTheSeatsKind) {
  OpenRoom();
  struct sCase {
    int kind;
    std::array<uint32_t, 3> actions;
  };
  const sCase cases[] = {{-1, {0, kAddComputerId, kCloseSeatId}},
                         {0, {kKickSeatId, 0, 0}},
                         {1, {kKickSeatId, 0, 0}},
                         {3, {0, kClearSeatId, kCloseSeatId}},
                         {6, {0, kAddComputerId, kOpenSeatId}}};
  for (const sCase& c : cases) {
    gLocalRoom.Seats[4].Kind = static_cast<int8_t>(c.kind);
    OpenPanel(kRoomSeatOptionId, 4);
    EXPECT_EQ(Panel()->Actions, c.actions) << c.kind;
    Cancel(cChoicePanel::Task());
    Frame();
  }
  // A seat the host has no action for gets three blank, inert buttons.
  for (int kind : {2, 4, 5}) {
    gLocalRoom.Seats[4].Kind = static_cast<int8_t>(kind);
    OpenPanel(kRoomSeatOptionId, 4);
    EXPECT_EQ(Panel()->Actions, (std::array<uint32_t, 3>{})) << kind;
    Cancel(cChoicePanel::Task());
    Frame();
  }
  EXPECT_TRUE(CommandsSent().empty());
}

TEST_F(RoomPanelsTest, TeamPanelOffersTeamsWithRoomButNotTheSeatsOwn) {
  OpenRoom();
  for (int seat = 1; seat <= 3; ++seat) SeatAction(seat, kAddComputerId);
  // Seats 1 and 2 join the host's team, which is then full.
  const int hostTeam = Seat(0).Team;
  for (int seat : {1, 2}) {
    OpenPanel(kRoomTeamId, seat);
    ClickPanel(kChoiceTeamId + static_cast<uint32_t>(hostTeam));
    EXPECT_EQ(Seat(seat).Team, hostTeam);
  }
  OpenPanel(kRoomTeamId, 3);
  // The table came inside the panel's request: every team below the 12 seats but the full one and seat 3's.
  std::vector<uint32_t> expected;
  for (uint32_t t = 0; t < 12; ++t) {
    if (static_cast<int>(t) != hostTeam && static_cast<int>(t) != Seat(3).Team) expected.push_back(t);
  }
  EXPECT_EQ(ShownButtons(kChoiceTeamId), expected);
  EXPECT_EQ(Panel()->Members[static_cast<size_t>(hostTeam)], 3);
}

TEST_F(RoomPanelsTest, TeamPanelWithFourSeatsReadsTheTablesSignedCounts) {
  OpenRoom();
  gLocalRoom.SeatCount = 4;
  gLocalRoom.Seats[1].Team = 2;
  OpenPanel(kRoomTeamId, 1);
  // Counts 1, 3, 0, 0 for a seat of team 2: teams 0 and 3 are offered.
  sRoomCommand table{};
  table.SubCode = kRoomTeamTable;
  const uint8_t counts[12] = {1, 3, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::memcpy(table.Table, counts, sizeof counts);
  OnRoomCommand(&table);
  EXPECT_EQ(ShownButtons(kChoiceTeamId), (std::vector<uint32_t>{0, 3}));
  // A negative count is no team to join.
  table.Table[3] = 0xFF;
  OnRoomCommand(&table);
  EXPECT_EQ(ShownButtons(kChoiceTeamId), (std::vector<uint32_t>{0}));
  EXPECT_EQ(Panel()->Members[3], -1);
}

TEST_F(RoomPanelsTest, ATeamFilledWhileThePanelWasOpenIsRefusedWithTheMessage) {
  OpenRoom();
  for (int seat = 1; seat <= 3; ++seat) SeatAction(seat, kAddComputerId);
  const int hostTeam = Seat(0).Team;
  OpenPanel(kRoomTeamId, 3);
  ASSERT_TRUE(Shown(Panel()->Buttons[static_cast<size_t>(hostTeam)]));
  // Two more join that team behind the open panel's back.
  SendChooseTeam(hostTeam, 1);
  SendChooseTeam(hostTeam, 2);
  const int before = Seat(3).Team;
  ClickPanel(kChoiceTeamId + static_cast<uint32_t>(hostTeam));
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(Seat(3).Team, before);
  EXPECT_EQ(MessageText(), "\xB5L\xAAk\xA5[\xA4J\xB8\xD3\xB6\xA4\xA5\xEE\xA1I");  // cannot join that team
}

TEST_F(RoomPanelsTest, ColourPanelOffersOnlyTheFreeColours) {
  OpenRoom();
  SeatAction(1, kAddComputerId);
  SeatAction(2, kAddComputerId);
  OpenPanel(kRoomColourId, 0);
  std::vector<uint32_t> free;
  for (uint32_t c = 0; c < 12; ++c) {
    bool used = false;
    for (int seat = 0; seat < 3; ++seat) used |= Seat(seat).Colour == static_cast<int>(c);
    if (!used) free.push_back(c);
  }
  ASSERT_EQ(free.size(), 9u);
  EXPECT_EQ(ShownButtons(kChoiceColourId), free);
  ClickPanel(kChoiceColourId + free.back());
  EXPECT_EQ(Seat(0).Colour, static_cast<int>(free.back()));
  // A table with only colours 5 and 9 free shows exactly those.
  OpenPanel(kRoomColourId, 0);
  sRoomCommand table{};
  table.SubCode = kRoomColourTable;
  std::memset(table.Table, 1, sizeof table.Table);
  table.Table[5] = table.Table[9] = 0;
  OnRoomCommand(&table);
  EXPECT_EQ(ShownButtons(kChoiceColourId), (std::vector<uint32_t>{5, 9}));
}

TEST_F(RoomPanelsTest, CharacterPanelScrollsOnlyInTheExpansion) {
  OpenRoom();
  struct sCase {
    int expansion;
    int maximum;
  };
  for (const sCase c : {sCase{0, 0}, sCase{1, 6}}) {
    gGameWorld->Expansion = c.expansion;
    OpenPanel(kRoomCharacterId, 0);
    EXPECT_EQ(Panel()->Range.Maximum, c.maximum) << c.expansion;
    EXPECT_EQ(CaptionOf(Panel()->Buttons[0]), CharacterName(0));
    EXPECT_EQ(CaptionOf(Panel()->Buttons[11]), CharacterName(11));
    Panel()->FirstShown = c.maximum;
    Idle(cChoicePanel::Task());
    EXPECT_EQ(CaptionOf(Panel()->Buttons[0]), CharacterName(c.maximum));
    EXPECT_EQ(CaptionOf(Panel()->Buttons[11]), CharacterName(11 + c.maximum));
    ClickPanel(kChoiceRoleId + 11);
    EXPECT_EQ(Seat(0).Character, 11 + c.maximum);
  }
}

// The character panel offers every character of the edition whatever the other seats hold, scrolled or not,
// also one taken while the panel is open; a click on a held one is sent and the room stores it as asked.
TEST_F(RoomPanelsTest, CharacterPanelOffersEveryCharacterWhateverTheOtherSeatsHold) {
  OpenRoom();
  SeatAction(1, kAddComputerId);
  SeatAction(2, kAddComputerId);
  const std::vector<uint32_t> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  struct sCase {
    const char* what;
    int expansion;
    int own, first, second;  // the characters of seats 0, 1 and 2
    int32_t firstShown;
  };
  const sCase cases[] = {
      {"twelve", 0, 5, 3, 11, 0},
      {"the expansion's first page", 1, 5, 14, 6, 0},
      {"the expansion scrolled", 1, 5, 14, 6, 6},
      {"all three alike", 0, 4, 4, 4, 0},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.what);
    gGameWorld->Expansion = c.expansion;
    SendChooseCharacter(c.own, 0);
    SendChooseCharacter(c.first, 1);
    SendChooseCharacter(c.second, 2);
    ASSERT_EQ(Seat(1).Character, c.first);
    OpenPanel(kRoomCharacterId, 0);
    Panel()->FirstShown = c.firstShown;
    Idle(cChoicePanel::Task());
    EXPECT_EQ(ShownButtons(kChoiceRoleId), all);
    Cancel(cChoicePanel::Task());
    Frame();
  }
  gGameWorld->Expansion = 0;
  OpenPanel(kRoomCharacterId, 0);
  SendChooseCharacter(7, 1);
  Idle(cChoicePanel::Task());
  EXPECT_EQ(ShownButtons(kChoiceRoleId), all);
  gSent.clear();
  ClickPanel(kChoiceRoleId + 7);
  EXPECT_FALSE(CommandsSent().empty());
  EXPECT_EQ(Seat(0).Character, 7);
  EXPECT_EQ(Seat(1).Character, 7);
  EXPECT_EQ(Panel(), nullptr);
}

TEST_F(RoomPanelsTest, CancelClosesEveryPanelWithoutSending) {
  OpenRoom();
  for (uint32_t column : {kRoomTeamId, kRoomSeatOptionId, kRoomCharacterId, kRoomColourId}) {
    const int seat = column == kRoomTeamId || column == kRoomSeatOptionId ? 1 : 0;
    OpenPanel(column, seat);
    gSent.clear();
    Cancel(cChoicePanel::Task());
    Frame();
    EXPECT_EQ(Panel(), nullptr) << column;
    EXPECT_TRUE(gSent.empty()) << column;
  }
}

TEST_F(RoomPanelsTest, GuestLeaderMayOnlySendAMemberOffAndOtherGuestsGetNothing) {
  OpenRoom();
  gLocalRoom.Host = 0;
  gLocalRoom.OwnSeat = 1;
  gLocalRoom.Seats[1].Kind = localserver::kSeatTeamLeader;
  OpenPanel(kRoomSeatOptionId, 2);
  EXPECT_EQ(Panel()->Actions, (std::array<uint32_t, 3>{kSeatNewTeamId, 0, 0}));
  Cancel(cChoicePanel::Task());
  Frame();
  gLocalRoom.Seats[1].Kind = localserver::kSeatTeamMember;
  OpenPanel(kRoomSeatOptionId, 2);
  EXPECT_EQ(Panel()->Actions, (std::array<uint32_t, 3>{}));
}

// --- The game settings panels.

class GameSettingsPanelsTest : public RoomPanelsTest {
 protected:
  void OpenInfo() {
    Click(cLocalMapProperty::Task(), kMapTabId + 1);
    ASSERT_NE(cGameInfo::Current(), nullptr);
  }
  void OpenEdit() {
    OpenInfo();
    Click(cGameInfo::Task(), kGameEditButtonId);
    ASSERT_NE(cGameEdit::Current(), nullptr);
  }
  void OpenRow(int row) {
    Click(cGameEdit::Task(), kSettingRowId + static_cast<uint32_t>(row));
    ASSERT_NE(cGamePropertyChange::Current(), nullptr);
  }
  // An option pressed: the choice taken and the panel closed.
  void Choose(int option) {
    engine::cTASK* task = cGamePropertyChange::Task();
    ASSERT_NE(task, nullptr);
    task->Events = engine::kTaskPress;
    task->PressId = kOptionId + static_cast<uint32_t>(option);
    task->Run(task);
    task->Events = 0;
    task->PressId = 0;
    Frame();
  }
  void Slide(int row, int32_t value) {
    OpenRow(row);
    cGamePropertyChange::Current()->Value = value;
    Idle(cGamePropertyChange::Task());
    Cancel(cGamePropertyChange::Task());
    Frame();
  }
  static std::string InfoValue(int row) {
    return TextOf(cGameInfo::Current()->Values[static_cast<size_t>(row)]);
  }
  static std::string EditValue(int row) {
    return CaptionOf(cGameEdit::Current()->RowButtons[static_cast<size_t>(row)]);
  }
};

TEST_F(GameSettingsPanelsTest, EditedRulesGoOutWithFlagOneAndTheEchoReachesInfoAndTheGame) {
  OpenRoom();
  OpenEdit();
  Slide(kRowStartCash, 350000);
  char cash[32];
  std::snprintf(cash, sizeof cash, PanelText(ePanelText::kCashFormat), 350000);
  EXPECT_EQ(EditValue(kRowStartCash), cash);
  OpenRow(kRowGameTime);
  Choose(1);
  EXPECT_EQ(EditValue(kRowGameTime), GameTimeName(1));
  gSent.clear();
  Click(cGameEdit::Task(), kEditConfirmId);
  Frame();
  EXPECT_EQ(cGameEdit::Current(), nullptr);
  // One rules record, flag 1, with the chosen values.
  ASSERT_EQ(gSent.size(), 1u);
  ASSERT_EQ(gSent[0].size(), static_cast<size_t>(sRoomRules::kKind));
  sRoomRules sent{};
  std::memcpy(&sent, gSent[0].data(), sizeof sent);
  EXPECT_EQ(sent.Flag, 1);
  EXPECT_EQ(sent.StartCash, 350000);
  EXPECT_EQ(sent.TimeLimitIndex, 1);
  // The echo stored the rules; the information panel shows them.
  EXPECT_EQ(gLocalRoom.Rules.TimeLimitIndex, 1);
  EXPECT_EQ(gLocalRoom.StartCash[3], 350000);
  EXPECT_EQ(InfoValue(4), GameTimeName(1));
  EXPECT_EQ(InfoValue(1), EditValueText(gLocalRoom, 0, kRowStartCash));
  // The started game's time limit is the one chosen.
  Click(RoomTask(), kRoomReadyId);
  Click(cLocalMapProperty::Task(), kMapStartId);
  EXPECT_EQ(gEntered, 1);
  EXPECT_EQ(gGameWorld->RoomData.TimeLimitChoice, 1);
  EXPECT_EQ(gGameWorld->RoomData.TimeLimitMs, 1800 * 1000);
}

TEST_F(GameSettingsPanelsTest, VictoryConditionsRuleTheGameTime) {
  OpenRoom();
  OpenEdit();
  // A level victory plays without a time limit: the time row's button goes, the value row shows a level.
  OpenRow(kRowVictory);
  Choose(kLevelVictory);
  EXPECT_EQ(SettingValue(gLocalRoom, 0, kRowGameTime), localserver::kNoTimeLimit);
  EXPECT_FALSE(Shown(cGameEdit::Current()->RowButtons[kRowGameTime]));
  EXPECT_TRUE(Shown(cGameEdit::Current()->RowButtons[kRowVictoryValue]));
  char level[32];
  std::snprintf(level, sizeof level, PanelText(ePanelText::kLevelFormat), 10);
  EXPECT_EQ(EditValue(kRowVictoryValue), level);
  // Back to the first condition: no time limit becomes 15 minutes.
  OpenRow(kRowVictory);
  Choose(0);
  EXPECT_EQ(SettingValue(gLocalRoom, 0, kRowGameTime), 0);
  EXPECT_TRUE(Shown(cGameEdit::Current()->RowButtons[kRowGameTime]));
  EXPECT_FALSE(Shown(cGameEdit::Current()->RowButtons[kRowVictoryValue]));
  // While the condition needs a time limit, "none" is offered without a control.
  OpenRow(kRowGameTime);
  EXPECT_EQ(cGamePropertyChange::Current()->Options[localserver::kNoTimeLimit], -1);
  EXPECT_EQ(cGamePropertyChange::Current()->Options[0], 0);
}

TEST_F(GameSettingsPanelsTest, CancelRestoresWhatTheSlidersMoved) {
  OpenRoom();
  OpenInfo();
  const std::string cash = InfoValue(1);
  Click(cGameInfo::Task(), kGameEditButtonId);
  Slide(kRowStartCash, 123000);
  Slide(kRowFreezeTime, 50);
  EXPECT_EQ(gLocalRoom.Rules.FreezeSeconds, 50);
  gSent.clear();
  Click(cGameEdit::Task(), kEditCancelId);
  Frame();
  EXPECT_TRUE(gSent.empty());
  EXPECT_EQ(InfoValue(1), cash);
  EXPECT_EQ(gLocalRoom.Rules.FreezeSeconds, 24);
}

TEST_F(GameSettingsPanelsTest, OnlyTheHostOfAMapWithoutItsOwnSettingsMayEdit) {
  OpenRoom();
  struct sCase {
    const char* what;
    int host;
    uint32_t ownSettings;
    bool editable;
  };
  for (const sCase& c : {sCase{"host", 1, 0, true}, sCase{"guest", 0, 0, false},
                         sCase{"host, map's own settings", 1, 1, false}}) {
    gLocalRoom.Host = c.host;
    gMapPreview.Scenario.MapSettingsUsable = c.ownSettings;
    OpenInfo();
    EXPECT_EQ(cGameInfo::Current()->EditButton != nullptr, c.editable) << c.what;
    Click(cLocalMapProperty::Task(), kMapTabId);
    Frame();
    EXPECT_EQ(cGameInfo::Current(), nullptr) << c.what;
  }
}

TEST(GameSettingsTextTest, InfoShowsTheTargetOfTheLevelAndCountVictories) {
  cWaitingRoom room;
  gMapPreview.Scenario = {};
  gMapPreview.Scenario.FinishLaps = 25;
  struct sCase {
    int condition;
    ePanelText format;
  };
  for (const sCase& c : {sCase{kLevelVictory, ePanelText::kLevelVictoryFormat},
                         sCase{kCountVictory, ePanelText::kCountVictoryFormat}}) {
    gMapPreview.Scenario.WinCondition = static_cast<uint8_t>(c.condition);
    char expected[32];
    std::snprintf(expected, sizeof expected, PanelText(c.format), 25);
    EXPECT_EQ(InfoValueText(room, 0, kRowVictory), expected);
  }
  gMapPreview.Scenario.WinCondition = 1;
  EXPECT_EQ(InfoValueText(room, 0, kRowVictory), VictoryName(1));
  gMapPreview.Scenario = {};
}

}  // namespace
}  // namespace client::test
