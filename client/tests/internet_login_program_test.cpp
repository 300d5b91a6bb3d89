// The Internet login in the running program against the lobby server program on loopback, with scripted
// input only: a new account and a log-in, the map list's cache, every refusal with its message and the
// link destroyed, breaking off a hanging connection, the server list's rows and round trips, and the loss
// of the lobby after the log-in.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "program_run_fixture.h"
#include "testing/held_port.h"
#include "testing/lobby_test_client.h"
#include "testing/run_command.h"
#include "testing/test_deadline.h"
#include "tools/lobby_server/server_process.h"

namespace {

namespace fs = std::filesystem;
using client::test::Big5;
using client::test::cInputScript;
using client::test::sProgramRun;
using lobby_server::cServerProcess;

constexpr const char* kServerProgram = ZANDOR_BINARY_DIR "/tools/lobby_server/lobby_server";
constexpr const char* kMaps = ZANDOR_BINARY_DIR "/data/MapData";

// The scripted log-in once the screens are up, a step each 500 ms and the pointer moved before each click:
// the new-account switch when asked, the account, the password (and its confirmation), then Return at
// kReturn ms (the program's pace moves the steps later on a slow machine).
constexpr int kReturn = 4100;
cInputScript LoginInput(const std::string& account, const std::string& password, bool newAccount) {
  cInputScript input;
  input.Wait(100, "new cInternetLoginSelectServer");
  if (newAccount) input.PointedClick(600, "470 251");
  input.PointedClick(1100, "500 131").Text(1600, account).KeyPress(2100, "Tab").Text(2600, password);
  if (newAccount) input.KeyPress(3100, "Tab").Text(3600, password);
  return input.KeyPress(kReturn, "Return");
}
// A log-in let in: a new account's welcome closed with a click, then, once the chat room lists its players,
// a picture of the screen when one is named, and the program closed.
cInputScript Admitted(bool welcomed, const std::string& shot = "") {
  cInputScript input;
  if (welcomed) input.Wait(kReturn + 100, "message box 0").PointedClick(kReturn + 1600, "320 240");
  input.Wait(kReturn + 1700, "lobby players:");
  if (!shot.empty()) input.Line(kReturn + 2200, "shot " + shot);
  return input.Line(kReturn + 2700, "close");
}
// A log-in refused: the link taken down (after its message, in the same step), then the program closed.
cInputScript Refused() {
  return cInputScript()
      .Wait(kReturn + 100, "Call DestroyZandorInternetClient()")
      .Line(kReturn + 900, "close");
}

// A socket that listens and never accepts: connections stand, nothing is ever answered.
class cSilentListener {
 public:
  cSilentListener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 4) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
      port_ = ntohs(address.sin_port);
  }
  ~cSilentListener() { ::close(fd_); }
  uint16_t Port() const { return port_; }

 private:
  int fd_;
  uint16_t port_ = 0;
};

class InternetLoginProgramTest : public client::test::cProgramTest {
 protected:
  InternetLoginProgramTest() : cProgramTest("internet_login_program") {}

  std::unique_ptr<cServerProcess> StartServer(std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.end(), {"--maps", kMaps});
    auto server = std::make_unique<cServerProcess>(kServerProgram, arguments);
    EXPECT_NE(server->Port(), 0) << server->Log();
    return server;
  }
  // A server-list file of one entry on this port.
  std::string ListOf(const std::string& name, uint16_t port, int count = 1) {
    const fs::path path = folder_.path() / (name + ".txt");
    std::ofstream file(path);
    for (int i = 0; i < count; ++i) file << name << "_" << i << " 127.0.0.1 " << port << " " << i << "\n";
    return path.string();
  }
  // A run that ends when its script closes the program, or at the tests' deadline.
  sProgramRun Login(const cServerProcess& server, const cInputScript& input) {
    return Run("--internet-login", testing_support::DeadlineMs(), input, false, "recording",
               "ZANDOR_SERVER_LIST=127.0.0.1:" + std::to_string(server.Port()));
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }
};

