// Image readers on files assembled byte by byte: the formats' corner cases and headers that lie.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/heap_block.h"
#include "engine/image_files/image_file.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "picture_files_fixture.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes v's low 16 bits little-endian at at, first growing the vector with zero bytes if it is
// too short; Put32 stores the low half first, the order of BMP, TGA, PCX and the II TIFF.
void Put16(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// The raw four bytes of palette entry index, taken from the end of the picture's block, without
// swapping into 0xRRGGBB.
uint32_t Entry(const cPICDATA* picture, uint32_t index) {
  uint32_t entry;
  std::memcpy(&entry,
              reinterpret_cast<const uint8_t*>(picture) + picture->Size - kPicPaletteBytes + index * 4, 4);
  return entry;
}

// A 24-bit BMP of 3 x 2 pixels: rows of 9 bytes padded to 12, bottom row first.
Bytes Bmp24() {
  // A 14-byte file header and a 40-byte info header: width at 18, height at 22, planes at 26, bits
  // per pixel at 28, compression at 30 left 0.
  Bytes b(54);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, 3);
  Put32(b, 22, 2);
  Put16(b, 26, 1);
  Put16(b, 28, 24);
  // The bottom row, bytes 100 to 108, goes first and the top row, bytes 0 to 8, second, each
  // followed by three 0xEE padding bytes the reader must skip.
  for (uint8_t row : {1, 0}) {
    for (uint8_t i = 0; i < 9; ++i) b.push_back(static_cast<uint8_t>(row * 100 + i));
    b.insert(b.end(), {0xEE, 0xEE, 0xEE});
  }
  // The file size at offset 2 is filled in last, once the data is in.
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  return b;
}

// An 8-bit BMP of 2 x 2 with a four-entry colour table.
Bytes Bmp8() {
  // Offset 46 holds the 4 colours used; the data offset at 10 is set after the table, 54 + 16 =
  // 70.
  Bytes b(54);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 14, 40);
  Put32(b, 18, 2);
  Put32(b, 22, 2);
  Put16(b, 26, 1);
  Put16(b, 28, 8);
  Put32(b, 46, 4);
  for (uint8_t i = 0; i < 4; ++i)
    b.insert(b.end(), {uint8_t(i * 3), uint8_t(i * 3 + 1), uint8_t(i * 3 + 2), 0});
  Put32(b, 10, static_cast<uint32_t>(b.size()));
  // Two rows of two pixels, each padded to 4 bytes: the bottom row 2, 3 first, then the top row 0,
  // 1.
  b.insert(b.end(), {2, 3, 0, 0, 0, 1, 0, 0});
  return b;
}

