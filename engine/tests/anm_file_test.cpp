// Multi-frame images: numbered files, FLI/FLC and ANM animations and Photoshop layers built byte by byte.
#include "engine/image_files/anm_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/image_files/image_file.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "picture_files_fixture.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

void Add16(Bytes& b, uint32_t v) {
  b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
}
void Add32(Bytes& b, uint32_t v) {
  Add16(b, v & 0xFFFF), Add16(b, v >> 16);
}
void AddBe16(Bytes& b, uint32_t v) {
  b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
}
void AddBe32(Bytes& b, uint32_t v) {
  AddBe16(b, v >> 16), AddBe16(b, v & 0xFFFF);
}
void Set16(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
}
void Set32(Bytes& b, size_t at, uint32_t v) {
  Set16(b, at, v & 0xFFFF), Set16(b, at + 2, v >> 16);
}

uint32_t Entry(const cPICDATA* picture, uint32_t index) {
  uint32_t entry;
  std::memcpy(&entry,
              reinterpret_cast<const uint8_t*>(picture) + picture->Size - kPicPaletteBytes + index * 4, 4);
  return entry;
}

// A FLIC chunk: size, type, data.
Bytes Chunk(uint32_t type, const Bytes& data) {
  Bytes b;
  Add32(b, static_cast<uint32_t>(data.size()) + 6);
  Add16(b, type);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// A frame of chunks.
Bytes Frame(const std::vector<Bytes>& chunks) {
  Bytes body;
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  Add32(b, static_cast<uint32_t>(body.size()) + 16);
  Add16(b, 0xF1FA);
  Add16(b, static_cast<uint32_t>(chunks.size()));
  b.resize(b.size() + 8, 0);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// A FLI (magic 0xAF11) or FLC (0xAF12) of 4 x 3 with the frames.
Bytes Flic(uint32_t magic, const std::vector<Bytes>& frames) {
  Bytes b(128, 0);
  Set16(b, 4, magic);
  Set16(b, 6, static_cast<uint32_t>(frames.size()));
  Set16(b, 8, 4);
  Set16(b, 10, 3);
  Set32(b, 80, 128);
  for (const Bytes& f : frames) b.insert(b.end(), f.begin(), f.end());
  Set32(b, 0, static_cast<uint32_t>(b.size()));
  return b;
}

Bytes Slice(cPICDATA* picture, size_t from, size_t to) {
  const Bytes all = PixelBytesOf(picture);
  return Bytes(all.begin() + static_cast<ptrdiff_t>(from), all.begin() + static_cast<ptrdiff_t>(to));
}

class AnmFileTest : public ScratchDirTest {};

TEST_F(AnmFileTest, NumberedFilesBecomeASequence) {
  for (uint32_t n = 5; n <= 9; ++n) {
    cPICDATA* picture = MakePatternPicture(2, 2, PT_RGB_888, n);
    ASSERT_EQ(SavePictureFile(Path("walk000" + std::to_string(n) + ".bmp").c_str(), picture, nullptr), 1u);
    FreePicData(picture);
  }
  cPICDATA* stray = MakePatternPicture(2, 2, PT_RGB_888, 3);
  SavePictureFile(Path("walk0003.bmp").c_str(), stray, nullptr);  // not joined: walk0004 is missing
  FreePicData(stray);
  cANMFILE file(Path("walk0007.bmp").c_str());
  EXPECT_EQ(file.Kind, kAnmKindImage);
  ASSERT_EQ(file.FrameCount, 5u);
  EXPECT_EQ(file.FirstNumber, 5u);
  EXPECT_EQ(std::string(file.FileName(0)), Path("walk0005.bmp"));
  EXPECT_EQ(std::string(file.FrameName(4)), Path("walk0009.bmp"));
  EXPECT_EQ(file.FileName(5), nullptr);
  for (uint32_t i = 0; i < 5; ++i) {
    cPICDATA* expected = MakePatternPicture(2, 2, PT_RGB_888, 5 + i);
    cPICDATA* frame = file.GetFrame(static_cast<int32_t>(i));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(PixelBytesOf(frame), PixelBytesOf(expected)) << i;
    FreePicData(expected);
  }
  EXPECT_EQ(file.GetFrame(5), nullptr);
  cANMFILE single(Path("walk0003.bmp").c_str());
  EXPECT_EQ(single.FrameCount, 1u);
  cANMFILE missing(Path("none.bmp").c_str());
  EXPECT_EQ(missing.FrameCount, 0u);
  EXPECT_EQ(missing.GetFrame(0), nullptr);
}

// The ten frames of the test FLC: a palette and a byte run, then each chunk kind in turn.
std::vector<Bytes> TenFrames() {
  Bytes palette = {1, 0, 0, 2};  // one packet: skip 0, two colours
  palette.insert(palette.end(), {10, 20, 30, 40, 50, 60});
  // Byte run: per line a packet count, then (count > 0: run of the next byte) (count < 0: copy).
  const Bytes run = {1, 4, 7, 1, 0xFE, 1, 2, 2, 3, 1, 4, 9};
  Bytes byteDelta;  // first line 1, one line: one packet skip 1, copy 2
  Add16(byteDelta, 1);
  Add16(byteDelta, 1);
  byteDelta.insert(byteDelta.end(), {1, 1, 2, 5, 6});
  Bytes wordDelta;  // two lines: line 0 one packet (skip 0, repeat pair 8,9 twice), skip a line, line 2 copy
                    // one pair
  Add16(wordDelta, 2);
  Add16(wordDelta, 1);
  wordDelta.insert(wordDelta.end(), {0, 0xFE, 8, 9});
  Add16(wordDelta, 0xFFFF);
  Add16(wordDelta, 1);
  wordDelta.insert(wordDelta.end(), {2, 1, 3, 4});
  std::vector<Bytes> frames = {Frame({Chunk(4, palette), Chunk(15, run)}), Frame({Chunk(12, byteDelta)}),
                               Frame({Chunk(7, wordDelta)}), Frame({Chunk(13, {})}),
                               Frame({Chunk(16, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}))})};
  for (uint32_t i = 5; i < 10; ++i)
    frames.push_back(Frame({Chunk(12, {uint8_t(i - 5), 0, 1, 0, 1, 0, 0xFF, uint8_t(i)})}));
  return frames;
}

