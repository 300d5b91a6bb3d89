// Natives 360-371: a layer's caption, tooltip, font, text styles and typing (the layer is the first word).
#include "engine/script/ir_handles.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
#include "engine/tasks/layer.h"

namespace engine {
namespace {

cLAYER* LayerOf(const uint32_t* words, uint32_t count) {
  return IrLayerArgument(IrWord(words, count, 0));
}

// A style word (from 144), 0 for none; anything else fails the call.
bool StyleArgument(uint32_t handle, const sTextStyle** style) {
  *style = static_cast<const sTextStyle*>(IrObjectOf(handle, IrObject::kStyle));
  if (!handle || *style) return true;
  IrFail(kIrErrorNoObject);
  return false;
}

// (layer, caption id, dx, dy, text): the caption id.
uint32_t Caption(const uint32_t* words, uint32_t count) {
  cLAYER* layer = LayerOf(words, count);
  if (!layer) return 0;
  return layer->SetCaption(IrWord(words, count, 1), IrInt(words, count, 2), IrInt(words, count, 3),
                           IrTextArgument(IrWord(words, count, 4)));
}

template <uint32_t kSet, uint32_t kClear>
uint32_t SetState(const uint32_t* words, uint32_t count) {
  if (cLAYER* layer = LayerOf(words, count)) layer->State = (layer->State & ~kClear) | kSet;
  return 0;
}

// (layer, text, side)
uint32_t Tooltip(const uint32_t* words, uint32_t count) {
  cLAYER* layer = LayerOf(words, count);
  if (!layer) return 0;
  std::string& text = gIrScript.tooltips[layer];
  text = IrTextArgument(IrWord(words, count, 1));
  layer->Tooltip = text.c_str();
  layer->TooltipSide = IrWord(words, count, 2);
  return 0;
}

// (layer, font or 0 for the default): the tooltip's font or the layer's own.
template <cFONT* cLAYER::*kSlot>
uint32_t SetFont(const uint32_t* words, uint32_t count) {
  cLAYER* layer = LayerOf(words, count);
  cFONT* font = layer ? IrFontArgument(IrWord(words, count, 1)) : nullptr;
  if (font) layer->*kSlot = font;
  return 0;
}

uint32_t TooltipStyle(const uint32_t* words, uint32_t count) {
  cLAYER* layer = LayerOf(words, count);
  const sTextStyle* style = nullptr;
  if (layer && StyleArgument(IrWord(words, count, 1), &style) && style) layer->TooltipStyle = style;
  return 0;
}

// (layer, fill colour, border colour)
uint32_t TooltipColours(const uint32_t* words, uint32_t count) {
  if (cLAYER* layer = LayerOf(words, count)) {
    layer->TooltipFill = IrWord(words, count, 1);
    layer->TooltipBorder = IrWord(words, count, 2);
  }
  return 0;
}

// (layer, slot 0 normal, 1 hover, 2 pressed, 3 fixed, style or 0)
uint32_t TextStyle(const uint32_t* words, uint32_t count) {
  cLAYER* layer = LayerOf(words, count);
  const sTextStyle* style = nullptr;
  if (!layer || !StyleArgument(IrWord(words, count, 2), &style)) return 0;
  const sTextStyle* cLAYER::*const kSlots[] = {&cLAYER::NormalStyle, &cLAYER::HoverStyle,
                                               &cLAYER::PressedStyle, &cLAYER::FixedStyle};
  const uint32_t slot = IrWord(words, count, 1);
  if (slot < 4) layer->*kSlots[slot] = style;
  return 0;
}

uint32_t TypingInterval(const uint32_t* words, uint32_t count) {
  if (cLAYER* layer = LayerOf(words, count)) layer->TypingInterval = IrWord(words, count, 1);
  return 0;
}

constexpr IrNative kLayerCaptionFunctions[] = {
    &Caption,
    &SetState<0, kLayerCaptionOff>,
    &SetState<kLayerCaptionOff, 0>,
    &Tooltip,
    &SetFont<&cLAYER::TooltipFont>,
    &TooltipStyle,
    &TooltipColours,
    &SetFont<&cLAYER::Font>,
    &TextStyle,
    &SetState<0, kLayerFixedStyle>,
    &SetState<kLayerFixedStyle, 0>,
    &TypingInterval,
};
static_assert(sizeof kLayerCaptionFunctions / sizeof kLayerCaptionFunctions[0] == 12);

}  // namespace

const sIrNativeModule kIrLayerCaptionNatives = {360, 12, kLayerCaptionFunctions};

}  // namespace engine
