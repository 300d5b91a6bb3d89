// The table of the game events' texts, converted to Big5 once.
#include "client/play/game_event_texts.h"

#include <iterator>

#include "client/core/big5_texts.h"

namespace client {

namespace {

constexpr size_t kTexts = static_cast<size_t>(eGameEventText::kCount);

constexpr const char* kUtf8Texts[] = {
    "新聞訊息：%s",                   // news: %s
    "賣出%s\n%d張\n以%d.%02d元成交",  // sold %s, %d shares at %d.%02d
    "買入%s\n%d張\n以%d.%02d元成交",  // bought %s, %d shares at %d.%02d
    "手腳太慢了，股票被買走了。",     // too slow: the shares were bought
    "將%s踢出遊戲提案失敗！",         // the motion to kick %s out failed!
    "保險公司幫你給付所有損失",       // the insurer paid all your losses
    "股市開市囉！",                   // the stock market is open!
    "在 %s，%s 贈與一棟房子給你。",   // at %s, %s gives you a house.
    "%s 收到你的好意囉！",            // %s received your kindness!
    "%s 贈與 %s 給你",                // %s gives you %s
    "%s拍賣結果：%s\n以%d\n買入 %s",  // %s's auction: %s bought %s for %d
    "%s 獲得工程車",                  // %s gets a construction vehicle
    "%s 無敵",                        // %s is invincible
    "%s 漂浮",                        // %s floats
    "%s 變成路霸",                    // %s becomes a road hog
    "%s 失蹤",                        // %s goes missing
    "%s 住院",                        // %s is in hospital
    "%s 坐牢",                        // %s is in jail
    "%s 昏迷",                        // %s is in a coma
    "%s 夢遊",                        // %s sleepwalks
    "%s 冰凍",                        // %s is frozen
    "%s 變成流氓",                    // %s becomes a hooligan
    "%s 隱形",                        // %s is invisible
    "%s 延長工程車狀態",              // %s keeps the construction vehicle longer
    "%s 延長無敵狀態",                // %s stays invincible longer
    "%s 延長漂浮狀態",                // %s floats longer
    "%s 延長路霸狀態",                // %s stays a road hog longer
    "%s 延長失蹤狀態",                // %s stays missing longer
    "%s 延長住院狀態",                // %s stays in hospital longer
    "%s 延長坐牢狀態",                // %s stays in jail longer
    "%s 延長昏迷狀態",                // %s stays in a coma longer
    "%s 延長夢遊狀態",                // %s sleepwalks longer
    "%s 延長冰凍狀態",                // %s stays frozen longer
    "%s 延長流氓狀態",                // %s stays a hooligan longer
    "%s 延長隱形狀態",                // %s stays invisible longer
};
static_assert(std::size(kUtf8Texts) == kTexts);

}  // namespace

const char* GameEventText(eGameEventText text) {
  static const cBig5Texts<kTexts> texts(kUtf8Texts);
  return texts[static_cast<size_t>(text)];
}

}  // namespace client
