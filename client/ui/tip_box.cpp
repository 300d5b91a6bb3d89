// The tip box.
#include "client/ui/tip_box.h"

#include <new>

#include "client/core/game_options.h"
#include "client/core/sound_bank.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "client/ui/ui_texts.h"
#include "engine/base/heap_block.h"
#include "engine/files/file_sup.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

constexpr const char* kClassName = "cTipBox";
constexpr uint32_t kEntry = 1;
constexpr int32_t kCaptionX = 194, kCaptionY = 189, kCaptionWrap = 140;
// kTipHeight is 189 - 76 = 113, so the tip's frame ends where the caption begins.
constexpr int32_t kTipX = 205, kTipY = 76, kTipWrap = 270, kTipHeight = kCaptionY - kTipY;
// These are the check button's frames in the picture list: 2 when tips show again, 1 when they do
// not.
constexpr uint32_t kShowAgainFrame = 2, kDontShowFrame = 1;

// Both pointers are set by ShowTipBox and cleared only by the destructor, which TipClose runs
// through its delete.
cTipBox* gTipBox = nullptr;
engine::cTASK* gTipBoxTask = nullptr;

// The index is wide enough for the one after the largest stored index; past the last tip it starts again.
void ShowTip(cTipBox* box, int64_t index) {
  // Example: with 5 tips and a stored index of 4, the call with 5 wraps to 0. A negative index or
  // an empty list also gives 0. int64_t keeps INT32_MAX + 1 from overflowing.
  if (index < 0 || static_cast<uint64_t>(index) >= box->Tips.size()) index = 0;
  *box->TipIndex = static_cast<int32_t>(index);
  // The old picture is freed before the next one is rendered; RenderText then makes the new one
  // the tip layer's picture.
  FreeTextPicture(&box->TipPicture);
  const char* tip = box->Tips.empty() ? "" : box->Tips[static_cast<size_t>(index)].c_str();
  if (box->TipLayer)
    box->TipPicture = RenderText(tip, &box->TipStyle, box->TipLayer, kTipWrap, kFrontTextFlags);
}

// A tip longer than its frame is cut at the frame, above the caption.
void ClipToTipFrame(engine::cLAYER* layer) {
  // Example: the clip is 270 wide and 113 high, with its corner at 205, 76, the layer's own
  // position.
  layer->State |= engine::kLayerClipped;
  layer->ClipX = kTipX;
  layer->ClipY = kTipY;
  layer->ClipWidth = kTipWrap;
  layer->ClipHeight = kTipHeight;
}

void AddButton(engine::cTASK* task, uint32_t id, uint32_t normal, uint32_t pressed) {
  // The list is read from gTipBox, so this works only while the box is set, as it is during
  // TipCreate.
  engine::cPICLINK* list = gTipBox->Pictures;
  if (engine::cLAYER* layer = task->NewLayer())
    layer->SetButton(id, ListFrame(list, normal), ListFrame(list, normal), ListFrame(list, pressed));
}

void TipCreate(engine::cTASK* task) {
  // gTipBox is set before the task is registered, which lets this callback find the box.
  cTipBox* box = gTipBox;
  InitTextStyle(&box->TipStyle, 16, 16, 0x080808, 0x080808, 2, 2, 0, 0);
  InitTextStyle(&box->CaptionStyle, 12, 12, 0x080808, 0x080808, 0, 0, 0, 0);
  box->Pictures = FetchPictureList(box->Bank, kEntry);
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(ListFrame(box->Pictures, 0));
  AddButton(task, kTipNextId, 3, 4);
  AddButton(task, kTipCloseId, 5, 6);
  if (engine::cLAYER* caption = task->NewLayer()) {
    box->CaptionPicture = RenderText(UiText(UiTextId::kShowTipsAgain), &box->CaptionStyle, caption,
                                     kCaptionWrap, kFrontTextFlags);
    caption->X = kCaptionX;
    caption->Y = kCaptionY;
  }
  if ((box->CheckLayer = task->NewLayer())) {
    engine::cPICDATA* shown = ListFrame(box->Pictures, kShowAgainFrame);
    box->CheckLayer->SetButton(kTipShowAgainId, shown, shown, shown);
    // This check button acts at the press, not at the release.
    box->CheckLayer->ClickMode = engine::kClickAtPress;
  }
  if ((box->TipLayer = task->NewLayer())) {
    box->TipLayer->X = kTipX;
    box->TipLayer->Y = kTipY;
    ClipToTipFrame(box->TipLayer);
  }
  // The box opens on the tip after the stored one, and ShowTip wraps it past the last.
  ShowTip(box, int64_t{*box->TipIndex} + 1);
}

