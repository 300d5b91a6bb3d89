// Tests of row conversion between every pair of pixel formats and of the conversion-table cache.
#include "engine/pixels/row_convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/pixels/conversion_table.h"
#include "engine/pixels/palette.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tests/pixel_formula_fixture.h"

namespace engine {
namespace {

// Linear congruential step; the low bits of such a generator repeat quickly, so the value is taken
// from bit 7 up.
uint32_t Next(uint32_t* seed) {
  *seed = *seed * 1664525u + 1013904223u;
  return *seed >> 7;
}

// Reads a pixel of 1 to 4 bytes little-endian, the order in which the rows hold them.
uint32_t ReadPixel(const uint8_t* p, uint32_t bytes) {
  uint32_t value = 0;
  for (uint32_t i = 0; i < bytes; ++i) value |= uint32_t{p[i]} << (8 * i);
  return value;
}

// The blend of one channel as the converters define it, written out.
uint32_t BlendFormula(uint32_t under, uint32_t over, uint32_t alpha) {
  // Blends the three low channels independently; the top byte of under and over is not used.
  uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int32_t d = static_cast<int32_t>((under >> shift) & 0xFF),
                  s = static_cast<int32_t>((over >> shift) & 0xFF);
    // The halved difference rounds toward minus infinity: s - d = -3 gives -((3 + 1) / 2) = -2,
    // the floor of -1.5.
    const int32_t half = (s - d) >= 0 ? (s - d) / 2 : -((d - s + 1) / 2);  // floor
    // alpha >> 1 runs 0 to 127, so alpha 255 moves half x 127 / 64, about 127/128 of the full
    // difference, truncated toward zero.
    const int32_t moved = half * static_cast<int32_t>(alpha >> 1) / 64;
    result |= static_cast<uint32_t>(d + moved) << shift;
  }
  return result;
}

struct Palettes {
  std::vector<uint32_t> source, destination, rgb332;
};

// The 3-3-2 colours stand in for every one-byte type that has no palette here, including PT_PAL_8
// with a null palette.
std::vector<uint32_t> EntriesOf(cPALETTE* palette, uint32_t type, const Palettes& p) {
  return type == PT_PAL_8 && palette
             ? std::vector<uint32_t>(palette->GetEntries(), palette->GetEntries() + 256)
             : p.rgb332;
}

// The expected destination pixel, from the formulas of the formats.
uint32_t Expected(uint32_t sourceType, uint32_t destinationType, uint32_t pixel, uint32_t old, uint32_t flags,
                  const std::vector<uint32_t>& sourceEntries, const std::vector<uint32_t>& destinationEntries,
                  bool samePalette) {
  const uint32_t sourceBytes = gPixelByte[sourceType], destinationBytes = gPixelByte[destinationType];
  // Blending applies only to four-byte sources; kRowAlpha on other sources is ignored.
  const bool alpha = (flags & kRowAlpha) && sourceBytes == 4;
  // Transparency drops pixels equal to 0, keeping the old destination pixel, but only when no
  // alpha blend runs.
  if (!alpha && (flags & kRowTransparent) && pixel == 0) return old;
  const uint32_t color =
      sourceBytes == 1 ? sourceEntries[pixel] & 0xFFFFFF : test::UnpackFormula(sourceType, pixel);
  // Matching types copy the pixel as is. For PT_PAL_8 that needs samePalette, because indexes into
  // two different palettes mean different colours.
  if (sourceType == destinationType && !alpha && (sourceType != PT_PAL_8 || samePalette)) return pixel;
  if (alpha) {
    const uint32_t a = pixel >> 24;
    // Alpha 0 leaves the destination pixel untouched.
    if (!a) return old;
    const uint32_t under =
        destinationBytes == 1 ? destinationEntries[old] : test::UnpackFormula(destinationType, old);
    const uint32_t blended = BlendFormula(under, color, a) & 0xFFFFFF;
    return destinationBytes == 1 ? test::NearestFormula(destinationEntries.data(), blended)
                                 : test::PackFormula(destinationType, blended);
  }
  if (destinationBytes == 1) {
    // Packing a one-byte source into 3-3-2 skips the nearest-colour search.
    if (sourceBytes == 1 && destinationType == PT_RGB_332) return test::PackFormula(PT_RGB_332, color);
    return test::NearestFormula(destinationEntries.data(), color);
  }
  uint32_t out = test::PackFormula(destinationType, color);
  // Between two four-byte types the source's top byte is carried over.
  if (sourceBytes == 4 && destinationBytes == 4) out |= pixel & 0xFF000000u;
  return out;
}

class RowConvertTest : public ::testing::Test {
 protected:
  // The two palettes are random 24-bit colours from fixed seeds, so a failure can be reproduced.
  void SetUp() override {
    uint32_t seed = 99;
    std::vector<uint32_t> a(256), b(256);
    for (uint32_t i = 0; i < 256; ++i) {
      a[i] = Next(&seed) & 0xFFFFFF;
      b[i] = Next(&seed) & 0xFFFFFF;
    }
    // Two destination entries equal source entry 5, which exercises the tie rule of the
    // nearest-colour search.
    b[17] = a[5];  // some exact matches
    b[200] = a[5];
    sourcePalette_ = std::make_unique<cPALETTE>(a.data());
    destinationPalette_ = std::make_unique<cPALETTE>(b.data());
    for (uint32_t i = 0; i < 256; ++i) palettes_.rgb332.push_back(test::Rgb332Formula(i));
  }
  // Freeing the cached tables keeps each test's cache counts starting from an empty cache.
  void TearDown() override { cTABDATA::FreeAll(); }

