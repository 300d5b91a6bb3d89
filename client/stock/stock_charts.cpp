// The market window's charts.
#include "client/stock/stock_charts.h"

#include <memory>

#include "engine/display/page.h"
#include "engine/pictures/pic_data.h"

namespace client {

namespace {

// The line colour goes with FillRect's kLine argument, and the ground colour fills each chart page
// before drawing.
constexpr uint32_t kLineColour = 0xFFFFFF, kChartGround = 0x282018;
constexpr uint32_t kLine = 0x40;
// Eight phases of 20 pixels fill the 160-pixel intraday width exactly.
constexpr int32_t kPhaseWidth = 20;

// Builds six labels that start at lowest and rise by step. For example, Steps(10, 250, 0, 5) gives
// labels 0 to 25, and a price of 2500 at divisor 10 is 250 pixels above the base line, which is
// the top row.
sChartScale Steps(int32_t divisor, int32_t base, int32_t lowest, int32_t step) {
  sChartScale scale{divisor, base, {}};
  for (int32_t j = 0; j < 6; ++j) scale.Labels[static_cast<size_t>(j)] = lowest + j * step;
  return scale;
}

// Returns null when the offscreen page cannot be made; the unique_ptr frees the page once the
// picture has been captured from it.
std::unique_ptr<engine::cPAGE> ChartPage(int32_t width) {
  std::unique_ptr<engine::cPAGE> page(
      engine::cPAGE::CreateOffscreen(static_cast<uint32_t>(width), kChartHeight, 0, nullptr));
  if (page) page->FillRect(kChartGround, 0, 0, width, kChartHeight, 0, 0, nullptr);
  return page;
}

}  // namespace

sChartScale DailyScale(int32_t highest, int32_t lowest) {
  if (highest <= 500) return Steps(2, 250, 0, 1);
  if (highest <= 2500) return Steps(10, 250, 0, 5);
  if (highest <= 5000) return Steps(20, 250, 0, 10);
  // Above 5,000, the axis starts at the lowest close's ten-thousand. For lowest 15000 and highest
  // 32000, c = 1 and e = 60, so the divisor is 120, the base is 83 + 250 = 333 and the labels run
  // 100 to 400, which maps 10000 to the bottom row and 40000 to the top.
  const int32_t c = lowest / 10000;
  const int32_t e = (highest / 10000 - c + 1) * 20;
  return Steps(2 * e, c * 10000 / (2 * e) + 250, c * 100, e);
}

sChartScale IntradayScale(int32_t reference) {
  const int32_t r = reference;
  // The axis spans 80% to 120% of the reference. For 50000, the labels are 400 to 600 in steps of
  // 40, the divisor is 80 and the base is 750, so 40000 lands on the bottom row.
  if (r > 35000) {
    const double lowest = r * 0.0001 * 80;
    const double step = (r * 0.0001 * 120 - lowest) / 5;
    // The base line puts the lowest label at the bottom: lowest x 100 / divisor below the top + 250.
    sChartScale scale{
        static_cast<int32_t>(2 * step), static_cast<int32_t>(lowest * 100 / (2 * step)) + 250, {}};
    for (int32_t j = 0; j < 6; ++j)
      scale.Labels[static_cast<size_t>(j)] = static_cast<int32_t>(lowest + j * step);
    return scale;
  }
  if (r <= 400) return Steps(2, 250, 0, 1);
  if (r <= 2000) return Steps(10, 250, 0, 5);
  if (r <= 4000) return Steps(20, 250, 0, 10);
  if (r <= 6000) return Steps(20, 350, 20, 10);
  // A remainder of exactly 500 does not round up.
  const int32_t rounded = r / 1000 + (r % 1000 > 500 ? 1 : 0);
  return Steps(40, (5 * rounded + 25) * 5, (5 * rounded - 25) * 2, 20);
}

engine::cPICDATA* DrawDailyChart(const int32_t* history, int32_t days, const sChartScale& scale) {
  std::unique_ptr<engine::cPAGE> page = ChartPage(kDailyChartWidth);
  if (!page) return nullptr;
  const int32_t d = scale.Divisor;
  // Each close steps to the one before it; the oldest close has none.
  for (int32_t k = 0; k + 1 < days; ++k) {
    // Close k is drawn at 200 - 2k, so 100 closes use x from 200 down to 4. Each bar runs from
    // close k's pixel row to close k+1's row. With fewer than two days nothing is drawn, but the
    // empty ground is still captured.
    const int32_t x = kDailyChartWidth - 2 * k;
    page->FillRect(kLineColour, x, scale.Base - history[k] / d, -2, history[k] / d - history[k + 1] / d,
                   kLine, 0, nullptr);
  }
  return page->Capture(0, 0, kDailyChartWidth, kChartHeight, 0, nullptr);
}

bool DrawIntradayCharts(int32_t reference, const int32_t* phasePrices, const sChartScale& scale,
                        std::array<engine::cPICDATA*, kChartPhases>* pictures) {
  // Nulls first, so the failure path frees only pictures made in this call.
  pictures->fill(nullptr);
  std::unique_ptr<engine::cPAGE> page = ChartPage(kIntradayChartWidth);
  if (!page) return false;
  const int32_t d = scale.Divisor;
  int32_t from = reference;
  for (int k = 0; k < kChartPhases; ++k) {
    page->FillRect(kLineColour, kPhaseWidth * k, scale.Base - from / d, kPhaseWidth,
                   from / d - phasePrices[k] / d, kLine, 0, nullptr);
    // The next phase's segment starts where this one ended. The page is never cleared, so each
    // capture holds every segment drawn so far.
    from = phasePrices[k];
    engine::cPICDATA* picture = page->Capture(0, 0, kIntradayChartWidth, kChartHeight, 0, nullptr);
    if (!picture) {
      for (engine::cPICDATA*& made : *pictures) {
        if (made) engine::FreePicData(made);
        made = nullptr;
      }
      return false;
    }
    (*pictures)[static_cast<size_t>(k)] = picture;
  }
  return true;
}

}  // namespace client
