// Span nodes: one run of a page row with its stacked operands, as recorded by pages and read by the
// compositor.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Operand kinds, bottom first in a node.
enum : uint8_t {
  SPAN_MIRROR = 0,      // source read leftwards, blended at the level
  SPAN_MIRROR_ADD = 1,  // mirrored source added with saturation
  SPAN_MIRROR_SUB = 2,  // mirrored source subtracted, floor 0
  SPAN_COPY = 3,        // source read rightwards, blended at the level
  SPAN_COPY_ADD = 4,
  SPAN_COPY_SUB = 5,
  SPAN_FILL = 6,  // the colour of Param bits 8-23
  SPAN_FILL_ADD = 7,
  SPAN_FILL_SUB = 8,
  SPAN_KEEP = 9,  // the page's own pixel (bottom only)
  SPAN_END = 10,  // end of the chain
};

constexpr uint32_t kSpanOperands = 4;
// Length of the end node: larger than any row.
constexpr int32_t kSpanEndLength = 0x400000;

// Sources are addresses kept as integers: they are moved along with splits even for fills, where they
// point nowhere.
struct sGrNode {
  sGrNode* Next;
  int32_t Length;      // pixels covered
  uint8_t Count;       // operands in use, 1-4
  uint8_t Redraw;      // non-zero: compose even when equal to the previous frame's
  uint16_t ControlId;  // reported by hit tests
  uint8_t Kind[kSpanOperands];
  uint32_t Param[kSpanOperands];  // bits 0-7 level, bits 8-23 the 16-bit fill colour
  uintptr_t Source[kSpanOperands];
};
static_assert(sizeof(sGrNode) == 72 && offsetof(sGrNode, Source) == 40);

// Kinds below this read their source leftwards.
constexpr bool SpanKindMirrored(uint8_t kind) {
  return kind < SPAN_COPY;
}
// A source moved by count pixels in the kind's direction.
constexpr uintptr_t MoveSpanSource(uintptr_t source, uint8_t kind, int64_t count) {
  const uintptr_t bytes = static_cast<uintptr_t>(count) * 2;
  return SpanKindMirrored(kind) ? source - bytes : source + bytes;
}
constexpr uint32_t SpanParam(uint32_t level, uint32_t colour) {
  return (level & 0xFF) | (colour & 0xFFFF) << 8;
}
constexpr uint32_t SpanLevel(uint32_t param) {
  return param & 0xFF;
}
constexpr uint32_t SpanColour(uint32_t param) {
  return (param >> 8) & 0xFFFF;
}

}  // namespace engine
