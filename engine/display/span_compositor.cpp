// The span compositor: sixteen-step blends, saturating adds and floored subtracts of 16-bit pixels, per span.
#include "engine/display/span_compositor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "engine/pixels/pixel_format.h"

namespace engine {
namespace {

// The masks of one 16-bit layout.
struct sFormatMasks {
  uint32_t channel[3];
  uint32_t shift[5];   // shift[k]: the bits of p >> k that stay inside their own channel
  uint64_t shift4[5];  // shift[k] for four pixels side by side in one 64-bit word
};

constexpr uint32_t kBusySetup = 0x1;
constexpr uint32_t kBusyComposing = 0x2;

struct sCompositorState {
  uint32_t busy = 0;
  uint32_t pixelType = 0;  // 0 until the first set-up
  uint32_t keepCopies = 0;
  sFormatMasks masks{};
};
sCompositorState gCompositor;

constexpr uint32_t LevelIndex(uint32_t level) {
  return (level + 8) >> 4;
}

// Blends one pixel, or four side by side in a 64-bit word (shift masks of four pixels): each channel's
// result lies within the channel, so carries between channels in the sums cancel out.
template <int kLevel, typename Word>
inline Word BlendPixel(Word b, Word t, const Word* shift) {
  if constexpr (kLevel > 8) {
    // The upper half mirrors the lower with the operands exchanged.
    return BlendPixel<16 - kLevel>(t, b, shift);
  } else {
    const auto s = [shift](Word p, int k) { return (p >> k) & shift[k]; };
    if constexpr (kLevel == 1) return b + s(t, 4) - s(b, 4);
    if constexpr (kLevel == 2) return b + s(t, 3) - s(b, 3);
    if constexpr (kLevel == 3) return b + s(t, 3) + s(t, 4) - s(b, 3) - s(b, 4);
    if constexpr (kLevel == 4) return b + s(t, 2) - s(b, 2);
    if constexpr (kLevel == 5) return b + s(t, 2) + s(t, 4) - s(b, 2) - s(b, 4);
    if constexpr (kLevel == 6) return b + s(t, 2) + s(t, 3) - s(b, 2) - s(b, 3);
    if constexpr (kLevel == 7) return s(t, 1) - s(t, 4) + s(b, 1) + s(b, 4);
    if constexpr (kLevel == 8) return s(t, 1) + s(b, 1);
  }
}

inline uint32_t AddPixel(uint32_t b, uint32_t t, const sFormatMasks& m) {
  uint32_t result = 0;
  for (uint32_t c : m.channel) result |= std::min((b & c) + (t & c), c);
  return result;
}

inline uint32_t SubtractPixel(uint32_t b, uint32_t t, const sFormatMasks& m) {
  uint32_t result = 0;
  for (uint32_t c : m.channel) {
    const uint32_t under = b & c, over = t & c;
    result |= under > over ? under - over : 0;
  }
  return result;
}

// One step over a run: out[i] = step(under[i], over[i]); out may be under.
using StepRun = void (*)(uint16_t* out, const uint16_t* under, const uint16_t* over, uint32_t count,
                         const sFormatMasks& masks);

template <int kLevel>
void BlendRun(uint16_t* out, const uint16_t* under, const uint16_t* over, uint32_t count,
              const sFormatMasks& masks) {
  uint64_t shift4[5];
  std::memcpy(shift4, masks.shift4, sizeof shift4);
  uint32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    uint64_t b, t;
    std::memcpy(&b, under + i, 8);
    std::memcpy(&t, over + i, 8);
    const uint64_t result = BlendPixel<kLevel>(b, t, shift4);
    std::memcpy(out + i, &result, 8);
  }
  for (; i < count; ++i)
    out[i] = static_cast<uint16_t>(BlendPixel<kLevel, uint32_t>(under[i], over[i], masks.shift));
}

void AddRun(uint16_t* out, const uint16_t* under, const uint16_t* over, uint32_t count,
            const sFormatMasks& masks) {
  const sFormatMasks m = masks;
  for (uint32_t i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(AddPixel(under[i], over[i], m));
}

void SubtractRun(uint16_t* out, const uint16_t* under, const uint16_t* over, uint32_t count,
                 const sFormatMasks& masks) {
  const sFormatMasks m = masks;
  for (uint32_t i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(SubtractPixel(under[i], over[i], m));
}

template <size_t... kLevels>
constexpr std::array<StepRun, 16> MakeBlendRuns(std::index_sequence<kLevels...>) {
  return {nullptr, &BlendRun<static_cast<int>(kLevels) + 1>...};
}
// Blend runs by level index 1-15 (0 and 16 never become steps).
constexpr std::array<StepRun, 16> kBlendRuns = MakeBlendRuns(std::make_index_sequence<15>{});

enum class Fetch { kForward, kBackward, kConstant };

constexpr Fetch FetchOf(uint8_t kind) {
  if (kind < SPAN_COPY) return Fetch::kBackward;
  if (kind >= SPAN_FILL && kind <= SPAN_FILL_SUB) return Fetch::kConstant;
  return Fetch::kForward;
}

struct sOperand {
  uint8_t kind;
  uint32_t colour;
  uintptr_t source;
};

// The operand's values for pixels from .. from + count - 1: a forward source directly, else scratch.
const uint16_t* FetchRun(const sOperand& operand, uint32_t from, uint32_t count, uint16_t* scratch) {
  switch (FetchOf(operand.kind)) {
    case Fetch::kForward:
      return reinterpret_cast<const uint16_t*>(operand.source) + from;
    case Fetch::kBackward: {
      const uint16_t* source = reinterpret_cast<const uint16_t*>(operand.source) - from;
      for (uint32_t i = 0; i < count; ++i) scratch[i] = *(source - i);
      return scratch;
    }
    case Fetch::kConstant:
      std::fill_n(scratch, count, static_cast<uint16_t>(operand.colour));
      return scratch;
  }
  return scratch;
}

// A single load written out: copy, mirrored copy or fill.
void WriteLoad(const sOperand& operand, uint16_t* out, uint32_t count) {
  switch (FetchOf(operand.kind)) {
    case Fetch::kForward: {
      const auto* source = reinterpret_cast<const uint16_t*>(operand.source);
      if (source != out) std::memmove(out, source, size_t{count} * 2);
      break;
    }
    case Fetch::kBackward: {
      const auto* source = reinterpret_cast<const uint16_t*>(operand.source);
      for (uint32_t i = 0; i < count; ++i) out[i] = *(source - i);
      break;
    }
    case Fetch::kConstant:
      std::fill_n(out, count, static_cast<uint16_t>(operand.colour));
      break;
  }
}

uint32_t FoldConstant(uint32_t value, uint8_t kind, uint32_t param, const sFormatMasks& masks) {
  const uint32_t colour = SpanColour(param);
  if (kind == SPAN_FILL_ADD) return AddPixel(value, colour, masks);
  if (kind == SPAN_FILL_SUB) return SubtractPixel(value, colour, masks);
  return BlendByLevelTab(value, colour, SpanLevel(param));
}

// What a node comes to: nothing (a kept pixel not copied), a load, or a load and up to three steps.
struct sStep {
  sOperand operand;
  StepRun run;
};
struct sNodePlan {
  bool writes = true;
  sOperand base;
  sStep steps[kSpanOperands - 1] = {};
  uint32_t stepCount = 0;
};

sNodePlan PlanNode(const sGrNode& node) {
  const sFormatMasks& masks = gCompositor.masks;
  sNodePlan plan;
  sOperand& base = plan.base;
  base = {node.Kind[0], SpanColour(node.Param[0]), node.Source[0]};
  if (node.Count <= 1) {
    plan.writes = base.kind != SPAN_KEEP || gCompositor.keepCopies;
    return plan;
  }
  // Bottom first, the operands become a load and up to three steps; constant stacks fold into the load.
  bool constant = FetchOf(base.kind) == Fetch::kConstant;
  const uint32_t operands = std::min<uint32_t>(node.Count, kSpanOperands);
  for (uint32_t i = 1; i < operands; ++i) {
    const uint8_t kind = node.Kind[i];
    if (kind >= SPAN_KEEP) continue;  // only ever a bottom
    const sOperand operand{kind, SpanColour(node.Param[i]), node.Source[i]};
    // A fill on a constant running value folds into it at its full level, whatever that level is.
    if (constant && FetchOf(kind) == Fetch::kConstant) {
      base.colour = FoldConstant(base.colour, kind, node.Param[i], masks);
      continue;
    }
    const uint32_t mode = kind % 3;  // 0 blend, 1 add, 2 subtract
    StepRun run = mode == 1 ? &AddRun : &SubtractRun;
    if (mode == 0) {
      const uint32_t level = LevelIndex(SpanLevel(node.Param[i]));
      if (level == 0) continue;
      if (level == 16) {
        base = operand;
        constant = FetchOf(kind) == Fetch::kConstant;
        plan.stepCount = 0;
        continue;
      }
      run = kBlendRuns[level];
    }
    constant = false;
    plan.steps[plan.stepCount++] = {operand, run};
  }
  return plan;
}

void RunPlan(const sNodePlan& plan, uint16_t* out, uint32_t count) {
  if (!plan.writes) return;
  if (plan.stepCount == 0) {
    WriteLoad(plan.base, out, count);
    return;
  }
  constexpr uint32_t kChunk = 256;
  uint16_t running[kChunk], over[kChunk];
  for (uint32_t from = 0; from < count; from += kChunk) {
    const uint32_t length = std::min(kChunk, count - from);
    const uint16_t* under = FetchRun(plan.base, from, length, running);
    for (uint32_t s = 0; s < plan.stepCount; ++s) {
      uint16_t* target = s + 1 == plan.stepCount ? out + from : running;
      plan.steps[s].run(target, under, FetchRun(plan.steps[s].operand, from, length, over), length,
                        gCompositor.masks);
      under = target;
    }
  }
}

// A copy of contiguous source pixels to contiguous destination pixels, grown span by span.
class PendingCopy {
 public:
  // Takes a plan of one forward copy that continues the pending one (or starts one); false for anything
  // else.
  bool Take(const sNodePlan& plan, uint16_t* destination, uint32_t count) {
    if (!plan.writes || plan.stepCount || plan.base.kind >= SPAN_KEEP ||
        FetchOf(plan.base.kind) != Fetch::kForward)
      return false;
    const auto* source = reinterpret_cast<const uint16_t*>(plan.base.source);
    if (count_ && (destination != destination_ + count_ || source != source_ + count_)) return false;
    const uint16_t* from = count_ ? source_ : source;
    uint16_t* to = count_ ? destination_ : destination;
    // A source that overlaps the pixels written is copied span by span, as each span reads it.
    const size_t total = count_ + count;
    const auto fromAddress = reinterpret_cast<uintptr_t>(from), toAddress = reinterpret_cast<uintptr_t>(to);
    if (fromAddress < toAddress + total * 2 && toAddress < fromAddress + total * 2) return false;
    source_ = from, destination_ = to, count_ = total;
    return true;
  }
  void Flush() {
    if (count_) std::memcpy(destination_, source_, count_ * 2);
    count_ = 0;
  }

 private:
  uint16_t* destination_ = nullptr;
  const uint16_t* source_ = nullptr;
  size_t count_ = 0;
};

// True when node, about to be written at destination, equals what the compare chain wrote there last time.
// Every operand is compared exactly, so no changed span is ever taken for an unchanged one.
bool SameAsBefore(const sGrNode& node, const uint16_t* destination, const sGrNode** compare,
                  const uint16_t** compareStart) {
  const sGrNode* before = *compare;
  const uint16_t* start = *compareStart;
  while (before && before->Kind[0] != SPAN_END && before->Length >= 0 &&
         start + before->Length <= destination) {
    start += before->Length;
    before = before->Next;
  }
  *compare = before;
  *compareStart = start;
  if (!before || node.Redraw || before->Kind[0] == SPAN_END || before->Count != node.Count) return false;
  if (destination + node.Length > start + before->Length) return false;
  const int64_t moved = destination - start;
  const uint32_t operands = std::min<uint32_t>(node.Count, kSpanOperands);
  for (uint32_t i = 0; i < operands; ++i) {
    const uint8_t kind = node.Kind[i];
    if (kind != before->Kind[i] || node.Param[i] != before->Param[i]) return false;
    if (FetchOf(kind) != Fetch::kConstant &&
        node.Source[i] != MoveSpanSource(before->Source[i], kind, moved)) {
      return false;
    }
  }
  return true;
}

sFormatMasks MasksOf(uint32_t pixelType) {
  sFormatMasks masks{{gPixelRedMask[pixelType], gPixelGreenMask[pixelType], gPixelBlueMask[pixelType]}, {}, {}};
  for (int k = 1; k <= 4; ++k) {
    for (uint32_t c : masks.channel) masks.shift[k] |= c & (c >> k);
    masks.shift4[k] = uint64_t{masks.shift[k]} * 0x0001000100010001u;
  }
  return masks;
}

}  // namespace

int SetupCompositor(uint32_t pixelType, uint32_t keepCopies) {
  if (gCompositor.busy || pixelType < PT_RGB_444 || pixelType > PT_BGR_655) return 0;
  gCompositor.busy |= kBusySetup;
  if (pixelType != gCompositor.pixelType) {
    gCompositor.masks = MasksOf(pixelType);
    gCompositor.pixelType = pixelType;
  }
  gCompositor.keepCopies = keepCopies ? 1 : 0;
  gCompositor.busy &= ~kBusySetup;
  return 1;
}

int ComposeSpans(const sGrNode* first, uint16_t* destination, const sGrNode* compare) {
  if (gCompositor.busy || !gCompositor.pixelType) return 0;
  gCompositor.busy |= kBusyComposing;
  const uint16_t* compareStart = destination;
  // Lone forward copies whose sources follow one another (the rows of one picture over the whole width) are
  // written as one copy: the per-span calls cost more than the copying of a short row.
  PendingCopy pending;
  for (const sGrNode* node = first; node && node->Kind[0] != SPAN_END; node = node->Next) {
    if (node->Length <= 0) continue;
    const uint32_t count = static_cast<uint32_t>(node->Length);
    if (!compare || !SameAsBefore(*node, destination, &compare, &compareStart)) {
      const sNodePlan plan = PlanNode(*node);
      if (!pending.Take(plan, destination, count)) {
        pending.Flush();
        if (!pending.Take(plan, destination, count)) RunPlan(plan, destination, count);
      }
    } else {
      pending.Flush();
    }
    destination += count;
  }
  pending.Flush();
  gCompositor.busy &= ~kBusyComposing;
  return 1;
}

uint32_t BlendByLevelTab(uint32_t bottom, uint32_t top, uint32_t level) {
  uint32_t result = 0;
  for (uint32_t c : gCompositor.masks.channel) {
    result |= PackChannel(BlendChannel(UnpackChannel(bottom, c), UnpackChannel(top, c), level & 0xFF), c);
  }
  return result;
}

}  // namespace engine
