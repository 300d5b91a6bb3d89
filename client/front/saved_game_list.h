// The saved-game list over the single-player menu: the existing client save slots, one row each (a damaged
// one said so), loaded behind the loading picture.
#pragma once

#include <array>
#include <cstdint>

#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"

namespace engine {
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

constexpr uint32_t kSavedGamesStartId = 2150;
constexpr uint32_t kSavedGamesBackId = 2151;
constexpr uint32_t kSavedGamesUpId = 2160;
constexpr uint32_t kSavedGamesDownId = 2161;
constexpr uint32_t kSavedGamesThumbId = 2162;
constexpr uint32_t kSavedGamesRowId = 2170;  // to 2175
constexpr int kSavedGameRows = 6;
constexpr int kSavedGameSlots = 10;

class cSavedGameList {
 public:
  static cSavedGameList* New();
  static void Delete();
  static cSavedGameList* Current();
  static engine::cTASK* Task();
  // Opens the end screen's load from the menu with the slot of the selected row and closes the list and the
  // menu.
  void LoadSelected();
  // The rows from the first visible existing slot, the selected one in the second style.
  void ShowRows();

  struct sSlot {
    char Summary[100] = {};
    int32_t Character = -1;  // -1: the slot's file does not exist, or it is damaged
    int32_t Colour = 0;
    bool Damaged = false;  // listed with the damaged row's text; its load is refused with a message
  };
  struct sRow {
    engine::cLAYER* Chip = nullptr;
    engine::cLAYER* Portrait = nullptr;
    engine::cLAYER* Text = nullptr;
  };
  int32_t FirstRow = 0;
  int32_t DrawnFirstRow = -1;
  int32_t Selected = -1;
  int32_t Existing = 0;
  engine::cPICLINK* Pictures = nullptr;
  engine::cPICLINK* Portraits = nullptr;
  engine::sTextStyle Style{};
  engine::sTextStyle SelectedStyle{};
  engine::sScrollRange Range{};
  std::array<sSlot, kSavedGameSlots> Slots{};
  std::array<sRow, kSavedGameRows> Rows{};
  engine::cLAYER* StartButton = nullptr;
  engine::cLAYER* SelectionBar = nullptr;
  ~cSavedGameList();
};

void OpenSavedGameList();

}  // namespace client
