// The entries of the information windows, the stock quote board and the statistics screen in the interface
// and bulletin banks, and of the news page's animations in the interface and extern banks.
#pragma once

#include <cstdint>

namespace client {

namespace info_pictures {

inline constexpr uint32_t kTabsEntry = 2, kQuoteBoardEntry = 9, kMarkersEntry = 32, kNewsPicturesEntry = 43;
// The news animations: loop 3 x (5 x kind + group) + 108 and intro + 109, kinds 0-1 and groups 0-4.
inline constexpr uint32_t kFirstNewsAnimation = 108;
// The expansion edition's, in the extern bank: loop 3 x (5 x kind + group) + 17 and intro + 18, kinds 0-7.
inline constexpr uint32_t kFirstExpansionNewsAnimation = 17;
// The statistics screen's, in the bulletin bank.
inline constexpr uint32_t kStatisticsEntry = 10;

}  // namespace info_pictures

}  // namespace client
