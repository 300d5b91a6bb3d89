// The Big5 texts of the results, the information windows and the board's information text, by name.
#pragma once

#include <cstdint>

namespace client {

enum class eInfoText {
  kCharacterInfo,  // "%s %d %d %d %d %d" name, team, level, cash, deposit, lots
  kOwnedLotInfo,   // "%s %s %s %d %d %d" lot, owner, state, land price, fine, building cost
  kFreeLotInfo,    // "%s %s %d %d %d" lot, state, land price, fine, building cost
  kEmptyLot,       // the lot states by level: 0 empty, 1-8 floors, 9 chain store, 10 amusement park
  kFloors1,
  kFloors2,
  kFloors3,
  kFloors4,
  kFloors5,
  kFloors6,
  kFloors7,
  kFloors8,
  kChainStore,
  kAmusementPark,
  kMiniMapHint,  // shown on the mini-map page while Shift is held
  kQuoteHeader,  // the stock quote board's column header
  kNotWinner,    // the statistics screen without a winning team
  kCount,
};

const char* InfoText(eInfoText text);
// The lot state text of a building level (0-10); "" outside.
const char* LotStateText(uint32_t level);

}  // namespace client
