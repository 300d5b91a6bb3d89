// Watching programs run out of process: waitpid without waiting, and their logs read as they grow.
#include "testing/program_watch.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <utility>

extern char** environ;

namespace testing_support {
namespace {

// How often the programs are looked at: a program's end is seen this late at most.
constexpr int kLookMs = 20;
// The lines of a log kept for the failure's report.
constexpr size_t kTailLines = 30;

// The signal that ended a program, 0 when it exited. The shell tells a signal of the program it ran as 128
// plus its number; an exit code above that range (exit 200) is the program's own.
int EndingSignal(int status) {
  if (WIFSIGNALED(status)) return WTERMSIG(status);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  return code > 128 && code - 128 <= SIGRTMAX ? code - 128 : 0;
}

}  // namespace

cProgramWatch::cProgramWatch(std::vector<std::string> fatalTexts) : fatal_texts_(std::move(fatalTexts)) {}

cProgramWatch::~cProgramWatch() {
  KillAll();
}

size_t cProgramWatch::Start(const std::string& name, const std::string& command, const std::string& log) {
  sProgram program;
  program.name = name;
  program.log = log;
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::string shell = "/bin/sh", option = "-c", line = command;
  char* argv[] = {shell.data(), option.data(), line.data(), nullptr};
  if (posix_spawn(&program.pid, shell.c_str(), nullptr, &attributes, argv, environ) != 0) {
    program.pid = -1;
    program.ended = true;
    Fail(program, "could not be started");
  }
  posix_spawnattr_destroy(&attributes);
  programs_.push_back(std::move(program));
  return programs_.size() - 1;
}

bool cProgramWatch::ReadLog(sProgram& program) {
  std::ifstream file(program.log, std::ios::binary);
  if (!file || !file.seekg(static_cast<std::streamoff>(program.read))) return false;
  std::string added{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  program.read += added.size();
  program.partial += added;
  bool fatal = false;
  for (size_t end = program.partial.find('\n'); end != std::string::npos; end = program.partial.find('\n')) {
    std::string text = program.partial.substr(0, end);
    program.partial.erase(0, end + 1);
    for (const std::string& fatalText : fatal_texts_)
      fatal = fatal || text.find(fatalText) != std::string::npos;
    program.tail.push_back(std::move(text));
    if (program.tail.size() > kTailLines) program.tail.erase(program.tail.begin());
  }
  return fatal;
}

void cProgramWatch::Fail(const sProgram& program, const std::string& reason) {
  if (!failure_.empty()) return;
  failure_ = program.name + " " + reason + "; the end of its log (" + program.log + "):";
  for (const std::string& line : program.tail) failure_ += "\n  " + line;
  if (!program.partial.empty()) failure_ += "\n  " + program.partial;
}

void cProgramWatch::KillAll() {
  for (sProgram& program : programs_) {
    if (program.ended) continue;
    ::kill(-program.pid, SIGKILL);
    ::waitpid(program.pid, nullptr, 0);
    program.ended = true;
  }
}

bool cProgramWatch::Watch(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    bool running = false, changed = false;
    for (sProgram& program : programs_) {
      if (program.ended) continue;
      int status = 0;
      if (::waitpid(program.pid, &status, WNOHANG) == program.pid) {
        program.ended = changed = true;
        program.status = status;
      }
      if (ReadLog(program)) Fail(program, "logged what tells that the run cannot succeed");
      if (program.ended) {
        if (const int signal = EndingSignal(status))
          Fail(program, "ended by signal " + std::to_string(signal));
      }
      running = running || !program.ended;
    }
    if (!failure_.empty()) KillAll();
    if (!failure_.empty() || !running) return false;
    if (changed || std::chrono::steady_clock::now() >= end) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(kLookMs));
  }
}

void cProgramWatch::WaitAll() {
  while (Watch(1000)) {
  }
}

}  // namespace testing_support
