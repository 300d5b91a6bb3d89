// The notice panel: the latest notices and chat lines in white at the bottom-left of the board screen,
// piling up from the bottom (from above the system menu where the menu lies on the board's bottom edge); all
// of them go together when no line has come for the notice display time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/text_style.h"

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cNoticePanel {
 public:
  static constexpr int kLayers = 9;
  // Empty, capacity and display time from the profile; registers the task (layer value 0) unless the task
  // list is closing.
  explicit cNoticePanel(engine::cTASK** owner);
  ~cNoticePanel();
  cNoticePanel(const cNoticePanel&) = delete;
  cNoticePanel& operator=(const cNoticePanel&) = delete;

  // The oldest line goes when the panel is full; the time of the last change is now.
  void AddLine(const char* text);
  // The frame: capacity and display time from the profile, expiry, position, redraw.
  void Run();
  void DeleteLines();
  // Line layer index shows the text at y with its backing; null hides both.
  void ShowLine(int32_t index, const std::string* line, int32_t y);

  engine::cTASK** Owner;
  std::array<engine::cLAYER*, kLayers> Layers{};
  // Behind each line a dark half-clear box as wide as its text, so that it reads over any board.
  std::array<engine::cLAYER*, kLayers> Backings{};
  engine::sTextStyle Style{};
  std::vector<std::string> Lines;
  int32_t Capacity = 1;
  uint32_t DisplayTime = 0;
  int32_t TimeOption = 0;
  uint32_t LastChange = 0;
  // The capacity of the last redraw.
  int32_t DrawnCapacity = 0;
};

extern cNoticePanel* gNoticePanel;
extern engine::cTASK* gNoticePanelTask;

// The panel with the board screen's task as its owner, unless it is open.
void OpenNoticePanel();
// A line to the notice panel (nothing without one).
void AddNoticeLine(const char* text);
// The display time in ms of the message-time option 0-4 (out of range: the nearest end).
uint32_t NoticeDisplayTime(int32_t option);

}  // namespace client