TEST_F(AnmFileTest, FlcFramesDecodeInOrderAndRestartFromTheFirst) {
  WriteBytes(Path("a.flc"), Flic(0xAF12, TenFrames()));
  cANMFILE file(Path("a.flc").c_str());
  EXPECT_EQ(file.Kind, kAnmKindFlc);
  ASSERT_EQ(file.FrameCount, 10u);
  EXPECT_EQ(std::string(file.FrameName(2)), Path("a.flc") + " [2/10]");
  const std::vector<Bytes> expected = {
      {7, 7, 7, 7, 1, 2, 3, 3, 9, 9, 9, 9},    {7, 7, 7, 7, 1, 5, 6, 3, 9, 9, 9, 9},
      {8, 9, 8, 9, 1, 5, 6, 3, 9, 9, 3, 4},    Bytes(12, 0),
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
  };
  for (uint32_t i = 0; i < expected.size(); ++i) {
    cPICDATA* frame = file.GetFrame(static_cast<int32_t>(i));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(PixelBytesOf(frame), expected[i]) << i;
  }
  EXPECT_EQ(Entry(file.PicData, 1), 0x3C3228u);
  file.ChangeFlags = 0;
  ASSERT_NE(file.GetFrame(3), nullptr);
  EXPECT_EQ(PixelBytesOf(file.PicData), expected[3]);
  EXPECT_EQ(file.ChangeFlags, kAnmPixelsChanged | kAnmPaletteChanged)
      << "restarting shows the first palette again";
  cPICDATA* copy = file.CopyFrame(1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(PixelBytesOf(copy), expected[1]);
  FreePicData(copy);
  EXPECT_EQ(file.GetFrame(10), nullptr);
}

TEST_F(AnmFileTest, FliSixtyFourLevelPalette) {
  WriteBytes(Path("b.fli"), Flic(0xAF11, {Frame({Chunk(11, {1, 0, 3, 0, 1, 2, 3, 4, 5, 6, 63, 0, 10})})}));
  cANMFILE file(Path("b.fli").c_str());
  EXPECT_EQ(file.Kind, kAnmKindFli);
  ASSERT_NE(file.GetFrame(0), nullptr);
  EXPECT_EQ(Entry(file.PicData, 3), uint32_t{4 | 8 << 8 | 12 << 16});
  EXPECT_EQ(Entry(file.PicData, 5), uint32_t{252 | 0 << 8 | 40 << 16});
}

TEST_F(AnmFileTest, AFlicCanvasLargerThanItsDataCanFillIsRefused) {
  // A frame of one byte-run line, and the same file claiming ever larger canvases.
  const Bytes frames = Frame({Chunk(15, {1, 4, 6})});
  struct Case {
    uint32_t width, height;
    bool opens;
  };
  const uint32_t dataBytes = static_cast<uint32_t>(frames.size());
  const Case cases[] = {{4, 3, true}, {128, dataBytes, true}, {129, dataBytes, false}, {15441, 15420, false}};
  for (const Case& c : cases) {
    Bytes file = Flic(0xAF12, {frames});
    Set16(file, 8, c.width);
    Set16(file, 10, c.height);
    WriteBytes(Path("d.flc"), file);
    cANMFILE anm(Path("d.flc").c_str());
    EXPECT_EQ(anm.Kind, c.opens ? kAnmKindFlc : 0u) << c.width << " x " << c.height;
    cPICDATA* copy = anm.CopyFrame(0);
    EXPECT_EQ(copy != nullptr, c.opens);
    FreePicData(copy);
  }
  // Found by fuzzing: 212 bytes claiming a canvas of 15441 x 15420 pixels and 316 frames.
  const Bytes fuzzed =
      ReadBytes(std::string(ZANDOR_SOURCE_DIR) + "/fuzz/corpus/anm_file/flc_canvas_beyond_its_data");
  ASSERT_EQ(fuzzed.size(), 213u);
  WriteBytes(Path("fuzzed.flc"), Bytes(fuzzed.begin() + 1, fuzzed.end()));  // the first byte picks the kind
  cANMFILE anm(Path("fuzzed.flc").c_str());
  EXPECT_EQ(anm.FrameCount, 0u);
  EXPECT_EQ(anm.PicData, nullptr);
  EXPECT_EQ(anm.CopyFrame(0), nullptr);
}

TEST_F(AnmFileTest, AnmRecordsFromLargePages) {
  Bytes b(2816, 0);
  std::memcpy(b.data() + 16, "ANIM", 4);
  Set16(b, 8, 3);  // three records, the last closing the loop
  for (uint32_t i = 0; i < 256; ++i) b[256 + i * 4] = static_cast<uint8_t>(i);  // blue = index
  Set16(b, 1280, 0);
  Set16(b, 1282, 3);
  Set16(b, 1284, 1);
  const Bytes records[3] = {
      {0x42, 0, 1, 0, 0, 4, 9, 3, 1, 2, 3, 0x80, 0, 0},
      {0x42, 0, 1, 0, 0x81, 1, 7, 0x80, 0x03, 0xC0, 5, 0x80, 0x02, 0x80, 1, 2, 0x80, 0, 0},
      {0x42, 0, 1, 0, 0x80, 0, 0}};
  Bytes page(8, 0);
  for (const Bytes& r : records) Add16(page, static_cast<uint32_t>(r.size()));
  for (const Bytes& r : records) page.insert(page.end(), r.begin(), r.end());
  b.insert(b.end(), page.begin(), page.end());
  WriteBytes(Path("c.anm"), b);
  cANMFILE file(Path("c.anm").c_str());
  EXPECT_EQ(file.Kind, kAnmKindAnm);
  ASSERT_EQ(file.FrameCount, 2u);
  cPICDATA* frame = file.GetFrame(0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Width, 320u);
  EXPECT_EQ(Bytes(frame->GetPixels(), frame->GetPixels() + 9), Bytes({9, 9, 9, 9, 1, 2, 3, 0, 0}));
  EXPECT_EQ(Entry(frame, 7), 7u << 16);
  frame = file.GetFrame(1);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Bytes(frame->GetPixels(), frame->GetPixels() + 9), Bytes({9, 7, 5, 5, 5, 1, 2, 0, 0}));
}

