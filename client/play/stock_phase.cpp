// The stock market's phase of the day.
#include "client/play/stock_phase.h"

namespace client {

uint8_t gStockPhase = 0;

}  // namespace client
