// The tooltip tables, written once in UTF-8 and converted to Big5 once.
#include "client/ui/tooltip_texts.h"

#include <map>
#include <string>
#include <vector>

#include "client/ui/question_box.h"
#include "client/ui/tip_box.h"
#include "client/ui/ui_hooks.h"
#include "platform/text_encoding.h"

namespace client {
namespace {

// A text for each id from First to Last.
struct sTooltipRow {
  uint32_t First, Last;
  const char* Text;
};

constexpr sTooltipRow kFrontTexts[] = {
    {10000, 10000, "單人遊戲"},        // single play
    {10001, 10001, "多人遊戲"},        // multiplayer
    {10002, 10002, "功能選項"},        // options
    {10003, 10003, "離開"},            // leave
    {10010, 10010, "新增帳號"},        // new account
    {10011, 10011, "刪除帳號"},        // delete account
    {10012, 10012, "登入"},            // log in
    {10013, 10013, "回上一個畫面"},    // back
    {10040, 10040, "確定"},            // OK
    {10041, 10041, "取消"},            // cancel
    {10050, 10050, "連上網際網路"},    // the Internet
    {10051, 10051, "連上區域網路"},    // the LAN
    {10052, 10052, "回上一個畫面"},    // back
    {10100, 10100, "加入遊戲"},        // join a game
    {10101, 10101, "開啟新遊戲"},      // open a new game
    {10102, 10102, "回上一個畫面"},    // back
    {10300, 10310, "表情符號"},        // emoticons
    {10330, 10330, "送出訊息"},        // send the message
    {10350, 10350, "更新連線狀況"},    // refresh the connections
    {10480, 10491, "設定完成後按下"},  // press when set
    {10780, 10780, "送出訊息"},        // send the message
    {10810, 10810, "確定"},            // OK
    {10811, 10811, "取消"},            // cancel
    {10900, 10900, "退出遊戲"},        // quit the game
    {10901, 10901, "開始遊戲"},        // start the game
    {10910, 10910, "地圖資訊"},        // map information
    {10911, 10911, "遊戲資訊"},        // game information
    {11030, 11030, "遊戲資訊設定"},    // game settings
    {11070, 11070, "取消"},            // cancel
    {11071, 11071, "確定"},            // OK
    {11120, 11120, "回上一個畫面"},    // back
    {11150, 11150, "登入"},            // log in
    {11160, 11160, "輸入帳號"},        // enter the account
    {11161, 11161, "輸入密碼"},        // enter the password
    {11162, 11162, "確認密碼"},        // confirm the password
    {11240, 11240, "更新連線狀況"},    // refresh the connections
    {11350, 11350, "清除過關記錄"},    // clear the mission records
    {11351, 11351, "回上一個畫面"},    // back
    {11360, 11360, "音樂音量"},        // music volume
    {11370, 11370, "音效音量"},        // effects volume
};

// Only while a tip box or a question box is open.
constexpr sTooltipRow kTipBoxTexts[] = {
    {12000, 12000, "下一個提示標籤"},  // next tip
    {12001, 12001, "關閉"},            // close
    {12002, 12002, "下次仍顯示提示"},  // show tips again next time
};
constexpr sTooltipRow kQuestionBoxTexts[] = {
    {12100, 12100, "取消"},  // cancel
    {12101, 12101, "確定"},  // OK
};

constexpr sTooltipRow kGameTexts[] = {
    {6100, 6100, "資產"},
    {6110, 6110, "資產"},  // assets
    {6101, 6101, "股市"},
    {6111, 6111, "股市"},  // stock market
    {6102, 6102, "縮圖"},
    {6112, 6112, "縮圖"},  // small map
    {6104, 6104, "新聞"},
    {6114, 6114, "新聞"},                    // news
    {6200, 6200, "持股明細"},                // holdings
    {6500, 6500, "全體送訊"},                // message to all
    {6501, 6501, "隊友送訊"},                // message to the team
    {6502, 6502, "對手送訊"},                // message to the opponents
    {6560, 6560, "送出訊息"},                // send the message
    {6750, 6750, "儲存檔案"},                // save
    {6751, 6751, "讀取檔案"},                // load
    {6752, 6752, "投降離開"},                // give up
    {6753, 6753, "訊息停留時間"},            // message time
    {6754, 6754, "訊息行數"},                // message lines
    {6756, 6756, "自動加蓋"},                // build on automatically
    {6757, 6757, "音樂音量"},                // music volume
    {6758, 6758, "音效音量"},                // effects volume
    {6759, 6759, "樂曲選擇"},                // music choice
    {6769, 6769, "暫停遊戲"},                // pause
    {6770, 6770, "關閉／打開快捷列"},        // hide or show the shortcut bar
    {6773, 6773, "確定"},                    // OK
    {6774, 6774, "離開"},                    // leave
    {6850, 6850, "人物查詢／排行榜切換鈕"},  // player or ranking view
    {6851, 6851, "持股明細"},                // holdings
    {6860, 6871, "選擇觀看角色"},            // choose the player to view
    {6910, 6910, "前進(空白鍵)"},            // go (space)
    {6920, 6920, "卡片道具(C)"},             // cards and tools
    {6921, 6921, "特技(K)"},                 // skills
    {6922, 6922, "股市(W)"},                 // stock market
    {6923, 6923, "送訊息畫面(T)"},           // messages
    {6930, 6930, "移動牌一(Del)"},           // move card one
    {6931, 6931, "移動牌二(End)"},           // move card two
    {6932, 6932, "移動牌三(PageDn)"},        // move card three
    {6950, 6950, "線上說明(H)"},             // help
    {6951, 6951, "系統設定(S)"},             // system settings
    {6952, 6952, "贈予(G)"},                 // gifts
    {6953, 6953, "查詢(F)"},                 // look up
    {6954, 6954, "公佈欄(X)"},               // bulletin board
    {7500, 7500, "加蓋房子"},                // build a floor
    {7501, 7501, "蓋連鎖店"},                // build a chain store
    {7502, 7502, "蓋遊樂場"},                // build a playground
    {7510, 7510, "確定"},                    // OK
    {7511, 7511, "離開"},                    // leave
    {7586, 7586, "離開"},                    // leave
    {7610, 7610, "離開"},                    // leave
    {7670, 7670, "延長坐牢時間"},            // longer in jail
    {7671, 7671, "提早出獄"},                // out of jail early
    {7672, 7672, "離開"},                    // leave
    {7720, 7720, "延長住院時間"},            // longer in hospital
    {7721, 7721, "提早出院"},                // out of hospital early
    {7722, 7722, "離開"},                    // leave
    {7800, 7800, "確定"},                    // OK
    {7860, 7860, "儲存檔案"},                // save
    {7861, 7861, "讀取檔案"},                // load
    {7862, 7862, "暫停遊戲"},                // pause
    {7863, 7863, "排行榜"},                  // ranking
    {7864, 7864, "地圖資訊／遊戲資訊"},      // map or game information
    {7865, 7865, "投降離開"},                // give up
    {7866, 7866, "切換至上一首 CD 曲目"},    // previous CD track
    {7867, 7867, "切換至下一首 CD 曲目"},    // next CD track
    {7868, 7868, "關閉"},                    // close
};

// Texts by the row or area a panel's hit test answers.
const char* const kStatusBarAreas[] = {"遊戲倒數時間",   "現金", "存款",     "狀態",
                                       "點數／庫存點數", "體力", "物價指數", "等級",
                                       "升級剩餘步數",   "隊友", "隊友"};
const char* const kAssetRows[] = {"總資產",   "現金",     "存款",   "保險期",
                                  "土地總數", "房屋層數", "連鎖店", "遊樂場"};
const char* const kStockTotals[] = {"總市值", "總成本"};
const char* const kRankingRows[] = {"總資產排名",     "現金排名",     "存款排名",     "點數排名",
                                    "股票總市值排名", "房屋層數排名", "路權收入排名", "股票績效排名",
                                    "陷害分數排名",   "等級排名"};
const char* const kPlayerDetailRows[] = {
    "狀態", "點數／庫存點數", "體力",   "物價指數", "等級",     "升級剩餘步數", "隊友",   "隊友",   "總資產",
    "現金", "存款",           "保險期", "土地總數", "房屋層數", "連鎖店",       "遊樂場", "總市值", "總成本"};
const char* const kLotteryPrize[] = {"獎額"};  // the prize

// One Big5 copy of every UTF-8 text of the tables, by its address.
const char* Big5Of(const char* utf8) {
  static std::map<const char*, std::string> converted;
  auto [place, inserted] = converted.try_emplace(utf8);
  if (inserted)
    place->second =
        platform::ConvertTextLossy(utf8, platform::Encoding::kUtf8, platform::Encoding::kBig5, "?");
  return place->second.c_str();
}

template <size_t N>
const char* FromRows(const sTooltipRow (&rows)[N], uint32_t id) {
  for (const sTooltipRow& row : rows) {
    if (id >= row.First && id <= row.Last) return Big5Of(row.Text);
  }
  return nullptr;
}

// The text of the hit test's row; none without a test or for -1.
template <size_t N>
const char* FromHitTest(int32_t (*hitTest)(), const char* const (&texts)[N]) {
  const int32_t row = hitTest ? hitTest() : -1;
  return row >= 0 && static_cast<size_t>(row) < N ? Big5Of(texts[row]) : nullptr;
}

const char* GameText(uint32_t id) {
  switch (id) {
    case 6040:
      return FromHitTest(gUiHooks.StatusBarHitTest, kStatusBarAreas);
    case 6190:
      return FromHitTest(gUiHooks.AssetsPageRowAtPointer, kAssetRows);
    case 6240:
      return FromHitTest(gUiHooks.StockPageRowAtPointer, kStockTotals);
    case 6898:
      return FromHitTest(gUiHooks.RankingRowAtPointer, kRankingRows);
    case 6899:
      return FromHitTest(gUiHooks.PlayerDetailRowAtPointer, kPlayerDetailRows);
    case 7049:
      return FromHitTest(gUiHooks.StockBoardTotalAtPointer, kStockTotals);
    case 7590:
      return FromHitTest(gUiHooks.LotteryPrizeAtPointer, kLotteryPrize);
    default:
      break;
  }
  if (id >= 6510 && id <= 6521)
    return gUiHooks.SeatPlayerName ? gUiHooks.SeatPlayerName(static_cast<int32_t>(id - 6510)) : nullptr;
  return FromRows(kGameTexts, id);
}

}  // namespace

const char* TooltipText(uint32_t controlId) {
  if (controlId >= 6000 && controlId <= 7999) return GameText(controlId);
  if (controlId < 10000 || controlId > 12499) return nullptr;
  if (controlId >= 12000 && controlId <= 12002)
    return CurrentTipBox() ? FromRows(kTipBoxTexts, controlId) : nullptr;
  if (controlId >= 12100 && controlId <= 12101)
    return CurrentQuestionBox() ? FromRows(kQuestionBoxTexts, controlId) : nullptr;
  return FromRows(kFrontTexts, controlId);
}

}  // namespace client
