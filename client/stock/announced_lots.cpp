// The lots a news item has already announced.
#include "client/stock/announced_lots.h"

namespace client {

std::array<int32_t, kAnnouncedLots> gAnnouncedLots = [] {
  std::array<int32_t, kAnnouncedLots> lots{};
  lots.fill(-1);
  return lots;
}();

void ResetAnnouncedLots() {
  gAnnouncedLots.fill(-1);
}

}  // namespace client
