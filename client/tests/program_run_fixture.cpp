// Running the built program out of process.
#include "program_run_fixture.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/core/startup_banks.h"
#include "client/tests/sample_files.h"
#include "testing/golden_image.h"
#include "testing/program_watch.h"
#include "testing/run_command.h"

namespace client::test {

namespace fs = std::filesystem;
using testing_support::RunCommand;

// Converts with ImageMagick to an 8-bit PPM beside the picture. After the header, get() skips the
// single whitespace byte that separates it from the binary pixels. A failed convert, another
// format, a maximum other than 255, a non-positive size or a short read all give an empty vector.
// The buffer size is computed in size_t so that width * height * 3 cannot overflow int.
std::vector<uint8_t> ReadPicturePixels(const std::string& picture, int32_t* width, int32_t* height) {
  const std::string ppm = picture + ".ppm";
  int status = 0;
  RunCommand("convert '" + picture + "' -depth 8 '" + ppm + "'", &status);
  std::ifstream file(ppm, std::ios::binary);
  std::string magic;
  int maximum = 0;
  file >> magic >> *width >> *height >> maximum;
  file.get();
  if (status != 0 || magic != "P6" || maximum != 255 || *width <= 0 || *height <= 0) return {};
  std::vector<uint8_t> rgb(static_cast<size_t>(*width) * static_cast<size_t>(*height) * 3);
  file.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  return file ? rgb : std::vector<uint8_t>{};
}

namespace {

constexpr int kPolicyStart = 5000;
// The first cycle starts at 5000 ms, and the cycles are 2000 ms apart.
constexpr int kPolicyCycle = 2000;
// The local seat rests from then on: the others' fines would soon make it bankrupt, and the game is to
// reach its time limit.
constexpr int kPolicyEnd = 7 * 60 * 1000;

}  // namespace

cInputScript LocalSeatPolicy(cInputScript input, const std::vector<std::pair<int, int>>& quiet) {
  constexpr const char* kCardKeys[3] = {"Delete", "End", "PageDown"};
  int cycle = 0;
  // Cycles run while a whole cycle fits before kPolicyEnd: at = 5000, 7000, … 417000, which makes
  // 207 cycles. A hushed cycle still advances cycle, so the keys chosen stay tied to the time and
  // do not shift after a quiet span.
  for (int at = kPolicyStart; at + kPolicyCycle < kPolicyEnd; at += kPolicyCycle, ++cycle) {
    const bool hushed = std::any_of(quiet.begin(), quiet.end(), [&](const std::pair<int, int>& span) {
      // A cycle is hushed when [at, at + 2000) overlaps the span. With the span {6000, 8000}, the
      // cycles at 5000 and 7000 are skipped and the one at 9000 plays.
      return at < span.second && at + kPolicyCycle > span.first;
    });
    if (hushed) continue;
    input.Key(at, kCardKeys[cycle % 3]);
    // All offsets within a cycle (250 to 1700) stay under 2000, so every key lies inside the span
    // that the quiet check tested. For example, cycle 5 presses PageDown, N, Space, and Alt with 1
    // + 5 / 4 % 7 = 2.
    if (cycle % 3 != 0) input.Key(at + 250, "N");
    input.Key(at + 400, "Space");
    if (cycle % 4 == 1) input.KeyWith(at + 800, "Left_Alt", std::to_string(1 + cycle / 4 % 7));
    if (cycle % 6 == 2) input.KeyWith(at + 1300, "Left_Ctrl", std::to_string(1 + cycle / 6 % 7));
    if (cycle % 5 == 3) input.Key(at + 1700, std::to_string(1 + cycle / 5 % 5));
  }
  return input;
}

namespace {

// The system menu's entry, then the slot's row of the dialog it opens and the dialog's confirm button.
cInputScript SlotClicks(int at, const char* entry, int slot) {
  // The row lies 20 px per slot below y 312: slot 3 is clicked at (89, 372). The clicks come 500
  // ms apart so each dialog can open before the next click.
  return cInputScript().Click(at, entry).Click(at + 500, 89, 312 + 20 * slot).Click(at + 1000, "60 437");
}

}  // namespace

cInputScript SaveClicks(int at, int slot) {
  cInputScript input;
  // A news note may be up (modal): two presses on the status bar close what is there. Each is released
  // within the frame that sees it: a tooltip the pointer's rest there opens would otherwise, made while the
  // button is held, keep the board from its frames until the release.
  input.Press(at - 1000, "320 20", 10).Press(at - 500, "320 20", 10);
  input += SlotClicks(at, "26 464", slot);
  // Pressed and released within a frame: the box closes at the frame that sees the press, and no button is
  // still held then to keep the tasks it uncovers from their next frame.
  return input.Press(at + 1600, "320 240", 10);
}

cInputScript LoadClicks(int at, int slot) {
  // Loading adds neither the status bar presses nor the closing press that saving needs.
  return SlotClicks(at, "57 464", slot);
}

int32_t sTracedRecord::Int(size_t at) const {
  // Returns 0 when fewer than four bytes remain at at. The value is little-endian, so 01 02 00 00
  // gives 513. The top byte is widened to uint32_t before shifting into bit 31, where shifting an
  // int would overflow.
  if (at + 4 > bytes.size()) return 0;
  return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                              static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// "> kind hex @time" went to the server, "< kind hex" came from it.
std::vector<sTracedRecord> ReadRecordTrace(const std::string& file, uint32_t kind) {
  std::ifstream trace(file);
  std::vector<sTracedRecord> records;
  for (std::string line; std::getline(trace, line);) {
    std::istringstream words(line);
    std::string way, hex;
    sTracedRecord record;
    // The kind is also the record's length, so the hex must hold exactly 2 * kind digits. Lines of
    // other kinds, other markers or other lengths are skipped, and the "@time" word is left
    // unread.
    if (!(words >> way >> record.kind >> hex) || (way != ">" && way != "<") || record.kind != kind ||
        hex.size() != 2 * kind)
      continue;
    record.outgoing = way == ">";
    for (size_t i = 0; i < hex.size(); i += 2)
      record.bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    records.push_back(std::move(record));
  }
  return records;
}

int sProgramRun::TimeOf(const std::string& text) const {
  const std::vector<int> times = TimesOf(text);
  return times.empty() ? -1 : times.front();
}

std::vector<int> sProgramRun::TimesOf(const std::string& text) const {
  std::vector<int> times;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    // Each log line begins with its time; stoi reads that leading number and stops at the space
    // after it.
    if (line.find(text) != std::string::npos) times.push_back(std::stoi(line));
  }
  return times;
}

std::vector<std::string> sProgramRun::LinesWith(const std::string& text) const {
  std::vector<std::string> found;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    // Drops the time up to the first space. A line with no space is kept whole, because npos + 1
    // wraps to 0.
    if (line.find(text) != std::string::npos) found.push_back(line.substr(line.find(' ') + 1));
  }
  return found;
}

