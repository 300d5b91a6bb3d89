// Natives 340-349: a layer's state, text lines, click mode, visibility and clip (the layer is the first
// word).
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
#include "engine/tasks/layer.h"

namespace engine {
namespace {

// Resolves the first argument word to a layer through IrLayerArgument. Every native below treats a
// null result as "no layer": it does nothing and returns 0.
cLAYER* LayerOf(const uint32_t* words, uint32_t count) {
  return IrLayerArgument(IrWord(words, count, 0));
}

// Returns the layer's whole State bit word. A word that names no layer also gives 0, so the script
// cannot tell that case from a layer with no bits set.
uint32_t State(const uint32_t* words, uint32_t count) {
  const cLAYER* layer = LayerOf(words, count);
  return layer ? layer->State : 0;
}

// (layer, width, text)
uint32_t CountLines(const uint32_t* words, uint32_t count) {
  cLAYER* layer = LayerOf(words, count);
  if (!layer) return 0;
  // Word 1 is read as a signed width and word 2 as a text handle. The count from CountTextLines is
  // handed back as an unsigned word.
  return static_cast<uint32_t>(
      layer->CountTextLines(IrInt(words, count, 1), IrTextArgument(IrWord(words, count, 2))));
}

// (layer, click mode 0-2, repeat delay)
uint32_t ClickMode(const uint32_t* words, uint32_t count) {
  if (cLAYER* layer = LayerOf(words, count)) {
    // Both words are stored as given, with no range check here.
    layer->ClickMode = IrWord(words, count, 1);
    layer->RepeatDelay = IrWord(words, count, 2);
  }
  return 0;
}

// Clears kClear first and then sets kSet, so a bit named in both ends up set. For example,
// SetState<0, kLayerShadow | kLayerDisabled> clears both bits, while SetState<kLayerDisabled, 0>
// sets only the disabled bit.
template <uint32_t kSet, uint32_t kClear>
uint32_t SetState(const uint32_t* words, uint32_t count) {
  if (cLAYER* layer = LayerOf(words, count)) layer->State = (layer->State & ~kClear) | kSet;
  return 0;
}

// (layer, x, y, width, height)
uint32_t Clip(const uint32_t* words, uint32_t count) {
  if (cLAYER* layer = LayerOf(words, count)) {
    layer->ClipX = IrInt(words, count, 1);
    layer->ClipY = IrInt(words, count, 2);
    layer->ClipWidth = IrInt(words, count, 3);
    layer->ClipHeight = IrInt(words, count, 4);
    // Giving a rectangle also turns clipping on. Natives 348 and 349 set or clear kLayerClipped
    // again without touching the stored rectangle.
    layer->State |= kLayerClipped;
  }
  return 0;
}

// Entry i answers native 340 + i: 343 clears shadow and disabled, 344 sets disabled, 345 clears
// hidden, 346 sets hidden, 347 clips, 348 and 349 set and clear the clip bit.
constexpr IrNative kLayerStateFunctions[] = {
    &State,
    &CountLines,
    &ClickMode,
    &SetState<0, kLayerShadow | kLayerDisabled>,
    &SetState<kLayerDisabled, 0>,
    &SetState<0, kLayerHidden>,
    &SetState<kLayerHidden, 0>,
    &Clip,
    &SetState<kLayerClipped, 0>,
    &SetState<0, kLayerClipped>,
};
// Keeps the table length equal to the count of 10 given in kIrLayerStateNatives.
static_assert(sizeof kLayerStateFunctions / sizeof kLayerStateFunctions[0] == 10);

}  // namespace

const sIrNativeModule kIrLayerStateNatives = {340, 10, kLayerStateFunctions};

}  // namespace engine
