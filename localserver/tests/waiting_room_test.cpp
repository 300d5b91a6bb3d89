// The waiting room through the rules library: scenarios, seats, teams, colours, the start, leaving,
// refusals of values out of range, and records sent from within an answer.
#include "localserver/room/waiting_room.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "localserver/game/game_state.h"
#include "localserver/protocol/message_dispatch.h"
#include "localserver/room/room_seats.h"
#include "platform/clock.h"
#include "room_fixture.h"

namespace localserver {
namespace {

using room_test::Bytes;
using room_test::SentRecord;

Bytes Create(uint8_t type, const std::string& map, uint8_t argument = 0) {
  return std::move(Bytes(54).U8(0, type).U8(1, argument).I32(2, 1100).Text(22, map));
}

Bytes Command(uint8_t subCode, uint8_t seat, int32_t argument = 0) {
  return std::move(Bytes(18).U8(0, subCode).U8(1, seat).I32(2, argument));
}

Bytes Join() {
  return Bytes(35);
}

room_test::MapLayout OpenSeats(uint32_t players) {
  room_test::MapLayout layout;
  layout.players = players;
  layout.usable = 1;
  for (auto& slot : layout.slots) slot.type = 1;
  return layout;
}

class RoomTest : public ::testing::Test {
 protected:
  void TearDown() override {
    DestroyGameState();
    gNetworkMode = 0;
  }

  std::vector<SentRecord> Dispatch(Bytes record, int32_t key = 0) {
    send_.sent.clear();
    DispatchClientRecord(key, record.Kind(), record.Data());
    return send_.sent;
  }

  void MakeRoom(const room_test::MapLayout& layout) {
    room_test::WriteMap("t", layout);
    Dispatch(Create(0, "t"));
    ASSERT_NE(gGameState, nullptr);
  }

  // A room of `players` open seats with `joined` of them joined (keys 0, 1, ...), each completed by its
  // seat record as a client does.
  void MakeJoinedRoom(uint32_t players, int joined) {
    MakeRoom(OpenSeats(players));
    for (int key = 0; key < joined; ++key) {
      const std::vector<uint8_t> answer = Dispatch(Join(), key).at(0).bytes;
      ASSERT_EQ(answer.at(0), 1);
      Dispatch(std::move(
          Bytes(32).U8(1, answer[29]).U8(2, answer[32]).U8(3, answer[33]).U8(25, 0).U8(26, answer[34])));
    }
  }

