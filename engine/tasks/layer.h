// Layers (cLAYER): the drawable elements of a task, of kinds 1 to 13 (pictures, buttons, flashes, digits,
// texts, boxes, scroll parts, check boxes), with captions, styles, tooltips and their reaction to the mouse.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/page_draw.h"
#include "engine/tasks/layer_words.h"

namespace engine {

class cFONT;
class cLAYER;
class cPAGE;
class cTASK;
struct cPICDATA;
struct sTextStyle;

// Kinds.
constexpr uint32_t kLayerNone = 0;
constexpr uint32_t kLayerPicture = 1;
constexpr uint32_t kLayerButton = 2;
constexpr uint32_t kLayerDragButton = 3;
constexpr uint32_t kLayerFlash = 4;
constexpr uint32_t kLayerColourFlash = 5;
constexpr uint32_t kLayerCycle = 6;
constexpr uint32_t kLayerDigits = 7;
constexpr uint32_t kLayerText = 8;
constexpr uint32_t kLayerNumber = 9;
constexpr uint32_t kLayerBox = 10;
constexpr uint32_t kLayerStepButton = 11;
constexpr uint32_t kLayerScrollThumb = 12;
constexpr uint32_t kLayerCheckBox = 13;

// State bits.
constexpr uint32_t kLayerHidden = 0x0001;
constexpr uint32_t kLayerDisabled = 0x0002;
constexpr uint32_t kLayerClipped = 0x0004;
constexpr uint32_t kLayerDone = 0x0010;
constexpr uint32_t kLayerCaptionOff = 0x0020;
constexpr uint32_t kLayerFixedStyle = 0x0040;
constexpr uint32_t kLayerHovered = 0x0100;
constexpr uint32_t kLayerPressed = 0x0200;
constexpr uint32_t kLayerClicked = 0x0400;
constexpr uint32_t kLayerClickLatch = 0x1000;
constexpr uint32_t kLayerRepeatPending = 0x2000;
constexpr uint32_t kLayerThumbDragged = 0x4000;
constexpr uint32_t kLayerShadow = 0x8000;

// Flash modes.
constexpr uint32_t kFlashOut = 0x1;
constexpr uint32_t kFlashIn = 0x2;
constexpr uint32_t kFlashAlternate = 0x4;
constexpr uint32_t kFlashStop = 0x8;

// Click modes.
constexpr uint32_t kClickOnRelease = 0;
constexpr uint32_t kClickAtPress = 1;
constexpr uint32_t kClickRepeat = 2;

// Tooltip sides.
constexpr uint32_t kTooltipAuto = 0, kTooltipLeft = 1, kTooltipRight = 2, kTooltipAbove = 3,
                   kTooltipBelow = 4;

// SetBox's fill mode: the draw flags' bits it replaces.
constexpr uint32_t kBoxFillBits = 0x70;

// Typed and printed texts are bounded by this buffer.
constexpr uint32_t kLayerTextBytes = 1024;

// The font layers take at creation (the program's default font).
extern cFONT* gDefaultFont;
// The layer that took the current press.
extern cLAYER* gPressedLayer;

class cLAYER {
 public:
  ~cLAYER();
  cLAYER(const cLAYER&) = delete;
  cLAYER& operator=(const cLAYER&) = delete;

  void Reset();
  // A hidden layer is neither drawn nor counted in its task's bounds.
  void Show(bool show);
  void PlaceBeside(cLAYER* other, uint32_t above);
  // A heap block (a picture or picture list with its unpacked data) the layer frees.
  void AddOwnedBlock(void* block);

  // Setters: each (but SetCaption) frees the owned blocks, clears state 0x10 and returns the layer.
  cLAYER* SetPicture(void* picture);
  cLAYER* SetButton(uint32_t id, void* normal, void* hover, void* pressed);
  cLAYER* SetDragButton(uint32_t id, void* normal, void* hover, void* pressed);
  // Step buttons, scroll thumbs, check boxes, digits and numbers take their words by address, or through
  // layer words (the layer keeps them).
  cLAYER* SetStepButton(uint32_t id, sScrollRange* range, uint32_t direction, void* normal, void* hover,
                        void* pressed);
  cLAYER* SetStepButton(uint32_t id, std::unique_ptr<cLAYERWORDS> range, uint32_t direction, void* normal,
                        void* hover, void* pressed);
  cLAYER* SetScrollThumb(uint32_t id, sScrollRange* range, void* normal, void* hover, void* pressed);
  cLAYER* SetScrollThumb(uint32_t id, std::unique_ptr<cLAYERWORDS> range, void* normal, void* hover,
                         void* pressed);
  cLAYER* SetCheckBox(uint32_t id, int32_t* word, void* off, void* on);
  cLAYER* SetCheckBox(uint32_t id, std::unique_ptr<cLAYERWORDS> word, void* off, void* on);
  cLAYER* SetFlash(int32_t rate, uint32_t mode, void* picture, void* second);
  cLAYER* SetColourFlash(int32_t rate, uint32_t mode, uint32_t colour, void* picture);
  cLAYER* SetCycle(int32_t rate, void* picture1, void* picture2, void* picture3);
  cLAYER* SetBox(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t fillMode, uint32_t colour);
  cLAYER* SetDigits(int32_t x, int32_t y, int32_t advance, void* digits, int32_t* value, const char* format);
  cLAYER* SetDigits(int32_t x, int32_t y, int32_t advance, void* digits, std::unique_ptr<cLAYERWORDS> value,
                    const char* format);
  cLAYER* SetText(int32_t x, int32_t y, const char* text);
  cLAYER* SetNumber(int32_t x, int32_t y, int32_t* value, const char* format);
  cLAYER* SetNumber(int32_t x, int32_t y, std::unique_ptr<cLAYERWORDS> value, const char* format);
  // Returns the caption id.
  uint32_t SetCaption(uint32_t captionId, int32_t dx, int32_t dy, const char* text);

