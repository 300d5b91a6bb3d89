// The market street of the sample world out of process, with scripted input alone: the human's first move
// from start flag 1 passes the lottery, the insurance, the bank, the item shop and the magic house, each of
// which holds the walk and opens its dialog. A first run finds when a dialog opens; the next one, with the
// same input up to then, answers it. The record trace shows what went to the server and what it answered.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/core/big5_texts.h"
#include "localserver/protocol/game_action_codes.h"
#include "localserver/protocol/transaction_codes.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/map_document.h"
#include "mapdoc/theme.h"
#include "program_run_fixture.h"
#include "testing/run_command.h"
#include "testing/sample_world.h"
#include "tools/sample_maps.h"

namespace client::test {
namespace {

constexpr const char* kStart = "--local-game Market --seats 1";
constexpr const char* kMap = "MapData/Market.YMD";
// The first move: the first card of the command panel and its go button (the 640 x 480 layout).
constexpr int kMoveAt = 4000;
// The kinds (lengths) of the game action and transaction records.
constexpr uint32_t kGameActionKind = 23;
constexpr uint32_t kTransactionKind = 17;
// A lottery number and where the dialog shows it.
constexpr int32_t kTicket = 7;
constexpr int kTicketX = 215, kTicketY = 209;
// The shop's step keys that move the card and the tool list one row on, and the fourth row of each list.
constexpr int kCardStepX = 424, kCardStepY = 153, kToolStepX = 424, kToolStepY = 298;
constexpr int kFourthRowX = 365, kToolFourthRowX = 360;
// The bank's withdraw button; the shop's second and fourth tool rows (the walk's offer has tools of the
// seat's level there, which the walk's points buy both of), its sell tab, its first card row and its confirm
// button.
constexpr int kWithdrawX = 320, kWithdrawY = 216;
constexpr int kToolRowX[2] = {225, kToolFourthRowX}, kToolRowY = 315;
constexpr int kSellTabX = 235, kSellTabY = 78;
constexpr int kCardRowX = 155, kCardRowY = 170;
constexpr int kConfirmX = 419, kConfirmY = 418;
constexpr uint32_t kWalkPoints = 200;

class MarketProgramTest : public cProgramTest {
 protected:
  MarketProgramTest() : cProgramTest("market_program") {
    testing_support::CopySampleWorld(".", {"MapData", "News", "PicData/Themes", "PicData/ManData"});
  }

  static cInputScript FirstMove() {
    return cInputScript().Click(kMoveAt, 466, 319).Click(kMoveAt + 300, 604, 319);
  }

  sProgramRun Play(const cInputScript& input, int quitAt, const std::string& environment = "") {
    return Run(kStart, quitAt, input, true, "recording", "ZANDOR_RECORDS=records.txt " + environment);
  }

  // The market's human seat with another rule set and start cash, written into the scratch copy.
  static void SetHumanSeat(uint32_t gameType, uint32_t cash) {
    mapdoc::cTHEME theme;
    ASSERT_EQ(theme.Load(".\\PicData\\Themes\\Normal"), 1);
    mapdoc::cZANDMAP map;
    map.SetTheme(&theme);
    ASSERT_EQ(map.Load(kMap), 1);
    map.scenario.GameType = gameType;
    map.scenario.PlayerSlots[0].SlotCash = cash;
    ASSERT_EQ(map.SaveAs(kMap), 1);
  }

  // The human seat's level and points in the scratch copy.
  static void SetHumanShopper(uint32_t level, uint32_t points) {
    mapdoc::cTHEME theme;
    ASSERT_EQ(theme.Load(".\\PicData\\Themes\\Normal"), 1);
    mapdoc::cZANDMAP map;
    map.SetTheme(&theme);
    ASSERT_EQ(map.Load(kMap), 1);
    map.scenario.PlayerSlots[0].SlotLevel = level;
    map.scenario.PlayerSlots[0].SlotPoints = points;
    ASSERT_EQ(map.SaveAs(kMap), 1);
  }