  room_test::ScratchFolder folder_;
  platform::VirtualClock clock_{1000};
  room_test::RecordingTransport send_;
};

TEST_F(RoomTest, FifteenPlayersGiveTwelveSeats) {
  MakeJoinedRoom(15, 12);
  EXPECT_EQ(gGameState->SeatCount, 12);
  const auto full = Dispatch(Join(), 12);
  ASSERT_EQ(full.size(), 1u);
  EXPECT_EQ(full[0].bytes[0], 2);
}

TEST_F(RoomTest, UnreadableMapLeavesAnEmptyRoom) {
  const auto answer = Dispatch(Create(0, "missing"));
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(answer[0].bytes[0], 1);
  EXPECT_EQ(gGameState->SeatCount, 0);
  EXPECT_EQ(Dispatch(Join()).at(0).bytes.at(0), 2);
}

TEST_F(RoomTest, RoomWithoutScenarioSeatsTakesTheRoomDefaults) {
  room_test::MapLayout layout;
  layout.players = 4;
  layout.gameType = 1;
  layout.timeIndex = 6;
  layout.finishLaps = 3;
  MakeRoom(layout);
  const cGameState& game = *gGameState;
  EXPECT_EQ(game.Scenario.GameType, 0);
  EXPECT_EQ(game.Scenario.GameTimeIndex, 3);
  EXPECT_EQ(uint32_t{game.Scenario.FinishLaps}, 10u);
  EXPECT_EQ(game.Scenario.Difficulty, 1);
  EXPECT_EQ(uint32_t{game.Scenario.PlayerSlots[11].SlotCash}, 200000u);
  EXPECT_EQ(game.FreezeSeconds, 24);
  // The deck was built before the defaults, from the map's strategy counts.
  EXPECT_EQ(game.StepDeck[0] >= 0 && game.StepDeckCount == 100, true);
  for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(game.SeatKey[seat], -1);
}

TEST_F(RoomTest, OnePlayerGameSeatsTheScenario) {
  room_test::MapLayout layout;
  layout.players = 3;
  layout.usable = 1;
  layout.slots[0] = {.type = 2, .character = 4, .team = 0};
  layout.slots[1] = {.type = 1, .character = 19, .team = 0};
  layout.slots[2] = {.type = 0};
  room_test::WriteMap("solo", layout);
  const auto sent = Dispatch(Create(3, "solo", 2));
  ASSERT_EQ(sent.size(), 3u);
  for (size_t seat = 0; seat < 3; ++seat) {
    EXPECT_EQ(sent[seat].kind, 32);
    EXPECT_EQ(sent[seat].bytes[1], seat);
  }
  const cGameState& game = *gGameState;
  // Seat 0 holds the scenario's computer player but is the local player's connection.
  EXPECT_EQ(game.SeatState[0], kSeatScenarioComputer);
  EXPECT_EQ(game.SeatCharacter[0], 3);
  EXPECT_EQ(game.SeatKey[0], 0);
  EXPECT_EQ(game.SeatConnected[0], 1);
  EXPECT_EQ(game.SeatState[1], kSeatHost);
  EXPECT_EQ(game.SeatTeam[1], 0);
  EXPECT_EQ(game.TeamSize[0], 2);
  // Slot character 19 has no row: a random character.
  EXPECT_GE(game.SeatCharacter[1], 0);
  EXPECT_LT(game.SeatCharacter[1], 18);
  EXPECT_EQ(game.SeatState[2], kSeatScenarioClosed);
  EXPECT_EQ(game.SeatKey[1], -1);
  EXPECT_EQ(game.Scenario.Difficulty, 2);
  EXPECT_EQ(game.SeatReady[0], 1);
}

// A network room from a map that fixes its seats: players take exactly the seats the map neither closes nor
// gives a computer, the next join is told the room is full, and the start waits only for the players' seats:
// computers come ready and the closed seats never are.
TEST_F(RoomTest, PlayersTakeTheSeatsTheMapLeavesThemAndTheStartWaitsForNoClosedSeat) {
  struct sCase {
    const char* what;
    uint32_t players;
    uint32_t usable;
    std::vector<uint32_t> slotTypes;  // the rest of the twelve slots empty
    int playerSeats;
  };
  const sCase cases[] = {{"one player, three computers, eight closed", 12, 1, {1, 2, 2, 2}, 1},
                         {"two players, two computers, eight closed", 12, 1, {1, 1, 2, 2}, 2},
                         {"players between computers", 6, 1, {2, 1, 2, 1, 1, 0}, 3},
                         {"seats not fixed by the map", 4, 0, {2, 0, 2, 0}, 4},
                         {"fifteen start flags", 15, 0, {}, 12}};
  for (const sCase& c : cases) {
    gNetworkMode = 1;
    room_test::MapLayout layout;
    layout.players = c.players;
    layout.usable = c.usable;
    for (size_t i = 0; i < c.slotTypes.size(); ++i) layout.slots[i].type = c.slotTypes[i];
    MakeRoom(layout);
    std::vector<int> seats;
    for (int key = 0; key < c.playerSeats; ++key) {
      const std::vector<uint8_t> answer = Dispatch(Join(), key).at(0).bytes;
      ASSERT_EQ(answer.at(0), 1) << c.what << ", join " << key;
      seats.push_back(answer[29]);
    }
    EXPECT_EQ(Dispatch(Join(), c.playerSeats).at(0).bytes.at(0), 2) << c.what;
    for (int seat : seats) Dispatch(Command(kRoomReady, static_cast<uint8_t>(seat)), 0);
    Dispatch(Command(kRoomStart, 0));
    EXPECT_EQ(gGameState->Mode, kModeStarting) << c.what;
    DestroyGameState();
  }
}

TEST_F(RoomTest, LeavingAndClosing) {
  MakeJoinedRoom(4, 2);
  Dispatch(Command(kRoomReady, 1));
  EXPECT_TRUE(Dispatch(Command(kRoomLeave, 1)).empty());
  ASSERT_NE(gGameState, nullptr);
  const auto left = Dispatch(Command(kRoomLeave, 0));
  EXPECT_EQ(gGameState, nullptr);
  ASSERT_GE(left.size(), 1u);
  EXPECT_EQ(left[0].bytes, Command(kRoomLeave, 0).Get());
  // The host's leaving tells the other connected seat that the room is closed.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[1].target, SendTarget::kSeat);
  EXPECT_EQ(left[1].seat, 1);
  EXPECT_EQ(left[1].bytes, Command(kRoomLeave, 1).Get());

  MakeJoinedRoom(4, 1);
  Dispatch(Command(kRoomReady, 0));
  EXPECT_EQ(Dispatch(Command(kRoomClose, 0)).size(), 1u);
  EXPECT_EQ(gGameState, nullptr);
}

TEST_F(RoomTest, RemovingAnEmptySeatAnswers23) {
  MakeJoinedRoom(4, 1);
  EXPECT_EQ(Dispatch(Command(kRoomRemovePlayer, 2)).at(0).bytes, Command(kRoomNoPlayer, 2).Get());
}

TEST_F(RoomTest, TeamsFullLeadersAndNewTeams) {
  MakeJoinedRoom(4, 4);
  cGameState& game = *gGameState;
  // Seat 2 joins seat 1's team as a member.
  Dispatch(Command(kRoomChooseTeam, 2, 1));
  EXPECT_EQ(game.SeatState[2], kSeatTeamMember);
  EXPECT_EQ(game.TeamSize[1], 2);
  EXPECT_EQ(game.TeamUsed[2], 0);
  // The leader leaves for the free team 2: seat 2 leads team 1, announced first.
  const auto moved = Dispatch(Command(kRoomChooseTeam, 1, 2));
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(moved[0].bytes[1], 2);
  EXPECT_EQ(moved[0].bytes[2], kSeatTeamLeader);
  EXPECT_EQ(moved[1].bytes, Command(kRoomTeamTable, 1, 2).U8(6, 1).U8(7, 1).U8(8, 1).U8(9, 1).Get());
  EXPECT_EQ(moved[2].bytes[3], 2);
  EXPECT_EQ(game.SeatState[1], kSeatTeamLeader);

  // Team 0 filled to 3; a fourth is refused with 12 and nothing changes.
  Dispatch(Command(kRoomChooseTeam, 1, 0));
  Dispatch(Command(kRoomChooseTeam, 2, 0));
  EXPECT_EQ(game.TeamSize[0], 3);
  EXPECT_EQ(Dispatch(Command(kRoomChooseTeam, 3, 0)).at(0).bytes, Command(kRoomTeamFull, 3, 0).Get());
  EXPECT_EQ(game.SeatTeam[3], 3);
  EXPECT_EQ(game.TeamSize[3], 1);

  // Sub-code 24: seat 2 leaves team 0 for the first unused team.
  const auto fresh = Dispatch(Command(kRoomNewTeam, 2));
  ASSERT_EQ(fresh.size(), 2u);
  EXPECT_EQ(fresh[0].bytes, Command(kRoomNewTeam, 2).Get());
  EXPECT_EQ(game.SeatTeam[2], 1);
  EXPECT_EQ(game.SeatState[2], kSeatTeamLeader);
  EXPECT_EQ(game.TeamSize[0], 2);
  // A seat that is not among its team's members answers 25.
  game.SeatTeam[3] = 0;
  EXPECT_EQ(Dispatch(Command(kRoomNewTeam, 3)).at(0).bytes, Command(kRoomNotInTeam, 3).Get());
}

TEST_F(RoomTest, NewTeamWithNoTeamFreeChangesNothing) {
  MakeJoinedRoom(2, 2);
  cGameState& game = *gGameState;
  EXPECT_TRUE(Dispatch(Command(kRoomNewTeam, 1)).empty());
  EXPECT_EQ(game.SeatTeam[1], 1);
  EXPECT_EQ(game.TeamSize[1], 1);
  EXPECT_EQ(game.TeamMembers[1][0], 1);
}

TEST_F(RoomTest, ComputerSeatsCloseAndOpen) {
  MakeJoinedRoom(4, 1);
  cGameState& game = *gGameState;
  Dispatch(Command(kRoomAddComputer, 2));
  EXPECT_EQ(game.SeatTeam[2], 1);
  EXPECT_EQ(game.SeatColour[2], 1);
  // A second computer player on the same seat gives back the first one's team and colour.
  Dispatch(Command(kRoomAddComputer, 2));
  EXPECT_EQ(game.SeatTeam[2], 1);
  EXPECT_EQ(game.SeatColour[2], 1);
  EXPECT_EQ(game.TeamSize[1], 1);

  const auto closed = Dispatch(Command(kRoomCloseSeat, 2));
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].bytes,
            Bytes(32).U8(1, 2).U8(2, 6).U8(3, 0xFF).Text(4, "Close").U8(25, 0xFF).U8(26, 0xFF).Get());
  EXPECT_EQ(game.TeamUsed[1], 0);
  EXPECT_EQ(game.ColourUsed[1], 0);
  EXPECT_EQ(game.SeatTaken[2], 1);
  const auto opened = Dispatch(Command(kRoomOpenSeat, 2));
  EXPECT_EQ(opened.at(0).bytes,
            Bytes(32).U8(1, 2).U8(2, 0xFF).U8(3, 0xFF).Text(4, "No Player").U8(25, 0xFF).U8(26, 0xFF).Get());
  EXPECT_EQ(game.SeatTaken[2], 0);
  // Human seats are not closed, opened or given computers.
  for (uint8_t subCode : {kRoomCloseSeat, kRoomOpenSeat, kRoomAddComputer}) {
    EXPECT_TRUE(Dispatch(Command(subCode, 0)).empty());
    EXPECT_EQ(game.SeatState[0], kSeatHost);
  }
}