// A TGA of 3 x 2 pixels of the given depth, rows in file order given by descriptor.
Bytes Tga(uint32_t type, uint32_t depth, uint32_t descriptor, const Bytes& data, const Bytes& map = {},
          uint32_t mapBits = 0) {
  // The identification length at byte 0 stays 0, so a colour map follows the 18-byte header at
  // once; the origin is 7, 9 and the size 3 x 2.
  Bytes b(18);
  b[1] = map.empty() ? 0 : 1;
  b[2] = static_cast<uint8_t>(type);
  // Map length in entries: 6 bytes of 24-bit entries give 2; when mapBits is 0 the divisor falls
  // back to 1.
  Put16(b, 5, static_cast<uint32_t>(map.size() / ((mapBits + 7) / 8 ? (mapBits + 7) / 8 : 1)));
  b[7] = static_cast<uint8_t>(mapBits);
  Put16(b, 8, 7);
  Put16(b, 10, 9);
  Put16(b, 12, 3);
  Put16(b, 14, 2);
  b[16] = static_cast<uint8_t>(depth);
  b[17] = static_cast<uint8_t>(descriptor);
  b.insert(b.end(), map.begin(), map.end());
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// A PCX of width x height with bytes per plane row and planes; data is the run-length stream.
Bytes Pcx(uint32_t bits, uint32_t planes, uint32_t width, uint32_t height, uint32_t planeRow,
          const Bytes& data) {
  // Bytes 0 to 2 are the PCX identifier 10, version 5 and run-length encoding 1; the window starts
  // at 2, 3 and its right and bottom edges are inclusive, so width = right - 2 + 1.
  Bytes b(128);
  b[0] = 10;
  b[1] = 5;
  b[2] = 1;
  b[3] = static_cast<uint8_t>(bits);
  Put16(b, 4, 2);
  Put16(b, 6, 3);
  Put16(b, 8, 2 + width - 1);
  Put16(b, 10, 3 + height - 1);
  // The 16-colour header palette at 16 to 63 holds i * 5, so its entry 1 is 15, 20, 25.
  for (uint32_t i = 0; i < 48; ++i) b[16 + i] = static_cast<uint8_t>(i * 5);
  b[65] = static_cast<uint8_t>(planes);
  Put16(b, 66, planeRow);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// A little-endian 8-bit TIFF of 4 x 3 in one strip (or rows-per-strip strips) with the given compression.
Bytes Tif(uint32_t compression, const Bytes& data, uint32_t rowsPerStrip = 3) {
  struct Field {
    uint16_t tag, type;
    uint32_t count, value;
  };
  // There are 3 rows, so rowsPerStrip 3 gives 1 strip and rowsPerStrip 1 gives 3 strips of 12 / 3
  // = 4 bytes.
  const uint32_t strips = (3 + rowsPerStrip - 1) / rowsPerStrip;
  const uint32_t stripBytes = static_cast<uint32_t>(data.size()) / strips;
  // The 8-byte header, a table of strip offsets then one of strip byte counts, the pixel data, and
  // last the directory.
  const uint32_t tableAt = 8, dataAt = tableAt + 8 * strips,
                 directoryAt = dataAt + static_cast<uint32_t>(data.size());
  Bytes b(dataAt);
  b[0] = b[1] = 'I';
  Put16(b, 2, 42);
  Put32(b, 4, directoryAt);
  // The tables are filled even for one strip, where the directory holds the offset and count
  // itself and leaves them unused.
  for (uint32_t i = 0; i < strips; ++i) {
    Put32(b, tableAt + 4 * i, dataAt + i * stripBytes);
    Put32(b, tableAt + 4 * strips + 4 * i, stripBytes);
  }
  b.insert(b.end(), data.begin(), data.end());
  // Width 4, length 3, 8 bits per sample, compression, strip offsets, 1 sample per pixel, rows per
  // strip and strip byte counts; type 3 is a 16-bit value and 4 a 32-bit one, and a field with
  // more than one value points to its table.
  const std::vector<Field> fields = {
      {256, 3, 1, 4},
      {257, 3, 1, 3},
      {258, 3, 1, 8},
      {259, 3, 1, compression},
      {273, 4, strips, strips == 1 ? dataAt : tableAt},
      {277, 3, 1, 1},
      {278, 3, 1, rowsPerStrip},
      {279, 4, strips, strips == 1 ? stripBytes : tableAt + 4 * strips},
  };
  // A directory is its field count, 12 bytes per field, then the next directory's offset, 0 for
  // none; the header's offset 4 points here.
  Put16(b, directoryAt, static_cast<uint32_t>(fields.size()));
  for (size_t i = 0; i < fields.size(); ++i) {
    const size_t at = directoryAt + 2 + 12 * i;
    Put16(b, at, fields[i].tag);
    Put16(b, at + 2, fields[i].type);
    Put32(b, at + 4, fields[i].count);
    Put32(b, at + 8, fields[i].value);
  }
  Put32(b, directoryAt + 2 + 12 * fields.size(), 0);
  return b;
}

// count bytes counting up from first, wrapping past 255.
Bytes Iota(uint32_t count, uint8_t first = 0) {
  Bytes b(count);
  for (uint32_t i = 0; i < count; ++i) b[i] = static_cast<uint8_t>(first + i);
  return b;
}

// Hands a byte vector to a reader that takes a pointer and a 32-bit size.
cPICDATA* Read(cPICDATA* (*reader)(const void*, uint32_t), const Bytes& b) {
  return reader(b.data(), static_cast<uint32_t>(b.size()));
}

// Rows must come back top first with the 0xEE padding dropped, so top bytes 0 to 8 come before
// bottom bytes 100 to 108.
TEST(ImageReaderTest, Bmp24ThreeWideKeepsEveryPixelAndSkipsPadding) {
  cPICDATA* picture = Read(ReadBmp, Bmp24());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->PixelType, uint32_t{PT_RGB_888});
  Bytes expected = Iota(9);
  const Bytes bottom = Iota(9, 100);
  expected.insert(expected.end(), bottom.begin(), bottom.end());
  EXPECT_EQ(PixelBytesOf(picture), expected);
  FreePicData(picture);
}

// Entry 1 is the table's bytes 3, 4, 5 as stored; entry 4 is past the four the file lists.
TEST(ImageReaderTest, Bmp8ReadsItsColourTableAndRows) {
  cPICDATA* picture = Read(ReadBmp, Bmp8());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->PixelType, uint32_t{PT_PAL_8});
  EXPECT_EQ(PixelBytesOf(picture), Bytes({0, 1, 2, 3}));
  ASSERT_TRUE(picture->WorkFlag & kPicPalette);
  EXPECT_EQ(Entry(picture, 1), 0x030405u);  // stored blue 3, green 4, red 5
  EXPECT_EQ(Entry(picture, 4), 0u) << "entries the table does not have stay black";
  FreePicData(picture);
}

