// The LAN lobby against a recording lobby client: what it asks of the client, which events change its lists
// (only while their screens are open, each game and player once), a listed game's map information, and the
// lobby chat box's rules.
#include "client/net/lan_lobby.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/core/startup_banks.h"
#include "client/front/lan_hosting.h"
#include "client/front/lan_lobby_screens.h"
#include "client/front/lobby_screens.h"
#include "client/map/map_files.h"
#include "client/net/lan_client_listener.h"
#include "client/net/lan_server_program.h"
#include "client/net/lan_texts.h"
#include "client/ui/message_box.h"
#include "client_fixture.h"
#include "engine/banks/bank_read.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "lan_program_fixture.h"
#include "platform/single_instance.h"
#include "testing/held_port.h"
#include "testing/loopback_client.h"
#include "testing/run_command.h"
#include "testing/sample_world.h"
#include "testing/test_deadline.h"

namespace client::test {
namespace {

std::vector<std::string> gCalls;

class cRecordingLanClient final : public ILanLobbyClient {
 public:
  void AnnounceGame(const sLanGameRecord& game) override {
    gCalls.push_back(std::string("Announce ") + game.GameName);
  }
  void WithdrawGame() override { gCalls.push_back("Withdraw"); }
  void SetEventSink(ILanLobbyEvents*) override { gCalls.push_back("SetEventSink"); }
  void SendChat(int32_t style, int32_t length, const char* text) override {
    gCalls.push_back("SendChat " + std::to_string(style) + " " + std::to_string(length) + " " + text);
  }
  void Start() override { gCalls.push_back("Start"); }
  void Stop() override { gCalls.push_back("Stop"); }
  void RefreshGames() override { gCalls.push_back("RefreshGames"); }
  void RefreshPlayers() override { gCalls.push_back("RefreshPlayers"); }
  void ProcessEvents(const timeval*) override { gCalls.push_back("ProcessEvents"); }
  void GetLocalAddress(sockaddr_in* address) override {
    address->sin_family = AF_INET;
    address->sin_port = htons(8000);
    address->sin_addr.s_addr = inet_addr("10.0.0.5");
    gCalls.push_back("GetLocalAddress");
  }
};

sockaddr_in Address(const char* ip, uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = inet_addr(ip);
  address.sin_port = htons(port);
  return address;
}

sLanGameRecord Game(const char* name, const char* ip, uint16_t port) {
  sLanGameRecord game{};
  std::snprintf(game.GameName, sizeof game.GameName, "%s", name);
  std::snprintf(game.MapName, sizeof game.MapName, "lanmap");
  game.Host = Address(ip, port);
  return game;
}

sLanPlayerRecord Player(const char* name, const char* ip, uint16_t port, uint8_t present = 1) {
  sLanPlayerRecord player{};
  std::snprintf(player.Name, sizeof player.Name, "%s", name);
  player.Address = Address(ip, port);
  player.Present = present;
  return player;
}

class LanLobbyTest : public cClientTest {
 protected:
  void SetUp() override {
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
    gCalls.clear();
    gMakeLanLobbyClient = [](int32_t, int32_t, const char*) -> ILanLobbyClient* {
      return new cRecordingLanClient;
    };
  }
  void TearDown() override {
    ResetLanLobby();
    list_.reset();
  }
  cLanLobby* OpenLobby() {
    cLanLobby* lobby = cLanLobby::New(8000, 1100, "Alice");
    if (lobby) lobby->GameListOpen = lobby->PlayerListOpen = lobby->ChatOpen = true;
    return lobby;
  }
  std::unique_ptr<engine::cTASKLIST> list_;
};

TEST_F(LanLobbyTest, CreationTakesTheLocalAddressStartsAndAsksForGamesThenPlayers) {
  cLanLobby* lobby = cLanLobby::New(8000, 1100, "Alice");
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"GetLocalAddress", "SetEventSink", "Start", "RefreshGames",
                                              "RefreshPlayers"}));
  EXPECT_EQ(lobby->LocalAddress.sin_addr.s_addr, inet_addr("10.0.0.5"));
  EXPECT_EQ(lobby->PlayerName, "Alice");
  EXPECT_EQ(cLanLobby::New(8000, 1100, "Bob"), lobby);  // one lobby
  engine::cTASK* task = cLanLobby::Task();
  ASSERT_NE(task, nullptr);
  task->Run(task);
  EXPECT_EQ(gCalls.back(), "ProcessEvents");
}

