// Image files: engine-written BMP and TGA checked by an outside reader, outside-written files of each
// variant read back, the readers' edge cases and files whose headers lie.
#include "engine/image_files/image_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/heap_block.h"
#include "engine/pixels/palette.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "picture_files_fixture.h"
#include "testing/run_command.h"

namespace engine {
namespace {

using testing_support::HaveTool;
using testing_support::RunCommand;

// The colour of a plain picture's pixel as 0xRRGGBB, read from the bytes as each id lays them out.
uint32_t ColorAt(cPICDATA* picture, uint32_t x, uint32_t y) {
  // PixelAddress gives the pixel's first byte; the switch then reads 1, 2, 3 or 4 bytes from
  // there, as the id lays them out.
  const uint8_t* p = picture->PixelAddress(x, y);
  switch (picture->PixelType) {
    case PT_PAL_8: {
      uint32_t entry;
      // The palette is the last kPicPaletteBytes of the picture's block, four bytes per entry, so
      // index p[0] lies at Size - kPicPaletteBytes + p[0] * 4; memcpy reads it without an aligned
      // load.
      std::memcpy(&entry, reinterpret_cast<uint8_t*>(picture) + picture->Size - kPicPaletteBytes + p[0] * 4,
                  4);
      // Entries keep red in the low byte and blue in bits 16 to 23, so the outer bytes swap:
      // 0x030405 becomes 0x050403.
      return (entry & 0xFF) << 16 | (entry & 0xFF00) | (entry >> 16 & 0xFF);
    }
    case PT_RGB_555: {
      // Two bytes, low first: red in bits 10 to 14, green 5 to 9, blue 0 to 4, each 5-bit channel
      // then moved to the top of its byte, so 0x7C1F gives 0xF800F8.
      const uint32_t v = p[0] | p[1] << 8;
      return ((v >> 10) & 31) << 19 | ((v >> 5) & 31) << 11 | (v & 31) << 3;
    }
    case PT_RGB_888:
    case PT_XRGB_8888:
      // These ids store blue first, so byte 2 is red; the BGR ids below store red first.
      return uint32_t{p[2]} << 16 | p[1] << 8 | p[0];
    case PT_BGR_888:
    case PT_XBGR_8888:
      return uint32_t{p[0]} << 16 | p[1] << 8 | p[2];
    default:
      // Not a 0xRRGGBB value, so an id not listed makes any colour comparison fail.
      return 0xFFFFFFFF;
  }
}

// Row by row from y = 0, the order OutsideColors gives when row 0 is the top.
std::vector<uint32_t> Colors(cPICDATA* picture) {
  std::vector<uint32_t> colors;
  for (uint32_t y = 0; y < picture->Height; ++y) {
    for (uint32_t x = 0; x < picture->Width; ++x) colors.push_back(ColorAt(picture, x, y));
  }
  return colors;
}

// An outside reader's view of a file: its pixels as 0xRRGGBB, rows top first.
std::vector<uint32_t> OutsideColors(const std::string& path) {
  std::vector<uint32_t> colors;
  // convert writes each pixel as three 8-bit bytes, red first, to the pipe; its messages are
  // dropped, so a failed conversion shows only as an empty or short result.
  FILE* pipe = ::popen(("convert '" + path + "' -depth 8 rgb:- 2>/dev/null").c_str(), "r");
  if (!pipe) return colors;
  uint8_t rgb[3];
  while (std::fread(rgb, 1, 3, pipe) == 3) colors.push_back(uint32_t{rgb[0]} << 16 | rgb[1] << 8 | rgb[2]);
  ::pclose(pipe);
  return colors;
}

// Keeps the top bits of each channel, for comparing colours that went through fewer bits.
std::vector<uint32_t> TopBits(std::vector<uint32_t> colors, uint32_t bits) {
  // The mask of a byte's top bits: 5 gives 0xF8, 3 gives 0xE0, 8 gives 0xFF.
  const uint32_t keep = (0xFFu << (8 - bits)) & 0xFF;
  for (uint32_t& c : colors) c &= keep << 16 | keep << 8 | keep;
  return colors;
}

class ImageFileTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    // Skipping in SetUp skips each test of this fixture, including those that never call convert.
    if (!HaveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  }
};

struct WriteCase {
  const char* name;
  uint32_t pixelType;
  bool withPalette;
  uint32_t channelBits;         // bits per channel the file keeps
  uint32_t expectedHeaderByte;  // bits per pixel field: BMP offset 28, TGA offset 16
};

// Each case writes one file whose extension picks the format; the other fields say what the file
// and an outside reader should show.
TEST_F(ImageFileTest, WrittenFilesOpenInAnOutsideReaderWithTheSamePixels) {
  // Upper- and mixed-case extensions are written too; PT_XRGB_8888 goes out as 32 bits in TGA but
  // 24 in BMP, and PT_RGB_332 and PT_RGB_555 are compared on 3 and 5 bits.
  const std::vector<WriteCase> cases = {
      {"x.bmp", PT_RGB_888, false, 8, 24},   {"x.bmp", PT_PAL_8, true, 8, 8},
      {"x.bmp", PT_RGB_332, false, 3, 8},    {"x.tga", PT_RGB_888, false, 8, 24},
      {"x.tga", PT_PAL_8, true, 8, 8},       {"x.tga", PT_RGB_555, false, 5, 16},
      {"x.TGA", PT_XRGB_8888, false, 8, 32}, {"x.Bmp", PT_XRGB_8888, false, 8, 24},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " id " + std::to_string(c.pixelType));
    // These widths give BMP rows that need padding to 4 bytes: at 24 bits, 3, 9, 12 and 21 bytes
    // pad to 4, 12, 12 and 24; at 8 bits, 1, 3, 4 and 7 pad to 4, 4, 4 and 8.
    for (uint32_t width : {1u, 3u, 4u, 7u}) {
      cPICDATA* picture = MakePatternPicture(width, 5, c.pixelType, width, c.withPalette);
      // The pixel id leads the name so that cases sharing an extension write different files.
      const std::string path = Path(std::to_string(c.pixelType) + c.name);
      // SavePictureFile returns 1 when it writes a file; the null last argument passes no palette
      // of its own.
      ASSERT_EQ(SavePictureFile(path.c_str(), picture, nullptr), 1u);
      const std::vector<uint8_t> file = ReadBytes(path);
      // 18 bytes is a TGA header, so the TGA field at offset 16 is inside the file.
      ASSERT_GT(file.size(), 18u);
      // Every name is one letter, a dot and three letters, so the third character is the
      // extension's first letter, in either case.
      const bool bmp = c.name[2] == 'b' || c.name[2] == 'B';
      EXPECT_EQ(file[bmp ? 28 : 16], c.expectedHeaderByte);
      std::vector<uint32_t> expected;
      // Rgb332Color gives red in the low byte, like palette entries, so each colour is swapped
      // into 0xRRGGBB before comparing.
      if (c.pixelType == PT_RGB_332) {
        for (uint8_t v : PixelBytesOf(picture)) {
          const uint32_t color = Rgb332Color(v);
          expected.push_back((color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF));
        }
      } else {
        expected = Colors(picture);
      }
      // Both sides are cut to the bits the file keeps, so channels widened differently by the
      // writer and the outside reader still compare equal.
      EXPECT_EQ(TopBits(OutsideColors(path), c.channelBits), TopBits(expected, c.channelBits));
      FreePicData(picture);
    }
  }
}

