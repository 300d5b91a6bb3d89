// Starting, watching and ending a game's process.
#include "tools/lobby_server/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "net/port_announcement.h"

extern char** environ;

namespace lobby_server {
namespace {

namespace fs = std::filesystem;

// The descriptor on which a game's process tells its port.
constexpr int kPortFd = 3;

// The lobby's environment without the variables the game process is given.
std::vector<std::string> GameEnvironment(const std::string& instance) {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) {
    if (std::strncmp(*entry, "ZANDOR_LAN_", 11) != 0) entries.emplace_back(*entry);
  }
  entries.push_back("ZANDOR_LAN_PORT=0");
  entries.push_back(std::string(net::kPortFdVariable) + "=" + std::to_string(kPortFd));
  entries.push_back("ZANDOR_LAN_ADDRESS=127.0.0.1");
  entries.push_back("ZANDOR_LAN_INSTANCE=" + instance);
  return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The forked child: it ends with the lobby, however the lobby ends (the signal follows the thread that forked
// it, the lobby's one thread), then runs the program in the folder with the port's pipe as kPortFd. Only calls
// that are safe between fork and exec; its errno goes on the failure pipe when it cannot.
[[noreturn]] void RunGame(pid_t lobby, const std::string& program, const std::string& folder, int portFd,
                          int failureFd, const std::vector<char*>& argv, const std::vector<char*>& envp) {
  bool ran = ::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0;
  // The lobby ended before the signal was set.
  if (ran && ::getppid() != lobby) ::_exit(127);
  ran = ran && (portFd == kPortFd ? ::fcntl(portFd, F_SETFD, 0) == 0 : ::dup2(portFd, kPortFd) == kPortFd);
  ran = ran && (folder.empty() || ::chdir(folder.c_str()) == 0);
  if (ran) ::execve(program.c_str(), argv.data(), envp.data());
  const int reason = errno;
  [[maybe_unused]] const ssize_t told = ::write(failureFd, &reason, sizeof reason);
  ::_exit(127);
}

}  // namespace

std::string FindGameServer() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const fs::path folder = self.parent_path();
  for (const fs::path& candidate :
       {folder / kGameServerName, folder.parent_path().parent_path() / "lanserver" / kGameServerName}) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

std::string GameFolderOf(const std::string& mapFolder) {
  if (mapFolder.empty()) return {};
  std::error_code error;
  fs::path path = fs::absolute(mapFolder, error).lexically_normal();
  if (!path.has_filename()) path = path.parent_path();
  return path.parent_path().string();
}

std::unique_ptr<cGameProcess> cGameProcess::Start(const std::string& program, const std::string& folder,
                                                  int32_t game, const std::string& instance,
                                                  std::string* error) {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    *error = std::string("no pipe for the port: ") + std::strerror(errno);
    return nullptr;
  }
  auto port = std::make_shared<cAnnouncedPort>(pipe[0], game);
  // The child tells on this pipe why it could not run the program; it closes unwritten on the exec.
  int failure[2];
  if (::pipe2(failure, O_CLOEXEC) != 0) {
    *error = std::string("no pipe to start the game: ") + std::strerror(errno);
    ::close(pipe[1]);
    return nullptr;
  }
  std::vector<std::string> arguments = {program};
  std::vector<std::string> environment = GameEnvironment(instance);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  const pid_t lobby = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) RunGame(lobby, program, folder, pipe[1], failure[1], argv, envp);
  const int forkError = errno;
  ::close(pipe[1]);
  ::close(failure[1]);
  if (pid < 0) {
    ::close(failure[0]);
    *error = "cannot start " + program + ": " + std::strerror(forkError);
    return nullptr;
  }
  int childError = 0;
  ssize_t got;
  do {
    got = ::read(failure[0], &childError, sizeof childError);
  } while (got < 0 && errno == EINTR);
  ::close(failure[0]);
  if (got == static_cast<ssize_t>(sizeof childError)) {
    ::waitpid(pid, nullptr, 0);
    *error = "cannot start " + program + ": " + std::strerror(childError);
    return nullptr;
  }
  return std::unique_ptr<cGameProcess>(new cGameProcess(pid, std::move(port)));
}

cGameProcess::~cGameProcess() {
  if (ended_) return;
  Stop();
  while (!Reap()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool cGameProcess::Ended() {
  if (!ended_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  return ended_;
}

void cGameProcess::Stop() {
  if (ended_ || stopped_at_ != std::chrono::steady_clock::time_point{}) return;
  ::kill(pid_, SIGTERM);
  stopped_at_ = std::chrono::steady_clock::now();
}

void cGameProcess::Kill() {
  if (ended_) return;
  ::kill(pid_, SIGKILL);
  if (stopped_at_ == std::chrono::steady_clock::time_point{}) stopped_at_ = std::chrono::steady_clock::now();
}

bool cGameProcess::Reap() {
  if (Ended()) return true;
  if (std::chrono::steady_clock::now() - stopped_at_ > std::chrono::milliseconds(kGameStopMs))
    ::kill(pid_, SIGKILL);
  return false;
}

}  // namespace lobby_server
