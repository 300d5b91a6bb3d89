// Tests of picture blocks and the picture converter.
#include "engine/pictures/pic_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/heap_block.h"
#include "engine/pictures/alpha_data.h"
#include "engine/pixels/conversion_table.h"
#include "engine/pixels/palette.h"
#include "engine/pixels/pixel_format.h"

namespace engine {
namespace {

// Each test's pictures may leave shared palettes and conversion tables behind, so both are
// released here after every test, even one that failed partway.
class PicDataTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ReleasePicPalettes();
    cTABDATA::FreeAll();
  }

  // The caller must pass at least width * height values, because the copy takes pixels.size() * 2
  // bytes straight into the pixel area.
  static cPICDATA* Make16(uint32_t width, uint32_t height, const std::vector<uint16_t>& pixels) {
    cPICDATA* picture = NewPicDataImage(kPicHeaderSize, width, height, PT_RGB_565);
    std::memcpy(picture->GetPixels(), pixels.data(), pixels.size() * 2);
    return picture;
  }
  // Reads back Width * Height 16-bit values. The size_t cast makes the product 64-bit before
  // multiplying.
  static std::vector<uint16_t> Pixels16(cPICDATA* picture) {
    const auto* p = reinterpret_cast<const uint16_t*>(picture->GetPixels());
    return std::vector<uint16_t>(p, p + size_t{picture->Width} * picture->Height);
  }
};

// The header adds 32 bytes to each size. For example, NewPicData(…, 10) gives a Size of 42, and a
// 3 x 2 RGB_888 image gives 32 + 3 * 2 * 3 = 50.
TEST_F(PicDataTest, AllocationAndAccessors) {
  cPICDATA* empty = NewPicData(kPicHeaderSize, 10);
  EXPECT_EQ(empty->WorkFlag, 0x43500000u);
  EXPECT_EQ(empty->Size, 42u);
  FreePicData(empty);

  cPICDATA* image = NewPicDataImage(kPicHeaderSize, 3, 2, PT_RGB_888);
  EXPECT_EQ(image->WorkFlag, 0x43500001u);
  EXPECT_EQ(image->Size, 32u + 18u);
  // Pixel (2, 1) sits one row of 3 * 3 bytes plus two pixels of 3 bytes into the data, so 9 + 6 =
  // 15.
  EXPECT_EQ(image->PixelAddress(2, 1), image->GetPixels() + 15);
  EXPECT_EQ(image->GetPalette(), nullptr);
  // Resizing sets Size to header plus the new data size, 32 + 100 = 132, and the heap block
  // agrees.
  cPICDATA* resized = ResizePicData(image, 100);
  ASSERT_NE(resized, nullptr);
  EXPECT_EQ(resized->Size, 132u);
  EXPECT_EQ(BlockSize(resized), 132u);
  FreePicData(resized);

  uint32_t entries[256];
  for (uint32_t i = 0; i < 256; ++i) entries[i] = i * 0x010101;
  // The palette entries repeat the index in each channel, so entry 7 reads 0x070707. The 4 x 4
  // one-byte indices give a DataSize of 16.
  cPICDATA* indexed = NewPicDataPal8(kPicHeaderSize, 4, 4, entries);
  EXPECT_EQ(indexed->WorkFlag, 0x43501001u);
  EXPECT_EQ(indexed->DataSize(), 16u);
  cPALETTE* palette = indexed->GetPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->GetEntries()[7], 0x070707u);
  cPICDATA* clone = ClonePicData(indexed);
  // The clone must match byte for byte over the whole Size, palette included.
  EXPECT_EQ(std::memcmp(clone, indexed, indexed->Size), 0);
  FreePicData(clone);
  FreePicData(indexed);
  // The image would need 65536 * 65536 * 4 = 2^34 pixel bytes.
  EXPECT_EQ(NewPicDataImage(kPicHeaderSize, 0x10000, 0x10000, PT_XRGB_8888),
            nullptr);  // too large for a block
}

