// Natives 310-323: a layer's draw effect, position, control id, draw flags and place in its task (the layer
// is the first word).
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/display/page_draw.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace engine {
namespace {

cLAYER* LayerOf(const uint32_t* words, uint32_t count) {
  return IrLayerArgument(IrWord(words, count, 0));
}

uint32_t SetLevel(const uint32_t* words, uint32_t count) {
  if (cLAYER* layer = LayerOf(words, count)) layer->Effect.Level = IrInt(words, count, 1);
  return 0;
}

uint32_t MoveTo(const uint32_t* words, uint32_t count) {
  if (cLAYER* layer = LayerOf(words, count)) {
    layer->X = IrInt(words, count, 1);
    layer->Y = IrInt(words, count, 2);
  }
  return 0;
}

uint32_t SetId(const uint32_t* words, uint32_t count) {
  if (cLAYER* layer = LayerOf(words, count)) layer->ControlId = IrWord(words, count, 1);
  return 0;
}

// (layer, on): set or clear the bits; on also clears the bits of kOff.
template <uint32_t kBits, uint32_t kOff = 0>
uint32_t DrawFlag(const uint32_t* words, uint32_t count) {
  cLAYER* layer = LayerOf(words, count);
  if (!layer) return 0;
  layer->DrawFlags = IrWord(words, count, 1) ? (layer->DrawFlags | kBits) & ~kOff : layer->DrawFlags & ~kBits;
  return 0;
}

// (layer, on, colour)
uint32_t ColourEffect(const uint32_t* words, uint32_t count) {
  cLAYER* layer = LayerOf(words, count);
  if (layer && IrWord(words, count, 1)) layer->Effect.Color = IrWord(words, count, 2);
  return DrawFlag<0x4000, 0x2000>(words, count);
}

// (layer, slope): 0 turns the shear off.
uint32_t Shear(const uint32_t* words, uint32_t count) {
  cLAYER* layer = LayerOf(words, count);
  if (layer && IrWord(words, count, 1)) layer->Effect.Shear = IrInt(words, count, 1);
  return DrawFlag<0x400>(words, count);
}

// (layer, on): the two-bit field at bits 20-21 set to kValue, or cleared.
template <uint32_t kValue>
uint32_t Field(const uint32_t* words, uint32_t count) {
  cLAYER* layer = LayerOf(words, count);
  if (!layer) return 0;
  layer->DrawFlags &= ~(3u << 20);
  if (IrWord(words, count, 1)) layer->DrawFlags |= kValue << 20;
  return 0;
}

uint32_t LowField(const uint32_t* words, uint32_t count) {
  if (cLAYER* layer = LayerOf(words, count)) {
    layer->DrawFlags = (layer->DrawFlags & ~(0xFu << 16)) | ((IrWord(words, count, 1) & 0xF) << 16);
  }
  return 0;
}

// (layer, other): drawn above (kAbove 1) or below the other; without one, above the task's last layer or
// below its first.
template <uint32_t kAbove>
uint32_t Place(const uint32_t* words, uint32_t count) {
  cLAYER* layer = LayerOf(words, count);
  if (!layer) return 0;
  const uint32_t otherHandle = IrWord(words, count, 1);
  cLAYER* other = otherHandle ? IrLayerArgument(otherHandle)
                  : kAbove    ? layer->Task->LastLayer
                              : layer->Task->FirstLayer;
  if (other) layer->PlaceBeside(other, kAbove);
  return 0;
}

// (layer, length, table): the layer draws rippled by a copy of the table's words; length 0 turns it off.
// Rows past the longest drawing never read further words, so a longer table is cut there.
uint32_t RowOffsets(const uint32_t* words, uint32_t count) {
  cLAYER* layer = LayerOf(words, count);
  if (!layer) return 0;
  const int32_t length = IrInt(words, count, 1);
  if (length) {
    const auto kept = static_cast<uint32_t>(std::clamp(length, 0, kMaxOffsetRows));
    const uint8_t* table = kept ? IrBytesArgument(IrWord(words, count, 2), kept * 4) : nullptr;
    if (!table) {
      IrFail(kIrErrorOutOfRange);
      return 0;
    }
    std::vector<int32_t>& copy = gIrScript.rowOffsets[layer];
    copy.resize(kept);
    std::memcpy(copy.data(), table, kept * 4);
    layer->Effect.RowOffsets = copy.data();
    layer->Effect.RowOffsetCount = static_cast<int32_t>(kept);
  }
  return DrawFlag<kDrawRipple>(words, count);
}

constexpr IrNative kLayerPositionFunctions[] = {
    &SetLevel,
    &MoveTo,
    &SetId,
    &DrawFlag<0x800>,
    &DrawFlag<0x1000>,
    &ColourEffect,
    &DrawFlag<0x2000, 0x4000>,
    &Shear,
    &RowOffsets,
    &Field<1>,
    &Field<2>,
    &LowField,
    &Place<1>,
    &Place<0>,
};
static_assert(sizeof kLayerPositionFunctions / sizeof kLayerPositionFunctions[0] == 14);

}  // namespace

const sIrNativeModule kIrLayerPositionNatives = {310, 14, kLayerPositionFunctions};

}  // namespace engine
