// The mouse (cMOUSE): pointer state, button key codes and the engine's cursor.
#include "engine/display/mouse.h"

#include <algorithm>

#include "engine/base/heap_block.h"
#include "engine/base/sys_event.h"
#include "engine/display/app_active.h"
#include "engine/display/display.h"
#include "engine/display/message_hooks.h"
#include "engine/display/page.h"
#include "engine/display/page_draw.h"
#include "engine/input/keyboard.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace engine {

// Set by the constructor. The destructor clears it only while it still points at that mouse.
cMOUSE* gMouseObj = nullptr;

namespace {

// The left, right and middle buttons' bits.
constexpr uint32_t kButtonsDown = 0x13;

// The tag is read through the packed header: a frame inside a list may lie at any address.
bool IsList(const void* cursor) {
  return cursor && (static_cast<const cPICLINK*>(cursor)->WorkFlag & kTagMask) == kPicLinkTag;
}

// Largest frame of a cursor (every frame of a list).
void GrowToCursor(void* cursor, uint32_t* width, uint32_t* height) {
  if (!cursor) return;
  // Every frame of a list counts, and a list may hold lists, so the largest frame of the whole
  // tree sets the size.
  if (IsList(cursor)) {
    auto* list = static_cast<cPICLINK*>(cursor);
    for (uint32_t i = 0; i < list->FrameCount; ++i) GrowToCursor(list->Frame(i), width, height);
    return;
  }
  auto* picture = static_cast<cPICDATA*>(cursor);
  // A pointer without the picture tag leaves the size unchanged.
  if ((picture->WorkFlag & kTagMask) != kPicTag) return;
  const uint32_t frameWidth = picture->Width,
                 frameHeight = picture->Height;  // copied out of the packed header
  *width = std::max(*width, frameWidth);
  *height = std::max(*height, frameHeight);
}

// Null before a display exists, so GetPos and SetPos quietly do nothing then.
platform::Window* DisplayWindow() {
  return gDisplayObj ? gDisplayObj->Window : nullptr;
}

// While the cursor is drawn on a page, the page's clip is dropped and, when drawing, its rows are reset to
// keep the page's own pixels; both come back from the flags kept in saved.
class CursorOnPage {
 public:
  // The clip request is copied out before ResetClip, so that the destructor can bring it back
  // exactly.
  CursorOnPage(cPAGE* page, bool drawing, uint32_t* saved)
      : page_(page),
        saved_(saved),
        clip_{page->ClipRequestX, page->ClipRequestY, page->ClipRequestWidth, page->ClipRequestHeight} {
    *saved_ = page->Flags;
    page->ResetClip();
    if (drawing) page->Flags |= kPageResetPending | kPageKeepBase;
  }
  ~CursorOnPage() {
    constexpr uint32_t kKept = kPageClipSet | kPageKeepBase;
    // Only the clip-set and keep-base bits go back to their saved state; any other bit the drawing
    // set, such as a pending reset, stays. UpdateClip then recomputes the effective clip from the
    // restored request.
    page_->Flags = (page_->Flags & ~kKept) | (*saved_ & kKept);
    page_->ClipRequestX = clip_[0], page_->ClipRequestY = clip_[1];
    page_->ClipRequestWidth = clip_[2], page_->ClipRequestHeight = clip_[3];
    page_->UpdateClip();
  }
  CursorOnPage(const CursorOnPage&) = delete;
  CursorOnPage& operator=(const CursorOnPage&) = delete;

 private:
  cPAGE* page_;
  uint32_t* saved_;
  int32_t clip_[4];
};

}  // namespace

// busyDelayEnd starts at now, so Refresh's busy-delay test fails from the start. The message hook
// goes last in the list. The animation timer ticks every 100 ms, and the wait timer stays off
// until something enables it.
cMOUSE::cMOUSE() : busyDelayEnd(platform::TimeMilliseconds()) {
  gMouseObj = this;
  MouseMessageObj = new cMESSAGE(this, &cMOUSE::OnMessage, 0);
  MouseEventObj = new cEVENT(&cMOUSE::OnTimer, kEventOwnerKept | kEventEnabled);
  MouseEventObj->user = this;
  MouseEventObj->SetInterval(100);
  MouseWaitEventObj = new cEVENT(&cMOUSE::OnWaitTimer, kEventOwnerKept);
  MouseWaitEventObj->user = this;
  MouseWaitEventObj->Disable();
}

