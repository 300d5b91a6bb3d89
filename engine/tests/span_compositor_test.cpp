// Tests of the span compositor against the blend, add and subtract formulas written out per channel.
#include "engine/display/span_compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/pixels/pixel_format.h"

namespace engine {
namespace {

// --- The formulas, per channel -------------------------------------------------------------------------

struct sChannel {
  // mask selects the channel's bits, shift is the position of its lowest set bit, and max is the
  // mask moved down to bit 0, which is the channel's full value; a mask of 0x07E0, for example,
  // gives shift 5 and max 63.
  uint32_t mask, shift, max;
};

// Builds the red, green and blue channels of a pixel type from the mask tables; the shift scan
// stops at the first set bit, so each mask must be non-zero.
std::vector<sChannel> ChannelsOf(uint32_t type) {
  std::vector<sChannel> channels;
  for (uint32_t mask : {gPixelRedMask[type], gPixelGreenMask[type], gPixelBlueMask[type]}) {
    uint32_t shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    channels.push_back({mask, shift, mask >> shift});
  }
  return channels;
}

// A term of a blend row: sign x (operand >> k), operand 'B' or 'T'.
struct sTerm {
  int sign;
  char operand;
  // k is a right shift, so a term adds or removes the operand divided by 2^k and floored, each
  // term floored on its own.
  int k;
};

// The sixteen-step blend table, rows 1-8; rows 9-15 are 16 - L with T and B exchanged.
const std::vector<std::vector<sTerm>>& BlendRows() {
  // Row L approximates B + L x (T - B) / 16 with shifts alone: row 3, for example, is B + T/8 +
  // T/16 - B/8 - B/16, and row 7 gives 7T/16 + 9B/16. Row 0 is never read because index 0 returns
  // before the lookup.
  static const std::vector<std::vector<sTerm>> rows = {
      {},
      {{1, 'B', 0}, {1, 'T', 4}, {-1, 'B', 4}},
      {{1, 'B', 0}, {1, 'T', 3}, {-1, 'B', 3}},
      {{1, 'B', 0}, {1, 'T', 3}, {1, 'T', 4}, {-1, 'B', 3}, {-1, 'B', 4}},
      {{1, 'B', 0}, {1, 'T', 2}, {-1, 'B', 2}},
      {{1, 'B', 0}, {1, 'T', 2}, {1, 'T', 4}, {-1, 'B', 2}, {-1, 'B', 4}},
      {{1, 'B', 0}, {1, 'T', 2}, {1, 'T', 3}, {-1, 'B', 2}, {-1, 'B', 3}},
      {{1, 'T', 1}, {-1, 'T', 4}, {1, 'B', 1}, {1, 'B', 4}},
      {{1, 'T', 1}, {1, 'B', 1}},
  };
  return rows;
}

// Reference blend for a level index from 0 to 16, one channel at a time. The value is summed in
// signed arithmetic so the subtracted terms can cancel the added ones. Because each term floors
// separately, the result can fall below the exact mix: row 8 with B = T = 1 gives (1>>1) + (1>>1)
// = 0.
uint32_t BlendFormula(uint32_t type, uint32_t b, uint32_t t, uint32_t levelIndex) {
  if (levelIndex == 0) return b;
  if (levelIndex == 16) return t;
  bool exchanged = levelIndex > 8;
  // An index above 8 reuses a lower row with the operands swapped: index 12 takes row 4 read as T
  // + B>>2 - T>>2, which is 12/16 of the top.
  const auto& row = BlendRows()[exchanged ? 16 - levelIndex : levelIndex];
  uint32_t result = 0;
  for (const sChannel& c : ChannelsOf(type)) {
    const int32_t cb = static_cast<int32_t>((b & c.mask) >> c.shift),
                  ct = static_cast<int32_t>((t & c.mask) >> c.shift);
    int32_t value = 0;
    for (const sTerm& term : row) {
      // The comparison with exchanged swaps which operand a 'T' term reads, so a single table
      // serves both halves.
      const bool isTop = (term.operand == 'T') != exchanged;
      value += term.sign * ((isTop ? ct : cb) >> term.k);
    }
    // These checks fail the test if a row's floors ever take a channel below zero or past its
    // maximum; such a value would otherwise spill into the neighbouring channel when it is shifted
    // back.
    EXPECT_GE(value, 0);
    EXPECT_LE(value, static_cast<int32_t>(c.max));
    // Only the three channel fields are set, so any bit outside the masks comes out zero.
    result |= static_cast<uint32_t>(value) << c.shift;
  }
  return result;
}

// Saturating per-channel add: for a 5-bit channel, 20 + 20 = 40 is clamped to 31.
uint32_t AddFormula(uint32_t type, uint32_t b, uint32_t t) {
  uint32_t result = 0;
  for (const sChannel& c : ChannelsOf(type)) {
    result |= std::min(((b & c.mask) >> c.shift) + ((t & c.mask) >> c.shift), c.max) << c.shift;
  }
  return result;
}

// Per-channel subtract clamped at zero, worked in signed values so that 3 - 5 gives 0 and does not
// wrap.
uint32_t SubtractFormula(uint32_t type, uint32_t b, uint32_t t) {
  uint32_t result = 0;
  for (const sChannel& c : ChannelsOf(type)) {
    const int32_t v =
        static_cast<int32_t>((b & c.mask) >> c.shift) - static_cast<int32_t>((t & c.mask) >> c.shift);
    result |= static_cast<uint32_t>(std::max(v, 0)) << c.shift;
  }
  return result;
}

// The fine blend: channels placed at the top of a byte, half the difference floored, r x h / 64 truncated.
uint32_t LevelTabFormula(uint32_t type, uint32_t b, uint32_t t, uint32_t level) {
  uint32_t result = 0;
  for (const sChannel& c : ChannelsOf(type)) {
    // The channel is moved to the top of a byte: a 5-bit 31 becomes 248, and a 6-bit 63 becomes
    // 252.
    const uint32_t width = static_cast<uint32_t>(std::popcount(c.mask));
    const int32_t bb = static_cast<int32_t>(((b & c.mask) >> c.shift) << (8 - width));
    const int32_t tb = static_cast<int32_t>(((t & c.mask) >> c.shift) << (8 - width));
    const int32_t d = tb - bb;
    // Halves the difference rounding down. C++ division truncates toward zero, so the negative
    // case is done by hand: d = -5 gives -3, and d = -4 gives -2.
    const int32_t h = d >= 0 ? d / 2 : -((-d + 1) / 2);
    // r ranges from 0 to 127, so r x h / 64 comes to about level x d / 256.
    const int32_t r = static_cast<int32_t>(level >> 1);
    // Worked for a 5-bit channel from 0 to 31 at level 255: d = 248, h = 124, r = 127, and 127 x
    // 124 / 64 = 246. That byte is 246, which shifts down to 30, so the top is never reached in
    // full.
    const int32_t byte = (bb + r * h / 64) & 0xFF;
    // Shifting back down drops the low bits of the byte, which truncates the result once more.
    result |= (static_cast<uint32_t>(byte) >> (8 - width)) << c.shift;
  }
  return result;
}

// Pixel pairs: extremes, single channels, and a spread of values.
std::vector<std::pair<uint16_t, uint16_t>> PixelPairs() {
  std::vector<std::pair<uint16_t, uint16_t>> pairs = {
      {0x0000, 0xFFFF}, {0xFFFF, 0x0000}, {0x0000, 0x0000}, {0xFFFF, 0xFFFF}, {0xF800, 0x07E0},
      {0x001F, 0xF81F}, {0x1234, 0xFEDC}, {0x8410, 0x7BEF}, {0x0841, 0xF7BE}, {0x0F0F, 0xF0F0},
  };
  // A fixed linear congruential sequence, so every run tests the same 40 extra pairs.
  uint32_t seed = 7;
  for (int i = 0; i < 40; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The two pixels take overlapping bit ranges of one state, the top 16 bits and bits 3 to 18,
    // with each truncated to 16 bits.
    pairs.push_back({static_cast<uint16_t>(seed >> 16), static_cast<uint16_t>(seed >> 3)});
  }
  return pairs;
}

// --- Chains ---------------------------------------------------------------------------------------------

// A chain of nodes, linked in order and closed by an end node.
struct Chain {
  // Link stores pointers into this vector, so no node may be added once Link has run; the
  // push_back could reallocate and leave every Next dangling.
  std::vector<sGrNode> nodes;