// A Photoshop file of 4 x 2 in RGB with the given extra channel count and layer section.
Bytes Psd(uint32_t channels, const Bytes& layers, const Bytes& merged) {
  Bytes b = {'8', 'B', 'P', 'S'};
  AddBe16(b, 1);
  b.resize(12, 0);
  AddBe16(b, channels);
  AddBe32(b, 2);
  AddBe32(b, 4);
  AddBe16(b, 8);
  AddBe16(b, 3);
  AddBe32(b, 0);  // colour data
  AddBe32(b, 0);  // image resources
  AddBe32(b, static_cast<uint32_t>(layers.size()));
  b.insert(b.end(), layers.begin(), layers.end());
  b.insert(b.end(), merged.begin(), merged.end());
  return b;
}

struct PsdChannel {
  int16_t id;
  Bytes data;  // compression word included
};

// The layer section of layers given as (top, left, bottom, right, channels, name).
struct PsdLayerSpec {
  int32_t top, left, bottom, right;
  std::vector<PsdChannel> channels;
  std::string name;
};

Bytes LayerSection(const std::vector<PsdLayerSpec>& layers) {
  Bytes info;
  AddBe16(info, static_cast<uint32_t>(layers.size()));
  for (const PsdLayerSpec& l : layers) {
    for (int32_t v : {l.top, l.left, l.bottom, l.right}) AddBe32(info, static_cast<uint32_t>(v));
    AddBe16(info, static_cast<uint32_t>(l.channels.size()));
    for (const PsdChannel& c : l.channels) {
      AddBe16(info, static_cast<uint16_t>(c.id));
      AddBe32(info, static_cast<uint32_t>(c.data.size()));
    }
    info.insert(info.end(), {'8', 'B', 'I', 'M', 'n', 'o', 'r', 'm', 255, 0, 0, 0});
    Bytes extra;
    AddBe32(extra, 0);
    AddBe32(extra, 0);
    extra.push_back(static_cast<uint8_t>(l.name.size()));
    extra.insert(extra.end(), l.name.begin(), l.name.end());
    while (extra.size() % 4) extra.push_back(0);
    Bytes tagged = {'8', 'B', 'I', 'M', 'l', 'u', 'n', 'i'};  // a further block, skipped
    AddBe32(tagged, 4);
    tagged.insert(tagged.end(), {0, 0, 0, 0});
    extra.insert(extra.end(), tagged.begin(), tagged.end());
    AddBe32(info, static_cast<uint32_t>(extra.size()));
    info.insert(info.end(), extra.begin(), extra.end());
  }
  for (const PsdLayerSpec& l : layers) {
    for (const PsdChannel& c : l.channels) info.insert(info.end(), c.data.begin(), c.data.end());
  }
  Bytes section;
  AddBe32(section, static_cast<uint32_t>(info.size()));
  section.insert(section.end(), info.begin(), info.end());
  return section;
}

