// Auctions in the built program, out of process with scripted mouse and keys on a local game: the X key
// opens the bulletin-board menu, its button the auction board, whose put-up button opens the card panel in
// auction mode; a card and a tool are put up at one point each, the computer seats bid on them, the list
// panel opens for the bids, and 20 game hours after the last bid each is sold.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program_run_fixture.h"
#include "testing/sample_world.h"

namespace client::test {
namespace {

class AuctionsProgramTest : public cProgramTest {
 protected:
  AuctionsProgramTest() : cProgramTest("auctions_program") {
    testing_support::CopySampleWorld(".", {"MapData", "News", "PicData/Themes", "PicData/ManData"});
  }
};

using tScript = std::multimap<int, std::string>;

void Key(tScript& input, int at, const std::string& key) {
  input.emplace(at, "key " + key + " down");
  input.emplace(at + 100, "key " + key + " up");
}
void Click(tScript& input, int at, int x, int y) {
  input.emplace(at, "mouse left click " + std::to_string(x) + " " + std::to_string(y));
}
std::string Lines(const tScript& input) {
  std::ostringstream text;
  for (const auto& [at, line] : input) text << at << " " << line << "\n";
  return text.str();
}

// On the 640 x 480 screen: the menu (beside the function menu, kept on the screen) and its board button,
// the board's card-or-tool button, the card panel's first card and first tool slot (the panel at 35, 7).
constexpr int kMenuBoard[2] = {580, 407};
constexpr int kSellItem[2] = {25 + 195, 75 + 329};
constexpr int kFirstCard[2] = {35 + 48 + 25, 7 + 25 + 25};
constexpr int kFirstTool[2] = {35 + 40 + 25, 7 + 295 + 25};
constexpr int kBoardClose[2] = {25 + 577, 75 + 10};

// A card or tool put up at one point: the item button, the slot, the digit 1 and Enter.
void PutUp(tScript& input, int at, const int* slot) {
  Click(input, at, kSellItem[0], kSellItem[1]);
  Click(input, at + 500, slot[0], slot[1]);
  Key(input, at + 1000, "1");
  Key(input, at + 1400, "Return");
}

// "auction event K seat S" lines.
struct sEvent {
  int at, kind, seat;
};
std::vector<sEvent> Events(const sProgramRun& run) {
  std::vector<sEvent> events;
  std::istringstream log(run.log);
  for (std::string line; std::getline(log, line);) {
    const size_t found = line.find("auction event ");
    if (found == std::string::npos) continue;
    sEvent e{};
    if (std::sscanf(line.c_str(), "%d", &e.at) == 1 &&
        std::sscanf(line.c_str() + found, "auction event %d seat %d", &e.kind, &e.seat) == 2)
      events.push_back(e);
  }
  return events;
}

TEST_F(AuctionsProgramTest, ACardAndAToolPutUpAreBidOnByComputersAndSoldAfterTwentyHours) {
  tScript input;
  Key(input, 4000, "X");
  Click(input, 4600, kMenuBoard[0], kMenuBoard[1]);
  PutUp(input, 5400, kFirstCard);
  PutUp(input, 7600, kFirstTool);
  Click(input, 9800, kBoardClose[0], kBoardClose[1]);
  const sProgramRun run = Run("--local-game Harbour --seats 4", 90000, Lines(input));
  ASSERT_EQ(run.exitCode, 0) << run.log;

  EXPECT_GT(run.TimeOf("auction board open"), 4000) << run.log;
  // The two put-ups went out as sub-codes 14 (card, slot 0) and 13 (tool, slot 0) at one point.
  EXPECT_EQ(run.LinesWith("auction action"),
            (std::vector<std::string>{"auction action 14 1 0", "auction action 13 1 0"}))
      << run.log;
  const std::vector<sEvent> events = Events(run);
  std::map<int, std::vector<sEvent>> byKind;
  for (const sEvent& e : events) byKind[e.kind].push_back(e);
  ASSERT_EQ(byKind[14].size(), 1u) << run.log;
  ASSERT_EQ(byKind[13].size(), 1u) << run.log;
  const int local = byKind[14][0].seat;
  ASSERT_FALSE(byKind[15].empty()) << "the computer seats bid" << run.log;
  for (const sEvent& bid : byKind[15]) EXPECT_NE(bid.seat, local);
  EXPECT_NE(run.TimeOf("auction list open"), -1) << "the bids open the list panel" << run.log;
  // Both sold to the bidders; each 20 game hours (a game hour a second) after the last bid before it.
  ASSERT_EQ(byKind[19].size(), 2u) << run.log;
  for (const sEvent& sold : byKind[19]) {
    EXPECT_EQ(sold.seat, local);
    int lastBid = -1;
    for (const sEvent& bid : byKind[15]) {
      if (bid.at < sold.at) lastBid = bid.at;
    }
    ASSERT_NE(lastBid, -1);
    EXPECT_GE(sold.at - lastBid, 18000) << run.log;
  }
}

}  // namespace
}  // namespace client::test