TEST_F(InternetLoginProgramTest, NewAccountThenLogInWithTheMapListCached) {
  auto server = StartServer();
  const sProgramRun made = Login(*server, LoginInput("Ann", "pw1", true) + Admitted(true));
  EXPECT_EQ(made.exitCode, 0);
  EXPECT_NE(made.TimeOf("input close"), -1) << made.log;
  EXPECT_NE(made.TimeOf("OnNewPlayerSucceeded!"), -1) << made.log;
  EXPECT_NE(made.TimeOf("message box 0: " + Big5("新帳號註冊成功！")), -1);
  // The lobby opens only once the player has closed that message.
  EXPECT_GE(made.TimeOf("Internet login done"), made.TimeOf("input mouse left down 320 240"));
  EXPECT_GE(made.TimeOf("delete cInternetLogin class !"), made.TimeOf("Internet login done"));
  ASSERT_TRUE(fs::exists("MapData/MapList.dat"));
  EXPECT_EQ(Count(server->Log(), "map list sent to Ann"), 1u);

  // The same size again: the cache is used and the list is not sent. The chat room that opens is the
  // lobby's, not the LAN's: its title band against its golden picture.
  const std::string shot = (folder_.path() / "internet_chat_room.png").string();
  const sProgramRun again = Login(*server, LoginInput("Ann", "pw1", false) + Admitted(false, shot));
  EXPECT_NE(again.TimeOf("input close"), -1) << again.log;
  const std::string title = (folder_.path() / "internet_chat_room_title.png").string();
  int status = 0;
  testing_support::RunCommand("convert '" + shot + "' -crop 640x48+0+0 +repage '" + title + "'", &status);
  ASSERT_EQ(status, 0);
  ExpectGolden(title, "internet_chat_room_title.png");
  EXPECT_EQ(again.TimeOf(Big5("新帳號註冊成功！")), -1);
  EXPECT_EQ(Count(server->Log(), "map list sent to Ann"), 1u);

  // A cache of another size is not used: the list is asked for again and written anew.
  std::ofstream("MapData/MapList.dat", std::ios::trunc) << "not a list";
  const sProgramRun fetched = Login(*server, LoginInput("Ann", "pw1", false) + Admitted(false));
  EXPECT_NE(fetched.TimeOf("Internet login done"), -1) << fetched.log;
  EXPECT_EQ(Count(server->Log(), "map list sent to Ann"), 2u);
  EXPECT_GT(fs::file_size("MapData/MapList.dat"), 150u);
}