  // The human's requests of the shopping codes in the trace, by code.
  static std::vector<std::vector<sTracedRecord>> Shopping() {
    std::vector<std::vector<sTracedRecord>> shopping(localserver::kSetPoints + 1);
    for (sTracedRecord& record : ReadRecordTrace("records.txt", kTransactionKind)) {
      const uint8_t code = record.bytes[2];
      if (record.outgoing && record.bytes[1] == 0 && code >= localserver::kSellToShop &&
          code <= localserver::kSetPoints)
        shopping[code].push_back(std::move(record));
    }
    return shopping;
  }

  // The walk's input up to the shop, each dialog on the way left at once: the lottery by Esc, the insurance's
  // first step bought by Space, the bank by Esc. The time the shop opens, -1 when it does not.
  int WalkToTheShop(cInputScript& input) {
    input = FirstMove();
    const auto next = [&](const char* dialog) {
      const sProgramRun run = Play(input, input.End() + 12000);
      EXPECT_EQ(run.exitCode, 0) << run.log;
      const int at = run.TimeOf(std::string("new ") + dialog + " class !");
      EXPECT_GT(at, input.End()) << dialog << "\n" << run.log;
      return at;
    };
    const std::pair<const char*, const char*> onTheWay[] = {
        {"cLotteryDialog", "Escape"}, {"cInsuranceDialog", "Space"}, {"cBankDialog", "Escape"}};
    for (const auto& [dialog, key] : onTheWay) {
      const int at = next(dialog);
      if (at == -1) return -1;
      input.Key(at + 1000, key);
    }
    return next("cShopDialog");
  }

  // The game actions of a code in the trace: the requests sent and the answers received.
  static std::vector<sTracedRecord> Actions(uint8_t code, bool outgoing) {
    std::vector<sTracedRecord> found;
    for (sTracedRecord& record : ReadRecordTrace("records.txt", kGameActionKind)) {
      if (record.outgoing == outgoing && record.bytes[0] == code) found.push_back(std::move(record));
    }
    return found;
  }
};

const char* NoCashText() {
  static const char* const kUtf8[] = {"您的金錢不足，無法購買樂透獎券！"};
  static const cBig5Texts<1> texts(kUtf8);
  return texts[0];
}

// A ticket needs more cash than 5,000 under the fun rules (rule type 0) and more than 1,000 under the
// others: at the limit the dialog shows its note and sends nothing; one more and the ticket is sold, for
// 1,000 or 2,500, and the server's answer carries the cash left.
TEST_F(MarketProgramTest, TheLotteryTicketNeedsMoreCashThanTheRulesLimit) {
  const sProgramRun find = Play(FirstMove(), kMoveAt + 8000);
  ASSERT_EQ(find.exitCode, 0) << find.log;
  const int opened = find.TimeOf("new cLotteryDialog class !");
  ASSERT_NE(opened, -1) << "the first step passes the lottery\n" << find.log;

  struct sCase {
    uint32_t gameType;
    int32_t cash;
    bool sold;
    int32_t price;
  };
  const sCase kCases[] = {
      {0, 5000, false, 0}, {0, 5001, true, 1000}, {1, 1000, false, 0}, {1, 1001, true, 2500}};
  for (const sCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.gameType) + " " + std::to_string(c.cash));
    SetHumanSeat(c.gameType, static_cast<uint32_t>(c.cash));
    cInputScript input = FirstMove();
    input.PointedClick(opened + 1500, kTicketX, kTicketY);
    const sProgramRun run = Play(input, opened + 4000);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.TimeOf("new cLotteryDialog class !"), opened) << run.log;
    const std::vector<sTracedRecord> sent = Actions(localserver::kLotteryTicket, true);
    const std::vector<sTracedRecord> answers = Actions(localserver::kLotteryTicket, false);
    if (!c.sold) {
      EXPECT_TRUE(sent.empty());
      EXPECT_FALSE(run.LinesWith(NoCashText()).empty()) << run.log;
      // It stays open until the program quits.
      EXPECT_EQ(run.TimeOf("delete cLotteryDialog class !"), opened + 4000) << run.log;
      continue;
    }
    EXPECT_TRUE(run.LinesWith(NoCashText()).empty()) << run.log;
    ASSERT_EQ(sent.size(), 1u) << run.log;
    EXPECT_EQ(sent[0].Int(5), kTicket);
    EXPECT_EQ(sent[0].Int(9), 0);  // the seat
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].Int(5), kTicket);
    // A losing ticket costs its price; a winning one pays the pool (less the price under the other rules).
    const bool won = answers[0].Int(13) == 1;
    EXPECT_EQ(answers[0].Int(17),
              won ? c.cash + answers[0].Int(9) - (c.gameType ? 2500 : 0) : c.cash - c.price);
    const int closed = run.TimeOf("delete cLotteryDialog class !");
    EXPECT_GE(closed, opened + 1500);
    EXPECT_LT(closed, opened + 2000);
  }
}