// A seat's first setup (sub-code 1) as the game program sends it, with the character its room drew.
Bytes FirstSetup(uint8_t seat, uint8_t state, uint8_t team, uint8_t character, uint8_t colour) {
  return std::move(Bytes(32).U8(0, 1).U8(1, seat).U8(2, state).U8(3, team).U8(25, character).U8(26, colour));
}

// A computer player's character is one draw of the engine generator below 18, whatever the other seats hold,
// and a seat's first setup stores the character its room drew, held elsewhere or not: seats may look alike.
TEST_F(RoomTest, ADrawnCharacterIsOneDrawAndASetupStoresTheCharacterAsked) {
  struct sCase {
    const char* what;
    uint8_t host, guest;  // the characters the two players' rooms drew
  };
  const sCase cases[] = {{"apart", 3, 9}, {"alike", 6, 6}, {"an expansion one twice", 17, 17}};
  for (const sCase& c : cases) {
    for (uint32_t seed : {7u, 1234u, 4000000007u}) {
      SCOPED_TRACE(std::string(c.what) + " seed " + std::to_string(seed));
      MakeRoom(OpenSeats(6));
      const std::vector<uint8_t> host = Dispatch(Join(), 0).at(0).bytes;
      Dispatch(FirstSetup(0, host[32], host[33], c.host, host[34]));
      const std::vector<uint8_t> guest = Dispatch(Join(), 1).at(0).bytes;
      const auto echoed = Dispatch(FirstSetup(1, guest[32], guest[33], c.guest, guest[34]));
      ASSERT_EQ(echoed.size(), 6u);
      EXPECT_EQ(echoed[1].bytes[25], c.guest);
      EXPECT_EQ(gGameState->SeatCharacter[0], c.host);
      EXPECT_EQ(gGameState->SeatCharacter[1], c.guest);
      // Seats 2-5 get computer players, seat 2 twice: one draw each, in order.
      engine::gRandomSeed = seed;
      for (uint8_t seat : {2, 3, 4, 5, 2}) {
        const uint32_t before = engine::gRandomSeed;
        Dispatch(Command(kRoomAddComputer, seat));
        EXPECT_EQ(gGameState->SeatCharacter[seat], static_cast<int>(room_test::EngineDraw(before, 1, 18)))
            << int{seat};
        EXPECT_EQ(engine::gRandomSeed, before * 1103515245u + 12345u) << int{seat};
      }
      DestroyGameState();
    }
  }
}

