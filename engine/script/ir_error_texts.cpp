// The script machine's error texts and the layout of its error report, made Big5 once.
#include <array>
#include <string>

#include "engine/script/ir_machine.h"
#include "platform/text_encoding.h"

namespace engine {
namespace {

// Indexed by error number; the title and formats follow the last error.
constexpr const char* kUtf8Texts[] = {
    "程式必須繼續執行。",
    "檔案載入失敗。",
    "主執行檔設定或使用時機錯誤。",
    "除法錯誤，被除數為 0。",
    "無法轉換 結構運算子 變成 數值型態資料。",
    "無法轉換 結構運算子 變成 數值位址型態資料。",
    "無法轉換 結構運算子 變成 字串型態資料。",
    "無法轉換 結構運算子 變成 字串位址型態資料。",
    "無法轉換 結構運算子 變成 標記型態資料。",
    "無法轉換 結構運算子 變成 標記位址型態資料。",
    "結構運算必須使用結構運算子。",
    "結構運算超出結構建立最大數量。",
    "無法轉換 標記型態或標記位址型態 變成 數值型態資料。",
    "無法轉換 標記型態或標記位址型態 變成 數值位址型態 資料。",
    "無法轉換 標記型態或標記位址型態 變成 字串型態 資料。",
    "無法轉換 標記型態或標記位址型態 變成 字串位址型態 資料。",
    "無法轉換 數值型態或數值位址型態 變成 標記型態 資料。",
    "無法轉換 字串型態或字串位址型態 變成 標記型態 資料。",
    "無法轉換 數值型態或數值位址型態 變成 標記型態 資料。",
    "無法轉換 字串型態或字串位址型態 變成 標記型態 資料。",
    "無法轉換 立即數值型態 變成 數值位址型態 資料。",
    "無法轉換 立即標記型態 變成 標記位址型態 資料。",
    "內部程式運作必須使用內部標記不可使用外部標記。",
    "位址運算不能使用 立即數值型態 取出位址資料。",
    "位址運算不能使用 立即標記型態 取出位址資料。",
    "位址設定運算不能使用 非位址型態變數 作設定。",
    "位址設定運算不能使用 立即結構運算子 作設定。",
    "位址結構設定運算要使用相同之型態。",
    "位址設定運算要使用互相配合之型態。",
    "呼叫副程式之結構運算子轉換錯誤。",
    "外部呼叫副程式之不可以使用結構運算子",
    "呼叫副程式之引數數量錯誤",
    "程式設計師尚未支援此指令",
    "SetCodePause 和 Resume 使用錯誤",
    "SetCodeCall 執行不可使用 .IOKSWAP 或 .IOKCALL 程式轉換",
    ".CALL 可能沒有使用 .RET 對應，造成呼叫層數過高",
    "程式發展設定錯誤，可以 '重試' 繼續執行程式",
    // Our own: the program reached outside its code, data, stack or texts (program out of range).
    "程式存取超出範圍。",
    // Our own: the program ran too long without yielding and was stopped.
    "程式執行過久，已停止。",
    // Our own: a native named an object that does not exist (object missing).
    "程式使用的物件不存在。",
    "ＩＲ執行發生錯誤",
    "錯誤內容 : %s\n%s",
    "堆疊位置 : 0x%.4X\nＩＰ內容 : 0x%.2X %.2X %.2X %.2X %.2X %.2X\nＩＰ位置 : 0x%.8X\n",
};
constexpr int kTitle = kIrLastError + 1;
static_assert(sizeof kUtf8Texts / sizeof kUtf8Texts[0] == kTitle + 3);

const std::string& Big5Text(int index) {
  static const auto texts = [] {
    std::array<std::string, kTitle + 3> big5;
    for (int i = 0; i < kTitle + 3; ++i) {
      big5[i] = platform::ConvertTextLossy(kUtf8Texts[i], platform::Encoding::kUtf8,
                                           platform::Encoding::kBig5, "?");
    }
    return big5;
  }();
  return texts[index];
}

}  // namespace

const char* IrErrorText(int number) {
  return number >= 0 && number <= kIrLastError ? Big5Text(number).c_str() : nullptr;
}
const char* IrReportTitle() {
  return Big5Text(kTitle).c_str();
}
const char* IrReportFormat() {
  return Big5Text(kTitle + 1).c_str();
}
const char* IrReportDetails() {
  return Big5Text(kTitle + 2).c_str();
}

}  // namespace engine