  // Converts three rows of each width and checks every byte of the destination block.
  void CheckPair(uint32_t sourceType, uint32_t destinationType, uint32_t flags, cPALETTE* sourcePalette,
                 cPALETTE* destinationPalette) {
    const uint32_t sourceBytes = gPixelByte[sourceType], destinationBytes = gPixelByte[destinationType];
    const std::vector<uint32_t> sourceEntries = EntriesOf(sourcePalette, sourceType, palettes_);
    const std::vector<uint32_t> destinationEntries =
        EntriesOf(destinationPalette, destinationType, palettes_);
    // A missing palette on either side counts as shared, matching how EntriesOf falls back to one
    // 3-3-2 table.
    const bool samePalette = sourcePalette == destinationPalette || !sourcePalette || !destinationPalette;
    // Width 0 checks that nothing is written; the odd widths leave partial groups at the end of a
    // row.
    for (uint32_t width : {0u, 1u, 2u, 3u, 7u, 17u, 33u}) {
      const uint32_t rows = 3;
      // The pitches exceed the row width by 3 and 5 bytes, so a converter that steps by width
      // instead of pitch, or writes into the padding, fails the byte-for-byte comparison.
      const int32_t sourcePitch = static_cast<int32_t>(width * sourceBytes + 3);
      const int32_t destinationPitch = static_cast<int32_t>(width * destinationBytes + 5);
      uint32_t seed = width * 31 + sourceType * 7 + destinationType;
      std::vector<uint8_t> source(static_cast<size_t>(sourcePitch) * rows);
      for (size_t i = 0; i < source.size(); ++i) {
        const uint32_t r = Next(&seed);
        // (r & 0x300) is zero for about a quarter of the values, so many bytes and whole pixels
        // are 0 and the transparent case is reached.
        source[i] = (r & 0x300) == 0 ? 0 : static_cast<uint8_t>(r);  // many zero bytes, so zero pixels occur
      }
      // The index has no row offset, so only the first row gets every third pixel at alpha 0.
      for (uint32_t x = 0; x < width && sourceBytes == 4; x += 3) source[x * 4 + 3] = 0;  // alpha 0 pixels
      // Eight spare bytes past the last row catch writes beyond the block.
      std::vector<uint8_t> destination(static_cast<size_t>(destinationPitch) * rows + 8);
      for (uint8_t& byte : destination) byte = static_cast<uint8_t>(Next(&seed));
      const std::vector<uint8_t> before = destination;

      sRowConvert convert{sourceType,
                          sourcePalette,
                          destination.data(),
                          destinationPitch,
                          destinationType,
                          destinationPalette,
                          width,
                          rows,
                          flags};
      // A result of 1 means a converter ran; NamedCases shows 0 for a pair without one.
      ASSERT_EQ(ConvertPixelRows(source.data(), sourcePitch, convert), 1u);
      std::vector<uint8_t> expected = before;
      for (uint32_t y = 0; y < rows; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
          const uint32_t pixel = ReadPixel(&source[y * sourcePitch + x * sourceBytes], sourceBytes);
          uint8_t* out = &expected[y * destinationPitch + x * destinationBytes];
          // The destination pixel is read from expected, which still holds the original bytes at
          // this spot because each pixel is written only once.
          const uint32_t old = ReadPixel(out, destinationBytes);
          const uint32_t value = Expected(sourceType, destinationType, pixel, old, flags, sourceEntries,
                                          destinationEntries, samePalette);
          for (uint32_t i = 0; i < destinationBytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
        }
      }
      ASSERT_EQ(destination, expected)
          << "from " << sourceType << " to " << destinationType << " width " << width << " flags " << flags;
    }
  }