cMOUSE::~cMOUSE() {
  // Timers stop first so no callback draws during teardown. A null cursorFrame and kMouseNoRestore
  // make TakeOff drop the save-under without writing it to the screen. Disable(3) clears both
  // shown and tracking before the two buffers that hold the save-under are freed.
  MouseEventObj->Disable();
  MouseWaitEventObj->Disable();
  cursorFrame = nullptr;
  flags |= kMouseNoRestore;
  TakeOff();
  Disable(3);
  BlockFree(PicDataBuf1);
  BlockFree(PicDataBuf2);
  if (gMouseObj == this) gMouseObj = nullptr;
  delete MouseMessageObj;
  delete MouseEventObj;
  delete MouseWaitEventObj;
}

void cMOUSE::Enable(uint32_t bits) {
  // Tracking starts with no buttons held and the window's current pointer position. If GetPos
  // fails, x and y keep their old values. Refresh then picks the cursor.
  if ((bits & kMouseTracking) && !(flags & kMouseTracking)) {
    flags |= kMouseTracking;
    buttons = 0;
    GetPos(&x, &y);
    Refresh();
  }
  // Only the system cursor is hidden here; the engine's cursor appears at the next Refresh, from
  // Record or from every fourth timer tick.
  if ((bits & kMouseShown) && !(flags & kMouseShown)) {
    flags |= kMouseShown;
    ShowSystemCursor(0);
  }
}

void cMOUSE::Disable(uint32_t bits) {
  if ((bits & kMouseShown) && (flags & kMouseShown)) {
    // Bits other than tracking and shown are set in flags. For example, kMouseNoRestore makes the
    // TakeOff inside Refresh drop the background without restoring it.
    flags |= bits & ~(kMouseTracking | kMouseShown);
    flags &= ~kMouseShown;
    Refresh();
  }
  if ((bits & kMouseTracking) && (flags & kMouseTracking)) {
    flags &= ~kMouseTracking;
    buttons = 0;
    // -1 marks the position unknown, and Refresh's hit test skips negative coordinates.
    x = y = -1;
  }
}

void cMOUSE::SetPos(int32_t atX, int32_t atY) {
  if (platform::Window* window = DisplayWindow()) window->WarpPointer(atX, atY);
}

// On failure the outputs are left untouched and 0 is returned.
uint32_t cMOUSE::GetPos(int32_t* atX, int32_t* atY) {
  platform::Window* window = DisplayWindow();
  int px = 0, py = 0;
  if (!window || !window->GetPointer(&px, &py)) return 0;
  *atX = px;
  *atY = py;
  return 1;
}

// A cursor appears at most once: calling again with the same cursor replaces its id range in
// place, so SetAreaCursor(c, 10, 20) and then SetAreaCursor(c, 30, 40) leave one entry covering
// 30..40.
uint32_t cMOUSE::SetAreaCursor(void* cursor, uint32_t firstId, uint32_t lastId) {
  uint32_t i = 0;
  while (i < hotAreaCount && hotAreaCursor[i] != cursor) ++i;
  if (i == hotAreaCount) {
    if (hotAreaCount == kMouseHotAreas) return 0;
    hotAreaCursor[hotAreaCount++] = cursor;
  }
  hotAreaFirst[i] = firstId;
  hotAreaLast[i] = lastId;
  // The save buffers may need to grow to hold the new cursor.
  FitCursorBuffers();
  return 1;
}

void cMOUSE::RemoveAreaCursor(void* cursor) {
  const uint32_t before = hotAreaCount;
  // A null cursor removes every area cursor.
  if (!cursor) {
    hotAreaCount = 0;
  } else {
    // SetAreaCursor keeps one entry per cursor, so the walk stops at the first match. The shift
    // keeps the remaining entries in order, which matters because Refresh takes the first range
    // that matches.
    for (uint32_t i = hotAreaCount; i-- > 0;) {
      if (hotAreaCursor[i] != cursor) continue;
      std::copy(hotAreaCursor + i + 1, hotAreaCursor + hotAreaCount, hotAreaCursor + i);
      std::copy(hotAreaFirst + i + 1, hotAreaFirst + hotAreaCount, hotAreaFirst + i);
      std::copy(hotAreaLast + i + 1, hotAreaLast + hotAreaCount, hotAreaLast + i);
      --hotAreaCount;
      break;
    }
  }
  // FitCursorBuffers only ever grows the buffers, so a removal never shrinks them.
  if (hotAreaCount != before) FitCursorBuffers();
}