// A map's computer players: a character the map fixes is kept, the others are one draw each in seat order,
// whatever the joiner's room drew.
TEST_F(RoomTest, ScenarioComputerPlayersKeepTheirFixedCharactersAndDrawTheOthers) {
  room_test::MapLayout layout;
  layout.players = 6;
  layout.usable = 1;
  layout.slots[0] = {.type = 1, .team = 0};
  for (uint32_t seat = 1; seat < layout.players; ++seat) layout.slots[seat] = {.type = 2, .team = seat};
  layout.slots[2].character = 6;   // row 5
  layout.slots[4].character = 19;  // an editor entry: drawn
  for (uint32_t step : {0u, 31337u}) {
    clock_.Advance(step);
    // The game seeds the generator with the clock and draws its lottery number first.
    const uint32_t seed = platform::TimeMilliseconds();
    SCOPED_TRACE(seed);
    MakeRoom(layout);
    const cGameState& game = *gGameState;
    EXPECT_EQ(game.SeatCharacter[1], static_cast<int>(room_test::EngineDraw(seed, 2, 18)));
    EXPECT_EQ(game.SeatCharacter[2], 5);
    EXPECT_EQ(game.SeatCharacter[3], static_cast<int>(room_test::EngineDraw(seed, 3, 18)));
    EXPECT_EQ(game.SeatCharacter[4], static_cast<int>(room_test::EngineDraw(seed, 4, 18)));
    EXPECT_EQ(game.SeatCharacter[5], static_cast<int>(room_test::EngineDraw(seed, 5, 18)));
    const std::vector<uint8_t> joined = Dispatch(Join(), 0).at(0).bytes;
    Dispatch(FirstSetup(0, joined[32], joined[33], 5, joined[34]));
    EXPECT_EQ(game.SeatCharacter[0], 5);
    EXPECT_EQ(game.SeatCharacter[2], 5);
    DestroyGameState();
  }
}

