// The shared library loaded with dlopen: its visible symbols, and a room driven through the four exports
// with every reply compared byte for byte.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "room_fixture.h"
#include "testing/run_command.h"

namespace localserver {
namespace {

using room_test::Bytes;

const char* const kLibraryPath = ZANDOR_BINARY_DIR "/localserver/libZandor_Local_Server.so";

struct Received {
  uint32_t kind;
  std::vector<uint8_t> bytes;
};
std::vector<Received> gReceived;
std::vector<Received> gReceivedSecond;

void Receive(uint32_t kind, const void* record) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  gReceived.push_back({kind, std::vector<uint8_t>(bytes, bytes + kind)});
}

void ReceiveSecond(uint32_t kind, const void*) {
  gReceivedSecond.push_back({kind, {}});
}

using Callback = void (*)(uint32_t, const void*);

Bytes CreateRoomRecord(const std::string& map) {
  return std::move(Bytes(54).I32(2, 1100).Text(22, map));
}

class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gReceived.clear();
    gReceivedSecond.clear();
    handle_ = dlopen(kLibraryPath, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    create_ = reinterpret_cast<bool (*)(Callback)>(dlsym(handle_, "Create_Local_Server"));
    destroy_ = reinterpret_cast<void (*)()>(dlsym(handle_, "Destroy_Local_Server"));
    send_ = reinterpret_cast<void (*)(int16_t, void*)>(dlsym(handle_, "Send_Packge_To_Local_Server"));
    beat_ = reinterpret_cast<void (*)()>(dlsym(handle_, "Call_HeartBeat"));
    ASSERT_TRUE(create_ && destroy_ && send_ && beat_);
  }

  // Leaves the library with no server and no game, as a fresh load has it.
  void TearDown() override {
    if (!handle_) return;
    create_(&Receive);
    Bytes emptyRoom = CreateRoomRecord("");
    send_(emptyRoom.Kind(), emptyRoom.Data());
    Bytes close = std::move(Bytes(18).U8(0, 2));
    send_(close.Kind(), close.Data());
    destroy_();
  }

  // Sends a record and returns what came back during the call.
  std::vector<Received> Send(Bytes record) {
    gReceived.clear();
    send_(record.Kind(), record.Data());
    return gReceived;
  }

  void* handle_ = nullptr;
  bool (*create_)(Callback) = nullptr;
  void (*destroy_)() = nullptr;
  void (*send_)(int16_t, void*) = nullptr;
  void (*beat_)() = nullptr;
};

void ExpectRecords(const std::vector<Received>& got, const std::vector<Bytes>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].kind, expected[i].Get().size()) << "record " << i;
    EXPECT_EQ(got[i].bytes, expected[i].Get()) << "record " << i;
  }
}

Bytes CreateRecord(uint8_t type, const std::string& map) {
  return std::move(Bytes(54).U8(0, type).I32(2, 1100).Fill(6, 16, 0xA5).Text(22, map));
}

Bytes SeatBytes(int seat, int state, int team, const std::string& name, int character, int colour,
                int ready) {
  return std::move(Bytes(32)
                       .U8(1, static_cast<uint8_t>(seat))
                       .U8(2, static_cast<uint8_t>(state))
                       .U8(3, static_cast<uint8_t>(team))
                       .Text(4, name)
                       .U8(25, static_cast<uint8_t>(character))
                       .U8(26, static_cast<uint8_t>(colour))
                       .U8(27, static_cast<uint8_t>(ready)));
}

Bytes Command(uint8_t subCode, uint8_t seat, int32_t argument) {
  return std::move(Bytes(18).U8(0, subCode).U8(1, seat).I32(2, argument));
}

TEST_F(LibraryTest, ExactlyTheFourExportsAreVisible) {
  int status = 0;
  std::istringstream lines(
      testing_support::RunCommand(std::string("nm -D --defined-only '") + kLibraryPath + "'", &status));
  ASSERT_EQ(status, 0);
  std::set<std::string> names;
  for (std::string text; std::getline(lines, text);) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    names.insert(text.substr(text.rfind(' ') + 1));
  }
  EXPECT_EQ(names, (std::set<std::string>{"Call_HeartBeat", "Create_Local_Server", "Destroy_Local_Server",
                                          "Send_Packge_To_Local_Server"}));
  EXPECT_EQ(dlsym(handle_, "gGameState"), nullptr);
  EXPECT_EQ(dlsym(handle_, "_ZN6engine11gRandomSeedE"), nullptr);
}

TEST_F(LibraryTest, SendingBeforeCreateDoesNothing) {
  room_test::ScratchFolder folder;
  room_test::WriteMap("m", {.players = 2});
  beat_();
  EXPECT_TRUE(Send(CreateRecord(0, "m")).empty());
  EXPECT_FALSE(create_(&Receive));
  // No game was made before the server existed: a join is dropped.
  EXPECT_TRUE(Send(Bytes(35)).empty());
  EXPECT_EQ(Send(CreateRecord(0, "m")).size(), 1u);
  EXPECT_EQ(Send(Bytes(35)).size(), 1u);
  destroy_();
  EXPECT_TRUE(Send(Bytes(35)).empty());
}