// Compression 1 at offset 30 and 16 bits per pixel at offset 28 are each refused with null.
TEST(ImageReaderTest, UnsupportedBmpVariantsGiveNull) {
  Bytes rle = Bmp8();
  Put32(rle, 30, 1);
  EXPECT_EQ(Read(ReadBmp, rle), nullptr);
  Bytes sixteen = Bmp24();
  Put16(sixteen, 28, 16);
  EXPECT_EQ(Read(ReadBmp, sixteen), nullptr);
}

// Descriptor 0x20 means rows top first and 0x00 bottom first, so the two files hold their rows in
// opposite order yet read the same; 0x10 adds right to left, so each row's three 3-byte pixels
// come back reversed.
TEST(ImageReaderTest, TgaOriginDescriptorFlipsRowsAndMirrors) {
  const Bytes topFirst = Iota(18);
  Bytes bottomFirst(topFirst.begin() + 9, topFirst.end());
  bottomFirst.insert(bottomFirst.end(), topFirst.begin(), topFirst.begin() + 9);
  cPICDATA* top = Read(ReadTga, Tga(2, 24, 0x20, topFirst));
  cPICDATA* bottom = Read(ReadTga, Tga(2, 24, 0x00, bottomFirst));
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(PixelBytesOf(top), topFirst);
  EXPECT_EQ(PixelBytesOf(bottom), topFirst);
  // The origin fields 7 and 9 become the picture's offsets.
  EXPECT_EQ(top->OffsetX, 7);
  EXPECT_EQ(top->OffsetY, 9);
  cPICDATA* mirrored = Read(ReadTga, Tga(2, 24, 0x30, topFirst));
  ASSERT_NE(mirrored, nullptr);
  EXPECT_EQ(PixelBytesOf(mirrored), Bytes({6, 7, 8, 3, 4, 5, 0, 1, 2, 15, 16, 17, 12, 13, 14, 9, 10, 11}));
  for (cPICDATA* p : {top, bottom, mirrored}) FreePicData(p);
}

