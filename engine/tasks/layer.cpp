// Layers: list handling, the setters of the thirteen kinds, owned blocks, text measuring and the reaction to
// the mouse and keys.
#include "engine/tasks/layer.h"

#include <algorithm>
#include <cstring>

#include "engine/banks/bank_read.h"
#include "engine/base/easing.h"
#include "engine/base/heap_block.h"
#include "engine/display/font.h"
#include "engine/display/mouse.h"
#include "engine/display/text_style.h"
#include "engine/input/keyboard.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer_text.h"
#include "engine/tasks/task.h"
#include "platform/clock.h"
#include "platform/key_numbers.h"

namespace engine {

// Reset copies this pointer into Font and TooltipFont, so changing it later leaves existing layers
// on the font they already have.
cFONT* gDefaultFont = nullptr;
// The layer holding the current left-button press. InputUpdate sets it and clears it when the
// button is up, and a layer's destructor clears it if it points at that layer.
cLAYER* gPressedLayer = nullptr;

namespace {

constexpr uint32_t kLeftButton = 0x1;
// Milliseconds between repeated clicks of step buttons and scroll thumbs, and between page steps
// on a thumb's track.
constexpr uint32_t kRepeatDelay = 150;
// The owned-block list grows by 16 slots at a time instead of by the vector's usual growth.
constexpr uint32_t kOwnedGrowth = 16;
// Copied strings get at least 4 bytes, so a 1-character string still takes a 4-byte block.
constexpr uint32_t kMinimumCopy = 4;

// The tooltip style of a new layer: 15 x 15, one plain pass in a near-black colour.
constexpr sTextStyle kTooltipStyle = {15, 15, 0, 0, kStyleSecond, 0, 0, 0x080808, 0, 0, 0, 0, 0};

// Sums of range words wrap as on the 32-bit machine (a script gives any words).
int32_t Wrapped(int64_t value) {
  // For example, Maximum 2147483647 and Minimum -1 give 2147483647 + 1 + 1 = 2147483649 in 64
  // bits, which becomes -2147483647 here.
  return static_cast<int32_t>(value);
}

}  // namespace

// The new layer goes to the end of its task's layer list. LayerCount is kept on the task list, so
// it counts layers across every task.
cLAYER::cLAYER(cTASK* task) : Task(task) {
  Reset();
  Previous = task->LastLayer;
  (Previous ? Previous->Next : task->FirstLayer) = this;
  task->LastLayer = this;
  ++task->TaskList->LayerCount;
}

// Every pointer to this layer held by the press, the tooltip and the task's drag is cleared before
// the layer goes. Ending a drag this way also drops the task's dragged flag.
cLAYER::~cLAYER() {
  if (gPressedLayer == this) gPressedLayer = nullptr;
  if (Task->TaskList->TooltipLayer == this) Task->TaskList->TooltipLayer = nullptr;
  if (Task->DragLayer == this) {
    Task->DragLayer = nullptr;
    Task->Flags &= ~kTaskDragged;
  }
  BlockFree(Caption);
  FreeOwnedBlocks();
  --Task->TaskList->LayerCount;
  Unlink();
}

// The neighbours, or the task's FirstLayer and LastLayer when this layer is at an end, are joined
// past this layer. Its own links are then nulled.
void cLAYER::Unlink() {
  (Previous ? Previous->Next : Task->FirstLayer) = Next;
  (Next ? Next->Previous : Task->LastLayer) = Previous;
  Previous = Next = nullptr;
}

void cLAYER::Show(bool show) {
  if (show) {
    State &= ~kLayerHidden;
  } else {
    State |= kLayerHidden;
  }
}

// The owned blocks and the caption are freed before their pointers are cleared. Time restarts at
// the current clock.
void cLAYER::Reset() {
  FreeOwnedBlocks();
  BlockFree(Caption);
  Caption = nullptr;
  Kind = kLayerNone;
  State = 0;
  ControlId = CaptionId = 0;
  X = Y = CaptionDx = CaptionDy = 0;
  DrawFlags = 0;
  Picture1 = Picture2 = Picture3 = Content = nullptr;
  Words.reset();
  WordA = 0;
  Rate = Step = 0;
  Mode = 0;
  ClickMode = kClickOnRelease;
  RepeatDelay = 0;
  TypingInterval = 0;
  Tooltip = nullptr;
  Font = gDefaultFont;
  TooltipSide = kTooltipAuto;
  TooltipStyle = &kTooltipStyle;
  TooltipFill = 0xFFD5BF;
  TooltipBorder = 0;
  TooltipFont = gDefaultFont;
  Time = platform::TimeMilliseconds();
  Effect = {};
}

// Moves this layer to just after other when above is nonzero, and just before it otherwise. A null
// other, this layer itself, or a layer of another task is ignored.
void cLAYER::PlaceBeside(cLAYER* other, uint32_t above) {
  if (!other || other == this || other->Task != Task) return;
  // This layer is unlinked first so that other's neighbours are read afterwards. If this layer was
  // other->Next, other->Next is by then the correct following layer.
  Unlink();
  if (above) {
    Previous = other;
    Next = other->Next;
  } else {
    Next = other;
    Previous = other->Previous;
  }
  (Previous ? Previous->Next : Task->FirstLayer) = this;
  (Next ? Next->Previous : Task->LastLayer) = this;
}

// A null block is not stored, so FreeOwnedBlocks never receives null from this list.
void cLAYER::AddOwnedBlock(void* block) {
  if (!block) return;
  if (OwnedBlocks.size() == OwnedBlocks.capacity()) OwnedBlocks.reserve(OwnedBlocks.size() + kOwnedGrowth);
  OwnedBlocks.push_back(block);
}

// Each setter calls this before storing its new content, so strings copied for the previous kind
// are released here. The list is left empty.
void cLAYER::FreeOwnedBlocks() {
  for (void* block : OwnedBlocks) FreeBankEntry(block);
  OwnedBlocks.clear();
}

// The copy lives until the next FreeOwnedBlocks, which means the next setter or Reset. Null text,
// or a failed allocation, returns null and stores nothing.
char* cLAYER::OwnCopy(const char* text) {
  if (!text) return nullptr;
  const size_t length = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(BlockAlloc(static_cast<uint32_t>(std::max<size_t>(length, kMinimumCopy))));
  if (!copy) return nullptr;
  std::memcpy(copy, text, length);
  AddOwnedBlock(copy);
  return copy;
}

cLAYER* cLAYER::SetPicture(void* picture) {
  FreeOwnedBlocks();
  BecomeStill(picture);
  return this;
}

void cLAYER::BecomeStill(void* picture) {
  Content = picture;
  Picture1 = Picture2 = Picture3 = nullptr;
  State &= ~kLayerDone;
  Kind = kLayerPicture;
}

// A missing hover picture falls back to normal, and a missing pressed picture to hover. With only
// normal given, all three states show normal.
cLAYER* cLAYER::SetPressable(uint32_t kind, uint32_t id, void* normal, void* hover, void* pressed) {
  FreeOwnedBlocks();
  ControlId = id;
  Picture1 = normal;
  Picture2 = hover ? hover : normal;
  Picture3 = pressed ? pressed : Picture2;
  Content = normal;
  State &= ~kLayerDone;
  Kind = kind;
  return this;
}

cLAYER* cLAYER::SetButton(uint32_t id, void* normal, void* hover, void* pressed) {
  return SetPressable(kLayerButton, id, normal, hover, pressed);
}

cLAYER* cLAYER::SetDragButton(uint32_t id, void* normal, void* hover, void* pressed) {
  return SetPressable(kLayerDragButton, id, normal, hover, pressed);
}

cLAYER* cLAYER::SetStepButton(uint32_t id, sScrollRange* range, uint32_t direction, void* normal, void* hover,
                              void* pressed) {
  // The raw range pointer is wrapped through HostLayerWords so that both overloads share one body.
  return SetStepButton(id, HostLayerWords(range, nullptr), direction, normal, hover, pressed);
}

cLAYER* cLAYER::SetStepButton(uint32_t id, std::unique_ptr<cLAYERWORDS> range, uint32_t direction,
                              void* normal, void* hover, void* pressed) {
  SetPressable(kLayerStepButton, id, normal, hover, pressed);
  Words = std::move(range);
  sScrollRange bounds;
  int32_t value;
  // Only the clamping is wanted here: the stored value is pulled into the range once at setup, and
  // the outputs are discarded.
  ClampedRange(&bounds, &value);
  // In InputUpdate a nonzero Mode adds range.Step on each click and zero subtracts it.
  Mode = direction;
  ClickMode = kClickRepeat;
  RepeatDelay = kRepeatDelay;
  return this;
}

cLAYER* cLAYER::SetScrollThumb(uint32_t id, sScrollRange* range, void* normal, void* hover, void* pressed) {
  return SetScrollThumb(id, HostLayerWords(range, nullptr), normal, hover, pressed);
}

cLAYER* cLAYER::SetScrollThumb(uint32_t id, std::unique_ptr<cLAYERWORDS> range, void* normal, void* hover,
                               void* pressed) {
  SetPressable(kLayerScrollThumb, id, normal, hover, pressed);
  Words = std::move(range);
  // X and Y are placed on the track for the current value.
  PlaceThumb();
  ClickMode = kClickRepeat;
  RepeatDelay = kRepeatDelay;
  return this;
}

cLAYER* cLAYER::SetCheckBox(uint32_t id, int32_t* word, void* off, void* on) {
  return SetCheckBox(id, HostLayerWords(nullptr, word), off, on);
}

cLAYER* cLAYER::SetCheckBox(uint32_t id, std::unique_ptr<cLAYERWORDS> word, void* off, void* on) {
  FreeOwnedBlocks();
  ControlId = id;
  Picture1 = off;
  Picture2 = Picture3 = on;
  Words = std::move(word);
  int32_t checked = 0;
  // on is shown only when the word can be read and is nonzero. A missing or unreadable word shows
  // off.
  Content = Words && Words->ReadValue(&checked) && checked ? on : off;
  // The box toggles once per press, at the press itself.
  ClickMode = kClickAtPress;
  RepeatDelay = 0;
  State &= ~kLayerDone;
  Kind = kLayerCheckBox;
  return this;
}

cLAYER* cLAYER::SetFlash(int32_t rate, uint32_t mode, void* picture, void* second) {
  FreeOwnedBlocks();
  Picture1 = picture;
  Picture2 = second ? second : picture;
  Picture3 = nullptr;
  Content = picture;
  Mode = mode;
  Time = platform::TimeMilliseconds();
  // A zero rate is stored as 1.
  Rate = rate ? rate : 1;
  Step = 0;
  State &= ~kLayerDone;
  Kind = kLayerFlash;
  return this;
}

cLAYER* cLAYER::SetColourFlash(int32_t rate, uint32_t mode, uint32_t colour, void* picture) {
  FreeOwnedBlocks();
  Content = picture;
  WordA = colour;  // packed for the page by the drawing call
  Mode = mode;
  Time = platform::TimeMilliseconds();
  Rate = rate ? rate : 1;
  Step = 0;
  State &= ~kLayerDone;
  Kind = kLayerColourFlash;
  return this;
}

cLAYER* cLAYER::SetCycle(int32_t rate, void* picture1, void* picture2, void* picture3) {
  FreeOwnedBlocks();
  Picture1 = picture1;
  Picture2 = picture2;
  Picture3 = picture3;
  Content = picture1;
  Time = platform::TimeMilliseconds();
  Rate = rate ? rate : 1;
  State &= ~kLayerDone;
  Kind = kLayerCycle;
  return this;
}

// Width and height are kept in Rate and Step. Only the kBoxFillBits of fillMode replace those bits
// of DrawFlags; the other draw flags stay.
cLAYER* cLAYER::SetBox(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t fillMode,
                       uint32_t colour) {
  FreeOwnedBlocks();
  X = x, Y = y;
  Rate = width;
  Step = height;
  WordA = colour;
  DrawFlags = (DrawFlags & ~kBoxFillBits) | (fillMode & kBoxFillBits);
  Content = this;  // a box always has something to draw
  State &= ~kLayerDone;
  Kind = kLayerBox;
  return this;
}

cLAYER* cLAYER::SetDigits(int32_t x, int32_t y, int32_t advance, void* digits, int32_t* value,
                          const char* format) {
  return SetDigits(x, y, advance, digits, HostLayerWords(nullptr, value), format);
}

cLAYER* cLAYER::SetDigits(int32_t x, int32_t y, int32_t advance, void* digits,
                          std::unique_ptr<cLAYERWORDS> value, const char* format) {
  FreeOwnedBlocks();
  X = x, Y = y;
  WordA = static_cast<uint32_t>(advance);
  Content = digits;
  Words = std::move(value);
  // Picture2 holds an owned copy of the format only when IsIntegerFormat accepts it, and is null
  // otherwise.
  Picture2 = IsIntegerFormat(format) ? OwnCopy(format) : nullptr;
  State &= ~kLayerDone;
  Kind = kLayerDigits;
  return this;
}

cLAYER* cLAYER::SetText(int32_t x, int32_t y, const char* text) {
  FreeOwnedBlocks();
  X = x, Y = y;
  // Null text leaves Content null.
  Content = OwnCopy(text);
  WordA = 0;
  Time = platform::TimeMilliseconds();
  State &= ~kLayerDone;
  Kind = kLayerText;
  return this;
}

cLAYER* cLAYER::SetNumber(int32_t x, int32_t y, int32_t* value, const char* format) {
  // A null value pointer gives no words, so SetNumber leaves Content null.
  return SetNumber(x, y, value ? HostLayerWords(nullptr, value) : nullptr, format);
}

cLAYER* cLAYER::SetNumber(int32_t x, int32_t y, std::unique_ptr<cLAYERWORDS> value, const char* format) {
  FreeOwnedBlocks();
  X = x, Y = y;
  Words = std::move(value);
  Content = Words ? this : nullptr;  // drawn while it has a value; the text is printed at drawing
  Picture2 = IsIntegerFormat(format) ? OwnCopy(format) : nullptr;
  WordA = 0;
  Time = platform::TimeMilliseconds();
  State &= ~kLayerDone;
  Kind = kLayerNumber;
  return this;
}

// The caption is not an owned block, so it survives setters and FreeOwnedBlocks. It is freed only
// here, by Reset and by the destructor. If the allocation fails, Caption stays null, but the id
// and offsets are still set.
uint32_t cLAYER::SetCaption(uint32_t captionId, int32_t dx, int32_t dy, const char* text) {
  BlockFree(Caption);
  Caption = nullptr;
  if (text) {
    const size_t length = std::strlen(text) + 1;
    Caption = static_cast<char*>(BlockAlloc(static_cast<uint32_t>(std::max<size_t>(length, kMinimumCopy))));
    if (Caption) std::memcpy(Caption, text, length);
  }
  CaptionId = captionId;
  CaptionDx = dx;
  CaptionDy = dy;
  return captionId;
}

// The order is: fixed style, then the pressed style (or the hover style when there is none) for
// the pressed id, then the hover style, then the normal style.
const sTextStyle* cLAYER::StyleFor(uint32_t id) const {
  if (State & kLayerFixedStyle) return FixedStyle;
  // An id of 0 names nothing: it is not "the pressed id" when nothing is pressed.
  if (id && id == Task->PressId) return PressedStyle ? PressedStyle : HoverStyle;
  if (id && id == Task->HoverId) return HoverStyle;
  return NormalStyle;
}

std::string cLAYER::WrapText(int32_t width, int32_t firstLine, int32_t lastLine, const char* text) {
  if (!Font || !text) return {};
  // Lines are measured in the style StyleFor picks for ControlId, so they depend on the layer's
  // hover and press state.
  StyleScope style(Font, StyleFor(ControlId));
  return Font->ExtractLines(width, firstLine, lastLine, text);
}

int32_t cLAYER::CountTextLines(int32_t width, const char* text) {
  if (!Font || !text) return 0;
  StyleScope style(Font, StyleFor(ControlId));
  return Font->CountLines(width, text);
}

// Clamping uses the smaller and larger of Minimum and Maximum, so a reversed range works: Minimum
// 10, Maximum 0 and value 15 give 10. The result is written back. false means a read failed, and
// then nothing is written.
bool cLAYER::ClampedRange(sScrollRange* range, int32_t* value) {
  if (!Words || !Words->ReadRange(range) || !Words->ReadValue(value)) return false;
  *value =
      std::clamp(*value, std::min(range->Minimum, range->Maximum), std::max(range->Minimum, range->Maximum));
  Words->WriteValue(*value);
  return true;
}

void cLAYER::PlaceThumb() {
  sScrollRange range;
  int32_t value;
  if (!ClampedRange(&range, &value)) return;
  // For example, range 0 to 9 with value 3 gives steps 10 and at 3, which EaseValue uses to place
  // each coordinate between the track ends.
  const int32_t steps = Wrapped(int64_t{range.Maximum} - range.Minimum + 1);
  const int32_t at = Wrapped(int64_t{value} - range.Minimum);
  X = EaseValue(range.TrackXFrom, range.TrackXTo, steps, 100, at);
  Y = EaseValue(range.TrackYFrom, range.TrackYTo, steps, 100, at);
}

// While the left button is down, the thumb either continues a drag, starts one on a fresh press,
// or pages. Releasing ends a drag and sets kLayerDone. The value is written back and the thumb
// re-placed on every call.
void cLAYER::ThumbInput(uint32_t buttons, bool pressed) {
  sScrollRange range;
  int32_t value;
  if (!gMouseObj || !Words || !Words->ReadRange(&range) || !Words->ReadValue(&value)) return;
  const int32_t pointerX = gMouseObj->x, pointerY = gMouseObj->y;
  if (buttons & kLeftButton) {
    if (State & kLayerThumbDragged) {
      // The thumb follows the pointer along the track; past an end it waits for the pointer to come back.
      const auto follow = [](int32_t pointer, int32_t* reference, int32_t* position, int32_t from,
                             int32_t to) {
        *position += pointer - *reference;
        const int32_t clamped = std::clamp(*position, std::min(from, to), std::max(from, to));
        *reference = pointer - (*position - clamped);
        *position = clamped;
      };
      follow(pointerX, &DragPointerX, &TrackX, range.TrackXFrom, range.TrackXTo);
      follow(pointerY, &DragPointerY, &TrackY, range.TrackYFrom, range.TrackYTo);
      // A zero-length axis does not set the value. When both axes have length, the Y axis is
      // computed last and its value is the one kept.
      if (range.TrackXTo != range.TrackXFrom) {
        value =
            EaseValue(range.Minimum, range.Maximum, Wrapped(int64_t{range.TrackXTo} - range.TrackXFrom + 1),
                      100, Wrapped(int64_t{TrackX} - range.TrackXFrom));
      }
      if (range.TrackYTo != range.TrackYFrom) {
        value =
            EaseValue(range.Minimum, range.Maximum, Wrapped(int64_t{range.TrackYTo} - range.TrackYFrom + 1),
                      100, Wrapped(int64_t{TrackY} - range.TrackYFrom));
      }
    } else if (pressed) {
      State |= kLayerThumbDragged;
      State &= ~kLayerDone;
      TrackX = X, TrackY = Y;
      DragPointerX = pointerX, DragPointerY = pointerY;
    } else if (!(State & kLayerRepeatPending)) {
      State |= kLayerRepeatPending;
      NextRepeat = platform::TimeMilliseconds() + RepeatDelay;
      PageStep(range, &value, pointerX - *Task->XPointer, pointerY - *Task->YPointer);
    }
  } else if (State & kLayerThumbDragged) {
    State &= ~kLayerThumbDragged;
    State |= kLayerDone;
  }
  Words->WriteValue(value);
  PlaceThumb();
}

void cLAYER::PageStep(const sScrollRange& range, int32_t* value, int32_t px, int32_t py) {
  // The bounds start empty and are widened by PictureBounds for each of the three pictures at X,
  // Y. No page step is taken if they stay empty.
  int32_t left = kBoundsStart, top = kBoundsStart, right = -kBoundsStart, bottom = -kBoundsStart;
  for (void* picture : {Picture1, Picture2, Picture3})
    PictureBounds(picture, X, Y, &left, &top, &right, &bottom);
  if (right <= left || bottom <= top) return;
  const int32_t w = right - left, h = bottom - top;
  const int32_t rx = px - left, ry = py - top;
  // The track before the thumb's middle pages back, the rest of it forward.
  if (range.TrackXTo != range.TrackXFrom && ry >= 0 && ry < h) {
    // With the thumb's box at X = 40, 20 wide, and track 0 to 100, rx from -40 to 9 pages back and
    // rx from 10 to 79 pages forward.
    if (rx >= int64_t{range.TrackXFrom} - X && rx < w / 2) {
      *value = Wrapped(int64_t{*value} - range.PageStep);
    } else if (rx >= w / 2 && rx < int64_t{range.TrackXTo} - X + w) {
      *value = Wrapped(int64_t{*value} + range.PageStep);
    }
  }
  if (range.TrackYTo != range.TrackYFrom && rx >= 0 && rx < w) {
    if (ry >= int64_t{range.TrackYFrom} - Y && ry < h / 2) {
      *value = Wrapped(int64_t{*value} - range.PageStep);
    } else if (ry >= h / 2 && ry < int64_t{range.TrackYTo} - Y + h) {
      *value = Wrapped(int64_t{*value} + range.PageStep);
    }
  }
}

// A drag moves the whole task: each pointer move shifts *XPointer and *YPointer by the same
// amount. Only the layer that started the drag moves it or ends it.
void cLAYER::DragInput(uint32_t buttons, bool pressed) {
  if (!gMouseObj) return;
  const int32_t pointerX = gMouseObj->x, pointerY = gMouseObj->y;
  if (buttons & kLeftButton) {
    if (Task->Flags & kTaskDragged) {
      if (Task->DragLayer != this) return;
      *Task->XPointer += pointerX - DragPointerX;
      *Task->YPointer += pointerY - DragPointerY;
      DragPointerX = pointerX, DragPointerY = pointerY;
    } else if (pressed) {
      Task->Flags |= kTaskDragged;
      Task->DragLayer = this;
      State &= ~kLayerDone;
      DragPointerX = pointerX, DragPointerY = pointerY;
    }
  } else if ((Task->Flags & kTaskDragged) && Task->DragLayer == this) {
    Task->Flags &= ~kTaskDragged;
    Task->DragLayer = nullptr;
    State |= kLayerDone;
  }
}

// An id of 0 never hovers. The Enter key held down counts as the left button.
void cLAYER::InputUpdate(uint32_t id) {
  const uint32_t before = State;
  State &= ~(kLayerHovered | kLayerPressed | kLayerClicked);
  uint32_t buttons = gMouseObj ? gMouseObj->buttons : 0;
  if (gKeyboardObj && (gKeyboardObj->KeyState[platform::kKeyEnter] & 0x80)) buttons |= kLeftButton;
  const bool leftDown = buttons & kLeftButton;
  const uint32_t now = platform::TimeMilliseconds();
  if (!leftDown) {
    // Releasing the button clears the latch and any pending repeat. While it is held, a pending
    // repeat lapses once now reaches NextRepeat; the signed difference keeps this right when the
    // millisecond clock wraps.
    State &= ~(kLayerClickLatch | kLayerRepeatPending);
  } else if ((State & kLayerRepeatPending) && static_cast<int32_t>(now - NextRepeat) >= 0) {
    State &= ~kLayerRepeatPending;
  }
  // Hidden or disabled layers still have hover, press and click cleared and their latch and repeat
  // updated, but take no input.
  if (State & (kLayerHidden | kLayerDisabled)) return;

  const bool hovered = id && (id == ControlId || (!(State & kLayerCaptionOff) && id == CaptionId));
  if (hovered) {
    State |= kLayerHovered;
    // The press stays with the layer that took it, or one showing the same id.
    const cLAYER* holder = gPressedLayer;
    // The press is taken only when no layer holds it, or the holder shows this same id.
    if (leftDown && (!holder || holder->ControlId == id ||
                     (!(holder->State & kLayerCaptionOff) && holder->CaptionId == id))) {
      State |= kLayerPressed;
      gPressedLayer = this;
    }
  }
  const bool pressed = State & kLayerPressed;
  switch (ClickMode) {
    case kClickOnRelease:
      // A click comes when the press ends while the pointer is still over the layer. Pressing,
      // moving off and releasing gives no click.
      if (hovered && !pressed && (before & kLayerPressed)) State |= kLayerClicked;
      break;
    case kClickAtPress:
      // The latch limits this to one click per press until the button is released.
      if (pressed && !(State & kLayerClickLatch)) State |= kLayerClicked | kLayerClickLatch;
      break;
    case kClickRepeat:
      // The first click comes at the press, then one more every RepeatDelay milliseconds while the
      // press is held.
      if (pressed && !(State & kLayerRepeatPending)) {
        State |= kLayerClicked | kLayerRepeatPending;
        NextRepeat = now + RepeatDelay;
      }
      break;
    default:
      break;
  }
  const bool clicked = State & kLayerClicked;
  int32_t value = 0;
  switch (Kind) {
    case kLayerDragButton:
      DragInput(buttons, pressed);
      break;
    case kLayerStepButton:
      if (sScrollRange range; clicked && Words && Words->ReadRange(&range) && Words->ReadValue(&value)) {
        // The step is added, or subtracted when Mode is zero, with 32-bit wrapping. The result is
        // then clamped back into the range.
        Words->WriteValue(Wrapped(int64_t{value} + (Mode ? int64_t{range.Step} : -int64_t{range.Step})));
        ClampedRange(&range, &value);
      }
      break;
    case kLayerScrollThumb:
      ThumbInput(buttons, pressed);
      break;
    case kLayerCheckBox:
      if (clicked && Words && Words->ReadValue(&value)) {
        value = value ? 0 : 1;
        Words->WriteValue(value);
        Content = value ? Picture2 : Picture1;
      }
      break;
    default:
      break;
  }
  if (Kind == kLayerButton || Kind == kLayerDragButton || Kind == kLayerStepButton ||
      Kind == kLayerScrollThumb) {
    // Pressed shows Picture3, hovered shows Picture2 and otherwise Picture1.
    Content = pressed ? Picture3 : hovered ? Picture2 : Picture1;
  }
  // While the task is being dragged, no layer reports hover, press or click. The kind handling
  // above has already run for this call.
  if (Task->Flags & kTaskDragged) State &= ~(kLayerHovered | kLayerPressed | kLayerClicked);
  // Once the button is up, no layer holds the press.
  if (!leftDown) gPressedLayer = nullptr;
}

}  // namespace engine