TEST_F(LibraryTest, SecondCreateKeepsTheFirstCallback) {
  room_test::ScratchFolder folder;
  room_test::WriteMap("m", {.players = 2});
  EXPECT_FALSE(create_(&Receive));
  EXPECT_FALSE(create_(&ReceiveSecond));
  EXPECT_EQ(Send(CreateRecord(0, "m")).size(), 1u);
  EXPECT_TRUE(gReceivedSecond.empty());
  destroy_();
}

TEST_F(LibraryTest, RecordsThatNeedAGameAreDroppedWithoutOne) {
  ASSERT_FALSE(create_(&Receive));
  for (int16_t kind : {35, 49, 46, 32, 18, 28, 6, 52, 23, 1, 17, 10, 7, 19}) {
    Bytes record(static_cast<size_t>(kind));
    EXPECT_TRUE(Send(record).empty()) << "kind " << kind;
  }
  beat_();
  EXPECT_TRUE(gReceived.empty());
  destroy_();
}

TEST_F(LibraryTest, UnknownKindsAreIgnored) {
  room_test::ScratchFolder folder;
  room_test::WriteMap("m", {.players = 2});
  ASSERT_FALSE(create_(&Receive));
  ASSERT_EQ(Send(CreateRecord(0, "m")).size(), 1u);
  for (int16_t kind : {2, 3, 4, 5, 11, 33, 53, 55, 56, 200}) {
    Bytes record(static_cast<size_t>(kind));
    EXPECT_TRUE(Send(record).empty()) << "kind " << kind;
  }
  uint8_t byte = 0;
  for (int16_t kind : {0, -1, -54}) send_(kind, &byte);
  send_(35, nullptr);
  EXPECT_TRUE(gReceived.empty());
  // The room is still there.
  EXPECT_EQ(Send(Bytes(35)).at(0).bytes.at(0), 1);
  destroy_();
}

