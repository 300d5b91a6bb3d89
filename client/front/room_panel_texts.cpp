// The tables of the room panels' texts, converted to Big5 once.
#include "client/front/room_panel_texts.h"

#include "client/core/big5_texts.h"

namespace client {
namespace {

constexpr size_t kTexts = static_cast<size_t>(ePanelText::kCount);

constexpr const char* kUtf8Texts[kTexts] = {
    "踢出遊戲",                                  // kick out of the game
    "電腦對手",                                  // computer player
    "關閉欄位",                                  // close the seat
    "清除欄位",                                  // clear the seat
    "打開欄位",                                  // open the seat
    "踢出隊伍",                                  // kick out of the team
    "遊戲型態 :",                                // game type
    "起始資金 :",                                // starting cash
    "起始點數 :",                                // starting points
    "進行方式 :",                                // travel mode
    "遊戲時間 :",                                // game time
    "勝利條件 :",                                // victory condition
    "遊戲難度 :",                                // difficulty
    "凍結時間 :",                                // freeze time
    "新聞資料庫 :",                              // news database
    "%d 元",                                     // dollars
    "%d 點",                                     // points
    "%d 秒",                                     // seconds
    "%d 級",                                     // level
    "%d 次",                                     // times
    "飛毛腿%d級",                                // speedster, level
    "迷宮通%d次",                                // maze runner, times
    "開始遊戲",                                  // start the game
    "回上一個畫面",                              // back to the previous screen
    "地圖資訊不完整，無法使用該地圖進行遊戲。",  // the map's information is incomplete: it cannot be played
};

// Game types, travel modes, game times, victory conditions and difficulties, one after the other.
constexpr size_t kNames = kGameTypes + kTravelModes + kGameTimes + kVictoryConditions + kDifficulties;
constexpr const char* kUtf8Names[kNames] = {
    "經營型",  "激戰型",            // business, battle
    "步行",    "機車",     "汽車",  // on foot, motorbike, car
    "15 分鐘", "30 分鐘",  "45 分鐘",  "60 分鐘",
    "90 分鐘", "120 分鐘", "180 分鐘", "無限制",  // minutes; none
    "鴻運莊",  "土地狂",   "股票痴",   "飛毛腿",
    "無敵王",  "常勝軍",   "搗蛋鬼",   "迷宮通",  // the victory conditions
    "簡單",    "普通",     "困難",                // easy, normal, hard
};

const char* Name(size_t first, int32_t count, int32_t value) {
  static const cBig5Texts<kNames> names(kUtf8Names);
  return value >= 0 && value < count ? names[first + static_cast<size_t>(value)] : "";
}

}  // namespace

const char* PanelText(ePanelText text) {
  static const cBig5Texts<kTexts> texts(kUtf8Texts);
  return texts[static_cast<size_t>(text)];
}

const char* GameTypeName(int32_t value) {
  return Name(0, kGameTypes, value);
}
const char* TravelModeName(int32_t value) {
  return Name(kGameTypes, kTravelModes, value);
}
const char* GameTimeName(int32_t value) {
  return Name(kGameTypes + kTravelModes, kGameTimes, value);
}
const char* VictoryName(int32_t value) {
  return Name(kGameTypes + kTravelModes + kGameTimes, kVictoryConditions, value);
}
const char* DifficultyName(int32_t value) {
  return Name(kGameTypes + kTravelModes + kGameTimes + kVictoryConditions, kDifficulties, value);
}

}  // namespace client