void cMOUSE::FitCursorBuffers() {
  uint32_t width = 0, height = 0;
  for (void* cursor : {normalCursor, clickWaitCursor, busyCursor}) GrowToCursor(cursor, &width, &height);
  for (uint32_t i = 0; i < hotAreaCount; ++i) GrowToCursor(hotAreaCursor[i], &width, &height);
  if (width == 0 || height == 0) return;
  // Room for two bytes per pixel of the largest frame: for example, a 32 x 32 cursor needs 2 x 32
  // x 32 = 2048 bytes plus the picture header.
  const uint64_t size = 2ull * width * height + kPicHeaderSize;
  // Buffers only grow. A size that fits already, or one beyond 32 bits, keeps the current pair.
  if (size <= bufferSize || size > UINT32_MAX) return;
  // The save-under lives in one of these buffers, so the cursor comes off the screen before they
  // are freed.
  if (PicDataBuf1) TakeOff();
  BlockFree(PicDataBuf1);
  BlockFree(PicDataBuf2);
  PicDataBuf1 = NewPicData(kPicHeaderSize, static_cast<uint32_t>(size - kPicHeaderSize));
  PicDataBuf2 = NewPicData(kPicHeaderSize, static_cast<uint32_t>(size - kPicHeaderSize));
  saveUnder = nextSaveUnder = nullptr;
  // If either allocation failed, bufferSize becomes 0, so a later call tries again. Meanwhile
  // CaptureUnder gets a null buffer and draws nothing.
  bufferSize = PicDataBuf1 && PicDataBuf2 ? static_cast<uint32_t>(size) : 0;
}

void cMOUSE::Refresh() {
  // While the pointer is outside the client area, the system cursor is in charge, and only Record,
  // on the next message inside, clears this state.
  if (flags & kMouseOutside) return;
  void* cursor = normalCursor;
  const uint32_t now = platform::TimeMilliseconds();
  // The signed difference survives the millisecond clock wrapping. With busyDelayEnd = now + 500
  // it is -500, so the busy cursor shows. Clearing buttons and the id hides input from the game
  // while busy.
  if (busyCount > 0 || static_cast<int32_t>(now - busyDelayEnd) < 0) {
    cursor = busyCursor;
    buttons = 0;
    idUnderPointer = 0;
  } else if (flags & kMouseTracking) {
    cPAGE* page = nullptr;
    if (gDisplayObj) {
      // Which page is hit-tested depends on kDisplayFlipChain: the back page with it, the primary
      // page without.
      page = (gDisplayObj->Flags & kDisplayFlipChain) ? gDisplayObj->BackPage : gDisplayObj->PrimaryPage;
    }
    idUnderPointer =
        page && x >= 0 && y >= 0 && x < page->Width && y < page->Height ? page->HitTest(x, y) : 0;
    cursor = (flags & kMouseClickWait) ? clickWaitCursor : normalCursor;
    if (idUnderPointer) {
      // Ranges include both ends, and the first match wins: with entries 10..20 then 15..30, id 17
      // takes the first cursor.
      for (uint32_t i = 0; i < hotAreaCount; ++i) {
        if (hotAreaFirst[i] <= idUnderPointer && idUnderPointer <= hotAreaLast[i]) {
          cursor = hotAreaCursor[i];
          break;
        }
      }
    }
  } else {
    buttons = 0;
    idUnderPointer = 0;
  }
  if ((flags & kMouseShown) && cursor) {
    // A list shows its current frame from GetFrame; a picture is its own frame.
    cursorList = IsList(cursor) ? static_cast<cPICLINK*>(cursor) : nullptr;
    cursorFrame = cursorList ? cursorList->GetFrame() : static_cast<cPICDATA*>(cursor);
    // Redraw is only marked here. DrawCursor runs it from Record, from the timers, or directly.
    if (x != drawnX || y != drawnY || cursorFrame != drawnPicture) {
      flags |= kMouseRedraw;
      ShowSystemCursor(0);
    }
  } else {
    // With the cursor hidden or missing, the engine's cursor comes off the screen and the system
    // cursor shows again.
    flags &= ~kMouseRedraw;
    cursorList = nullptr;
    cursorFrame = nullptr;
    TakeOff();
    ShowSystemCursor(1);
  }
}

