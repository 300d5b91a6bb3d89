// The waiting rooms' message lists.
#include "client/front/room_message_list.h"

#include <algorithm>
#include <string>

#include "client/core/sound_bank.h"
#include "client/core/text_input.h"
#include "client/net/room_sends.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/chat_text_filter.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

// Frame numbers in the owner's picture list. Each button takes its pressed picture from the next
// frame: send uses 1 and 2, up uses 4 and 5, down uses 6 and 7.
constexpr uint32_t kSendFrame = 1, kCaretFrame = 3, kUpFrame = 4, kDownFrame = 6, kThumbFrame = 8;
// Visible line i is drawn at y = 344 + 16·i, so the sixth line (i = 5) sits at y 424.
constexpr int32_t kLineX = 21, kLineY = 344, kLineSpacing = 16;
constexpr int32_t kInputX = 22, kInputY = 452;
// The caret moves 7 pixels per byte of typed text, so 10 bytes put it at x 70.
constexpr int32_t kCharacterWidth = 7;
constexpr int32_t kTrackLength = 47;
constexpr int32_t kCaretRate = 2;
// The direction argument given to SetStepButton: 0 steps Top down, 1 steps it up.
constexpr uint32_t kScrollUp = 0, kScrollDown = 1;

int32_t LineCount(const cWaitingRoom& room) {
  return static_cast<int32_t>(room.ChatLines.size());
}

// Makes a text layer whose style stays fixed to the given one. It returns null when the task gives
// no layer, and every caller checks for that.
engine::cLAYER* NewStyledLayer(engine::cTASK* task, const engine::sTextStyle* style) {
  engine::cLAYER* layer = task->NewLayer();
  if (!layer) return nullptr;
  layer->SetText(0, 0, "");
  layer->FixedStyle = style;
  layer->State |= engine::kLayerFixedStyle;
  return layer;
}

}  // namespace

void cRoomMessageList::Build(engine::cTASK* task, const cWaitingRoom& room) {
  InitTextStyle(&Style, 14, 14, 0x080808, 0x080808, 0, 0, 0, 0);
  // Without an owner the picture list is null, and ListFrame is still asked for each frame.
  engine::cPICLINK* pictures = Owner ? *Owner : nullptr;
  UpButton = task->NewLayer();
  DownButton = task->NewLayer();
  Thumb = task->NewLayer();
  for (engine::cLAYER*& line : Lines) line = NewStyledLayer(task, &Style);
  // The typed line uses the input font only when one has been loaded; otherwise it keeps the
  // layer's own font.
  if ((Input = NewStyledLayer(task, &Style)) && gInputFont) Input->Font = gInputFont;
  if ((Caret = task->NewLayer()))
    Caret->SetCycle(kCaretRate, ListFrame(pictures, kCaretFrame), nullptr, nullptr);
  if (engine::cLAYER* send = task->NewLayer()) {
    engine::cPICDATA* normal = ListFrame(pictures, kSendFrame);
    send->SetButton(kMessageSendId, normal, normal, ListFrame(pictures, kSendFrame + 1));
  }
  // The scroll range is bound to Top, so the step buttons and thumb move Top directly.
  // ShowMessageLines then reads it each run.
  Top = 0;
  UpdateMessageScrollBar(room);
  ShowMessageLines(room);
  // The typed line is the shared input buffer. It is emptied and limited to kMessageInputLimit
  // bytes for this list.
  gInputLine.Text.clear();
  gInputLine.Limit = kMessageInputLimit;
  gInputLine.Active = 1;
}

void cRoomMessageList::LineAdded(const cWaitingRoom& room) {
  const int32_t count = LineCount(room);
  if (count < kMessageLinesShown) {
    Top = 0;
  } else if (Top == count - (kMessageLinesShown + 1)) {
    Top = count - kMessageLinesShown;
  }
  // Keeps Top within [0, count − 6], and at 0 when six or fewer lines exist.
  Top = std::clamp(Top, 0, std::max(count - kMessageLinesShown, 0));
  ShowMessageLines(room);
  // The range is rebuilt because its maximum grows with the line count.
  UpdateMessageScrollBar(room);
}

void cRoomMessageList::ShowMessageLines(const cWaitingRoom& room) {
  const int32_t count = LineCount(room);
  for (int32_t i = 0; i < kMessageLinesShown; ++i) {
    engine::cLAYER* layer = Lines[static_cast<size_t>(i)];
    if (!layer) continue;
    // Rows past the last line are hidden instead of showing old text.
    const bool shown = Top + i < count && Top + i >= 0;
    if (shown)
      layer->SetText(kLineX, kLineY + kLineSpacing * i, room.ChatLines[static_cast<size_t>(Top + i)].c_str());
    layer->Show(shown);
  }
}

void cRoomMessageList::UpdateMessageScrollBar(const cWaitingRoom& room) {
  const int32_t count = LineCount(room);
  const int32_t maximum = count > kMessageLinesShown ? count - kMessageLinesShown : 0;
  InitScrollRange(&Range, 0, maximum, 1, kMessageLinesShown, 0, 0, 0, kTrackLength, &Top);
  engine::cPICLINK* pictures = Owner ? *Owner : nullptr;
  if (UpButton) {
    UpButton->SetStepButton(kMessageUpId, &Range, kScrollUp, ListFrame(pictures, kUpFrame),
                            ListFrame(pictures, kUpFrame), ListFrame(pictures, kUpFrame + 1));
  }
  if (DownButton) {
    DownButton->SetStepButton(kMessageDownId, &Range, kScrollDown, ListFrame(pictures, kDownFrame),
                              ListFrame(pictures, kDownFrame), ListFrame(pictures, kDownFrame + 1));
  }
  if (Thumb) {
    engine::cPICDATA* thumb = ListFrame(pictures, kThumbFrame);
    Thumb->SetScrollThumb(kMessageThumbId, &Range, thumb, thumb, thumb);
  }
}

void cRoomMessageList::Run(engine::cTASK* task, const cWaitingRoom& room) {
  if (Input) Input->SetText(kInputX, kInputY, gInputLine.Text.c_str());
  if (Caret) Caret->X = kCharacterWidth * static_cast<int32_t>(gInputLine.Text.size());
  ShowMessageLines(room);
  const bool click = (task->Events & engine::kTaskClick) != 0;
  // Enter counts only in a frame without a click, so one frame never sends twice.
  if ((click && task->ClickId == kMessageSendId) || (!click && engine::gFrameKey == engine::kKeyEnter)) {
    SendTypedLine(room);
    PlaySound(kClickSound);
  }
}

void SendTypedLine(const cWaitingRoom& room) {
  // An empty typed line sends nothing and keeps the buffer as it is.
  if (gInputLine.Text.empty()) return;
  // The send cuts the text in this buffer at the chat's length.
  std::string text = gInputLine.Text;
  // A short text is padded with zero bytes to kChatTextMax + 1 bytes, so the buffer is at least
  // that long. A longer text keeps its size.
  text.resize(std::max<size_t>(text.size(), kChatTextMax + 1), '\0');
  // The filter rewrites the padded buffer in place before it is sent.
  FilterChatText(text.data());
  SendRoomChat(room.OwnSeat, text.data());
  // The typed line is emptied only after a send.
  gInputLine.Text.clear();
}

}  // namespace client
