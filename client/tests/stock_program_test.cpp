// The stock panel in the built program, out of process with scripted mouse and keys on a local game: the W
// key opens it, its inert keys send nothing, the name opens the market window, Esc closes the window and
// then the panel.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_run_fixture.h"
#include "testing/sample_world.h"

namespace client::test {
namespace {

class StockProgramTest : public cProgramTest {
 protected:
  StockProgramTest() : cProgramTest("stock_program") {
    testing_support::CopySampleWorld(".", {"MapData", "News", "PicData/Themes", "PicData/ManData"});
  }
};

std::string Key(int at, const std::string& key) {
  return std::to_string(at) + " key " + key + " down\n" + std::to_string(at + 100) + " key " + key + " up\n";
}
std::string Click(int at, const std::string& spot) {
  return std::to_string(at) + " mouse left click " + spot + "\n";
}

// The panel (at 0, 65) shows row 0's name at x 2-114 and its buy and sell keys at x 542-580 and 584-622,
// y 125-147 of the screen.
constexpr const char* kBuySpot = "561 136";
constexpr const char* kSellSpot = "603 136";
constexpr const char* kNameSpot = "58 136";

// A random start leaves the local player no deposit: the buy keys stay inert, and a click on one or the
// keys of the pad it would open send nothing.
TEST_F(StockProgramTest, ThePanelOpensByKeyRefusesTradesWithoutADepositAndShowsTheMarket) {
  std::string input;
  input += Key(6000, "W");
  input += Click(7000, kBuySpot);
  input += Key(7400, "5");
  input += Key(7600, "Return");
  input += Click(8000, kSellSpot);
  input += Click(9000, kNameSpot);
  input += Key(10500, "Escape");
  input += Key(11500, "Escape");
  const sProgramRun run = Run("--local-game Harbour --seats 4", 12500, input, true, "recording",
                              "ZANDOR_RECORDS=records.txt ZANDOR_SHOT=10000:window.png");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.LinesWith("stock panel"),
            (std::vector<std::string>{"stock panel open", "stock panel closed"}))
      << run.log;
  EXPECT_GE(run.TimeOf("stock panel open"), 6000);
  EXPECT_GT(run.TimeOf("stock panel closed"), 11500) << run.log;
  ASSERT_EQ(run.LinesWith("stock window open").size(), 1u) << run.log;
  EXPECT_GT(run.TimeOf("stock window open"), 9000) << run.log;
  const int closed = run.TimeOf("stock window closed");
  EXPECT_GT(closed, 10500) << run.log;
  EXPECT_LT(closed, 11500) << run.log;
  EXPECT_TRUE(run.LinesWith("stock trade").empty()) << run.log;
  // No share trade went to the server.
  std::ifstream records("records.txt");
  ASSERT_TRUE(records);
  int trades = 0;
  for (std::string line; std::getline(records, line);) {
    std::istringstream words(line);
    std::string direction, kind, hex;
    words >> direction >> kind >> hex;
    if (direction == ">" && kind == "17" && hex.size() >= 6 && hex.substr(0, 2) == "07" &&
        (hex.substr(4, 2) == "07" || hex.substr(4, 2) == "08"))
      ++trades;
  }
  EXPECT_EQ(trades, 0);
}

}  // namespace
}  // namespace client::test