  // The returned reference is valid only until the next Add or Link, because push_back may move
  // the storage.
  sGrNode& Add(int32_t length) {
    sGrNode node{};
    node.Length = length;
    nodes.push_back(node);
    return nodes.back();
  }
  // Appends the end node and links each node to the one that follows it. The end node's Next stays
  // null from value-initialisation. The result is the head of the chain, so Link is called once,
  // after the last Add.
  const sGrNode* Link() {
    sGrNode end{};
    end.Length = kSpanEndLength;
    end.Count = 1;
    end.Kind[0] = SPAN_END;
    nodes.push_back(end);
    for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i].Next = &nodes[i + 1];
    return nodes.data();
  }
};

// Count is raised to cover the slot and never lowered, so slots can be set in any order. Source
// stores the address as an integer, the form the node expects.
void SetOperand(sGrNode& node, uint32_t slot, uint8_t kind, uint32_t level, uint32_t colour,
                const uint16_t* source) {
  node.Kind[slot] = kind;
  node.Param[slot] = SpanParam(level, colour);
  node.Source[slot] = reinterpret_cast<uintptr_t>(source);
  node.Count = static_cast<uint8_t>(std::max<uint32_t>(node.Count, slot + 1));
}

// Each test runs once for each pixel layout listed in the instantiation below.
class SpanCompositorTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SpanCompositorTest, BlendsEveryLevelAsTheTableSays) {
  const uint32_t type = GetParam();
  ASSERT_EQ(SetupCompositor(type, 0), 1);
  const auto pairs = PixelPairs();
  std::vector<uint16_t> bottom, top;
  for (auto [b, t] : pairs) {
    // Bits outside the three channels are masked off, so unused bits, such as those above a 12-bit
    // layout, never reach the compositor.
    const uint32_t valid = gPixelRedMask[type] | gPixelGreenMask[type] | gPixelBlueMask[type];
    bottom.push_back(static_cast<uint16_t>(b & valid));
    top.push_back(static_cast<uint16_t>(t & valid));
  }
  for (uint32_t level = 1; level < 256; ++level) {
    // Rounds level / 16 to the nearest index: level 7 gives 0 (the bottom alone), 8 gives 1, and
    // 248 and above give 16 (the top alone).
    const uint32_t index = (level + 8) >> 4;
    Chain chain;
    sGrNode& node = chain.Add(static_cast<int32_t>(pairs.size()));
    SetOperand(node, 0, SPAN_COPY, 0, 0, bottom.data());
    SetOperand(node, 1, SPAN_COPY, level, 0, top.data());
    // The 0xAAAA prefill exposes any pixel the compositor fails to write.
    std::vector<uint16_t> out(pairs.size(), 0xAAAA);
    // A null compare chain means nothing can be skipped, so every pixel is composed.
    ASSERT_EQ(ComposeSpans(chain.Link(), out.data(), nullptr), 1);
    for (size_t i = 0; i < pairs.size(); ++i) {
      ASSERT_EQ(out[i], BlendFormula(type, bottom[i], top[i], index))
          << "type " << type << " level " << level << " B " << bottom[i] << " T " << top[i];
    }
  }
}

