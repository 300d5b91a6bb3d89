// The table of the game events' texts, converted to Big5 once.
#include "client/play/game_event_texts.h"

#include <array>
#include <string>

#include "platform/text_encoding.h"

namespace client {

namespace {

constexpr size_t kTexts = static_cast<size_t>(eGameEventText::kCount);

constexpr const char* kUtf8Texts[kTexts] = {
    "新聞訊息：%s",                   // news: %s
    "賣出%s\n%d張\n以%d.%02d元成交",  // sold %s, %d shares at %d.%02d
    "買入%s\n%d張\n以%d.%02d元成交",  // bought %s, %d shares at %d.%02d
    "手腳太慢了，股票被買走了。",     // too slow: the shares were bought
    "將%s踢出遊戲提案失敗！",         // the motion to kick %s out failed!
    "保險公司幫你給付所有損失",       // the insurer paid all your losses
    "股市開市囉！",                   // the stock market is open!
};

}  // namespace

const char* GameEventText(eGameEventText text) {
  static const auto texts = [] {
    std::array<std::string, kTexts> big5;
    for (size_t i = 0; i < kTexts; ++i) {
      big5[i] = platform::ConvertTextLossy(kUtf8Texts[i], platform::Encoding::kUtf8,
                                           platform::Encoding::kBig5, "?");
    }
    return big5;
  }();
  return texts[static_cast<size_t>(text)].c_str();
}

}  // namespace client
