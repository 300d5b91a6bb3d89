// Wave files and sound blocks: files from another writer, lying and missing chunks, block layout.
#include "engine/sound/wave_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/heap_block.h"
#include "engine/sound/sound_block.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Files from another writer are read from the test data folder in the source tree, whose root the
// build supplies.
const fs::path kData = fs::path(ZANDOR_SOURCE_DIR) / "engine/tests/data";

void Append(Bytes& to, const Bytes& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// Little-endian, low byte first, as RIFF stores its numbers: 0x12345678 becomes 78 56 34 12.
Bytes U32(uint32_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
          static_cast<uint8_t>(value >> 24)};
}

Bytes U16(uint16_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

// A chunk with its real size, or a declared one that may lie; odd sizes get their pad byte.
Bytes Chunk(const char* id, const Bytes& payload, int64_t declared = -1) {
  Bytes chunk(id, id + 4);
  // A declared size, when given, is written as it stands even if it lies about the payload, so
  // tests can build chunks that claim more or less than they hold.
  Append(chunk, U32(declared < 0 ? static_cast<uint32_t>(payload.size()) : static_cast<uint32_t>(declared)));
  Append(chunk, payload);
  // The pad byte keeps the next chunk on an even offset but is not counted in the size field: a
  // 3-byte payload gives a size field of 3 and 12 bytes in all.
  if (payload.size() & 1) chunk.push_back(0);
  return chunk;
}

// The 16 bytes of a "fmt " payload with no extra-byte count; Format(1, 1, 8000, 8) gives a block
// align of 1 and 8000 bytes per second.
Bytes Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  Bytes format = U16(tag);
  Append(format, U16(channels));
  Append(format, U32(rate));
  Append(format, U32(rate * align));
  Append(format, U16(align));
  Append(format, U16(bits));
  return format;
}

// The RIFF size covers the form id and the chunks, so by default it is 4 plus the chunks' bytes.
Bytes Riff(const Bytes& chunks, int64_t declared = -1, const char* form = "WAVE") {
  Bytes body(form, form + 4);
  Append(body, chunks);
  return Chunk("RIFF", body, declared);
}

// 8-bit mono PCM at 8000 Hz: 12 bytes of RIFF header, a 24-byte format chunk, then the data
// chunk's 8-byte header, so samples start at offset 44.
Bytes PcmWave(const Bytes& samples) {
  Bytes chunks = Chunk("fmt ", Format(1, 1, 8000, 8));
  Append(chunks, Chunk("data", samples));
  return Riff(chunks);
}

class WaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test binaries that run at the same time out of each other's folder;
    // TearDown removes the folder with everything written in it.
    dir_ = fs::temp_directory_path() / ("wave_file_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const Bytes& bytes) {
    // Every call overwrites the same file, so each case must be read before the next one is
    // written.
    const std::string path = (dir_ / "test.wav").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
  fs::path dir_;
};

TEST_F(WaveFileTest, ReadsFilesOfAnotherWriter) {
  struct {
    const char* name;
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    Bytes data;
  } const cases[] = {
      {"pcm16_stereo.wav",
       2,
       22050,
       16,
       {0xE8, 0x03, 0x18, 0xFC, 0xD0, 0x07, 0x30, 0xF8, 0xFF, 0x7F, 0x00, 0x80, 0x05, 0x00, 0xFB, 0xFF}},
      {"pcm8_mono.wav", 1, 11025, 8, {128, 255, 0, 64, 200}},
  };
  for (const auto& c : cases) {
    uint32_t size = 0;
    engine::sWaveFormat* format = nullptr;
    uint8_t* data = nullptr;
    ASSERT_EQ(engine::ReadWaveFile((kData / c.name).c_str(), &size, &format, &data), engine::kWaveOk)
        << c.name;
    EXPECT_EQ(format->formatTag, engine::kWaveFormatPcm);
    EXPECT_EQ(format->channels, c.channels);
    EXPECT_EQ(format->samplesPerSecond, c.rate);
    // Checked against values worked out from the case: the stereo file gives 22050 × 2 × 16 / 8 =
    // 88200 bytes per second and a block align of 4.
    EXPECT_EQ(format->averageBytesPerSecond, c.rate * c.channels * c.bits / 8);
    EXPECT_EQ(format->blockAlign, c.channels * c.bits / 8);
    EXPECT_EQ(format->bitsPerSample, c.bits);
    EXPECT_EQ(format->extraSize, 0);
    // With no extra bytes the format block is exactly the 18-byte format struct, and the data
    // block is exactly the sample bytes.
    EXPECT_EQ(engine::BlockSize(format), 18u);
    ASSERT_EQ(size, c.data.size());
    EXPECT_EQ(Bytes(data, data + size), c.data);
    EXPECT_EQ(engine::BlockSize(data), size);
    engine::BlockFree(format);
    engine::BlockFree(data);
  }
}

