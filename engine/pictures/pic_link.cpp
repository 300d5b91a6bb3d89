// Picture lists: building, cloning, checking and playing by the engine clock.
#include "engine/pictures/pic_link.h"

#include <cstring>
#include <utility>

#include "engine/base/heap_block.h"
#include "engine/pictures/pic_data.h"
#include "platform/clock.h"

namespace engine {

// Builds picture lists as one heap block: a 32-byte header, a table of FrameCount offsets, then
// each frame copied whole. NewPicLink, ClonePicLink and FreePicLink keep each embedded frame's
// UnpackCache handle its own (zeroed on copy, released on free), and CheckPicLink vets outside
// blocks frame by frame through CheckPicData. Play state lives in WorkFlag's low bits, CurFrame
// and NextTime. SetFrameRange and SetPlayMode set Restart, GetFrame advances by the platform
// millisecond clock, and SavePlay and ResumePlay carry the position across clocks as a relative
// time.
uint32_t cPICLINK::FrameOffset(uint32_t index) const {
  uint32_t offset;
  std::memcpy(&offset, reinterpret_cast<const uint8_t*>(this) + kPicLinkHeaderSize + size_t{index} * 4, 4);
  return offset;
}

cPICDATA* cPICLINK::Frame(uint32_t index) {
  return reinterpret_cast<cPICDATA*>(reinterpret_cast<uint8_t*>(this) + FrameOffset(index));
}

cPICLINK* NewPicLink(uint32_t headerBytes, cPICDATA* const* frames, uint32_t count,
                     const cPICLINK* templateList) {
  if (headerBytes != kPicLinkHeaderSize || count == 0) return nullptr;
  // Summed in 64 bits: the header, a 4-byte offset per frame and each frame's full Size. Example:
  // two frames of 100 and 200 bytes give 32 + 8 + 300 = 340, with offsets 40 and 140.
  uint64_t size = uint64_t{headerBytes} + uint64_t{count} * 4;
  for (uint32_t i = 0; i < count; ++i) {
    if (!frames[i]) return nullptr;
    size += frames[i]->Size;
  }
  if (size > 0xFFFFFFFFu) return nullptr;
  auto* list = static_cast<cPICLINK*>(BlockAlloc(static_cast<uint32_t>(size)));
  if (!list) return nullptr;
  list->Size = static_cast<uint32_t>(size);
  list->FrameCount = count;
  list->CurFrame = 0;
  list->NextTime = 0;
  if (templateList) {
    list->WorkFlag = templateList->WorkFlag;
    list->FrameTime = templateList->FrameTime;
    list->FirstFrame = templateList->FirstFrame;
    list->LastFrame = templateList->LastFrame;
  } else {
    // Defaults: forwards, restarting, 100 ms per frame, all frames.
    list->WorkFlag = kPicLinkTag | kLinkForwards | kLinkRestart;
    list->FrameTime = 100;
    list->FirstFrame = 0;
    list->LastFrame = count - 1;
  }
  // Clamps a template's range to this list's count and sets the starting frame for the direction.
  list->SetFrameRange(list->FirstFrame, list->LastFrame);
  uint8_t* block = reinterpret_cast<uint8_t*>(list);
  uint32_t offset = headerBytes + count * 4;
  for (uint32_t i = 0; i < count; ++i) {
    std::memcpy(block + headerBytes + size_t{i} * 4, &offset, 4);
    std::memcpy(block + offset, frames[i], frames[i]->Size);
    // Each copied frame drops its source's unpacked-copy handle, so the two never free the same
    // block.
    reinterpret_cast<cPICDATA*>(block + offset)->UnpackCache = 0;
    offset += frames[i]->Size;
  }
  return list;
}

cPICLINK* ClonePicLink(const cPICLINK* list) {
  if (!list) return nullptr;
  auto* copy = static_cast<cPICLINK*>(BlockAlloc(list->Size));
  if (!copy) return nullptr;
  std::memcpy(copy, list, list->Size);
  for (uint32_t i = 0; i < copy->FrameCount; ++i) copy->Frame(i)->UnpackCache = 0;
  return copy;
}

void FreePicLink(cPICLINK* list) {
  if (!list) return;
  for (uint32_t i = 0; i < list->FrameCount; ++i) FreeUnpackCache(list->Frame(i));
  BlockFree(list);
}

bool CheckPicLink(const void* block, uint32_t blockSize) {
  if (!block || blockSize < kPicLinkHeaderSize) return false;
  cPICLINK header;
  std::memcpy(&header, block, kPicLinkHeaderSize);
  // FrameCount * 4 + 32 within Size also guarantees a Size of at least 36, so the subtraction
  // below cannot wrap.
  if ((header.WorkFlag & 0xFFFF0000u) != kPicLinkTag || header.Size > blockSize || header.FrameCount == 0 ||
      uint64_t{header.FrameCount} * 4 + kPicLinkHeaderSize > header.Size ||
      header.FirstFrame > header.LastFrame || header.LastFrame >= header.FrameCount) {
    return false;
  }
  const auto* bytes = static_cast<const uint8_t*>(block);
  for (uint32_t i = 0; i < header.FrameCount; ++i) {
    uint32_t offset;
    std::memcpy(&offset, bytes + kPicLinkHeaderSize + size_t{i} * 4, 4);
    // An offset must lie past the offset table and leave room for a 32-byte frame header.
    // CheckPicData is given only the bytes up to the list's end, so each frame must end inside it.
    if (offset < kPicLinkHeaderSize + header.FrameCount * 4 || offset > header.Size - kPicHeaderSize ||
        !CheckPicData(bytes + offset, header.Size - offset)) {
      return false;
    }
  }
  return true;
}

void cPICLINK::SetFrameRange(uint32_t first, uint32_t last) {
  const uint32_t top = FrameCount ? FrameCount - 1 : 0;
  if (first > top) first = top;
  if (last > top) last = top;
  if (first > last) std::swap(first, last);
  FirstFrame = first;
  LastFrame = last;
  // Clears the low four bits (AtEnd, Due, Restart and bit 3) and sets Restart, so the next
  // GetFrame starts timing afresh.
  WorkFlag = (WorkFlag & ~0xFu) | kLinkRestart;
  CurFrame = (WorkFlag & kLinkBackwards) ? LastFrame : FirstFrame;
}

void cPICLINK::SetPlayMode(uint32_t mode) {
  // Keeps only bits 0x10 to 0x80 of mode (forwards, backwards, hold and bit 6); with neither
  // direction bit set, GetFrame plays back and forth.
  WorkFlag = (WorkFlag & ~0xFFu) | (mode & 0xF0) | kLinkRestart;
  CurFrame = (mode & kLinkBackwards) ? LastFrame : FirstFrame;
}

namespace {
// The work flags' bits that say where a play stands (not how it plays).
constexpr uint32_t kLinkPlayState = kLinkAtEnd | kLinkDue | kLinkRestart | kLinkReturning;
}  // namespace

sPicLinkPlay cPICLINK::SavePlay(uint32_t now) const {
  // NextIn is a signed difference, so a past due time stays negative. Example: NextTime 5000 at
  // now 4970 gives 30, and resuming at now 9000 sets NextTime to 9030.
  return {CurFrame, WorkFlag & kLinkPlayState, static_cast<int32_t>(NextTime - now)};
}

bool cPICLINK::ResumePlay(const sPicLinkPlay& play, uint32_t now) {
  // The frame must lie inside FirstFrame..LastFrame and inside the list.
  if (play.Frame < FirstFrame || play.Frame > LastFrame || play.Frame >= FrameCount) return false;
  CurFrame = play.Frame;
  WorkFlag = (WorkFlag & ~kLinkPlayState) | (play.State & kLinkPlayState);
  NextTime = now + static_cast<uint32_t>(play.NextIn);
  return true;
}

cPICDATA* cPICLINK::GetFrame() {
  const uint32_t now = platform::TimeMilliseconds();
  uint32_t flags = WorkFlag;
  // A CurFrame outside the list forces a step on this call.
  if (CurFrame >= FrameCount) flags |= kLinkAtEnd | kLinkDue;
  const bool advance = flags & (kLinkAtEnd | kLinkDue);
  // A signed difference, so the comparison still holds when the 32-bit clock wraps.
  const bool due = static_cast<int32_t>(now - NextTime) >= 0;
  // A step takes two calls: the first call at or after NextTime only sets Due (and AtEnd on the
  // end frame), and the next call moves the frame. Example: with 100 ms frames timed from now
  // 1000, Due is set at 1100, and at 1101 the frame advances and NextTime becomes 1201. A Restart
  // with no pending step skips this block and only resets the timing.
  if (advance || !(flags & kLinkRestart)) {
    if (flags & kLinkForwards) {
      const bool held = (flags & kLinkHold) && CurFrame == LastFrame;
      if (held) {
        // stays on the last frame
      } else if (advance) {
        if (++CurFrame > LastFrame) flags |= kLinkAtEnd;
        // Past the end, Hold stays on LastFrame; otherwise play wraps to FirstFrame.
        if (flags & kLinkAtEnd) CurFrame = (flags & kLinkHold) ? LastFrame : FirstFrame;
        flags = (flags & ~(kLinkAtEnd | kLinkDue)) | kLinkRestart;
      } else if (due) {
        flags |= kLinkDue | (CurFrame == LastFrame ? kLinkAtEnd : 0);
      }
    } else if (flags & kLinkBackwards) {
      const bool held = (flags & kLinkHold) && CurFrame == FirstFrame;
      if (held) {
        // stays on the first frame
      } else if (advance) {
        // Stepping back from FirstFrame, or from outside the range, ends the pass; Hold then keeps
        // FirstFrame, otherwise play wraps to LastFrame.
        if (CurFrame <= FirstFrame || CurFrame > LastFrame) {
          flags |= kLinkAtEnd;
        } else {
          --CurFrame;
        }
        if (flags & kLinkAtEnd) CurFrame = (flags & kLinkHold) ? FirstFrame : LastFrame;
        flags = (flags & ~(kLinkAtEnd | kLinkDue)) | kLinkRestart;
      } else if (due) {
        flags |= kLinkDue | (CurFrame == FirstFrame ? kLinkAtEnd : 0);
      }
    } else {
      const bool held = (flags & kLinkHold) && (flags & kLinkReturning) && CurFrame == FirstFrame;
      if (held) {
        // stays on the first frame after one pass there and back
      } else if (advance) {
        // Back and forth: forwards until past LastFrame, then Returning turns back from the frame
        // before LastFrame, and the pass ends on reaching FirstFrame. Example: frames 0 to 2 play
        // 0, 1, 2, 1, 0, 1, and so on; with Hold, Returning is kept and play stays on 0.
        if (flags & kLinkReturning) {
          if (CurFrame <= FirstFrame + 1) flags |= kLinkAtEnd;
          if (CurFrame > FirstFrame) --CurFrame;
        } else if (++CurFrame > LastFrame) {
          flags |= kLinkReturning;
          CurFrame = LastFrame > FirstFrame ? LastFrame - 1 : FirstFrame;
        }
        if (flags & kLinkAtEnd) {
          CurFrame = FirstFrame;
          if (!(flags & kLinkHold)) flags &= ~kLinkReturning;
        }
        flags = (flags & ~(kLinkAtEnd | kLinkDue)) | kLinkRestart;
      } else if (due) {
        flags |= kLinkDue | ((flags & kLinkReturning) && CurFrame == FirstFrame ? kLinkAtEnd : 0);
      }
    }
  }
  // Keeps the index inside the list even when the range fields lie outside it.
  if (CurFrame >= FrameCount) CurFrame = FirstFrame < FrameCount ? FirstFrame : 0;
  cPICDATA* frame = Frame(CurFrame);
  // A frame's own FrameTime, when nonzero, overrides the list's.
  const uint32_t time = frame->FrameTime ? frame->FrameTime : FrameTime;
  // A due time further ahead than the frame lasts: the clock went back or the time shrank.
  if (static_cast<int32_t>(NextTime - now) > static_cast<int32_t>(time)) flags |= kLinkRestart;
  if (flags & kLinkRestart) {
    flags &= ~kLinkRestart;
    NextTime = now + time;
  }
  // All flag changes are made on a local copy and stored once here.
  WorkFlag = flags;
  return frame;
}

uint32_t cPICLINK::SetPixelFormat(uint32_t pixelType, cPALETTE* palette) {
  uint32_t result = 1;
  // Every frame is tried even after one fails; the result is 0 when any frame failed.
  for (uint32_t i = 0; i < FrameCount; ++i) {
    if (!Frame(i)->SetPixelFormat(pixelType, palette)) result = 0;
  }
  return result;
}

}  // namespace engine
