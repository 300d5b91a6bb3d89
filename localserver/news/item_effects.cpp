// Effects on board items (a loose item is cleared away) and on special items (a treasure group opens or
// closes).
#include <cstdint>

#include "localserver/board/board_items.h"
#include "localserver/news/effect_codes.h"
#include "localserver/news/effect_engine.h"
#include "localserver/world/board_list_objects.h"

namespace localserver {

void ApplyItemEffect(const sNewsItem& item, cITEM* boardItem, int32_t) {
  if (item.Subject != kSubjectItems || !boardItem || !IsLooseItem(*boardItem)) return;
  RemoveFromBoard(boardItem);
}

void ApplySpecialItemEffect(const sNewsItem& item, const cSPEITEM&, int32_t cause) {
  if (item.Subject != kSubjectSpecialItems || (item.Amount != 0 && item.Amount != 1)) return;
  SetTreasureGroupOpen(item.SelectorParam, item.Amount);
  SendEffectTransaction(0, 'G', static_cast<uint8_t>(item.Amount), item.SelectorParam, cause);
}

}  // namespace localserver
