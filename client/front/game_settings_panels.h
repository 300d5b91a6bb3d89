// The waiting room's game settings panels: the game information panel under the map property panel's second
// tab, the host's game edit panel and its property change panel. One behaviour for the three transports: they
// read and change the settings of the current transport's room (game_settings.h) and send through the send
// layer; their trace names ("cLocalGameInfo", "cLanGameEdit", ...) say which transport they serve. All draw
// the map property panel's picture group.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "client/front/game_settings.h"
#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"
#include "mapdoc/scenario_block.h"

namespace engine {
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

constexpr uint32_t kGameEditButtonId = 11030;
constexpr uint32_t kSettingRowId = 11050;  // + row
constexpr uint32_t kEditCancelId = 11070;
constexpr uint32_t kEditConfirmId = 11071;
constexpr uint32_t kSliderMinusId = 11100;
constexpr uint32_t kSliderPlusId = 11101;
constexpr uint32_t kSliderThumbId = 11102;
constexpr uint32_t kOptionId = 11110;  // + option

// The trace names for the current transport.
const char* GameInfoClassName();
const char* GameEditClassName();
const char* PropertyChangeClassName();

class cGameInfo {
 public:
  // Opens the panel (an ordinary task) or returns the open one.
  static cGameInfo* New();
  static void Delete();
  static cGameInfo* Current();
  static engine::cTASK* Task();
  // The value rows redrawn from the room's settings.
  void Refresh();
  ~cGameInfo();

  engine::cPICLINK* Pictures = nullptr;
  engine::sTextStyle ValueStyle{};
  engine::sTextStyle LabelStyle{};
  std::array<engine::cLAYER*, 8> Values{};
  // The host's edit button; null for a guest and for a map that plays with its own settings.
  engine::cLAYER* EditButton = nullptr;
};

class cGameEdit {
 public:
  // Opens the modal panel over the game information panel's pictures, the settings saved for a cancel.
  static cGameEdit* New();
  static void Delete();
  static cGameEdit* Current();
  static engine::cTASK* Task();
  void Refresh();
  // Cancel: the saved travel mode, freeze time and scenario back. Confirm: the rules record (flag 1) sent.
  void Cancel();
  void Confirm();

  engine::cPICLINK** Owner = nullptr;
  engine::sTextStyle ValueStyle{};
  engine::sTextStyle LabelStyle{};
  int32_t SavedTravelMode = 0;
  int32_t SavedFreezeTime = 0;
  std::unique_ptr<sMapScenario> SavedScenario;
  // The rows' buttons, each with its value as caption.
  std::array<engine::cLAYER*, 10> RowButtons{};
  ~cGameEdit();
};

class cGamePropertyChange {
 public:
  // Opens the modal panel for a row of the game edit panel (owner: its pictures' holder), or returns the open
  // one.
  static cGamePropertyChange* New(engine::cPICLINK** owner, int32_t row);
  static void Delete();
  static cGamePropertyChange* Current();
  static engine::cTASK* Task();
  // The choice (if any) into the settings, the game time following a victory condition; the edit panel
  // redrawn.
  void ApplyChoice();

  engine::cPICLINK** Owner = nullptr;
  int32_t Row = 0;
  int32_t Choice = -1;
  // A slider row's value, written to the setting as it moves.
  int32_t Value = 0;
  engine::sScrollRange Range{};
  engine::sTextStyle OptionStyle{};
  engine::sTextStyle DisabledStyle{};
  // Option rows: the option of each control (-1: disabled, no control).
  std::array<int32_t, 8> Options{};
};

// The settings panels that open over the room (game edit and property change) closed; and all three.
void CloseGameSettingsPanels();
// The game information panel closed, when it is open.
void CloseGameInfoPanel();

}  // namespace client