TEST_F(WaveFileTest, OtherFormatsKeepTheirExtraBytesAndChunksAreSkippedWithTheirPad) {
  // A non-PCM tag with a count of 3 and three extra bytes makes a 21-byte format payload, which
  // Chunk pads to 22.
  Bytes format = Format(2, 1, 8000, 4);
  Append(format, U16(3));
  Append(format, {0xA, 0xB, 0xC});
  // The 3-byte LIST chunk is padded to 4 and must be skipped together with its pad to land on the
  // data chunk.
  Bytes chunks = Chunk("LIST", {1, 2, 3});
  Append(chunks, Chunk("data", {9, 8}));
  Append(chunks, Chunk("fmt ", format));  // after the data: each chunk is looked for from the start
  uint32_t size = 0;
  engine::sWaveFormat* read = nullptr;
  uint8_t* data = nullptr;
  ASSERT_EQ(engine::ReadWaveFile(Write(Riff(chunks)).c_str(), &size, &read, &data), engine::kWaveOk);
  EXPECT_EQ(read->formatTag, 2);
  EXPECT_EQ(read->extraSize, 3);
  // 18 bytes for the struct plus the 3 extra bytes, which are stored right after it.
  ASSERT_EQ(engine::BlockSize(read), 21u);
  EXPECT_EQ(std::memcmp(read + 1, "\x0A\x0B\x0C", 3), 0);
  EXPECT_EQ(Bytes(data, data + size), (Bytes{9, 8}));
  engine::BlockFree(read);
  engine::BlockFree(data);
}

TEST_F(WaveFileTest, MalformedFilesGetTheirResultCodeAndNothingElse) {
  const Bytes pcm = Chunk("fmt ", Format(1, 1, 8000, 8));
  const Bytes samples = Chunk("data", {1, 2, 3, 4});
  auto join = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) Append(all, part);
    return all;
  };
  Bytes shortExtra = Format(2, 1, 8000, 4);
  Append(shortExtra, U16(10));
  Append(shortExtra, {1, 2});
  // A RIFF size of 3 is too small to hold even the 4-byte form id.
  const Bytes riffTooShort = {'R', 'I', 'F', 'F', 3, 0, 0, 0, 'W', 'A', 'V', 'E'};
  // Worked ends: in "format cut by the file's end" a RIFF size of 18 ends the image at 26, leaving
  // 6 format bytes where 16 are needed; in "data past the RIFF's own end" the end is 46 while the
  // 4 samples from 44 run to 48; with a size of 28 the end is 36, where the data chunk's header no
  // longer fits.
  struct {
    const char* what;
    Bytes file;
    uint32_t result;
  } const cases[] = {
      {"empty file", {}, engine::kWaveNotWave},
      {"shorter than the RIFF header", {'R', 'I', 'F', 'F', 4, 0}, engine::kWaveNotWave},
      {"not RIFF", Chunk("RIFX", join({{'W', 'A', 'V', 'E'}, pcm, samples})), engine::kWaveNotWave},
      {"not a WAVE form", Riff(join({pcm, samples}), -1, "AVI "), engine::kWaveNotWave},
      {"RIFF size below its form", riffTooShort, engine::kWaveNotWave},
      {"no format chunk", Riff(samples), engine::kWaveNotWave},
      {"no data chunk", Riff(pcm), engine::kWaveNotWave},
      {"format chunk jumps past the end", Riff(join({Chunk("fmt ", Format(1, 1, 8000, 8), 1000), samples})),
       engine::kWaveNotWave},
      {"format chunk of 14 bytes", Riff(join({Chunk("fmt ", Bytes(14)), samples})), engine::kWaveBadFormat},
      {"format cut by the file's end", Riff(Chunk("fmt ", Bytes(6), 16)), engine::kWaveBadFormat},
      {"other format without its count", Riff(join({Chunk("fmt ", Format(2, 1, 8000, 4)), samples})),
       engine::kWaveBadFormat},
      {"extra bytes cut short", Riff(join({Chunk("fmt ", shortExtra), samples})), engine::kWaveBadFormat},
      {"data says more than the file holds", Riff(join({pcm, Chunk("data", {1, 2, 3, 4}, 0xFFFFFFF0u)})),
       engine::kWaveDataShort},
      {"data past the RIFF's own end", Riff(join({pcm, samples}), 4 + 24 + 8 + 2), engine::kWaveDataShort},
      {"data chunk outside the RIFF", Riff(join({pcm, samples}), 4 + 24), engine::kWaveNotWave},
  };
  // The format chunk claiming 1000 bytes is still found, but the jump over it passes the end
  // before the data chunk is reached, so that file reads as no wave.
  for (const auto& c : cases) {
    // A sentinel: a failed read must leave every output as it was.
    uint32_t size = 77;
    engine::sWaveFormat* format = nullptr;
    uint8_t* data = nullptr;
    EXPECT_EQ(engine::ReadWaveFile(Write(c.file).c_str(), &size, &format, &data), c.result) << c.what;
    EXPECT_EQ(size, 77u) << c.what;
    EXPECT_EQ(format, nullptr) << c.what;
    EXPECT_EQ(data, nullptr) << c.what;
  }
  uint32_t size = 0;
  engine::sWaveFormat* format = nullptr;
  uint8_t* data = nullptr;
  // A missing file fails at opening, before any parsing.
  EXPECT_EQ(engine::ReadWaveFile((dir_ / "missing.wav").c_str(), &size, &format, &data),
            engine::kWaveCannotOpen);
}