TEST_F(LanLobbyTest, AGameReportedTwiceIsListedOnceAndGoesByItsAddressAndPort) {
  cLanLobby* lobby = OpenLobby();
  lobby->OnGameFound(Game("first", "10.0.0.7", 8000));
  lobby->OnGameFoundAgain(Game("first again", "10.0.0.7", 8000));
  lobby->OnGameFound(Game("second", "10.0.0.7", 8001));
  ASSERT_EQ(lobby->Games.size(), 2u);
  EXPECT_STREQ(lobby->Games[0].GameName, "first");
  lobby->OnGameGone(Address("10.0.0.7", 8001));
  ASSERT_EQ(lobby->Games.size(), 1u);
  EXPECT_STREQ(lobby->Games[0].GameName, "first");
}

// Two programs on one machine share the address and differ in their port: each goes by both.
TEST_F(LanLobbyTest, PlayersAreListedOnceWhilePresentAndGoByTheirAddressAndPort) {
  struct sCase {
    const char* what;
    const char* address;
    uint16_t port;
    std::vector<std::string> left;
  };
  const sCase cases[] = {
      {"the second on the machine", "10.0.0.8", 4001, {"Bob", "Dan"}},
      {"the first on the machine", "10.0.0.8", 4000, {"Carol", "Dan"}},
      {"another port of the machine", "10.0.0.8", 4002, {"Bob", "Carol", "Dan"}},
      {"the other machine", "10.0.0.9", 4000, {"Bob", "Carol"}},
  };
  cLanLobby* lobby = OpenLobby();
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.what);
    lobby->PlayerNames.clear();
    lobby->PlayerAddresses.clear();
    lobby->OnPlayerFound(Player("Bob", "10.0.0.8", 4000));
    lobby->OnPlayerAnnounced(Player("Bob", "10.0.0.8", 4000));
    lobby->OnPlayerFound(Player("Carol", "10.0.0.8", 4001));  // the same machine, another port
    lobby->OnPlayerFound(Player("Ghost", "10.0.0.9", 4001, 0));
    lobby->OnPlayerFound(Player("Dan", "10.0.0.9", 4000));
    ASSERT_EQ(lobby->PlayerNames, (std::vector<std::string>{"Bob", "Carol", "Dan"}));
    lobby->OnPlayerGone(Address(c.address, c.port));
    EXPECT_EQ(lobby->PlayerNames, c.left);
    EXPECT_EQ(lobby->PlayerAddresses.size(), c.left.size());
  }
}

TEST_F(LanLobbyTest, EventsWhileTheScreensAreClosedChangeNothing) {
  cLanLobby* lobby = cLanLobby::New(8000, 1100, "Alice");
  lobby->OnGameFound(Game("g", "10.0.0.7", 8000));
  lobby->OnPlayerFound(Player("Bob", "10.0.0.8", 4000));
  lobby->OnChat(0, 3, 0, "Bob:hi");
  EXPECT_TRUE(lobby->Games.empty());
  EXPECT_TRUE(lobby->PlayerNames.empty());
  EXPECT_TRUE(lobby->HeardLines.empty());
  lobby->GameListOpen = true;
  lobby->OnGameFound(Game("g", "10.0.0.7", 8000));
  lobby->GameListOpen = false;
  lobby->OnGameGone(Address("10.0.0.7", 8000));  // gone while the list was closed: it stays
  EXPECT_EQ(lobby->Games.size(), 1u);
}

TEST_F(LanLobbyTest, DeleteThenNewInOneFrameMakesNoNewLobby) {
  cLanLobby::New(8000, 1100, "Alice");
  cLanLobby::Delete();
  cLanLobby* again = cLanLobby::New(8000, 1001, "Alice");
  EXPECT_EQ(again, cLanLobby::Current());
  engine::cTASK* task = cLanLobby::Task();
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->Run, nullptr);  // closing: the next pass deletes it
  list_->DeleteTask(task);
  EXPECT_EQ(cLanLobby::Current(), nullptr);
  EXPECT_EQ(gCalls.back(), "Stop");
}