cProgramTest::cProgramTest(const std::string& folder) : folder_(folder) {
  // Copies the start-up data into the scratch folder and makes the runtime folder that Run uses.
  CopySampleFiles(StartupDataFiles(false));
  fs::create_directories("run");
}

sProgramRun cProgramTest::Run(const std::string& arguments, int quitAt, const cInputScript& input,
                              bool virtualClock, const std::string& sound, const std::string& environment) {
  return RunIn(".", arguments, quitAt, input, virtualClock, sound, environment);
}

sProgramRun cProgramTest::RunIn(const std::string& folder, const std::string& arguments, int quitAt,
                                const cInputScript& input, bool virtualClock, const std::string& sound,
                                const std::string& environment) {
  // lexically_normal makes "." the scratch folder itself.
  const fs::path path = (folder_.path() / folder).lexically_normal();
  fs::create_directories(path / "run");
  // Each folder gets its own XDG_RUNTIME_DIR and log, which is what lets two programs run at once.
  // The extra environment words follow the fixed ones.
  std::string words = "cd '" + path.string() + "' && ZANDOR_SOUND=" + sound + " XDG_RUNTIME_DIR='" +
                      (path / "run").string() +
                      "' ZANDOR_LOG=zandor.log ZANDOR_QUIT_AT=" + std::to_string(quitAt) + " " + environment;
  if (virtualClock) words += " ZANDOR_CLOCK=virtual";
  // An input file is written only when the script holds timed events.
  if (!input.ByTime().empty()) {
    std::ofstream(path / "input.txt") << input.Lines();
    words += " ZANDOR_INPUT=input.txt";
  }
  // The previous log is removed so the run reads only what this run writes.
  fs::remove(path / "zandor.log");
  return RunProgram(words + " '" + kProgram + "' " + arguments + " 2>/dev/null", path / "zandor.log",
                    fatalTexts_);
}