TEST(ImageReaderTest, TgaRunLengthPacketsMayCrossRows) {
  // One run of 4 pixels crossing into the second row, then two raw pixels.
  const Bytes data = {0x83, 1, 2, 3, 0x01, 7, 8, 9, 10, 11, 12};
  // Type 10 is run-length true colour: 0x83 has its top bit set, a run of 3 + 1 = 4 copies of 1,
  // 2, 3, one more than a 3-pixel row holds; 0x01 is a raw packet of 1 + 1 = 2 pixels.
  cPICDATA* picture = Read(ReadTga, Tga(10, 24, 0x20, data));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(PixelBytesOf(picture), Bytes({1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 7, 8, 9, 10, 11, 12}));
  FreePicData(picture);
}

TEST(ImageReaderTest, TgaColourMapsOfSixteenAndTwentyFourBits) {
  const Bytes map24 = {10, 20, 30, 40, 50, 60};
  // Type 1 is colour-mapped: pixel bytes are indices, and map bytes 10, 20, 30 become entry 0 with
  // the first byte in bits 16 to 23.
  cPICDATA* picture = Read(ReadTga, Tga(1, 8, 0x20, {0, 1, 0, 1, 1, 0}, map24, 24));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(PixelBytesOf(picture), Bytes({0, 1, 0, 1, 1, 0}));
  EXPECT_EQ(Entry(picture, 0), 0x0A141Eu);
  EXPECT_EQ(Entry(picture, 1), 0x28323Cu);
  FreePicData(picture);
  const Bytes map16 = {0x1F, 0x7C};  // red 31, green 0, blue 31
  picture = Read(ReadTga, Tga(1, 8, 0x20, Bytes(6, 0), map16, 16));
  ASSERT_NE(picture, nullptr);
  // 0x7C1F splits into 5-bit fields 31, 0, 31, each moved to the top of its byte: 0xF8, 0x00,
  // 0xF8.
  EXPECT_EQ(Entry(picture, 0), 0xF800F8u);
  FreePicData(picture);
}