void ToggleShowAgain(cTipBox* box) {
  *box->ShowAgain = *box->ShowAgain ? 0 : 1;
  engine::cPICDATA* frame = ListFrame(box->Pictures, *box->ShowAgain ? kShowAgainFrame : kDontShowFrame);
  if (box->CheckLayer) box->CheckLayer->SetButton(kTipShowAgainId, frame, frame, frame);
}

void TipRun(engine::cTASK* task) {
  // At most one action runs per frame, in the order next, show-again, close. A cancel closes the
  // box without a matching click. Frames with no action return before the click sound.
  const bool click = task->Events & engine::kTaskClick;
  if (click && task->ClickId == kTipNextId) {
    ShowTip(gTipBox, int64_t{*gTipBox->TipIndex} + 1);
  } else if (click && task->ClickId == kTipShowAgainId) {
    ToggleShowAgain(gTipBox);
  } else if ((click && task->ClickId == kTipCloseId) || (task->Events & engine::kTaskCancel)) {
    DeleteScreen(kClassName, task);
  } else {
    return;
  }
  PlaySound(kClickSound);
}

void TipClose(engine::cTASK*) {
  // The destructor clears both globals.
  delete gTipBox;
}

}  // namespace

cTipBox::~cTipBox() {
  FreeTextPicture(&TipPicture);
  FreeTextPicture(&CaptionPicture);
  FreePictureList(&Pictures);
  gTipBox = nullptr;
  gTipBoxTask = nullptr;
}

cTipBox* ShowTipBox(engine::cBANKREAD* bank, const char* file, int32_t gameTips) {
  // An open box is returned as it is, without rereading any file; bank and gameTips are then
  // ignored.
  if (gTipBox) {
    TraceNew(kClassName, true);
    return gTipBox;
  }
  if (!engine::gTaskListObj || !file) return nullptr;
  int count = 0;
  char** lines = engine::ReadTextLines(file, nullptr, &count, 1);
  if (!lines) return nullptr;
  auto* box = new (std::nothrow) cTipBox;
  TraceNew(kClassName, false);
  if (box) {
    // Lines are copied until count is reached or a null entry is met, and the array is freed right
    // after.
    for (int i = 0; i < count && lines[i]; ++i) box->Tips.emplace_back(lines[i]);
  }
  engine::BlockFree(lines);
  if (!box) return nullptr;
  box->Bank = bank;
  // A nonzero gameTips selects the game fields, and zero selects the lobby's. Both pointers write
  // straight into gGameOptions.
  box->TipIndex = gameTips ? &gGameOptions.TipIndex : &gGameOptions.LobbyTipIndex;
  box->ShowAgain = gameTips ? &gGameOptions.ShowTips : &gGameOptions.ShowLobbyTips;
  gTipBox = box;
  gTipBoxTask =
      engine::gTaskListObj->NewTask(kPopupTaskFlags, &TipCreate, &TipRun, &TipClose, nullptr, nullptr);
  // The delete runs the destructor, which clears gTipBox and gTipBoxTask again.
  if (!gTipBoxTask) {
    delete box;
    return nullptr;
  }
  return box;
}

cTipBox* CurrentTipBox() {
  return gTipBox;
}

engine::cTASK* TipBoxTask() {
  return gTipBoxTask;
}

}  // namespace client
