// The lots whose loss of owner a news item has already announced (game event 70), -1 for a free entry.
#pragma once

#include <array>
#include <cstdint>

namespace client {

constexpr int kAnnouncedLots = 200;
extern std::array<int32_t, kAnnouncedLots> gAnnouncedLots;

void ResetAnnouncedLots();

}  // namespace client
