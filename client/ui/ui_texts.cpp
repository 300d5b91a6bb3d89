// The popups' own texts, converted to Big5 once.
#include "client/ui/ui_texts.h"

#include "client/core/big5_texts.h"

namespace client {
namespace {

constexpr size_t kTexts = static_cast<size_t>(UiTextId::kCount);

constexpr const char* kUtf8Texts[kTexts] = {
    "下次仍秀出提示",  // show tips again next time
};

}  // namespace

const char* UiText(UiTextId text) {
  static const cBig5Texts<kTexts> texts(kUtf8Texts);
  return texts[static_cast<size_t>(text)];
}

}  // namespace client
