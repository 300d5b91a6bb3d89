// The player detail panel: a modal panel with two views over one state object. The player view shows the
// status and assets of a chosen player with his cards and tools; the ranking view ranks every player in ten
// categories. Switching views closes one view's task and registers the other; the chosen seat stays.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "client/players/money_text.h"
#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cPLAYER;

class cPlayerDetailPanel {
 public:
  static constexpr int kSeats = 12, kIcons = 6, kStatusValues = 5, kAssetValues = 10, kStripIcons = 3,
                       kAllyRows = 4, kRankings = 10;
  static constexpr uint32_t kRankingId = 6850, kStocksId = 6851, kCardUpId = 6853, kCardDownId = 6854,
                            kCardThumbId = 6855, kToolUpId = 6856, kToolDownId = 6857, kToolThumbId = 6858,
                            kCloseId = 6859, kSeatIds = 6860, kDragBarId = 6895, kRankingGroundId = 6898,
                            kPicturesId = 6899;
  // In the ranking view 6850 goes back to the player view and 6851 closes.
  static constexpr uint32_t kPlayerViewId = 6850, kRankingCloseId = 6851;

  // The player view's layers, made again each time the view opens.
  struct sPlayerView {
    std::array<engine::cLAYER*, kSeats> SeatButtons{};
    engine::cLAYER* Face = nullptr;
    engine::cLAYER* Character = nullptr;
    engine::cLAYER* Name = nullptr;
    std::array<engine::cLAYER*, kIcons> Icons{};
    std::array<engine::cLAYER*, kStatusValues> Status{};
    std::array<engine::cLAYER*, kAssetValues> Assets{};
    std::array<engine::cLAYER*, kStripIcons> Cards{};
    std::array<engine::cLAYER*, kStripIcons> Tools{};
    std::array<engine::cLAYER*, 6> StripControls{};
    std::array<engine::cLAYER*, kAllyRows> AllyFaces{};
    std::array<engine::cLAYER*, kAllyRows> AllyMarks{};
    engine::cLAYER* OutOfPlay = nullptr;
  };

  // Raises the open-dialog count and registers the ranking view (ranking 1) or the player view at (x, y).
  cPlayerDetailPanel(engine::cBANKREAD* bank, int32_t x, int32_t y, int32_t ranking);
  ~cPlayerDetailPanel();
  cPlayerDetailPanel(const cPlayerDetailPanel&) = delete;
  cPlayerDetailPanel& operator=(const cPlayerDetailPanel&) = delete;

  // The view (1 ranking, 0 player) replaces the open one.
  void OpenView(int32_t ranking);
  // The player view shows the player of the seat (an empty seat: nothing changes).
  void ChooseSeat(int32_t seat);
  // The player view's values of the chosen player, each frame.
  void Refresh();
  // The panel closes (both views end).
  void Close();

  engine::cBANKREAD* Bank;
  engine::cTASK* Task = nullptr;
  int32_t Ranking = 0;
  int32_t ChosenSeat = -1;
  int32_t X, Y;
  int32_t CloseFlag = 0;
  sPlayerView View;
  engine::sTextStyle Style{};
  cMoneyText Total{0, 1}, Cash{0, 1}, Deposit{0, 1}, MarketValue{0, 1}, TotalCost{0, 1};
  std::vector<int32_t> CardList, ToolList;
  int32_t FirstCard = 0, FirstTool = 0;
  engine::sScrollRange CardRange{}, ToolRange{};
};

extern cPlayerDetailPanel* gPlayerDetail;

// The panel in the view of mode (0 player, 1 ranking) at (x, y), unless it is open.
void OpenPlayerDetail(int32_t x, int32_t y, int32_t mode);
void ClosePlayerDetail();
// Player view status row 0-7, asset row 8-17, under the pointer; -1 elsewhere or without the player view.
int32_t PlayerDetailRowAtPointer();
// The seats in the ranking's order (0 total assets ... 9 level): descending, the higher seat first among
// equals.
std::vector<int32_t> RankSeats(int32_t ranking);
void ResetPlayerDetail();

}  // namespace client
