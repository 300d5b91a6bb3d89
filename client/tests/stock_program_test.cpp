// The stock panel in the built program, out of process with scripted mouse and keys on a local game: the W
// key opens it, its buy key and the number pad buy shares typed past the limit (the pad keeps them within),
// its sell key sells part of them, the name opens the market window, Esc closes them. The holding the
// client shows after each answer is the one the server's answers make.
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

// A share trade the server answered (record 17 of kind 7 with code 8 or 7, from the server): the seat, the
// company, the shares and the price.
struct sAnswer {
  int Code = 0, Seat = 0, Company = 0, Shares = 0, Price = 0;
};
int32_t IntAt(const std::string& hex, size_t byte) {
  uint32_t value = 0;
  for (size_t k = 0; k < 4; ++k)
    value |= static_cast<uint32_t>(std::stoul(hex.substr(2 * (byte + k), 2), nullptr, 16)) << (8 * k);
  return static_cast<int32_t>(value);
}
std::vector<sAnswer> Answers(const std::string& path) {
  std::ifstream in(path);
  std::vector<sAnswer> answers;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string direction, kind, hex;
    words >> direction >> kind >> hex;
    if (direction != "<" || kind != "17" || hex.size() < 24 || hex.substr(0, 2) != "07") continue;
    const int code = std::stoi(hex.substr(4, 2), nullptr, 16);
    if (code != 7 && code != 8) continue;
    answers.push_back({code, std::stoi(hex.substr(2, 2), nullptr, 16),
                       std::stoi(hex.substr(6, 2), nullptr, 16), IntAt(hex, 4) / 2000, IntAt(hex, 8)});
  }
  return answers;
}

struct sHolding {
  int Company = -1;
  unsigned Shares = 0, Average = 0;
  int Deposit = 0;
};
std::vector<sHolding> Holdings(const sProgramRun& run) {
  std::vector<sHolding> holdings;
  for (const std::string& line : run.LinesWith("stock holding")) {
    sHolding h;
    if (std::sscanf(line.c_str(), "stock holding company %d shares %u average %u deposit %d", &h.Company,
                    &h.Shares, &h.Average, &h.Deposit) == 4)
      holdings.push_back(h);
  }
  return holdings;
}

// The panel (at 0, 65) shows row 0's name at x 2-114 and its buy and sell keys at x 542-580 and 584-622,
// y 125-147 of the screen.
constexpr const char* kBuySpot = "561 136";
constexpr const char* kSellSpot = "603 136";
constexpr const char* kNameSpot = "58 136";

TEST_F(StockProgramTest, SharesAreBoughtAndSoldThroughThePanelAsTheServerAnswers) {
  std::string input;
  input += Key(6000, "W");
  input += Click(7000, kBuySpot);
  for (int k = 0; k < 8; ++k) input += Key(7400 + 200 * k, "9");
  input += Key(9200, "Return");
  input += Click(11000, kSellSpot);
  input += Key(11400, "2");
  input += Key(11600, "0");
  input += Key(11900, "Return");
  input += Click(13500, kNameSpot);
  input += Key(15000, "Escape");
  input += Key(16000, "Escape");
  const sProgramRun run = Run("--local-game Harbour --seats 4", 17500, input, true, "recording",
                              "ZANDOR_RECORDS=records.txt ZANDOR_SHOT=14500:window.png");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.LinesWith("stock panel"),
            (std::vector<std::string>{"stock panel open", "stock panel closed"}))
      << run.log;
  ASSERT_EQ(run.LinesWith("stock window open").size(), 1u) << run.log;
  EXPECT_GT(run.TimeOf("stock window closed"), 15000) << run.log;

  // The purchase typed past the limit went out at the limit.
  int company = -1, limit = -1, shares = -1, price = -1;
  const std::vector<std::string> opened = run.LinesWith("stock trade open buy");
  ASSERT_EQ(opened.size(), 1u) << run.log;
  ASSERT_EQ(std::sscanf(opened[0].c_str(), "stock trade open buy company %d limit %d", &company, &limit), 2);
  ASSERT_GT(limit, 0) << "the local player can buy\n" << run.log;
  const std::vector<std::string> sent = run.LinesWith("stock trade sent");
  ASSERT_EQ(sent.size(), 2u) << run.log;
  ASSERT_EQ(
      std::sscanf(sent[0].c_str(), "stock trade sent buy company %*d shares %d price %d", &shares, &price),
      2);
  EXPECT_EQ(shares, limit);
  EXPECT_EQ(sent[1].rfind("stock trade sent sell company " + std::to_string(company) + " shares 20 ", 0), 0u)
      << sent[1];

  // The server's two answers for seat 0, and the holding the client shows after each.
  const std::vector<sAnswer> answers = Answers("records.txt");
  ASSERT_EQ(answers.size(), 2u) << run.log;
  EXPECT_EQ(answers[0].Code, 8);
  EXPECT_EQ(answers[1].Code, 7);
  const std::vector<sHolding> holdings = Holdings(run);
  ASSERT_EQ(holdings.size(), 2u) << run.log;
  unsigned held = 0;
  for (size_t k = 0; k < 2; ++k) {
    const sAnswer& a = answers[k];
    EXPECT_EQ(a.Seat, 0);
    EXPECT_EQ(a.Company, company);
    held = a.Code == 8 ? held + static_cast<unsigned>(a.Shares) : held - static_cast<unsigned>(a.Shares);
    EXPECT_EQ(holdings[k].Company, company);
    EXPECT_EQ(holdings[k].Shares, held) << "answer " << k;
    // One purchase: its price is the average, and a sale leaves it.
    EXPECT_EQ(holdings[k].Average, static_cast<unsigned>(answers[0].Price)) << "answer " << k;
  }
  EXPECT_EQ(answers[0].Shares, limit);
  EXPECT_EQ(answers[1].Shares, 20);
  // The sale's proceeds less the fee of one percent went to the deposit.
  const int64_t value = int64_t{20} * answers[1].Price;
  EXPECT_EQ(holdings[1].Deposit - holdings[0].Deposit, value / 100 - value / 10000);
}

}  // namespace
}  // namespace client::test
