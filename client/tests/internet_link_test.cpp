// The Internet lobby link against a recording lobby client: making and ending the link, the pump, the
// events' effects on the login state and on the server's lists; the login form's checks, the round-trip
// pictures and the server list's scroll range.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/shell_log.h"
#include "client/front/internet_login_player.h"
#include "client/front/internet_login_servers.h"
#include "client/net/internet_client_listener.h"
#include "client/net/internet_link_hooks.h"
#include "client/net/internet_screens.h"
#include "client/net/transports.h"
#include "client/results/game_end_screen.h"
#include "client_fixture.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client::test {
namespace {

// Every call the recording client receives, in order. SetUp clears it, and so does each loop that
// makes a new link; tests compare it whole, count entries or look at its last ones.
std::vector<std::string> gCalls;

// Stands in for the lobby client: connecting, version, account and pump calls each append one line
// to gCalls, while game and chat calls record nothing. The event sink it is handed is kept in
// Sink.
class cRecordingLobbyClient final : public IZandorLobbyClient {
 public:
  void SetEventSink(IZandorLobbyEvents* sink) override { Sink = sink; }
  void Connect(const sockaddr_in* address) override {
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
    gCalls.push_back("Connect " + std::string(text) + ":" + std::to_string(ntohs(address->sin_port)));
  }
  void Disconnect() override { gCalls.push_back("Disconnect"); }
  void NewPlayer(const char* account, const char* password) override {
    gCalls.push_back(std::string("NewPlayer ") + account + " " + password);
  }
  void Login(const char* account, const char* password) override {
    gCalls.push_back(std::string("Login ") + account + " " + password);
  }
  void Logout() override { gCalls.push_back("Logout"); }
  void CreateGame(const char*, int, int, int, int, const void*) override {}
  void JoinGame(int32_t, int) override {}
  void LeaveGame() override {}
  void SendChat(int, const void*) override {}
  void SendGameMessage(int, const void*) override {}
  // Recorded so the tests can count how many times the pump task delivered events.
  void ProcessEvents(const timeval*) override { gCalls.push_back("ProcessEvents"); }
  void CheckVersion(uint16_t version) override {
    gCalls.push_back("CheckVersion " + std::to_string(version));
  }
  IZandorLobbyEvents* Sink = nullptr;
};

// Installed as gMakeLobbyClient in SetUp, so every link the tests make talks to a fresh recording
// client; the argument is ignored.
IZandorLobbyClient* MakeRecordingClient(ITraxel*) {
  return new cRecordingLobbyClient;
}

class InternetLinkTest : public cClientTest {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<cScratchFolder>("internet_link");
    ASSERT_TRUE(OpenShellLog("link.log"));
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
    gCalls.clear();
    gMakeLobbyClient = &MakeRecordingClient;
    // Zero-filled first so the strcpy'd name stays terminated and every other field of the entry
    // is zero.
    net::lobby::sServerEntry server{};
    std::strcpy(server.Name, "Local");
    server.Port = htons(18888);
    server.Address = inet_addr("127.0.0.1");
    gInternetServers = {server};
    // The login link points at the fixture's own fields, so events write their states into
    // loginState_ and read the new-account choice from newAccount_.
    gInternetLoginLink.LoginState = &loginState_;
    gInternetLoginLink.NewAccount = &newAccount_;
  }
  // Undoes SetUp in reverse: the link is reset while the task list and log still exist, then the
  // list goes, the log is closed and the folder removed.
  void TearDown() override {
    ResetInternetLink();
    list_.reset();
    CloseShellLog();
    folder_.reset();
  }
  // Rereads the whole log on each call, so a search sees every line written up to that moment.
  static std::string Log() {
    std::ifstream in("link.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The link made for Ann, its events seen through the listener.
  cInternetClientListener& Link() {
    CreateZandorInternetClient(0, "Ann", "pw");
    EXPECT_NE(gInternetListener, nullptr);
    return *gInternetListener;
  }
  // Builds a 48-byte game property block: the map name as a C string at the start and byte 32 set
  // to 0xAB. The test expects the first stored digest byte to be 0xAB, so the digest is read from
  // offset 32. The buffer is static and cleared on each call, so each call overwrites the block
  // the previous one returned.
  static uint8_t* Property(const char* map) {
    static uint8_t property[48];
    std::memset(property, 0, sizeof property);
    std::strcpy(reinterpret_cast<char*>(property), map);
    property[32] = 0xAB;
    return property;
  }

  // Starts as connecting; the refusal cases reset it before each event so a previous case's state
  // is never read.
  int32_t loginState_ = kLoginConnecting;
  int32_t newAccount_ = 0;
  std::unique_ptr<cScratchFolder> folder_;
  std::unique_ptr<engine::cTASKLIST> list_;
};

TEST_F(InternetLinkTest, MakingTheLinkConnectsToTheChosenServerOnce) {
  cInternetClientListener& link = Link();
  EXPECT_EQ(gCalls, std::vector<std::string>{"Connect 127.0.0.1:18888"});
  EXPECT_STREQ(link.Account, "Ann");
  EXPECT_EQ(link.ServerIndex, 0);
  EXPECT_EQ(link.RoomId, 0);
  // A second creation while a link exists keeps the first listener and only logs a complaint.
  CreateZandorInternetClient(0, "Bob", "x");
  EXPECT_EQ(gInternetListener, &link);
  EXPECT_NE(Log().find("Call CreateZandorInternetClient() but g_pIClient already exist!"), std::string::npos);
  // The pump delivers once a frame while the processing flag is set.
  ASSERT_NE(link.PumpTask, nullptr);
  // The first run pumps once; the connect failure then stops the processing, so the second run
  // records nothing and the count stays at one.
  link.PumpTask->Run(link.PumpTask);
  link.OnConnectFailed();
  link.PumpTask->Run(link.PumpTask);
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "ProcessEvents"), 1);
  EXPECT_EQ(loginState_, kLoginConnectFailed);
  // Not connected: no log-out on the way down.
  DestroyZandorInternetClient(true);
  EXPECT_EQ(gCalls.back(), "ProcessEvents");
  EXPECT_EQ(g_pIClient, nullptr);
  EXPECT_EQ(gInternetListener, nullptr);
  // Destroying again with no client only logs a complaint.
  DestroyZandorInternetClient(true);
  EXPECT_NE(Log().find("Call DestroyZandorInternetClient() but g_pIClient isn't exist!"), std::string::npos);
}

