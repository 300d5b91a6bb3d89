// The play dialogs' tooltips.
#include "client/hud/play_dialog_tooltips.h"

#include <array>

#include "client/core/big5_texts.h"
#include "client/dialogs/bank_dialog.h"
#include "client/dialogs/play_dialogs.h"
#include "client/info/game_statistics.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/tooltip.h"
#include "engine/display/mouse.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

struct sRow {
  uint32_t First, Last;
  const char* Text;
};

// Withdraw, deposit, leave, confirm, clear, most, correct, fine-tune; buy, sell, confirm the trade, leave,
// points count; auction, kick; auction a house, auction items; holdings chart, time, market value, total
// cost, deposit, buy, sell key, buy key, sell key; confirm the gift, leave, give a house, give items; kick
// nomination, agree, object; general, total assets, stocks, real estate, leave, total assets, cash, deposit,
// market value, total cost, performance, land value, road income, house floors, chain stores; choose a
// level, load, custom game, back, expansion, start, back, previous and next character, back, beginner,
// intermediate, advanced, special, special two; expansion one and two.
constexpr sRow kRows[] = {
    {1001, 1001, "提款"},         {1002, 1002, "存款"},         {1003, 1003, "離開"},
    {1011, 1011, "確定"},         {1012, 1012, "清除"},         {1013, 1013, "最大數目"},
    {1014, 1014, "修正"},         {1015, 1017, "微調"},         {1051, 1051, "買入"},
    {1052, 1052, "賣出"},         {1053, 1053, "確定交易"},     {1054, 1054, "離開"},
    {1055, 1055, "點數計算"},     {1101, 1101, "拍賣"},         {1102, 1102, "踢人"},
    {1112, 1112, "拍賣房子"},     {1113, 1113, "拍賣物品"},     {1201, 1201, "持股分佈圖"},
    {1203, 1203, "時間"},         {1204, 1204, "總市值"},       {1205, 1205, "總成本"},
    {1206, 1206, "存款"},         {1230, 1239, "買入"},         {1240, 1249, "賣出鍵"},
    {1262, 1262, "買入鍵"},       {1263, 1263, "賣出鍵"},       {1511, 1511, "確定贈與"},
    {1512, 1512, "離開"},         {1562, 1562, "贈與房屋"},     {1563, 1563, "贈與物品"},
    {1602, 1602, "踢人提名"},     {1630, 1644, "同意"},         {1650, 1664, "反對"},
    {2001, 2001, "一般資料"},     {2002, 2002, "總資產"},       {2003, 2003, "股票資料"},
    {2004, 2004, "房地產"},       {2005, 2005, "離開"},         {2010, 2010, "總資產"},
    {2011, 2011, "現金"},         {2012, 2012, "存款"},         {2020, 2020, "總市值"},
    {2021, 2021, "總成本"},       {2022, 2022, "操作績效"},     {2030, 2030, "土地總值"},
    {2031, 2031, "路權收入"},     {2032, 2032, "房屋層數"},     {2033, 2033, "連鎖數目"},
    {2100, 2100, "選擇關卡"},     {2101, 2101, "讀取進度"},     {2102, 2102, "自訂遊戲"},
    {2103, 2103, "回上一個畫面"}, {2104, 2104, "資料片"},       {2150, 2150, "開始遊戲"},
    {2250, 2250, "開始遊戲"},     {2351, 2351, "開始遊戲"},     {2151, 2151, "回上一個畫面"},
    {2202, 2202, "回上一個畫面"}, {2251, 2251, "回上一個畫面"}, {2350, 2350, "回上一個畫面"},
    {2200, 2200, "前一個角色"},   {2201, 2201, "下一個角色"},   {2203, 2203, "初級關卡"},
    {2204, 2204, "中級關卡"},     {2205, 2205, "高級關卡"},     {2206, 2206, "特別關卡"},
    {2207, 2207, "特別關卡之二"}, {3003, 3003, "資料片一"},     {3004, 3004, "資料片二"}};
constexpr size_t kRowCount = std::size(kRows);

// The texts of the conditional ids: the read-outs of the number pad's clients (cash, deposit; current and
// estimated deposit; current and remaining cash; current and remaining deposit), the statistics screen's
// heads (winning team, stock index, price index, framing score, goals, game time, level), the difficulty
// choices (easy, normal, hard, thrilling) and the game setup's (victory mode, game time, computer players).
enum eConditional : size_t {
  kCash,
  kDeposit,
  kNowDeposit,
  kEstimatedDeposit,
  kNowCash,
  kCashLeft,
  kDepositLeft,
  kWinningTeam,
  kStockIndex,
  kPriceIndex,
  kFramingScore,
  kGoals,
  kGameTime,
  kLevel,
  kEasy,
  kNormal,
  kHard,
  kThrilling,
  kVictoryMode,
  kComputerPlayers,
  kConditionalCount
};
constexpr const char* kConditional[kConditionalCount] = {
    "現金",     "存款",     "目前存款", "預估存款", "目前現金", "剩餘現金", "剩餘存款",
    "勝利團隊", "股市指數", "物價指數", "陷害分數", "達陣次數", "遊戲時間", "等級",
    "簡單模式", "一般模式", "困難模式", "刺激模式", "勝利模式", "電腦玩家"};

