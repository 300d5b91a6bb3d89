// The notice panel.
#include "client/info/notice_panel.h"

#include <algorithm>

#include "client/core/game_options.h"
#include "client/core/shell_state.h"
#include "client/hud/system_menu.h"
#include "client/ui/text_helpers.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/clock.h"

namespace client {

// Set by the constructor and cleared by the destructor; OpenNoticePanel makes at most one.
cNoticePanel* gNoticePanel = nullptr;
engine::cTASK* gNoticePanelTask = nullptr;

namespace {

constexpr uint32_t kTextColour = 0xFFFFFF, kShadeColour = 0x080808;
constexpr int32_t kLineHeight = 20;
// 24 lines of 20 pixels fill the 480-pixel board.
constexpr int32_t kScreenLines = 24;
constexpr int32_t kLinesWord = 0, kTimeWord = 2;
// By the time option, clamped to 0 to 4: option 7 gives 15000 ms.
constexpr uint32_t kDisplayTimes[] = {5000, 7000, 9000, 12000, 15000};
constexpr uint32_t kBackingFill = 0x10, kBackingColour = 0x080808;
constexpr int32_t kBackingLevel = 128, kBackingMargin = 2;

// The lines' foot: the board's bottom edge, or the top of the system menu where the menu lies over that
// edge (at 640 x 480), so that no line is drawn over its buttons.
int32_t LinesFoot(int32_t ownerY) {
  const int32_t bottom = ownerY + kLineHeight * kScreenLines;
  const engine::cTASK* menu = SystemMenuTask();
  if (!menu || (menu->Flags & engine::kTaskHidden)) return bottom;
  const int32_t top = *menu->YPointer;
  // With ownerY 0 the bottom is 480; a menu top of 450 lies within 40 pixels above it and is used,
  // while 400 is not, so 480 stays.
  return top < bottom && top > bottom - 2 * kLineHeight ? top : bottom;
}

const sPlayerProfile& Profile() {
  return gCurrentProfile ? *gCurrentProfile : gGameOptions.Profile;
}

int32_t CapacityOf(const sPlayerProfile& profile) {
  // Profile words 0 to 4 give 1, 3, 5, 7 or 9 lines: word 2 gives 5.
  return 2 * std::clamp(profile.Word[kLinesWord], 0, 4) + 1;
}

void PanelCreate(engine::cTASK* task) {
  cNoticePanel& panel = *gNoticePanel;
  for (size_t i = 0; i < cNoticePanel::kLayers; ++i) {
    engine::cLAYER*& backing = panel.Backings[i];
    if ((backing = task->NewLayer())) {
      backing->SetBox(0, 0, 0, kLineHeight, kBackingFill, kBackingColour);
      // ShowLine sets Rate to the measured text width plus 2, and a backing is shown only when its
      // Rate is above zero.
      backing->Effect.Level = kBackingLevel;
      backing->Show(false);
    }
    engine::cLAYER*& layer = panel.Layers[i];
    layer = task->NewLayer();
    if (!layer) continue;
    layer->SetText(0, 0, "");
    layer->NormalStyle = &panel.Style;
    layer->State |= engine::kLayerClipped;
    layer->ClipX = 0;
    layer->ClipY = 0;
    layer->ClipWidth = 640;
    layer->ClipHeight = 480;
    layer->Show(false);
  }
}

void PanelRun(engine::cTASK*) {
  if (gNoticePanel) gNoticePanel->Run();
}

void PanelClose(engine::cTASK*) {
  // The destructor clears gNoticePanel and gNoticePanelTask.
  delete gNoticePanel;
}

}  // namespace

uint32_t NoticeDisplayTime(int32_t option) {
  return kDisplayTimes[std::clamp(option, 0, 4)];
}

cNoticePanel::cNoticePanel(engine::cTASK** owner) : Owner(owner) {
  gNoticePanel = this;
  InitTextStyle(&Style, 16, 16, kTextColour, kShadeColour, 0, 0, 0, 0);
  Capacity = CapacityOf(Profile());
  // The first redraw keeps the lines that came before it (a capacity of -1 there would drop them).
  DrawnCapacity = Capacity;
  TimeOption = Profile().Word[kTimeWord];
  DisplayTime = NoticeDisplayTime(TimeOption);
  LastChange = platform::TimeMilliseconds();
  if (!engine::gTaskListObj || (engine::gTaskListObj->Flags & engine::kListClosing)) return;
  gNoticePanelTask = engine::gTaskListObj->NewTask(0, &PanelCreate, &PanelRun, &PanelClose, nullptr, nullptr);
}

cNoticePanel::~cNoticePanel() {
  if (gNoticePanel == this) {
    gNoticePanel = nullptr;
    gNoticePanelTask = nullptr;
  }
}

void cNoticePanel::AddLine(const char* text) {
  while (!Lines.empty() && static_cast<int32_t>(Lines.size()) >= Capacity) Lines.erase(Lines.begin());
  Lines.emplace_back(text ? text : "");
  LastChange = platform::TimeMilliseconds();
}

void cNoticePanel::DeleteLines() {
  Lines.clear();
  for (size_t i = 0; i < kLayers; ++i) ShowLine(static_cast<int32_t>(i), nullptr, 0);
}

void cNoticePanel::ShowLine(int32_t index, const std::string* line, int32_t y) {
  engine::cLAYER* layer = Layers[static_cast<size_t>(index)];
  engine::cLAYER* backing = Backings[static_cast<size_t>(index)];
  if (!line) {
    if (layer) layer->Show(false);
    if (backing) backing->Show(false);
    return;
  }
  if (!layer) return;
  const char* shown = static_cast<const char*>(layer->Content);
  // The text is set again only when it or its y changed.
  if (!shown || *line != shown || layer->Y != y) {
    layer->SetText(0, y, line->c_str());
    if (backing) {
      backing->Rate =
          line->empty() ? 0 : MeasureText(line->c_str(), &Style, layer->Font).Width + kBackingMargin;
      backing->Y = y;
    }
  }
  layer->Show(true);
  if (backing) backing->Show(backing->Rate > 0);
}

void cNoticePanel::Run() {
  const sPlayerProfile& profile = Profile();
  Capacity = CapacityOf(profile);
  const uint32_t now = platform::TimeMilliseconds();
  // A new time option restarts the timer; otherwise, once DisplayTime passes since the last
  // change, every line is deleted, not just the oldest.
  if (profile.Word[kTimeWord] != TimeOption) {
    TimeOption = profile.Word[kTimeWord];
    DisplayTime = NoticeDisplayTime(TimeOption);
    LastChange = now;
  } else if (now - LastChange > DisplayTime) {
    DeleteLines();
    LastChange = now;
  }
  int32_t lift = 0;
  if (gNoticePanelTask && Owner && *Owner) {
    const int32_t ownerY = *(*Owner)->YPointer;
    *gNoticePanelTask->XPointer = *(*Owner)->XPointer;
    *gNoticePanelTask->YPointer = ownerY;
    // Lift is how far the lines are raised above the board's bottom: a menu top at 450 gives a
    // lift of 30.
    lift = ownerY + kLineHeight * kScreenLines - LinesFoot(ownerY);
  }
  // A capacity change hides every layer before the lines are drawn again.
  if (Capacity != DrawnCapacity) {
    DeleteLines();
    DrawnCapacity = Capacity;
  }
  // A lowered capacity keeps the newest lines only.
  const int32_t n = std::min<int32_t>(static_cast<int32_t>(Lines.size()), Capacity);
  const size_t first = Lines.size() - static_cast<size_t>(n);
  for (int32_t i = 0; i < kLayers; ++i) {
    // Lines stack upward from the bottom: with n = 3 and lift 0, they sit at y = 420, 440 and 460.
    const int32_t y = kLineHeight * (kScreenLines - n) + kLineHeight * i - lift;
    ShowLine(i, i < n ? &Lines[first + static_cast<size_t>(i)] : nullptr, y);
  }
}

void OpenNoticePanel() {
  // The panel follows the board task's position.
  if (!gNoticePanel) new cNoticePanel(&gBoardTask);
}

void AddNoticeLine(const char* text) {
  if (gNoticePanel) gNoticePanel->AddLine(text);
}

}  // namespace client
