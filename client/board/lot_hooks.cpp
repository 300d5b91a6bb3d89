// The board lots' entries filled by the auction panels.
#include "client/board/lot_hooks.h"

namespace client {

sLotHooks gLotHooks;

std::array<sHookEntry, 1> HookEntries(const sLotHooks& hooks) {
  return {{{"CancelHouseAuctions", hooks.CancelHouseAuctions != nullptr}}};
}

}  // namespace client
