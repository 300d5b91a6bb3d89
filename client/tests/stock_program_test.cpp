// The stock panel in the built program, out of process with scripted mouse and keys on a local game: the W
// key opens it, its inert keys send nothing, the name opens the market window, Esc closes the window and
// then the panel. On the market map, whose human starts with a deposit, shares are bought and sold through
// the panel, the market window and the number pad within the order books and the money, and the holdings
// are the server's: the server's half of the trace is played again in this process.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/transaction_codes.h"
#include "program_run_fixture.h"
#include "server_replay.h"
#include "testing/sample_world.h"

namespace client::test {
namespace {

class StockProgramTest : public cProgramTest {
 protected:
  StockProgramTest() : cProgramTest("stock_program") {
    testing_support::CopySampleWorld(".", {"MapData", "News", "PicData/Themes", "PicData/ManData"});
  }
};

// The panel (at 0, 65) shows row 0's name at x 2-114 and its buy and sell keys at x 542-580 and 584-622,
// y 125-147 of the screen.
constexpr const char* kBuySpot = "561 136";
constexpr const char* kSellSpot = "603 136";
constexpr const char* kNameSpot = "58 136";

// A random start leaves the local player no deposit: the buy keys stay inert, and a click on one or the
// keys of the pad it would open send nothing.
TEST_F(StockProgramTest, ThePanelOpensByKeyRefusesTradesWithoutADepositAndShowsTheMarket) {
  cInputScript input;
  input.Key(6000, "W").Click(7000, kBuySpot).Key(7400, "5").Key(7600, "Return");
  input.Click(8000, kSellSpot).Click(9000, kNameSpot).Key(10500, "Escape").Key(11500, "Escape");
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

// The values a trade was sent with, from its log line.
struct sTradeSent {
  bool buy = false;
  int company = -1, shares = 0, price = 0, limit = 0, orders = 0;
  long long deposit = 0;
};

std::vector<sTradeSent> TradesSent(const sProgramRun& run) {
  std::vector<sTradeSent> trades;
  for (const std::string& line : run.LinesWith("stock trade sent")) {
    sTradeSent t;
    char direction[8] = {};
    if (std::sscanf(line.c_str(),
                    "stock trade sent %7s company %d shares %d price %d limit %d deposit %lld orders %d",
                    direction, &t.company, &t.shares, &t.price, &t.limit, &t.deposit, &t.orders) == 7) {
      t.buy = std::string(direction) == "buy";
      trades.push_back(t);
    }
  }
  return trades;
}

// A holdings line as the client's trace writes it: company:shares@average price, in list order.
std::string ServerHoldings(const localserver::cPLAYER& p) {
  std::string line;
  for (const localserver::sStockHolding* h = p.HoldingsHead; h; h = h->Next) {
    line += (line.empty() ? "" : " ") + std::to_string(h->Company) + ":" + std::to_string(h->Shares) + "@" +
            std::to_string(h->AveragePrice);
  }
  return line.empty() ? "none" : line;
}

// The client's holdings and deposits against the server's.
std::string HoldingDifferences(const std::map<std::string, std::string>& client) {
  const localserver::cGameState* game = localserver::gGameState;
  if (!game) return "no game on the server";
  std::string text;
  for (const auto& [key, value] : client) {
    int seat = -1, deposit = 0;
    std::string server, mine;
    if (std::sscanf(key.c_str(), "holdings %d", &seat) == 1) {
      mine = value;
    } else if (std::sscanf(key.c_str(), "seat %d", &seat) == 1 &&
               std::sscanf(value.c_str(), "cash %*d deposit %d", &deposit) == 1) {
      mine = "deposit " + std::to_string(deposit);
    } else {
      continue;
    }
    const localserver::cPLAYER* p =
        seat >= 0 && seat < localserver::kMaxSeats ? game->Players[static_cast<size_t>(seat)] : nullptr;
    if (!p) continue;
    server = key[0] == 'h' ? ServerHoldings(*p) : "deposit " + std::to_string(p->PlayerBlock.Deposit);
    if (server != mine) text += "\n  " + key + ": client " + mine + ", server " + server;
  }
  return text;
}

// The panel's rows (row 0 at y 136, 25 px apart), the market window's keys, a spot of the window with no
// control (a click there takes the popup note of a trade's answer away).
int RowY(int row) {
  return 136 + 25 * row;
}
constexpr int kPanelBuyX = 561, kPanelSellX = 603, kNameX = 58;
constexpr int kWindowBuy[2] = {105, 442}, kWindowSell[2] = {175, 442};
constexpr int kQuiet[2] = {320, 350};

// Digits on the pad, then Enter.
void Type(cInputScript& input, int at, const std::string& digits) {
  for (char digit : digits) {
    input.Key(at, std::string(1, digit));
    at += 200;
  }
  input.Key(at, "Return");
}

// Row 3's company has fewer shares on offer today than the deposit pays for, row 0's more: typing past
// the limit buys the offer of the first, all the money pays for of the second. The window then sells part
// of it (within the day's buy orders) and buys some again with the proceeds, at another average. Keys of
// trades past a limit (the window's buy key with the deposit spent, the panel's sell key of a company not
// held) open nothing and send nothing.
TEST_F(StockProgramTest, SharesTradedWithinTheOrderBooksAndTheMoneyAreTheServersHoldings) {
  cInputScript input;
  input.Key(5000, "W");
  input.PointedClick(6000, kPanelBuyX, RowY(3));
  Type(input, 6400, "9999999");
  input.PointedClick(8500, kQuiet[0], kQuiet[1]);
  input.PointedClick(9000, kPanelBuyX, RowY(0));
  Type(input, 9400, "9999999");
  input.PointedClick(11500, kQuiet[0], kQuiet[1]);
  input.PointedClick(12000, kNameX, RowY(0));
  // The deposit is spent: the window's buy key is inert.
  input.PointedClick(12600, kWindowBuy[0], kWindowBuy[1]);
  input.PointedClick(13000, kWindowSell[0], kWindowSell[1]);
  Type(input, 13400, "300");
  input.PointedClick(15000, kQuiet[0], kQuiet[1]);
  input.PointedClick(15500, kWindowBuy[0], kWindowBuy[1]);
  Type(input, 15900, "50");
  input.PointedClick(17500, kQuiet[0], kQuiet[1]);
  input.Key(18000, "Escape");
  // Row 1's company is not held: its sell key is inert.
  input.PointedClick(18600, kPanelSellX, RowY(1));
  input.Key(19200, "Escape");
  const sProgramRun run =
      Run("--local-game Market --seats 1", 21000, input, true, "recording", "ZANDOR_RECORDS=records.txt");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.LinesWith("stock window open").size(), 1u) << run.log;
  EXPECT_EQ(run.LinesWith("stock trade open").size(), 4u) << "the inert keys opened a pad\n" << run.log;

  const std::vector<sTradeSent> trades = TradesSent(run);
  ASSERT_EQ(trades.size(), 4u) << run.log;
  // Each typed past its limit, or within it: the pad held the amount at the limit of the moment.
  for (const sTradeSent& t : trades) {
    SCOPED_TRACE(std::to_string(t.company) + (t.buy ? " buy" : " sell"));
    ASSERT_GT(t.price, 0);
    if (t.buy) {
      EXPECT_EQ(t.limit, std::min<long long>(t.orders, t.deposit * 100 / t.price));
    } else {
      EXPECT_LE(t.limit, t.orders);
    }
    EXPECT_LE(t.shares, t.limit);
  }
  EXPECT_TRUE(trades[0].buy);
  EXPECT_EQ(trades[0].shares, trades[0].orders) << "the day's offer bounds the first purchase";
  EXPECT_LT(trades[0].orders, trades[0].deposit * 100 / trades[0].price);
  EXPECT_TRUE(trades[1].buy);
  EXPECT_EQ(trades[1].shares, trades[1].deposit * 100 / trades[1].price) << "the money bounds the second";
  EXPECT_LT(trades[1].shares, trades[1].orders);
  EXPECT_FALSE(trades[2].buy);
  EXPECT_EQ(trades[2].shares, 300);
  EXPECT_EQ(trades[2].company, trades[1].company);
  EXPECT_TRUE(trades[3].buy);
  EXPECT_EQ(trades[3].shares, 50);

  // The requests that went out are those, and the server took each (a refused purchase comes back as 9).
  std::vector<sTracedRecord> sent, answered;
  for (sTracedRecord& record : ReadRecordTrace("records.txt", 17)) {
    const uint8_t code = record.bytes[2];
    if (record.bytes[0] != localserver::kTransactionGameEvent || record.bytes[1] != 0 ||
        (code != localserver::kBuyShares && code != localserver::kSellShares &&
         code != localserver::kBuyRefused))
      continue;
    (record.outgoing ? sent : answered).push_back(record);
  }
  ASSERT_EQ(sent.size(), trades.size());
  ASSERT_EQ(answered.size(), trades.size());
  for (size_t i = 0; i < trades.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[i].bytes[2], trades[i].buy ? localserver::kBuyShares : localserver::kSellShares);
    EXPECT_EQ(sent[i].bytes[3], trades[i].company);
    EXPECT_EQ(sent[i].Int(4), trades[i].shares);
    EXPECT_EQ(sent[i].Int(8), trades[i].price);
    EXPECT_EQ(answered[i].bytes[2], sent[i].bytes[2]);
    EXPECT_EQ(answered[i].Int(4) / 2000, trades[i].shares);
  }

  // The client's holdings and deposit at every check are the server's, the last ones as traded.
  std::ifstream file("records.txt");
  std::stringstream trace;
  trace << file.rdbuf();
  sReplay replay;
  ReplayServer(trace.str(), &replay, &HoldingDifferences);
  EXPECT_GT(replay.Compared, 10);
  std::printf("%d checks of the client's holdings against the server's, %d compared\n", replay.Checks,
              replay.Compared);
  const std::vector<std::string> holdings = run.LinesWith("stock holding company");
  ASSERT_EQ(holdings.size(), trades.size()) << run.log;
  const std::string expected = "stock holding company " + std::to_string(trades[1].company) + " shares " +
                               std::to_string(trades[1].shares - 300 + 50);
  EXPECT_EQ(holdings.back().rfind(expected, 0), 0u) << holdings.back();
}

}  // namespace
}  // namespace client::test