std::vector<std::string> CannotSucceedTexts() {
  return {"message box 0: " + Big5("無法連接至指定的伺服器！")};
}

sProgramRun ReadProgramRun(const fs::path& log, int status) {
  sProgramRun run;
  // A status below zero, or an end by signal, gives exit code -1. A missing log gives an empty log
  // text.
  run.exitCode = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream file(log);
  std::stringstream text;
  text << file.rdbuf();
  run.log = text.str();
  return run;
}

sProgramRun RunProgram(const std::string& command, const fs::path& log,
                       const std::vector<std::string>& fatalTexts) {
  testing_support::cProgramWatch watch(fatalTexts);
  watch.Start("the program", command, log.string());
  watch.WaitAll();
  // The failure is recorded without stopping the test, so the log is still read and returned.
  if (!watch.Failure().empty()) ADD_FAILURE() << watch.Failure();
  return ReadProgramRun(log, watch.Status(0));
}

bool cProgramTest::PixelIs(const std::string& shot, int x, int y, const int (&rgb)[3]) {
  const std::string at = std::to_string(x) + "," + std::to_string(y);
  int status = 0;
  const std::string text =
      RunCommand("convert '" + shot + "' -format '%[fx:int(255*p{" + at + "}.r)] %[fx:int(255*p{" + at +
                     "}.g)] %[fx:int(255*p{" + at + "}.b)]' info:",
                 &status);
  EXPECT_EQ(status, 0) << text;
  int r = 0, g = 0, b = 0;
  if (std::sscanf(text.c_str(), "%d %d %d", &r, &g, &b) != 3) return false;
  // Each channel may differ by up to 8. For example, expecting {255, 0, 0} accepts a read of 248 3
  // 0.
  return std::abs(r - rgb[0]) <= 8 && std::abs(g - rgb[1]) <= 8 && std::abs(b - rgb[2]) <= 8;
}

int cProgramTest::Differing(const std::string& a, int x, int y, const std::string& b, int x2, int y2, int w,
                            int h) {
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  int status = 0;
  const std::string text =
      RunCommand("compare -metric AE \\( '" + a + "' -crop " + size + "+" + std::to_string(x) + "+" +
                     std::to_string(y) + " +repage \\) \\( '" + b + "' -crop " + size + "+" +
                     std::to_string(x2) + "+" + std::to_string(y2) + " +repage \\) null: 2>&1",
                 &status);
  return std::atoi(text.c_str());
}

void cProgramTest::ExpectGolden(const std::string& png, const std::string& goldenName) {
  // The golden pictures live under the source tree's client/tests/data folder.
  testing_support::ExpectGoldenPng(png, ZANDOR_SOURCE_DIR "/client/tests/data/" + goldenName,
                                   kGoldenFuzzPercent);
}

}  // namespace client::test
