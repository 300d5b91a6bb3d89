// The play message table and the play dialogs' text styles.
#include "client/dialogs/play_messages.h"

#include "client/core/big5_texts.h"
#include "client/core/startup_banks.h"
#include "client/ui/popup_note.h"
#include "engine/display/text_style.h"

namespace client {

namespace {

// The position in this table is the message number. Entries with %s are returned unformatted, so
// formatting is left to the caller.
constexpr const char* kUtf8Messages[kPlayMessages] = {
    "使用時機不正確，前方沒有可作用的玩家。",
    "使用時機不正確！",
    "你現在不能進入股市！",
    "後面有特殊物品，無法放置！",
    "已經沒有多餘欄位存放該物品！",
    "後面沒路，無法放置！",
    "後面有神明，無法放置！",
    "後面是特殊地點，無法放置！",
    "後面有其他玩家，無法放置！",
    "現在不能使用卡片道具！",
    "現在不能使用特技！",
    "發生新聞事件！",
    "無法放置！",
    "該欄位沒有卡片！",
    "該欄位沒有道具！",
    "使用時機不正確，此棟建築物拍賣中。",
    "使用時機不正確，此棟建築物贈與中。",
    "使用時機不正確，此處沒有可作用的建築物。",
    "請選擇搶奪物品",
    "使用時機不正確，對方沒有物品可供搶奪。",
    "休市中",
    "手腳太慢了，股票被買走了。",
    "專心玩，不要亂按。",
    "範圍內沒有可作用的玩家。",
    "使用時機不正確，此棟建築物屬於你自己的。",
    "使用時機不正確，此棟建築物不可加蓋。",
    "你已無法再新增拍賣物。",
    "%s詐欺，現金不足還想買土地，被判坐牢３天。",
    "%s詐欺，點數不足還想買物品，被判坐牢３天。",
    "前方沒有通道。",
    "點數不足，該特技無法使用。",
    "體力不足，該特技無法使用。",
    "等級不足，尚未學會該特技。",
    "此特技在本地圖預設為無法使用。",
    "此地圖預設為無法使用股市系統。",
    "使用時機不正確，此處屬於盟友的的房子。",
    "股市開市囉！",
    "此道具已損失！",
    "此卡片已損失！",
    "體力已不足！",
    "點數已不足！",
    "%s 獲得工程車",
    "%s 無敵",
    "%s 漂浮",
    "%s 變成路霸",
    "%s 失蹤",
    "%s 住院",
    "%s 坐牢",
    "%s 昏迷",
    "%s 夢遊",
    "%s 冰凍",
    "%s 變成流氓",
    "%s 隱形",
    "保險公司幫你給付所有損失",
    "搶劫特技中斷，搶劫條件不足。",
    "%s 延長工程車狀態",
    "%s 延長無敵狀態",
    "%s 延長漂浮狀態",
    "%s 延長路霸狀態",
    "%s 延長失蹤狀態",
    "%s 延長住院狀態",
    "%s 延長坐牢狀態",
    "%s 延長昏迷狀態",
    "%s 延長夢遊狀態",
    "%s 延長冰凍狀態",
    "%s 延長流氓狀態",
    "%s 延長隱形狀態",
    "競標物已被拆除",
    "地圖資訊不完整，無法使用該地圖進行遊戲。",
    "在單行道上",
    "～ You are not the winner ～",
    "%s 收到你的好意囉！",
};

constexpr uint32_t kPlayMessageFrame = 1;
constexpr int32_t kPlainStyle = 2;
constexpr int32_t kTwoColourStyles[] = {6, 38};

}  // namespace

const char* PlayMessageText(int32_t message) {
  // Negative numbers give an empty string. ShowPlayMessage checks both bounds before it calls
  // this.
  static const cBig5Texts<kPlayMessages> texts(kUtf8Messages);
  return message < 0 ? "" : texts[static_cast<size_t>(message)];
}

void ShowPlayMessage(int32_t message) {
  if (message < 0 || message >= kPlayMessages) return;
  ShowPopupNote(gShareBank, PlayMessageText(message), kPlayMessageFrame, 0);
}

void InitPlainTextStyle(engine::sTextStyle* style, int32_t height, int32_t width, uint32_t colour) {
  *style = {};
  style->CellWidth = width;
  style->CellHeight = height;
  style->StyleCode = kPlainStyle;
  style->Color2 = static_cast<int32_t>(colour);
}

void InitTwoColourTextStyle(engine::sTextStyle* style, int32_t height, int32_t width, uint32_t colour,
                            uint32_t secondColour, int32_t mode) {
  *style = {};
  style->CellWidth = width;
  style->CellHeight = height;
  // Mode 0 selects style code 6 and mode 1 selects 38. Other modes keep the default code. The
  // first colour goes into Color3 and the second into Color2; the magic-house hover style passes
  // white as the second colour.
  if (mode == 0 || mode == 1) style->StyleCode = kTwoColourStyles[mode];
  style->Color3 = static_cast<int32_t>(colour);
  style->Color2 = static_cast<int32_t>(secondColour);
}

}  // namespace client
