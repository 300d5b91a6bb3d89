// The popups' own texts, converted to Big5 once.
#include "client/ui/ui_texts.h"

#include <array>
#include <string>

#include "platform/text_encoding.h"

namespace client {
namespace {

constexpr size_t kTexts = static_cast<size_t>(UiTextId::kCount);

constexpr const char* kUtf8Texts[kTexts] = {
    "下次仍秀出提示",  // show tips again next time
};

}  // namespace

const char* UiText(UiTextId text) {
  static const auto texts = [] {
    std::array<std::string, kTexts> big5;
    for (size_t i = 0; i < kTexts; ++i)
      big5[i] = platform::ConvertTextLossy(kUtf8Texts[i], platform::Encoding::kUtf8,
                                           platform::Encoding::kBig5, "?");
    return big5;
  }();
  const auto index = static_cast<size_t>(text);
  return index < kTexts ? texts[index].c_str() : "";
}

}  // namespace client
