// Tests of palettes, their range operations and timed effects.
#include "engine/pixels/palette.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "engine/base/sys_event.h"
#include "engine/tests/pixel_formula_fixture.h"
#include "platform/clock.h"

namespace engine {
namespace {

TEST(Palette, Constructors) {
  cPALETTE standard;
  // Every entry of the default palette follows the fixture's Rgb332Formula; entry 0x1F is
  // 0xC0E000.
  for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(standard.Entries[i], test::Rgb332Formula(i));
  EXPECT_EQ(standard.Entries[0x1F], 0xC0E000u);
  cPALETTE single(0xFF123456u);
  // Both the single-colour and the array constructor drop the top byte: 0xFF123456 becomes
  // 0x123456, and 0xAA000001 becomes 1.
  EXPECT_EQ(single.Entries[0], 0x123456u);
  EXPECT_EQ(single.Entries[255], 0x123456u);
  std::vector<uint32_t> entries(256, 0xAA000001u);
  cPALETTE copied(entries.data());
  EXPECT_EQ(copied.Entries[7], 1u);
  EXPECT_EQ(copied.GetEntries(), copied.Entries);
}

TEST(Palette, RangeOperations) {
  uint32_t entries[256] = {};
  uint32_t source[256];
  for (uint32_t& entry : source) entry = 200;  // red 200
  // At level 128, 200 over 0 blends to 100. A count of 4 covers entries 0 to 3, so entry 4 is
  // untouched. Level 0 leaves the entry as it is.
  BlendPaletteRange(entries, 0, 4, 128, source);
  EXPECT_EQ(entries[0], 100u);
  EXPECT_EQ(entries[4], 0u);
  BlendPaletteRange(entries, 0, 1, 0, source);
  EXPECT_EQ(entries[0], 100u);
  source[1] = 0xFF00FF00u;
  BlendPaletteRange(entries, 1, 1, 256, source);
  // At level 256 the source entry is copied whole, top byte included, unlike the constructors.
  EXPECT_EQ(entries[1], 0xFF00FF00u);                          // all four bytes copied
  // Start 250 with count 100 is cut at entry 255. A level of 300, beyond 256, still gives exactly
  // the colour.
  BlendPaletteRangeToColor(entries, 250, 100, 300, 0x010203);  // clipped at the end
  EXPECT_EQ(entries[255], 0x010203u);
  // Toward a darker colour: d = (0 - 255) >> 1 = -128, level 255 -> 255 + (-128 * 127 / 64) = 1.
  entries[9] = 0xFFFFFF;
  BlendPaletteRangeToColor(entries, 9, 1, 255, 0);
  EXPECT_EQ(entries[9], 0x010101u);

  const uint32_t a = 0xA, b = 0xB, c = 0xC, d = 0xD;
  struct Case {
    int32_t shift;
    std::vector<uint32_t> expected;
  };
  // The entries in the range move by the shift, and the ones pushed past an end wrap around. A
  // shift of 6 over 4 entries acts as 2, and -5 acts as -1. The call returns the shift exactly as
  // given, even unreduced, such as 6.
  for (const Case& test : {Case{1, {d, a, b, c}}, Case{-1, {b, c, d, a}}, Case{0, {a, b, c, d}},
                           Case{6, {c, d, a, b}}, Case{-5, {b, c, d, a}}}) {
    uint32_t table[256] = {};
    table[10] = a, table[11] = b, table[12] = c, table[13] = d;
    EXPECT_EQ(RotatePaletteRange(table, 10, 4, test.shift), test.shift);
    EXPECT_EQ(std::vector<uint32_t>(table + 10, table + 14), test.expected) << test.shift;
  }
}

TEST(Palette, ChecksumFollowsTheFormulaAndIsNeverMinusOne) {
  cPALETTE palette;
  uint32_t sum = 0;
  // Entry i - 1 is rotated left by i % 32 and the results are added, from the last entry to the
  // first.
  for (uint32_t i = 256; i >= 1; --i) sum += std::rotl(palette.Entries[i - 1], static_cast<int>(i % 32));
  EXPECT_EQ(palette.GetChecksum(), static_cast<int32_t>(sum));
  std::fill(std::begin(palette.Entries), std::end(palette.Entries), 0u);
  palette.Entries[0] = 0xFFFFFFFFu;  // rotated by 1: the sum is -1
  // The cache is reset after the entries change. The true sum is -1 (0xFFFFFFFF rotated is
  // unchanged), yet GetChecksum reports -2, so it never returns -1.
  palette.ChecksumCache = -1;
  EXPECT_EQ(palette.GetChecksum(), -2);
}

class PaletteEffectTest : public ::testing::Test {
 protected:
  // The virtual clock starts at 5000. Step advances it by 10 and ticks the event clock, which runs
  // the palette's effect timer.
  platform::VirtualClock time_{5000};
  cSYSEVENT clock_;
  cPALETTE palette_{0x000000u};