// The hosting task is one at a time: while one runs, opening it again (to host or to join) gives the running
// one back as it is. A join with no game chosen in the lobby's list ends at its first step, without a link.
TEST_F(LanLobbyTest, ASecondHostingTaskGivesBackTheRunningOneAsItIs) {
  OpenLobby();
  cLanYarvonetToClientServer* join = cLanYarvonetToClientServer::NewJoin(sockaddr_in{});
  ASSERT_NE(join, nullptr);
  EXPECT_EQ(cLanYarvonetToClientServer::NewHost("Mine", "Harbour"), join);
  EXPECT_EQ(cLanYarvonetToClientServer::NewJoin(sockaddr_in{}), join);
  EXPECT_EQ(join->Host, 0);
  EXPECT_EQ(join->GameName, "");
  EXPECT_EQ(join->MapName, "");
  join->Step();
  EXPECT_EQ(LanListener(), nullptr);
  EXPECT_EQ(cLanYarvonetToClientServer::Current(), join) << "closing until the list's next pass";
}

// A game's end or a lost link closes the hosting task with the lobby's screens, also while it awaits the
// server's answer: it takes no further step and is gone after the list's next pass. The lobby stays.
TEST_F(LanLobbyTest, ClosingTheLobbyScreensEndsARunningHostingTask) {
  cLanLobby* lobby = OpenLobby();
  cLanYarvonetToClientServer* host = cLanYarvonetToClientServer::NewHost("Mine", "Harbour");
  ASSERT_NE(host, nullptr);
  host->State = 10;  // the create answer awaited
  CloseLobbyScreens();
  list_->Frame();
  EXPECT_EQ(cLanYarvonetToClientServer::Current(), nullptr);
  EXPECT_EQ(cLanLobby::Current(), lobby);
}

// The LAN lobby's screens over the recording client, with the Harbour map here.
class LanJoinTest : public LanLobbyTest {
 protected:
  void SetUp() override {
    LanLobbyTest::SetUp();
    folder_ = std::make_unique<cScratchFolder>("lan_join");
    testing_support::CopySampleWorld(".", {"MapData/Harbour.YMD"});
    const std::filesystem::path pictures = testing_support::SampleWorld() / "PicData";
    login_ = std::make_unique<engine::cBANKREAD>((pictures / "Login_PicBank.QRX").string().c_str());
    share_ = std::make_unique<engine::cBANKREAD>((pictures / "Share_PicBank.QRX").string().c_str());
    gLoginBank = login_.get();
    gShareBank = share_.get();
    OpenLanLobby("Alice");
  }
  void TearDown() override {
    cLanChatRoom::Leave();
    DestroyZandorLanClient();
    ResetLanHosting();
    ResetLobbyScreens();
    list_->DeleteTask(nullptr);
    LanLobbyTest::TearDown();
    gLoginBank = gShareBank = nullptr;
    login_.reset();
    share_.reset();
    folder_.reset();
  }
  static sLanGameRecord Hosted(const char* name, uint16_t port, const char* map = "Harbour") {
    sLanGameRecord game = Game(name, "127.0.0.1", port);
    std::snprintf(game.MapName, sizeof game.MapName, "%s", map);
    ComputeMapDigestLan(map, game.MapDigest);
    return game;
  }
  // The text of a layer of an open screen that begins as the given text, or empty.
  std::string ShownText(const std::string& start) const {
    for (const engine::cTASK* task = list_->FrontTask; task; task = task->TowardBack) {
      for (const engine::cLAYER* layer = task->FirstLayer; layer; layer = layer->Next) {
        const char* text = static_cast<const char*>(layer->Content);
        if (layer->Kind == engine::kLayerText && text && std::string(text).rfind(start, 0) == 0 &&
            !(layer->State & engine::kLayerHidden))
          return text;
      }
    }
    return "";
  }
  void Click(uint32_t id) { ClickEveryTask(*list_, id); }
  static std::string Message() {
    const cMessageBox* box = CurrentMessageBox();
    return box ? box->Text : "";
  }
  std::unique_ptr<cScratchFolder> folder_;
  std::unique_ptr<engine::cBANKREAD> login_, share_;
};