// The walk on through the market, a dialog at a time: Esc cancels the lottery; Space buys the insurance's
// first step, whose icon the status bar then shows; the bank's withdraw, 10000 typed and Enter move 10,000
// from the deposit to the cash, as the server answers; in the shop two tools are bought and a card sold back
// at nine tenths of its price, confirmed, and Esc leaves it; Space answers the magic house with its first
// choice. Each run answers the dialogs found so far and finds the next one.
TEST_F(MarketProgramTest, TheWalkThroughTheMarketAnswersEachSpotsDialog) {
  SetHumanShopper(tools::kSampleMarketLevel, kWalkPoints);
  cInputScript input = FirstMove();
  // The dialog found by a run of the input so far (and the run's end, a while after it).
  const auto next = [&](const char* dialog, const std::string& environment = "") {
    const sProgramRun run = Play(input, input.End() + 12000, environment);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const int at = run.TimeOf(std::string("new ") + dialog + " class !");
    EXPECT_GT(at, input.End()) << dialog << "\n" << run.log;
    return std::pair{at, run};
  };

  const int lottery = next("cLotteryDialog").first;
  ASSERT_NE(lottery, -1);
  input.Key(lottery + 1000, "Escape");
  const auto [insurance, afterLottery] = next("cInsuranceDialog");
  ASSERT_NE(insurance, -1);
  const int lotteryClosed = afterLottery.TimeOf("delete cLotteryDialog class !");
  EXPECT_GE(lotteryClosed, lottery + 1000);
  EXPECT_LT(lotteryClosed, lottery + 1500);
  EXPECT_TRUE(Actions(localserver::kLotteryTicket, true).empty());

  input.Key(insurance + 1000, "Space");
  // The bank's dialog opens soon after, below the status bar.
  const int shotAt = insurance + 1500;
  const auto [bank, afterInsurance] =
      next("cBankDialog", "ZANDOR_SHOT=" + std::to_string(shotAt) + ":insured.png");
  ASSERT_NE(bank, -1);
  const std::vector<sTracedRecord> bought = Actions(localserver::kInsurance, true);
  const std::vector<sTracedRecord> insured = Actions(localserver::kInsurance, false);
  ASSERT_EQ(bought.size(), 1u);
  ASSERT_EQ(insured.size(), 1u);
  EXPECT_EQ(bought[0].Int(9), 1);   // the first step
  EXPECT_EQ(bought[0].Int(13), 0);  // the seat
  // The price came from the cash.
  const int32_t cash = insured[0].Int(13), deposit = insured[0].Int(17);
  EXPECT_EQ(cash, static_cast<int32_t>(tools::kSampleMarketCash) - bought[0].Int(5));
  EXPECT_EQ(deposit, static_cast<int32_t>(tools::kSampleMarketDeposit));
  // The status bar with the insurance's icon.
  testing_support::RunCommand("convert insured.png -crop 640x52+0+0 +repage insured_bar.png");
  ExpectGolden("insured_bar.png", "market_insured_status_bar.png");

  input.PointedClick(bank + 1000, kWithdrawX, kWithdrawY);
  for (int d = 0; d < 5; ++d) input.Key(bank + 1500 + 200 * d, d == 0 ? "1" : "0");
  input.Key(bank + 2600, "Return");
  const auto [shop, afterBank] = next("cShopDialog");
  ASSERT_NE(shop, -1);
  EXPECT_NE(afterBank.TimeOf("new cNumberPad class !"), -1) << afterBank.log;
  std::vector<sTracedRecord> asked, moved;
  for (sTracedRecord& record : ReadRecordTrace("records.txt", kTransactionKind)) {
    // The computer seats use the bank too.
    if (record.bytes[2] == localserver::kWithdraw && record.bytes[1] == 0)
      (record.outgoing ? asked : moved).push_back(record);
  }
  ASSERT_EQ(asked.size(), 1u);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(asked[0].Int(4), 10000);
  EXPECT_EQ(moved[0].Int(4), deposit - 10000);  // the deposit
  EXPECT_EQ(moved[0].Int(8), cash + 10000);     // the cash

  // Two tools of the offer bought, the first card sold back, confirmed, and the shop left.
  input.PointedClick(shop + 1000, kToolRowX[0], kToolRowY);
  input.PointedClick(shop + 1500, kToolRowX[1], kToolRowY);
  input.PointedClick(shop + 2000, kSellTabX, kSellTabY);
  input.PointedClick(shop + 2500, kCardRowX, kCardRowY);
  input.PointedClick(shop + 3000, kConfirmX, kConfirmY);
  input.Key(shop + 3500, "Escape");
  const auto [magic, afterShop] = next("cMagicHouseDialog");
  ASSERT_NE(magic, -1);
  EXPECT_NE(afterShop.TimeOf("delete cShopDialog class !"), -1);
  std::vector<sTracedRecord> shopping[7];
  for (sTracedRecord& record : ReadRecordTrace("records.txt", kTransactionKind)) {
    const uint8_t code = record.bytes[2];
    if (record.outgoing && record.bytes[1] == 0 && code >= localserver::kSellToShop &&
        code <= localserver::kSetPoints)
      shopping[code].push_back(record);
  }
  // The sale: the card slot 0 as a mask, no tool; the purchase: a base-17 word of the tool kinds + 1 by their
  // rows (rows 1 and 3), no card.
  ASSERT_EQ(shopping[localserver::kSellToShop].size(), 1u);
  EXPECT_EQ(shopping[localserver::kSellToShop][0].Int(4), 1);
  EXPECT_EQ(shopping[localserver::kSellToShop][0].Int(8), 0);
  EXPECT_TRUE(shopping[localserver::kBuyCards].empty());
  ASSERT_EQ(shopping[localserver::kBuyTools].size(), 1u);
  const int32_t word = shopping[localserver::kBuyTools][0].Int(4);
  const int32_t first = word / 17 % 17 - 1, second = word / (17 * 17 * 17) % 17 - 1;
  EXPECT_EQ(word % 17, 0);
  EXPECT_EQ(word / (17 * 17) % 17, 0);
  EXPECT_EQ(word / (17 * 17 * 17 * 17), 0);
  ASSERT_TRUE(first >= 0 && first < localserver::kToolKinds) << word;
  ASSERT_TRUE(second >= 0 && second < localserver::kToolKinds) << word;
  // The points left: the start's, less the two prices, plus nine tenths of the card's.
  ASSERT_EQ(shopping[localserver::kSetPoints].size(), 1u);
  const int32_t sold = localserver::kCardTable[tools::kSampleMarketCards[0]].Price;
  EXPECT_EQ(shopping[localserver::kSetPoints][0].Int(4),
            static_cast<int32_t>(kWalkPoints) - localserver::kToolTable[first].Price -
                localserver::kToolTable[second].Price + sold * 9 / 10);

  // A second Space for a news note over the dialog, which takes the first one.
  input.Key(magic + 1000, "Space");
  input.Key(magic + 2000, "Space");
  const sProgramRun last = Play(input, magic + 4000);
  ASSERT_EQ(last.exitCode, 0) << last.log;
  const int magicClosed = last.TimeOf("delete cMagicHouseDialog class !");
  EXPECT_GE(magicClosed, magic + 1000);
  EXPECT_LT(magicClosed, magic + 2500);
  const std::vector<sTracedRecord> chosen = Actions(localserver::kMagicHouse, true);
  const std::vector<sTracedRecord> befell = Actions(localserver::kMagicHouse, false);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_GE(chosen[0].Int(5), 0);  // the kind of person drawn
  EXPECT_LT(chosen[0].Int(5), 10);
  EXPECT_EQ(chosen[0].Int(9), 0);   // the first choice
  EXPECT_EQ(chosen[0].Int(13), 0);  // the seat
  // The server answers once per player of that kind: kinds 3-5 (possessed by a god, with a vehicle, on foot)
  // take everyone who is, the others the one player who is most so.
  const int32_t person = chosen[0].Int(5);
  if (person >= 3 && person <= 5) {
    EXPECT_LE(befell.size(), 4u) << person;
  } else {
    EXPECT_EQ(befell.size(), 1u) << person;
  }
}

