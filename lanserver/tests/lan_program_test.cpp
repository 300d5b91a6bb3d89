// The built Zandor_Lan_Server out of process: one instance per name, the close request, signals, a port it
// cannot listen on, and a held port beside a storm of connections.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/tests/net_fixture.h"
#include "testing/held_port.h"
#include "testing/program_watch.h"
#include "testing/test_deadline.h"

extern char** environ;

namespace {

const std::string kProgram = ZANDOR_BINARY_DIR "/lanserver/Zandor_Lan_Server";

class LanProgramTest : public ::testing::Test {
 protected:
  // Programs still running are killed.
  void TearDown() override {
    std::remove(errors_.c_str());
    for (pid_t pid : std::vector<pid_t>(started_)) {
      ::kill(pid, SIGKILL);
      WaitExit(pid, testing_support::DeadlineMs());
    }
  }

  // The exit status within the time, -1 when the process still runs.
  int WaitExit(pid_t pid, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    do {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        std::erase(started_, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
    return -1;
  }

  // Starts the program as the game does ("8000" is ignored), its error output into errors_; address names
  // ZANDOR_LAN_ADDRESS when given.
  pid_t Start(uint16_t port, const char* address = nullptr) {
    std::vector<std::string> env = {"ZANDOR_LAN_PORT=" + std::to_string(port),
                                    "ZANDOR_LAN_INSTANCE=" + instance_};
    if (address) env.push_back(std::string("ZANDOR_LAN_ADDRESS=") + address);
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string name = kProgram;
    std::string argument = "8000";
    char* argv[] = {name.data(), argument.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, kProgram.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pid > 0) started_.push_back(pid);
    return pid;
  }

  // True once the program accepts a connection on the port; false when it ended first or did not by the
  // deadline.
  bool Serving(pid_t pid, uint16_t port) {
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(testing_support::DeadlineMs());
    do {
      net_test::cRawPeer peer(port);
      if (peer.Connected()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end && WaitExit(pid, 0) == -1);
    return false;
  }

  // Sends a request on the instance socket with Python's socket module.
  int Request(const std::string& text) const {
    const std::string command =
        "python3 -c \"import socket; s = socket.socket(socket.AF_UNIX); s.connect('\\0" + instance_ +
        "'); s.sendall(b'" + text + "'); s.close()\"";
    return std::system(command.c_str());
  }

  std::string Errors() const {
    FILE* file = std::fopen(errors_.c_str(), "r");
    std::string text;
    if (!file) return text;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof(buffer), file)) text.append(buffer, n);
    std::fclose(file);
    return text;
  }

  std::string instance_ = "Zandor_Lan_Server_test_" + std::to_string(::getpid()) + "_" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string errors_ = "/tmp/" + instance_ + ".err";
  std::vector<pid_t> started_;
};

TEST_F(LanProgramTest, ASecondStartEndsAtOnceAndTheFirstKeepsServing) {
  const uint16_t port = testing_support::HeldPort();
  const pid_t first = Start(port);
  ASSERT_GT(first, 0);
  ASSERT_TRUE(Serving(first, port));
  const pid_t second = Start(testing_support::HeldPort());
  // A second that served would never end; its start alone can take seconds on a loaded machine.
  EXPECT_EQ(WaitExit(second, testing_support::DeadlineMs()), 0);
  EXPECT_EQ(WaitExit(first, 0), -1);
  EXPECT_TRUE(Serving(first, port));
  ::kill(first, SIGTERM);
  EXPECT_EQ(WaitExit(first, testing_support::DeadlineMs()), 0);
}

TEST_F(LanProgramTest, CloseRequestAndSignalsEndItWithZero) {
  struct Case {
    const char* what;
    int signal;  // 0: the close request
  };
  for (const Case& c : {Case{"close request", 0}, Case{"SIGTERM", SIGTERM}, Case{"SIGINT", SIGINT}}) {
    const uint16_t port = testing_support::HeldPort();
    const pid_t pid = Start(port);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(Serving(pid, port)) << c.what;
    if (c.signal == 0) {
      // Anything else on the socket is not a close request.
      ASSERT_EQ(Request("hello"), 0);
      EXPECT_EQ(WaitExit(pid, 200), -1) << c.what;
      ASSERT_EQ(Request("close"), 0);
    } else {
      ::kill(pid, c.signal);
    }
    EXPECT_EQ(WaitExit(pid, testing_support::DeadlineMs()), 0) << c.what;
  }
}

TEST_F(LanProgramTest, APortItCannotListenOnEndsItWithAMessage) {
  const uint16_t port = testing_support::HeldPort();
  const pid_t holder = Start(port);
  ASSERT_TRUE(Serving(holder, port));
  // Another instance name, the same port.
  instance_ += "_other";
  const pid_t second = Start(port);
  EXPECT_NE(WaitExit(second, testing_support::DeadlineMs()), 0);
  EXPECT_NE(Errors().find("cannot listen on port " + std::to_string(port)), std::string::npos) << Errors();
  ::kill(holder, SIGTERM);
  EXPECT_EQ(WaitExit(holder, testing_support::DeadlineMs()), 0);
}

TEST_F(LanProgramTest, AnAddressOfItsOwnIsTheOnlyOneItListensOn) {
  // Loopback: served there, and the listening socket is bound to 127.0.0.1 alone.
  const uint16_t port = testing_support::HeldPort();
  const pid_t pid = Start(port, "127.0.0.1");
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(Serving(pid, port));
  char hexPort[8];
  std::snprintf(hexPort, sizeof hexPort, "%04X", port);
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::vector<std::string> listening;
  while (std::getline(table, line)) {
    // "sl local_address rem_address st ...": state 0A is a listening socket.
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (state == "0A" && local.size() > 5 && local.substr(local.size() - 4) == hexPort)
      listening.push_back(local);
  }
  EXPECT_EQ(listening, std::vector<std::string>{std::string("0100007F:") + hexPort});
  ::kill(pid, SIGTERM);
  EXPECT_EQ(WaitExit(pid, testing_support::DeadlineMs()), 0);
  // Not an address: it ends with a message.
  const pid_t bad = Start(testing_support::HeldPort(), "localhost");
  EXPECT_EQ(WaitExit(bad, testing_support::DeadlineMs()), 1);
  EXPECT_NE(Errors().find("ZANDOR_LAN_ADDRESS is not an IPv4 address"), std::string::npos) << Errors();
}

// A held port lies outside the ephemeral range and is locked while held: the program started on it while
// another process takes ephemeral ports as fast as it can, from many loopback addresses, listens there, and
// a client reaches it.
TEST_F(LanProgramTest, AHeldPortServesWhileAnotherProcessTakesEphemeralPorts) {
  const std::string told = "/tmp/" + instance_ + ".storm";
  testing_support::cProgramWatch storm({});
  storm.Start(
      "the storm",
      "exec '" ZANDOR_SOURCE_DIR "/testing/connection_storm' --held 1000 --rate 5000 > '" + told + "'", told);
  bool holding = false;
  while (!holding && storm.Watch(50)) {
    std::ifstream file(told);
    holding = std::string(std::istreambuf_iterator<char>(file), {}).find("connection_storm: holding") !=
              std::string::npos;
  }
  std::remove(told.c_str());
  ASSERT_TRUE(holding) << storm.Failure();
  const uint16_t port = testing_support::HeldPort();
  int low = 0, high = 0;
  std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> low >> high;
  EXPECT_TRUE(port < low || port > high) << port << " in " << low << "-" << high;
  const std::string lock = std::string(testing_support::kHeldPortFolder) + "/" + std::to_string(port);
  const int other = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0) << lock;
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "nobody else may take " << lock;
  ::close(other);
  const pid_t pid = Start(port);
  ASSERT_TRUE(Serving(pid, port)) << Errors();
  ::kill(pid, SIGTERM);
  EXPECT_EQ(WaitExit(pid, testing_support::DeadlineMs()), 0) << Errors();
}

}  // namespace
