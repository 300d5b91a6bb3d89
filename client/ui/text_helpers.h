// Small helpers the screens, panels and popups share: text styles, pictures made from text, a one-shot
// mouse-button test, the game's mouse cursors and scroll ranges.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {
class cFONT;
class cLAYER;
struct cPICDATA;
struct sScrollRange;
struct sTextStyle;
}  // namespace engine

namespace client {

// The format flags the front end renders its texts with.
constexpr uint32_t kFrontTextFlags = 18;

// PollMouseClick's answers: a press that began (once), and its release (once).
constexpr int32_t kLeftPressed = 1;
constexpr int32_t kRightPressed = 2;
constexpr int32_t kLeftReleased = 0x100;
constexpr int32_t kRightReleased = 0x200;

// Fills the fields of a style with text in a second colour (style code 6); the other words stay.
void InitTextStyle(engine::sTextStyle* style, int32_t width, int32_t height, uint32_t textColour,
                   uint32_t secondColour, int32_t charGap, int32_t lineGap, int32_t trailing1,
                   int32_t trailing2);

// A new picture of the text in the style through the default font (the caller frees it), or null. The text
// is never a format: "%%" shows one "%", any other '%' is drawn as it is. With a layer, the picture (or null)
// becomes the layer's picture (draw flags 0x100).
engine::cPICDATA* RenderText(const char* text, const engine::sTextStyle* style, engine::cLAYER* layer,
                             int32_t wrapWidth, uint32_t formatFlags);

// The width and height of a text as a font (the default one when null) lays it out in the style; 0 and 0
// without a font. The text is never a format.
struct sTextSize {
  int32_t Width = 0, Height = 0;
};
sTextSize MeasureText(const char* text, const engine::sTextStyle* style, engine::cFONT* font = nullptr);

// The mouse's buttons as one program-wide latch: 1 or 2 when the left or right press begins, 0x100 or 0x200
// in the frame after its release, else 0. With both down the left one counts.
int32_t PollMouseClick();
void ResetMouseClickLatch();

// The game's four cursors: normal, over any control (ids from 1000), busy and waiting for a click.
void SetMouseCursors(void* normal, void* overControl, void* busy, void* waiting);

// Copies text (null: empty) into size bytes with its zero, cut before a Big5 character that does not fit.
void CopyCutText(char* out, size_t size, const char* text);

// A button's caption in one style, drawn with the button's id so that a click on its letters is a click on
// the button.
void SetButtonCaption(engine::cLAYER* button, int32_t dx, int32_t dy, const char* text,
                      const engine::sTextStyle* style);
// The style of a button's caption in every state. Unlike the fixed style, whose letters record no id, it
// leaves the letters of a caption that carries the button's id as much a part of the button as the rest.
void StyleButtonCaption(engine::cLAYER* button, const engine::sTextStyle* style);

void InitScrollRange(engine::sScrollRange* range, int32_t minimum, int32_t maximum, int32_t step,
                     int32_t pageStep, int32_t trackXFrom, int32_t trackXTo, int32_t trackYFrom,
                     int32_t trackYTo, int32_t* value);

}  // namespace client
