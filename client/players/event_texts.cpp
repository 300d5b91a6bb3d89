// The table of the money, lot, god and notice events' texts, converted to Big5 once.
#include "client/players/event_texts.h"

#include <iterator>

#include "client/core/big5_texts.h"

namespace client {

namespace {

constexpr size_t kTexts = static_cast<size_t>(eEventText::kCount);

constexpr const char* kUtf8Texts[] = {
    "得到陷害獎金 %d 元！",                // received a framing bonus of %d!
    "得到點數 10 點！",                    // received 10 points!
    "得到點數 30 點！",                    // received 30 points!
    "得到點數 50 點！",                    // received 50 points!
    "財神顯靈\n不需要付過路費。",          // the wealth god appears: no fine to pay
    "衰神顯靈\n無法購地建設。",            // the misfortune god appears: no buying or building
    "現金不足無法購地或加蓋！",            // not enough cash to buy or add a floor!
    "現金不足無法對這棟房子改建或加蓋！",  // not enough cash to rebuild or add a floor!
    "因為你已不在該處，\n所以你的加蓋或是改建請求失效！",  // you left: the building request lapsed!
    "嘿！你慢了一步！\n離開該處就不可以拆除房子了！",      // too late: no demolition once you left!
    "屋主狀態異常中不用付費！",                            // the owner cannot collect: nothing to pay!
    "此屋查封中不需付費！",                                // the house is sealed: nothing to pay!
    "踩到 %s\n所屬的 %s，\n罰金 %s 元！",                  // on %s's %s: a fine of %s!
    "窮神顯靈，屋主財神附身，罰金加4倍，踩到 %s 所屬的 %s，\n罰金 %s 元！",         // both gods: four times
    "窮神顯靈，罰金加倍，\n踩到 %s\n所屬的 %s，\n罰金 %s 元！",                     // poverty: doubled
    "屋主財神附身罰金加倍\n踩到 %s\n所屬的 %s，\n罰金 %s 元！",                     // owner's wealth: doubled
    "踩到 %s\n所屬的 %s，\n罰點數 %s 點！",                                         // on %s's %s: %s points
    "窮神顯靈，屋主財神附身，罰點數加4倍，\n踩到 %s\n所屬的 %s，\n罰點數 %s 點！",  // both gods
    "窮神顯靈，罰點數加倍，\n踩到 %s\n所屬的 %s，\n罰點數 %s 點！",                 // poverty
    "屋主財神附身罰點數加倍\n踩到 %s\n所屬的 %s，\n罰點 %s 點！",                   // owner's wealth
    "耍流氓，得到 %d 元。",                                                         // hooligan: took %d
    "流氓勒索，失去 %d 元。",             // extorted by a hooligan: lost %d
    "耍流氓，得到點數 %d 點。",           // hooligan: took %d points
    "流氓勒索，失去點數 %d 點。",         // extorted by a hooligan: lost %d points
    "升級",                               // level up
    "特技 %s 覺醒！",                     // skill %s awakens!
    "天使顯靈\n房子加蓋一層。",           // the angel appears: one floor more
    "惡魔顯靈\n房子拆除一層。",           // the demon appears: one floor less
    "土地公顯靈\n強佔土地。",             // the land god appears: the lot is seized
    "福神顯靈\n房屋加蓋一層。",           // the luck god appears: one floor more
    "工程車作用\n房子拆除一層。",         // the engineering truck: one floor less
    "%s 使用 工程車，拆除 %s。",          // %s uses the engineering truck on %s
    "%s 使用 工程車，拆除 %s 所屬 %s。",  // %s uses the engineering truck on %s's %s
    "領取點數 %d 點！",                   // claimed %d points!
    "同盟狀態解除！",                     // the alliance ends!
    "%s 玩家已斷線！",                    // player %s is disconnected!
    "%s 處於特殊狀態中無法購買房子！",    // %s cannot buy a house in this condition!
    "欄位已滿，無法獲得寶箱內的卡片。",   // slots full: the chest's card is lost
    "欄位已滿，無法獲得寶箱內的道具。",   // slots full: the chest's tool is lost
    "踩到寶箱，獲得道具 %s。",            // a treasure chest: tool %s
    "踩到寶箱，獲得卡片 %s。",            // a treasure chest: card %s
    "財神附身\n現金增加 1/10。",          // the wealth god: a tenth more cash
    "福神附身\n得到點數 100 點。",        // the luck god: 100 points
    "窮神附身\n現金減少 1/10。",          // the poverty god: a tenth less cash
    "衰神附身\n卡片道具減少一半。",       // the misfortune god: half the cards and tools lost
    "銘謝惠顧，沒有獲得任何物品",         // thank you: nothing this time
    "欄位已滿，無法獲得物品",             // slots full: nothing received
    "獲得 %s ！",                         // received %s!
    "踩到神明狗，%s 住院。",              // the god dog bit %s: to hospital
    "%s 使用 咬人狗，%s 住院。",          // %s's biting dog: %s to hospital
};
static_assert(std::size(kUtf8Texts) == kTexts, "one text per name");

}  // namespace

const char* EventText(eEventText text) {
  static const cBig5Texts<kTexts> texts(kUtf8Texts);
  return texts[static_cast<size_t>(text)];
}

}  // namespace client