Bytes Raw(const Bytes& pixels) {
  Bytes b = {0, 0};
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

TEST_F(AnmFileTest, PsdLayersBecomeFramesWithTransparency) {
  // Layer 0: 2 x 2 at (1, 0), raw channels in the order blue, red, green, transparency.
  // Layer 1: 1 x 2 at (3, 0), PackBits rows.
  const Bytes packedRed = {0, 1, 0, 2, 0, 2, 0, 77, 0, 88};
  const std::vector<PsdLayerSpec> layers = {
      {0,
       1,
       2,
       3,
       {{2, Raw({30, 31, 32, 33})},
        {0, Raw({10, 11, 12, 13})},
        {1, Raw({20, 21, 22, 23})},
        {-1, Raw({255, 0, 200, 4})}},
       "front"},
      {0, 3, 2, 4, {{0, packedRed}, {1, Raw({1, 2})}, {2, Raw({3, 4})}}, "side"},
  };
  WriteBytes(Path("l.psd"), Psd(4, LayerSection(layers), {}));
  cANMFILE file(Path("l.psd").c_str());
  EXPECT_EQ(file.Kind, kAnmKindPsd);
  ASSERT_EQ(file.FrameCount, 2u);
  EXPECT_STREQ(file.FrameName(0), "front");
  EXPECT_STREQ(file.FrameName(1), "side");
  EXPECT_EQ(file.PSDLayer[0].ChannelId[0], -1) << "channels sorted by id";
  cPICDATA* canvas = file.GetFrame(0);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->PixelType, uint32_t{PT_XBGR_8888});
  // The transparency (smallest id) comes first: below 8 it clears the pixel, otherwise it is kept in the
  // top byte; the colours land after it.
  EXPECT_EQ(PixelBytesOf(canvas), Bytes({0, 0, 0, 0, 10, 20, 30, 255, 11, 21, 31, 0, 0, 0, 0, 0,
                                         0, 0, 0, 0, 12, 22, 32, 200, 13, 23, 33, 0, 0, 0, 0, 0}));
  cPICDATA* side = file.CopyFrame(1);
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->OffsetX, 3);
  EXPECT_EQ(PixelBytesOf(side), Bytes({77, 1, 3, 0, 88, 2, 4, 0}));
  FreePicData(side);
  cPICDATA* all = file.CopyFrame(-1);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(Slice(all, 12, 16), Bytes({77, 1, 3, 0}));
  FreePicData(all);
  cPICDATA* loaded = LoadPictureFile(Path("l.psd").c_str());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(Slice(loaded, 4, 7), Bytes({10, 20, 30}));
  // Layers are blended by their fourth byte: one without a transparency channel leaves the canvas as it is.
  EXPECT_EQ(Slice(loaded, 12, 15), Bytes({0, 0, 0}));
  FreePicData(loaded);
}

