// The statistics screen: the general result with the winning team, and bar charts of the players' assets,
// stocks and real estate, each a ranking of the best twelve results.
#pragma once

#include <array>
#include <cstdint>

#include "client/core/info_pictures.h"
#include "client/players/money_text.h"
#include "engine/display/text_style.h"

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

struct sPlayerResult;
struct sTeamResult;

// The pictures of the screen (bulletin bank entry 10): the screen, the four tabs (then lit), leave (normal,
// pressed), the ten chart keys (then lit), the colour marks by colour, the general page's heading and the
// winning team's frame.
constexpr uint32_t kStatisticsEntry = info_pictures::kStatisticsEntry;
constexpr uint32_t kStatisticsScreenFrame = 0;
constexpr uint32_t kStatisticsTabFrames = 1;
constexpr uint32_t kStatisticsLeaveFrame = 9;
constexpr uint32_t kChartKeyFrames = 11;
constexpr uint32_t kColourMarkFrames = 31;
constexpr uint32_t kGeneralHeadingFrame = 43;
constexpr uint32_t kWinnerFrame = 44;

class cGameStatistics {
 public:
  static constexpr int kPages = 4;
  cGameStatistics() = default;
  ~cGameStatistics();
  cGameStatistics(const cGameStatistics&) = delete;
  cGameStatistics& operator=(const cGameStatistics&) = delete;

  // Page 0 general, 1 assets, 2 stocks, 3 real estate; a page already shown does nothing.
  void ShowPage(int32_t page);
  // Chart 0-3 of the page shown (none on the general page).
  void ShowChart(int32_t chart);
  // The frame's keys and clicks.
  void Run(engine::cTASK* task);

  engine::cTASK* Task = nullptr;
  int32_t Page = -1;
  int32_t Chart = 0;
  int32_t Scale = 1;
  const sTeamResult* Winner = nullptr;
  std::array<engine::cLAYER*, kPages + 1> Tabs{};
  engine::sTextStyle SmallStyle{}, LargeStyle{};
  // The money texts of the ranked rows (their layers copy the text).
  std::array<cMoneyText, 12> Figures{cMoneyText{0, 1}, cMoneyText{0, 1}, cMoneyText{0, 1}, cMoneyText{0, 1},
                                     cMoneyText{0, 1}, cMoneyText{0, 1}, cMoneyText{0, 1}, cMoneyText{0, 1},
                                     cMoneyText{0, 1}, cMoneyText{0, 1}, cMoneyText{0, 1}, cMoneyText{0, 1}};

 private:
  void ClearPage();
  void DrawGeneral();
  void DrawChart();
  engine::cLAYER* PageLayer();
};

extern cGameStatistics* gGameStatistics;
extern engine::cTASK* gGameStatisticsTask;

// Opens the screen unless it is open: the stock index made positive, the missing results made and the
// teams ranked.
void OpenGameStatistics();
// The number of charts of a page.
int32_t ChartCount(int32_t page);
// The bar colour of a colour byte (red in the low byte), black outside 0-11.
uint32_t ChartColour(uint8_t colour);
// The figure a chart shows of a result, and the chart's largest figure over every result as its low 32
// bits.
int64_t ChartFigure(const sPlayerResult& result, int32_t page, int32_t chart);
int32_t ChartLargest(int32_t page, int32_t chart);
// The ranked row under the pointer on the statistics screen, or -1.
int32_t RankingRowAtPointer();

}  // namespace client
