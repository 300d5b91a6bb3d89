// The table of the skill, card and tool results' texts, converted to Big5 once.
#include "client/effects/item_result_texts.h"

#include <iterator>

#include "client/core/big5_texts.h"

namespace client {

namespace {

constexpr size_t kTexts = static_cast<size_t>(eItemResultText::kCount);

constexpr const char* kUtf8Texts[] = {
    "%s：%s",                                          // name: line
    "無人所屬",                                        // nobody's
    "%s使用特技加蓋，加蓋%s所屬%s路段。",              // %s added a floor to %s's %s
    "%s使用特技拆除，拆除%s所屬%s路段。",              // %s demolished %s's %s
    "%s使用特技強佔，強佔%s所屬%s路段。",              // %s seized %s's %s
    "%s使用暫停交易特技，目前%s股票無法買賣！",        // %s halted trading in %s
    "使用搶劫得到%s！",                                // robbery got %s
    "被人搶劫失去%s！",                                // robbed of %s
    "%s對%s使用特技搶劫。",                            // %s robbed %s
    "使用偷竊得到%d點數！",                            // theft got %d points
    "被人使用偷竊失去%d點數！",                        // %d points stolen
    "%s對%s使用特技偷竊。",                            // %s stole from %s
    "%s對%s使用特技綁架。",                            // %s kidnapped %s
    "%s使用特技路霸。",                                // %s became a road hog
    "%s對%s使用特技淨化。",                            // %s cleansed %s
    "%s使用特技漲價，炒作%s路段。",                    // %s raised prices on %s
    "你使用同盟特技，%s和你目前是同盟狀態！",          // you allied with %s
    "%s使用同盟特技，你目前和%s是同盟狀態！",          // %s allied with you
    "%s對%s使用特技同盟。",                            // %s allied with %s
    "%s使用特技查封%s路段。",                          // %s sealed %s
    "%s使用特技%s，%s昏迷。",                          // %s used %s, %s is stunned
    "%s對%s使用召喚特技。",                            // %s summoned on %s
    "%s對%s使用詛咒特技。",                            // %s cursed %s
    "%s使用特技無敵。",                                // %s became invincible
    "%s使用特技%s，%s冰凍。",                          // %s used %s, %s is frozen
    "%s使用特技請神。",                                // %s called a god
    "%s使用特技飛行。",                                // %s flew
    "%s使用特技隱形。",                                // %s became invisible
    "%s使用特技%s，%s夢遊。",                          // %s used %s, %s sleepwalks
    "%s使用特技聚集。",                                // %s gathered
    "%s使用特技震開。",                                // %s pushed away
    "%s使用天使卡，加蓋%s。",                          // %s used the angel card on %s
    "%s使用惡魔卡，拆除%s。",                          // %s used the devil card on %s
    "%s使用怪獸卡，拆除%s。",                          // %s used the monster card on %s
    "目前狀況無法使用<%s>特技！",                      // <%s> cannot be used now
    "%s身上已沒有任何卡片道具，無法搶劫！",            // %s has nothing to rob
    "你身上卡片道具欄位已滿，無法搶劫！",              // your slots are full
    "空間不足，無法使用聚集！",                        // no room to gather
    "所有建築物已加蓋至最高層，天使卡無效！",          // every building at the top: no angel card
    "所有建築物均已摧毀，惡魔卡無效！",                // every building destroyed: no devil card
    "建築物已不存在，怪獸卡失效！",                    // the building is gone: no monster card
    "目前狀況無法使用<%s>卡片！",                      // card <%s> cannot be used now
    "%s使用均富卡，\n金錢變為 %s 元！",                // %s's equal-wealth card: your cash is %s
    "%s使用均富卡，所有玩家現金平分。",                // %s shared all cash equally
    "%s使用分贓卡，\n金錢變為 %s 元！",                // %s's split card: your cash is %s
    "%s使用分贓卡，與%s對分現金。",                    // %s split cash with %s
    "%s使用購地卡，購買%s所屬%s。",                    // %s bought %s's %s
    "%s使用換地卡，置換%s所屬%s。",                    // %s exchanged %s's %s
    "%s使用拍賣卡，拍賣%s所屬%s。",                    // %s auctioned %s's %s
    "%s對你使用轉向卡！",                              // %s turned you round
    "%s對%s使用轉向卡。",                              // %s turned %s round
    "%s對你使用停留卡，\n你手上的牌全部換成零步牌！",  // your cards became 0 steps
    "%s對你使用龜速卡，\n你手上的牌全部換成一步牌！",  // your cards became 1 step
    "%s對你使用暴走卡，\n你手上的牌全部換成九步牌！",  // your cards became 9 steps
    "%s對%s使用停留卡。",                              // stay card
    "%s對%s使用龜速卡。",                              // slow card
    "%s對%s使用暴走卡。",                              // rush card
    "%s對%s使用路霸卡。",                              // road hog card
    "%s對%s使用流氓卡。",                              // hooligan card
    "使用搶奪卡，\n得到%s！",                          // snatched %s
    "被人使用搶奪卡，\n失去%s！",                      // %s snatched from you
    "%s對%s使用搶奪卡。",                              // snatch card
    "%s使用夢遊卡。",                                  // sleepwalk card
    "%s使用陷害卡讓你坐牢！",                          // %s framed you into jail
    "%s對%s使用陷害卡。",                              // frame-up card
    "%s使用紅卡，%s股票大漲！",                        // red card: %s soars
    "%s使用黑卡，%s股票大跌！",                        // black card: %s plunges
    "%s使用查稅卡，\n你扣除稅金 %s 元！",              // tax card: you paid %s
    "%s對%s使用查稅卡。",                              // tax card
    "%s使用漲價卡，炒作%s。",                          // price card
    "%s使用查封卡，查封%s。",                          // seal card
    "你使用同盟卡，%s和你目前是同盟狀態！",            // you allied with %s
    "%s使用同盟卡，你目前和%s是同盟狀態！",            // %s allied with you
    "%s對%s使用同盟卡。",                              // alliance card
};
static_assert(std::size(kUtf8Texts) == kTexts, "one text per eItemResultText");

}  // namespace

const char* ItemResultText(eItemResultText text) {
  static const cBig5Texts<kTexts> texts(kUtf8Texts);
  return texts[static_cast<size_t>(text)];
}

}  // namespace client