TEST_F(PicDataTest, PaletteRingKeepsTheEightNewest) {
  // Each call makes a palette of a picture whose first entry is the call's number; the ring evicts the
  // oldest, so the eight newest stay alive with their own entries (a freed one would be caught by the
  // sanitizer).
  cPICDATA* indexed = NewPicDataPal8(kPicHeaderSize, 1, 1, nullptr);
  // The palette entries lie in the last kPicPaletteBytes of the block, so this points at entry 0.
  uint8_t* firstEntry = reinterpret_cast<uint8_t*>(indexed) + indexed->Size - kPicPaletteBytes;
  std::vector<cPALETTE*> made;
  for (uint32_t call = 0; call < 20; ++call) {
    // Writing the call number into entry 0 before each GetPalette makes every palette distinct.
    // That lets index i be checked against entry 0.
    std::memcpy(firstEntry, &call, 4);
    made.push_back(indexed->GetPalette());
    // Only the newest eight palettes are read back, because older ones have been evicted from the
    // ring.
    const size_t newest = std::min<size_t>(made.size(), 8);
    for (size_t back = 1; back <= newest; ++back) {
      const size_t i = made.size() - back;
      ASSERT_EQ(made[i]->GetEntries()[0], i) << "after call " << call;
      for (size_t other = i + 1; other < made.size(); ++other) EXPECT_NE(made[i], made[other]);
    }
  }
  FreePicData(indexed);
}

TEST_F(PicDataTest, SetPixelFormat) {
  cPICDATA* picture = Make16(2, 1, {0xFFFF, 0xF800});
  // RGB_888 uses a different pixel size, so SetPixelFormat refuses with 0 and leaves the type
  // alone.
  EXPECT_EQ(picture->SetPixelFormat(PT_RGB_888, nullptr), 0u);
  EXPECT_EQ(picture->PixelType, PT_RGB_565);
  EXPECT_EQ(picture->SetPixelFormat(PT_RGB_565, nullptr), 1u);
  // Relabelling between 565 layouts swaps the red and blue fields in place. Red 0xF800 becomes
  // 0x001F, while white is unchanged.
  EXPECT_EQ(picture->SetPixelFormat(PT_BGR_565, nullptr), 1u);
  EXPECT_EQ(Pixels16(picture), (std::vector<uint16_t>{0xFFFF, 0x001F}));
  FreePicData(picture);
}

TEST_F(PicDataTest, ConvertNothingToDoReturnsTheSameBlock) {
  cPICDATA* picture = Make16(2, 2, {1, 2, 3, 4});
  // Converting to the format the picture already has returns the same block with its pixels
  // untouched. A null picture gives null.
  EXPECT_EQ(cPICDATA::Convert(picture, kConvertFormat, PT_RGB_565, nullptr, 0, nullptr), picture);
  EXPECT_EQ(Pixels16(picture), (std::vector<uint16_t>{1, 2, 3, 4}));
  EXPECT_EQ(cPICDATA::Convert(nullptr, kConvertFormat, PT_RGB_565, nullptr, 0, nullptr), nullptr);
  FreePicData(picture);
}

