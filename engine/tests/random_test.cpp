// Random numbers, easing and tokens.
#include "engine/base/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/base/easing.h"
#include "engine/base/tokens.h"

namespace {

// RandomBelow must step the seed as seed * 1103515245 + 12345 mod 2^32 and return (seed >> 16) %
// n. The seeds include 0 and all ones, and n grows by 37 per draw (2, 39, 76, ...).
TEST(Random, SequenceFollowsTheGeneratorFormula) {
  for (uint32_t seed : {7u, 0u, 1u, 0xFFFFFFFFu, 123456789u}) {
    engine::gRandomSeed = seed;
    uint64_t expected = seed;
    for (int i = 0; i < 50; ++i) {
      // Computed in 64 bits so the product does not wrap before the explicit reduction modulo
      // 2^32.
      expected = (expected * 1103515245ull + 12345ull) % (1ull << 32);
      const uint32_t n = 2 + static_cast<uint32_t>(i) * 37;
      EXPECT_EQ(engine::RandomBelow(n), (expected >> 16) % n) << "seed " << seed << " draw " << i;
      EXPECT_EQ(engine::gRandomSeed, expected);
    }
  }
}

TEST(Random, FirstDrawFromTheStartSeed) {
  engine::gRandomSeed = 7;
  // 7 x 1103515245 + 12345 = 7724619060, which is 3429651764 after the mask; shifted right 16 that
  // is 52332, so the draw is 32.
  const uint32_t next = static_cast<uint32_t>((7ull * 1103515245ull + 12345ull) & 0xFFFFFFFFull);
  EXPECT_EQ(engine::RandomBelow(100), (next >> 16) % 100);
}

TEST(Random, MixMultipliesIntoTheSeed) {
  engine::gRandomSeed = 7;
  engine::MixRandomSeed(1000);
  // Mixing multiplies the seed by the argument and by the generator's multiplier, mod 2^32, with
  // no increment.
  EXPECT_EQ(engine::gRandomSeed, static_cast<uint32_t>((1000ull * 7ull * 1103515245ull) & 0xFFFFFFFFull));
}

TEST(Random, ZeroRangeDoesNotDivideByZero) {
  engine::gRandomSeed = 7;
  // A range of 0 yields 0 instead of a modulo by zero.
  EXPECT_EQ(engine::RandomBelow(0), 0u);
}

struct EaseCase {
  int from, to, steps, curve, step, expected;
};

// With curve 100 the ease is linear over steps - 1 intervals, rounded by adding 0.5 and truncating
// toward zero. For 100 to 0 in 3 steps, step 1 gives 100 + (int)(-50 + 0.5) = 100 - 49 = 51.
TEST(Easing, KnownValues) {
  const EaseCase cases[] = {
      {0, 100, 11, 100, 5, 50},  {0, 100, 11, 100, 10, 100}, {0, 100, 11, 100, 0, 0},
      {7, 7, 5, 50, 2, 7},       {100, 0, 3, 100, 1, 51},    {0, 100, 11, 100, 12, 100},
      {0, 1000, 5, 100, 1, 250}, {-50, 50, 3, 100, 1, 0},
  };
  for (const EaseCase& c : cases) {
    EXPECT_EQ(engine::EaseValue(c.from, c.to, c.steps, c.curve, c.step), c.expected)
        << c.from << "->" << c.to << " steps " << c.steps << " curve " << c.curve << " step " << c.step;
  }
}

// A curve below 100 puts the midpoint above the straight line, and one above 100 puts it below.
TEST(Easing, CurvesBendTheRightWay) {
  EXPECT_GT(engine::EaseValue(0, 100, 11, 50, 5), 50);
  EXPECT_LT(engine::EaseValue(0, 100, 11, 150, 5), 50);
  // Out-of-range curves are clamped, not extrapolated.
  EXPECT_EQ(engine::EaseValue(0, 100, 11, -20, 5), engine::EaseValue(0, 100, 11, 1, 5));
  EXPECT_EQ(engine::EaseValue(0, 100, 11, 900, 5), engine::EaseValue(0, 100, 11, 199, 5));
}

TEST(Easing, FormulaForEveryStep) {
  for (int curve : {1, 50, 100, 150, 199}) {
    for (int step = 1; step < 15; ++step) {
      // h is the starting slope and m its change per step, so v runs from 0 at step 0 to 15 at the
      // last step. With curve 100, h = 1 and m = 0; step 5 gives 10 + (int)(5 x -310 / 15 + 0.5) =
      // 10 - 102 = -92.
      const double h = (200 - curve) * 0.01;
      const double m = (2 * h - 2) / 15.0;
      const double v = h * step - m * (step - 1) * (step + 1) / 2.0;
      const int expected = 10 + static_cast<int>(v * (-300 - 10) / 15.0 + 0.5);
      EXPECT_EQ(engine::EaseValue(10, -300, 16, curve, step), expected) << curve << " " << step;
    }
  }
}

TEST(Easing, StepsOutsideTheCurveStayInRange) {
  // A step before the start of a one-step curve has nothing to divide by.
  EXPECT_EQ(engine::EaseValue(3, 90, 1, 100, -1), 3);
  EXPECT_EQ(engine::EaseValue(3, 90, 1, 100, 0), 90);
  // Far steps before the start extrapolate, held at the ends of the result's range.
  EXPECT_EQ(engine::EaseValue(0, 1000, 3, 100, -2), -999);  // -1000 + 0.5, truncated
  EXPECT_EQ(engine::EaseValue(INT32_MAX - 10, INT32_MIN, 3, 100, -2000000000), INT32_MAX);
  EXPECT_EQ(engine::EaseValue(INT32_MIN + 10, INT32_MAX, 3, 100, -2000000000), INT32_MIN);
  // A negative step count yields the end value.
  EXPECT_EQ(engine::EaseValue(0, 100, INT32_MIN, 100, -5), 100);
}

TEST(Tokens, CountAndTake) {
  // A run of separators counts as one and leading or trailing separators make no empty token; an
  // index past the end or below zero yields nullptr.
  EXPECT_EQ(engine::CountTokens("a  b", " "), 2);
  EXPECT_STREQ(engine::GetToken("a  b", " ", 1), "b");
  EXPECT_EQ(engine::GetToken("a", " ", 3), nullptr);
  EXPECT_EQ(engine::CountTokens("", " "), 0);
  EXPECT_EQ(engine::CountTokens(",;,x;;y,", ",;"), 2);
  EXPECT_STREQ(engine::GetToken(" /M  /X ", " ", 0), "/M");
  EXPECT_EQ(engine::GetToken("a b", " ", -1), nullptr);
}

// GetToken returns pointers into eight buffers used in turn, so a result stays valid only until
// eight more calls.
TEST(Tokens, EightSlotsInRotation) {
  const char* first = engine::GetToken("t0 t1 t2 t3 t4 t5 t6 t7 t8", " ", 0);
  std::string kept[8];
  const char* taken[8];
  for (int i = 0; i < 8; ++i) {
    taken[i] = engine::GetToken("t0 t1 t2 t3 t4 t5 t6 t7 t8", " ", i + 1);
    kept[i] = taken[i];
  }
  // The first token's slot has been reused by the eighth later token; the seven before it are intact.
  EXPECT_EQ(first, taken[7]);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(std::string(taken[i]), kept[i]);
}

}  // namespace
