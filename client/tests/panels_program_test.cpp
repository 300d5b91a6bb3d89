// The card panel and the skill dialog in the built program, out of process with scripted mouse and keys on a
// local game: the C and K keys and the command panel's card button open them, Esc closes them, a click on an
// empty slot and the keys of skills that cannot be paid do nothing, and Shift with two clicks sends the swap
// of two card slots (record 17, code 37) and of two tool slots (code 38).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_run_fixture.h"
#include "testing/sample_world.h"

namespace client::test {
namespace {

class PanelsProgramTest : public cProgramTest {
 protected:
  PanelsProgramTest() : cProgramTest("panels_program") {
    testing_support::CopySampleWorld(".", {"MapData", "News", "PicData/Themes", "PicData/ManData"});
  }
};

// The middle of a card slot and of a tool slot on the 640 x 480 screen: the panel stands at (35, 7).
std::string CardSlot(int slot) {
  return std::to_string(35 + 48 + (slot % 7) * 75 + 25) + " " +
         std::to_string(7 + 25 + (slot / 7) * 135 + 25);
}
std::string ToolSlot(int slot) {
  return std::to_string(35 + 40 + (slot % 7) * 75 + 25) + " " +
         std::to_string(7 + 295 + (slot / 7) * 80 + 25);
}
std::string Key(int at, const std::string& key) {
  return std::to_string(at) + " key " + key + " down\n" + std::to_string(at + 100) + " key " + key + " up\n";
}
std::string Click(int at, const std::string& spot) {
  return std::to_string(at) + " mouse left click " + spot + "\n";
}

std::vector<std::string> Lines(const std::string& path, const std::string& prefix) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

TEST_F(PanelsProgramTest, ThePanelsOpenByKeyAndButtonIgnoreEmptySlotsAndSwapWithShift) {
  std::string input;
  input += Key(4000, "C");
  input += Click(4600, CardSlot(2));
  input += "5000 key Left_Shift down\n";
  input += Click(5200, CardSlot(3));
  input += Click(5600, CardSlot(5));
  input += Click(6000, ToolSlot(0));
  input += Click(6400, CardSlot(1));
  input += Click(6800, ToolSlot(8));
  input += "7200 key Left_Shift up\n";
  input += Key(7600, "Escape");
  input += Key(8400, "K");
  for (int row = 1; row <= 5; ++row) input += Key(8600 + row * 200, std::to_string(row));
  input += Key(10000, "Escape");
  // The command panel's card button (the panel at 440, 270 of the layout).
  input += Click(11000, "482 374");
  input += Key(11800, "Space");
  const sProgramRun run =
      Run("--local-game Harbour --seats 4", 13000, input, true, "recording", "ZANDOR_RECORDS=records.txt");
  ASSERT_EQ(run.exitCode, 0) << run.log;

  const std::vector<std::string> panel = run.LinesWith("card panel");
  EXPECT_EQ(panel, (std::vector<std::string>{"card panel open", "card panel swaps 3 5 code 37",
                                             "card panel swaps 0 8 code 38", "card panel closed",
                                             "card panel open", "card panel closed"}))
      << run.log;
  EXPECT_GT(run.TimeOf("card panel open"), 4000);
  const std::vector<std::string> skills = run.LinesWith("skill dialog");
  EXPECT_EQ(skills, (std::vector<std::string>{"skill dialog open", "skill dialog closed"})) << run.log;
  EXPECT_EQ(run.TimeOf("picker open"), -1) << run.log;

  // The two swaps went out as the local seat's slot requests: kind 7, code 37 or 38, the two slots.
  std::vector<std::string> swaps;
  for (const std::string& line : Lines("records.txt", "> 17 07")) swaps.push_back(line.substr(9, 20));
  ASSERT_EQ(swaps.size(), 2u) << run.log;
  // After the kind (07) and the seat: the code, the first slot, the second (little-endian) and -1.
  EXPECT_EQ(swaps[0], "250305000000ffffffff");
  EXPECT_EQ(swaps[1], "260008000000ffffffff");
}

}  // namespace
}  // namespace client::test
