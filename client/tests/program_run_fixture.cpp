// Running the built program out of process.
#include "program_run_fixture.h"

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/core/startup_banks.h"
#include "client/tests/sample_files.h"
#include "testing/golden_image.h"
#include "testing/run_command.h"

namespace client::test {

namespace fs = std::filesystem;
using testing_support::RunCommand;

int sProgramRun::TimeOf(const std::string& text) const {
  const std::vector<int> times = TimesOf(text);
  return times.empty() ? -1 : times.front();
}

std::vector<int> sProgramRun::TimesOf(const std::string& text) const {
  std::vector<int> times;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(text) != std::string::npos) times.push_back(std::stoi(line));
  }
  return times;
}

std::vector<std::string> sProgramRun::LinesWith(const std::string& text) const {
  std::vector<std::string> found;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(text) != std::string::npos) found.push_back(line.substr(line.find(' ') + 1));
  }
  return found;
}

cProgramTest::cProgramTest(const std::string& folder) : folder_(folder) {
  CopySampleFiles(StartupDataFiles(false));
  fs::create_directories("run");
}

sProgramRun cProgramTest::Run(const std::string& arguments, int quitAt, const std::string& input,
                              bool virtualClock, const std::string& sound, const std::string& environment) {
  std::string words = "ZANDOR_SOUND=" + sound + " XDG_RUNTIME_DIR='" + (folder_.path() / "run").string() +
                      "' ZANDOR_LOG=zandor.log ZANDOR_QUIT_AT=" + std::to_string(quitAt) + " " + environment;
  if (virtualClock) words += " ZANDOR_CLOCK=virtual";
  if (!input.empty()) {
    std::ofstream("input.txt") << input;
    words += " ZANDOR_INPUT=input.txt";
  }
  fs::remove("zandor.log");
  int status = 0;
  RunCommand(words + " '" + kProgram + "' " + arguments + " 2>/dev/null", &status);
  sProgramRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream log("zandor.log");
  std::stringstream text;
  text << log.rdbuf();
  run.log = text.str();
  return run;
}

void cProgramTest::ExpectGolden(const std::string& png, const std::string& goldenName) {
  testing_support::ExpectGoldenPng(png, ZANDOR_SOURCE_DIR "/client/tests/data/" + goldenName,
                                   kGoldenFuzzPercent);
}

}  // namespace client::test
