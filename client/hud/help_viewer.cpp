// The help viewer.
#include "client/hud/help_viewer.h"

#include <algorithm>
#include <cstdio>

#include "client/core/big5_texts.h"
#include "client/core/hud_panel_pictures.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_messages.h"
#include "client/hud/hud_manager.h"
#include "client/ui/text_helpers.h"
#include "engine/base/heap_block.h"
#include "engine/files/file_sup.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "platform/big5_bytes.h"

namespace client {

// Index t matches topic button t. ChooseTopic(t) reads kTopicFiles[t] from the Help folder.
const char* const cHelpViewer::kTopicFiles[kTopics] = {
    "01_Introduction.txt", "02_HotKey.txt", "03_SpecialPlace.txt", "04_God.txt",
    "05_Card.txt",         "06_Tool.txt",   "07_Skill.txt"};

namespace {

using namespace hud_panel_pictures;

constexpr const char* kName = "cHelpViewer";
// Offset of the viewer from the board task's position, applied only when the board task exists.
constexpr int32_t kOffsetX = 100, kOffsetY = 75;
// Frames in the help viewer's picture entry. Topic t uses frame 3 + 2t and the frame after it when
// pressed, so topic 6 uses 15 and 16, just below kBackFrame.
constexpr int32_t kIndexFrame = 0, kTextPageFrame = 1, kTextFrameFrame = 2, kTopicFrame = 3, kBackFrame = 17,
                  kIndexCloseFrame = 19, kCloseFrame = 21, kScrollUpFrame = 23, kScrollDownFrame = 25,
                  kThumbFrame = 27, kDragFrame = 28;
// Text line k is drawn at (11, 29 + 25k), so the fourteenth line (k = 13) sits at y = 354.
constexpr int32_t kLineX = 11, kLineY = 29, kLineStep = 25;
// The thumb's track runs at x = 412 from y = 46 to y = 328.
constexpr int32_t kTrackX = 412, kTrackTop = 46, kTrackLength = 282;
constexpr uint32_t kTextColour = 0x080808;

cHelpViewer* gHelpViewer = nullptr;

// "1. Basic play", "2. Hot keys", "3. Special places", "4. Gods", "5. Cards", "6. Tools", "7. Skills".
constexpr const char* kTopicCaptions[cHelpViewer::kTopics] = {
    "１．基本操作說明", "２．快鍵說明", "３．特殊地點說明", "４．神明說明",
    "５．卡片說明",     "６．道具說明", "７．特技說明"};
// Built once, on the first call, from kTopicCaptions and then reused.
const cBig5Texts<cHelpViewer::kTopics>& Captions() {
  static const cBig5Texts<cHelpViewer::kTopics> texts(kTopicCaptions);
  return texts;
}

// Reads the bank from gHelpViewer, so the viewer must exist before any picture is fetched.
void* Picture(engine::cTASK* task, int32_t frame) {
  return DialogPicture(task, gHelpViewer->Bank, kHelpViewerEntry, frame);
}

engine::cLAYER* Button(engine::cTASK* task, uint32_t id, int32_t frame) {
  return AddButton(task, gHelpViewer->Bank, kHelpViewerEntry, id, frame, frame, frame + 1);
}

// The three grounds are buttons sharing kBackgroundId. Run has no branch for that id, so clicks on
// them do nothing. A layer that fails to be made stays null, and ShowAll and DrawLines skip it.
void Create(engine::cTASK* task) {
  cHelpViewer& viewer = *gHelpViewer;
  viewer.Task = task;
  if (gBoardTask) {
    *task->XPointer = *gBoardTask->XPointer + kOffsetX;
    *task->YPointer = *gBoardTask->YPointer + kOffsetY;
  }
  InitPlainTextStyle(&viewer.TextStyle, 16, 16, kTextColour);
  InitPlainTextStyle(&viewer.CaptionStyle, 24, 24, kTextColour);
  viewer.IndexGround = Button(task, cHelpViewer::kBackgroundId, kIndexFrame);
  viewer.TextGround = Button(task, cHelpViewer::kBackgroundId, kTextPageFrame);
  viewer.TextFrame = Button(task, cHelpViewer::kBackgroundId, kTextFrameFrame);
  AddDragBar(task, viewer.Bank, kHelpViewerEntry, cHelpViewer::kDragBarId, kDragFrame);
  for (int32_t t = 0; t < cHelpViewer::kTopics; ++t) {
    engine::cLAYER* button =
        Button(task, cHelpViewer::kTopicIds + static_cast<uint32_t>(t), kTopicFrame + 2 * t);
    viewer.TopicButtons[static_cast<size_t>(t)] = button;
    if (!button) continue;
    // The caption stands at (30, 7) within the button's picture.
    SetButtonCaption(button, 30, 7, Captions()[static_cast<size_t>(t)], &viewer.CaptionStyle);
  }
  for (int32_t k = 0; k < cHelpViewer::kVisibleLines; ++k) {
    engine::cLAYER* line = task->NewLayer();
    viewer.LineLayers[static_cast<size_t>(k)] = line;
    if (!line) continue;
    // The lines share the background's id: under the pointer they keep their style too.
    line->NormalStyle = line->HoverStyle = line->PressedStyle = &viewer.TextStyle;
    line->ControlId = cHelpViewer::kBackgroundId;
  }
  viewer.BackButton = Button(task, cHelpViewer::kBackId, kBackFrame);
  viewer.IndexClose = Button(task, cHelpViewer::kIndexCloseId, kIndexCloseFrame);
  Button(task, cHelpViewer::kCloseId, kCloseFrame);
  // The range starts with nothing to scroll and carries FirstLine's address. The two step buttons
  // and the thumb share it, and ChooseTopic sets its Maximum from the topic's line count.
  viewer.Range = {0,
                  0,
                  1,
                  cHelpViewer::kVisibleLines,
                  kTrackX,
                  kTrackX,
                  kTrackTop,
                  kTrackTop + kTrackLength,
                  &viewer.FirstLine};
  if ((viewer.ScrollLayers[0] = task->NewLayer()))
    viewer.ScrollLayers[0]->SetStepButton(cHelpViewer::kScrollUpId, &viewer.Range, 0,
                                          Picture(task, kScrollUpFrame), Picture(task, kScrollUpFrame),
                                          Picture(task, kScrollUpFrame + 1));
  if ((viewer.ScrollLayers[1] = task->NewLayer()))
    viewer.ScrollLayers[1]->SetStepButton(cHelpViewer::kScrollDownId, &viewer.Range, 1,
                                          Picture(task, kScrollDownFrame), Picture(task, kScrollDownFrame),
                                          Picture(task, kScrollDownFrame + 1));
  if ((viewer.ScrollLayers[2] = task->NewLayer()))
    viewer.ScrollLayers[2]->SetScrollThumb(cHelpViewer::kThumbId, &viewer.Range, Picture(task, kThumbFrame),
                                           Picture(task, kThumbFrame), Picture(task, kThumbFrame));
  // The viewer opens on the index, which also hides the text page layers made above.
  viewer.ShowIndex();
  ShellLog("help viewer open");
}

void Run(engine::cTASK* task) {
  cHelpViewer& viewer = *gHelpViewer;
  // Esc on a text page goes back to the index with a click. Esc on the index closes the viewer.
  if (Cancelled(task)) {
    if (viewer.IndexView) return CloseDialog(task);
    PlayClick();
    return viewer.ShowIndex();
  }
  if (task->Events & engine::kTaskClick) {
    const uint32_t id = task->ClickId;
    // Topic ids and the index close count only on the index, and Back only on a text page.
    // kCloseId always closes.
    if (viewer.IndexView && id >= cHelpViewer::kTopicIds &&
        id < cHelpViewer::kTopicIds + static_cast<uint32_t>(cHelpViewer::kTopics)) {
      PlayClick();
      viewer.ChooseTopic(static_cast<int32_t>(id - cHelpViewer::kTopicIds));
    } else if (id == cHelpViewer::kBackId && !viewer.IndexView) {
      PlayClick();
      viewer.ShowIndex();
    } else if (id == cHelpViewer::kCloseId || (id == cHelpViewer::kIndexCloseId && viewer.IndexView)) {
      return CloseDialog(task);
    }
  }
  // Redrawn every frame on a text page, so a change to FirstLine from the step buttons or thumb
  // shows without a separate event.
  if (!viewer.IndexView) viewer.DrawLines();
}

void Destroy(engine::cTASK*) {
  TraceDelete(kName, gHelpViewer != nullptr);
  ShellLog("help viewer closed");
  delete gHelpViewer;
  gHelpViewer = nullptr;
}

constexpr sDialogClass kClass{kName, &Create, &Run, &Destroy};

// Null layers are skipped, so layers that failed in Create cause no harm.
void ShowAll(std::initializer_list<engine::cLAYER*> layers, bool shown) {
  for (engine::cLAYER* layer : layers) {
    if (layer) layer->Show(shown);
  }
}

// A line wider than the text frame goes on in the lines after it, which scroll like the others; a Big5
// character is never cut.
void AddWrappedLine(std::vector<std::string>* lines, const char* line, uint32_t length) {
  // piece is where the current output line begins. A Big5 lead byte counts as two bytes only when
  // a byte follows it. A break comes before a character that would make the line exceed
  // kHelpLineBytes. For example, 47 single bytes followed by a two-byte character give 49 > 48, so
  // the first 47 bytes become one line and the character starts the next. An empty line still adds
  // one empty string, so blank lines are kept.
  uint32_t piece = 0;
  for (uint32_t at = 0; at < length;) {
    const auto lead = static_cast<unsigned char>(line[at]);
    const uint32_t width = platform::IsBig5Lead(lead) && at + 1 < length ? 2 : 1;
    if (at + width - piece > kHelpLineBytes) {
      lines->emplace_back(line + piece, at - piece);
      piece = at;
    }
    at += width;
  }
  lines->emplace_back(line + piece, length - piece);
}

}  // namespace

// i runs up to size so a last line with no line feed is still kept. Examples: "a\nb" gives "a" and
// "b"; "a\n" gives only "a", because start equals size at the end; empty text gives no lines.
std::vector<std::string> SplitHelpLines(const char* text, uint32_t size) {
  std::vector<std::string> lines;
  if (!text) return lines;
  uint32_t start = 0;
  for (uint32_t i = 0; i <= size; ++i) {
    if (i < size && text[i] != '\n') continue;
    if (i == size && start == size) break;
    uint32_t end = i;
    // Only a carriage return right before the line end is dropped; one elsewhere in the line
    // stays.
    if (end > start && text[end - 1] == '\r') --end;
    AddWrappedLine(&lines, text + start, end - start);
    start = i + 1;
  }
  return lines;
}

void cHelpViewer::ChooseTopic(int32_t topic) {
  // An index outside 0..6 changes nothing, not even the page shown.
  if (topic < 0 || topic >= kTopics) return;
  // Lines are cleared first, so a missing file shows an empty text page.
  Lines.clear();
  char path[64];
  // snprintf cuts a path longer than 63 bytes rather than overrunning the buffer.
  std::snprintf(path, sizeof path, ".\\Help\\%s", kTopicFiles[topic]);
  uint32_t size = 0;
  if (void* text = engine::ReadWholeFile(path, nullptr, &size)) {
    Lines = SplitHelpLines(static_cast<const char*>(text), size);
    // The read buffer is freed once its bytes have been copied into Lines.
    engine::BlockFree(text);
  }
  const auto count = static_cast<int32_t>(Lines.size());
  Range.Maximum = count >= kVisibleLines ? count - kVisibleLines : 0;
  FirstLine = 0;
  IndexView = 0;
  ShellLog("help topic %d: %d lines", topic, count);
  ShowAll({IndexGround, IndexClose}, false);
  for (engine::cLAYER* button : TopicButtons) ShowAll({button}, false);
  ShowAll({TextGround, TextFrame, BackButton, ScrollLayers[0], ScrollLayers[1], ScrollLayers[2]}, true);
  for (engine::cLAYER* line : LineLayers) ShowAll({line}, true);
  DrawLines();
}

// Lines are kept, so they are still held until the next topic is chosen or the viewer is freed.
void cHelpViewer::ShowIndex() {
  IndexView = 1;
  ShowAll({TextGround, TextFrame, BackButton, ScrollLayers[0], ScrollLayers[1], ScrollLayers[2]}, false);
  for (engine::cLAYER* line : LineLayers) ShowAll({line}, false);
  ShowAll({IndexGround, IndexClose}, true);
  for (engine::cLAYER* button : TopicButtons) ShowAll({button}, true);
}

void cHelpViewer::DrawLines() {
  // FirstLine is clamped before indexing because the scroll controls write it directly. Lines past
  // the end are set to an empty string, so a ten-line topic blanks rows 10 to 13.
  FirstLine = std::clamp(FirstLine, 0, Range.Maximum);
  for (int32_t k = 0; k < kVisibleLines; ++k) {
    engine::cLAYER* layer = LineLayers[static_cast<size_t>(k)];
    if (!layer) continue;
    const auto index = static_cast<size_t>(FirstLine + k);
    layer->SetText(kLineX, kLineY + kLineStep * k, index < Lines.size() ? Lines[index].c_str() : "");
  }
}

void OpenHelpDialog() {
  // The lambda fills Bank, which Picture, Button and AddDragBar read while the viewer is created.
  OpenDialogOnce(gHelpViewer, kClass, [](cHelpViewer& viewer) { viewer.Bank = cInterfaceManager::Bank(); });
}

cHelpViewer* CurrentHelpViewer() {
  return gHelpViewer;
}

void CloseHelpViewer() {
  // Does nothing when no viewer or task is open.
  if (gHelpViewer && gHelpViewer->Task) CloseScreenTask(gHelpViewer->Task);
}

void ResetHelpViewer() {
  // Frees the state without ending its task.
  delete gHelpViewer;
  gHelpViewer = nullptr;
}

}  // namespace client
