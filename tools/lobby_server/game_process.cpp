// Starting, watching and ending a game's process.
#include "tools/lobby_server/game_process.h"

#include <arpa/inet.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace lobby_server {
namespace {

namespace fs = std::filesystem;

// The lobby's environment without the variables the game process is given.
std::vector<std::string> GameEnvironment(uint16_t port, const std::string& instance) {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) {
    if (std::strncmp(*entry, "ZANDOR_LAN_", 11) != 0) entries.emplace_back(*entry);
  }
  entries.push_back("ZANDOR_LAN_PORT=" + std::to_string(port));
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

}  // namespace

uint16_t FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  socklen_t length = sizeof address;
  uint16_t port = 0;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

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
                                                  uint16_t port, const std::string& instance,
                                                  std::string* error) {
  std::vector<std::string> arguments = {program};
  std::vector<std::string> environment = GameEnvironment(port, instance);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = -1;
  const int result = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) {
    *error = "cannot start " + program + ": " + std::strerror(result);
    return nullptr;
  }
  return std::unique_ptr<cGameProcess>(new cGameProcess(pid, port));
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
