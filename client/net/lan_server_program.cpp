// Starting and closing the LAN server program.
#include "client/net/lan_server_program.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "client/core/shell_log.h"
#include "platform/single_instance.h"

extern char** environ;

namespace client {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramName = "Zandor_Lan_Server";
// How long a server has to obey its close request, then SIGTERM, then SIGKILL.
constexpr auto kCloseLimit = std::chrono::seconds(5);
constexpr auto kTerminateLimit = std::chrono::seconds(2);
constexpr auto kKillLimit = std::chrono::seconds(5);
// A sanitizer build on a loaded machine takes more than 5 s to listen.
constexpr auto kStartLimit = std::chrono::seconds(30);
constexpr auto kPollStep = std::chrono::milliseconds(20);

// The server's one-per-machine name, as the server takes it.
std::string InstanceName() {
  const char* name = std::getenv("ZANDOR_LAN_INSTANCE");
  return name && *name ? name : kProgramName;
}

// True when the name is free: held for a moment and let go. Only asked while no server of ours starts.
bool InstanceFree() {
  platform::cSingleInstance probe(InstanceName());
  return probe.Held();
}

bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

template <class Condition>
bool WaitFor(std::chrono::seconds limit, Condition condition) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(kPollStep);
  }
  return true;
}

// The servers this program started and has not reaped.
std::vector<pid_t> gStarted;

void ReapEnded() {
  std::erase_if(gStarted, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

int Milliseconds(std::chrono::steady_clock::duration duration) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
}

}  // namespace

int LanServerPort() {
  const char* text = std::getenv("ZANDOR_LAN_PORT");
  if (!text || !*text) return 8000;
  char* end = nullptr;
  const long port = std::strtol(text, &end, 10);
  return *end == '\0' && port > 0 && port <= 65535 ? static_cast<int>(port) : 8000;
}

std::string FindLanServerProgram() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const fs::path folder = self.parent_path();
  for (const fs::path& candidate :
       {folder / kProgramName, folder.parent_path() / "lanserver" / kProgramName}) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

cLanServerClose::cLanServerClose() : since_(std::chrono::steady_clock::now()) {
  if (InstanceFree()) return;
  // A request that cannot be queued changes nothing: the server is waited for as if it had been asked.
  platform::cSingleInstance::PostRequest(InstanceName(), "close");
  asked_ = true;
  ShellLog("LAN server asked to close");
}

cLanServerClose::eStep cLanServerClose::Step() {
  // Gone: the name free, and every server this program started ended and reaped.
  ReapEnded();
  if (gStarted.empty() && InstanceFree()) {
    if (asked_) ShellLog("LAN server closed");
    return eStep::kClosed;
  }
  const auto waited = std::chrono::steady_clock::now() - since_;
  switch (phase_) {
    case ePhase::kAsked:
      if (waited < kCloseLimit) return eStep::kWaiting;
      if (gStarted.empty()) {
        ShellLog("LAN server not closed within %d ms, and not started here", Milliseconds(waited));
        return eStep::kFailed;
      }
      Signal(SIGTERM, ePhase::kTerminated);
      return eStep::kWaiting;
    case ePhase::kTerminated:
      if (waited < kTerminateLimit) return eStep::kWaiting;
      Signal(SIGKILL, ePhase::kKilled);
      return eStep::kWaiting;
    case ePhase::kKilled:
      if (waited < kKillLimit) return eStep::kWaiting;
      ShellLog("LAN server not ended within %d ms of SIGKILL", Milliseconds(waited));
      return eStep::kFailed;
  }
  return eStep::kFailed;
}

void cLanServerClose::Signal(int signal, ePhase next) {
  // Only unreaped children are signalled: their process ids cannot have gone to another process.
  for (pid_t pid : gStarted) {
    ShellLog("LAN server %d still runs after %d ms: SIG%s", static_cast<int>(pid),
             Milliseconds(std::chrono::steady_clock::now() - since_), sigabbrev_np(signal));
    ::kill(pid, signal);
  }
  phase_ = next;
  since_ = std::chrono::steady_clock::now();
}

bool StartLanServer(const std::string& program, int port) {
  // A port that another program already listens on would take the link in place of this server.
  if (program.empty() || Accepts(port)) return false;
  std::vector<std::string> environment;
  for (char** entry = environ; entry && *entry; ++entry) {
    if (std::strncmp(*entry, "ZANDOR_LAN_PORT=", 16) != 0) environment.emplace_back(*entry);
  }
  environment.push_back("ZANDOR_LAN_PORT=" + std::to_string(port));
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  // Its own process group: the server runs on after the game program, as a LAN game's host leaves it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  // It keeps none of the game program's standard streams: whoever reads them would wait for it.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {0, 1, 2})
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = -1;
  const int result = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) return false;
  gStarted.push_back(pid);
  // The name is not probed here: a probe could make the starting server believe another one runs.
  // A server that ended (its port taken, say) is not waited for.
  WaitFor(kStartLimit, [pid, port] {
    ReapEnded();
    return Accepts(port) || std::find(gStarted.begin(), gStarted.end(), pid) == gStarted.end();
  });
  return Accepts(port);
}

}  // namespace client