cPICDATA* cMOUSE::FreeBuffer() const {
  // The two buffers alternate. A new capture goes into the one not holding the current save-under,
  // so the old background stays whole until it has been put back.
  return saveUnder == PicDataBuf1 ? PicDataBuf2 : PicDataBuf1;
}

cPICDATA* cMOUSE::CaptureUnder(cPAGE* page, cPICDATA* buffer, int32_t atX, int32_t atY) {
  if (!buffer || !cursorFrame) return nullptr;
  // The frame's offsets move the saved region to where the frame is actually drawn.
  const int32_t left = atX + cursorFrame->OffsetX, top = atY + cursorFrame->OffsetY;
  cPICDATA* capture = page->Capture(left, top, static_cast<int32_t>(cursorFrame->Width),
                                    static_cast<int32_t>(cursorFrame->Height), 0, buffer);
  if (!capture) return nullptr;
  // Put back where it was taken from.
  capture->OffsetX = static_cast<int16_t>(std::max(left, 0));
  capture->OffsetY = static_cast<int16_t>(std::max(top, 0));
  return capture;
}

void cMOUSE::DrawCursor() {
  // Nothing happens without a frame or a pending redraw, and nothing happens while already drawing
  // or while lifted around a frame.
  if (!cursorFrame || !(flags & kMouseRedraw) || (flags & (kMouseDrawing | kMouseLifted))) return;
  // The cursor is drawn straight onto the primary page, so that page must exist and be lockable.
  if (!gDisplayObj || !gDisplayObj->PrimaryPage || (gDisplayObj->Flags & kDisplayPrimaryNotLockable)) return;
  cPAGE* page = gDisplayObj->PrimaryPage;
  // kMouseDrawing makes Lift, HideForDirectDraw and a nested DrawCursor leave the save-under alone
  // while the page renders.
  flags |= kMouseDrawing;
  drawnX = x;
  drawnY = y;
  uint32_t pageFlags = 0;
  {
    CursorOnPage drawing(page, true, &pageFlags);
    cPICDATA* buffer = FreeBuffer();
    // The old background goes back before the new capture; otherwise the capture would contain the
    // old cursor image.
    if (saveUnder) page->PutPicture(saveUnder, 0, 0, 0);
    saveUnder = nullptr;
    drawnPicture = nullptr;
    cPICDATA* capture = CaptureUnder(page, buffer, x, y);
    if (capture) {
      // The frame is drawn with key zero and rendered at once with a full redraw.
      page->DrawPicture(cursorFrame, x, y, kDrawKeyZero, 0, nullptr);
      page->RenderSpans(true, false);
    }
    // When nothing was captured (the cursor is entirely off the page), drawnPicture stays null, so
    // the next Refresh sees a mismatch and tries again.
    saveUnder = capture;
    drawnPicture = capture ? cursorFrame : nullptr;
  }
  flags &= ~(kMouseRedraw | kMouseDrawing);
}

void cMOUSE::TakeOff() {
  if (!saveUnder) return;
  // The save-under is dropped either way. kMouseNoRestore only skips writing it back, and lasts
  // for one TakeOff.
  if (!(flags & kMouseNoRestore) && gDisplayObj && gDisplayObj->PrimaryPage &&
      !(gDisplayObj->Flags & kDisplayPrimaryNotLockable)) {
    gDisplayObj->PrimaryPage->PutPicture(saveUnder, 0, 0, 0);
  }
  saveUnder = nullptr;
  drawnPicture = nullptr;
  flags &= ~kMouseNoRestore;
}

void cMOUSE::ShowSystemCursor(uint32_t show) {
  // kMouseSystemHidden mirrors the platform state, so the platform is called only when the state
  // actually changes.
  if (show && (flags & kMouseSystemHidden)) {
    flags &= ~kMouseSystemHidden;
    platform::ShowSystemCursor(true);
  } else if (!show && !(flags & kMouseSystemHidden)) {
    flags |= kMouseSystemHidden;
    platform::ShowSystemCursor(false);
  }
}

void cMOUSE::DrawIntoBackBuffer() {
  // The background under the cursor on the back page goes into nextSaveUnder; saveUnder is
  // untouched until AfterFlip swaps them. The page flags are kept in savedPageFlags, which
  // AfterFlip's restore also uses.
  if (!gDisplayObj || !gDisplayObj->BackPage || !cursorFrame || !(flags & kMouseShown)) return;
  cPAGE* page = gDisplayObj->BackPage;
  flags |= kMouseInBackBuffer;
  ShowSystemCursor(0);
  drawnX = x;
  drawnY = y;
  drawnPicture = cursorFrame;
  CursorOnPage drawing(page, true, &savedPageFlags);
  nextSaveUnder = CaptureUnder(page, FreeBuffer(), x, y);
  if (nextSaveUnder) {
    page->DrawPicture(cursorFrame, x, y, kDrawKeyZero, 0, nullptr);
    page->RenderSpans(true, false);
  }
}

