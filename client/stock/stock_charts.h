// The market window's two charts: the daily chart of the last 100 closes and the intraday chart of the
// day's eight phases, each with its scale (divisor, base line and six axis labels in whole money units).
#pragma once

#include <array>
#include <cstdint>

namespace engine {
struct cPICDATA;
}

namespace client {

struct sChartScale {
  int32_t Divisor = 1;
  int32_t Base = 250;
  // From the bottom label up.
  std::array<int32_t, 6> Labels{};
};

inline constexpr int32_t kDailyChartWidth = 200, kIntradayChartWidth = 160, kChartHeight = 250;
inline constexpr int kChartPhases = 8;

// The daily scale by the highest close (and the lowest, above 5,000), the intraday one by the reference.
sChartScale DailyScale(int32_t highest, int32_t lowest);
sChartScale IntradayScale(int32_t reference);

// The closes, newest first, as a line stepping leftwards from the right edge, 2 pixels a day; a new
// picture (the caller frees it) or null.
engine::cPICDATA* DrawDailyChart(const int32_t* history, int32_t days, const sChartScale& scale);
// Picture k: the line from the reference through the phase prices 0 to k, 20 pixels a phase. False when a
// picture could not be made (those made are freed).
bool DrawIntradayCharts(int32_t reference, const int32_t* phasePrices, const sChartScale& scale,
                        std::array<engine::cPICDATA*, kChartPhases>* pictures);

}  // namespace client
