// The Internet login screens' texts.
#include "client/front/internet_login_texts.h"

#include "client/core/big5_texts.h"

namespace client {
namespace {

// Texts drawn through RenderText are format strings ("%%" is one percent sign).
constexpr const char* kTexts[] = {
    "檢查伺服器連線狀況中，請稍待…",
    "請選擇欲登入的伺服器",
    "%s : %d 人",
    "建立新連線",
    "連線中，請稍待…",
    "您沒有選擇登錄的伺服器！",
    "您沒有輸入您的帳號 ！",
    "您沒有輸入您的密碼！",
    "Interner 帳號登錄請勿使用 ~!@#$%%^&*()-+=|{},.<> 等特殊符號及全型中文字！ ",
    "密碼使用 ~!@#$%%^&*()-+=|{},.<> 等特殊符號或全型符號，請重新輸入！",
    "Interner ID 登錄密碼及確認密碼輸入不一致，請重新輸入。",
    "無法連接至指定的伺服器！",
    "輸入的密碼不正確或無該帳號資料！無法登入伺服器！",
    "地圖資訊下載中，請稍待…",
    "帳號比較中，請稍待…",
    "新帳號註冊成功！",
    "該帳號已有人使用，無法再次建立！",
    "該帳號已有人使用，無法重複登錄！",
    "您遊戲的版本與伺服器的版本不同，不允許加入伺服器！",
    "玩家中斷連線！",
    "輸入帳號",
    "輸入密碼",
    "確認密碼",
    "伺服器人數已滿，請稍後再登入！",
    "此位址一小時內建立的新帳號已達上限，請稍後再試！",
    "登入失敗次數過多，請等候十五分鐘後再試！",
};
// Keeps the table and eLoginText the same length, so a text added to one but not the other fails
// to compile.
static_assert(std::size(kTexts) == static_cast<size_t>(eLoginText::kCount));

}  // namespace

const char* LoginText(eLoginText text) {
  // Built on the first call and kept for the rest of the run; later calls only index it.
  static const cBig5Texts<std::size(kTexts)> texts(kTexts);
  // The enum value is the index, so text must be below kCount.
  return texts[static_cast<size_t>(text)];
}

}  // namespace client