TEST_F(AnmFileTest, PsdTransparencyOnAnRgbCanvasIsAMask) {
  const std::vector<PsdLayerSpec> layers = {
      {0, 0, 1, 2, {{0, Raw({0, 50})}, {1, Raw({0, 60})}, {2, Raw({0, 70})}, {-1, Raw({9, 0})}}, "m"}};
  WriteBytes(Path("m.psd"), Psd(3, LayerSection(layers), {}));
  cANMFILE file(Path("m.psd").c_str());
  cPICDATA* canvas = file.GetFrame(0);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->PixelType, uint32_t{PT_BGR_888});
  // The mask comes first (smallest id): it raises zero bytes to 1 where it is set, then the colours land.
  EXPECT_EQ(Slice(canvas, 0, 6), Bytes({0, 0, 0, 50, 60, 70}));
}

TEST_F(AnmFileTest, PsdWithoutLayersIsOneFrameOfTheMergedImage) {
  Bytes merged = {0, 0};
  for (uint32_t c = 0; c < 3; ++c) {
    for (uint32_t i = 0; i < 8; ++i) merged.push_back(static_cast<uint8_t>(c * 100 + i));
  }
  WriteBytes(Path("n.psd"), Psd(3, {}, merged));
  cANMFILE file(Path("n.psd").c_str());
  ASSERT_EQ(file.FrameCount, 1u);
  EXPECT_STREQ(file.FrameName(0), "");
  cPICDATA* frame = file.GetFrame(0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Slice(frame, 0, 6), Bytes({0, 100, 200, 1, 101, 201}));
}

TEST_F(AnmFileTest, DamagedFilesGiveNoFramesOrStopInside) {
  Bytes flc = Flic(0xAF12, TenFrames());
  flc.resize(flc.size() - 20);
  WriteBytes(Path("t.flc"), flc);
  cANMFILE cut(Path("t.flc").c_str());
  for (int32_t i = 0; i < 10; ++i) cut.GetFrame(i);
  Bytes lying = Flic(0xAF12, TenFrames());
  Set32(lying, 128 + 16, 0x7FFFFFF0);  // the first chunk's size
  WriteBytes(Path("u.flc"), lying);
  cANMFILE liar(Path("u.flc").c_str());
  EXPECT_NE(liar.GetFrame(0), nullptr);
  Bytes grey = Psd(1, {}, Bytes(10, 0));
  grey[25] = 1;  // greyscale: a mode not read
  WriteBytes(Path("g.psd"), grey);
  cANMFILE greyFile(Path("g.psd").c_str());
  EXPECT_EQ(greyFile.FrameCount, 1u);
  EXPECT_EQ(greyFile.GetFrame(0), nullptr);
  EXPECT_EQ(greyFile.FrameName(0), nullptr);
  EXPECT_EQ(greyFile.CopyFrame(0), nullptr);
  EXPECT_EQ(greyFile.CopyFrame(-1), nullptr);
  WriteBytes(Path("v.psd"), Bytes({'8', 'B', 'P', 'S', 0, 1}));
  cANMFILE shortPsd(Path("v.psd").c_str());
  EXPECT_EQ(shortPsd.GetFrame(0), nullptr);
  Bytes psd = Psd(3, LayerSection({{0, 0, 30000, 30000, {{0, Raw({1})}}, "huge"}}), {});
  WriteBytes(Path("w.psd"), psd);
  cANMFILE huge(Path("w.psd").c_str());
  EXPECT_NE(huge.GetFrame(0), nullptr);
}

