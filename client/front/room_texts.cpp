// The tables of the waiting rooms' texts and of the characters' names, converted to Big5 once.
#include "client/front/room_texts.h"

#include "client/core/big5_texts.h"

namespace client {
namespace {

constexpr size_t kTexts = static_cast<size_t>(eRoomText::kCount);

constexpr const char* kUtf8Texts[kTexts] = {
    "No Player",
    "地圖名稱 :",          // map name
    "地圖主題 :",          // map theme
    "地圖大小 :",          // map size
    "道路格數 :",          // road cells
    "土地格數 :",          // land cells
    "人數限制 :",          // player limit
    "您已被踢出該隊伍！",  // you have been kicked out of the team
    "您已被踢出該遊戲！",  // you have been kicked out of the game
};

constexpr const char* kUtf8Names[kCharacterNames] = {
    "阿豪",   "侯公子",   "雪",     "珠寶太太", "老樵夫", "菲菲",   "松田一刀", "蘿莎琳", "嘟嘟",
    "陳小萍", "機械巨漢", "銀寶寶", "影武丸",   "王大媽", "黑斗篷", "林曉雯",   "葛教授", "鐵探長",
};

}  // namespace

const char* RoomText(eRoomText text) {
  static const cBig5Texts<kTexts> texts(kUtf8Texts);
  return texts[static_cast<size_t>(text)];
}

const char* CharacterName(int character) {
  static const cBig5Texts<kCharacterNames> names(kUtf8Names);
  return character >= 0 ? names[static_cast<size_t>(character)] : "";
}

}  // namespace client