TEST_P(SpanCompositorTest, AddsAndSubtractsPerChannel) {
  const uint32_t type = GetParam();
  ASSERT_EQ(SetupCompositor(type, 0), 1);
  const auto pairs = PixelPairs();
  const uint32_t valid = gPixelRedMask[type] | gPixelGreenMask[type] | gPixelBlueMask[type];
  std::vector<uint16_t> bottom, top;
  for (auto [b, t] : pairs) {
    bottom.push_back(static_cast<uint16_t>(b & valid));
    top.push_back(static_cast<uint16_t>(t & valid));
  }
  for (uint8_t kind : {SPAN_COPY_ADD, SPAN_COPY_SUB}) {
    Chain chain;
    sGrNode& node = chain.Add(static_cast<int32_t>(pairs.size()));
    SetOperand(node, 0, SPAN_COPY, 0, 0, bottom.data());
    // Add and subtract operands are used at level 255 and checked against the saturating formulas,
    // not against the blend table.
    SetOperand(node, 1, kind, 255, 0, top.data());
    std::vector<uint16_t> out(pairs.size());
    ComposeSpans(chain.Link(), out.data(), nullptr);
    for (size_t i = 0; i < pairs.size(); ++i) {
      const uint32_t expected = kind == SPAN_COPY_ADD ? AddFormula(type, bottom[i], top[i])
                                                      : SubtractFormula(type, bottom[i], top[i]);
      ASSERT_EQ(out[i], expected) << "type " << type << " kind " << int{kind} << " pair " << i;
    }
  }
}

