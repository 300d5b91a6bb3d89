// The table of the system menu's and options panel's texts, converted to Big5 once.
#include "client/hud/system_texts.h"

#include "client/core/big5_texts.h"

namespace client {

namespace {

constexpr size_t kTexts = static_cast<size_t>(eSystemText::kCount);

constexpr const char* kUtf8Texts[kTexts] = {
    "地圖名稱 :",    // map name
    "地圖主題 :",    // map theme
    "地圖大小 :",    // map size
    "道路格數 :",    // road cells
    "土地格數 :",    // lot cells
    "人數限制 :",    // player limit
    "遊戲型態 :",    // game type
    "起始資金 :",    // starting cash
    "起始點數 :",    // starting points
    "進行方式 :",    // way of moving
    "遊戲時間 :",    // game time
    "勝利條件 :",    // victory condition
    "遊戲難度 :",    // difficulty
    "凍結時間 :",    // freeze time
    "新聞資料庫 :",  // news database
    "%d X %d ",      // width X height
    "%d 元",         // %d dollars
    "%d 點",         // %d points
    "%d 秒",         // %d seconds
    "經營型",        // business
    "激戰型",        // battle
    "步行",          // on foot
    "機車",          // motorbike
    "汽車",          // car
    "15 分鐘",       // 15 minutes
    "30 分鐘",        "45 分鐘",          "60 分鐘",          "90 分鐘",
    "120 分鐘",       "180 分鐘",
    "無限制",        // unlimited
    "鴻運莊",        // the richest
    "土地狂",        // land mad
    "股票痴",        // stock fool
    "飛毛腿%d級",    // runner of level %d
    "無敵王",        // invincible king
    "常勝軍",        // ever-victorious
    "搗蛋鬼",        // prankster
    "迷宮通%d次",    // maze master, %d times
    "簡單",          // easy
    "普通",          // normal
    "困難",          // hard
    "阿豪的主題曲",  // the theme songs of the characters
    "侯公子的主題曲", "雪的主題曲",       "珠寶太太的主題曲", "老樵夫的主題曲",
    "菲菲的主題曲",   "松田一刀的主題曲", "蘿莎琳的主題曲",   "嘟嘟的主題曲",
    "陳小萍的主題曲", "機械巨漢的主題曲", "銀寶寶的主題曲",   "影武丸的主題曲",
    "王大媽的主題曲", "黑斗篷的主題曲",   "林曉雯的主題曲",   "葛教授的主題曲",
    "鐵探長的主題曲",
    "沒有播放",  // nothing playing
};

}  // namespace

const char* SystemText(eSystemText text) {
  static const cBig5Texts<kTexts> texts(kUtf8Texts);
  return texts[static_cast<size_t>(text)];
}

}  // namespace client
