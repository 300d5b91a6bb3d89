// Tests of encoded pictures: level maps, encoding, decoding, windows and corrupt blocks.
#include "engine/pictures/encoded_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/pictures/alpha_data.h"
#include "engine/pixels/pixel_format.h"

namespace engine {
namespace {

// Reads one row's ops as (count, code) pairs from an encoded block made by the encoder.
std::vector<std::pair<uint32_t, uint32_t>> RowOps(const std::vector<uint8_t>& block, uint32_t bytes,
                                                  uint32_t width, uint32_t height, uint32_t row) {
  sEncodedView view;
  EXPECT_TRUE(ParseEncoded(block.data(), static_cast<uint32_t>(block.size()), bytes, width, height, &view));
  std::vector<std::pair<uint32_t, uint32_t>> ops;
  uint32_t pos = view.RowOffset(row);
  for (;;) {
    const uint32_t op = view.ops[pos] | view.ops[pos + 1] << 8;
    pos += 2;
    ops.emplace_back(op >> 5, op & 31);
    if ((op & 31) == kOpCopyPointer || (op & 31) == kOpCopyIndexed || (op & 31) == kOpFillIndexed) pos += 2;
    if ((op & 31) == kOpEnd) return ops;
  }
}

std::vector<uint8_t> Encode(const std::vector<uint16_t>& pixels, uint32_t width, uint32_t height,
                            uint32_t options, uint32_t* encodedFlags = nullptr) {
  cALPHADATA alpha(width, height, 1, PT_RGB_565, reinterpret_cast<const uint8_t*>(pixels.data()),
                   static_cast<uint32_t>(pixels.size() * 2), options);
  if (encodedFlags) *encodedFlags = alpha.EncodedFlags;
  return EncodePicture(reinterpret_cast<const uint8_t*>(pixels.data()), 2, alpha);
}

std::vector<uint16_t> Decode(const std::vector<uint8_t>& block, uint32_t width, uint32_t height,
                             uint16_t background = 0) {
  std::vector<uint16_t> out(size_t{width} * height, background);
  EXPECT_TRUE(DecodePicture(block.data(), static_cast<uint32_t>(block.size()), 2, width, height, out.data(),
                            static_cast<int32_t>(width * 2)));
  return out;
}

// The right half of each row holds nonzero pixels and the left half zero, so with kAlphaZeroClear
// the left half is keyed out and each row encodes as a skip of 8, a copy pointer with a count of
// 0, and a copy run of 8.
TEST(EncodedPicture, KeyedHalfPictureOps) {
  const uint32_t width = 16, height = 2;
  std::vector<uint16_t> pixels(width * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    // The values are nonzero and differ along a row, so no fill can form; for example x=8, y=0
    // gives 25 and x=9, y=0 gives 28.
    for (uint32_t x = 8; x < width; ++x) pixels[y * width + x] = static_cast<uint16_t>(x * 3 + y + 1);
  }
  uint32_t flags = 0;
  const std::vector<uint8_t> keyed = Encode(pixels, width, height, kAlphaZeroClear, &flags);
  EXPECT_EQ(flags, 0x80u);
  using Op = std::pair<uint32_t, uint32_t>;
  EXPECT_EQ(RowOps(keyed, 2, width, height, 0),
            (std::vector<Op>{{8, kOpSkip}, {0, kOpCopyPointer}, {8, kOpCopyFirst}, {1, kOpEnd}}));
  EXPECT_EQ(RowOps(keyed, 2, width, height, 1),
            (std::vector<Op>{{8, kOpSkip}, {0, kOpCopyPointer}, {8, kOpCopyFirst}, {0, kOpEnd}}));
  EXPECT_EQ(Decode(keyed, width, height), pixels);
  // Skipped pixels are not written.
  std::vector<uint16_t> under = Decode(keyed, width, height, 0x7777);
  EXPECT_EQ(under[0], 0x7777);
  EXPECT_EQ(under[8], pixels[8]);

  // Without keying every pixel is opaque: the row is one run of one level, and its values differ, so it is
  // one copy run (runs are cut by level, not by colour).
  const std::vector<uint8_t> opaque = Encode(pixels, width, height, 0, &flags);
  EXPECT_EQ(flags, 0x40u);
  EXPECT_EQ(RowOps(opaque, 2, width, height, 0),
            (std::vector<Op>{{0, kOpCopyPointer}, {16, kOpCopyFirst}, {1, kOpEnd}}));
  EXPECT_EQ(Decode(opaque, width, height, 0x7777), pixels);
}

TEST(EncodedPicture, RunLimitsAndFillThreshold) {
  using Op = std::pair<uint32_t, uint32_t>;
  // A row of 3000 equal pixels is one fill, but an op's count has only 11 bits (the word is 16
  // bits and the code takes 5). The fill is therefore cut into 2047 pixels and 3000 - 2047 = 953.
  std::vector<uint16_t> row(3000, 0x1234);
  std::vector<uint8_t> block = Encode(row, 3000, 1, 0);
  EXPECT_EQ(RowOps(block, 2, 3000, 1, 0),
            (std::vector<Op>{{2047, kOpFillFirst}, {953, kOpFillFirst}, {0, kOpEnd}}));
  EXPECT_EQ(Decode(block, 3000, 1), row);

  // These cases find the fill threshold: 8 equal pixels before the keyed pixel become a fill op,
  // while 7 stay inside a copy run that starts with a copy pointer.
  for (uint32_t same : {7u, 8u}) {
    std::vector<uint16_t> pixels(same, 0x0F0F);
    pixels.push_back(0);  // keyed, ends the row
    pixels.push_back(0x1111);
    block = Encode(pixels, same + 2, 1, kAlphaZeroClear);
    const auto ops = RowOps(block, 2, same + 2, 1, 0);
    EXPECT_EQ(ops[0].second, same == 8 ? kOpFillFirst : kOpCopyPointer) << same;
    EXPECT_EQ(Decode(block, same + 2, 1), pixels);
  }
}

TEST(EncodedPicture, ManyLevelsAndFillSymbolsUseIndexedOps) {
  // 20 distinct partial levels (32-bit pixels, top byte) and 14 distinct fill colours.
  const uint32_t width = 20 + 14 * 8;
  std::vector<uint32_t> pixels;
  // Twenty 32-bit pixels with top bytes 10 to 29 give twenty distinct partial levels; i=0 gives
  // 0x0A000005 and i=19 gives 0x1D001305.
  for (uint32_t i = 0; i < 20; ++i) pixels.push_back((10 + i) << 24 | (0x100 * i + 5));
  for (uint32_t i = 0; i < 14; ++i) {
    // Fourteen runs of 8 opaque pixels, each run a different colour: i=0 gives 0xFF010101 and i=13
    // gives 0xFF0E0E0E.
    for (int k = 0; k < 8; ++k) pixels.push_back(0xFF000000u | (0x010101 * (i + 1)));
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
  // kAlphaLevels32 takes each pixel's top byte as its level. The width is 20 + 112 = 132 pixels,
  // so the byte size is 132 * 4.
  cALPHADATA alpha(width, 1, 1, PT_XRGB_8888, bytes, width * 4, kAlphaLevels32 | kAlphaZeroClear);
  const std::vector<uint8_t> block = EncodePicture(bytes, 4, alpha);
  sEncodedView view;
  ASSERT_TRUE(ParseEncoded(block.data(), static_cast<uint32_t>(block.size()), 4, width, 1, &view));
  EXPECT_EQ(view.head.copySymbols, 21u);  // 20 partial levels plus 255
  EXPECT_EQ(view.head.fillSymbols, 0u);   // level 255 is partial: every run of 8 is a fill only if opaque
  // Level entries are 4 bytes wide and decode gives the pixels with their top byte cleared.
  EXPECT_EQ(view.head.wideLevels, 1);
  std::vector<uint32_t> out(width, 0);
  ASSERT_TRUE(
      DecodePicture(block.data(), static_cast<uint32_t>(block.size()), 4, width, 1, out.data(), width * 4));
  // Decode writes each pixel back with its top byte cleared; none is skipped, since no top byte
  // here is 0.
  for (uint32_t i = 0; i < width; ++i) EXPECT_EQ(out[i], pixels[i] & 0xFFFFFF) << i;
  bool indexedCopy = false;
  for (const auto& op : RowOps(block, 4, width, 1, 0)) indexedCopy |= op.second == kOpCopyIndexed;
  EXPECT_TRUE(indexedCopy);

  // Fills of 14 colours, apart from each other: the 12th and later use op 4 with an argument.
  std::vector<uint16_t> fills;
  for (uint16_t i = 0; i < 14; ++i) {
    // Run lengths grow from 8 to 21, so every run reaches the fill threshold. The zero pixel after
    // each run is keyed, which keeps neighbouring runs from merging.
    fills.insert(fills.end(), 8 + i, static_cast<uint16_t>(0x100 + i));
    fills.push_back(0);
  }
  const std::vector<uint8_t> filled = Encode(fills, static_cast<uint32_t>(fills.size()), 1, kAlphaZeroClear);
  bool indexedFill = false;
  for (const auto& op : RowOps(filled, 2, static_cast<uint32_t>(fills.size()), 1, 0)) {
    indexedFill |= op.second == kOpFillIndexed;
  }
  EXPECT_TRUE(indexedFill);
  EXPECT_EQ(Decode(filled, static_cast<uint32_t>(fills.size()), 1), fills);
}

TEST(EncodedPicture, LevelsFromAlphaBytes) {
  // The top bytes are 0, 100 and 250, so one pixel is fully clear, one is partial and one is
  // nearly opaque.
  const uint32_t pixels[3] = {0x00112233, 100u << 24 | 0x445566, 250u << 24 | 0x778899};
  const auto* bytes = reinterpret_cast<const uint8_t*>(pixels);
  struct Case {
    uint32_t options;
    std::vector<uint32_t> levels;
    uint32_t encodedFlags;
  };
  // The cases show how each option maps the three top bytes. kAlphaLevels8 turns 250 into
  // kOpaqueLevel, and kAlphaRound16 turns 100 into 96, a multiple of 16. kAlphaLevels32 keeps 250,
  // and without kAlphaZeroClear the zero pixel becomes opaque. Without a levels option, every
  // pixel that is not keyed is opaque.
  for (const Case& c : {Case{kAlphaLevels8 | kAlphaZeroClear, {0, 100, kOpaqueLevel}, 0x480},
                        Case{kAlphaLevels8 | kAlphaRound16 | kAlphaZeroClear, {0, 96, kOpaqueLevel}, 0x480},
                        Case{kAlphaLevels32 | kAlphaZeroClear, {0, 100, 250}, 0x280},
                        Case{kAlphaLevels32, {kOpaqueLevel, 100, 250}, 0x240},
                        Case{kAlphaZeroClear, {0, kOpaqueLevel, kOpaqueLevel}, 0x80},
                        Case{0, {kOpaqueLevel, kOpaqueLevel, kOpaqueLevel}, 0x40}}) {
    cALPHADATA alpha(3, 1, 1, PT_XRGB_8888, bytes, 12, c.options);
    EXPECT_EQ(alpha.AlphaData, c.levels) << c.options;
    EXPECT_EQ(alpha.EncodedFlags, c.encodedFlags) << c.options;
  }
}

// A picture with transparent runs, partial levels, fills and pixels in the first and last columns.
std::vector<uint32_t> MixedPicture(uint32_t width, uint32_t height) {
  std::vector<uint32_t> pixels(size_t{width} * height);
  uint32_t seed = 7;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // A linear congruential step from the fixed seed 7, so the picture is the same on every run.
      seed = seed * 1664525u + 1013904223u;
      // Bands 9 columns wide, shifted by one band per row, are transparent. Of the rest, bands 11
      // columns wide that fall on a multiple of 3 get one fixed opaque colour to produce fills,
      // and the other pixels get random opaque colours.
      uint32_t value = (x / 9 + y) % 4 == 0 ? 0 : (x / 11) % 3 == 0 ? 0xFF00AA55u : (seed >> 8) | 0xFF000000u;
      // On every 13th diagonal, the top byte comes from the seed, so the level can be partial or
      // 0.
      if ((x + y) % 13 == 5) value = (value & 0xFFFFFF) | (seed >> 24) << 24;  // partial levels (or 0)
      // The first and last columns are always opaque, so runs touch both row edges.
      if (x == 0 || x + 1 == width) value = 0xFF123456u;
      pixels[size_t{y} * width + x] = value;
    }
  }
  return pixels;
}

TEST(EncodedPicture, RoundTripsAndWindows) {
  // Widths 1, 2 and 3 exercise the smallest rows and the edge cases of the window's bounds below.
  for (uint32_t width : {1u, 2u, 3u, 31u, 64u}) {
    const uint32_t height = 9;
    const std::vector<uint32_t> pixels = MixedPicture(width, height);
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
    cALPHADATA alpha(width, height, 1, PT_XRGB_8888, bytes, width * height * 4,
                     kAlphaLevels8 | kAlphaZeroClear);
    // The level map is kept so the checks can tell which pixels decode writes: level 0 is skipped.
    const std::vector<uint32_t> levels = alpha.AlphaData;
    const std::vector<uint8_t> block = EncodePicture(bytes, 4, alpha);
    // The sentinel 0xEEEEEEEE marks every pixel that decode leaves unwritten.
    std::vector<uint32_t> out(pixels.size(), 0xEEEEEEEEu);
    ASSERT_TRUE(DecodePicture(block.data(), static_cast<uint32_t>(block.size()), 4, width, height, out.data(),
                              static_cast<int32_t>(width * 4)));
    for (size_t i = 0; i < pixels.size(); ++i) {
      EXPECT_EQ(out[i], levels[i] ? pixels[i] & 0xFFFFFF : 0xEEEEEEEEu) << width << " at " << i;
    }
    // The levels read back from the encoded form are the levels it was made from.
    cALPHADATA reread(width, height, 0x482, PT_XRGB_8888, block.data(), static_cast<uint32_t>(block.size()),
                      kAlphaZeroClear);
    EXPECT_EQ(reread.AlphaData, levels) << width;

    // A window: columns 1.. and rows 2..6 land at the destination's origin; nothing outside is written.
    const uint32_t first = width > 1 ? 1 : 0, windowWidth = width > 2 ? width - 2 : 1, rows = 5;
    // Each destination row has one column more than the window, and the pitch covers it; that
    // extra column must keep the sentinel.
    std::vector<uint32_t> window(size_t{windowWidth + 1} * rows, 0xEEEEEEEEu);
    ASSERT_TRUE(DecodePictureWindow(block.data(), static_cast<uint32_t>(block.size()), 4, width, height,
                                    window.data(), static_cast<int32_t>((windowWidth + 1) * 4), first, 2,
                                    windowWidth, rows));
    for (uint32_t y = 0; y < rows; ++y) {
      for (uint32_t x = 0; x <= windowWidth; ++x) {
        // Window pixel (x, y) comes from picture row y + 2, column x + first. The test x <
        // windowWidth comes first, so levels is never indexed past the window.
        const size_t source = size_t{y + 2} * width + x + first;
        const uint32_t expected =
            x < windowWidth && x + first < width && levels[source] ? pixels[source] & 0xFFFFFF : 0xEEEEEEEEu;
        EXPECT_EQ(window[size_t{y} * (windowWidth + 1) + x], expected) << width << " " << x << "," << y;
      }
    }
  }
}

TEST(EncodedPicture, EmptyPictures) {
  // Zero width, zero height, or both must encode and decode without error.
  for (auto [width, height] : {std::pair{0u, 0u}, std::pair{0u, 3u}, std::pair{5u, 0u}}) {
    std::vector<uint16_t> none(size_t{width} * height);
    const std::vector<uint8_t> block = Encode(none, width, height, kAlphaZeroClear);
    EXPECT_EQ(Decode(block, width, height), none);
  }
}

TEST(EncodedPicture, CorruptBlocksAreRefusedWithoutReadingPastThem) {
  const uint32_t width = 24, height = 4;
  std::vector<uint16_t> pixels(width * height);
  // In each 24-pixel row the first 6 pixels are zero and so are keyed. The rest are i * 77 + 1,
  // which is never zero for i below 96, so each row starts with a skip of 6.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = i % 24 < 6 ? 0 : static_cast<uint16_t>(i * 77 + 1);
  const std::vector<uint8_t> good = Encode(pixels, width, height, kAlphaZeroClear);
  sEncodedView view;
  ASSERT_TRUE(ParseEncoded(good.data(), static_cast<uint32_t>(good.size()), 2, width, height, &view));
  // The offsets of the op stream and of the row table inside the block locate the damages below.
  const size_t ops = static_cast<size_t>(view.ops - good.data());
  const size_t rows = static_cast<size_t>(view.rows - good.data());

  // Builds a little-endian op word from a count in the upper 11 bits and a code in the low 5;
  // op(30, kOpSkip) asks for a skip of 30.
  auto op = [](uint32_t count, uint32_t code) {
    const uint32_t word = count << 5 | code;
    return std::vector<uint8_t>{static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
  };
  auto join = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Damage {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  // Row 0's first op sits at ops and is the skip of 6. A copy pointer with its 2-byte argument
  // follows at ops + 2, so ops + 6 is the third op. The damages replace these ops with a skip
  // longer than the 24-pixel row, an out-of-range pointer, an unknown code (31) and an
  // out-of-range level index.
  const std::vector<Damage> damages = {
      {"copy pixel count larger than the block", 12, {0xFF, 0xFF, 0, 0}},
      {"op stream size past the block", 8, {0, 0, 0, 1}},
      {"row entry width 5", 25, {5}},
      {"row offset past the ops", rows + 1, {0xFF}},
      {"skip past the row end", ops, op(30, kOpSkip)},
      {"copy pointer past the copy pixels", ops + 2, join(op(31, kOpCopyPointer), {0xFF, 0xFF})},
      {"unknown fill symbol", ops + 6, op(6, 31)},
      {"copy level index out of range", ops + 6, join(op(6, kOpCopyIndexed), {0x40, 0})},
  };
  for (const Damage& damage : damages) {
    std::vector<uint8_t> bad = good;
    // Each damage overwrites bytes of a fresh copy of the good block, so exactly one fault is
    // tested at a time.
    std::copy(damage.bytes.begin(), damage.bytes.end(), bad.begin() + static_cast<ptrdiff_t>(damage.offset));
    // An exact-size heap copy so that ASan sees any read past the block.
    std::vector<uint8_t> exact(bad);
    std::vector<uint16_t> out(width * height, 0);
    EXPECT_FALSE(DecodePicture(exact.data(), static_cast<uint32_t>(exact.size()), 2, width, height,
                               out.data(), width * 2))
        << damage.what;
  }
  // A block cut short anywhere before the end of its copy pixels (the padding after them is not needed) is
  // refused.
  const size_t needed = static_cast<size_t>(view.copy - good.data()) + view.copyBytes;
  // A step of 7 samples cut points across the header, the row table, the ops and the copy pixels.
  for (size_t cut = 0; cut < needed; cut += 7) {
    std::vector<uint8_t> shorter(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut));
    std::vector<uint16_t> out(width * height, 0);
    EXPECT_FALSE(DecodePicture(shorter.data(), static_cast<uint32_t>(shorter.size()), 2, width, height,
                               out.data(), width * 2))
        << cut;
  }
  // A picture claiming more columns than its runs cover still decodes within bounds; fewer is refused.
  std::vector<uint16_t> narrow(8 * height, 0);
  // Decoding into 8 columns is refused, because every row's ops cover 24 pixels.
  EXPECT_FALSE(
      DecodePicture(good.data(), static_cast<uint32_t>(good.size()), 2, 8, height, narrow.data(), 16));
}

}  // namespace
}  // namespace engine