  // Fills the effect slot, sets its bit in EffectMask, marks the effects dirty, and calls
  // UpdateEffectTimer, which makes EffectEventObj for the ticks to drive.
  void Start(uint32_t slot, uint32_t kind, int32_t step, int32_t level, uint32_t color = 0x0000FF) {
    sPaletteEffect& effect = palette_.Effects[slot];
    effect = {kind, nullptr, nullptr, color, 0, 256, step, 10, level, time_.Now()};
    palette_.EffectMask |= 1u << slot;
    palette_.EffectDirty = 1;
    palette_.UpdateEffectTimer();
  }
  void Step() {
    time_.Advance(10);
    clock_.Tick();
  }
};

TEST_F(PaletteEffectTest, BackAndForthBouncesBetweenTheEnds) {
  Start(0, kEffectBlendBackForth, 32, 0);
  ASSERT_NE(palette_.EffectEventObj, nullptr);
  std::vector<int32_t> levels;
  for (int i = 0; i < 12; ++i) {
    Step();
    levels.push_back(palette_.Effects[0].level);
  }
  // The level rises by 32 each tick up to 256, stays there for one more tick, then falls again.
  EXPECT_EQ(levels, (std::vector<int32_t>{32, 64, 96, 128, 160, 192, 224, 256, 256, 224, 192, 160}));
  // With a base of 0 and colour 0xFF, level 160 gives 127 * 80 / 64 = 158.
  EXPECT_EQ(palette_.GetEntries()[0] & 0xFF, 0xFFu * 0 + (0 + (127 * 80 / 64)));  // level 160: row 80
}

TEST_F(PaletteEffectTest, StoppingEffectReturnsToTheBaseEntries) {
  Start(2, kEffectBlendStopBelow, -100, 256);
  // Starting at level 256 shows the full colour at once, with no tick needed.
  EXPECT_EQ(palette_.GetEntries()[5], 0x0000FFu);
  const int32_t blended = palette_.GetChecksum();
  Step();  // 156
  Step();  // 56
  EXPECT_NE(palette_.GetChecksum(), blended);
  // 256 - 100 * 3 = -44, which is below 0.
  Step();  // below 0: stops
  EXPECT_EQ(palette_.EffectMask, 0u);
  EXPECT_EQ(palette_.EffectEventObj, nullptr);
  EXPECT_EQ(palette_.GetEntries(), palette_.Entries);
  // The clock is left with no timers.
  EXPECT_EQ(clock_.count, 0);
}

TEST_F(PaletteEffectTest, RotationAndCopies) {
  for (uint32_t i = 0; i < 256; ++i) palette_.Entries[i] = i;
  Start(0, kEffectRotate, 1, 0);
  palette_.Effects[0].first = 10;
  palette_.Effects[0].count = 4;
  Step();
  // Entries hold their own index, so the rotation by 1 over 10 to 13 brings 13 into entry 10.
  EXPECT_EQ(palette_.GetEntries()[10], 13u);
  cPALETTE copy(palette_);
  // A copy gets its own timer, not the original's.
  EXPECT_NE(copy.EffectEventObj, nullptr);
  EXPECT_NE(copy.EffectEventObj, palette_.EffectEventObj);
  EXPECT_EQ(copy.GetEntries()[10], 13u);
  cPALETTE& same = copy;  // through a reference: assigning a palette to itself changes nothing
  copy = same;
  cPALETTE assigned;
  assigned = palette_;
  // The assigned palette shows the rotated entries too: entry 11 now holds 10.
  EXPECT_EQ(assigned.GetEntries()[11], 10u);
  EXPECT_EQ(palette_.StopEffect(9), 0u);
  EXPECT_EQ(palette_.StopEffect(1), 1u);
  EXPECT_EQ(palette_.GetEntries(), palette_.Entries);
  EXPECT_EQ(clock_.count, 2);  // the two copies' timers
}

}  // namespace
}  // namespace engine