TEST_F(WaveFileTest, RiffSizesThatOverstateTheFileAreBoundedByIt) {
  Bytes file = PcmWave({5, 6, 7});
  // Bytes 4 to 7 hold the RIFF size; all ones would put the end far past the 48-byte file, so the
  // file's own end bounds the chunks and the 3 samples at 44 still fit.
  file[4] = file[5] = file[6] = file[7] = 0xFF;
  uint32_t size = 0;
  engine::sWaveFormat* format = nullptr;
  uint8_t* data = nullptr;
  ASSERT_EQ(engine::ReadWaveFile(Write(file).c_str(), &size, &format, &data), engine::kWaveOk);
  EXPECT_EQ(Bytes(data, data + size), (Bytes{5, 6, 7}));
  engine::BlockFree(format);
  engine::BlockFree(data);
}

TEST_F(WaveFileTest, SoundBlockOfAThousandBytesHasItsDataAt36) {
  Bytes samples(1000);
  // Each byte is its index times 7, cut to 8 bits, so samples copied from a wrong offset do not
  // match.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i * 7);
  const std::string path = Write(PcmWave(samples));
  struct {
    uint32_t room;
    uint32_t blockSize;
  } const cases[] = {{36, 1036}, {0, 1036}, {20, 1036}, {40, 1040}};
  for (const auto& c : cases) {
    auto* block = static_cast<uint8_t*>(engine::MakeSoundBlock(c.room, path.c_str()));
    ASSERT_TRUE(block) << c.room;
    ASSERT_EQ(engine::BlockSize(block), c.blockSize) << c.room;
    engine::sSoundBlockHeader header;
    // Copied out rather than cast, since the byte pointer need not suit the header's alignment.
    std::memcpy(&header, block, sizeof header);
    EXPECT_EQ(header.tag, 0x44570000u);
    EXPECT_EQ(header.totalSize, c.blockSize);
    EXPECT_EQ(header.formatSize, 18u);
    EXPECT_EQ(header.dataSize, 1000u);
    // The format struct follows the 16-byte header, so its tag's low byte sits at 16; its 18 bytes
    // end at 34.
    EXPECT_EQ(block[16], 1);  // format tag
    EXPECT_EQ(Bytes(block + 36, block + 1036), samples);
    engine::sSoundBlockParts parts{};
    ASSERT_TRUE(engine::GetSoundBlockParts(block, c.blockSize, &parts));
    EXPECT_EQ(parts.data, block + 36);
    EXPECT_EQ(parts.dataSize, 1000u);
    EXPECT_EQ(parts.format->samplesPerSecond, 8000u);
    engine::BlockFree(block);
  }
  EXPECT_EQ(engine::MakeSoundBlock(36, (dir_ / "missing.wav").c_str()), nullptr);
}

TEST_F(WaveFileTest, SoundBlocksWhoseSizesDisagreeAreRefused) {
  // Four samples give a 40-byte block: a 16-byte header, 18 format bytes and the data from 36.
  auto* block = static_cast<uint8_t*>(engine::MakeSoundBlock(36, Write(PcmWave({1, 2, 3, 4})).c_str()));
  ASSERT_TRUE(block);
  const uint32_t size = engine::BlockSize(block);
  engine::sSoundBlockParts parts{};
  struct {
    const char* what;
    size_t offset;
    uint32_t value;
  } const cases[] = {
      {"other tag", 0, 0x43500000u},    {"data past the block", 12, 5},   {"format below 18", 8, 16},
      {"format past the block", 8, 99}, {"total below the parts", 4, 39}, {"huge data", 12, 0xFFFFFFFFu},
  };
  // Offsets 0, 4, 8 and 12 hold the tag, total size, format size and data size; a data size of 5
  // from 36 runs to 41, past the 40 bytes, and 0xFFFFFFFF must be refused even though adding it to
  // the offset overflows 32 bits.
  for (const auto& c : cases) {
    Bytes copy(block, block + size);
    std::memcpy(copy.data() + c.offset, &c.value, 4);
    EXPECT_FALSE(engine::GetSoundBlockParts(copy.data(), copy.size(), &parts)) << c.what;
  }
  Bytes copy(block, block + size);
  // Byte 32 is the low byte of the format's extra-byte count, 16 bytes into the format; a count of
  // 1 needs 19 format bytes where the header says 18.
  copy[16 + 16] = 1;  // extra bytes counted beyond the format size
  EXPECT_FALSE(engine::GetSoundBlockParts(copy.data(), copy.size(), &parts));
  // A length one short of the header's total size is refused as well.
  EXPECT_FALSE(engine::GetSoundBlockParts(block, size - 1, &parts));
  EXPECT_TRUE(engine::GetSoundBlockParts(block, size, &parts));
  engine::BlockFree(block);
}

}  // namespace