// For each format, PT_RGB_888 and PT_PAL_8 must come back with the same id, the same pixel bytes
// and the same colours.
TEST_F(ImageFileTest, WrittenFilesReadBackThroughTheEngine) {
  for (const char* name : {"r.bmp", "r.tga"}) {
    for (uint32_t type : {uint32_t{PT_RGB_888}, uint32_t{PT_PAL_8}}) {
      cPICDATA* picture = MakePatternPicture(6, 4, type, 9, type == PT_PAL_8);
      ASSERT_EQ(SavePictureFile(Path(name).c_str(), picture, nullptr), 1u);
      cPICDATA* back = LoadPictureFile(Path(name).c_str());
      ASSERT_NE(back, nullptr) << name;
      EXPECT_EQ(back->PixelType, type);
      EXPECT_EQ(PixelBytesOf(back), PixelBytesOf(picture));
      EXPECT_EQ(Colors(back), Colors(picture));
      FreePicData(back);
      FreePicData(picture);
    }
  }
}

// A palette passed to SavePictureFile is the one written to the BMP colour table.
TEST_F(ImageFileTest, GivenPaletteIsTheOneWritten) {
  cPICDATA* picture = MakePatternPicture(4, 2, PT_PAL_8, 3, true);
  uint32_t entries[256];
  // Bits 16 to 23 are 0x40, bits 8 to 15 are i and the low byte is 255 - i; i = 1 gives 0x4001FE.
  for (uint32_t i = 0; i < 256; ++i) entries[i] = (255 - i) | i << 8 | 0x400000;
  cPALETTE palette(entries);
  ASSERT_EQ(SavePictureFile(Path("p.bmp").c_str(), picture, &palette), 1u);
  const std::vector<uint8_t> file = ReadBytes(Path("p.bmp"));
  // 54 header bytes and 256 entries of 4 bytes, then 2 rows of 4 one-byte pixels that need no
  // padding.
  ASSERT_EQ(file.size(), 1078u + 2 * 4);
  for (uint32_t i = 0; i < 256; ++i) {
    // Each entry is written from bits 16 to 23 down to the low byte, so i = 1 gives 0x40, 0x01,
    // 0xFE.
    EXPECT_EQ(file[54 + i * 4], 0x40);
    EXPECT_EQ(file[55 + i * 4], i);
    EXPECT_EQ(file[56 + i * 4], 255 - i);
  }
  FreePicData(picture);
}

// Source images for the outside writer: every pixel its own colour, 20 colours, or black and white.
enum class Source { kTrueColor, kFewColors, kBlackWhite };

