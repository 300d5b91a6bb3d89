// Picture lists (cPICLINK): animations in one heap block, played by the engine clock.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class cPALETTE;
struct cPICDATA;

constexpr uint32_t kPicLinkTag = 0x4C500000;
constexpr uint32_t kPicLinkHeaderSize = 32;

// WorkFlag low bits: play state and mode.
constexpr uint32_t kLinkAtEnd = 0x0001;
constexpr uint32_t kLinkDue = 0x0002;
constexpr uint32_t kLinkRestart = 0x0004;
constexpr uint32_t kLinkForwards = 0x0010;
constexpr uint32_t kLinkBackwards = 0x0020;
constexpr uint32_t kLinkHold = 0x0080;
constexpr uint32_t kLinkReturning = 0x1000;  // back-and-forth mode moving backwards

// Where a list stands in its play: its frame, its play-state bits and the ms to its next frame.
struct sPicLinkPlay {
  uint32_t Frame;
  uint32_t State;
  int32_t NextIn;
};

#pragma pack(push, 1)
struct cPICLINK {
  uint32_t WorkFlag;
  uint32_t Size;
  uint32_t FrameCount;
  uint32_t CurFrame;
  uint32_t FrameTime;
  uint32_t FirstFrame;
  uint32_t LastFrame;
  uint32_t NextTime;
  // Followed by FrameCount 32-bit offsets of the frames from the start of the block, then the frames.

  uint32_t FrameOffset(uint32_t index) const;
  cPICDATA* Frame(uint32_t index);
  void SetFrameRange(uint32_t first, uint32_t last);
  void SetPlayMode(uint32_t mode);
  // The current frame after advancing by the engine clock.
  cPICDATA* GetFrame();
  // Where it stands in its play at the engine clock's now; taken up again at another now, so that it plays
  // on as it would have. A frame outside the list's range is refused (false, nothing changed).
  sPicLinkPlay SavePlay(uint32_t now) const;
  bool ResumePlay(const sPicLinkPlay& play, uint32_t now);
  uint32_t SetPixelFormat(uint32_t pixelType, cPALETTE* palette);
};
#pragma pack(pop)
static_assert(sizeof(cPICLINK) == kPicLinkHeaderSize);
static_assert(offsetof(cPICLINK, NextTime) == 28);

// A list of count frames copied from frames; settings from template when given. Null when out of memory.
cPICLINK* NewPicLink(uint32_t headerBytes, cPICDATA* const* frames, uint32_t count,
                     const cPICLINK* templateList);
cPICLINK* ClonePicLink(const cPICLINK* list);
// Frees a list with its frames' unpacked copies.
void FreePicLink(cPICLINK* list);
// True when a block from outside holds a consistent list: every frame offset inside it and every frame a
// valid picture lying inside the block.
bool CheckPicLink(const void* block, uint32_t blockSize);

}  // namespace engine