TEST_F(InternetLoginProgramTest, EveryRefusalShowsItsMessageAndDestroysTheLink) {
  // A server that cannot be reached is one of the refusals awaited.
  fatalTexts_.clear();
  auto server = StartServer();
  auto oldServer = StartServer({"--game-version", "2000"});
  // An address that made its share of new accounts: the refusal is the creation's message.
  auto sharedOut = StartServer({"--new-accounts-per-hour", "0"});
  // Ten wrong passwords for an account from this machine: its tries from here are refused for a while.
  auto lockedOut = StartServer({"--login-delay", "1"});
  struct sWrong final : testing_support::cLobbyTestClient {
    sWrong() : cLobbyTestClient("Eve", "wrong") {}
    bool failed = false;
    void OnCheckVersionSucceeded() override { Link().Login("Eve", "wrong"); }
    void OnLoginFailed(uint16_t, int32_t, const char*) override { failed = true; }
  };
  for (int i = 0; i < 10; ++i) {
    sWrong wrong;
    wrong.Connect(lockedOut->Port());
    for (int pumped = 0; pumped < testing_support::DeadlineMs() / 10 && !wrong.failed; ++pumped)
      wrong.Pump(10);
    ASSERT_TRUE(wrong.failed) << lockedOut->Log();
  }
  Login(*server, LoginInput("Ann", "pw1", true) + Admitted(true));
  // The account in use: held by a client of the test itself.
  struct sHolder final : testing_support::cLobbyTestClient {
    sHolder() : cLobbyTestClient("Cat", "pw2") {}
    std::atomic<bool> in{false};
    void OnLoginSucceeded(int32_t) override { in = true; }
  } holder;
  holder.Connect(server->Port());
  std::atomic<bool> stop{false};
  std::thread pumping([&] {
    while (!stop) holder.Pump(10);
  });
  for (int i = 0; i < testing_support::DeadlineMs() / 10 && !holder.in; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(holder.in);

  struct sCase {
    const char* name;
    const cServerProcess* server;
    cInputScript input;
    std::string message;
  };
  auto refusedList = std::make_unique<cServerProcess>(
      kServerProgram, std::vector<std::string>{"--server-list", ListOf("closed", 1)});
  const sCase kCases[] = {
      {"wrong password", server.get(), LoginInput("Ann", "pw9", false),
       Big5("輸入的密碼不正確或無該帳號資料！無法登入伺服器！")},
      {"no such account", server.get(), LoginInput("Zed", "pw1", false),
       Big5("輸入的密碼不正確或無該帳號資料！無法登入伺服器！")},
      {"name taken", server.get(), LoginInput("Ann", "pw1", true), Big5("該帳號已有人使用，無法再次建立！")},
      {"too many new accounts", sharedOut.get(), LoginInput("Dan", "pw1", true),
       Big5("此位址一小時內建立的新帳號已達上限，請稍後再試！")},
      {"account in use", server.get(), LoginInput("Cat", "pw2", false),
       Big5("該帳號已有人使用，無法重複登錄！")},
      {"version", oldServer.get(), LoginInput("Ann", "pw1", false),
       Big5("您遊戲的版本與伺服器的版本不同，不允許加入伺服器！")},
      {"connection refused", refusedList.get(), LoginInput("Ann", "pw1", false),
       Big5("無法連接至指定的伺服器！")},
      {"locked out", lockedOut.get(), LoginInput("Eve", "pw1", false),
       Big5("登入失敗次數過多，請等候十五分鐘後再試！")},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const sProgramRun run = Login(*c.server, c.input + Refused());
    EXPECT_NE(run.TimeOf("message box 0: " + c.message), -1) << run.log;
    // Taken down by the refusal, not by the end of the program.
    EXPECT_NE(run.TimeOf("input close"), -1) << run.log;
    // The screens stay for a new attempt.
    EXPECT_EQ(run.TimeOf("delete cInternetLogin"), -1);
    EXPECT_EQ(run.TimeOf("Internet login done"), -1);
  }
  // A form with nothing typed: the first failing check's message, and no link made.
  const sProgramRun empty = Login(*server, cInputScript()
                                               .Wait(100, "new cInternetLoginSelectServer")
                                               .KeyPress(600, "Return")
                                               .Wait(700, "message box 0")
                                               .Line(1500, "close"));
  EXPECT_NE(empty.TimeOf("message box 0: " + Big5("您沒有輸入您的帳號 ！")), -1) << empty.log;
  EXPECT_EQ(empty.TimeOf("Call CreateZandorInternetClient() !"), -1);
  stop = true;
  pumping.join();
}

TEST_F(InternetLoginProgramTest, EscapeBreaksOffAHangingConnection) {
  const cSilentListener silent;
  ASSERT_NE(silent.Port(), 0);
  const cServerProcess list(kServerProgram, {"--server-list", ListOf("silent", silent.Port())});
  const sProgramRun run =
      Login(list, LoginInput("Ann", "pw1", false) + cInputScript()
                                                        .Wait(kReturn + 100, "OnConnected!")
                                                        .KeyPress(kReturn + 1000, "Escape")
                                                        .Wait(kReturn + 1100, "message box 0")
                                                        .Line(kReturn + 1900, "close"));
  EXPECT_NE(run.TimeOf("OnConnected!"), -1) << run.log;
  const int broken = run.TimeOf("message box 0: " + Big5("玩家中斷連線！"));
  EXPECT_GE(broken, run.TimeOf("input key Escape"));
  EXPECT_GE(run.TimeOf("Call DestroyZandorInternetClient() !"), broken);
  EXPECT_EQ(run.TimeOf("delete cInternetLogin"), -1);
}

TEST_F(InternetLoginProgramTest, NineteenServersScrollByOneAndShowTheirRoundTrips) {
  const cServerProcess list(kServerProgram, {"--server-list", ListOf("Server", 18888, 19)});
  const sProgramRun run = Login(list, cInputScript()
                                          .Wait(100, "new cInternetLoginSelectServer")
                                          .PointedClick(600, "100 444")
                                          .Wait(700, "round trip")
                                          .Line(1200, "close"));
  EXPECT_EQ(run.LinesWith("server list:"),
            std::vector<std::string>{"server list: 19 servers, scroll maximum 1"})
      << run.log;
  const std::vector<std::string> rows = run.LinesWith("server row:");
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(rows[0], "server row: " + Big5("Server 0 : 0 人"));
  EXPECT_EQ(rows[18], "server row: " + Big5("Server 18 : 18 人"));
  // The visible eighteen are measured.
  EXPECT_EQ(run.LinesWith("round trip 127.0.0.1:").size(), 18u);
}

// The end screen takes the link down and shows its message; the title it then opens is the front end's.
TEST_F(InternetLoginProgramTest, LosingTheLobbyAfterTheLogInOpensTheDisconnectedEndScreen) {
  auto server = StartServer();
  // The server goes once the program's log tells the log-in is done.
  std::thread stopping([&] {
    for (int i = 0; i < testing_support::DeadlineMs() / 50; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::ifstream log("zandor.log");
      const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
      if (text.find("Internet login done") != std::string::npos) break;
    }
    server->Stop();
  });
  const sProgramRun run =
      Login(*server, LoginInput("Ann", "pw1", true) + cInputScript()
                                                          .Wait(kReturn + 100, "message box 0")
                                                          .PointedClick(kReturn + 1600, "320 240")
                                                          .Wait(kReturn + 1700, "end screen 0 -1")
                                                          .Line(kReturn + 2700, "close"));
  stopping.join();
  const int done = run.TimeOf("Internet login done");
  ASSERT_NE(done, -1) << run.log;
  const int lost = run.TimeOf("end screen 0 -1");
  EXPECT_GT(lost, done);
  EXPECT_GE(run.TimeOf("Call DestroyZandorInternetClient() !"), lost);
  EXPECT_NE(run.TimeOf("message box 0: " + Big5("您的程式和伺服器已斷線，")), -1);
}

// ---- The server list that cannot be had ----

// A server-list service that does not answer leaves the server screen without rows and opens no message over
// it; the log-in typed in full then fails because no server is chosen.
TEST_F(InternetLoginProgramTest, AServerListThatCannotBeHadLeavesNoRowsAndTheLogInIsRefused) {
  fatalTexts_.clear();
  const uint16_t port = testing_support::HeldPort();
  const cInputScript input = LoginInput("Ann", "pw1", false) + cInputScript()
                                                                  .Wait(kReturn + 100, "message box 0")
                                                                  .Line(kReturn + 600, "close");
  const sProgramRun run = Run("--internet-login", testing_support::DeadlineMs(), input, false, "recording",
                              "ZANDOR_SERVER_LIST=127.0.0.1:" + std::to_string(port));
  ASSERT_NE(run.TimeOf("input close"), -1) << run.log;
  const int listed = run.TimeOf("server list: 0 servers");
  ASSERT_NE(listed, -1) << run.log;
  EXPECT_EQ(run.log.find("server row:"), std::string::npos) << run.log;
  // The only closable box is the log-in's refusal, after Return.
  const std::vector<int> boxes = run.TimesOf("message box 0: ");
  ASSERT_EQ(boxes.size(), 1u) << run.log;
  EXPECT_EQ(boxes[0], run.TimeOf("message box 0: " + Big5("您沒有選擇登錄的伺服器！"))) << run.log;
  EXPECT_GE(boxes[0], run.TimeOf("input key Return")) << run.log;
  EXPECT_EQ(run.TimeOf(Big5("無法連接至指定的伺服器！")), -1) << run.log;
  EXPECT_EQ(run.TimeOf("CreateZandorInternetClient"), -1) << run.log;
}

}  // namespace