void cMOUSE::AfterFlip() {
  if (!(flags & kMouseInBackBuffer)) return;
  cPAGE* page = gDisplayObj ? gDisplayObj->BackPage : nullptr;
  // Which background restores the back page depends on kDisplayFlipChain: saveUnder with it,
  // nextSaveUnder without.
  cPICDATA* restore = gDisplayObj && (gDisplayObj->Flags & kDisplayFlipChain) ? saveUnder : nextSaveUnder;
  if (page && restore) {
    CursorOnPage unclipped(page, false, &savedPageFlags);
    page->PutPicture(restore, 0, 0, 0);
  }
  // The capture made before the flip becomes the current save-under.
  saveUnder = nextSaveUnder;
  nextSaveUnder = nullptr;
  flags &= ~(kMouseInBackBuffer | kMouseRedraw);
}

void cMOUSE::Lift(cPAGE* page) {
  // Lifting happens once per frame and never while DrawCursor is drawing.
  if (flags & (kMouseDrawing | kMouseLifted)) return;
  flags |= kMouseLifted;
  // The spare buffer is set aside for PutBack's capture, since saveUnder is cleared below.
  cPICDATA* other = FreeBuffer();
  if (saveUnder && page) {
    uint32_t pageFlags = 0;
    CursorOnPage unclipped(page, false, &pageFlags);
    page->PutPicture(saveUnder, 0, 0, 0);
  }
  saveUnder = nullptr;
  drawnPicture = nullptr;
  nextSaveUnder = other;
}

void cMOUSE::PutBack(cPAGE* page) {
  if (!(flags & kMouseLifted)) return;
  if (page && cursorFrame && (flags & kMouseShown)) {
    // The capture goes into the buffer Lift set aside. The cursor is then recorded through the
    // span lists rather than rendered, because this runs just before the page renders its frame.
    cPICDATA* capture = CaptureUnder(page, nextSaveUnder, x, y);
    if (capture) {
      // Stacked at full strength so that the ids under the cursor stay, and always composed: the lifted
      // background is on the surface now, whatever the previous frame's spans say.
      const sDrawEffect over{255, 0, 0, nullptr, 0};
      const uint32_t redraw = page->Flags & kPageRedrawAll;
      page->Flags |= kPageRedrawAll;
      page->DrawPicture(cursorFrame, x, y, kDrawKeyZero, 0, &over);
      // Only the kPageRedrawAll bit returns to its earlier state; other flag changes made by the
      // drawing stay.
      page->Flags = (page->Flags & ~kPageRedrawAll) | redraw;
      drawnX = x;
      drawnY = y;
      drawnPicture = cursorFrame;
    }
    saveUnder = capture;
  }
  // When the cursor is hidden or nothing could be captured, saveUnder stays null, so the next
  // frame has nothing to restore.
  nextSaveUnder = nullptr;
  flags &= ~(kMouseRedraw | kMouseLifted);
}

void cMOUSE::HideForDirectDraw() {
  // This applies only on a single-surface display, and not while lifted or drawing, because then
  // Lift, PutBack or DrawCursor own the save-under.
  if (gDisplayObj && (gDisplayObj->Flags & kDisplaySingleSurface) &&
      !(flags & (kMouseLifted | kMouseDrawing))) {
    TakeOff();
  }
}

void cMOUSE::Record(uint32_t kind, int32_t atX, int32_t atY, uint32_t keys) {
  // A repeat of the last kind with the same position and keys changes nothing.
  if (kind == lastKind && atX == x && atY == y && keys == buttons) return;
  flags &= ~kMouseOutside;
  x = atX;
  y = atY;
  // While busy or not tracking, only the position moves; the button state and the per-kind records
  // stay as they were.
  if (busyCount == 0 && (flags & kMouseTracking)) {
    const uint32_t down = keys & kButtonsDown;
    // A tap within one frame, starting from buttons 0. Left down (keys 1): unseen 1, held 0,
    // buttons 1. Left up (keys 0): unseen stays 1, held 1, buttons 1. The button therefore still
    // reads down until EndFrame clears it.
    unseenPresses_ |= down & ~buttons;
    releasesHeld_ = (releasesHeld_ | unseenPresses_) & ~down;
    lastKind = kind;
    buttons = keys | releasesHeld_;
    // Each kind keeps its own last keys and position, so, for example, the place of the last left
    // double-click stays readable after later moves.
    keysPerKind[kind] = keys;
    xPerKind[kind] = atX;
    yPerKind[kind] = atY;
  }
  Refresh();
  // The cursor follows at once, without waiting for the next timer tick.
  if (flags & kMouseRedraw) DrawCursor();
}