const char* Big5Row(size_t row) {
  static const auto texts = [] {
    std::array<std::string, kRowCount> converted;
    for (size_t i = 0; i < kRowCount; ++i)
      converted[i] = platform::ConvertTextLossy(kRows[i].Text, platform::Encoding::kUtf8,
                                                platform::Encoding::kBig5, "?");
    return converted;
  }();
  return texts[row].c_str();
}

const char* Conditional(eConditional text) {
  static const cBig5Texts<kConditionalCount> texts(kConditional);
  return texts[text];
}

bool In(int32_t value, int32_t low, int32_t high) {
  return value >= low && value <= high;
}

// The play dialog slots of the number pad's clients.
constexpr int kBankSlot = 1, kAuctionBoardSlot = 4, kAuctionCardPanelSlot = 7, kStockWindowSlot = 9;

const char* PadReadOut() {
  engine::cTASK* pad = NumberPadTask();
  const engine::cMOUSE* mouse = engine::gMouseObj;
  if (!pad || !mouse) return nullptr;
  const int32_t x = mouse->x - *pad->XPointer, y = mouse->y - *pad->YPointer;
  if (!In(y, 200, 230)) return nullptr;
  const int side = In(x, 35, 134) ? 0 : In(x, 140, 239) ? 1 : -1;
  if (side < 0) return nullptr;
  if (gPlayDialogTasks[kBankSlot]) return Conditional(side ? kDeposit : kCash);
  if (gPlayDialogTasks[kAuctionCardPanelSlot]) return Conditional(side ? kEstimatedDeposit : kNowDeposit);
  if (gPlayDialogTasks[kAuctionBoardSlot]) return Conditional(side ? kCashLeft : kNowCash);
  if (gPlayDialogTasks[kStockWindowSlot]) return Conditional(side ? kDepositLeft : kNowDeposit);
  return nullptr;
}

const char* StatisticsHead() {
  engine::cTASK* task = gGameStatisticsTask;
  const engine::cMOUSE* mouse = engine::gMouseObj;
  if (!task || !mouse) return nullptr;
  const int32_t x = mouse->x - *task->XPointer, y = mouse->y - *task->YPointer;
  if (In(y, 60, 75)) {
    if (In(x, 30, 49)) return Conditional(kWinningTeam);
    if (In(x, 400, 419)) return Conditional(kStockIndex);
    if (In(x, 490, 509)) return Conditional(kPriceIndex);
  } else if (In(y, 95, 110)) {
    if (In(x, 155, 174)) return Conditional(kFramingScore);
    if (In(x, 255, 274)) return Conditional(kGoals);
    if (In(x, 355, 374)) return Conditional(kGameTime);
    if (In(x, 455, 474)) return Conditional(kLevel);
  }
  return nullptr;
}

const char* GameSetupHead() {
  const engine::cMOUSE* mouse = engine::gMouseObj;
  if (!mouse || !In(mouse->x, 105, 145)) return nullptr;
  if (In(mouse->y, 315, 330)) return Conditional(kVictoryMode);
  if (In(mouse->y, 335, 350)) return Conditional(kGameTime);
  if (In(mouse->y, 355, 375)) return Conditional(kComputerPlayers);
  return nullptr;
}

}  // namespace

const char* PlayDialogTooltipText(uint32_t controlId) {
  switch (controlId) {
    case 1010:
      return PadReadOut();
    case 2006:
      return StatisticsHead();
    case 2360:
      return GameSetupHead();
    case 2352:
    case 2353:
    case 2354: {
      const auto choice = static_cast<size_t>(controlId - 2352);
      return Conditional(static_cast<eConditional>((gExpansionMissions ? kNormal : kEasy) + choice));
    }
    default:
      break;
  }
  for (size_t row = 0; row < kRowCount; ++row) {
    if (controlId >= kRows[row].First && controlId <= kRows[row].Last) return Big5Row(row);
  }
  return nullptr;
}

void PlayDialogTooltip(uint32_t controlId) {
  if (controlId < 1000 || controlId > 4999) return;
  if (const char* text = PlayDialogTooltipText(controlId)) ShowTooltip(text);
}

}  // namespace client