// A character the player chooses is his choice: the room stores it even where another seat has it.
TEST_F(RoomTest, AChosenCharacterIsKeptEvenWhenAnotherSeatHasIt) {
  MakeJoinedRoom(3, 2);
  Dispatch(Command(kRoomCharacter, 1, 0));
  EXPECT_EQ(gGameState->SeatCharacter[1], 0);
  EXPECT_EQ(gGameState->SeatCharacter[0], 0);
  Dispatch(std::move(Bytes(32).U8(1, 1).U8(2, 1).U8(3, 1).U8(25, 0).U8(26, 1)));
  EXPECT_EQ(gGameState->SeatCharacter[1], 0);
}

TEST_F(RoomTest, StartFreezesTheSeatsAndPacksTheConnections) {
  room_test::MapLayout layout = OpenSeats(3);
  layout.freezeMilliseconds = 7000;
  room_test::WriteMap("t", layout);
  Dispatch(Create(0, "t"));
  Dispatch(Join(), 0);
  Dispatch(Command(kRoomAddComputer, 2));
  cGameState& game = *gGameState;
  game.SeatKey[2] = 77;  // marks the computer seat's entry
  clock_.Advance(250);
  const auto started = Dispatch(Command(kRoomStart, 0));
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].bytes, Command(kRoomStart, 0, 1250).Get());
  EXPECT_EQ(game.Mode, kModeStarting);
  EXPECT_EQ(game.SeatKey[0], 0);
  EXPECT_EQ(game.SeatConnected[0], 1);
  EXPECT_EQ(game.SeatKey[1], 77);
  EXPECT_EQ(game.SeatKey[2], -1);
  ASSERT_EQ(game.SeatRows.size(), 3u);
  EXPECT_EQ(int32_t{game.SeatRows[2].State}, kSeatRoomComputer);
  EXPECT_EQ(int32_t{game.SeatRows[1].State}, kSeatOpen);
  EXPECT_EQ(int32_t{game.SavedSeatRows[2].Row}, 2);
  EXPECT_EQ(int32_t{game.SavedSeatRows[3].Row}, 0);
  EXPECT_EQ(int32_t{game.GameSettings.StartClock}, 1250);
  EXPECT_EQ(int32_t{game.GameSettings.SeatCount}, 3);
  EXPECT_STREQ(game.GameSettings.MapFile, "t.ymd");
  EXPECT_EQ(uint32_t{game.Scenario.LandFreezeTime}, 7000u);
  EXPECT_EQ(std::memcmp(&game.SavedScenario, &game.Scenario, sizeof(game.Scenario)), 0);
  // The room is closed for its own records now.
  EXPECT_TRUE(Dispatch(Command(kRoomStart, 0)).empty());
  EXPECT_TRUE(Dispatch(Bytes(28)).empty());
}