// North, chosen, or East before it leaves the lobby's list (its host withdrew it, or its announcement aged
// out) in the frame the join is pressed, or after the press and before the join's first step. North gone:
// the player is told, the join closes without a link and he stays in the chat room. East gone: the join goes
// on to North's host, though North is on East's row now.
TEST_F(LanJoinTest, AGameThatLeavesTheListUnderItsJoinIsTold) {
  enum eWhen { kWithThePress, kBeforeTheFirstStep };
  struct sCase {
    const char* name;
    eWhen when;
    const char* gone;  // the game that leaves the list
  };
  const sCase cases[] = {
      {"the chosen game, in the frame of the press", kWithThePress, "North"},
      {"the chosen game, before the first step", kBeforeTheFirstStep, "North"},
      {"the game before it, in the frame of the press", kWithThePress, "East"},
      {"the game before it, before the first step", kBeforeTheFirstStep, "East"},
  };
  const sLanGameRecord games[] = {Hosted("East", 1), Hosted("North", 2), Hosted("West", 3)};
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    cLanLobby* lobby = cLanLobby::Current();
    ASSERT_NE(lobby, nullptr);
    for (const sLanGameRecord& game : games) lobby->OnGameFound(game);
    list_->Frame();
    ASSERT_EQ(lobby->Games.size(), 3u);
    Click(kGameRowId + 1);
    ASSERT_EQ(Message(), "");
    const bool told = std::string(c.gone) == "North";
    const auto change = [&] { lobby->OnGameGone(told ? games[1].Host : games[0].Host); };
    if (c.when == kWithThePress) change();
    Click(kLobbyJoinId);
    cLanYarvonetToClientServer* join = cLanYarvonetToClientServer::Current();
    ASSERT_NE(join, nullptr);
    if (c.when == kBeforeTheFirstStep) change();
    list_->Frame();
    if (told) {
      EXPECT_EQ(Message(), LanText(eLanText::kConnectFailed));
      EXPECT_TRUE(CurrentMessageBox() && CurrentMessageBox()->KeepOpen == 0) << "a closable box";
      EXPECT_EQ(LanListener(), nullptr);
      list_->Frame();
      EXPECT_EQ(cLanYarvonetToClientServer::Current(), nullptr);
    } else {
      EXPECT_NE(LanListener(), nullptr);
      EXPECT_EQ(join->ServerAddress.sin_addr.s_addr, games[1].Host.sin_addr.s_addr);
      EXPECT_EQ(join->ServerAddress.sin_port, games[1].Host.sin_port);
      EXPECT_EQ(join->MapName, "Harbour");
    }
    EXPECT_NE(CurrentLobbySource(), nullptr) << "the chat room stays";
    EXPECT_EQ(cLanLobby::Current(), lobby);
    DestroyZandorLanClient();
    cLanYarvonetToClientServer::Delete();
    CloseMessageBox();
    list_->Frame();
    lobby->Games.clear();
    ++lobby->GamesChanged;
  }
}

// A listed game's map information gives the map's player limit, its start flags: Market's four, though it
// leaves one of them to players (three are its computers'), and Harbour's twelve.
TEST_F(LanJoinTest, AListedGamesMapTellsTheMapsPlayerLimit) {
  testing_support::CopySampleWorld(".", {"MapData/Market.YMD"});
  cLanLobby* lobby = cLanLobby::Current();
  ASSERT_NE(lobby, nullptr);
  lobby->OnGameFound(Hosted("East", 1, "Market"));
  lobby->OnGameFound(Hosted("North", 2));
  list_->Frame();
  ASSERT_EQ(lobby->Games.size(), 2u);
  const std::string label = Big5("人數限制");
  const struct {
    uint32_t row;
    int limit;
  } cases[] = {{0, 4}, {1, 12}};
  for (const auto& c : cases) {
    Click(kGameRowId + c.row);
    ASSERT_EQ(Message(), "");
    char expected[64];
    std::snprintf(expected, sizeof expected, LanText(eLanText::kPlayerLimitFormat), c.limit);
    ASSERT_EQ(std::string(expected).rfind(label, 0), 0u) << expected;
    EXPECT_EQ(ShownText(label), expected) << lobby->Games[c.row].MapName;
  }
}