TEST_F(AnmFileTest, PsdSizesBeyondWhatTheBytesCanFillAreRefused) {
  // The merged image of three raw channels, and the same file claiming ever larger canvases: a canvas of its
  // channels fits in 64 pixels (PackBits at its best) per byte of the file.
  const Bytes merged = Raw(Bytes(24, 5));
  const uint32_t fileBytes = static_cast<uint32_t>(Psd(3, {}, merged).size());
  struct Case {
    uint32_t width, height;
    bool opens;
  };
  const uint32_t widest = fileBytes * 64 / 3;
  const Case cases[] = {{4, 2, true}, {widest, 1, true}, {widest + 1, 1, false}, {9220, 8450, false}};
  for (const Case& c : cases) {
    Bytes file = Psd(3, {}, merged);
    for (uint32_t i = 0; i < 4; ++i) {
      file[14 + i] = static_cast<uint8_t>(c.height >> (24 - 8 * i));
      file[18 + i] = static_cast<uint8_t>(c.width >> (24 - 8 * i));
    }
    WriteBytes(Path("c.psd"), file);
    cANMFILE psd(Path("c.psd").c_str());
    EXPECT_EQ(psd.Kind, c.opens ? kAnmKindPsd : 0u) << c.width << " x " << c.height;
    EXPECT_EQ(psd.PicData != nullptr, c.opens);
    cPICDATA* copy = psd.CopyFrame(-1);
    EXPECT_EQ(copy != nullptr, c.opens);
    FreePicData(copy);
  }
  // A layer larger than its channel data can fill keeps its name, but no copy of it is made.
  const std::vector<PsdLayerSpec> layers = {{0, 0, 8, 8, {{0, Raw(Bytes(64, 9))}}, "fits"},
                                            {0, 0, 100, 100, {{0, Raw(Bytes(64, 9))}}, "beyond"}};
  WriteBytes(Path("l.psd"), Psd(3, LayerSection(layers), {}));
  cANMFILE layered(Path("l.psd").c_str());
  ASSERT_EQ(layered.FrameCount, 2u);
  cPICDATA* fits = layered.CopyFrame(0);
  ASSERT_NE(fits, nullptr);
  EXPECT_EQ(Slice(fits, 0, 1), Bytes({9}));
  FreePicData(fits);
  EXPECT_STREQ(layered.FrameName(1), "beyond");
  EXPECT_EQ(layered.CopyFrame(1), nullptr);
  // Found by fuzzing: 78 bytes claiming an RGB canvas of 9220 x 8450, which cost 800 MB to refuse.
  const Bytes fuzzed =
      ReadBytes(std::string(ZANDOR_SOURCE_DIR) + "/fuzz/corpus/anm_file/psd_canvas_beyond_its_data");
  ASSERT_EQ(fuzzed.size(), 79u);
  WriteBytes(Path("fuzzed.psd"), Bytes(fuzzed.begin() + 1, fuzzed.end()));  // the first byte picks the kind
  cANMFILE anm(Path("fuzzed.psd").c_str());
  EXPECT_EQ(anm.FrameCount, 0u);
  EXPECT_EQ(anm.PicData, nullptr);
  EXPECT_EQ(anm.CopyFrame(-1), nullptr);
}

}  // namespace
}  // namespace engine
