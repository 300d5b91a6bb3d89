// The Big5 texts of the results, the information windows and the board's information text.
#include "client/info/info_texts.h"

#include <cstddef>
#include <cstdint>

#include "client/core/big5_texts.h"

namespace client {

namespace {

// The number of eInfoText names before kCount; it sizes the table below and the converted store,
// and the static_assert ties the table to it.
constexpr size_t kTexts = static_cast<size_t>(eInfoText::kCount);
// Each entry's place must match its eInfoText name, since InfoText indexes this table by the
// name's value; moving an entry here or a name in the enum shows the wrong text.
constexpr const char* kUtf8Texts[] = {
    "姓　　名：%s\n隊　　別：%d\n等　　級：%d\n現　　金：%d\n存　　款：%d\n土地總數：%d",
    "地　　名：%s\n屋　　主：%s\n狀　　態：%s\n地　　價：%d\n罰　　金：%d\n加蓋成本：%d",
    "地　　名：%s\n屋　　主：無主\n狀　　態：%s\n地　　價：%d\n罰　　金：%d\n加蓋成本：%d",
    "空地",
    "房屋一層",
    "房屋二層",
    "房屋三層",
    "房屋四層",
    "房屋五層",
    "房屋六層",
    "房屋七層",
    "房屋八層",
    "連鎖店",
    "遊樂場",
    "請點選縮圖切換視野",
    "  股票名稱    成交價   漲跌價   委買張數 委賣張數 已持有數  平均成本",
    "° You are not the winner °",
};
static_assert(std::size(kUtf8Texts) == kTexts);

}  // namespace

const char* InfoText(eInfoText text) {
  // A function-local static, so the table is converted once, on the first call, and each later
  // call indexes that store.
  static const cBig5Texts<kTexts> texts(kUtf8Texts);
  return texts[static_cast<size_t>(text)];
}

const char* LotStateText(uint32_t level) {
  // Levels 0 to 10 map onto kEmptyLot to kAmusementPark: level 9 gives kEmptyLot + 9, kChainStore.
  // Level 11 would reach kMiniMapHint, so anything above 10 returns "".
  if (level > 10) return "";
  return InfoText(static_cast<eInfoText>(static_cast<uint32_t>(eInfoText::kEmptyLot) + level));
}

}  // namespace client