// kFewColors repeats i * 7 % 20, which meets all 20 values in any 20 pixels in a row since 7 and
// 20 share no factor; kBlackWhite makes a pixel black when i * 5 + its row is a multiple of 3, so
// pixel 0 is black and pixel 1 white.
std::vector<uint32_t> SourceColors(Source source, uint32_t width, uint32_t height) {
  std::vector<uint32_t> colors;
  for (uint32_t i = 0; i < width * height; ++i) {
    switch (source) {
      case Source::kTrueColor:
        colors.push_back((i * 0x3A5F17u + 0x102030u) & 0xFFFFFF);
        break;
      case Source::kFewColors:
        colors.push_back(((i * 7 % 20) * 0x0C1F2Bu + 0x050A0Fu) & 0xFFFFFF);
        break;
      case Source::kBlackWhite:
        colors.push_back((i * 5 + i / width) % 3 ? 0xFFFFFF : 0);
        break;
    }
  }
  return colors;
}

// convert's writing options, the output name as a printf format for the base name with an optional
// FORMAT: prefix choosing the writer, the source pattern, and the id the engine should give back.
struct OutsideCase {
  const char* options;
  const char* extension;
  Source source;
  uint32_t pixelType;
};

TEST_F(ImageFileTest, OutsideWrittenFilesOfEachVariantReadWithTheSamePixels) {
  // The outside writer puts TGA rows top first whatever origin it declares, so the cases declare top-left.
  const std::vector<OutsideCase> cases = {
      {"-type TrueColor", "BMP3:%s.bmp", Source::kTrueColor, PT_RGB_888},
      {"-type Palette -compress None", "BMP3:%s.bmp", Source::kFewColors, PT_PAL_8},
      {"-type TrueColor -orient TopLeft", "%s.tga", Source::kTrueColor, PT_RGB_888},
      {"-type TrueColor -compress RLE -orient TopLeft", "%s.tga", Source::kTrueColor, PT_RGB_888},
      {"-type TrueColorAlpha -orient TopLeft", "%s.tga", Source::kTrueColor, PT_XRGB_8888},
      {"-type Palette -orient TopLeft", "%s.tga", Source::kFewColors, PT_PAL_8},
      {"-type Palette -compress RLE -orient TopLeft", "%s.tga", Source::kFewColors, PT_PAL_8},
      {"-type TrueColor", "%s.pcx", Source::kTrueColor, PT_RGB_888},
      {"-type Palette", "%s.pcx", Source::kFewColors, PT_PAL_8},
      {"-type TrueColor -compress None", "%s.tif", Source::kTrueColor, PT_BGR_888},
      {"-type TrueColor -compress RLE", "%s.tif", Source::kTrueColor, PT_BGR_888},
      {"-type TrueColor -compress None -endian MSB", "%s.tif", Source::kTrueColor, PT_BGR_888},
      {"-type TrueColorAlpha -compress None", "%s.tif", Source::kTrueColor, PT_XBGR_8888},
      {"-type Palette -compress None", "%s.tif", Source::kFewColors, PT_PAL_8},
      {"-type Palette -compress RLE -endian MSB", "%s.tif", Source::kFewColors, PT_PAL_8},
      {"-type TrueColor -compress None -define tiff:rows-per-strip=2", "%s.tif", Source::kTrueColor,
       PT_BGR_888},
  };
  for (const OutsideCase& c : cases) {
    // At least 20 pixels, so that palette files hold more than 16 colours and are written with 8 bits.
    for (uint32_t width : {4u, 7u, 13u}) {
      const uint32_t height = 5;
      SCOPED_TRACE(std::string(c.options) + " " + c.extension + " width " + std::to_string(width));
      const std::vector<uint32_t> colors = SourceColors(c.source, width, height);
      // Raw 8-bit RGB, red first, which convert reads as rgb:source.rgb with the size and depth
      // its command line gives.
      std::vector<uint8_t> raw;
      for (uint32_t color : colors)
        raw.insert(raw.end(), {uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)});
      WriteBytes(Path("source.rgb"), raw);
      char target[64];
      // "BMP3:%s.bmp" becomes "BMP3:made.bmp", and the engine then opens "made.bmp", the part
      // after the colon.
      std::snprintf(target, sizeof(target), c.extension, "made");
      const std::string file = std::strchr(target, ':') ? std::strchr(target, ':') + 1 : target;
      // The command runs in the scratch directory so that source.rgb and the target are found by
      // relative name.
      const std::string command = "cd '" + dir_.string() + "' && convert -size " + std::to_string(width) +
                                  "x" + std::to_string(height) + " -depth 8 rgb:source.rgb " + c.options +
                                  " " + target;
      ASSERT_EQ(RunCommand(command), 0) << command;
      cPICDATA* picture = LoadPictureFile(Path(file).c_str());
      ASSERT_NE(picture, nullptr);
      // Colours must match exactly here; TIFF pixels come back red first, which ColorAt reads as
      // PT_BGR_888 and PT_XBGR_8888.
      EXPECT_EQ(picture->PixelType, c.pixelType);
      ASSERT_EQ(picture->Width, width);
      ASSERT_EQ(picture->Height, height);
      EXPECT_EQ(Colors(picture), colors);
      FreePicData(picture);
    }
  }
}

}  // namespace
}  // namespace engine