// The shop offers ten cards and ten tools: its lists scroll six rows on and no further, so the fourth row
// shown after seven steps is the tenth of the offer. The first and the tenth card and the tenth tool bought
// go out as base-27 and base-17 words, the tenth in the second word at the fifth digit; the points sent are
// the start's less the three prices.
TEST_F(MarketProgramTest, TheShopOffersTenAndTenAndBuysByBase27AndBase17Words) {
  constexpr uint32_t kPoints = 900;
  SetHumanShopper(99, kPoints);
  cInputScript input;
  const int shop = WalkToTheShop(input);
  ASSERT_NE(shop, -1);

  // The first card row, seven steps of each list, the fourth rows, confirmed, all before the news note
  // that comes over the dialog a few seconds later.
  int at = shop + 500;
  input.PointedClick(at, kCardRowX, kCardRowY);
  for (int step = 0; step < 7; ++step) {
    input.PointedClick(at += 300, kCardStepX, kCardStepY);
    input.PointedClick(at += 300, kToolStepX, kToolStepY);
  }
  input.PointedClick(at += 300, kFourthRowX, kCardRowY);
  input.PointedClick(at += 300, kToolFourthRowX, kToolRowY);
  input.PointedClick(at += 300, kConfirmX, kConfirmY);
  const sProgramRun run = Play(input, at + 1000);
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const std::vector<std::vector<sTracedRecord>> shopping = Shopping();
  EXPECT_TRUE(shopping[localserver::kSellToShop].empty());
  ASSERT_EQ(shopping[localserver::kBuyCards].size(), 1u) << run.log;
  ASSERT_EQ(shopping[localserver::kBuyTools].size(), 1u) << run.log;
  ASSERT_EQ(shopping[localserver::kSetPoints].size(), 1u) << run.log;
  // Cards: the first row in the first word's lowest digit, the tenth in the second word's fifth.
  const int32_t cardsA = shopping[localserver::kBuyCards][0].Int(4);
  const int32_t cardsB = shopping[localserver::kBuyCards][0].Int(8);
  const int32_t first = cardsA - 1, tenth = cardsB / (27 * 27 * 27 * 27) - 1;
  ASSERT_TRUE(first >= 0 && first < localserver::kCardKinds) << cardsA;
  EXPECT_EQ(cardsB % (27 * 27 * 27 * 27), 0) << cardsB;
  ASSERT_TRUE(tenth >= 0 && tenth < localserver::kCardKinds) << cardsB;
  // Tools: only the tenth row, in the second word's fifth digit.
  EXPECT_EQ(shopping[localserver::kBuyTools][0].Int(4), 0);
  const int32_t toolsB = shopping[localserver::kBuyTools][0].Int(8);
  EXPECT_EQ(toolsB % (17 * 17 * 17 * 17), 0) << toolsB;
  const int32_t tool = toolsB / (17 * 17 * 17 * 17) - 1;
  ASSERT_TRUE(tool >= 0 && tool < localserver::kToolKinds) << toolsB;
  EXPECT_EQ(shopping[localserver::kSetPoints][0].Int(4),
            static_cast<int32_t>(kPoints) - localserver::kCardTable[first].Price -
                localserver::kCardTable[tenth].Price - localserver::kToolTable[tool].Price);
}

}  // namespace
}  // namespace client::test