intptr_t cMOUSE::OnMessage(void* user, platform::Window* /*window*/, uint32_t message, uintptr_t wparam,
                           intptr_t lparam) {
  auto* mouse = static_cast<cMOUSE*>(user);
  uint32_t kind = 0, key = 0;
  switch (message) {
    // Kinds 0 to 9 are move, the three button presses, the three releases and the three
    // double-clicks; they index the per-kind arrays.
    case platform::WM_MOUSEMOVE:
      kind = 0;
      break;
    case platform::WM_LBUTTONDOWN:
      kind = 1, key = kKeyMouseLeft;
      break;
    case platform::WM_MBUTTONDOWN:
      kind = 2, key = kKeyMouseMiddle;
      break;
    case platform::WM_RBUTTONDOWN:
      kind = 3, key = kKeyMouseRight;
      break;
    case platform::WM_LBUTTONUP:
      kind = 4;
      break;
    case platform::WM_MBUTTONUP:
      kind = 5;
      break;
    case platform::WM_RBUTTONUP:
      kind = 6;
      break;
    case platform::WM_LBUTTONDBLCLK:
      kind = kMouseLeftDoubleClick;
      break;
    case platform::WM_MBUTTONDBLCLK:
      kind = 8;
      break;
    case platform::WM_RBUTTONDBLCLK:
      kind = 9;
      break;
    case platform::WM_MOUSELEAVE:
      // The pointer left the client area: the system's cursor takes over.
      mouse->flags |= kMouseOutside;
      mouse->cursorList = nullptr;
      mouse->cursorFrame = nullptr;
      mouse->TakeOff();
      mouse->ShowSystemCursor(1);
      return 0;
    default:
      return 0;
  }
  // Only presses are queued as key codes; releases, double-clicks and moves push no key.
  if (key && gKeyboardObj) gKeyboardObj->PushKey(key);
  mouse->Record(kind, platform::PointParamX(lparam), platform::PointParamY(lparam),
                static_cast<uint32_t>(wparam) & 0xFFFF);
  // Returning 1 ends the dispatch, so any hook added after this one never sees these mouse
  // messages.
  return 1;
}

void cMOUSE::EndFrame() {
  // Releases held over for one frame are dropped now. In the tap example, buttons goes from 1 back
  // to 0.
  buttons &= ~releasesHeld_;
  releasesHeld_ = unseenPresses_ = 0;
}

uint32_t cMOUSE::OnTimer(cEVENT* event) {
  auto* mouse = static_cast<cMOUSE*>(event->user);
  // Nothing animates while the application is inactive or the pointer is outside.
  if (!gAppActive || (mouse->flags & kMouseOutside)) return 0;
  // At the 100 ms interval, a full Refresh with a new hit test runs every fourth tick (400 ms).
  // The other ticks only advance a list cursor's frame.
  if (++mouse->ticks_ % 4 == 0) {
    mouse->Refresh();
  } else if (mouse->cursorList) {
    cPICDATA* frame = mouse->cursorList->GetFrame();
    if (frame != mouse->cursorFrame) {
      mouse->cursorFrame = frame;
      mouse->flags |= kMouseRedraw;
    }
  }
  if (mouse->flags & kMouseRedraw) mouse->DrawCursor();
  return 0;
}

uint32_t cMOUSE::OnWaitTimer(cEVENT* event) {
  auto* mouse = static_cast<cMOUSE*>(event->user);
  if (!gAppActive) return 0;
  // Ending the busy delay now lets Refresh choose the normal cursor again. The timer disables
  // itself, so it fires once per enable.
  mouse->busyDelayEnd = platform::TimeMilliseconds();
  event->Disable();
  mouse->Refresh();
  if (mouse->flags & kMouseRedraw) mouse->DrawCursor();
  return 0;
}

}  // namespace engine
