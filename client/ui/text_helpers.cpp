// Text styles, pictures made from text, the mouse-button latch, the cursors and scroll ranges.
#include "client/ui/text_helpers.h"

#include <string>

#include "engine/banks/bank_read.h"
#include "engine/display/font.h"
#include "engine/display/mouse.h"
#include "engine/display/text_style.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/layer_text.h"
#include "engine/tasks/layer_words.h"
#include "platform/big5_bytes.h"

namespace client {
namespace {

constexpr int32_t kStyleWithSecondColour = 6;
// Only these bits of the caller's format flags reach the font in RenderText.
constexpr uint32_t kFormatBits = 0x77;
constexpr uint32_t kKeptFontBit = 0x08;
constexpr uint32_t kRenderFontBit = 0x80;
// After rendering, the bits in this mask are taken back from the saved font flags.
constexpr uint32_t kRestoredFontBits = 0xF7;
constexpr uint32_t kTextPictureDrawFlags = 0x100;
constexpr uint32_t kFirstControlId = 1000;
// SetMouseCursors gives the over-control cursor to every id from kFirstControlId through this one.
constexpr uint32_t kLastControlId = 0x0FFFFFFF;

// The latch of PollMouseClick: 0 none, 1 left, 2 right.
int32_t gButtonLatch = 0;

// What the text shows when formatted with no arguments, without ever using it as a format: "%%" is one "%".
std::string ShownText(const char* text) {
  std::string shown;
  for (const char* c = text; *c; ++c) {
    shown += *c;
    // Example: "50%% off" becomes "50% off"; "a%b" stays "a%b"; "%%%" becomes "%%", because the
    // pair collapses and the last '%' is copied alone. Reading c[1] stays inside the string
    // because c[0] is not the terminator.
    if (c[0] == '%' && c[1] == '%') ++c;
  }
  return shown;
}

}  // namespace

// Only these nine fields are written. textColour goes to Color3 and secondColour to Color2, and
// the two trailing values go to the pass-three offsets.
void InitTextStyle(engine::sTextStyle* style, int32_t width, int32_t height, uint32_t textColour,
                   uint32_t secondColour, int32_t charGap, int32_t lineGap, int32_t trailing1,
                   int32_t trailing2) {
  style->CellWidth = width;
  style->CellHeight = height;
  style->CharGap = charGap;
  style->LineGap = lineGap;
  style->StyleCode = kStyleWithSecondColour;
  style->Color2 = static_cast<int32_t>(secondColour);
  style->Color3 = static_cast<int32_t>(textColour);
  style->Pass3OffsetX = trailing1;
  style->Pass3OffsetY = trailing2;
}

sTextSize MeasureText(const char* text, const engine::sTextStyle* style, engine::cFONT* font) {
  if (!font) font = engine::gDefaultFont;
  if (!font || !text) return {};
  // The scope applies the style while Measure runs. The box it returns is read at indices 2 and 3
  // as the width and height.
  engine::StyleScope scope(font, style);
  const int32_t* box = font->Measure(0, "%s", text);
  return {box[2], box[3]};
}

engine::cPICDATA* RenderText(const char* text, const engine::sTextStyle* style, engine::cLAYER* layer,
                             int32_t wrapWidth, uint32_t formatFlags) {
  engine::cFONT* font = engine::gDefaultFont;
  if (!font || !text || !style) return nullptr;
  // PushStyle and PopStyle bracket the writes to font->Style. FontFlags is saved and put back by
  // hand.
  font->PushStyle();
  const uint32_t savedFlags = font->FontFlags;
  // The bits above the low byte stay. The low byte is rebuilt from the saved 0x08 bit, the
  // caller's masked format bits, and 0x80. Example: formatFlags 18 (0x12) with saved 0x08 set
  // gives a low byte of 0x9A.
  font->FontFlags =
      (savedFlags & ~0xFFu) | (savedFlags & kKeptFontBit) | (formatFlags & kFormatBits) | kRenderFontBit;
  // Only the fields InitTextStyle fills are copied into the pushed style.
  engine::sTextStyle& current = font->Style;
  current.CellWidth = style->CellWidth;
  current.CellHeight = style->CellHeight;
  current.CharGap = style->CharGap;
  current.LineGap = style->LineGap;
  current.StyleCode = style->StyleCode;
  current.Color2 = style->Color2;
  current.Color3 = style->Color3;
  current.Pass3OffsetX = style->Pass3OffsetX;
  current.Pass3OffsetY = style->Pass3OffsetY;
  engine::cPICDATA* picture =
      font->MakeTextPicture(engine::DisplayPixelType(), nullptr, wrapWidth, "%s", ShownText(text).c_str());
  // The current flags keep only bit 0x08 and the bits above the low byte. Since 0x08 was copied
  // from the saved flags before rendering, the low byte ends as it started.
  font->FontFlags = (font->FontFlags & ~kRestoredFontBits) | (savedFlags & kRestoredFontBits);
  font->PopStyle();
  // The layer drops its previous picture even when nothing was drawable: its owner frees that one.
  if (layer) {
    layer->SetPicture(picture);
    layer->DrawFlags = kTextPictureDrawFlags;
  }
  return picture;
}

int32_t PollMouseClick() {
  // Without a mouse object there are no buttons, so a held latch reports its release.
  const uint32_t buttons = engine::gMouseObj ? engine::gMouseObj->buttons : 0;
  if (buttons & engine::kMouseLeftButton) {
    // While a latch is held, a new press reports nothing, and the latch keeps the first button.
    if (gButtonLatch) return 0;
    gButtonLatch = 1;
    return kLeftPressed;
  }
  if (buttons & engine::kMouseRightButton) {
    if (gButtonLatch) return 0;
    gButtonLatch = 2;
    return kRightPressed;
  }
  // The release comes from the latch, not from the buttons. Example: holding left and then adding
  // right gives 1, then 0s; letting go of both gives 0x100, and the next poll gives 0.
  const int32_t released = gButtonLatch == 1 ? kLeftReleased : gButtonLatch == 2 ? kRightReleased : 0;
  gButtonLatch = 0;
  return released;
}

// A button still held then reports a fresh press on the next poll, and the earlier press never
// reports its release.
void ResetMouseClickLatch() {
  gButtonLatch = 0;
}

void SetMouseCursors(void* normal, void* overControl, void* busy, void* waiting) {
  engine::cMOUSE* mouse = engine::gMouseObj;
  if (!mouse) return;
  mouse->RemoveAreaCursor(nullptr);
  void* oldNormal = mouse->normalCursor;
  mouse->normalCursor = normal;
  // A busy or waiting cursor that was unset, or that equalled the old normal one, follows the new
  // normal cursor before the buffers are refitted.
  if (!mouse->busyCursor || mouse->busyCursor == oldNormal) mouse->busyCursor = normal;
  if (!mouse->clickWaitCursor || mouse->clickWaitCursor == oldNormal) mouse->clickWaitCursor = normal;
  mouse->FitCursorBuffers();
  mouse->Refresh();
  // After RemoveAreaCursor(nullptr), a null overControl adds no area cursor.
  if (overControl) mouse->SetAreaCursor(overControl, kFirstControlId, kLastControlId);
  // Each final cursor is set in turn, and after each change the buffers are refitted and the mouse
  // refreshed.
  mouse->busyCursor = busy;
  mouse->FitCursorBuffers();
  mouse->Refresh();
  mouse->clickWaitCursor = waiting;
  mouse->FitCursorBuffers();
  mouse->Refresh();
}

void CopyCutText(char* out, size_t size, const char* text) {
  // A size of 0 leaves out untouched; any other size always writes the terminating zero.
  if (size == 0) return;
  size_t length = 0;
  for (const char* c = text ? text : ""; *c;) {
    const size_t bytes = platform::Big5CharacterBytes(c);
    // Characters are copied whole, as Big5CharacterBytes counts them. Example: size 5 with "ab", a
    // two-byte character, then "c": 2 + 2 = 4 fits, then 4 + 1 > 4 stops, so 4 bytes and the zero
    // are written.
    if (length + bytes > size - 1) break;
    for (size_t i = 0; i < bytes; ++i) out[length++] = *c++;
  }
  out[length] = 0;
}

void InitScrollRange(engine::sScrollRange* range, int32_t minimum, int32_t maximum, int32_t step,
                     int32_t pageStep, int32_t trackXFrom, int32_t trackXTo, int32_t trackYFrom,
                     int32_t trackYTo, int32_t* value) {
  *range = {minimum, maximum, step, pageStep, trackXFrom, trackXTo, trackYFrom, trackYTo, value};
}

void SetButtonCaption(engine::cLAYER* button, int32_t dx, int32_t dy, const char* text,
                      const engine::sTextStyle* style) {
  if (!button) return;
  // The caption is given the button's own ControlId.
  button->SetCaption(button->ControlId, dx, dy, text);
  StyleButtonCaption(button, style);
}

void StyleButtonCaption(engine::cLAYER* button, const engine::sTextStyle* style) {
  // The same style pointer serves all three states, so the style must stay alive while the button
  // uses it.
  button->NormalStyle = button->HoverStyle = button->PressedStyle = style;
  button->State &= ~engine::kLayerFixedStyle;
}

}  // namespace client