TEST_F(InternetLinkTest, ConnectedLinkChecksTheVersionThenLogsInOrMakesTheAccount) {
  // Both choices of the login form: after the version check succeeds, a new account sends
  // NewPlayer and an existing one sends Login. Either way a connected link logs out before
  // disconnecting.
  for (const int32_t newAccount : {0, 1}) {
    SCOPED_TRACE(newAccount);
    gCalls.clear();
    newAccount_ = newAccount;
    cInternetClientListener& link = Link();
    link.OnConnected();
    link.OnCheckVersionSucceeded();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Connect 127.0.0.1:18888", "CheckVersion 2100",
                                                newAccount ? "NewPlayer Ann pw" : "Login Ann pw"}));
    DestroyZandorInternetClient(true);
    EXPECT_EQ(gCalls.back(), "Disconnect");
    EXPECT_EQ(gCalls[gCalls.size() - 2], "Logout");
  }
}

TEST_F(InternetLinkTest, RefusalsSetTheirLoginStates) {
  struct sCase {
    const char* name;
    void (*event)(cInternetClientListener&);
    int32_t state;
  };
  // Only the listed codes set a state. Login code 9 and version code 1 leave it at connecting, and
  // new-account codes 4 and 5 both mean the name is taken.
  const sCase kCases[] = {
      {"wrong password", [](cInternetClientListener& l) { l.OnLoginFailed(2, 0, ""); }, kLoginWrongPassword},
      {"in use", [](cInternetClientListener& l) { l.OnLoginFailed(6, 0, ""); }, kLoginInUse},
      {"other login code", [](cInternetClientListener& l) { l.OnLoginFailed(9, 0, ""); }, kLoginConnecting},
      {"server busy", [](cInternetClientListener& l) { l.OnLoginFailed(11, 0, ""); }, kLoginServerBusy},
      {"locked out", [](cInternetClientListener& l) { l.OnLoginFailed(16, 0, ""); }, kLoginLockedOut},
      {"name taken", [](cInternetClientListener& l) { l.OnNewPlayerFailed(4, 0, ""); }, kLoginNameTaken},
      {"bad name", [](cInternetClientListener& l) { l.OnNewPlayerFailed(5, 0, ""); }, kLoginNameTaken},
      {"busy for a new account", [](cInternetClientListener& l) { l.OnNewPlayerFailed(11, 0, ""); },
       kLoginServerBusy},
      {"too many new accounts", [](cInternetClientListener& l) { l.OnNewPlayerFailed(15, 0, ""); },
       kLoginTooManyAccounts},
      {"locked out of new accounts", [](cInternetClientListener& l) { l.OnNewPlayerFailed(16, 0, ""); },
       kLoginLockedOut},
      {"version", [](cInternetClientListener& l) { l.OnCheckVersionFailed(13, 0, ""); },
       kLoginVersionRefused},
      {"other version code", [](cInternetClientListener& l) { l.OnCheckVersionFailed(1, 0, ""); },
       kLoginConnecting},
      {"logged in", [](cInternetClientListener& l) { l.OnLoginSucceeded(4); }, kLoginDone},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    loginState_ = kLoginConnecting;
    cInternetClientListener& link = Link();
    c.event(link);
    EXPECT_EQ(loginState_, c.state);
    DestroyZandorInternetClient(true);
  }
  // Without the login screen the events write nothing.
  gInternetLoginLink.LoginState = nullptr;
  Link().OnLoginFailed(2, 0, "");
  EXPECT_EQ(loginState_, kLoginDone);
}