TEST_F(PicDataTest, ConvertMirrorFlipAndFormat) {
  cPICDATA* picture = Make16(3, 2, {1, 2, 3, 4, 5, 6});
  picture->FrameTime = 77;
  // Mirroring and flipping together reverse the whole 3 x 2 picture, so 1..6 reads 6..1. FrameTime
  // survives the conversion.
  picture = cPICDATA::Convert(picture, kConvertMirror | kConvertFlip, 0, nullptr, 0, nullptr);
  EXPECT_EQ(Pixels16(picture), (std::vector<uint16_t>{6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(picture->FrameTime, 77u);
  // With kConvertCopy the source is kept and a new block is returned. It holds 3 * 2 * 3 = 18
  // pixel bytes.
  cPICDATA* wide = cPICDATA::Convert(picture, kConvertFormat | kConvertCopy, PT_RGB_888, nullptr, 0, nullptr);
  ASSERT_NE(wide, picture);
  EXPECT_EQ(wide->PixelType, PT_RGB_888);
  EXPECT_EQ(wide->Size, 32u + 18u);
  // Pixel 6 in 565 has blue 6 and no red or green. Widened by << 3 it becomes 48 in the first
  // byte.
  EXPECT_EQ(wide->GetPixels()[0], (6 & 31) << 3);  // blue byte first
  FreePicData(picture);

  // 0x400 keeps dark channels visible in 16 bits.
  const uint8_t dark[3] = {3, 0, 0};
  cPICDATA* deep = NewPicDataImage(kPicHeaderSize, 1, 1, PT_RGB_888);
  std::memcpy(deep->GetPixels(), dark, 3);
  cPICDATA* plain = cPICDATA::Convert(deep, kConvertFormat | kConvertCopy, PT_RGB_565, nullptr, 0, nullptr);
  // A blue byte of 3 loses its low three bits when packed to 5 bits, so the plain conversion
  // yields 0.
  EXPECT_EQ(Pixels16(plain)[0], 0u);
  FreePicData(plain);
  plain = cPICDATA::Convert(deep, kConvertFormat | kConvertKeepVisible, PT_RGB_565, nullptr, 0, nullptr);
  // With kConvertKeepVisible the same dark blue becomes the smallest nonzero step, 1.
  EXPECT_EQ(Pixels16(plain)[0], 1u);
  FreePicData(plain);
  FreePicData(wide);
}

TEST_F(PicDataTest, ConvertTrims) {
  std::vector<uint16_t> pixels(10 * 10, 0);
  pixels[7 * 10 + 5] = 0x1234;
  cPICDATA* picture = Make16(10, 10, pixels);
  picture->OffsetX = -3;
  // The single nonzero pixel is at (5, 7), so trimming leaves 1 x 1. The offsets move by that
  // corner: -3 + 5 = 2 and 0 + 7 = 7.
  picture = cPICDATA::Convert(picture, kConvertTrim, 0, nullptr, 0, nullptr);
  EXPECT_EQ(picture->Width, 1u);
  EXPECT_EQ(picture->Height, 1u);
  EXPECT_EQ(picture->OffsetX, 2);
  EXPECT_EQ(picture->OffsetY, 7);
  EXPECT_EQ(Pixels16(picture)[0], 0x1234);
  FreePicData(picture);

  picture = Make16(6, 5, std::vector<uint16_t>(30, 0));
  // An all-zero picture does not trim to nothing. The test expects a 4 x 4 zero block, with the
  // offsets moved by the full width 6 and height 5.
  picture = cPICDATA::Convert(picture, kConvertTrim, 0, nullptr, 0, nullptr);
  EXPECT_EQ(picture->Width, 4u);
  EXPECT_EQ(picture->Height, 4u);
  EXPECT_EQ(picture->OffsetX, 6);
  EXPECT_EQ(picture->OffsetY, 5);
  EXPECT_EQ(Pixels16(picture), std::vector<uint16_t>(16, 0));
  FreePicData(picture);

  // With the width option the trimmed rows are widened to a multiple of 4, unless the picture's own width
  // is a multiple of 3.
  for (const uint32_t width : {10u, 9u}) {
    std::vector<uint16_t> rows(width * 2, 0);
    for (uint32_t x = 0; x < 5; ++x) rows[width + x] = 0x0101;
    picture = Make16(width, 2, rows);
    picture = cPICDATA::Convert(picture, kConvertTrim | kConvertTrimWidth, 0, nullptr, 0, nullptr);
    // The row of 5 set pixels is widened to 8 when the width is 10, and stays 5 when the width is
    // 9.
    EXPECT_EQ(picture->Width, width == 10 ? 8u : 5u) << width;
    EXPECT_EQ(picture->Height, 1u);
    EXPECT_EQ(picture->OffsetY, 1);
    FreePicData(picture);
  }
}

TEST_F(PicDataTest, ConvertEncodesMirrorsAndDecodes) {
  const uint32_t width = 12, height = 3;
  std::vector<uint16_t> pixels(width * height);
  for (uint32_t i = 0; i < pixels.size(); ++i)
    pixels[i] = i % width < 4 ? 0 : static_cast<uint16_t>(i * 9 + 1);
  // The first four columns are zero in every row. The values i * 9 + 1 are never zero, so only
  // those columns and this one are clear under kAlphaZeroClear.
  pixels[width - 1] = 0;  // a transparent last column in the first row
  cPICDATA* picture = Make16(width, height, pixels);
  cPICDATA* encoded =
      cPICDATA::Convert(picture, kConvertEncoded | kConvertCopy, 0, nullptr, kAlphaZeroClear, nullptr);
  // Encoding sets 0x80 on top of the encoded value 0x43500002, as the expectation states.
  EXPECT_EQ(encoded->WorkFlag, 0x43500002u | 0x80u);
  EXPECT_TRUE(CheckPicData(encoded, encoded->Size));
  cPICDATA* mirrored = cPICDATA::Convert(encoded, kConvertMirror, 0, nullptr, 0, nullptr);
  EXPECT_EQ(mirrored->WorkFlag & 0x82u, 0x82u);  // still encoded, still keyed
  cPICDATA* plain = cPICDATA::Convert(mirrored, kConvertPlain, 0, nullptr, 0, nullptr);
  EXPECT_EQ(plain->WorkFlag, 0x43500001u);
  std::vector<uint16_t> expected(pixels.size());
  // The expected picture is each source row read right to left, which is what mirroring the
  // encoded copy and decoding it must give.
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) expected[y * width + x] = pixels[y * width + width - 1 - x];
  }
  EXPECT_EQ(Pixels16(plain), expected);
  FreePicData(plain);
  FreePicData(picture);
}

TEST_F(PicDataTest, ConvertPalettes) {
  cPICDATA* picture = Make16(2, 1, {0xFFFF, 0});
  std::vector<uint32_t> entries(256, 0x000000);
  entries[9] = 0xFFFFFF;
  cPALETTE palette(entries.data());
  // With a given palette, white matches only entry 9, so the first index is 9.
  cPICDATA* indexed = cPICDATA::Convert(picture, kConvertFormat | kConvertGivenPalette | kConvertCopy,
                                        PT_PAL_8, &palette, 0, nullptr);
  EXPECT_EQ(indexed->WorkFlag, 0x43501001u);
  // The block holds the header, 4 bytes of pixel data for the two one-byte indices, and 256
  // four-byte palette entries.
  EXPECT_EQ(indexed->Size, 32u + 4u + 1024u);
  EXPECT_EQ(indexed->GetPixels()[0], 9);
  EXPECT_EQ(indexed->GetPalette()->GetEntries()[9], 0xFFFFFFu);
  cPICDATA* back = cPICDATA::Convert(indexed, kConvertFormat, PT_RGB_565, nullptr, 0, nullptr);
  EXPECT_EQ(back->WorkFlag, 0x43500001u);
  // Going back to 565 drops the palette, leaving 2 * 2 = 4 pixel bytes. Entry 9 restores white,
  // 0xFFFF.
  EXPECT_EQ(back->Size, 32u + 4u);
  EXPECT_EQ(Pixels16(back)[0], 0xFFFF);
  FreePicData(back);
  FreePicData(picture);
}

TEST_F(PicDataTest, ConvertPacksAndUnpacks) {
  std::vector<uint16_t> pixels(64 * 8, 0x4321);
  cPICDATA* picture = Make16(64, 8, pixels);
  // Both plain packing and run-length packing must set kPicPacked and pass CheckPicData. Both must
  // give back the same pixels.
  for (uint32_t packing : {kConvertPack, kConvertPackRle}) {
    cPICDATA* packed = cPICDATA::Convert(picture, packing | kConvertCopy, 0, nullptr, 0, nullptr);
    ASSERT_NE(packed, picture);
    EXPECT_TRUE(packed->WorkFlag & kPicPacked);
    EXPECT_TRUE(CheckPicData(packed, packed->Size));
    EXPECT_EQ(Pixels16(packed), pixels);  // through the unpacked copy
    cPICDATA* unpacked = cPICDATA::Convert(packed, kConvertUnpacked, 0, nullptr, 0, nullptr);
    EXPECT_EQ(unpacked->WorkFlag, 0x43500001u);
    EXPECT_EQ(Pixels16(unpacked), pixels);
    FreePicData(unpacked);
  }
  FreePicData(picture);
}

TEST_F(PicDataTest, CheckRefusesBlocksThatLie) {
  cPICDATA* picture = Make16(4, 4, std::vector<uint16_t>(16, 1));
  // The check must fail when the given length is one byte short. It must also fail when Height,
  // PixelType or WorkFlag claims more or other than the block holds.
  EXPECT_TRUE(CheckPicData(picture, picture->Size));
  EXPECT_FALSE(CheckPicData(picture, picture->Size - 1));
  picture->Height = 5;
  EXPECT_FALSE(CheckPicData(picture, picture->Size));
  picture->Height = 4;
  // PixelBytes(16) is 0, so 16 is not a known pixel type.
  picture->PixelType = 16;
  EXPECT_FALSE(CheckPicData(picture, picture->Size));
  picture->PixelType = PT_RGB_565;
  picture->WorkFlag = 0x4C500001;
  EXPECT_FALSE(CheckPicData(picture, picture->Size));
  // 31 bytes is less than the 32-byte header that the sizes above imply.
  EXPECT_FALSE(CheckPicData(picture, 31));
  FreePicData(picture);
}

TEST_F(PicDataTest, WeightByLuminance) {
  uint16_t pixel = static_cast<uint16_t>(ColorToPixel(PT_RGB_565, 0xFFFFFF, nullptr));
  // The weighting works on the pixel in place, in its own format.
  WeightByLuminance(reinterpret_cast<uint8_t*>(&pixel), PT_RGB_565);
  // 248, 252, 248: L = 74 + 148 + 27 = 249; channels 248 * 249 / 255 = 242, 252 * 249 / 255 = 246.
  EXPECT_EQ(PixelToColor(PT_RGB_565, pixel, nullptr), ColorToPixel(PT_BGR_888, 0xF0F4F0, nullptr));
}

}  // namespace
}  // namespace engine