TEST(ImageReaderTest, TrueColourTgaWithAColourMapKeepsItsPixels) {
  const Bytes map24 = {10, 20, 30, 40, 50, 60};
  // Types 2 and 10 with a map present: the map is skipped and no palette flag is set; in type 10,
  // 0x85 is one run of 6 pixels filling 3 x 2.
  for (uint32_t type : {2u, 10u}) {
    const Bytes data = type == 2 ? Iota(18) : Bytes{0x85, 1, 2, 3};
    cPICDATA* picture = Read(ReadTga, Tga(type, 24, 0x20, data, map24, 24));
    ASSERT_NE(picture, nullptr) << "type " << type;
    EXPECT_EQ(picture->PixelType, PT_RGB_888);
    EXPECT_FALSE(picture->WorkFlag & kPicPalette);
    EXPECT_EQ(PixelBytesOf(picture),
              type == 2 ? Iota(18) : Bytes({1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
    FreePicData(picture);
  }
}

TEST(ImageReaderTest, PcxEightBitPaletteWithAndWithoutItsMarker) {
  // 2 x 2, one plane of 2 bytes: a run of 3 x 5 then a literal 9.
  const Bytes data = {0xC3, 5, 9};
  Bytes palette(768);
  for (uint32_t i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i);
  // A byte of 0xC0 or above starts a run counted by its low six bits, so 0xC3 repeats the next
  // byte 3 times, while 9 stands for itself; the 768-byte palette at the end must be read whether
  // or not the byte 12 precedes it.
  for (bool marker : {true, false}) {
    Bytes file = Pcx(8, 1, 2, 2, 2, data);
    if (marker) file.push_back(12);
    file.insert(file.end(), palette.begin(), palette.end());
    cPICDATA* picture = Read(ReadPcx, file);
    ASSERT_NE(picture, nullptr) << marker;
    EXPECT_EQ(PixelBytesOf(picture), Bytes({5, 5, 5, 9}));
    EXPECT_EQ(picture->OffsetX, 2);
    EXPECT_EQ(picture->OffsetY, 3);
    // Entry 1 is palette bytes 3, 4, 5 with the first in the low byte.
    EXPECT_EQ(Entry(picture, 1), 0x050403u);
    FreePicData(picture);
  }
}

TEST(ImageReaderTest, PcxOneBitPlanes) {
  // 10 pixels wide, 2 bytes per plane row.
  cPICDATA* mono = Read(ReadPcx, Pcx(1, 1, 10, 1, 2, {0xA5, 0xC1, 0x80}));
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(PixelBytesOf(mono), Bytes({1, 0, 1, 0, 0, 1, 0, 1, 1, 0}));
  EXPECT_FALSE(mono->WorkFlag & kPicPalette);
  FreePicData(mono);
  // Four planes of one byte for 3 pixels: plane p holds bit p of each pixel.
  cPICDATA* sixteen = Read(ReadPcx, Pcx(1, 4, 3, 1, 1, {0x80, 0x40, 0x20, 0x60}));
  ASSERT_NE(sixteen, nullptr);
  EXPECT_EQ(PixelBytesOf(sixteen), Bytes({1, 10, 12}));
  // The 16-colour header palette fills entries 0 to 15; entry 16 stays 0.
  EXPECT_EQ(Entry(sixteen, 1), uint32_t{15 | 20 << 8 | 25 << 16});
  EXPECT_EQ(Entry(sixteen, 16), 0u);
  FreePicData(sixteen);
}

TEST(ImageReaderTest, PcxThreePlanesBecomeBlueGreenRed) {
  // One 2-pixel row of three 8-bit planes, red 1, 2, green 3, 4, blue 5, 6, stored per pixel blue,
  // green, red.
  cPICDATA* picture = Read(ReadPcx, Pcx(8, 3, 2, 1, 2, {1, 2, 3, 4, 5, 6}));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->PixelType, uint32_t{PT_RGB_888});
  EXPECT_EQ(PixelBytesOf(picture), Bytes({5, 3, 1, 6, 4, 2}));
  FreePicData(picture);
}

// Compression 1 is none; with rows per strip 1 the 12 bytes come from three 4-byte strips joined
// in order.
TEST(ImageReaderTest, TifStripsPackBitsAndUnknownCompression) {
  cPICDATA* plain = Read(ReadTif, Tif(1, Iota(12)));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(PixelBytesOf(plain), Iota(12));
  FreePicData(plain);
  cPICDATA* strips = Read(ReadTif, Tif(1, Iota(12), 1));
  ASSERT_NE(strips, nullptr);
  EXPECT_EQ(PixelBytesOf(strips), Iota(12));
  FreePicData(strips);
  // PackBits: a run of 4 x 7, 128 (nothing), then literal rows; a run that would pass a row's end is cut.
  const Bytes packed = {0xFD, 7, 0x80, 0x03, 1, 2, 3, 4, 0xF9, 9};
  // 0xFD is -3, a run of 4; 0x80 is -128; 0x03 copies 4 literals; 0xF9 is -7, a run of 8 nines cut
  // to the 4 left in the last row.
  cPICDATA* bits = Read(ReadTif, Tif(32773, packed));
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(PixelBytesOf(bits), Bytes({7, 7, 7, 7, 1, 2, 3, 4, 9, 9, 9, 9}));
  FreePicData(bits);
  EXPECT_EQ(Read(ReadTif, Tif(5, Iota(12))), nullptr) << "LZW is not read";
}

class ImageSaveTest : public ScratchDirTest {};

// Only .bmp and .tga are written; other names return 0 and leave no file, and loading a missing
// file gives null.
TEST_F(ImageSaveTest, OtherExtensionsWriteNothing) {
  cPICDATA* picture = MakePatternPicture(2, 2, PT_RGB_888, 1);
  for (const char* name : {"x.png", "x.pcx", "x.tif", "x"}) {
    EXPECT_EQ(SavePictureFile(Path(name).c_str(), picture, nullptr), 0u) << name;
    EXPECT_FALSE(std::filesystem::exists(Path(name))) << name;
  }
  EXPECT_EQ(LoadPictureFile(Path("none.bmp").c_str()), nullptr);
  FreePicData(picture);
}

TEST_F(ImageSaveTest, Rgb565PictureSavedAsTgaIsSixteenBitRgb555) {
  cPICDATA* picture = MakePatternPicture(3, 2, PT_RGB_565, 4);
  ASSERT_EQ(SavePictureFile(Path("s.tga").c_str(), picture, nullptr), 1u);
  const Bytes file = ReadBytes(Path("s.tga"));
  // 18 header bytes and 3 x 2 pixels of 2 bytes, with no colour map and no identification.
  ASSERT_EQ(file.size(), 18u + 12);
  // Type 2, uncompressed true colour, 16 bits, descriptor 0x20 for rows top first.
  EXPECT_EQ(file[2], 2);
  EXPECT_EQ(file[16], 16);
  EXPECT_EQ(file[17], 0x20);
  // The engine's own conversion to PT_RGB_555 is the reference for the saved pixel bytes.
  cPICDATA* expected =
      cPICDATA::Convert(picture, kConvertCopy | kConvertFormat, PT_RGB_555, nullptr, 0, nullptr);
  EXPECT_EQ(Bytes(file.begin() + 18, file.end()), PixelBytesOf(expected));
  cPICDATA* back = LoadPictureFile(Path("s.tga").c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->PixelType, uint32_t{PT_RGB_555});
  EXPECT_EQ(PixelBytesOf(back), PixelBytesOf(expected));
  for (cPICDATA* p : {picture, expected, back}) FreePicData(p);
}

TEST_F(ImageSaveTest, PaletteLessEightBitPicturesUseThe332Colours) {
  cPICDATA* picture = MakePatternPicture(4, 1, PT_RGB_332, 2);
  uint32_t size = 0;
  // WriteBmp returns the file in a heap block freed with BlockFree, and its size through the last
  // argument.
  void* file = WriteBmp(picture, nullptr, &size);
  ASSERT_NE(file, nullptr);
  // A 256-entry table after the 54 header bytes, then one row of 4 one-byte pixels needing no
  // padding.
  ASSERT_EQ(size, 1078u + 4);
  const auto* bytes = static_cast<const uint8_t*>(file);
  for (uint32_t i : {0u, 0x1Cu, 0xE3u, 0xFFu}) {
    const uint32_t color = Rgb332Color(i);
    // Table entries are blue, green, red, so bits 16 to 23 of Rgb332Color's value go first and its
    // low byte third.
    EXPECT_EQ(bytes[54 + i * 4], color >> 16 & 0xFF);
    EXPECT_EQ(bytes[56 + i * 4], color & 0xFF);
  }
  EXPECT_EQ(Bytes(bytes + 1078, bytes + 1082), PixelBytesOf(picture));
  BlockFree(file);
  FreePicData(picture);
}

// A named malformed file and the reader that must refuse it.
struct Lie {
  const char* what;
  cPICDATA* (*reader)(const void*, uint32_t);
  std::function<Bytes()> make;
};

TEST(ImageReaderTest, HeadersThatLieAreRefused) {
  // Only its first 100 bytes are used, fewer than the 768 of a PCX palette.
  const Bytes palette(769, 12);
  const std::vector<Lie> lies = {
      {"bmp width beyond the data", ReadBmp,
       [] {
         auto b = Bmp24();
         // A width of 0x7FFFFFFF needs far more than the 24 bytes of rows present.
         Put32(b, 18, 0x7FFFFFFF);
         return b;
       }},
      {"bmp height beyond the data", ReadBmp,
       [] {
         auto b = Bmp24();
         // 100000 rows of 12 bytes against 2 in the file.
         Put32(b, 22, 100000);
         return b;
       }},
      {"bmp negative height", ReadBmp,
       [] {
         auto b = Bmp24();
         // 0xFFFFFFFE is -2 as a signed height, which this reader refuses.
         Put32(b, 22, 0xFFFFFFFE);
         return b;
       }},
      {"bmp zero width", ReadBmp,
       [] {
         auto b = Bmp24();
         Put32(b, 18, 0);
         return b;
       }},
      {"bmp data offset beyond the end", ReadBmp,
       [] {
         auto b = Bmp24();
         // An offset this close to 2^32 would wrap if added to a size in 32 bits.
         Put32(b, 10, 0xFFFFFFF0u);
         return b;
       }},
      {"bmp last row cut short", ReadBmp,
       [] {
         auto b = Bmp24();
         // Drops 6 of the top row's 12 stored bytes: its 3 padding bytes and its last pixel.
         b.resize(b.size() - 6);
         return b;
       }},
      {"bmp more than 256 colours", ReadBmp,
       [] {
         auto b = Bmp8();
         // More entries than an 8-bit pixel can index.
         Put32(b, 46, 1000);
         return b;
       }},
      {"bmp colour table past the end", ReadBmp,
       [] {
         auto b = Bmp8();
         // A count of 0 stands for all 256 entries, 1024 bytes, while the data offset is 60 and
         // the file only 78 bytes long.
         Put32(b, 46, 0);
         Put32(b, 10, 60);
         return b;
       }},
      {"bmp info header size beyond the file", ReadBmp,
       [] {
         auto b = Bmp8();
         // An info header size near 2^32 runs far past the 78-byte file.
         Put32(b, 14, 0xFFFFFFF0u);
         return b;
       }},
      {"bmp shorter than its headers", ReadBmp,
       [] {
         auto b = Bmp24();
         // 40 bytes, short of the 54 the two headers need.
         b.resize(40);
         return b;
       }},
      {"tga size beyond the data", ReadTga,
       [] {
         auto b = Tga(2, 24, 0x20, Iota(18));
         // 60000 x 3 pixels of 3 bytes against 18 bytes of data.
         Put16(b, 12, 60000);
         return b;
       }},
      {"tga run-length data ending early", ReadTga,
       [] {
         // The run fills 4 pixels; 0x05 is a raw packet of 6 pixels with only one byte after it.
         return Tga(10, 24, 0x20, {0x83, 1, 2, 3, 0x05, 7});
       }},
      {"tga run-length packet header at the end", ReadTga,
       [] {
         // The run fills 4 of 6 pixels and no header for the rest follows.
         return Tga(10, 24, 0x20, {0x83, 1, 2, 3});
       }},
      {"tga colour map beyond the end", ReadTga,
       [] {
         auto b = Tga(1, 8, 0x20, Bytes(6), {1, 2, 3}, 24);
         // 5000 entries of 3 bytes against 3 bytes of map.
         Put16(b, 5, 5000);
         return b;
       }},
      {"tga identification beyond the end", ReadTga,
       [] {
         auto b = Tga(2, 24, 0x20, Iota(18));
         // An identification of 200 bytes, longer than the 36-byte file.
         b[0] = 200;
         return b;
       }},
      {"tga depth not known", ReadTga,
       [] {
         auto b = Tga(2, 24, 0x20, Iota(18));
         // 12 bits per pixel is not among the depths read.
         b[16] = 12;
         return b;
       }},
      {"pcx plane row narrower than the picture", ReadPcx, [] { return Pcx(8, 3, 4, 1, 2, Iota(12)); }},
      {"pcx data ending early", ReadPcx,
       [] {
         // 0xC5 gives 5 of the 12 bytes needed for 2 rows of 3 planes of 2 bytes.
         return Pcx(8, 3, 2, 2, 2, {0xC5, 1});
       }},
      {"pcx run without its value", ReadPcx,
       [] {
         // Five literals, then 0xC1 starts a run whose value byte is missing.
         return Pcx(8, 3, 2, 1, 2, {1, 2, 3, 4, 5, 0xC1});
       }},
      {"pcx palette missing", ReadPcx,
       [=] {
         // No 12 marker and 100 bytes, fewer than the 768 of an 8-bit palette.
         auto b = Pcx(8, 1, 2, 1, 2, {1, 2});
         b.insert(b.end(), palette.begin(), palette.begin() + 100);
         return b;
       }},
      {"pcx right edge left of the left", ReadPcx,
       [] {
         auto b = Pcx(8, 1, 2, 1, 2, {1, 2});
         // A right edge of 0 lies left of the left edge 2.
         Put16(b, 8, 0);
         return b;
       }},
      {"tif strip beyond the end", ReadTif,
       [] {
         auto b = Tif(1, Iota(12));
         // size - 4 ends the eight 12-byte fields, so size - 4 - 12 * k starts field 8 - k, with
         // its value at +8 and its count at +4; k = 4 is the strip offsets.
         Put32(b, b.size() - 4 - 12 * 4 + 8, 0xFFFFFF00u);
         return b;
       }},
      {"tif strip byte count shorter than the rows", ReadTif,
       [] {
         auto b = Tif(1, Iota(12));
         // k = 1 is the strip byte count: 5 bytes against the 12 of 3 rows of 4.
         Put32(b, b.size() - 4 - 12 + 8, 5);
         return b;
       }},
      {"tif packbits past its strip", ReadTif,
       [] {
         // 0x7F asks for 128 literals, but only 2 follow.
         return Tif(32773, {0x7F, 1, 2});
       }},
      {"tif directory beyond the end", ReadTif,
       [] {
         auto b = Tif(1, Iota(12));
         // The first directory offset points far past the end.
         Put32(b, 4, 0x7FFFFFF0);
         return b;
       }},
      {"tif bits per sample not 8", ReadTif,
       [] {
         auto b = Tif(1, Iota(12));
         // k = 6 is bits per sample.
         Put32(b, b.size() - 4 - 12 * 6 + 8, 4);
         return b;
       }},
      {"tif size beyond what its bytes can fill", ReadTif,
       [] {
         auto b = Tif(32773, {0xF5, 7});
         // k = 8 and 7 are width and length, each 60000, while 0xF5 is -11, a run yielding only 12
         // bytes.
         Put32(b, b.size() - 4 - 12 * 8 + 8, 60000);
         Put32(b, b.size() - 4 - 12 * 7 + 8, 60000);
         return b;
       }},
      {"tif rows that no strip holds", ReadTif,
       [] {
         auto b = Tif(1, Iota(12), 1);
         Put32(b, b.size() - 4 - 12 * 4 + 4, 2);  // two strip offsets for three strips of rows
         return b;
       }},
      {"tif unknown byte order", ReadTif,
       [] {
         auto b = Tif(1, Iota(12));
         // The first byte is no longer 'I', so the pair names neither byte order.
         b[0] = 'X';
         return b;
       }},
  };
  for (const Lie& lie : lies) {
    const Bytes bytes = lie.make();
    // An exact-size heap copy, so that any read past the end is caught.
    std::vector<uint8_t> exact(bytes);
    // shrink_to_fit is only a request, which the library may ignore.
    exact.shrink_to_fit();
    cPICDATA* picture = lie.reader(exact.data(), static_cast<uint32_t>(exact.size()));
    EXPECT_EQ(picture, nullptr) << lie.what;
    FreePicData(picture);
  }
}

TEST(ImageReaderTest, LoopingTifDirectoriesEnd) {
  Bytes b = Tif(1, Iota(12));
  // The last four bytes are the next-directory offset; b[4] and b[5] hold the first directory's
  // offset, small enough for 16 bits in this file, so the chain points back to itself and the
  // reader must stop and still return the picture.
  Put32(b, b.size() - 4, b[4] | b[5] << 8);  // the last directory points back to itself
  cPICDATA* picture = Read(ReadTif, b);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(PixelBytesOf(picture), Iota(12));
  FreePicData(picture);
}

}  // namespace
}  // namespace engine