// A source that records the chat box's sends.
class cChatSource final : public cLobbySource {
 public:
  std::string PlayerName() const override { return "Alice"; }
  size_t GameCount() const override { return 0; }
  std::string GameCaption(size_t) const override { return {}; }
  std::string GameMap(size_t) const override { return {}; }
  eGameCheck CheckGame(size_t) override { return eGameCheck::kJoinable; }
  size_t PlayerCount() const override { return 0; }
  std::string PlayerAt(size_t) const override { return {}; }
  uint32_t GamesVersion() const override { return 0; }
  uint32_t PlayersVersion() const override { return 0; }
  std::vector<std::string> MapNames() const override { return {}; }
  bool MapUsable(const std::string&) const override { return true; }
  void SendChat(int32_t style, const std::string& line) override { sent.emplace_back(style, line); }
  std::vector<std::pair<int32_t, std::string>> TakeHeardLines() override { return {}; }
  void SetScreensOpen(bool) override {}
  void Join() override {}
  void Create(const std::string&, const std::string&) override {}
  void Back() override {}
  std::vector<std::pair<int32_t, std::string>> sent;
};

TEST(LobbyChatTest, ALineWithin1500MsOfTheLastIsNotSentAndStaysTyped) {
  cChatSource source;
  uint32_t last = 0;
  std::string typed = "hello";
  EXPECT_TRUE(SendLobbyChat(source, 2, &typed, 5000, &last));
  EXPECT_TRUE(typed.empty());
  EXPECT_EQ(last, 5000u);
  const struct {
    uint32_t now;
    bool sent;
  } cases[] = {{5001, false}, {6499, false}, {6500, false}, {6501, true}};
  for (const auto& c : cases) {
    typed = "again";
    last = 5000;
    EXPECT_EQ(SendLobbyChat(source, 2, &typed, c.now, &last), c.sent) << c.now;
    EXPECT_EQ(typed.empty(), c.sent) << c.now;
  }
  typed.clear();
  EXPECT_FALSE(SendLobbyChat(source, 2, &typed, 100000, &last));
  ASSERT_EQ(source.sent.size(), 2u);
  EXPECT_EQ(source.sent[0], (std::pair<int32_t, std::string>{2, "hello"}));
}

TEST(LobbyChatTest, TheBoxKeeps25LinesAndFollowsTheEndOnlyWhenItShowedIt) {
  cChatLines lines;
  for (int i = 0; i < 10; ++i) lines.Add(0, "line " + std::to_string(i));
  EXPECT_EQ(lines.First, 0);
  lines.Add(0, "line 10");
  lines.Add(0, "line 11");
  EXPECT_EQ(lines.First, 1);  // 12 lines: the view follows the end
  EXPECT_EQ(lines.Maximum(), 1);
  for (int i = 12; i < 25; ++i) lines.Add(0, "line " + std::to_string(i));
  EXPECT_EQ(lines.Count(), 25);
  EXPECT_EQ(lines.First, 14);
  lines.Add(1, "line 25");
  EXPECT_EQ(lines.Count(), 25);
  EXPECT_EQ(lines.At(0).second, "line 1");  // the first dropped
  EXPECT_EQ(lines.At(24), (std::pair<int32_t, std::string>{1, "line 25"}));
  lines.First = 3;  // a reader scrolled up
  lines.Add(0, "line 26");
  EXPECT_EQ(lines.First, 3);
}

// The host's server port held by another program: the server is not started, else the host's link would be
// made to whatever listens there.
TEST(LanServerProgramTest, APortAnotherProgramListensOnIsRefused) {
  const std::string program = FindLanServerProgram();
  ASSERT_FALSE(program.empty());
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  EXPECT_FALSE(StartLanServer(program, ntohs(address.sin_port)));
  ::close(listener);
}

