// The holdings list: for every listed company, how many shares each player in the game holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cStockListDialog {
 public:
  static constexpr int kRows = 10;
  static constexpr uint32_t kDragBarId = 1270, kCloseId = 1271, kUpId = 1275, kDownId = 1276, kThumbId = 1277,
                            kPortraitIds = 1280;

  void Build(engine::cTASK* task);
  // The scroll maximum from the listed stocks again, the top row within it, a redraw.
  void UpdateScrollRange();
  void RefreshRows();
  void Step();

  engine::cTASK* Task = nullptr;
  int32_t Top = 0;
  int32_t DrawnTop = -1;
  engine::sScrollRange Range{};
  engine::sTextStyle Numbers{}, Heading{}, Names{};
  // The seats of the players in the game, in the world's order (a portrait each).
  std::vector<int32_t> Seats;
  std::array<engine::cLAYER*, kRows> NameTexts{}, ShareTexts{};
  std::array<std::string, kRows> Lines{};
  engine::cLAYER* PlayerName = nullptr;
};

void OpenStockListDialog();
void CloseStockListDialog();
bool StockListDialogOpen();
cStockListDialog* CurrentStockListDialog();
void ResetStockListDialog();

}  // namespace client
