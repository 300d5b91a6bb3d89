// The pickers' cursors.
#include "client/pickers/pick_cursors.h"

#include "client/core/startup_banks.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "engine/display/mouse.h"
#include "engine/pictures/pic_link.h"

namespace client {

namespace {

constexpr uint32_t kFirstButtonId = 1000;
constexpr uint32_t kLastButtonId = 29999;
constexpr uint32_t kNarrowFirstId = 29998;

struct sPickCursors {
  engine::cPICLINK* Targets = nullptr;
  engine::cPICLINK* NoTargets = nullptr;
  // The normal cursor before the first pick cursor showed; null when none is shown.
  void* Normal = nullptr;
  bool NormalSaved = false;
  // The hand while narrowed, and the controls it covered before.
  void* Hand = nullptr;
  uint32_t HandFirst = kFirstButtonId;
  uint32_t HandLast = kLastButtonId;
};
sPickCursors gCursors;

// The program's end closes the start-up banks before the tasks: the saved normal cursor is gone then, and a
// picker or panel that closes last puts no cursor back.
bool CursorsGone() {
  return !gRezadoZarivoBank;
}

void ShowPicture(void* picture) {
  engine::cMOUSE* mouse = engine::gMouseObj;
  if (!mouse || CursorsGone()) return;
  if (!gCursors.NormalSaved) {
    gCursors.Normal = mouse->normalCursor;
    gCursors.NormalSaved = true;
  }
  void* shown = picture ? picture : gCursors.Normal;
  if (mouse->normalCursor == shown) return;
  mouse->normalCursor = shown;
  mouse->FitCursorBuffers();
}

void* FrameOf(engine::cPICLINK* list, int32_t frame) {
  return frame < 0 ? nullptr : ListFrame(list, static_cast<uint32_t>(frame));
}

void NarrowHand() {
  engine::cMOUSE* mouse = engine::gMouseObj;
  if (!mouse || gCursors.Hand) return;
  for (uint32_t i = 0; i < mouse->hotAreaCount; ++i) {
    if (mouse->hotAreaFirst[i] > kFirstButtonId || mouse->hotAreaLast[i] < kFirstButtonId) continue;
    gCursors.Hand = mouse->hotAreaCursor[i];
    gCursors.HandFirst = mouse->hotAreaFirst[i];
    gCursors.HandLast = mouse->hotAreaLast[i];
    mouse->hotAreaFirst[i] = kNarrowFirstId;
    mouse->hotAreaLast[i] = kLastButtonId;
    return;
  }
}

void WidenHand() {
  engine::cMOUSE* mouse = engine::gMouseObj;
  if (!mouse || !gCursors.Hand) return;
  for (uint32_t i = 0; i < mouse->hotAreaCount; ++i) {
    if (mouse->hotAreaCursor[i] != gCursors.Hand) continue;
    mouse->hotAreaFirst[i] = gCursors.HandFirst;
    mouse->hotAreaLast[i] = gCursors.HandLast;
  }
  gCursors.Hand = nullptr;
}

// The mouse draws the frame it took at its last refresh: it lets go of the lists' frames before they go.
void ForgetDrawnFrame() {
  engine::cMOUSE* mouse = engine::gMouseObj;
  if (!mouse) return;
  mouse->cursorList = nullptr;
  mouse->cursorFrame = nullptr;
}

}  // namespace

void PickerBegin() {
  ++gOpenDialogCount;
  if (!gCursors.Targets) gCursors.Targets = FetchPictureList(gRezadoZarivoBank, kTargetCursorEntry);
  if (!gCursors.NoTargets) gCursors.NoTargets = FetchPictureList(gRezadoZarivoBank, kNoTargetCursorEntry);
  RestorePickCursor(0);
}

void PickerEnd() {
  RestorePickCursor(1);
  ForgetDrawnFrame();
  FreePictureList(&gCursors.Targets);
  FreePictureList(&gCursors.NoTargets);
  if (gOpenDialogCount > 0) --gOpenDialogCount;
}

void RestorePickCursor(int32_t mode) {
  if (mode == 0) return NarrowHand();
  if (mode != 1) return;
  engine::cMOUSE* mouse = engine::gMouseObj;
  if (mouse && gCursors.NormalSaved && !CursorsGone()) {
    mouse->normalCursor = gCursors.Normal;
    mouse->FitCursorBuffers();
  }
  gCursors.Normal = nullptr;
  gCursors.NormalSaved = false;
  WidenHand();
}

void ShowTargetCursor(int32_t frame) {
  if (gCursors.Targets) ShowPicture(FrameOf(gCursors.Targets, frame));
}

void ShowNoTargetCursor(int32_t frame) {
  if (gCursors.NoTargets) ShowPicture(FrameOf(gCursors.NoTargets, frame));
}

void ShowPickCursor(void* picture) {
  ShowPicture(picture);
}

bool PickCursorsLoaded() {
  return gCursors.Targets && gCursors.NoTargets;
}

const void* ShownPickCursor() {
  return engine::gMouseObj ? engine::gMouseObj->normalCursor : nullptr;
}

const void* TargetCursorFrame(int32_t frame) {
  return FrameOf(gCursors.Targets, frame);
}

const void* NoTargetCursorFrame(int32_t frame) {
  return FrameOf(gCursors.NoTargets, frame);
}

void ResetPickCursors() {
  // The mouse lets go of the lists' pictures first.
  RestorePickCursor(1);
  ForgetDrawnFrame();
  FreePictureList(&gCursors.Targets);
  FreePictureList(&gCursors.NoTargets);
  gCursors = {};
}

}  // namespace client