TEST_F(RoomTest, SeatLeavingByKey) {
  MakeJoinedRoom(4, 3);
  cGameState& game = *gGameState;
  Dispatch(Command(kRoomChooseTeam, 2, 1));
  send_.sent.clear();
  RemoveSeatByKey(1);
  // Seat 1 led team 1: seat 2 leads now; seat 1's emptied record goes to each connected seat.
  EXPECT_EQ(game.SeatState[2], kSeatTeamLeader);
  EXPECT_EQ(game.SeatTaken[1], 0);
  EXPECT_EQ(game.SeatKey[1], -1);
  ASSERT_EQ(send_.sent.size(), 2u);
  EXPECT_EQ(send_.sent[0].seat, 0);
  EXPECT_EQ(send_.sent[1].seat, 2);
  EXPECT_EQ(send_.sent[0].bytes, Bytes(32).U8(1, 1).U8(2, 0xFF).U8(3, 0xFF).U8(25, 0xFF).U8(26, 0xFF).Get());
  send_.sent.clear();
  RemoveSeatByKey(-1);
  RemoveSeatByKey(99);
  EXPECT_TRUE(send_.sent.empty());
}

// Records whose values lie outside their arrays or ranges: refused without an answer, nothing changed.
TEST_F(RoomTest, ValuesOutOfRangeAreRefused) {
  MakeJoinedRoom(4, 2);
  const auto seatInfo = [](uint8_t seat, int8_t state, int8_t team, int8_t character, int8_t colour) {
    return std::move(Bytes(32)
                         .U8(1, seat)
                         .U8(2, static_cast<uint8_t>(state))
                         .U8(3, static_cast<uint8_t>(team))
                         .U8(25, static_cast<uint8_t>(character))
                         .U8(26, static_cast<uint8_t>(colour)));
  };
  const auto rules = [](int8_t vehicle, uint8_t type, uint8_t win, int8_t laps, uint8_t time,
                        uint8_t difficulty, int32_t cash, int32_t points, int32_t freeze) {
    return std::move(Bytes(28)
                         .U8(0, 1)
                         .U8(2, static_cast<uint8_t>(vehicle))
                         .U8(3, type)
                         .U8(4, win)
                         .U8(5, static_cast<uint8_t>(laps))
                         .U8(6, time)
                         .U8(7, difficulty)
                         .I32(8, cash)
                         .I32(12, points)
                         .I32(16, freeze));
  };
  std::vector<Bytes> refused = {
      seatInfo(40, 0, 0, 0, 0),
      seatInfo(4, 0, 0, 0, 0),
      seatInfo(1, 7, 0, 0, 0),
      seatInfo(1, -2, 0, 0, 0),
      seatInfo(1, 0, 12, 0, 0),
      seatInfo(1, 0, -2, 0, 0),
      seatInfo(1, 0, 0, 18, 0),
      seatInfo(1, 0, 0, 0, 12),
      rules(-1, 0, 0, 1, 0, 0, 0, 0, 0),
      rules(3, 0, 0, 1, 0, 0, 0, 0, 0),
      rules(0, 2, 0, 1, 0, 0, 0, 0, 0),
      rules(0, 0, 9, 1, 0, 0, 0, 0, 0),
      rules(0, 0, 0, -1, 0, 0, 0, 0, 0),
      rules(0, 0, 0, 1, 8, 0, 0, 0, 0),
      rules(0, 0, 0, 1, 0, 3, 0, 0, 0),
      rules(0, 0, 0, 1, 0, 0, -1, 0, 0),
      rules(0, 0, 0, 1, 0, 0, 0, -5, 0),
      rules(0, 0, 0, 1, 0, 0, 0, 0, -1),
      rules(0, 0, 0, 1, 0, 0, 0, 0, 5000000),
      std::move(Bytes(46).Fill(0, 46, 'x')),
      Command(kRoomCharacter, 1, 18),
      Create(7, "t"),
      Create(3, "t", 3),
      Create(0, "../t"),
      Create(0, "a\\t"),
      std::move(Create(0, "").Fill(22, 32, 'm')),
  };
  for (uint8_t subCode : {kRoomLeave, kRoomChooseTeam, kRoomRemovePlayer, kRoomNewTeam, kRoomAddComputer,
                          kRoomCloseSeat, kRoomOpenSeat, kRoomCharacter, kRoomChooseColour, kRoomReady}) {
    refused.push_back(Command(subCode, 40, 1));
    refused.push_back(Command(subCode, 4, 1));
  }
  refused.push_back(Command(99, 0));
  const uint32_t generation = gGameState->Generation;
  std::vector<sSeatInfo> before;
  for (int seat = 0; seat < kMaxSeats; ++seat) before.push_back(SeatRecord(*gGameState, seat));
  const sMapScenario scenario = gGameState->Scenario;
  for (size_t i = 0; i < refused.size(); ++i) {
    EXPECT_TRUE(Dispatch(refused[i]).empty()) << "case " << i;
    ASSERT_NE(gGameState, nullptr) << "case " << i;
    EXPECT_EQ(gGameState->Generation, generation) << "case " << i;
    for (int seat = 0; seat < kMaxSeats; ++seat) {
      const sSeatInfo now = SeatRecord(*gGameState, seat);
      EXPECT_EQ(std::memcmp(&now, &before[seat], sizeof(now)), 0) << "case " << i << " seat " << seat;
    }
    EXPECT_EQ(std::memcmp(&scenario, &gGameState->Scenario, sizeof(scenario)), 0) << "case " << i;
  }
  // Out of range, but answered with the room's refusal codes.
  EXPECT_EQ(Dispatch(Command(kRoomChooseTeam, 1, 4)).at(0).bytes, Command(kRoomTeamFull, 1, 4).Get());
  EXPECT_EQ(Dispatch(Command(kRoomChooseTeam, 1, 200)).at(0).bytes, Command(kRoomTeamFull, 1, 200).Get());
  EXPECT_EQ(Dispatch(Command(kRoomChooseColour, 1, 12)).at(0).bytes, Command(kRoomColourTaken, 1, 12).Get());
}