// Two fills fold into one constant, so both the folding helper and a composed span are checked
// against the fine-blend formula instead of the sixteen-step table.
TEST_P(SpanCompositorTest, FoldsConstantStacksWithTheFineBlend) {
  const uint32_t type = GetParam();
  ASSERT_EQ(SetupCompositor(type, 0), 1);
  for (auto [b, t] : PixelPairs()) {
    const uint32_t valid = gPixelRedMask[type] | gPixelGreenMask[type] | gPixelBlueMask[type];
    b &= valid, t &= valid;
    // The extreme levels too: a fill over a fill never takes the sixteen steps' "unchanged" or "top alone".
    for (uint32_t level : {1u, 5u, 7u, 8u, 40u, 100u, 128u, 200u, 247u, 248u, 250u, 255u}) {
      EXPECT_EQ(BlendByLevelTab(b, t, level), LevelTabFormula(type, b, t, level));
      Chain chain;
      // Three pixels long, with only the last one checked, so the folded colour must hold past the
      // start of the span.
      sGrNode& node = chain.Add(3);
      SetOperand(node, 0, SPAN_FILL, 0, b, nullptr);
      SetOperand(node, 1, SPAN_FILL, level, t, nullptr);
      uint16_t out[3] = {};
      ComposeSpans(chain.Link(), out, nullptr);
      EXPECT_EQ(out[2], LevelTabFormula(type, b, t, level)) << "level " << level;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, SpanCompositorTest,
                         ::testing::Values(PT_RGB_444, PT_RGB_555, PT_BGR_555, PT_RGB_556, PT_BGR_556,
                                           PT_RGB_565, PT_BGR_565, PT_RGB_655, PT_BGR_655));

TEST(SpanCompositor, KnownValuesOfThe565And444Layouts) {
  struct Case {
    uint32_t type, bottom, top, level, expected;
  } cases[] = {
      {PT_RGB_565, 0x0000, 0xFFFF, 128, 0x7BEF},  // each channel half its maximum
      {PT_RGB_565, 0x0000, 0xFFFF, 8, 0x0861},    // channels 1, 3, 1
      {PT_RGB_565, 0x1234, 0xFFFF, 7, 0x1234},    // level 7 is invisible
      {PT_RGB_565, 0x1234, 0xBEEF, 248, 0xBEEF},  // 248 and above show the top alone
      {PT_RGB_444, 0x0123, 0x0FFF, 8, 0x0123},    // no >>4 terms in 4-bit channels
      {PT_RGB_444, 0x0123, 0x0ABC, 247, 0x0ABC},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(SetupCompositor(c.type, 0), 1);
    const uint16_t bottom = static_cast<uint16_t>(c.bottom), top = static_cast<uint16_t>(c.top);
    Chain chain;
    sGrNode& node = chain.Add(1);
    SetOperand(node, 0, SPAN_COPY, 0, 0, &bottom);
    SetOperand(node, 1, SPAN_COPY, c.level, 0, &top);
    uint16_t out = 0;
    ComposeSpans(chain.Link(), &out, nullptr);
    EXPECT_EQ(out, c.expected) << std::hex << c.bottom << " " << c.top << " " << std::dec << c.level;
  }
  // Two one-pixel nodes in a single chain. Per 565 channel, the add gives red 31+1 clamped to 31,
  // green 0+2 = 2 and blue 31+1 clamped to 31, which is 0xF85F. The subtract takes 2-4, 4-8 and
  // 2-4, each clamped to 0.
  ASSERT_EQ(SetupCompositor(PT_RGB_565, 0), 1);
  uint16_t out[2] = {};
  Chain chain;
  sGrNode& add = chain.Add(1);
  SetOperand(add, 0, SPAN_FILL, 0, 0xF81F, nullptr);
  SetOperand(add, 1, SPAN_FILL_ADD, 255, 0x0841, nullptr);
  sGrNode& subtract = chain.Add(1);
  SetOperand(subtract, 0, SPAN_FILL, 0, 0x1082, nullptr);
  SetOperand(subtract, 1, SPAN_FILL_SUB, 255, 0x2104, nullptr);
  ComposeSpans(chain.Link(), out, nullptr);
  EXPECT_EQ(out[0], 0xF85F);
  EXPECT_EQ(out[1], 0);
}

// Single-operand nodes. The mirror walks backwards from its source, and an add alone at 255 over
// nothing acts as a plain copy. SPAN_KEEP writes its source only when the compositor was set up
// with keep 1; otherwise it leaves the 0xEEEE prefill in place.
TEST(SpanCompositor, LoneOperandsCopyMirrorFillAndKeep) {
  const std::vector<uint16_t> source = {1, 2, 3, 4, 5, 6, 7, 8};
  for (uint32_t keep : {0u, 1u}) {
    ASSERT_EQ(SetupCompositor(PT_RGB_565, keep), 1);
    std::vector<uint16_t> out(12, 0xEEEE);
    Chain chain;
    SetOperand(chain.Add(3), 0, SPAN_MIRROR, 0, 0, &source[5]);  // words 6, 5, 4
    SetOperand(chain.Add(3), 0, SPAN_COPY_ADD, 255, 0, &source[0]);
    SetOperand(chain.Add(2), 0, SPAN_FILL, 0, 0x4321, nullptr);
    SetOperand(chain.Add(4), 0, SPAN_KEEP, 0, 0, &source[4]);
    ComposeSpans(chain.Link(), out.data(), nullptr);
    const std::vector<uint16_t> kept =
        keep ? std::vector<uint16_t>{5, 6, 7, 8} : std::vector<uint16_t>(4, 0xEEEE);
    std::vector<uint16_t> expected = {6, 5, 4, 1, 2, 3, 0x4321, 0x4321};
    expected.insert(expected.end(), kept.begin(), kept.end());
    EXPECT_EQ(out, expected) << "keep mode " << keep;
  }
}

// Each operand applied in turn by the formulas: the reference for deep stacks.
uint32_t ApplyFormula(uint32_t type, uint32_t running, uint8_t kind, uint32_t level, uint32_t value) {
  // The kind's remainder mod 3 chooses the formula, as in the stack model below: 1 is add, 2 is
  // subtract, and 0 is a blend at the rounded sixteenth.
  if (kind % 3 == 1) return AddFormula(type, running, value);
  if (kind % 3 == 2) return SubtractFormula(type, running, value);
  return BlendFormula(type, running, value, (level + 8) >> 4);
}

TEST(SpanCompositor, StacksOfThreeAndFourOperandsApplyBottomUp) {
  const uint32_t type = PT_RGB_565;
  ASSERT_EQ(SetupCompositor(type, 0), 1);
  constexpr int32_t kLength = 300;  // more than one inner chunk
  std::vector<uint16_t> a(kLength), b(kLength), c(kLength);
  uint32_t seed = 99;
  for (int32_t i = 0; i < kLength; ++i) {
    seed = seed * 1664525u + 1013904223u;
    a[i] = static_cast<uint16_t>(seed >> 16), b[i] = static_cast<uint16_t>(seed >> 5);
    // The third source is the low 16 bits of the state XOR 0x5A5A, so it differs from the first
    // two.
    c[i] = static_cast<uint16_t>(seed ^ 0x5A5A);
  }
  struct Operand {
    uint8_t kind;
    uint32_t level, colour;
    const std::vector<uint16_t>* source;
  };
  const std::vector<std::vector<Operand>> stacks = {
      {{SPAN_COPY, 0, 0, &a}, {SPAN_COPY, 100, 0, &b}, {SPAN_FILL, 60, 0x8410, nullptr}},
      {{SPAN_FILL, 0, 0x1111, nullptr}, {SPAN_MIRROR, 200, 0, &b}, {SPAN_COPY_ADD, 255, 0, &c}},
      {{SPAN_KEEP, 0, 0, &a},
       {SPAN_COPY, 40, 0, &b},
       {SPAN_FILL_SUB, 255, 0x0841, nullptr},
       {SPAN_MIRROR, 130, 0, &c}},
      {{SPAN_COPY, 0, 0, &a},
       {SPAN_COPY, 3, 0, &b},
       {SPAN_COPY, 90, 0, &c},
       {SPAN_FILL_ADD, 255, 0x2000, nullptr}},
      // An opaque-looking level in the middle restarts the stack; the fill above folds into it.
      {{SPAN_COPY, 0, 0, &a},
       {SPAN_COPY, 80, 0, &b},
       {SPAN_FILL, 250, 0x7777, nullptr},
       {SPAN_FILL, 100, 0xF000, nullptr}},
      // Fills folded into a fill bottom, then a picture on top.
      {{SPAN_FILL, 0, 0x1234, nullptr},
       {SPAN_FILL, 100, 0xFFFF, nullptr},
       {SPAN_FILL_ADD, 255, 0x0821, nullptr},
       {SPAN_COPY, 120, 0, &c}},
  };
  for (size_t s = 0; s < stacks.size(); ++s) {
    const auto& stack = stacks[s];
    Chain chain;
    sGrNode& node = chain.Add(kLength);
    for (uint32_t i = 0; i < stack.size(); ++i) {
      const Operand& op = stack[i];
      // Kinds numbered below SPAN_COPY walk their source backwards, so their pointer starts at the
      // last word, matching value() reading index kLength - 1 - p.
      const uint16_t* source =
          op.source ? op.source->data() + (op.kind < SPAN_COPY ? kLength - 1 : 0) : nullptr;
      SetOperand(node, i, op.kind, op.level, op.colour, source);
    }
    std::vector<uint16_t> out(kLength);
    ComposeSpans(chain.Link(), out.data(), nullptr);
    for (int32_t p = 0; p < kLength; ++p) {
      auto value = [&](const Operand& op) -> uint32_t {
        if (!op.source) return op.colour;
        return op.kind < SPAN_COPY ? (*op.source)[kLength - 1 - p] : (*op.source)[p];
      };
      // running is the reference pixel, and constant records whether every operand applied so far
      // has been a fill.
      uint32_t running = value(stack[0]);
      bool constant = !stack[0].source;
      for (size_t i = 1; i < stack.size(); ++i) {
        const Operand& op = stack[i];
        const bool blend = op.kind % 3 == 0, full = blend && ((op.level + 8) >> 4) == 16;
        // A fill blended onto an all-fill stack folds with the fine blend, as in the
        // fill-over-fill tests.
        if (constant && !op.source && blend) {
          running = LevelTabFormula(type, running, op.colour, op.level);
        } else if (full) {
          running = value(op), constant = !op.source;
        } else {
          // Otherwise the sixteen-step or saturating formulas apply, and any picture operand ends
          // the constant run for the rest of the stack.
          running = ApplyFormula(type, running, op.kind, op.level, value(op));
          constant = constant && !op.source;
        }
      }
      ASSERT_EQ(out[p], running) << "stack " << s << " pixel " << p;
    }
  }
}

TEST(SpanCompositor, FillOverFillAtExtremeLevelsTakesTheFineBlend) {
  ASSERT_EQ(SetupCompositor(PT_RGB_565, 0), 1);
  struct Case {
    uint32_t bottom, top, level, expected;
  };
  const Case cases[] = {
      {0x0000, 0xFFFF, 250, 0xF7BE},                               // not the top alone
      {0x0000, 0xFFFF, 255, 0xF7DE}, {0x0000, 0xFFFF, 7, 0x0020},  // not the bottom unchanged
      {0x0000, 0xFFFF, 4, 0x0000},   {0xFFFF, 0x0000, 250, 0x0020}, {0xFFFF, 0x0000, 6, 0xF7BE},
  };
  for (const Case& c : cases) {
    Chain chain;
    sGrNode& node = chain.Add(1);
    SetOperand(node, 0, SPAN_FILL, 0, c.bottom, nullptr);
    SetOperand(node, 1, SPAN_FILL, c.level, c.top, nullptr);
    uint16_t out = 0;
    ComposeSpans(chain.Link(), &out, nullptr);
    EXPECT_EQ(out, c.expected) << std::hex << c.bottom << " under " << c.top << std::dec << " at " << c.level;
  }
}

// Over a picture a fill uses the sixteen steps: level 100 gives (100 + 8) >> 4 = 6, a value the
// fine blend does not reproduce.
TEST(SpanCompositor, FillOverAPictureBlendsInSixteenths) {
  ASSERT_EQ(SetupCompositor(PT_RGB_565, 0), 1);
  const uint16_t picture = 0x0000;
  Chain chain;
  sGrNode& node = chain.Add(1);
  SetOperand(node, 0, SPAN_COPY, 0, 0, &picture);
  SetOperand(node, 1, SPAN_FILL, 100, 0xFFFF, nullptr);
  uint16_t out = 0;
  ComposeSpans(chain.Link(), &out, nullptr);
  EXPECT_EQ(out, BlendFormula(PT_RGB_565, 0, 0xFFFF, 6));
  EXPECT_NE(out, LevelTabFormula(PT_RGB_565, 0, 0xFFFF, 100));
}

// Two frames of one row: the second is composed with the first as compare chain.
struct Frames {
  // Every word of the picture is 0x1111, so a moved source has the same pixels and only the
  // address comparison tells spans apart.
  std::vector<uint16_t> picture = std::vector<uint16_t>(64, 0x1111);
  Chain before, after;
};

TEST(SpanCompositor, UnchangedSpansAreSkippedAndChangedOnesWritten) {
  ASSERT_EQ(SetupCompositor(PT_RGB_565, 0), 1);
  Frames f;
  const uint16_t* pic = f.picture.data();
  // Before: copy of 10 from pic, fill of 6, a translucent box on the copy of 8.
  SetOperand(f.before.Add(10), 0, SPAN_COPY, 0, 0, pic);
  SetOperand(f.before.Add(6), 0, SPAN_FILL, 0, 0x2222, nullptr);
  sGrNode& stack = f.before.Add(8);
  SetOperand(stack, 0, SPAN_COPY, 0, 0, pic + 16);
  SetOperand(stack, 1, SPAN_FILL, 100, 0x1234, nullptr);
  // After, split differently: the same copy in two pieces; the fill; the stack's halves, the second with a
  // new colour whose params still sum to the old ones; and one piece marked for redraw.
  SetOperand(f.after.Add(4), 0, SPAN_COPY, 0, 0, pic);
  SetOperand(f.after.Add(6), 0, SPAN_COPY, 0, 0, pic + 4);
  // The redraw flag forces this node to be written even though it matches the fill of the first
  // frame.
  sGrNode& redraw = f.after.Add(6);
  SetOperand(redraw, 0, SPAN_FILL, 0, 0x2222, nullptr);
  redraw.Redraw = 1;
  sGrNode& same = f.after.Add(4);
  SetOperand(same, 0, SPAN_COPY, 0, 0, pic + 16);
  SetOperand(same, 1, SPAN_FILL, 100, 0x1234, nullptr);
  sGrNode& changed = f.after.Add(4);
  SetOperand(changed, 0, SPAN_COPY, 0, 0x0001, pic + 20);  // bottom colour bits are not used
  SetOperand(changed, 1, SPAN_FILL, 100, 0x1233, nullptr);
  // The first frame must stay linked and alive, because the second frame's composition reads it as
  // its compare chain.
  const sGrNode* before = f.before.Link();
  const sGrNode* after = f.after.Link();
  std::vector<uint16_t> screen(24, 0xDEAD);
  ComposeSpans(before, screen.data(), nullptr);
  const std::vector<uint16_t> first = screen;
  std::fill(screen.begin(), screen.end(), 0xDEAD);
  ComposeSpans(after, screen.data(), before);
  // Source addresses continue across the 4 + 6 split, so the copy counts as unchanged and the
  // 0xDEAD fill stays in place.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(screen[i], 0xDEAD) << i;   // same source, moved
  for (int i = 10; i < 16; ++i) EXPECT_EQ(screen[i], 0x2222) << i;  // redraw
  for (int i = 16; i < 20; ++i) EXPECT_EQ(screen[i], 0xDEAD) << i;
  // Pixels 20 to 23 are rewritten even though the params sum to the old ones, so the comparison
  // cannot rest on that sum.
  for (int i = 20; i < 24; ++i) EXPECT_EQ(screen[i], BlendFormula(PT_RGB_565, 0x1111, 0x1233, 6)) << i;
  EXPECT_NE(first[20], screen[20]);
}

// The old chain mirrors words 20 down to 13. The new chain's second node begins at 17, exactly
// where a mirror from 20 would be after 3 words, so nothing is written.
TEST(SpanCompositor, MovedSourcesAreComparedInTheKindsDirection) {
  ASSERT_EQ(SetupCompositor(PT_RGB_565, 0), 1);
  std::vector<uint16_t> picture(32, 0x3333);
  Chain before, after;
  SetOperand(before.Add(8), 0, SPAN_MIRROR, 0, 0, &picture[20]);
  SetOperand(after.Add(3), 0, SPAN_MIRROR, 0, 0, &picture[20]);
  SetOperand(after.Add(5), 0, SPAN_MIRROR, 0, 0, &picture[17]);  // as before, moved leftwards
  const sGrNode* old = before.Link();
  std::vector<uint16_t> screen(8, 0);
  ComposeSpans(after.Link(), screen.data(), old);
  EXPECT_EQ(screen, std::vector<uint16_t>(8, 0));
  // A start of 23 reads words 23 down to 19, which the old chain did not have at those positions,
  // so the node is composed again while the first node stays skipped.
  after.nodes[1].Source[0] = reinterpret_cast<uintptr_t>(&picture[23]);  // the forward move is a change
  ComposeSpans(after.nodes.data(), screen.data(), old);
  EXPECT_EQ(screen[3], 0x3333);
  EXPECT_EQ(screen[0], 0);
}

TEST(SpanCompositor, RefusesFormatsWithoutSixteenBitChannels) {
  for (uint32_t type : {0u, 1u, 2u, 12u, 14u, 99u}) {
    // For these type values SetupCompositor returns 0.
    EXPECT_EQ(SetupCompositor(type, 0), 0) << type;
  }
}

}  // namespace
}  // namespace engine