  std::unique_ptr<cPALETTE> sourcePalette_, destinationPalette_;
  Palettes palettes_;
};

TEST_F(RowConvertTest, EveryPairOfFormats) {
  // Type 0 is never converted from or to. A palette is passed only on the PT_PAL_8 side.
  for (uint32_t from = 1; from < kPixelTypeCount; ++from) {
    for (uint32_t to = 1; to < kPixelTypeCount; ++to) {
      for (uint32_t flags : {0u, kRowTransparent, kRowAlpha, kRowAlpha | kRowTransparent}) {
        CheckPair(from, to, flags, from == PT_PAL_8 ? sourcePalette_.get() : nullptr,
                  to == PT_PAL_8 ? destinationPalette_.get() : nullptr);
      }
    }
  }
}

TEST_F(RowConvertTest, PalettesAbsentOrShared) {
  // Every target with no source palette, then a shared palette (a straight copy), then two
  // different palettes under transparency.
  for (uint32_t to = 1; to < kPixelTypeCount; ++to) CheckPair(PT_PAL_8, to, 0, nullptr, nullptr);
  CheckPair(PT_PAL_8, PT_PAL_8, 0, sourcePalette_.get(), sourcePalette_.get());
  CheckPair(PT_PAL_8, PT_PAL_8, kRowTransparent, sourcePalette_.get(), destinationPalette_.get());
  CheckPair(PT_RGB_565, PT_PAL_8, 0, nullptr, nullptr);
  CheckPair(PT_XRGB_8888, PT_PAL_8, kRowAlpha, nullptr, nullptr);
}

TEST_F(RowConvertTest, NamedCases) {
  const uint16_t white = 0xFFFF;
  uint8_t bytes[3] = {};
  sRowConvert convert{PT_RGB_565, nullptr, bytes, 3, PT_RGB_888, nullptr, 1, 1, 0};
  ASSERT_EQ(ConvertPixelRows(&white, 2, convert), 1u);
  // Each channel is widened by a left shift with zero fill: 31 << 3 = 0xF8 and 63 << 2 = 0xFC.
  EXPECT_EQ(bytes[0], 0xF8);
  EXPECT_EQ(bytes[1], 0xFC);
  EXPECT_EQ(bytes[2], 0xF8);

  const uint8_t reduction[3] = {0xFF, 0x80, 0x10};  // id 13: red, green, blue
  uint16_t reduced = 0;
  convert = {PT_BGR_888, nullptr, reinterpret_cast<uint8_t*>(&reduced), 2, PT_RGB_565, nullptr, 1, 1, 0};
  ASSERT_EQ(ConvertPixelRows(reduction, 3, convert), 1u);
  // Each channel keeps only its top bits: red 0xFF >> 3 = 31 at bits 11 to 15, green 0x80 >> 2 =
  // 32 at bits 5 to 10, blue 0x10 >> 3 = 2 at bits 0 to 4, giving 0xF800 | 0x0400 | 0x0002.
  EXPECT_EQ(reduced, 0xFC02);

  // A pair without a converter writes nothing.
  uint16_t untouched = 0x1234;
  convert = {PT_NULL, nullptr, reinterpret_cast<uint8_t*>(&untouched), 2, PT_RGB_565, nullptr, 1, 1, 0};
  EXPECT_EQ(ConvertPixelRows(&white, 2, convert), 0u);
  EXPECT_EQ(untouched, 0x1234);

  // Alpha 255 moves each byte 127/128 of the way.
  const uint32_t over = 0xFF0000FFu;  // id 15: red 0xFF, alpha 0xFF
  uint32_t under = 0x00FF0000u;       // blue 0xFF
  convert = {PT_XBGR_8888, nullptr, reinterpret_cast<uint8_t*>(&under), 4, PT_XBGR_8888, nullptr, 1, 1,
             kRowAlpha};
  ASSERT_EQ(ConvertPixelRows(&over, 4, convert), 1u);
  // Through BlendFormula, red goes from 0 toward 0xFF by 127 x 127 / 64 = 252, and blue goes from
  // 255 by -128 x 127 / 64 = -254 to 1; green stays 0.
  EXPECT_EQ(under, 0x0001'00FCu);
}

TEST_F(RowConvertTest, SelectorAnswers) {
  // needsTable works both ways: on return it says whether the converter uses a table, and passing
  // 1 demands one.
  uint32_t needsTable = 0;
  EXPECT_NE(GetRowConverter(PT_RGB_565, PT_BGR_565, 0, &needsTable), nullptr);
  EXPECT_EQ(needsTable, 0u);
  EXPECT_NE(GetRowConverter(PT_PAL_8, PT_RGB_565, 0, &needsTable), nullptr);
  EXPECT_EQ(needsTable, 1u);
  needsTable = 1;  // a table asked for on a pair that uses none
  // A demand for a table on a pair that uses none yields no converter.
  EXPECT_EQ(GetRowConverter(PT_RGB_888, PT_RGB_565, 0, &needsTable), nullptr);
  needsTable = 0;
  EXPECT_EQ(GetRowConverter(PT_NULL, PT_RGB_565, 0, &needsTable), nullptr);
  // A type beyond the known range yields nullptr.
  EXPECT_EQ(GetRowConverter(PT_RGB_565, 16, 0, &needsTable), nullptr);
}

TEST_F(RowConvertTest, DirectSixteenBitConvertersAgreeWithTheTables) {
  // Every 16-bit value goes through each direct converter, and the output must equal the cached
  // lookup table for the same pair.
  std::vector<uint16_t> all(65536), out(65536);
  for (uint32_t i = 0; i < 65536; ++i) all[i] = static_cast<uint16_t>(i);
  for (uint32_t from = PT_RGB_444; from <= PT_BGR_655; ++from) {
    for (uint32_t to = PT_RGB_444; to <= PT_BGR_655; ++to) {
      if (from == to) continue;
      const auto* table = static_cast<const uint16_t*>(cTABDATA::Get(from, to, nullptr, nullptr));
      ASSERT_NE(table, nullptr);
      uint32_t needsTable = 0;
      GetRowConverter(from, to, 0, &needsTable)(reinterpret_cast<const uint8_t*>(all.data()),
                                                reinterpret_cast<uint8_t*>(out.data()), 65536, nullptr,
                                                nullptr);
      ASSERT_EQ(std::memcmp(out.data(), table, 65536 * 2), 0) << from << " to " << to;
    }
  }
}

// Every code path writes the portable path's bytes, on random rows of many widths at odd addresses.
TEST_F(RowConvertTest, EveryPathWritesTheSameBytes) {
  bool tried = false;
  // Only the AVX2 path is compared with the portable one, and only where the processor has it.
  for (RowPath path : {kRowPathAvx2}) {
    if (!RowPathAvailable(path)) continue;
    tried = true;
    for (uint32_t from = PT_RGB_444; from < kPixelTypeCount; ++from) {
      for (uint32_t to = PT_RGB_444; to < kPixelTypeCount; ++to) {
        for (uint32_t flags : {0u, kRowTransparent, kRowAlpha}) {
          uint32_t needsTable = 0;
          const RowConverter portable = GetRowConverterOnPath(kRowPathPortable, from, to, flags, &needsTable);
          const RowConverter other = GetRowConverterOnPath(path, from, to, flags, &needsTable);
          ASSERT_NE(portable, nullptr);
          ASSERT_NE(other, nullptr);
          for (uint32_t width : {0u, 1u, 2u, 3u, 7u, 8u, 15u, 16u, 17u, 33u, 640u}) {
            // Offsets 1 and 3 put source and destination at odd addresses, and the widths lie on
            // both sides of 8 and 16.
            for (uint32_t offset : {1u, 3u}) {
              uint32_t seed = width * 131 + from * 17 + to + offset + flags;
              std::vector<uint8_t> source(offset + width * gPixelByte[from] + 8);
              for (uint8_t& byte : source) {
                const uint32_t r = Next(&seed);
                byte = (r & 0x300) == 0 ? 0 : static_cast<uint8_t>(r);
              }
              std::vector<uint8_t> expected(offset + width * gPixelByte[to] + 8);
              for (uint8_t& byte : expected) byte = static_cast<uint8_t>(Next(&seed));
              // Both outputs start from the same random bytes, so bytes past the width must also
              // agree.
              std::vector<uint8_t> actual = expected;
              portable(source.data() + offset, expected.data() + offset, width, nullptr, nullptr);
              other(source.data() + offset, actual.data() + offset, width, nullptr, nullptr);
              ASSERT_EQ(actual, expected) << "path " << path << " from " << from << " to " << to << " flags "
                                          << flags << " width " << width << " offset " << offset;
            }
          }
        }
      }
    }
  }
  if (!tried) GTEST_SKIP() << "this processor runs only the portable path";
}

TEST_F(RowConvertTest, TableCacheReusesRebuildsAndEvicts) {
  const void* first = cTABDATA::Get(PT_RGB_555, PT_RGB_565, nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  // A second request for the same pair returns the cached table itself.
  EXPECT_EQ(cTABDATA::Get(PT_RGB_555, PT_RGB_565, nullptr, nullptr), first);
  EXPECT_EQ(cTABDATA::Count(), 1u);

  cPALETTE palette;
  const auto* before = static_cast<const uint16_t*>(cTABDATA::Get(PT_PAL_8, PT_RGB_565, &palette, nullptr));
  ASSERT_NE(before, nullptr);
  // A default palette's entries read back as the 3-3-2 colours.
  EXPECT_EQ(before[0x1F], test::PackFormula(PT_RGB_565, test::Rgb332Formula(0x1F)));
  palette.Entries[0x1F] = 0xFFFFFF;
  // Resetting ChecksumCache makes the cache see the new entries, so a new table is built and the
  // stale one stays counted, which gives 3.
  palette.ChecksumCache = -1;
  const auto* after = static_cast<const uint16_t*>(cTABDATA::Get(PT_PAL_8, PT_RGB_565, &palette, nullptr));
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after[0x1F], 0xFFFF);
  EXPECT_EQ(cTABDATA::Count(), 3u);

  // Seven more pairs: the least recently used (555 to 565, then the first palette table) go first.
  for (uint32_t to : {PT_RGB_444, PT_RGB_555, PT_BGR_555, PT_RGB_556, PT_BGR_556, PT_RGB_565, PT_RGB_655}) {
    ASSERT_NE(cTABDATA::Get(PT_BGR_565, to, nullptr, nullptr), nullptr);
  }
  EXPECT_EQ(cTABDATA::Count(), cTABDATA::kMaxTables);
  // A hit on the palette table also makes it most recently used.
  EXPECT_EQ(cTABDATA::Get(PT_PAL_8, PT_RGB_565, &palette, nullptr), after);  // kept
  EXPECT_EQ(cTABDATA::Count(), cTABDATA::kMaxTables);
  // The evicted pair is built anew, evicting another table so the count stays at the maximum.
  ASSERT_NE(cTABDATA::Get(PT_RGB_555, PT_RGB_565, nullptr, nullptr), nullptr);  // rebuilt
  EXPECT_EQ(cTABDATA::Count(), cTABDATA::kMaxTables);
  // A pair that needs no table returns nullptr and adds nothing to the cache.
  EXPECT_EQ(cTABDATA::Get(PT_BGR_565, PT_RGB_888, nullptr, nullptr), nullptr);  // no table for that pair
  EXPECT_EQ(cTABDATA::Count(), cTABDATA::kMaxTables);
}

}  // namespace
}  // namespace engine
