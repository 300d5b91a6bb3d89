// The built lobby_server out of process, each Internet game in a LAN server process of its own: the game's
// clients reach their seats through it, records go both ways, and the process ends with its game (or the game
// with its process).
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <utility>

#include "localserver/protocol/game_records.h"
#include "localserver/protocol/room_command_codes.h"
#include "localserver/tests/room_fixture.h"
#include "localserver/tests/world_fixture.h"
#include "net/lobby_protocol.h"
#include "net/md5_digest.h"
#include "testing/held_port.h"
#include "testing/lobby_test_client.h"
#include "testing/run_command.h"
#include "testing/test_deadline.h"
#include "tools/lobby_server/relay_budget.h"
#include "tools/lobby_server/server_process.h"
#include "tools/lobby_server/tests/lobby_fixture.h"

namespace lobby_test {
namespace {

namespace fs = std::filesystem;
using namespace net::lobby;
using localserver::sJoinGame;
using localserver::sRoomChat;
using localserver::sRoomSignal;
using localserver::sSeatInfo;

const std::string kLobbyProgram = ZANDOR_BINARY_DIR "/tools/lobby_server/lobby_server";

template <class T>
T As(const std::vector<uint8_t>& bytes) {
  T record{};
  std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
  return record;
}

template <class T>
std::vector<uint8_t> Bytes(const T& record) {
  std::vector<uint8_t> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

// The seconds the lobby gives a game's process to answer in the hung-game test: the process's start and the
// steps before the one it hangs at must fit in them. A sixtieth of the test deadline, which a slow machine
// raises (5 s by default).
int GameAnswerSeconds() {
  return std::max(1, testing_support::DeadlineMs() / 60000);
}

bool Running(pid_t pid) {
  return testing_support::ProcessRuns(pid);
}

class GameProcessTest : public cLobbyTest {
 protected:
  // The sample map "lanmap" (four seats) in MapData/ of a scratch folder, and the lobby serving it; the game
  // server program is the one found beside the lobby.
  void SetUp() override {
    {
      const localserver::room_test::ScratchFolder scratch;
      folder_ = fs::temp_directory_path() / ("lobby_games_" + std::to_string(::getpid()));
      fs::create_directories(folder_);
      localserver::world_test::WorldLayout layout;
      layout.seats = 4;
      ASSERT_TRUE(localserver::world_test::WriteWorld("lanmap", layout));
      fs::copy(scratch.Path(), folder_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    StartLobby({});
  }
  // The lobby serving the scratch folder's maps, with these options besides; its players of before are gone.
  void StartLobby(const std::vector<std::string>& options) {
    for (auto& client : owned_) Drop(client);
    owned_.clear();
    std::vector<std::string> arguments = {"--maps", (folder_ / "MapData").string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    lobby_ = std::make_unique<lobby_server::cServerProcess>(kLobbyProgram, arguments);
    ASSERT_NE(lobby_->Port(), 0) << lobby_->Log();
    port_ = lobby_->Port();
  }
  void TearDown() override {
    for (auto& client : owned_) Drop(client);
    lobby_.reset();
    fs::remove_all(folder_);
  }

  sClient& Player(const std::string& name) {
    owned_.push_back(LogIn(name, "pw", true));
    EXPECT_TRUE(owned_.back()->Sink.Has("OnLoginSucceeded " + std::to_string(owned_.size())));
    return *owned_.back();
  }

  // The process of a game, as the lobby's log names it; 0 before it does.
  pid_t ProcessOf(int32_t game) const {
    const std::regex line("game " + std::to_string(game) + " runs in process ([0-9]+)");
    std::smatch match;
    const std::string log = lobby_->Log();
    return std::regex_search(log, match, line) ? static_cast<pid_t>(std::stoi(match[1])) : 0;
  }

  // As the game does it: the map's name and the digest of the player's copy (the lobby's own when same).
  void Create(sClient& host, const char* name, const char* map = "lanmap", bool sameCopy = true) {
    uint8_t property[kPropertyBytes] = {};
    std::strncpy(reinterpret_cast<char*>(property), map, 31);
    std::ifstream file(folder_ / "MapData" / (std::string(map) + ".ymd"), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const net::sDigest digest = net::Md5(bytes.data(), bytes.size());
    if (sameCopy) std::copy(digest.begin(), digest.end(), property + 32);
    host.Link->CreateGame(name, 0, 0, 4, sizeof property, property);
  }

  // The records of one kind the client got from its game.
  static std::vector<std::vector<uint8_t>> Records(const sClient& client, size_t kind) {
    std::vector<std::vector<uint8_t>> found;
    for (const auto& record : client.Sink.GameMessages) {
      if (record.size() == kind) found.push_back(record);
    }
    return found;
  }

  // As the game does it: the key the lobby asked for comes back in a join record; the process's answer (its
  // Type 1 when the seat is granted).
  bool AskSeat(sClient& client) {
    EXPECT_TRUE(Until([&] { return !Records(client, sizeof(sJoinGame)).empty(); }));
    const auto asks = Records(client, sizeof(sJoinGame));
    if (asks.empty() || asks.front()[0] != 0) return false;
    sJoinGame join = As<sJoinGame>(asks.front());
    join.Carried21 = 7;
    client.Link->SendGameMessage(sizeof join, &join);
    return true;
  }
  sJoinGame Join(sClient& client) {
    if (!AskSeat(client)) return {};
    const auto granted = [&] {
      for (const auto& record : Records(client, sizeof(sJoinGame)))
        if (record[0] == 1) return As<sJoinGame>(record);
      return sJoinGame{};
    };
    EXPECT_TRUE(Until([&] { return granted().Type == 1; }));
    return granted();
  }
  int Seat(sClient& client) {
    const sJoinGame granted = Join(client);
    return granted.Type == 1 ? granted.Seat : -1;
  }

  // The host's game made on lanmap (the lobby's first, 100) and each player seated in it in turn, the host
  // first: their seats, in order; empty when the game was not made or a player did not get the next seat.
  std::vector<sJoinGame> SeatedGame(const char* name, const std::vector<sClient*>& players) {
    Create(*players[0], name);
    if (!Until([&] { return players[0]->Sink.Has("OnCreateGameSucceeded"); })) return {};
    std::vector<sJoinGame> seats;
    for (sClient* player : players) {
      if (player != players[0]) player->Link->JoinGame(100, 0);
      seats.push_back(Join(*player));
      if (seats.back().Type != 1 || seats.back().Seat != seats.size() - 1) return {};
    }
    return seats;
  }
  // The seat's state under a name of its own, which the game's server tells every seat.
  static sSeatInfo SeatRecord(const sJoinGame& joined, const std::string& name,
                              uint8_t subCode = localserver::kSeatOne) {
    sSeatInfo seat{};
    seat.SubCode = subCode;
    seat.Seat = joined.Seat;
    seat.State = static_cast<int8_t>(joined.SeatState);
    seat.Team = static_cast<int8_t>(joined.Team);
    seat.Colour = static_cast<int8_t>(joined.Colour);
    std::snprintf(seat.Name, sizeof seat.Name, "%s", name.c_str());
    return seat;
  }

  // The seat set up as the waiting room does it, then made ready.
  static void MakeReady(sClient& client, const sJoinGame& joined) {
    sSeatInfo seat{};
    seat.SubCode = 1;
    seat.Seat = joined.Seat;
    seat.State = static_cast<int8_t>(joined.SeatState);
    seat.Team = static_cast<int8_t>(joined.Team);
    std::snprintf(seat.Name, sizeof seat.Name, "player%d", joined.Seat);
    seat.Colour = static_cast<int8_t>(joined.Colour);
    client.Link->SendGameMessage(sizeof seat, &seat);
    const localserver::sRoomCommand ready{localserver::kRoomReady, joined.Seat, 0, {}};
    client.Link->SendGameMessage(sizeof ready, &ready);
  }
  // The client was told that the seats up to this one are ready.
  static bool SeatsReady(const sClient& client, uint8_t last) {
    std::array<uint8_t, 12> ready{};
    for (const auto& record : Records(client, sizeof(sSeatInfo))) {
      const sSeatInfo seat = As<sSeatInfo>(record);
      if (seat.Seat < ready.size()) ready[seat.Seat] = seat.Ready;
    }
    return std::all_of(ready.begin(), ready.begin() + last + 1, [](uint8_t flag) { return flag == 1; });
  }

  // Both seats made ready, then the host's start; false when the host never heard that both are ready.
  bool StartWhenReady(sClient& host, const sJoinGame& hostSeat, sClient& guest, const sJoinGame& guestSeat) {
    MakeReady(host, hostSeat);
    MakeReady(guest, guestSeat);
    if (!Until([&] { return SeatsReady(host, 1); })) return false;
    const localserver::sRoomCommand start{localserver::kRoomStart, 0, 0, {}};
    host.Link->SendGameMessage(sizeof start, &start);
    return true;
  }

  bool Ends(pid_t pid) {
    return Until([pid] { return !Running(pid); });
  }
  // Its room closed.
  static bool Closed(const sClient& client) {
    const auto commands = Records(client, sizeof(localserver::sRoomCommand));
    return std::any_of(commands.begin(), commands.end(),
                       [](const auto& record) { return record[0] == localserver::kRoomClose; });
  }
  // Its room closed with the word that the game's server is gone.
  static bool ClosedAsGone(const sClient& client) {
    for (const auto& record : Records(client, sizeof(localserver::sRoomCommand)))
      if (record[0] == localserver::kRoomClose)
        return As<localserver::sRoomCommand>(record).Argument == kRefusedGameServerGone;
    return false;
  }
  // Back in the channel: entered at the log-in and again now.
  bool BackInChannel(const sClient& client) {
    const auto& events = client.Sink.Events;
    const bool back =
        Until([&] { return std::count(events.begin(), events.end(), "OnEnterGameOrChannle 1") == 2; });
    if (!back) ADD_FAILURE() << ::testing::PrintToString(events);
    return back;
  }

  fs::path folder_;
  std::unique_ptr<lobby_server::cServerProcess> lobby_;
  std::vector<std::unique_ptr<sClient>> owned_;
};

TEST_F(GameProcessTest, TwoPlayersPlayThroughTheGamesOwnProcessWhichEndsWithTheGame) {
  sClient& host = Player("Host");
  sClient& guest = Player("Guest");
  Create(host, "Evening");
  ASSERT_TRUE(Until([&] { return host.Sink.Has("OnCreateGameSucceeded"); })) << lobby_->Log();
  EXPECT_TRUE(Until([&] { return guest.Sink.Has("OnNewGame 100 Evening 1/4 lanmap"); }));
  const pid_t game = ProcessOf(100);
  ASSERT_GT(game, 0) << lobby_->Log();
  EXPECT_TRUE(Running(game));
  EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(game) + "/exe").filename(), "Zandor_Lan_Server");
  // The process made the room: its answer reached the host, then the host takes seat 0.
  ASSERT_TRUE(Until([&] { return Records(host, sizeof(localserver::sCreateGame)).size() == 1; }));
  EXPECT_EQ(Records(host, sizeof(localserver::sCreateGame))[0][0], 1);
  EXPECT_EQ(Seat(host), 0);
  guest.Link->JoinGame(100, 0);
  EXPECT_TRUE(Until([&] { return guest.Sink.Has("OnJoinGameSucceeded"); }));
  const sJoinGame granted = Join(guest);
  EXPECT_EQ(granted.Seat, 1);

  // Each player's record reaches the process, and its answer both players.
  sSeatInfo seat{};
  seat.Seat = granted.Seat;
  seat.State = static_cast<int8_t>(granted.SeatState);
  seat.Team = static_cast<int8_t>(granted.Team);
  seat.Character = 3;
  seat.Colour = 1;
  std::strcpy(seat.Name, "Guest");
  guest.Link->SendGameMessage(sizeof seat, &seat);
  sRoomChat chat{};
  std::strcpy(chat.Text, "hello from the host");
  host.Link->SendGameMessage(sizeof chat, &chat);
  for (sClient* client : {&host, &guest}) {
    EXPECT_TRUE(Until([&] {
      const auto seats = Records(*client, sizeof(sSeatInfo));
      const auto chats = Records(*client, sizeof(sRoomChat));
      return std::any_of(seats.begin(), seats.end(),
                         [](const auto& r) { return std::strcmp(As<sSeatInfo>(r).Name, "Guest") == 0; }) &&
             std::any_of(chats.begin(), chats.end(), [](const auto& r) {
               return std::strcmp(As<sRoomChat>(r).Text, "hello from the host") == 0;
             });
    }));
  }

  // The room's seat signal is the lobby's to answer, to the seated players of the game alone: each seat's
  // address as its connection comes from (here loopback), the flag asked for kept; a player outside the
  // game, or a flag the room never sends, is refused.
  sClient& outsider = Player("Outsider");
  for (uint8_t flag : {0, 1}) {
    SCOPED_TRACE(flag);
    for (sClient* client : {&host, &guest}) {
      const size_t before = Records(*client, sizeof(sRoomSignal)).size();
      sRoomSignal ask{};
      ask.Flag = flag;
      client->Link->SendGameMessage(sizeof ask, &ask);
      ASSERT_TRUE(Until([&] { return Records(*client, sizeof(sRoomSignal)).size() == before + 1; }));
      const sRoomSignal answer = As<sRoomSignal>(Records(*client, sizeof(sRoomSignal)).back());
      EXPECT_EQ(answer.Flag, flag);
      uint32_t values[sizeof answer.Values / sizeof(uint32_t)];
      std::memcpy(values, answer.Values, sizeof values);
      for (size_t row = 0; row < std::size(values); ++row)
        EXPECT_EQ(values[row], row < 2 ? htonl(INADDR_LOOPBACK) : 0u) << row;
    }
  }
  sRoomSignal odd{};
  odd.Flag = 2;
  for (sClient* client : {&guest, &outsider}) {
    const size_t refusals = client->Sink.Count("OnGeneralFailed");
    client->Link->SendGameMessage(sizeof odd, &odd);
    EXPECT_TRUE(Until([&] { return client->Sink.Count("OnGeneralFailed") == refusals + 1; }));
  }
  odd.Flag = 0;
  outsider.Link->SendGameMessage(sizeof odd, &odd);
  EXPECT_TRUE(Until([&] { return outsider.Sink.Count("OnGeneralFailed") == 2; }));
  EXPECT_TRUE(Records(outsider, sizeof(sRoomSignal)).empty());

  // The lobby makes the room and hands out the seats: a create, a second join and a join without the key
  // are refused, and the process hears none of them.
  struct sCase {
    const char* what;
    std::vector<uint8_t> record;
  };
  sJoinGame forged{};
  forged.Carried25 = 12345;
  localserver::sCreateGame create{};
  std::strcpy(create.MapName, "lanmap");
  create.Version = kGameVersion;
  for (const sCase& c : {sCase{"create", Bytes(create)}, sCase{"join without its key", Bytes(forged)}}) {
    SCOPED_TRACE(c.what);
    const size_t refusals = guest.Sink.Count("OnGeneralFailed 1");
    guest.Link->SendGameMessage(static_cast<uint16_t>(c.record.size()), c.record.data());
    EXPECT_TRUE(Until([&] { return guest.Sink.Count("OnGeneralFailed 1") == refusals + 1; }));
  }

  // The host leaves: the game ends for the guest too, and its process with it.
  host.Link->LeaveGame();
  EXPECT_TRUE(
      Until([&] { return guest.Sink.Has("OnDeleteGame 100") && guest.Sink.Has("OnEnterGameOrChannle 1"); }));
  const auto commands = Records(guest, sizeof(localserver::sRoomCommand));
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.back()[0], 2);  // the room closed
  EXPECT_TRUE(Ends(game)) << lobby_->Log();
  EXPECT_NE(lobby_->Log().find("lobby: game 100 ended"), std::string::npos);
}

// The start handshake through the lobby: the game process asks each seat on that seat's own link; each player
// answers the question to his seat (a mark for another seat would be refused), and the start of the game
// reaches both. A started game takes no one, is told so, outlives its host and ends with its last player.
TEST_F(GameProcessTest, EachPlayerAnswersHisOwnSeatsReadyQuestionAndTheGameStartsForBothThenEndsWithThem) {
  sClient& host = Player("Host");
  sClient& guest = Player("Guest");
  Create(host, "Evening");
  ASSERT_TRUE(Until([&] { return host.Sink.Has("OnCreateGameSucceeded"); })) << lobby_->Log();
  const sJoinGame hostSeat = Join(host);
  ASSERT_EQ(hostSeat.Seat, 0);
  ASSERT_TRUE(Until([&] { return guest.Sink.Has("OnNewGame 100 Evening 1/4 lanmap"); }));
  guest.Link->JoinGame(100, 0);
  const sJoinGame guestSeat = Join(guest);
  ASSERT_EQ(guestSeat.Seat, 1);
  // Each one's seat made ready; the host starts when both are.
  ASSERT_TRUE(StartWhenReady(host, hostSeat, guest, guestSeat)) << lobby_->Log();

  struct sSide {
    sClient* client;
    uint8_t seat;
    bool answers;
    std::vector<uint8_t> questions;  // the seats this player was asked for
    size_t seen = 0;
  };
  std::array<sSide, 2> sides{sSide{&host, 0, true, {}}, sSide{&guest, 1, false, {}}};
  const auto answerAndStarted = [&] {
    bool started = true;
    for (sSide& side : sides) {
      const std::vector<std::vector<uint8_t>>& got = side.client->Sink.GameMessages;
      for (; side.seen < got.size(); ++side.seen) {
        const std::vector<uint8_t>& record = got[side.seen];
        if (record.size() != sizeof(localserver::sReadyMark) || record[0] >= 12 || record[0] != side.seat)
          continue;
        side.questions.push_back(record[0]);
        if (!side.answers) continue;
        const localserver::sReadyMark answer{side.seat};
        side.client->Link->SendGameMessage(sizeof answer, &answer);
      }
      started = started && !Records(*side.client, sizeof(localserver::sGameStart)).empty();
    }
    return started;
  };
  // The guest's mark for the host's seat, as a guest that took itself for seat 0 would send it, is refused:
  // the guest stays unready and the game does not start, however often he is asked.
  const localserver::sReadyMark wrongSeat{0};
  guest.Link->SendGameMessage(sizeof wrongSeat, &wrongSeat);
  EXPECT_FALSE(Until(answerAndStarted));
  EXPECT_GE(sides[1].questions.size(), 2u);
  EXPECT_TRUE(Records(host, sizeof(localserver::sGameStart)).empty());
  sides[1].answers = true;
  ASSERT_TRUE(Until(answerAndStarted)) << lobby_->Log();
  for (const sSide& side : sides) {
    SCOPED_TRACE(side.seat);
    ASSERT_FALSE(side.questions.empty());
    // The start signal and the start itself came after the seats were told ready.
    const auto& got = side.client->Sink.GameMessages;
    const auto is = [](uint8_t value) {
      return [value](const std::vector<uint8_t>& r) { return r.size() == 1 && r[0] == value; };
    };
    const auto guestReady = std::find_if(got.begin(), got.end(), is(101));
    const auto signal = std::find_if(got.begin(), got.end(), is(249));
    ASSERT_NE(guestReady, got.end());
    ASSERT_NE(signal, got.end());
    EXPECT_LT(guestReady, signal);
    EXPECT_NE(As<localserver::sGameStart>(Records(*side.client, sizeof(localserver::sGameStart)).front())
                  .GameStartTime,
              0);
  }

  // Started, it is still listed but refuses a join as started, not as full.
  EXPECT_TRUE(Until([&] { return lobby_->Log().find("lobby: game 100 started") != std::string::npos; }));
  sClient& late = Player("Late");
  ASSERT_TRUE(Until([&] { return late.Sink.Has("OnNewGame 100 Evening 2/4 lanmap"); }));
  late.Link->JoinGame(100, 0);
  EXPECT_TRUE(Until([&] { return late.Sink.Has("OnJoinGameFailed 14"); }));
  // The host leaves the game he is out of: it plays on for the guest.
  const pid_t game = ProcessOf(100);
  const size_t guestCommands = Records(guest, sizeof(localserver::sRoomCommand)).size();
  host.Link->LeaveGame();
  EXPECT_TRUE(Until([&] { return late.Sink.Has("OnNumOfPlayersInGameChange 100 1"); }));
  Settle();
  EXPECT_FALSE(late.Sink.Has("OnDeleteGame 100"));
  EXPECT_EQ(Records(guest, sizeof(localserver::sRoomCommand)).size(), guestCommands);
  EXPECT_TRUE(Running(game));
  // Its last player leaves: off the list, and its process ends.
  guest.Link->LeaveGame();
  EXPECT_TRUE(Until([&] { return late.Sink.Has("OnDeleteGame 100"); }));
  EXPECT_TRUE(Ends(game)) << lobby_->Log();
}

// After the start the game's server asks each seat's program whether it is ready, again every second and a
// half until it answers, and starts for nobody before. A member whose program never answers is let go once
// the lobby's limit has passed since he was first asked, as one whose link was lost: the game starts for the
// host and plays on, the silent member is back in the channel and the log names him; so too beside a third
// seat that floods ready marks of every value, none of which holds the start or keeps the silent one in, and
// when the silent one floods his own connection past his relay budget, with records the lobby drops or
// relays: not being read puts his let-go off by a second at most. One who answers late, within the limit,
// plays, even when his answer waits behind his own records past a budget set as low as honest play. A
// newcomer's version is answered all the while.
TEST_F(GameProcessTest, AMemberSilentToTheReadyQuestionIsLetGoAndTheGameStartsForTheOthers) {
  using Clock = std::chrono::steady_clock;
  const std::chrono::seconds limit(GameAnswerSeconds());
  enum class eGuestSends { kNothing, kMarksNobodyAskedFor, kSeatsAskingForEverySeat, kSeatsBeforeHisAnswer };
  struct sCase {
    const char* what;
    std::optional<Clock::duration> guestAnswers;  // this long after his first question
    bool flooder = false;                         // a third seat sends ready marks from the start on
    eGuestSends guestSends = eGuestSends::kNothing;
    std::vector<std::string> options = {};
  };
  const sCase kCases[] = {
      {"a guest who never answers", std::nullopt},
      {"a guest who never answers, beside a seat that floods ready marks", std::nullopt, true},
      {"a guest who answers late, within the limit", Clock::duration(limit / 2)},
      {"a guest who never answers and floods ready marks that no question asked for", std::nullopt, false,
       eGuestSends::kMarksNobodyAskedFor},
      {"a guest who never answers and floods seat records that ask for every seat back", std::nullopt, false,
       eGuestSends::kSeatsAskingForEverySeat},
      // Thirty seat records, a twelve-seat game's busiest second, cost sixty of a budget of thirty a second:
      // the answer sent behind them 300 ms before the limit is read about 300 ms after it.
      {"a guest whose answer, just within the limit, waits behind his own records past his budget",
       Clock::duration(limit) - std::chrono::milliseconds(300),
       false,
       eGuestSends::kSeatsBeforeHisAnswer,
       {"--relay-records", "30"}}};
  const std::string letGo = "lobby: game 100: Guest did not answer the start's ready question in time";
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> options = {"--game-answer-timeout", std::to_string(limit.count())};
    options.insert(options.end(), c.options.begin(), c.options.end());
    StartLobby(options);
    sClient& host = Player("Host");
    sClient& guest = Player("Guest");
    std::vector<sClient*> players = {&host, &guest};
    if (c.flooder) players.push_back(&Player("Flooder"));
    const std::vector<sJoinGame> seats = SeatedGame("Waiting", players);
    ASSERT_EQ(seats.size(), players.size()) << lobby_->Log();
    if (c.flooder) {
      MakeReady(*players[2], seats[2]);
      ASSERT_TRUE(Until([&] {
        const auto told = Records(host, sizeof(sSeatInfo));
        return std::any_of(told.begin(), told.end(), [&](const auto& record) {
          return As<sSeatInfo>(record).Seat == seats[2].Seat && As<sSeatInfo>(record).Ready == 1;
        });
      })) << lobby_->Log();
    }
    ASSERT_TRUE(StartWhenReady(host, seats[0], guest, seats[1])) << lobby_->Log();
    uint8_t flood = 0;
    Clock::time_point nextFlood;
    // What the guest floods his own connection with from the start on, two thousand records a second however
    // often the wait steps, until his room is closed.
    std::vector<uint8_t> guestFlood;
    size_t guestFlooded = 0;
    const Clock::time_point floodStart = Clock::now();
    if (c.guestSends == eGuestSends::kMarksNobodyAskedFor) guestFlood = Bytes(localserver::sReadyMark{200});
    if (c.guestSends == eGuestSends::kSeatsAskingForEverySeat)
      guestFlood = Bytes(SeatRecord(seats[1], "player1", localserver::kSeatOneAndAll));

    // Each answers the questions for his seat: the host at once, the guest as the case says.
    struct sSide {
      sClient* client;
      uint8_t seat;
      size_t seen = 0;
      bool owes = false;  // a question came since his last answer
      std::optional<Clock::time_point> firstAsked, started;
    };
    std::array<sSide, 2> sides{sSide{&host, 0, 0, false, {}, {}}, sSide{&guest, 1, 0, false, {}, {}}};
    bool burstSent = false;
    cVersionProbe probe(port_, "127.0.0.3", std::chrono::milliseconds(500));
    const auto answerUntil = [&](const std::function<bool()>& done) {
      const auto now = Clock::now();
      probe.Step();
      // Twenty marks every 20 ms, cycling through every value.
      if (c.flooder && now >= nextFlood) {
        for (int n = 0; n < 20; ++n) {
          const localserver::sReadyMark mark{flood++};
          players[2]->Link->SendGameMessage(sizeof mark, &mark);
        }
        nextFlood = now + std::chrono::milliseconds(20);
      }
      if (!guestFlood.empty() && !Closed(guest)) {
        const auto due = static_cast<size_t>((now - floodStart) / std::chrono::microseconds(500));
        for (; guestFlooded < due; ++guestFlooded)
          guest.Link->SendGameMessage(static_cast<uint16_t>(guestFlood.size()), guestFlood.data());
      }
      for (sSide& side : sides) {
        const std::vector<std::vector<uint8_t>>& got = side.client->Sink.GameMessages;
        for (; side.seen < got.size(); ++side.seen) {
          if (got[side.seen].size() != sizeof(localserver::sReadyMark) || got[side.seen][0] != side.seat)
            continue;
          side.owes = true;
          if (!side.firstAsked) side.firstAsked = now;
        }
        if (!side.started && !Records(*side.client, sizeof(localserver::sGameStart)).empty())
          side.started = now;
        const bool answers = side.seat == 0 ||
                             (c.guestAnswers && side.firstAsked && now >= *side.firstAsked + *c.guestAnswers);
        if (answers && side.owes) {
          if (side.seat == 1 && c.guestSends == eGuestSends::kSeatsBeforeHisAnswer && !burstSent) {
            const sSeatInfo seat = SeatRecord(seats[1], "player1");
            for (int n = 0; n < 30; ++n) guest.Link->SendGameMessage(sizeof seat, &seat);
            burstSent = true;
          }
          const localserver::sReadyMark answer{side.seat};
          side.client->Link->SendGameMessage(sizeof answer, &answer);
          side.owes = false;
        }
      }
      return done();
    };
    if (c.guestAnswers) {
      // Both start; the guest is still in the game past the time the limit would have let him go.
      ASSERT_TRUE(Until([&] { return answerUntil([&] { return sides[0].started && sides[1].started; }); },
                        limit + std::chrono::seconds(20)))
          << lobby_->Log();
      const Clock::time_point past = *sides[1].firstAsked + limit + std::chrono::seconds(2);
      Until([&] { return answerUntil([&] { return Clock::now() > past; }); },
            limit + std::chrono::seconds(20));
      EXPECT_FALSE(Closed(guest));
      EXPECT_EQ(std::count(guest.Sink.Events.begin(), guest.Sink.Events.end(), "OnEnterGameOrChannle 1"), 1);
      EXPECT_EQ(lobby_->Log().find("ready question"), std::string::npos) << lobby_->Log();
    } else {
      // The host's game starts once the limit has passed, and the guest is out of it. One who floods on is
      // cut for the game records he sends to no game, and may lose his room's close with his link.
      const bool floods = !guestFlood.empty();
      ASSERT_TRUE(
          Until([&] { return answerUntil([&] { return sides[0].started && (floods || Closed(guest)); }); },
                limit + std::chrono::seconds(20)))
          << lobby_->Log();
      ASSERT_TRUE(sides[1].firstAsked);
      EXPECT_LT(*sides[0].started - *sides[1].firstAsked, limit + std::chrono::seconds(5));
      EXPECT_GT(*sides[0].started - *sides[1].firstAsked, limit - std::chrono::seconds(1));
      EXPECT_FALSE(sides[1].started);
      if (!floods) EXPECT_TRUE(BackInChannel(guest));
      EXPECT_TRUE(Until([&] { return lobby_->Log().find(letGo) != std::string::npos; })) << lobby_->Log();
      EXPECT_FALSE(Closed(host));
      EXPECT_TRUE(Running(ProcessOf(100)));
      if (c.flooder) {
        EXPECT_TRUE(Until([&] { return !Records(*players[2], sizeof(localserver::sGameStart)).empty(); }));
        EXPECT_EQ(lobby_->Log().find("Flooder did not answer"), std::string::npos) << lobby_->Log();
      }
    }
    EXPECT_LT(probe.Slowest(), std::chrono::seconds(1));
    EXPECT_EQ(probe.Unanswered(), 0);
  }
}

TEST_F(GameProcessTest, TwoGamesRunInTwoProcessesThatEndWhenTheirPlayersLeave) {
  sClient& first = Player("First");
  sClient& second = Player("Second");
  Create(first, "One");
  Create(second, "Two");
  ASSERT_TRUE(Until([&] {
    return first.Sink.Has("OnCreateGameSucceeded") && second.Sink.Has("OnCreateGameSucceeded");
  })) << lobby_->Log();
  const pid_t one = ProcessOf(100);
  const pid_t two = ProcessOf(101);
  ASSERT_GT(one, 0);
  ASSERT_GT(two, 0);
  EXPECT_NE(one, two);
  EXPECT_EQ(Seat(first), 0);
  EXPECT_EQ(Seat(second), 0);
  EXPECT_TRUE(Running(one) && Running(two));
  first.Link->LeaveGame();
  EXPECT_TRUE(Ends(one));
  EXPECT_TRUE(Running(two));
  // A player gone from the lobby leaves his game too.
  Drop(owned_[1]);
  EXPECT_TRUE(Ends(two)) << lobby_->Log();
  EXPECT_TRUE(Until([&] { return first.Sink.Has("OnDeleteGame 101"); }));
}

// A lobby that ends without a word (SIGKILL) takes its games' processes with it: none listens on for a game
// nobody can reach any more.
TEST_F(GameProcessTest, TheGamesProcessesEndWithAKilledLobby) {
  sClient& first = Player("First");
  sClient& second = Player("Second");
  const std::vector<sJoinGame> seats = SeatedGame("One", {&first});
  ASSERT_EQ(seats.size(), 1u) << lobby_->Log();
  Create(second, "Two");
  ASSERT_TRUE(Until([&] { return second.Sink.Has("OnCreateGameSucceeded"); })) << lobby_->Log();
  const pid_t games[] = {ProcessOf(100), ProcessOf(101)};
  for (const pid_t game : games) {
    ASSERT_GT(game, 0) << lobby_->Log();
    ASSERT_TRUE(Running(game));
  }
  lobby_->Stop(SIGKILL);
  const auto killed = std::chrono::steady_clock::now();
  for (const pid_t game : games) {
    EXPECT_TRUE(Ends(game)) << game;
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(5)) << game;
  }
  // One left running would hold the test's output open.
  for (const pid_t game : games)
    if (Running(game)) ::kill(game, SIGKILL);
}

TEST_F(GameProcessTest, AKilledGameProcessTakesItsGameOffTheList) {
  sClient& host = Player("Host");
  sClient& guest = Player("Guest");
  Create(host, "Doomed");
  ASSERT_TRUE(Until([&] { return host.Sink.Has("OnCreateGameSucceeded"); })) << lobby_->Log();
  EXPECT_EQ(Seat(host), 0);
  guest.Link->JoinGame(100, 0);
  EXPECT_EQ(Seat(guest), 1);
  const pid_t game = ProcessOf(100);
  ASSERT_GT(game, 0);
  ASSERT_EQ(::kill(game, SIGKILL), 0);
  for (sClient* client : {&host, &guest}) {
    EXPECT_TRUE(Until([&] { return client->Sink.Has("OnDeleteGame 100"); }));
    EXPECT_TRUE(BackInChannel(*client));
  }
  EXPECT_TRUE(Ends(game));
  EXPECT_NE(lobby_->Log().find("its process " + std::to_string(game) + " was ended by signal 9"),
            std::string::npos)
      << lobby_->Log();
  // Nobody sees it any more, nor can join it.
  sClient& late = Player("Late");
  Settle();
  EXPECT_EQ(late.Sink.Count("OnNewGame"), 0u);
  late.Link->JoinGame(100, 0);
  EXPECT_TRUE(Until([&] { return late.Sink.Has("OnJoinGameFailed 8"); }));
}

// The game's server echoes the host's close of the room to every seat as the host sent it, its argument
// whatever the host's record last held: 17 there is not the lobby's word that the game's server is gone, and
// no close the members get carries it.
TEST_F(GameProcessTest, TheHostsCloseEchoedByTheGamesServerCarriesNoReason) {
  sClient& host = Player("Host");
  sClient& guest = Player("Guest");
  Create(host, "Closing");
  ASSERT_TRUE(Until([&] { return host.Sink.Has("OnCreateGameSucceeded"); })) << lobby_->Log();
  EXPECT_EQ(Seat(host), 0);
  guest.Link->JoinGame(100, 0);
  EXPECT_EQ(Seat(guest), 1);
  // The host's record last carried character 17; its table marks the echo apart from the lobby's closes.
  localserver::sRoomCommand close{localserver::kRoomClose, 0, kRefusedGameServerGone, {}};
  close.Table[0] = 0x5A;
  host.Link->SendGameMessage(sizeof close, &close);
  const auto closes = [&](sClient& client) {
    std::vector<localserver::sRoomCommand> found;
    for (const auto& record : Records(client, sizeof(localserver::sRoomCommand)))
      if (record[0] == localserver::kRoomClose) found.push_back(As<localserver::sRoomCommand>(record));
    return found;
  };
  for (sClient* client : {&guest, &host}) {
    const auto echoed = [&] {
      for (const auto& closed : closes(*client))
        if (closed.Table[0] == 0x5A) return true;
      return false;
    };
    ASSERT_TRUE(Until(echoed)) << lobby_->Log();
  }
  Settle();
  for (sClient* client : {&guest, &host}) {
    for (const auto& closed : closes(*client)) EXPECT_EQ(int32_t{closed.Argument}, 0);
  }
}

// A game's process that hangs past the lobby's limit, before it makes the room or before it answers the
// host's seat, is ended as one that died: the host's create is refused as busy, or the room closes and the
// host is back in the channel; the game is off the list and the process is gone.
TEST_F(GameProcessTest, AHungGameProcessIsEndedWithItsGame) {
  struct sCase {
    const char* step;
    bool created;  // the process made the room before it hung
  };
  const std::chrono::seconds answer(GameAnswerSeconds());
  // What comes once the lobby's limit has passed.
  const std::chrono::seconds hung = answer + std::chrono::seconds(10);
  for (const sCase& c : {sCase{"create", false}, sCase{"seat", true}}) {
    SCOPED_TRACE(c.step);
    ASSERT_EQ(::setenv("ZANDOR_TEST_GAME_STEP", c.step, 1), 0);
    ASSERT_EQ(::setenv("ZANDOR_TEST_GAME_HANGS", "1", 1), 0);
    StartLobby({"--game-server", ZANDOR_BINARY_DIR "/stepped_game_server", "--game-answer-timeout",
                std::to_string(answer.count())});
    ::unsetenv("ZANDOR_TEST_GAME_STEP");
    ::unsetenv("ZANDOR_TEST_GAME_HANGS");
    sClient& host = Player("Host");
    sClient& other = Player("Other");
    Create(host, "Stuck");
    ASSERT_TRUE(Until([&] { return ProcessOf(100) > 0; })) << lobby_->Log();
    const pid_t game = ProcessOf(100);
    if (c.created) {
      ASSERT_TRUE(Until([&] { return host.Sink.Has("OnCreateGameSucceeded"); }, answer)) << lobby_->Log();
      ASSERT_TRUE(AskSeat(host));
      // The close says why: the game's server is gone.
      EXPECT_TRUE(Until([&] { return ClosedAsGone(host); }, hung)) << lobby_->Log();
      EXPECT_TRUE(Until([&] { return other.Sink.Has("OnDeleteGame 100"); }));
      EXPECT_TRUE(BackInChannel(host));
    } else {
      // Told that the game's server is gone, not that the lobby is busy.
      EXPECT_TRUE(Until([&] { return host.Sink.Has("OnCreateGameFailed 17"); }, hung)) << lobby_->Log();
      EXPECT_FALSE(host.Sink.Has("OnCreateGameSucceeded"));
      EXPECT_EQ(other.Sink.Count("OnNewGame"), 0u);
    }
    EXPECT_TRUE(Ends(game)) << lobby_->Log();
    EXPECT_NE(lobby_->Log().find("stepped game server: " + std::string(c.step)), std::string::npos)
        << lobby_->Log();
    EXPECT_NE(lobby_->Log().find("game 100: its process " + std::to_string(game) + " hung"),
              std::string::npos)
        << lobby_->Log();
    // The host is in the channel, free to make another game: the lobby takes him into its room.
    Create(host, "Again");
    const auto& events = host.Sink.Events;
    EXPECT_TRUE(Until([&] {
      return std::count(events.begin(), events.end(), "OnEnterGameOrChannle 100") == 2;
    })) << ::testing::PrintToString(events);
  }
}

// A game's process stopped (SIGSTOP) under two seated players sends nothing, though the lobby asks: past
// the lobby's silence limit it is killed, its room closes with the word that the game's server is gone, both
// players are back in the channel, free to join another game, and the game is off the list. An older game
// whose players are as quiet, but whose process answers the lobby's asks, plays on, and the answers to the
// asks reach none of its players.
TEST_F(GameProcessTest, AStoppedGameProcessIsKilledAndItsPlayersToldPastTheSilenceLimit) {
  const std::chrono::seconds silence(GameAnswerSeconds());
  StartLobby({"--game-silence-timeout", std::to_string(silence.count())});
  sClient& keeper = Player("Keeper");
  sClient& host = Player("Host");
  sClient& guest = Player("Guest");
  Create(keeper, "Alive");
  ASSERT_TRUE(Until([&] { return keeper.Sink.Has("OnCreateGameSucceeded"); })) << lobby_->Log();
  ASSERT_EQ(Seat(keeper), 0);
  Create(host, "Stopped");
  ASSERT_TRUE(Until([&] { return guest.Sink.Has("OnNewGame 101 Stopped 1/4 lanmap"); })) << lobby_->Log();
  ASSERT_EQ(Seat(host), 0);
  guest.Link->JoinGame(101, 0);
  ASSERT_EQ(Seat(guest), 1);
  const pid_t alive = ProcessOf(100);
  const pid_t stopped = ProcessOf(101);
  ASSERT_GT(alive, 0);
  ASSERT_GT(stopped, 0);
  ASSERT_EQ(::kill(stopped, SIGSTOP), 0);
  for (sClient* client : {&host, &guest}) {
    EXPECT_TRUE(Until([&] { return ClosedAsGone(*client); }, silence + std::chrono::seconds(10)))
        << lobby_->Log();
    EXPECT_TRUE(Until([&] { return client->Sink.Has("OnDeleteGame 101"); }));
    EXPECT_TRUE(BackInChannel(*client));
  }
  EXPECT_TRUE(Until([&] { return keeper.Sink.Has("OnDeleteGame 101"); }));
  EXPECT_TRUE(Ends(stopped)) << lobby_->Log();
  EXPECT_NE(lobby_->Log().find("game 101: its process " + std::to_string(stopped) + " hung: it sent nothing"),
            std::string::npos)
      << lobby_->Log();
  // The older game plays on, its process's answers to the asks kept from its player (who got the room's
  // answer alone); the guest, free again, takes a seat in it.
  EXPECT_FALSE(keeper.Sink.Has("OnDeleteGame 100"));
  EXPECT_TRUE(Running(alive));
  EXPECT_EQ(Records(keeper, sizeof(localserver::sCreateGame)).size(), 1u);
  EXPECT_TRUE(Records(guest, sizeof(localserver::sCreateGame)).empty());
  guest.Sink.GameMessages.clear();
  guest.Link->JoinGame(100, 0);
  EXPECT_EQ(Seat(guest), 1) << lobby_->Log();
}

TEST_F(GameProcessTest, AMapTheLobbyDoesNotHoldIsRefusedWithoutAProcess) {
  sClient& host = Player("Host");
  sClient& other = Player("Other");
  struct sCase {
    const char* what;
    const char* map;
    bool sameCopy;
  };
  for (const sCase& c : {sCase{"no such map", "nomap", true}, sCase{"another copy", "lanmap", false}}) {
    SCOPED_TRACE(c.what);
    const size_t refusals = host.Sink.Count("OnCreateGameFailed 12");
    Create(host, "Nowhere", c.map, c.sameCopy);
    EXPECT_TRUE(Until([&] { return host.Sink.Count("OnCreateGameFailed 12") == refusals + 1; }));
  }
  Settle();
  EXPECT_EQ(lobby_->Log().find("runs in process"), std::string::npos) << lobby_->Log();
  EXPECT_EQ(other.Sink.Count("OnNewGame"), 0u);
  // The host is still in the channel and can make a game on the lobby's copy.
  Create(host, "Somewhere");
  EXPECT_TRUE(Until([&] { return other.Sink.Has("OnNewGame 100 Somewhere 1/4 lanmap"); })) << lobby_->Log();
  EXPECT_GT(ProcessOf(100), 0);
}

// A started game plays on without its host, held by the players in it: it is theirs, and counts against its
// host no more. The host who left two such games to their guests makes a third, and a fourth.
TEST_F(GameProcessTest, GamesTheirHostLeftOnceStartedCountAgainstHimNoMore) {
  sClient& host = Player("Host");
  for (int32_t id = 100; id < 104; ++id) {
    SCOPED_TRACE(id);
    const std::string name = "Game" + std::to_string(id);
    sClient& guest = Player("Guest" + std::to_string(id));
    host.Sink.GameMessages.clear();  // the records of his game before
    Create(host, name.c_str());
    ASSERT_TRUE(Until([&] {
      return guest.Sink.Has("OnNewGame " + std::to_string(id) + " " + name + " 1/4 lanmap");
    })) << ::testing::PrintToString(host.Sink.Events)
        << lobby_->Log();
    const sJoinGame hostSeat = Join(host);
    guest.Link->JoinGame(id, 0);
    const sJoinGame guestSeat = Join(guest);
    ASSERT_EQ(guestSeat.Seat, 1);
    ASSERT_TRUE(StartWhenReady(host, hostSeat, guest, guestSeat)) << lobby_->Log();
    const std::string started = "lobby: game " + std::to_string(id) + " started";
    ASSERT_TRUE(Until([&] { return lobby_->Log().find(started) != std::string::npos; })) << lobby_->Log();
    host.Link->LeaveGame();
    EXPECT_TRUE(
        Until([&] { return guest.Sink.Has("OnNumOfPlayersInGameChange " + std::to_string(id) + " 1"); }));
  }
  // Every one of them plays on.
  for (int32_t id = 100; id < 104; ++id) EXPECT_TRUE(Running(ProcessOf(id))) << id;
  EXPECT_EQ(lobby_->Log().find("ended"), std::string::npos) << lobby_->Log();
}

// One seat floods the room's chat, which the game's server echoes to every seat, while the host reads nothing
// (the slowest reader there is). An account's lines reach its game within the chat budget, as they do the
// channel; past it (the budget lifted by --chat-lines) a member holding too much unsent misses the echoes
// rather than being cut for them, with the lobby's bound of unsent answers small (--answer-memory). Either
// way the host stays, gets every record of the room's state, and the game goes on.
TEST_F(GameProcessTest, ARoomChatFloodFromOneSeatNeitherCutsASlowHostNorEndsTheGame) {
  struct sCase {
    const char* what;
    std::vector<std::string> options = {};
    int batches;  // of 500 lines
    bool budget;  // the chat budget holds
  };
  constexpr int kBatch = 500;
  const sCase kCases[] = {
      {"the chat budget", {}, 1, true},
      {"a slow reader's share", {"--chat-lines", "1000000", "--answer-memory", "1"}, 120, false},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    StartLobby(c.options);
    sClient& host = Player("Host");
    sClient& guest = Player("Guest");
    const std::vector<sJoinGame> seats = SeatedGame("Chatty", {&host, &guest});
    ASSERT_EQ(seats.size(), 2u) << lobby_->Log();
    const sJoinGame& hostSeat = seats[0];
    const sJoinGame& guestSeat = seats[1];
    const auto told = [](const sClient& client, const std::string& name) {
      const auto seats = Records(client, sizeof(sSeatInfo));
      return static_cast<size_t>(std::count_if(seats.begin(), seats.end(), [&](const auto& record) {
        return As<sSeatInfo>(record).Name == name;
      }));
    };
    const auto deadline = std::chrono::seconds(testing_support::DeadlineMs() / 1000);

    // The host reads nothing while the guest floods: each batch of lines, then the guest's seat under a new
    // name once the echoes of the batch before came back to him.
    clients_.erase(std::find(clients_.begin(), clients_.end(), &host));
    const auto flooded = std::chrono::steady_clock::now();
    sRoomChat chat{};
    chat.Seat = guestSeat.Seat;
    std::memset(chat.Text, 'x', sizeof chat.Text - 1);
    for (int batch = 0; batch < c.batches; ++batch) {
      for (int line = 0; line < kBatch; ++line) guest.Link->SendGameMessage(sizeof chat, &chat);
      const sSeatInfo mark = SeatRecord(guestSeat, "batch" + std::to_string(batch));
      guest.Link->SendGameMessage(sizeof mark, &mark);
      Until([&] { return told(guest, mark.Name) == 1 || Closed(guest); }, deadline);
      ASSERT_EQ(told(guest, mark.Name), 1u) << lobby_->Log();
      // His own echoes are counted no further.
      std::erase_if(guest.Sink.GameMessages, [](const auto& record) { return record.size() == sizeof chat; });
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - flooded).count();

    // The host reads again: still in his game, told every name the guest's seat took.
    clients_.push_back(&host);
    const std::string last = "batch" + std::to_string(c.batches - 1);
    EXPECT_TRUE(Until([&] { return told(host, last) == 1 || host.Sink.Has("OnDisonnected"); }, deadline));
    EXPECT_FALSE(host.Sink.Has("OnDisonnected")) << lobby_->Log();
    for (int batch = 0; batch < c.batches; ++batch)
      EXPECT_EQ(told(host, "batch" + std::to_string(batch)), 1u);
    const size_t lines = Records(host, sizeof chat).size();
    if (c.budget) {
      // An account's lines in a window of the budget, in the game's room as in the channel.
      const size_t share = lobby_server::sSettings{}.ChatLines;
      const auto windows = static_cast<size_t>(seconds / 10) + 1;
      EXPECT_GE(lines, share);
      EXPECT_LE(lines, share * windows);
    } else {
      EXPECT_LT(lines, static_cast<size_t>(c.batches * kBatch));
    }
    // The game goes on: the host's own seat reaches the guest.
    const sSeatInfo back = SeatRecord(hostSeat, "host back");
    host.Link->SendGameMessage(sizeof back, &back);
    EXPECT_TRUE(Until([&] { return told(guest, "host back") == 1; })) << lobby_->Log();
    EXPECT_EQ(lobby_->Log().find("game 100 ended"), std::string::npos) << lobby_->Log();
  }
}

// One seated member floods his seat, each record asking for every seat back, and the ready toggle, as fast
// as the lobby takes them, for a minute; the game's server sends every such record back to every seat. The
// lobby reads his records at his budget's rate: they reach the game in order, none lost; the host, whether
// he reads nothing for half a minute or all he can, is never cut and is answered by the game afterwards;
// and the lobby answers a newcomer's version within a second throughout.
TEST_F(GameProcessTest, AMembersFloodOfSeatRecordsGoesAtHisBudgetsRateAndCutsNoHost) {
  using Clock = std::chrono::steady_clock;
  struct sCase {
    const char* what;
    std::chrono::seconds hostDeaf;  // from the flood's start, the host reads nothing
  };
  constexpr auto kFlood = std::chrono::seconds(60);
  constexpr int kAhead = 1000;  // flood records sent that have not come back to the flooder
  const sCase kCases[] = {{"a host who reads nothing for half a minute", std::chrono::seconds(30)},
                          {"a host who reads all he can", std::chrono::seconds(0)}};
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    StartLobby({});
    sClient& host = Player("Host");
    sClient& guest = Player("Guest");
    sClient& flooder = Player("Flooder");
    const std::vector<sJoinGame> seats = SeatedGame("Flooded", {&host, &guest, &flooder});
    ASSERT_EQ(seats.size(), 3u) << lobby_->Log();
    const sJoinGame& hostSeat = seats[0];
    const sJoinGame& floodSeat = seats[2];
    // The flood's n-th seat record carries the name "f<n>"; the names of the flooder's seat a member was
    // told.
    const auto floodRecord = [&](int n) {
      return SeatRecord(floodSeat, "f" + std::to_string(n), localserver::kSeatOneAndAll);
    };
    const auto floodNames = [&](const sClient& client, size_t from) {
      std::vector<int> names;
      for (size_t i = from; i < client.Sink.GameMessages.size(); ++i) {
        const auto& record = client.Sink.GameMessages[i];
        if (record.size() != sizeof(sSeatInfo)) continue;
        const sSeatInfo seat = As<sSeatInfo>(record);
        if (seat.Seat == floodSeat.Seat && seat.Name[0] == 'f') names.push_back(std::atoi(seat.Name + 1));
      }
      return names;
    };
    const localserver::sRoomCommand toggle{localserver::kRoomReady, floodSeat.Seat, 0, {}};

    const auto start = Clock::now();
    int sent = 0, back = -1;
    // A newcomer from another address asks for the version every two seconds.
    cVersionProbe probe(port_, "127.0.0.3", std::chrono::seconds(2));
    if (c.hostDeaf.count() > 0) clients_.erase(std::find(clients_.begin(), clients_.end(), &host));
    Until(
        [&] {
          const auto now = Clock::now();
          if (c.hostDeaf.count() > 0 && now >= start + c.hostDeaf &&
              std::find(clients_.begin(), clients_.end(), &host) == clients_.end())
            clients_.push_back(&host);
          // What came back to the flooder, then more of the flood.
          for (int name : floodNames(flooder, 0)) back = std::max(back, name);
          flooder.Sink.GameMessages.clear();
          for (; now < start + kFlood && sent - back <= kAhead; ++sent) {
            const sSeatInfo seat = floodRecord(sent);
            flooder.Link->SendGameMessage(sizeof seat, &seat);
            flooder.Link->SendGameMessage(sizeof toggle, &toggle);
          }
          probe.Step(now < start + kFlood);
          return now >= start + kFlood && probe.Idle() &&
                 std::find(clients_.begin(), clients_.end(), &host) != clients_.end();
        },
        kFlood + std::chrono::seconds(testing_support::DeadlineMs() / 1000));

    // Every record the lobby read reached the game, in order: each member is told each of them once his
    // reading caught up, and the host is still in the game.
    std::optional<Clock::time_point> allBack;
    EXPECT_TRUE(Until(
        [&] {
          for (int name : floodNames(flooder, 0)) back = std::max(back, name);
          flooder.Sink.GameMessages.clear();
          if (back == sent - 1 && !allBack) allBack = Clock::now();
          const auto told = [&](const sClient& member) {
            const std::vector<int> names = floodNames(member, 0);
            return !names.empty() && names.back() == back;
          };
          return (back == sent - 1 && told(host) && told(guest)) || host.Sink.Has("OnDisonnected") ||
                 flooder.Sink.Has("OnDisonnected");
        },
        std::chrono::seconds(testing_support::DeadlineMs() / 1000)));
    const double seconds = std::chrono::duration<double>(allBack.value_or(Clock::now()) - start).count();
    EXPECT_FALSE(host.Sink.Has("OnDisonnected")) << lobby_->Log();
    EXPECT_FALSE(flooder.Sink.Has("OnDisonnected")) << lobby_->Log();
    for (const sClient* member : {&host, &guest}) {
      const std::vector<int> names = floodNames(*member, 0);
      ASSERT_FALSE(names.empty());
      EXPECT_EQ(names.front(), 0);
      EXPECT_EQ(names.back(), back);
      EXPECT_EQ(
          std::adjacent_find(names.begin(), names.end(), [](int a, int b) { return b != a && b != a + 1; }),
          names.end());
    }
    // At the budget's rate: a record and its toggle cost what the game's server sends for both to the three
    // members, and a second's budget may go at once.
    const lobby_server::sSettings defaults;
    const sSeatInfo seatRecord = floodRecord(0);
    const lobby_server::sRelayCost seatCost =
        lobby_server::RelayCostOf(reinterpret_cast<const uint8_t*>(&seatRecord), sizeof seatRecord, 3, 4);
    const lobby_server::sRelayCost toggleCost =
        lobby_server::RelayCostOf(reinterpret_cast<const uint8_t*>(&toggle), sizeof toggle, 3, 4);
    const double perSecond = std::min(double(defaults.RelayRecords) / (seatCost.Records + toggleCost.Records),
                                      double(defaults.RelayBytes) / (seatCost.Bytes + toggleCost.Bytes));
    const int reached = back + 1;
    EXPECT_LE(reached, static_cast<int>((seconds + 1) * perSecond) + int(lobby_server::kRequestsPerTurn))
        << seconds << " s";
    EXPECT_GE(reached, static_cast<int>(seconds * perSecond / 3)) << seconds << " s";
    EXPECT_LT(probe.Slowest(), std::chrono::seconds(1));
    EXPECT_EQ(probe.Unanswered(), 0);
    // The game answers the host: his seat's new name reaches the others.
    const sSeatInfo hostBack = SeatRecord(hostSeat, "host back");
    host.Link->SendGameMessage(sizeof hostBack, &hostBack);
    EXPECT_TRUE(Until([&] {
      const auto told = Records(guest, sizeof(sSeatInfo));
      return std::any_of(told.begin(), told.end(), [](const auto& record) {
        return std::strcmp(As<sSeatInfo>(record).Name, "host back") == 0;
      });
    })) << lobby_->Log();
    EXPECT_EQ(lobby_->Log().find("game 100 ended"), std::string::npos) << lobby_->Log();
  }
}

// The lobby starts only on an account store it can serve. On a damaged page (which would tell the accounts'
// owners that their passwords are wrong) it says so and ends with 1; on a sound store that another program
// holds locked for longer than the wait it says that the store is locked (not damaged: restored from a copy,
// the store would lose the accounts made since) and ends with 1; the file is left as it was. A lock let go
// within the wait holds it up only until then.
TEST_F(GameProcessTest, TheLobbyStartsOnlyOnAnAccountStoreItCanServe) {
  struct sCase {
    const char* what;
    bool damaged;
    std::chrono::milliseconds locked;  // for so long from before the lobby starts
    std::string said;                  // when it refuses the store
  };
  const std::string waited = std::to_string(lobby_server::kLockWaitAtStart.count());
  const sCase kCases[] = {
      {"a damaged page", true, {}, "is damaged (Page "},
      {"another program's lock", false, std::chrono::milliseconds(testing_support::DeadlineMs()),
       "is locked by another program (database is locked after " + waited + " s); it is left as it is"},
      {"a lock let go within the wait", false, lobby_server::kLockWaitAtStart / 3, ""},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string path = (folder_ / "store.db").string();
    fs::remove(path);
    {
      std::string error;
      auto store = lobby_server::cAccountStore::Open(path, lobby_server::eHashCost::kMinimum, &error);
      ASSERT_TRUE(store) << error;
      std::string hash;
      ASSERT_TRUE(lobby_server::HashPassword("pw", lobby_server::eHashCost::kMinimum, &hash));
      ASSERT_EQ(store->Add("Ann", hash), lobby_server::eAccountResult::kOk);
    }
    if (c.damaged) DamageAccountTable(path);
    const auto bytes = [&] {
      std::ifstream file(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    const std::string before = bytes();
    std::optional<cLockHolder> holder;
    if (c.locked.count() > 0) holder.emplace(path, c.locked, folder_ / "holder.log");
    const std::string maps = (folder_ / "MapData").string();
    if (c.said.empty()) {
      const uint16_t port = testing_support::HeldPort();
      lobby_server::cServerProcess lobby(
          kLobbyProgram, {"--maps", maps, "--accounts", path, "--port", std::to_string(port)});
      ASSERT_EQ(lobby.Port(), port) << lobby.Log();
      port_ = port;
      auto ann = LogIn("Ann", "pw", false);
      EXPECT_TRUE(ann->Sink.Has("OnLoginSucceeded 1")) << lobby.Log();
      Drop(ann);
      continue;
    }
    // A lobby that served it would be ended at the tests' deadline.
    int status = -1;
    const std::string said = testing_support::RunCommand(
        "timeout " + std::to_string(testing_support::DeadlineMs() / 1000) + " '" + kLobbyProgram +
            "' --port 0 --hash-cost min --accounts '" + path + "' --maps '" + maps + "' 2>&1",
        &status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(said.find("lobby_server: the account store " + path + " " + c.said), std::string::npos) << said;
    EXPECT_EQ(said.find("listening"), std::string::npos) << said;
    EXPECT_EQ(bytes(), before);
  }
}

// Another program holds the account store locked for half a minute while one address keeps sixteen
// connections full of log-ins for fresh names: each is refused as the lobby being busy, none holds up the
// lobby's thread, and another address's version, asked on a new connection every half second, is answered
// within a second throughout. The lock is logged once as it begins and once as it ends, not once per
// request; once it is let go a new account is made and the accounts made before it log in.
TEST_F(GameProcessTest, AStoreLockedByAnotherProgramHoldsUpNoAnswer) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kLocked = std::chrono::seconds(30);
  constexpr size_t kConnections = 16, kAhead = 8;  // log-ins sent on a connection and not yet answered
  const char* kFlooder = "127.0.9.1";
  const std::string path = (lobby_->Folder() / "accounts.db").string();
  for (const char* name : {"Ann", "Bob"}) {
    auto owner = LogIn(name, "pw", true);
    ASSERT_TRUE(owner->Sink.Has("OnNewPlayerSucceeded")) << name << lobby_->Log();
    Drop(owner);
  }

  struct sFlooder {
    std::unique_ptr<cRawPeer> Peer;
    size_t Sent = 0, Answered = 0;
  };
  const auto connect = [&] {
    sFlooder flooder{std::make_unique<cRawPeer>(port_, kFlooder)};
    EXPECT_TRUE(flooder.Peer->Connected());
    flooder.Peer->Send(VersionRequest());
    return flooder;
  };
  std::vector<sFlooder> flooders;
  std::vector<uint16_t> whileLocked;  // the answers read while the store was surely locked
  int fresh = 0;
  cVersionProbe probe(port_, "127.0.9.2", std::chrono::milliseconds(500));
  {
    cLockHolder holder(path, kLocked, folder_ / "holder.log");
    const auto locked = Clock::now();
    for (size_t i = 0; i < kConnections; ++i) flooders.push_back(connect());
    EXPECT_TRUE(Until(
        [&] {
          const auto now = Clock::now();
          const bool surelyLocked = now < locked + kLocked - std::chrono::seconds(1);
          for (sFlooder& flooder : flooders) {
            const bool open = flooder.Peer->Read();
            for (const uint16_t refusal : AccountRefusals(*flooder.Peer)) {
              if (surelyLocked) whileLocked.push_back(refusal);
              ++flooder.Answered;
            }
            flooder.Peer->Records.clear();
            // A connection that did not log in in time is closed: another takes its place.
            if (!open) flooder = connect();
            std::vector<std::vector<uint8_t>> more;
            for (; surelyLocked && flooder.Sent + more.size() < flooder.Answered + kAhead; ++fresh)
              more.push_back(AccountRequest(kLogin, "Fresh" + std::to_string(fresh), "pw"));
            flooder.Sent += more.size();
            if (!more.empty()) flooder.Peer->Send(more);
          }
          probe.Step(now < locked + kLocked);
          return now >= locked + kLocked && probe.Idle();
        },
        kLocked + std::chrono::seconds(testing_support::DeadlineMs() / 1000)));
  }
  std::printf("%zu log-ins refused, the slowest of %d version answers %.3f s\n", whileLocked.size(),
              probe.Answered(), std::chrono::duration<double>(probe.Slowest()).count());
  EXPECT_GE(probe.Answered(), static_cast<int>(kLocked / std::chrono::seconds(1)));
  EXPECT_EQ(probe.Unanswered(), 0);
  EXPECT_LT(probe.Slowest(), std::chrono::seconds(1)) << lobby_->Log();
  ASSERT_FALSE(whileLocked.empty());
  EXPECT_EQ(static_cast<size_t>(std::count(whileLocked.begin(), whileLocked.end(), kRefusedServerBusy)),
            whileLocked.size());

  // Let go: a new account is made, and the accounts of before log in.
  auto newcomer = LogIn("Newcomer", "pw", true);
  EXPECT_TRUE(newcomer->Sink.Has("OnNewPlayerSucceeded")) << ::testing::PrintToString(newcomer->Sink.Events);
  Drop(newcomer);
  for (const char* name : {"Ann", "Bob"}) {
    auto owner = LogIn(name, "pw", false);
    EXPECT_EQ(owner->Sink.Count("OnLoginSucceeded"), 1u)
        << name << ::testing::PrintToString(owner->Sink.Events);
    Drop(owner);
  }
  const std::string log = lobby_->Log();
  const auto lines = [&](const std::string& text) {
    size_t count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  };
  EXPECT_EQ(lines("lobby: the account store is locked by another program (database is locked)"), 1u) << log;
  EXPECT_EQ(lines("lobby: the account store is served again after "), 1u) << log;
  EXPECT_EQ(lines("lobby: cannot read the account of"), 0u) << log;
}

}  // namespace
}  // namespace lobby_test
