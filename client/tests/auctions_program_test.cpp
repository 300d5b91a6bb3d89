// The auction windows in the built program, out of process with scripted mouse and keys on a local game: the
// X key opens the bulletin-board menu, its button the auction board, whose buttons open the card panel in
// auction mode and the house list; the local player starts with no card, tool or lot, so the empty slots
// clicked open no pad and nothing is sent; the program ends cleanly with the windows open.
#include <gtest/gtest.h>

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

// On the 640 x 480 screen: the menu (beside the function menu, kept on the screen) and its board button,
// the board's card-or-tool button, the card panel's first card and first tool slot (the panel at 35, 7).
constexpr int kMenuBoard[2] = {580, 407};
constexpr int kSellItem[2] = {25 + 195, 75 + 329};
constexpr int kFirstCard[2] = {35 + 48 + 25, 7 + 25 + 25};
constexpr int kFirstTool[2] = {35 + 40 + 25, 7 + 295 + 25};

constexpr int kSellHouse[2] = {25 + 75, 75 + 329};
constexpr int kHouseListClose[2] = {217 + 198, 142 + 10};

TEST_F(AuctionsProgramTest, TheMenuBoardCardPanelAndHouseListOpenAndEmptySlotsSendNothing) {
  cInputScript input;
  input.Key(4000, "X");
  input.Click(4600, kMenuBoard[0], kMenuBoard[1]);
  input.Click(5400, kSellItem[0], kSellItem[1]);
  input.Click(5900, kFirstCard[0], kFirstCard[1]);
  input.Click(6300, kFirstTool[0], kFirstTool[1]);
  input.Key(6700, "3");
  input.Key(7100, "Escape");
  input.Click(7800, kSellHouse[0], kSellHouse[1]);
  input.Click(8400, kHouseListClose[0], kHouseListClose[1]);
  input.Click(9000, kSellItem[0], kSellItem[1]);
  const sProgramRun run = Run("--local-game Harbour --seats 4", 10000, input);
  ASSERT_EQ(run.exitCode, 0) << run.log;

  EXPECT_GT(run.TimeOf("new cBulletinBoardMenu"), 4000) << run.log;
  EXPECT_GT(run.TimeOf("auction board open"), run.TimeOf("new cBulletinBoardMenu")) << run.log;
  EXPECT_EQ(run.LinesWith("auction card panel"),
            (std::vector<std::string>{"auction card panel open", "auction card panel closed",
                                      "auction card panel open", "auction card panel closed"}))
      << run.log;
  EXPECT_EQ(run.LinesWith("house auction list open"),
            (std::vector<std::string>{"house auction list open with 0 lots"}))
      << run.log;
  EXPECT_EQ(run.TimeOf("new cNumberPad"), -1) << "empty slots open no pad" << run.log;
  EXPECT_TRUE(run.LinesWith("auction action").empty()) << run.log;
}

}  // namespace
}  // namespace client::test
