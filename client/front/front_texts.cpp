// The table of the front end's texts, converted to Big5 once.
#include "client/front/front_texts.h"

#include "client/core/big5_texts.h"

namespace client {
namespace {

constexpr size_t kTexts = static_cast<size_t>(eFrontText::kCount);

// The bad-name text is drawn as a format: "%%" shows one "%".
constexpr const char* kUtf8Texts[kTexts] = {
    "請選擇連線方式",                                            // choose how to connect
    "檢查伺服器連線狀況中，請稍待…",                             // checking the servers, please wait
    "無法登錄網路，請檢查您的電腦是否能連接網路！",              // no network: check your connection
    "請選擇登錄的帳號",                                          // choose the account to log in with
    "輸入帳號",                                                  // type the account
    "帳號登錄請勿使用 ~!@#$%%^&*()-+=|{},.<> 等特殊符號！ ",     // no special signs in an account name
    "帳號資料檔已損壞，無法讀取！",                              // the account file is damaged
    "清除單人遊戲過關記錄",                                      // clear the single-player records
    "這將會清除您先前所有遊戲的過關記錄，您確定要清除記錄嗎？",  // this clears every record: sure?
    "已清除了遊戲的記錄！",                                      // the records have been cleared
    "您的顯示卡無法支援 640x480 的遊戲模式！",                   // the display cannot show 640x480
    "您的顯示卡無法支援 800x600 的遊戲模式！",                   // ... 800x600
    "您的顯示卡無法支援 1024x768 的遊戲模式！",                  // ... 1024x768
    "任務資料檔已損壞，無法讀取！",                              // the mission file is damaged
};

}  // namespace

const char* FrontText(eFrontText text) {
  static const cBig5Texts<kTexts> texts(kUtf8Texts);
  return texts[static_cast<size_t>(text)];
}

}  // namespace client