  // The style of the current state applied to the font around the call.
  std::string WrapText(int32_t width, int32_t firstLine, int32_t lastLine, const char* text);
  int32_t CountTextLines(int32_t width, const char* text);

  void InputUpdate(uint32_t id);
  void Draw(cPAGE* page, int32_t x, int32_t y, int32_t level);
  void DrawTooltip(cPAGE* page, int32_t x, int32_t y, cPICDATA* picture);
  void Bounds(int32_t* minX, int32_t* minY, int32_t* maxX, int32_t* maxY) const;
  static void PictureBounds(void* picture, int32_t x, int32_t y, int32_t* minX, int32_t* minY, int32_t* maxX,
                            int32_t* maxY);

  int32_t X = 0, Y = 0;
  uint32_t ControlId = 0;
  uint32_t DrawFlags = 0;
  char* Caption = nullptr;
  int32_t CaptionDx = 0, CaptionDy = 0;
  uint32_t CaptionId = 0;
  cFONT* Font = nullptr;
  sDrawEffect Effect{};
  uint32_t State = 0;
  const sTextStyle* NormalStyle = nullptr;
  const sTextStyle* HoverStyle = nullptr;
  const sTextStyle* PressedStyle = nullptr;
  const sTextStyle* FixedStyle = nullptr;
  cTASK* Task = nullptr;
  // What is drawn now: a picture or picture list, or the text (kinds 8 and 9: the owned text or format).
  void* Content = nullptr;
  cLAYER* Previous = nullptr;
  cLAYER* Next = nullptr;
  void* Picture1 = nullptr;
  void* Picture2 = nullptr;
  void* Picture3 = nullptr;
  // Kinds 11 and 12: the range and its value; kind 13: the 0/1 word; kinds 7 and 9: the value.
  std::unique_ptr<cLAYERWORDS> Words;
  uint32_t WordA = 0;  // flash colour, digit advance, characters shown, box colour
  uint32_t Time = 0;
  int32_t Rate = 0;  // changes per second, or box width
  int32_t Step = 0;  // flash step, or box height
  uint32_t ClickMode = kClickOnRelease;
  uint32_t RepeatDelay = 0;
  uint32_t NextRepeat = 0;
  uint32_t Mode = 0;
  uint32_t Kind = kLayerNone;
  int32_t ClipX = 0, ClipY = 0, ClipWidth = 0, ClipHeight = 0;
  std::vector<void*> OwnedBlocks;
  uint32_t TypingInterval = 0;
  const char* Tooltip = nullptr;
  uint32_t TooltipSide = kTooltipAuto;
  const sTextStyle* TooltipStyle = nullptr;
  uint32_t TooltipFill = 0xFFD5BF;
  uint32_t TooltipBorder = 0;
  cFONT* TooltipFont = nullptr;
  // Pointer reference of a drag, and the thumb's accumulated track position.
  int32_t DragPointerX = 0, DragPointerY = 0;
  int32_t TrackX = 0, TrackY = 0;

 private:
  friend class cTASK;
  explicit cLAYER(cTASK* task);
  void Unlink();
  void FreeOwnedBlocks();
  // Copies a text into an owned block of at least 4 bytes; null for null.
  char* OwnCopy(const char* text);
  // The kind of a still picture, keeping the owned blocks (the picture may be one of them).
  void BecomeStill(void* picture);
  cLAYER* SetPressable(uint32_t kind, uint32_t id, void* normal, void* hover, void* pressed);
  const sTextStyle* StyleFor(uint32_t id) const;
  // The range and its value clamped into it (written back); false when either is missing.
  bool ClampedRange(sScrollRange* range, int32_t* value);
  void PlaceThumb();
  void ThumbInput(uint32_t buttons, bool pressed);
  // A press on the thumb's track: a page back or forward; pointer relative to the task.
  void PageStep(const sScrollRange& range, int32_t* value, int32_t px, int32_t py);
  void DragInput(uint32_t buttons, bool pressed);
  // The flash level of this frame; advances the flash (may turn the layer into a still or hidden one).
  int32_t FlashStep(int32_t taskLevel);
  void AnimationStep();
  void DrawKind(cPAGE* page, int32_t x, int32_t y, const sDrawEffect* effect, int32_t* anchorX,
                int32_t* anchorY, cPICDATA** drawn);
  void DrawOnePicture(cPAGE* page, cPICDATA* picture, int32_t x, int32_t y, const sDrawEffect* effect);
  void DrawOneText(cPAGE* page, int32_t x, int32_t y, uint16_t id, const sDrawEffect* effect,
                   const char* text);
  void DrawDigits(cPAGE* page, int32_t x, int32_t y, const sDrawEffect* effect);
  // The text of a text or number layer as drawn now (typing applied) into kLayerTextBytes; sets state 0x10
  // when it is whole.
  void TypedText(char* out);
};

}  // namespace engine
