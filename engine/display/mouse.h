// The mouse (cMOUSE): pointer state from the window's mouse messages, key codes for button presses, and the
// engine's own cursor drawn onto the screen with the background saved under it.
#pragma once

#include <cstdint>

#include "platform/window_messages.h"

namespace engine {

class cEVENT;
class cMESSAGE;
class cPAGE;
struct cPICDATA;
struct cPICLINK;

constexpr uint32_t kMouseTracking = 0x001;
constexpr uint32_t kMouseShown = 0x002;
constexpr uint32_t kMouseOutside = 0x010;
constexpr uint32_t kMouseClickWait = 0x020;
constexpr uint32_t kMouseSystemHidden = 0x040;
constexpr uint32_t kMouseInBackBuffer = 0x080;
constexpr uint32_t kMouseNoRestore = 0x100;
constexpr uint32_t kMouseRedraw = 0x200;
constexpr uint32_t kMouseDrawing = 0x400;
constexpr uint32_t kMouseLifted = 0x800;

// The button bits of cMOUSE::buttons.
constexpr uint32_t kMouseLeftButton = 0x1;
constexpr uint32_t kMouseRightButton = 0x2;

constexpr uint32_t kMouseEventKinds = 10;
// The event kind of a left double-click (an index of cMOUSE::keysPerKind).
constexpr uint32_t kMouseLeftDoubleClick = 7;
constexpr uint32_t kMouseHotAreas = 16;

class cMOUSE {
 public:
  cMOUSE();
  ~cMOUSE();
  cMOUSE(const cMOUSE&) = delete;
  cMOUSE& operator=(const cMOUSE&) = delete;

  void Enable(uint32_t bits);
  void Disable(uint32_t bits);
  void SetPos(int32_t x, int32_t y);
  // The pointer's position in the display's page coordinates; nonzero when known.
  uint32_t GetPos(int32_t* x, int32_t* y);
  // cursor: a picture or a picture list. 0 when all 16 entries are taken.
  uint32_t SetAreaCursor(void* cursor, uint32_t firstId, uint32_t lastId);
  void RemoveAreaCursor(void* cursor);
  void FitCursorBuffers();
  void Refresh();
  void DrawCursor();
  void TakeOff();
  void ShowSystemCursor(uint32_t show);
  void DrawIntoBackBuffer();
  void AfterFlip();
  // Around a frame recorded and rendered on the primary page of a single-surface display: the background
  // goes back before the rows are reset, and the cursor is recorded over the frame before it is rendered.
  void Lift(cPAGE* page);
  void PutBack(cPAGE* page);
  void HideForDirectDraw();

  // The task list has read the buttons for a frame: a press it has now seen may show its release.
  void EndFrame();

  static intptr_t OnMessage(void* user, platform::Window* window, uint32_t message, uintptr_t wparam,
                            intptr_t lparam);
  static uint32_t OnTimer(cEVENT* event);
  static uint32_t OnWaitTimer(cEVENT* event);

  uint32_t buttons = 0;
  int32_t x = -1, y = -1;
  uint32_t idUnderPointer = 0;
  uint32_t lastKind = 0;
  uint32_t keysPerKind[kMouseEventKinds] = {};
  int32_t xPerKind[kMouseEventKinds] = {};
  int32_t yPerKind[kMouseEventKinds] = {};
  uint32_t flags = kMouseRedraw;
  cPICDATA* saveUnder = nullptr;
  cPICDATA* nextSaveUnder = nullptr;
  cPICLINK* cursorList = nullptr;
  cPICDATA* cursorFrame = nullptr;
  int32_t drawnX = 0, drawnY = 0;
  cPICDATA* drawnPicture = nullptr;
  cPICDATA* PicDataBuf1 = nullptr;
  cPICDATA* PicDataBuf2 = nullptr;
  uint32_t bufferSize = 0;
  uint32_t savedPageFlags = 0;
  int32_t busyCount = 0;
  cMESSAGE* MouseMessageObj = nullptr;
  cEVENT* MouseEventObj = nullptr;
  cEVENT* MouseWaitEventObj = nullptr;
  void* normalCursor = nullptr;
  void* clickWaitCursor = nullptr;
  void* busyCursor = nullptr;
  uint32_t busyDelayEnd = 0;
  uint32_t hotAreaCount = 0;
  void* hotAreaCursor[kMouseHotAreas] = {};
  uint32_t hotAreaFirst[kMouseHotAreas] = {};
  uint32_t hotAreaLast[kMouseHotAreas] = {};

 private:
  void Record(uint32_t kind, int32_t atX, int32_t atY, uint32_t keys);
  // The buffer not holding the save-under.
  cPICDATA* FreeBuffer() const;
  // Captures the page region under the frame at the position into a buffer, its offsets set to the
  // region's place; null when nothing of it is on the page.
  cPICDATA* CaptureUnder(cPAGE* page, cPICDATA* buffer, int32_t atX, int32_t atY);
  uint32_t ticks_ = 0;
  // Buttons pressed since the last frame, and those released before a frame saw them: they stay down in
  // buttons until one has, so a press and release within one frame (a touchpad's tap) still clicks.
  uint32_t unseenPresses_ = 0;
  uint32_t releasesHeld_ = 0;
};

extern cMOUSE* gMouseObj;

}  // namespace engine