TEST_F(RoomTest, ChatIsEchoedOnlyInTheRoom) {
  MakeJoinedRoom(2, 1);
  Bytes chat = std::move(Bytes(46).U8(0, 0).Text(1, "hi"));
  EXPECT_EQ(Dispatch(chat).at(0).bytes, chat.Get());
  gGameState->Mode = kModeRunning;
  EXPECT_TRUE(Dispatch(chat).empty());
  EXPECT_TRUE(Dispatch(Bytes(49)).empty());
}

TEST_F(RoomTest, GameFromASaveSlot) {
  Bytes header(83420);
  header.I32(0, 910).I32(4, 1000).I32(8, 1).I32(12, 2).Text(36, "saved.ymd");
  header.I32(292, 0).I32(296, 2).Text(312, "one").I32(332, 1).I32(336, 4).Text(352, "two");
  header.I32(772 + 72, 2).I32(82208, 4321);
  for (int i = 0; i < 300; ++i) header.I32(82212 + 4 * i, i < 100 ? i % 14 : -1);
  header.I32(83412, 100).I32(83416, 7);
  room_test::WriteSaveSlot(3, header.Get());

  MakeJoinedRoom(2, 1);
  const uint32_t previous = gGameState->Generation;
  // A slot outside the ten, one that cannot be read, or whose counts lie outside their arrays, is refused
  // with a failed answer: the room stays.
  const auto refusedWith = [&](uint8_t slot) {
    const auto answer = Dispatch(Create(4, "", slot));
    ASSERT_EQ(answer.size(), 1u) << int{slot};
    EXPECT_EQ(answer[0].bytes, std::move(Create(4, "", slot).U8(0, 2)).Get()) << int{slot};
  };
  refusedWith(10);
  refusedWith(5);
  Bytes bad(header.Get());
  bad.I32(12, 13);
  room_test::WriteSaveSlot(4, bad.Get());
  refusedWith(4);
  bad = Bytes(header.Get());
  bad.I32(83412, 301);
  room_test::WriteSaveSlot(4, bad.Get());
  refusedWith(4);
  EXPECT_EQ(gGameState->Generation, previous);

  Bytes request = Create(4, "", 3);
  const auto sent = Dispatch(request);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes, request.Get());
  const cGameState& game = *gGameState;
  EXPECT_NE(game.Generation, previous);
  EXPECT_EQ(game.Mode, kModeRunning);
  EXPECT_EQ(game.LoadedFromSave, 1);
  ASSERT_EQ(game.SeatRows.size(), 2u);
  EXPECT_STREQ(game.SeatRows[1].Name, "two");
  EXPECT_EQ(uint32_t{game.GameSettings.ScenarioRef}, kScenarioSaved);
  EXPECT_STREQ(game.GameSettings.MapFile, "saved.ymd");
  EXPECT_EQ(uint32_t{game.SavedScenario.StartFlagCount}, 2u);
  EXPECT_EQ(game.DeckSeed, 4321);
  EXPECT_EQ(game.StepDeckCount, 100);
  EXPECT_EQ(game.StepDeckPos, 7);
  EXPECT_EQ(game.StepDeck[15], 1);
  EXPECT_EQ(game.SeatKey[0], 0);
  EXPECT_EQ(game.SeatConnected[0], 1);
}

