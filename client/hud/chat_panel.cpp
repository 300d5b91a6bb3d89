// The chat panel.
#include "client/hud/chat_panel.h"

#include <algorithm>
#include <cstring>

#include "client/core/game_options.h"
#include "client/core/hud_panel_pictures.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/core/text_input.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_messages.h"
#include "client/hud/chat_commands.h"
#include "client/hud/command_panel.h"
#include "client/hud/hud_manager.h"
#include "client/hud/interface_hooks.h"
#include "client/net/room_sends.h"
#include "client/players/player.h"
#include "client/ui/chat_text_filter.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/clock.h"
#include "platform/key_numbers.h"

namespace client {

// Set by the constructor and by PanelCreate. Cleared by the destructor and by ResetChatPanel.
cChatPanel* gChatPanel = nullptr;
engine::cTASK* gChatPanelTask = nullptr;

namespace {

// Kept while the panel is closed: sending closes it before the line comes back from the server.
std::vector<std::string> gHistory;

// The oldest line goes first once twelve are kept, so the thirteenth line pushes out the first and
// the history never exceeds kHistoryLines.
void KeepLine(const char* text) {
  if (gHistory.size() >= cChatPanel::kHistoryLines) gHistory.erase(gHistory.begin());
  gHistory.emplace_back(text);
}

using namespace hud_panel_pictures;

// Each pressed or disabled look is the frame after the normal one. So the group buttons use 2 to
// 7, and the scroll buttons use 10-11 and 12-13.
constexpr int32_t kBackgroundFrame = 0, kDragFrame = 1, kAllFrame = 2, kCloseFrame = 8, kScrollUpFrame = 10,
                  kScrollDownFrame = 12, kSendFrame = 14, kCaretFrame = 16;
constexpr int32_t kFaceFrames = 12;
constexpr int32_t kInputX = 36, kInputY = 28, kHistoryX = 10, kHistoryY = 55, kHistoryStep = 16;
constexpr int32_t kToggleX = 92, kToggleStep = 26;
constexpr int32_t kHighlightWidth = 442, kHighlightHeight = 118;
constexpr uint32_t kHighlightFill = 0x20, kHighlightColour = 0xFFFF;
constexpr uint32_t kTextColour = 0xDDFAF9;
constexpr uint32_t kCaretPeriod = 500;

// Pictures come from the panel's bank through gChatPanel, which must be set.
void* Picture(engine::cTASK* task, uint32_t entry, int32_t frame) {
  return DialogPicture(task, gChatPanel->Bank, entry, frame);
}

// A scroll button is rebuilt only when its control id shows a change of state. The disabled look
// is the frame after the enabled one, under its own id.
void SetScrollButton(engine::cLAYER* layer, uint32_t onId, uint32_t offId, int32_t frame, bool enabled) {
  if (!layer || layer->ControlId == (enabled ? onId : offId)) return;
  engine::cTASK* task = layer->Task;
  if (enabled) {
    layer->SetButton(onId, Picture(task, kChatPanelEntry, frame), Picture(task, kChatPanelEntry, frame),
                     Picture(task, kChatPanelEntry, frame));
  } else {
    void* off = Picture(task, kChatPanelEntry, frame + 1);
    layer->SetButton(offId, off, off, off);
  }
}

bool Held(uint32_t key) {
  return engine::KeyHeld(key);
}

// Any control, shift or alt key held down stops Enter from sending.
bool ModifierHeld() {
  using namespace platform;
  for (uint32_t key :
       {kKeyLeftControl, kKeyRightControl, kKeyLeftShift, kKeyRightShift, kKeyLeftAlt, kKeyRightAlt}) {
    if (Held(key)) return true;
  }
  return false;
}

void PanelCreate(engine::cTASK* task) {
  cChatPanel& panel = *gChatPanel;
  panel.Task = task;
  gChatPanelTask = task;
  InitPlainTextStyle(&panel.Style, 16, 16, kTextColour);
  // Builds a button that shows the same frame for its first two looks and a separate pressed
  // frame.
  const auto button = [task](uint32_t id, int32_t frame, int32_t pressed) {
    return AddButton(task, gChatPanel->Bank, kChatPanelEntry, id, frame, frame, pressed);
  };
  button(cChatPanel::kBackgroundId, kBackgroundFrame, kBackgroundFrame);
  AddDragBar(task, panel.Bank, kChatPanelEntry, cChatPanel::kDragBarId, kDragFrame);
  // The group buttons get ids 6500 to 6502 and the frame pairs 2/3, 4/5 and 6/7.
  for (uint32_t g = 0; g < 3; ++g) {
    const auto frame = static_cast<int32_t>(kAllFrame + 2 * g);
    button(cChatPanel::kAllId + g, frame, frame + 1);
  }
  // The candidates: every other player in play, side by side from the left.
  const cGameWorld* world = gGameWorld;
  int32_t shown = 0;
  for (const cPLAYER* p = world ? world->Players.Head() : nullptr; p; p = p->Next()) {
    // The local player, players out of the game and seats outside 0-11 get no toggle, so their
    // ToggleBase stays -1.
    if (p == world->LocalPlayer || !p->InGame || p->Seat < 0 || p->Seat >= cChatPanel::kSeats) continue;
    const auto seat = static_cast<size_t>(p->Seat);
    const uint32_t id = cChatPanel::kToggleIds + seat;
    // The colour, clamped to 0-11, picks a pair of frames: colour 3 gives kChatToggleBase + 6 for
    // selected and + 7 for deselected.
    panel.ToggleBase[seat] = static_cast<int32_t>(kChatToggleBase) + 2 * std::clamp(p->Block.Colour, 0, 11);
    // Every candidate starts selected.
    panel.Selected[seat] = 1;
    // Candidates are placed 26 pixels apart from x 92, in player-list order rather than seat
    // order, so the third one sits at 144.
    const int32_t x = kToggleX + kToggleStep * shown++;
    if ((panel.Toggles[seat] = button(id, panel.ToggleBase[seat], panel.ToggleBase[seat])))
      panel.Toggles[seat]->X = x;
    void* face = Picture(task, kTeamMatesEntry, kFaceFrames + 2 * std::clamp(p->Block.CharacterIndex, 0, 17));
    if ((panel.Faces[seat] = task->NewLayer())) {
      // The face shares the toggle's id, so clicking the face flips the selection too.
      panel.Faces[seat]->SetButton(id, face, face, face);
      panel.Faces[seat]->X = x;
    }
  }
  button(cChatPanel::kCloseId, kCloseFrame, kCloseFrame + 1);
  // Both scroll layers stay empty until Redraw gives them buttons.
  panel.ScrollUp = task->NewLayer();
  panel.ScrollDown = task->NewLayer();
  button(cChatPanel::kSendId, kSendFrame, kSendFrame + 1);
  if ((panel.InputText = task->NewLayer())) {
    panel.InputText->NormalStyle = &panel.Style;
    panel.InputText->SetText(kInputX, kInputY, "");
  }
  if ((panel.Caret = task->NewLayer())) panel.Caret->SetPicture(Picture(task, kChatPanelEntry, kCaretFrame));
  for (size_t i = 0; i < panel.HistoryLayers.size(); ++i) {
    if ((panel.HistoryLayers[i] = task->NewLayer())) panel.HistoryLayers[i]->NormalStyle = &panel.Style;
  }
  if ((panel.Highlight = task->NewLayer())) {
    panel.Highlight->SetBox(-1, -1, kHighlightWidth, kHighlightHeight, kHighlightFill, kHighlightColour);
    panel.Highlight->Show(false);
  }
  // When a layout is current, it sets the panel's position.
  if (const sHudLayout* layout = gCurrentHudLayout) {
    *task->XPointer = layout->Word[kLayoutChatOpen + 1];
    *task->YPointer = layout->Word[kLayoutChatOpen + 2];
  }
  // The input line starts empty each time the panel opens.
  gInputLine.Text.clear();
  gInputLine.DropTrail = false;
  // The view opens on the newest three lines: with 12 kept, FirstVisible is 9, and with 2 kept it
  // is 0.
  panel.FirstVisible = std::max(static_cast<int32_t>(gHistory.size()) - cChatPanel::kVisibleLines, 0);
  panel.Redraw();
}

void PanelRun(engine::cTASK* task) {
  cChatPanel& panel = *gChatPanel;
  // Typing and Enter act only while the HUD's focus is on the chat panel.
  const bool focused = gFocusKind == kFocusChatPanel;
  gInputLine.Active = focused ? 1 : 0;
  engine::cKEYBOARD* keys = engine::gKeyboardObj;
  // Enter sends only when the input method is idle and no modifier is held. An empty line leaves
  // the panel open.
  if (focused && keys && gImeIdle == 1 && !ModifierHeld() &&
      ((keys->KeyState[kScanEnter] & 0x80) || (keys->KeyState[kScanPadEnter] & 0x80))) {
    if (!gInputLine.Text.empty()) {
      // Both Enter states are cleared so the same press is not read again after the panel closes.
      keys->KeyState[kScanEnter] = keys->KeyState[kScanPadEnter] = 0;
      panel.SendInput();
      return CloseDialog(task);
    }
  }
  if (task->Events & engine::kTaskClick) {
    const uint32_t id = task->ClickId;
    const auto lines = static_cast<int32_t>(gHistory.size());
    if (id == cChatPanel::kSendId) {
      // An empty line keeps the panel open.
      if (panel.SendInput()) return CloseDialog(task);
    } else if (id == cChatPanel::kCloseId) {
      return CloseDialog(task);
    } else if (id >= cChatPanel::kAllId && id <= cChatPanel::kOpponentsId) {
      // For SelectGroup, the all button maps to -1, team to 1 and opponents to 0.
      panel.SelectGroup(id == cChatPanel::kAllId ? -1 : id == cChatPanel::kTeamId ? 1 : 0);
      PlayClick();
    } else if (id >= cChatPanel::kToggleIds && id < cChatPanel::kToggleIds + cChatPanel::kSeats) {
      panel.SetSelected(static_cast<int>(id - cChatPanel::kToggleIds), -1);
      PlayClick();
    } else if (id == cChatPanel::kScrollUpId) {
      panel.FirstVisible = std::max(panel.FirstVisible - 1, 0);
      PlayClick();
    } else if (id == cChatPanel::kScrollDownId) {
      // Scrolls down one line while a line is hidden below. Otherwise it snaps to the last full
      // view: with 7 lines, FirstVisible 4 stays 4.
      panel.FirstVisible = panel.FirstVisible + cChatPanel::kVisibleLines < lines
                               ? panel.FirstVisible + 1
                               : std::max(lines - cChatPanel::kVisibleLines, 0);
      PlayClick();
    }
  }
  // Escape closes the panel only when it has focus.
  if (engine::gFrameKey == engine::kKeyEscape && focused) return CloseDialog(task);
  panel.Redraw();
}

void PanelClose(engine::cTASK*) {
  delete gChatPanel;
}

}  // namespace

cChatPanel::cChatPanel(engine::cBANKREAD* bank) : Bank(bank) {
  // Set before the task is made, because the task's functions reach the panel only through
  // gChatPanel.
  gChatPanel = this;
  Selected.fill(0);
  // No seat is a candidate until PanelCreate finds its player.
  ToggleBase.fill(-1);
  gInputLine.Limit = kInputLimit;
  if (!engine::gTaskListObj) return;
  engine::gTaskListObj->NewTask(0, &PanelCreate, &PanelRun, &PanelClose, nullptr, nullptr);
  // Focus moves to the panel only when PanelCreate has already set the task pointer.
  if (gHudManager && gChatPanelTask) gHudManager->FocusPanel(0, kFocusChatPanel, -1);
  gInputLine.Active = gFocusKind == kFocusChatPanel ? 1 : 0;
  ShellLog("chat panel open");
}

cChatPanel::~cChatPanel() {
  gChatPanel = nullptr;
  gChatPanelTask = nullptr;
  gInputLine.Active = 0;
  if (gHudManager) {
    gHudManager->FocusedTask = nullptr;
    gHudManager->ShownHighlight = nullptr;
  }
  // No panel holds focus after this point, unless the command panel takes it back below.
  gFocusKind = kFocusNone;
  // Not while the game's panels end together.
  if (gHudManager && gCommandPanelTask && gCommandPanelTask->Run)
    gHudManager->FocusPanel(0, kFocusCommandPanel, -1);
  ShellLog("chat panel closed");
}

void cChatPanel::AddLine(const char* text) {
  if (!text) return;
  const auto count = static_cast<int32_t>(gHistory.size());
  // Measured before the line is kept, so only a view that shows the newest lines follows. With 12
  // kept and FirstVisible 9, the count stays 12 after the drop, so FirstVisible is 9 again and
  // shows the new line. With 2 kept, 2 - 3 = -1 never equals FirstVisible, and the view stays at
  // 0.
  const bool atNewest = FirstVisible == count - kVisibleLines;
  KeepLine(text);
  // Dropping the oldest line shifts the others up, so the newest lines are found again by count.
  if (atNewest) FirstVisible = std::max(static_cast<int32_t>(gHistory.size()) - kVisibleLines, 0);
}

void cChatPanel::SetSelected(int seat, int state) {
  if (seat < 0 || seat >= kSeats) return;
  const auto s = static_cast<size_t>(seat);
  if (ToggleBase[s] < 0) return;
  // Any state other than 1 or 0 flips the current selection.
  Selected[s] = state == 1 ? 1 : state == 0 ? 0 : !Selected[s];
  if (engine::cLAYER* toggle = Toggles[s]) {
    // The selected look is the colour pair's first frame, and the deselected look is the second.
    void* picture = Picture(toggle->Task, kChatPanelEntry, ToggleBase[s] + (Selected[s] ? 0 : 1));
    toggle->SetButton(kToggleIds + s, picture, picture, picture);
  }
}

void cChatPanel::SelectGroup(int team) {
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  for (int seat = 0; seat < kSeats; ++seat) {
    if (ToggleBase[static_cast<size_t>(seat)] < 0) continue;
    const cPLAYER* player = PlayerAtSeat(seat);
    // Without a local player no seat counts as a mate, so team 1 deselects every candidate and
    // team 0 selects every one.
    const bool mate = local && player && player->Block.Team == local->Block.Team;
    SetSelected(seat, team < 0 ? 1 : (team == 1) == mate ? 1 : 0);
  }
}

bool cChatPanel::SendInput() {
  if (gInputLine.Text.empty()) return false;
  // The buffer is zero-filled and one byte longer than the limit, so a copy of at most 41 bytes
  // stays terminated.
  char line[kInputLimit + 1] = {};
  std::memcpy(line, gInputLine.Text.data(), std::min<size_t>(gInputLine.Text.size(), kInputLimit));
  // The input is emptied before a command runs or the line is sent, so a handled command also
  // leaves the input blank.
  gInputLine.Text.clear();
  if (line[0] == '!' && RunChatCommand(line)) return true;
  FilterChatText(line);
  std::array<int32_t, kSeats> flags{};
  // Each flag is 1 only for a candidate seat that is selected.
  for (size_t seat = 0; seat < flags.size(); ++seat) flags[seat] = ToggleBase[seat] >= 0 && Selected[seat];
  SendChatLine(line, flags.data());
  ShellLog("chat line sent");
  return true;
}

void cChatPanel::Redraw() {
  // The text layer is reset only when the input has changed since the last draw.
  if (InputText && DrawnInput != gInputLine.Text) {
    DrawnInput = gInputLine.Text;
    InputText->SetText(kInputX, kInputY, DrawnInput.c_str());
  }
  if (Caret) {
    // The caret moves eight pixels per byte after an eight-pixel margin, so five bytes put it at x
    // 48.
    Caret->X = 8 * static_cast<int32_t>(gInputLine.Text.size()) + 8;
    // Shown during even half-second periods and hidden in odd ones.
    Caret->Show(platform::TimeMilliseconds() / kCaretPeriod % 2 == 0);
  }
  const auto count = static_cast<int32_t>(gHistory.size());
  // Keeps at least the last line in view: FirstVisible 20 with 12 lines drops to 11.
  FirstVisible = std::clamp(FirstVisible, 0, std::max(count - 1, 0));
  for (int32_t i = 0; i < kVisibleLines; ++i) {
    engine::cLAYER* layer = HistoryLayers[static_cast<size_t>(i)];
    if (!layer) continue;
    const int32_t index = FirstVisible + i;
    layer->Show(index < count);
    if (index < count)
      layer->SetText(kHistoryX, kHistoryY + kHistoryStep * i, gHistory[static_cast<size_t>(index)].c_str());
  }
  // Up is enabled when lines lie above and the third slot is filled. With 12 lines and
  // FirstVisible 10 only two slots are filled, so up is off.
  SetScrollButton(ScrollUp, kScrollUpId, kScrollUpOffId, kScrollUpFrame,
                  FirstVisible > 0 && count > FirstVisible + kVisibleLines - 1);
  SetScrollButton(ScrollDown, kScrollDownId, kScrollDownOffId, kScrollDownFrame,
                  FirstVisible + kVisibleLines < count);
}

void OpenChatPanel() {
  // Once made, the panel owns itself: PanelClose deletes it when its task ends.
  if (!gChatPanel) new cChatPanel(cInterfaceManager::Bank());
}

void AddChatPanelLine(const char* text) {
  if (gChatPanel) {
    gChatPanel->AddLine(text);
  } else if (text) {
    // Without an open panel the line is only kept, and the next panel opens on it.
    KeepLine(text);
  }
}

const std::vector<std::string>& ChatHistory() {
  return gHistory;
}

void CloseChatPanel() {
  // Closing goes through the task, whose close function deletes the panel.
  if (gChatPanelTask) CloseScreenTask(gChatPanelTask);
}

void ResetChatPanel() {
  // Forgets both panel pointers without deleting the panel, and empties the history.
  gChatPanel = nullptr;
  gChatPanelTask = nullptr;
  gHistory.clear();
}

}  // namespace client
