// Running built programs side by side, each in its own folder.
#include "sides_program_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/files/save_stream.h"
#include "mapdoc/scenario_block.h"
#include "platform/single_instance.h"
#include "testing/program_watch.h"
#include "testing/sample_world.h"
#include "testing/test_deadline.h"

namespace client::test {

namespace fs = std::filesystem;

cSidesProgramTest::cSidesProgramTest(const std::string& folder, const std::vector<std::string>& sides)
    : cProgramTest(folder), sides_(sides) {
  // The sample world goes into the scratch folder first. Each side then copies every entry except
  // the side folders, so no side copies itself or another side.
  testing_support::CopySampleWorld(".", {"."});
  for (const std::string& side : sides_) {
    fs::create_directories(side);
    for (const auto& entry : fs::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      if (std::find(sides_.begin(), sides_.end(), name) == sides_.end())
        fs::copy(entry.path(), fs::path(side) / name, fs::copy_options::recursive);
    }
    // Each side's run folder becomes its XDG_RUNTIME_DIR, where its instance socket (run/Zandor)
    // is looked for, so each side has its own instance.
    fs::create_directories(fs::path(side) / "run");
  }
}

std::string cSidesProgramTest::SideCommand(const std::string& side, const cInputScript& input,
                                           const std::string& arguments,
                                           const std::string& environment) const {
  const fs::path folder = folder_.path() / side;
  std::ofstream(folder / "input.txt") << input.Lines();
  // Removes the previous log so that the watch and LogShows read only this run's lines.
  fs::remove(folder / "zandor.log");
  // The program quits at the test deadline if its script hasn't ended it, and its stderr is
  // discarded.
  return "cd '" + folder.string() + "' && ZANDOR_SOUND=recording XDG_RUNTIME_DIR='" +
         (folder / "run").string() +
         "' ZANDOR_LOG=zandor.log ZANDOR_QUIT_AT=" + std::to_string(testing_support::DeadlineMs()) +
         " ZANDOR_INPUT=input.txt " + environment + " '" + kProgram + "' " + arguments + " 2>/dev/null";
}

sProgramRun cSidesProgramTest::RunSide(const std::string& side, const cInputScript& input,
                                       const std::string& arguments, const std::string& environment) const {
  return RunSides({side}, {input}, arguments, environment, eFirst::kClosesItself).front();
}

std::vector<sProgramRun> cSidesProgramTest::RunAll(const std::vector<cInputScript>& scripts,
                                                   const std::string& arguments,
                                                   const std::string& environment, eFirst first) const {
  // Only as many sides run as there are scripts, and never more than the fixture's sides.
  const size_t count = std::min(scripts.size(), sides_.size());
  return RunSides(
      std::vector<std::string>(sides_.begin(), sides_.begin() + static_cast<std::ptrdiff_t>(count)), scripts,
      arguments, environment, first);
}

std::vector<sProgramRun> cSidesProgramTest::RunSides(const std::vector<std::string>& sides,
                                                     const std::vector<cInputScript>& scripts,
                                                     const std::string& arguments,
                                                     const std::string& environment, eFirst first) const {
  std::vector<sProgramRun> runs(scripts.size());
  // With no sides, every run stays default-constructed.
  if (sides.empty()) return runs;
  // A program that outlives the others closes once it is told that they have ended: through its instance
  // socket, as a second copy would ask for its window, which it logs.
  const bool outlives = first == eFirst::kOutlivesTheOthers;
  constexpr const char* kAsked = "another copy asked for the window";
  testing_support::cProgramWatch watch(fatalTexts_);
  for (size_t i = 0; i < sides.size(); ++i) {
    cInputScript script = scripts[i];
    // Only the first side gets the wait for the logged request and then the close; the others end
    // by their own scripts.
    if (i == 0 && outlives) script.Wait(script.End() + 100, kAsked).Line(script.End() + 500, "close");
    watch.Start("side " + sides[i], SideCommand(sides[i], script, arguments, environment),
                (folder_.path() / sides[i] / "zandor.log").string());
  }
  const std::string instance = (folder_.path() / sides[0] / "run" / "Zandor").string();
  // Every 200 ms round while the watch goes on, the first side is asked to raise its window once
  // all the others have ended. The ask repeats each round until it closes.
  while (watch.Watch(200)) {
    bool othersEnded = true;
    for (size_t i = 1; i < sides.size(); ++i) othersEnded = othersEnded && watch.Ended(i);
    if (outlives && othersEnded) platform::cSingleInstance::SendRequest(instance, "raise");
  }
  // LogShows compares this count to stop waiting once a run has ended.
  ++runsEnded_;
  if (!watch.Failure().empty()) ADD_FAILURE() << watch.Failure();
  for (size_t i = 0; i < sides.size(); ++i) {
    // Each run is read from its side's log with that side's exit status.
    runs[i] = ReadProgramRun(folder_.path() / sides[i] / "zandor.log", watch.Status(i));
    EXPECT_EQ(runs[i].TimeOf("quit time reached"), -1)
        << sides[i] << ": the script was not done by the deadline";
  }
  return runs;
}

bool cSidesProgramTest::LogShows(const std::string& side, const std::string& text) const {
  const fs::path log = folder_.path() / side / "zandor.log";
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(testing_support::DeadlineMs());
  // A run that ends meanwhile shows nothing more.
  const int ended = runsEnded_;
  // Polls the whole log every 100 ms. It stops when the text shows, when the deadline passes or
  // when a RunSides call ends.
  do {
    std::ifstream in(log);
    std::stringstream content;
    content << in.rdbuf();
    if (content.str().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end && runsEnded_ == ended);
  return false;
}

std::vector<int> cSidesProgramTest::RankedSeats(const sProgramRun& run) {
  std::vector<int> seats;
  for (const std::string& line : run.LinesWith("statistics rank ")) {
    const size_t at = line.find(": seat ");
    // The seat is the number after ": seat ", in log order; rank lines without it are skipped.
    if (at != std::string::npos) seats.push_back(std::atoi(line.c_str() + at + 7));
  }
  return seats;
}

namespace {

// The plain bytes written as the map's file in each folder.
void WriteMapCopies(const std::vector<std::string>& folders, const std::string& file,
                    const std::vector<uint8_t>& plain) {
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + file;
    // Mode 1 opens the stream for writing; a failed open or close fails the test at that folder,
    // and later folders are skipped.
    ASSERT_TRUE(engine::SaveLoadOpen(path.c_str(), 1));
    engine::SaveLoadWriteBytes(plain.data(), static_cast<uint32_t>(plain.size()));
    ASSERT_TRUE(engine::SaveLoadClose());
  }
}

}  // namespace

void cSidesProgramTest::ShortenHarbour(const std::vector<std::string>& folders) {
  std::vector<uint8_t> plain = PlainStreamBytes("MapData/Harbour.YMD");
  // The plain bytes must reach past the scenario block for the offsets below to fall inside it.
  ASSERT_GT(plain.size(), sizeof(sMapScenario));
  plain[offsetof(sMapScenario, CheatsAllowed)] = 1;
  plain[offsetof(sMapScenario, GameTimeIndex)] = 0;
  WriteMapCopies(folders, "MapData/Harbour.YMD", plain);
}

void cSidesProgramTest::RetypeMarketSeats(const std::vector<std::string>& folders,
                                          const std::vector<uint8_t>& types) {
  std::vector<uint8_t> plain = PlainStreamBytes("MapData/Market.YMD");
  ASSERT_GT(plain.size(), sizeof(sMapScenario));
  for (size_t seat = 0; seat < types.size(); ++seat) {
    // A seat's type byte lies at the slot table's offset, plus seat whole slots, plus SlotType's
    // offset in a slot. Seat 2's is offsetof(PlayerSlots) + 2 * sizeof(sMapPlayerSlot) +
    // offsetof(SlotType).
    const size_t type = offsetof(sMapScenario, PlayerSlots) + sizeof(sMapPlayerSlot) * seat +
                        offsetof(sMapPlayerSlot, SlotType);
    plain[type] = types[seat];
  }
  WriteMapCopies(folders, "MapData/Market.YMD", plain);
}

}  // namespace client::test