// The client's callback may send records before the server call returns.
TEST_F(RoomTest, JoinFromWithinTheCreateAnswerKeepsItsConnection) {
  room_test::MapLayout layout = OpenSeats(3);
  layout.slots[1].type = 2;
  room_test::WriteMap("t", layout);
  send_.onSend = [](const SentRecord& record) {
    if (record.kind != 54) return;
    Bytes join = Join();
    DispatchClientRecord(0, join.Kind(), join.Data());
  };
  Dispatch(Create(0, "t"));
  const cGameState& game = *gGameState;
  EXPECT_EQ(game.SeatKey[0], 0);
  EXPECT_EQ(game.SeatConnected[0], 1);
  EXPECT_EQ(game.SeatState[0], kSeatHost);
  EXPECT_EQ(game.SeatState[1], kSeatScenarioComputer);
}

TEST_F(RoomTest, GameEndedFromWithinAnAnswerStopsTheHandler) {
  MakeJoinedRoom(4, 1);
  int answers = 0;
  send_.onSend = [&answers](const SentRecord&) {
    if (++answers != 2) return;
    Bytes close = Command(kRoomClose, 0);
    DispatchClientRecord(0, close.Kind(), close.Data());
  };
  Dispatch(std::move(Bytes(32).U8(0, 1).U8(2, 2)));
  EXPECT_EQ(gGameState, nullptr);
  EXPECT_EQ(answers, 3);  // two seat records, the close echo, then nothing more
}

TEST_F(RoomTest, GameReplacedFromWithinAnAnswerIsLeftAlone) {
  MakeJoinedRoom(4, 1);
  room_test::WriteMap("other", OpenSeats(2));
  bool replaced = false;
  send_.onSend = [&replaced](const SentRecord& record) {
    if (replaced || record.kind != 28) return;
    replaced = true;
    Bytes create = Create(0, "other");
    DispatchClientRecord(0, create.Kind(), create.Data());
  };
  const auto sent = Dispatch(Bytes(28));
  ASSERT_NE(gGameState, nullptr);
  EXPECT_EQ(gGameState->SeatCount, 2);
  ASSERT_EQ(sent.size(), 2u);  // the first rules answer and the new room's answer
  EXPECT_EQ(sent[1].kind, 54);
}

}  // namespace
}  // namespace localserver
