// The LAN texts, converted to Big5 once.
#include "client/net/lan_texts.h"

#include <cstddef>

#include "client/core/big5_texts.h"

namespace client {
namespace {

constexpr size_t kTexts = static_cast<size_t>(eLanText::kCount);

constexpr const char* kUtf8Texts[kTexts] = {
    "無法連接至指定的伺服器！",                                // cannot reach the server
    "連線中，請稍待…",                                         // connecting, please wait
    "遊戲版本和 server 版本不同，不允許開啟遊戲！",            // the server refused the game
    "該遊戲人數已至上限！\n無法加入遊戲！",                    // the game is full
    "您遊戲的版本與開啟遊戲玩家的版本不同，不允許加入遊戲！",  // another version
    "抱歉！您沒有該張地圖，\n無法加入遊戲！",                  // the map is missing
    "您的地圖與伺服器的地圖不同，不允許加入遊戲！",            // the map differs
    "遊戲列表",                                                // game list
    "玩家列表",                                                // player list
    "聊天室",                                                  // chat room
    "選擇地圖後按下 OK",                                       // choose a map, then OK
    "該地圖資訊不完全，\n無法使用該地圖來開啟遊戲！ ",         // the map is incomplete
    "地圖名稱 :\n  %s",
    "地圖主題 :\n  %s ",
    "地圖大小 : %d X %d",
    "道路格數 : %d",
    "土地格數 : %d",
    "人數限制 : %d",
};

}  // namespace

const char* LanText(eLanText text) {
  static const cBig5Texts<kTexts> texts(kUtf8Texts);
  return texts[static_cast<size_t>(text)];
}

}  // namespace client
