// The status bar: the local player's cash and deposit (rolling to their new values), the game clock, points,
// stamina, the price index, level and steps to the next level, portrait and colour, up to two team mates and
// six state icons. Dragging it moves the board view with it.
#pragma once

#include <array>
#include <cstdint>

#include "client/players/money_text.h"
#include "engine/display/text_style.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

// A figure that rolls to a new target in ten frames; a change during the roll starts again from the value
// shown.
struct sRollingValue {
  int64_t Shown = 0;
  int64_t Step = 0;
  int64_t Target = 0;
  int32_t StepsLeft = 0;
  // One frame toward target; returns the value shown.
  int64_t Advance(int64_t target);
};

class cStatusBar {
 public:
  static constexpr int kIcons = 6;
  static constexpr int kMates = 2;
  // Registers the bar's task unless the task list is closing.
  explicit cStatusBar(engine::cBANKREAD* bank);
  ~cStatusBar();
  cStatusBar(const cStatusBar&) = delete;
  cStatusBar& operator=(const cStatusBar&) = delete;

  // The frame's refresh: the board follows the bar, the figures, the mates and the icons.
  void Update();

  engine::cBANKREAD* Bank;
  engine::cPICLINK* BarPictures = nullptr;
  engine::cPICLINK* Portraits = nullptr;
  engine::cPICLINK* MatePictures = nullptr;
  engine::cPICLINK* Icons = nullptr;
  engine::cLAYER* CashText = nullptr;
  engine::cLAYER* DepositText = nullptr;
  engine::cLAYER* ClockText = nullptr;
  engine::cLAYER* PointsText = nullptr;
  engine::cLAYER* Highlight = nullptr;
  std::array<engine::cLAYER*, kIcons> IconLayers{};
  std::array<engine::cLAYER*, kMates> MatePortraits{};
  std::array<engine::cLAYER*, kMates> MateFaces{};
  char ClockBuffer[16] = {};
  char PointsBuffer[16] = {};
  engine::sTextStyle StyleA{}, StyleB{}, StyleC{};
  cMoneyText Cash{0, 1};
  cMoneyText Deposit{0, 1};
  sRollingValue CashRoll, DepositRoll;
  // Whether the bar was being dragged at the last frame: its drop is logged.
  bool Dragged = false;
  // The figures the number layers print.
  int32_t Stamina = 0, PriceIndex = 0, Level = 0, LevelSteps = 0;
};

extern cStatusBar* gStatusBar;
extern engine::cTASK* gStatusBarTask;

// The hot area (0-10) under the pointer, or -1.
int32_t StatusBarHitTest();
// The hot area at (x, y) from the bar's position, or -1.
int32_t StatusBarAreaAt(int32_t x, int32_t y);
// True while the status bar's task is hidden (or there is none).
bool StatusBarHidden();
// The icon x positions for n icons shown.
int32_t StateIconX(int32_t shown, int32_t index);

}  // namespace client
