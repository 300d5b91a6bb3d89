// The table of the player rules' and game actions' texts, converted to Big5 once.
#include "client/players/player_texts.h"

#include "client/core/big5_texts.h"

namespace client {

namespace {

constexpr size_t kTexts = static_cast<size_t>(ePlayerText::kCount);

constexpr const char* kUtf8Texts[kTexts] = {
    "獲得 %d 元保險理賠！",                       // received %d of insurance money!
    "救護車",                                     // ambulance
    "警車",                                       // police car
    "定時炸彈爆炸\n損失卡片 %s\n道具 %s",         // the time bomb went off, card %s and tool %s lost
    "定時炸彈爆炸\n損失卡片 %s",                  // the time bomb went off, card %s lost
    "定時炸彈爆炸\n損失道具 %s",                  // the time bomb went off, tool %s lost
    "恭喜您！\n得到樂透獎金 %s 元！",             // congratulations! you won %s in the lottery!
    "%s陷害你，坐牢時間增加一天！",               // %s framed you: one more day in jail!
    "%s保釋你出獄！",                             // %s bailed you out of jail!
    "%s陷害你，住院時間增加一天！",               // %s framed you: one more day in hospital!
    "%s幫你辦理出院手續！",                       // %s had you discharged from hospital!
    "%s踩到魔法屋，%s得到%s",                     // %s stepped on the magic house, %s receives %s
    "%s踩到魔法屋，%s改變人物方向！",             // %s stepped on the magic house, %s turns round!
    "%s踩到魔法屋，%s坐牢！",                     // %s stepped on the magic house, %s goes to jail!
    "%s已離開遊戲！",                             // %s has left the game!
    "%s：%s",                                     // name: line
    "最近的人",                                   // the nearest person
    "現金最多的人",                               // the one with the most cash
    "現金最少的人",                               // the one with the least cash
    "神明附身的人",                               // the one a god possesses
    "有車的人",                                   // the one with a vehicle
    "步行的人",                                   // the one on foot
    "最惡毒的人",                                 // the meanest one
    "最善良的人",                                 // the kindest one
    "等級最高的人",                               // the one of the highest level
    "等級最低的人",                               // the one of the lowest level
    "保留的人",                                   // reserved
    "惡魔效應，\n獲得卡片 %s。",                  // demon effect: card %s received
    "惡魔效應，\n獲得道具 %s 。",                 // demon effect: tool %s received
    "惡魔效應，\n獲得卡片 %s、\n    道具 %s 。",  // demon effect: card %s and tool %s received
    "惡魔效應，\n失去卡片 %s 。",                 // demon effect: card %s lost
    "惡魔效應，\n失去道具 %s 。",                 // demon effect: tool %s lost
    "惡魔效應，\n失去卡片 %s、\n    道具 %s。",   // demon effect: card %s and tool %s lost
    "%s 使用 建築工人，加蓋 %s。",                // %s used a building worker: a floor more on %s
    "%s 使用 建築工人，加蓋 %s 所屬 %s。",        // %s used a building worker: a floor more on %s's %s
    "%s 使用 機票。",                             // %s used an air ticket
    "%s 使用 隱形藥水，%s 隱形。",                // %s used an invisibility potion: %s is invisible
};

}  // namespace

const char* PlayerText(ePlayerText text) {
  static const cBig5Texts<kTexts> texts(kUtf8Texts);
  return texts[static_cast<size_t>(text)];
}

}  // namespace client