TEST_F(LibraryTest, RoomFromCreationToStart) {
  room_test::ScratchFolder folder;
  room_test::MapLayout map{.players = 4,
                           .usable = 1,
                           .gameType = 1,
                           .winCondition = 2,
                           .finishLaps = 5,
                           .timeIndex = 4,
                           .difficulty = 1,
                           .freezeMilliseconds = 30000};
  map.slots[0] = {.type = 1, .team = 0, .cash = 1000, .points = 10};
  map.slots[1] = {.type = 2, .character = 0, .team = 1, .cash = 2000, .points = 20};
  map.slots[2] = {.type = 0, .cash = 3000, .points = 30};
  map.slots[3] = {.type = 1, .team = 3, .cash = 4000, .points = 40};
  room_test::WriteMap("room", map);
  platform::VirtualClock clock(100000);
  ASSERT_FALSE(create_(&Receive));

  // 54: created; seat 1 becomes the scenario's computer player, seat 2 is closed.
  Bytes create = CreateRecord(0, "room");
  ExpectRecords(Send(create), {Bytes(create.Get()).U8(0, 1)});
  const int computer1 = static_cast<int>(room_test::EngineDraw(100000, 2, 18));
  const std::string computer1Name = room_test::CharacterName(computer1) + "-2";

  // 35: the first free seat (0) as host, the first free team (0) and colour (1; 0 is the computer's).
  Bytes join = std::move(Bytes(35).I32(1, 1100).Fill(5, 16, 0x11).I32(21, 777).I32(25, -5));
  ExpectRecords(Send(join),
                {Bytes(join.Get()).U8(0, 1).U8(29, 0).U8(30, 1).U8(31, 4).U8(32, 2).U8(33, 0).U8(34, 1)});

  // 32 sub-code 1: seat 0 stored (its name cut at 15 characters), then every seat sent back.
  Bytes seat0 = SeatBytes(0, 2, 0, "ABCDEFGHIJKLMNOPQRST", 5, 1, 0);
  seat0.U8(0, 1);
  ExpectRecords(Send(seat0), {SeatBytes(0, 2, 0, "ABCDEFGHIJKLMNO", 5, 1, 0),
                              SeatBytes(1, 4, 1, computer1Name, computer1, 0, 1),
                              SeatBytes(2, 5, -1, "", -1, -1, 0), SeatBytes(3, -1, -1, "", -1, -1, 0)});

  // 28 request: one answer per seat with that seat's slot money.
  std::vector<Bytes> rules;
  for (int seat = 0; seat < 4; ++seat) {
    rules.push_back(std::move(Bytes(28)
                                  .U8(1, static_cast<uint8_t>(seat))
                                  .U8(2, 0)
                                  .U8(3, 1)
                                  .U8(4, 2)
                                  .U8(5, 5)
                                  .U8(6, 4)
                                  .U8(7, 1)
                                  .I32(8, 1000 * (seat + 1))
                                  .I32(12, 10 * (seat + 1))
                                  .I32(16, 30)));
  }
  ExpectRecords(Send(Bytes(28)), rules);
  // 28 set: stored and sent back; a second request shows the values for every seat.
  Bytes setRules = std::move(
      Bytes(28).U8(0, 1).U8(2, 1).U8(3, 0).U8(4, 3).U8(5, 7).U8(6, 2).U8(7, 2).I32(8, 150000).I32(12, 50).I32(
          16, 10));
  ExpectRecords(Send(setRules), {setRules});
  const auto after = Send(Bytes(28));
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[3].bytes, Bytes(setRules.Get()).U8(0, 0).U8(1, 3).Get());

  // 46: the chat line comes back unchanged.
  Bytes chat = std::move(Bytes(46).U8(0, 0).Text(1, "hello room"));
  ExpectRecords(Send(chat), {chat});

  // 18/10: the team table of the 4 teams.
  ExpectRecords(Send(Command(10, 0, 0)), {Command(10, 0, 0).U8(6, 1).U8(7, 1).U8(8, 0).U8(9, 0)});

  // 18/26: seat 3 gets a computer player: team 2, colour 2, a random character.
  const int computer3 = static_cast<int>(room_test::EngineDraw(100000, 3, 18));
  ExpectRecords(Send(Command(26, 3, 0)),
                {SeatBytes(3, 3, 2, room_test::CharacterName(computer3) + "-4", computer3, 2, 0)});

  // 18/41: seat 0 takes colour 5 and frees colour 1; colour 2 is taken.
  ExpectRecords(Send(Command(41, 0, 5)), {Command(40, 0, 5).U8(6, 1).U8(7, 0).U8(8, 1).U8(9, 0),
                                          SeatBytes(0, 2, 0, "ABCDEFGHIJKLMNO", 5, 5, 0)});
  ExpectRecords(Send(Command(41, 0, 2)), {Command(42, 0, 2)});

  // 18/11: seat 0 joins team 1 beside the computer player; team 0 is freed.
  ExpectRecords(Send(Command(11, 0, 1)), {Command(10, 0, 1).U8(6, 0).U8(7, 2).U8(8, 1).U8(9, 0),
                                          SeatBytes(0, 2, 1, "ABCDEFGHIJKLMNO", 5, 5, 0)});

  // 18/30: a computer seat is renamed after its new character.
  ExpectRecords(Send(Command(30, 3, 7)), {SeatBytes(3, 3, 2, room_test::CharacterName(7) + "-4", 7, 2, 0)});

  // 18/27 on a human seat: refused without an answer. 18/50: ready.
  EXPECT_TRUE(Send(Command(27, 0, 0)).empty());
  ExpectRecords(Send(Command(50, 0, 0)), {SeatBytes(0, 2, 1, "ABCDEFGHIJKLMNO", 5, 5, 1)});

  // 18/60: the deck seed is the clock when the room was made.
  ExpectRecords(Send(Command(60, 0, 0)), {Command(60, 0, 100000)});

  // 18/3: the start, with the start clock.
  clock.Advance(5000);
  ExpectRecords(Send(Command(3, 0, 0)), {Command(3, 0, 105000)});

  // After the start the room no longer answers; a join is answered "full".
  EXPECT_TRUE(Send(Command(10, 0, 0)).empty());
  EXPECT_TRUE(Send(chat).empty());
  ExpectRecords(Send(join), {Bytes(join.Get()).U8(0, 2)});
  beat_();
  destroy_();
}

// The local player quits (23/100) while the game is starting: the game ends, so a checked request (kind 7)
// is dropped and heartbeats are silent; a new room can be made.
TEST_F(LibraryTest, QuitWhileTheGameIsStartingEndsIt) {
  room_test::ScratchFolder folder;
  room_test::MapLayout map{.players = 2, .usable = 1, .gameType = 1, .timeIndex = 7};
  map.slots[0] = {.type = 1, .team = 0, .cash = 1000};
  map.slots[1] = {.type = 2, .character = 0, .team = 1, .cash = 2000};
  room_test::WriteMap("room", map);
  platform::VirtualClock clock(100000);
  create_(&Receive);
  ASSERT_FALSE(Send(CreateRecord(0, "room")).empty());
  ASSERT_FALSE(Send(Bytes(35).I32(1, 1100).I32(21, 777)).empty());
  ASSERT_FALSE(Send(Command(3, 0, 0)).empty());
  // The start handshake has begun: the ready question comes with the next heartbeat.
  beat_();
  ASSERT_FALSE(gReceived.empty());

  Send(Bytes(23).U8(0, 100).I16(21, 0));
  EXPECT_TRUE(Send(Bytes(7)).empty()) << "kind 7 is answered while a game exists";
  for (int beat = 0; beat < 4; ++beat) {
    clock.Advance(500);
    gReceived.clear();
    beat_();
    EXPECT_TRUE(gReceived.empty()) << "heartbeat " << beat;
  }
  const std::vector<Received> created = Send(CreateRecord(0, "room"));
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].bytes[0], 1) << "a new room is made";
  EXPECT_FALSE(Send(Bytes(7)).empty());
}

}  // namespace
}  // namespace localserver