// The LAN server's instance name of a case, set for the game program's side (and the servers it starts) while
// the case runs.
class cTestInstanceName {
 public:
  explicit cTestInstanceName(const char* what)
      : name_("zandor-lan-close-test-" + std::to_string(::getpid()) + "-" + what) {
    ::setenv("ZANDOR_LAN_INSTANCE", name_.c_str(), 1);
  }
  ~cTestInstanceName() { ::unsetenv("ZANDOR_LAN_INSTANCE"); }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

// A close stepped once a frame, as the hosting task steps it, until it ends (or the tests' deadline passes).
cLanServerClose::eStep CloseRunningServer() {
  cLanServerClose close;
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(testing_support::DeadlineMs());
  cLanServerClose::eStep step = close.Step();
  while (step == cLanServerClose::eStep::kWaiting && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(33));
    step = close.Step();
  }
  return step;
}

// A server this program started goes and is reaped: one that obeys its close request, and one stopped
// (SIGSTOP) that cannot, ended by signals.
TEST(LanServerProgramTest, AServerStartedHereGoesAndIsReapedWhetherItObeysOrHasStopped) {
  const std::string program = FindLanServerProgram();
  ASSERT_FALSE(program.empty());
  const cTestInstanceName instance("own");
  for (const bool stopped : {false, true}) {
    ASSERT_TRUE(StartLanServer(program, testing_support::HeldPort())) << stopped;
    const pid_t server = LanServerProcess(instance.Name());
    ASSERT_GT(server, 0) << stopped;
    if (stopped) {
      ASSERT_EQ(::kill(server, SIGSTOP), 0);
    }
    const cLanServerClose::eStep step = CloseRunningServer();
    EXPECT_EQ(step, cLanServerClose::eStep::kClosed) << stopped;
    // Still a child of this process when the close failed: no other process can have its id.
    if (step != cLanServerClose::eStep::kClosed) ::kill(server, SIGKILL);
    EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(server))) << stopped;
  }
}

// A LAN game's server outlives the hosting program that started it, killed without a word: the game's other
// players still reach it, and it ends on its close request as before.
TEST(LanServerProgramTest, AServerRunsOnAfterTheProgramThatStartedItIsKilled) {
  const std::string program = FindLanServerProgram();
  ASSERT_FALSE(program.empty());
  const cTestInstanceName instance("orphan");
  const uint16_t port = testing_support::HeldPort();
  int told[2];
  ASSERT_EQ(::pipe2(told, O_CLOEXEC), 0);
  // The hosting program: it starts the server, says whether it listens, and waits to be killed.
  const pid_t host = ::fork();
  ASSERT_GE(host, 0);
  if (host == 0) {
    const char listens = StartLanServer(program, port) ? 1 : 0;
    [[maybe_unused]] const ssize_t written = ::write(told[1], &listens, 1);
    for (;;) ::pause();
  }
  ::close(told[1]);
  char listens = 0;
  const bool heard = ::read(told[0], &listens, 1) == 1;
  ::close(told[0]);
  const pid_t server = LanServerProcess(instance.Name());
  ASSERT_EQ(::kill(host, SIGKILL), 0);
  ASSERT_EQ(::waitpid(host, nullptr, 0), host);
  ASSERT_TRUE(heard && listens == 1);
  ASSERT_GT(server, 0);
  // Longer than a process tied to its starter's life takes to follow it.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_TRUE(testing_support::ProcessRuns(server));
  const testing_support::cLoopbackClient player(static_cast<uint16_t>(port));
  EXPECT_TRUE(player.Connected());
  EXPECT_TRUE(platform::cSingleInstance::SendRequest(instance.Name(), "close"));
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(testing_support::DeadlineMs());
  while (testing_support::ProcessRuns(server) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(testing_support::ProcessRuns(server));
}

// A server another program started (here the test holds the name itself and takes no request) is only asked:
// after the wait the close fails, its request waiting, and nothing was signalled.
TEST(LanServerProgramTest, AServerStartedElsewhereIsOnlyAsked) {
  const cTestInstanceName instance("other");
  platform::cSingleInstance holder(instance.Name());
  ASSERT_TRUE(holder.Held());
  EXPECT_EQ(CloseRunningServer(), cLanServerClose::eStep::kFailed);
  EXPECT_EQ(holder.TakeRequest(), "close");
}

}  // namespace
}  // namespace client::test
