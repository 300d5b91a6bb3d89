// The table of the saving and loading texts, converted to Big5 once.
#include "client/saves/save_texts.h"

#include "client/core/big5_texts.h"

namespace client {

namespace {

constexpr size_t kTexts = static_cast<size_t>(eSaveText::kCount);

constexpr const char* kUtf8Texts[kTexts] = {
    "目前有未處理的介面、無法存檔！",  // an interface is still open: cannot save!
    "存檔完畢！",                      // saved!
    "存檔資料已損壞，無法讀取！",      // the saved game is damaged and cannot be read!
    "存檔已損壞",                      // damaged save
};

}  // namespace

const char* SaveText(eSaveText text) {
  static const cBig5Texts<kTexts> texts(kUtf8Texts);
  return texts[static_cast<size_t>(text)];
}

}  // namespace client
