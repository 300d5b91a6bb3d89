// The house auction list: the local player's lots, eight at a time; a lot chosen and a price typed on the
// number pad put it up for auction.
#pragma once

#include <array>
#include <cstdint>

#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cAuctionHouseList {
 public:
  static constexpr int kRows = 8;
  static constexpr uint32_t kTitleId = 1140, kCloseId = 1141, kUpId = 1142, kDownId = 1143, kThumbId = 1144,
                            kRowIds = 1150;
  static constexpr int32_t kPriceLimit = 999999999;

  // The rows from the scroll row: the local player's lots in map-object order.
  void FillRows();
  // A row chosen: the marker moves there and the number pad opens for the price.
  void ChooseRow(int32_t row);
  // The pad answered: a cancel hides the marker; a price puts the chosen lot up (unless the lot is no longer
  // the local player's, has no building or no auction slot is free: then nothing is sent). True when the
  // list is to close.
  bool Answer();

  int32_t ScrollRow = 0;
  int32_t DrawnRow = -1;
  // The map object index of the first lot shown.
  int32_t FirstShown = -1;
  engine::sScrollRange Range{};
  engine::sTextStyle Black{};
  struct sRowLayers {
    engine::cLAYER* Button = nullptr;
    engine::cLAYER* Name = nullptr;
    engine::cLAYER* Building = nullptr;
  };
  std::array<sRowLayers, kRows> Rows{};
  std::array<int32_t, kRows> RowLots{};
  engine::cLAYER* Marker = nullptr;
  engine::cTASK* Task = nullptr;
  int32_t Price = 0;
  int32_t ChosenLot = -1;
  int32_t Ready = 0;
  int32_t Cancelled = 0;
};

// Opens the list unless it is open.
void OpenAuctionHouseList();
void CloseAuctionHouseList();
cAuctionHouseList* CurrentAuctionHouseList();
void ResetAuctionHouseList();

}  // namespace client