TEST_F(InternetLinkTest, GameListTakesEachGameOnceAndShowsACountOfNoneAsOne) {
  int changes = 0;
  // The hook is a lambda without captures, so it reaches the local count through a static pointer.
  static int* counter = nullptr;
  counter = &changes;
  gInternetLinkHooks.GameListChanged = [] { ++*counter; };
  cInternetClientListener& link = Link();
  // A player count of 0 is stored as 1. The second game with id 100 is dropped whole, so "Again"
  // and "Bay" are not taken for it.
  link.OnNewGame(0, 100, "Evening", 0, 4, 0, Property("Harbour"));
  link.OnNewGame(0, 100, "Again", 2, 4, 0, Property("Bay"));
  link.OnNewGame(0, 101, "Night", 3, 6, 0, Property("Bay"));
  EXPECT_EQ(link.GameIds, (std::vector<int32_t>{100, 101}));
  EXPECT_EQ(link.GameNames, (std::vector<std::string>{"Evening", "Night"}));
  EXPECT_EQ(link.GameMaps, (std::vector<std::string>{"Harbour", "Bay"}));
  EXPECT_EQ(link.GameCounts, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(link.GameLimits, (std::vector<int32_t>{4, 6}));
  EXPECT_EQ(link.GameDigests[0][0], 0xAB);
  EXPECT_NE(Log().find("OnNewGame but game already in server!"), std::string::npos);
  link.OnDeleteGame(100);
  link.OnDeleteGame(100);
  EXPECT_EQ(link.GameIds, std::vector<int32_t>{101});
  EXPECT_EQ(link.GameMaps, std::vector<std::string>{"Bay"});
  EXPECT_NE(Log().find("OnDeleteGame but game isn't exist!"), std::string::npos);
  // Two additions and one deletion each fire the hook; the duplicate game and the second deletion
  // of the same id do not.
  EXPECT_EQ(changes, 3);
}

TEST_F(InternetLinkTest, RoomPlayersComeFromTheServerPlayers) {
  static bool listOpen = false;
  gInternetLinkHooks.PlayerListOpen = [] { return listOpen; };
  cInternetClientListener& link = Link();
  link.OnPlayerEnterServer(1, "Ann", 0);
  link.OnPlayerEnterServer(2, "Bob", 0);
  // A second entry for id 2 is ignored, so the server list keeps one Bob.
  link.OnPlayerEnterServer(2, "Bob", 0);
  EXPECT_EQ(link.ServerPlayerNames, (std::vector<std::string>{"Ann", "Bob"}));
  // Before the room is entered, OnPlayerInGame adds known server players to the room list; id 9 is
  // skipped because it never entered the server.
  link.OnPlayerInGame(1, 0, 0);
  link.OnPlayerInGame(9, 0, 0);  // not on the server
  link.OnEnterGameOrChannle(0, 1);
  link.OnPlayerInGame(2, 0, 0);  // only before the room is entered
  EXPECT_EQ(link.RoomPlayerNames, std::vector<std::string>{"Ann"});
  link.OnPlayerEnterGame(2, 0, 0);
  link.OnPlayerEnterGame(2, 0, 0);
  EXPECT_EQ(link.RoomPlayerNames, (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_NE(Log().find("OnPlayerEnterGame but player already in server!"), std::string::npos);
  link.OnPlayerLeaveGame(2);  // the player list is closed: nothing changes
  EXPECT_EQ(link.RoomPlayerIds.size(), 2u);
  listOpen = true;
  link.OnPlayerLeaveGame(2);
  EXPECT_EQ(link.RoomPlayerIds, std::vector<int32_t>{1});
  link.OnPlayerLeaveServer(1);
  EXPECT_EQ(link.ServerPlayerIds, std::vector<int32_t>{2});
  // Leaving resets the room id to 0 and empties the room's players.
  link.OnLeaveGameOrChannle();
  EXPECT_EQ(link.RoomId, 0);
  EXPECT_TRUE(link.RoomPlayerIds.empty());
}

// As the lobby tells it, Bob's view: Ann and Bob in the chat room; Ann makes a game (her room); Bob joins it,
// then leaves it for the chat room, where he is alone. The chat room's list then holds Bob alone, though the
// list was closed while Ann and Bob were in her room.
TEST_F(InternetLinkTest, TheChatRoomListsOnlyThePlayersInItAfterAGameRoomWasLeft) {
  // Static so the capture-less hook lambda can read it; the test flips it to close the list while
  // Ann and Bob are in her room.
  static bool listOpen = true;
  gInternetLinkHooks.PlayerListOpen = [] { return listOpen; };
  cInternetClientListener& link = Link();
  link.OnPlayerEnterServer(1, "Ann", 0);
  link.OnPlayerEnterServer(2, "Bob", 0);
  // Mimics the lobby's order for a room change: leave the old room, announce each member, then
  // enter the new room.
  const auto enter = [&](int32_t room, const std::vector<int32_t>& members) {
    link.OnLeaveGameOrChannle();
    for (int32_t member : members) link.OnPlayerInGame(member, 0, 0);
    link.OnEnterGameOrChannle(0, room);
  };
  enter(1, {1, 2});
  EXPECT_EQ(link.RoomPlayerNames, (std::vector<std::string>{"Ann", "Bob"}));
  link.OnPlayerLeaveGame(1);  // Ann to her room
  EXPECT_EQ(link.RoomPlayerNames, std::vector<std::string>{"Bob"});
  listOpen = false;
  // Room 100 is Ann's game; it is entered while the list is closed.
  enter(100, {1, 2});
  listOpen = true;
  // Back in the chat room only Bob is announced, so the room list must hold Bob alone despite the
  // earlier two-player state.
  enter(1, {2});
  EXPECT_EQ(link.RoomPlayerNames, std::vector<std::string>{"Bob"});
  EXPECT_EQ(link.RoomPlayerIds, std::vector<int32_t>{2});
}

TEST_F(InternetLinkTest, LosingTheLobbyOpensTheEndScreenInItsDisconnectedMode) {
  // The event name is used as the listener spells it. Losing the lobby opens the end screen with
  // mode 0 and argument -1.
  Link().OnDisonnected();
  ASSERT_NE(cGameEndScreen::Current(), nullptr);
  EXPECT_EQ(cGameEndScreen::Current()->Mode, 0);
  EXPECT_EQ(cGameEndScreen::Current()->Argument, -1);
}

TEST_F(InternetLinkTest, ChatLinesGoToTheChatBoxWithTheirStyle) {
  static std::vector<std::string> lines;
  lines.clear();
  gInternetLinkHooks.AddChatLine = [](int32_t style, const char* text) {
    lines.push_back(std::to_string(style) + " " + text);
  };
  // The first byte is the style and the rest is a zero-terminated line, so the hook receives style
  // 4 with "Ann:hi".
  const uint8_t record[] = {4, 'A', 'n', 'n', ':', 'h', 'i', 0};
  Link().OnChat(1, sizeof record, record);
  EXPECT_EQ(lines, std::vector<std::string>{"4 Ann:hi"});
}

TEST(InternetLoginFormTest, TheFirstFailingCheckIsReported) {
  struct sCase {
    const char* name;
    int32_t server;
    std::string account, password, confirmation;
    bool newAccount;
    eLoginCheck expected;
  };
  // The checks run in order: server chosen (-1 means none), account present, password present,
  // account characters, password characters, then the confirmation. An account with a blank still
  // fails on the empty password first, and the confirmation matters only for a new account.
  const sCase kCases[] = {
      {"everything empty", -1, "", "", "", false, eLoginCheck::kNoServer},
      {"no account", 0, "", "pw", "", false, eLoginCheck::kNoAccount},
      {"no password", 0, "Ann", "", "", false, eLoginCheck::kNoPassword},
      {"blank in the account, empty password", 0, "An n", "", "", false, eLoginCheck::kNoPassword},
      {"blank in the account", 0, "An n", "p w", "", false, eLoginCheck::kBadAccount},
      {"double-byte account", 0, "\xA4\xA4", "pw", "", false, eLoginCheck::kBadAccount},
      {"sign in the password", 0, "Ann", "p%w", "", false, eLoginCheck::kBadPassword},
      {"confirmation differs", 0, "Ann_2", "pw", "pW", true, eLoginCheck::kDiffers},
      {"confirmation unused", 0, "Ann_2", "pw", "", false, eLoginCheck::kChecked},
      {"new account", 0, "Ann_2", "pw", "pw", true, eLoginCheck::kChecked},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        CheckLoginForm(c.server, c.account.c_str(), c.password.c_str(), c.confirmation.c_str(), c.newAccount),
        c.expected);
  }
}

TEST(InternetServerListTest, RoundTripPicturesAndTheScrollRange) {
  // Negative round trips show picture 7, 0 to 332 ms show 10, 333 to 665 ms show 9, and 666 ms or
  // more show 8.
  const std::pair<int32_t, uint32_t> kFrames[] = {{-1, 7},  {-9, 7},  {0, 10},  {332, 10},
                                                  {333, 9}, {665, 9}, {666, 8}, {5000, 8}};
  for (const auto& [ms, frame] : kFrames) EXPECT_EQ(RoundTripFrame(ms), frame) << ms;
  // Eighteen or fewer servers give no scrolling and nineteen give one step, which matches eighteen
  // visible rows.
  EXPECT_EQ(ScrollMaximum(0, kServerRows), 0);
  EXPECT_EQ(ScrollMaximum(18, kServerRows), 0);
  EXPECT_EQ(ScrollMaximum(19, kServerRows), 1);
}

}  // namespace
}  // namespace client::test
