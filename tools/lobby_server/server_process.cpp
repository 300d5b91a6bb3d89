// The lobby server program out of process.
#include "tools/lobby_server/server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "testing/test_deadline.h"

// Passed to posix_spawn so that the child gets this process's environment.
extern char** environ;

namespace lobby_server {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::atomic<int> gServerCount{0};

}  // namespace

cServerProcess::cServerProcess(const std::string& program, const std::vector<std::string>& arguments) {
  // The pid and the counter keep apart the folders of several servers, in one process or in
  // several.
  folder_ = fs::temp_directory_path() /
            ("lobby_server_" + std::to_string(::getpid()) + "_" + std::to_string(gServerCount++));
  fs::create_directories(folder_);
  log_ = folder_ / "server.log";
  std::vector<std::string> words = {
      program, "--port", "0", "--accounts", (folder_ / "accounts.db").string(), "--hash-cost", "min"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into words, which must live until posix_spawn has returned.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard error goes to the log, where the listening line is looked for.
  posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A failed start leaves pid_ at -1, so the wait below is skipped and Port() stays 0.
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  constexpr const char* kListening = "listening on 127.0.0.1:";
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(testing_support::DeadlineMs());
  while (pid_ > 0 && port_ == 0 && std::chrono::steady_clock::now() < deadline) {
    // A program that ended without listening is not waited for.
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string text = ReadFile(log_);
    const size_t at = text.find(kListening);
    if (at != std::string::npos && text.find('\n', at) != std::string::npos)
      port_ = static_cast<uint16_t>(std::stoi(text.substr(at + std::char_traits<char>::length(kListening))));
  }
}

cServerProcess::~cServerProcess() {
  Stop();
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

long cServerProcess::StatusKb(const std::string& field) const {
  // After Stop pid_ is -1, the file does not open and the result is 0.
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // std::stol skips the spaces and stops at " kB": "VmRSS:    5120 kB" gives 5120.
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return 0;
}

std::string cServerProcess::Log() const {
  return ReadFile(log_);
}

std::string cServerProcess::Stop(int signal) {
  if (pid_ > 0) {
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  return ReadFile(log_);
}

}  // namespace lobby_server
