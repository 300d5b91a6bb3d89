// The save stream: byte rule, item encodings, buffer growth, packed and unpacked files, files that end early.
#include "engine/files/save_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/heap_block.h"
#include "engine/packer/packer.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own file, named after the test, inside a directory keyed by the process id.
// SetUp only builds the path and creates nothing at it, so tests that expect a missing file still
// find none.
class SaveStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("save_stream_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / ::testing::UnitTest::GetInstance()->current_test_info()->name()).string();
  }
  void TearDown() override {
    // A non-null gSaveLoadMemPtr means a stream is still open, for instance after an ASSERT left a
    // test early. Closing it here keeps the one-stream rule from refusing the next test's open.
    if (engine::gSaveLoadMemPtr) engine::SaveLoadClose();
    fs::remove_all(dir_);
  }
  std::vector<uint8_t> ReadFile() const {
    std::ifstream in(path_, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void WriteFile(const std::vector<uint8_t>& bytes) const {
    // The stream truncates any older file, so an empty vector leaves a zero-length file.
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The plain bytes of a stored stream: each byte XORed with the low byte of its position.
  static std::vector<uint8_t> Scramble(std::vector<uint8_t> plain) {
    // XOR undoes itself, so the same call turns plain bytes into stored ones and back. Plain 0x01
    // at position 5 becomes 0x04, and position 256 wraps to XOR with 0.
    for (size_t i = 0; i < plain.size(); ++i) plain[i] ^= static_cast<uint8_t>(i);
    return plain;
  }
  fs::path dir_;
  std::string path_;
};

// Each 1 is little-endian 01 00 00 00, at offsets 0 to 3 and then 4 to 7. XOR with each offset
// gives the expected bytes, and the buffer already holds this stored form before Close.
TEST_F(SaveStreamTest, IntegersAreStoredWithThePositionRule) {
  ASSERT_EQ(engine::SaveLoadOpen(path_.c_str(), 1), 1);
  int32_t one = 1;
  engine::SaveLoadInt(&one);
  engine::SaveLoadInt(&one);
  const std::vector<uint8_t> stored(engine::gSaveLoadMemPtr, engine::gSaveLoadMemPtr + 8);
  EXPECT_EQ(stored, (std::vector<uint8_t>{1, 1, 2, 3, 5, 5, 6, 7}));
  ASSERT_EQ(engine::SaveLoadClose(), 1);
}

// Text lengths count the terminator, hence sizeof. A 5-byte block takes up 8, and block is
// declared with 8 bytes to cover that rounded size.
TEST_F(SaveStreamTest, ItemSizes) {
  ASSERT_EQ(engine::SaveLoadOpen(path_.c_str(), 1), 1);
  char three[] = "abc";
  char empty[] = "";
  uint8_t block[8] = {1, 2, 3, 4, 5, 0, 0, 0};
  engine::SaveLoadString(three, sizeof three);
  engine::SaveLoadString(empty, sizeof empty);
  engine::SaveLoadBlock(block, 5);
  int32_t end = 0x11223344;
  engine::SaveLoadInt(&end);
  // 2+4, 2+1, 8, then the integer at offset 17.
  const uint8_t* at = engine::gSaveLoadMemPtr + 17;
  // Unscrambling gives the low byte 0x44 at offset 17 and the high byte 0x11 at offset 20. So
  // integers stay little-endian even at an offset that is not a multiple of 4.
  EXPECT_EQ(at[0] ^ 17, 0x44);
  EXPECT_EQ(at[3] ^ 20, 0x11);
  ASSERT_EQ(engine::SaveLoadClose(), 1);
}

TEST_F(SaveStreamTest, FileIsOnePackedBlockAndReadsBack) {
  ASSERT_EQ(engine::SaveLoadOpen(path_.c_str(), 1), 1);
  std::vector<int32_t> numbers;
  // Values start at -100000 and step by 7919, so negative and positive integers are both stored.
  for (int32_t i = 0; i < 3000; ++i) numbers.push_back(i * 7919 - 100000);
  for (int32_t& n : numbers) engine::SaveLoadInt(&n);
  // Bytes at or above 0x80 check that text bytes come back unchanged.
  char name[] = "\xA4\xA4\xA4\xE5 map";
  engine::SaveLoadString(name, sizeof name);
  // On save, the pointer's text is written. It is passed by address so that a load can store a
  // newly allocated text in it.
  char* allocated = name;
  engine::SaveLoadStringAlloc(&allocated);
  std::vector<uint8_t> block(1001);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 31);
  // The three zero bytes added here give the buffer the 1004 bytes that a 1001-byte block rounds
  // to.
  block.resize(1004);
  engine::SaveLoadBlock(block.data(), 1001);
  ASSERT_EQ(engine::SaveLoadClose(), 1);

  const std::vector<uint8_t> file = ReadFile();
  // The 12 bytes are the four-byte tag and two 32-bit fields, the same layout as the hand-built
  // header below.
  ASSERT_GE(file.size(), 12u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "QP_2");

  ASSERT_EQ(engine::SaveLoadOpen(path_.c_str(), 0), 1);
  for (int32_t expected : numbers) {
    int32_t value = 0;
    engine::SaveLoadInt(&value);
    ASSERT_EQ(value, expected);
  }
  char loaded[32] = {};
  // loaded is wider than the 9 bytes of name, so nothing is cut here, unlike in
  // TextLongerThanTheBufferIsCut.
  engine::SaveLoadString(loaded, sizeof loaded);
  EXPECT_STREQ(loaded, name);
  char* loadedAlloc = nullptr;
  engine::SaveLoadStringAlloc(&loadedAlloc);
  ASSERT_NE(loadedAlloc, nullptr);
  EXPECT_STREQ(loadedAlloc, name);
  // The loaded copy belongs to the caller and is released through BlockFree.
  engine::BlockFree(loadedAlloc);
  std::vector<uint8_t> loadedBlock(1004);
  engine::SaveLoadBlock(loadedBlock.data(), 1001);
  EXPECT_TRUE(std::equal(block.begin(), block.begin() + 1001, loadedBlock.begin()));
  EXPECT_EQ(engine::SaveLoadGood(), 1);
  EXPECT_EQ(engine::SaveLoadClose(), 1);
}

// A file without the packed-block tag is taken as the stored stream itself: a little-endian
// integer, then a 2-byte length that counts the terminator.
TEST_F(SaveStreamTest, UnpackedStoredFormReadsTheSame) {
  // Built by hand: integer 0x01020304, then the text "hi" (length 3), no packed-block header.
  WriteFile(Scramble({0x04, 0x03, 0x02, 0x01, 0x03, 0x00, 'h', 'i', 0}));
  ASSERT_EQ(engine::SaveLoadOpen(path_.c_str(), 0), 1);
  int32_t value = 0;
  engine::SaveLoadInt(&value);
  EXPECT_EQ(value, 0x01020304);
  char text[8];
  engine::SaveLoadString(text, sizeof text);
  EXPECT_STREQ(text, "hi");
  EXPECT_EQ(engine::SaveLoadClose(), 1);
}

TEST_F(SaveStreamTest, StoredPackedBlockBuiltByHandReadsBack) {
  // A packed block in its stored form: header, then the stream's stored bytes unchanged.
  const std::vector<uint8_t> stream = Scramble({0x2A, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
  // Both fields are little-endian. Here 8 equals the stream's length and 20 the whole file's, 12
  // header bytes plus 8.
  std::vector<uint8_t> file = {'Q', 'P', '_', '2', 8, 0, 0, 0, 20, 0, 0, 0};
  file.insert(file.end(), stream.begin(), stream.end());
  WriteFile(file);
  ASSERT_EQ(engine::SaveLoadOpen(path_.c_str(), 0), 1);
  int32_t a = 0, b = 0;
  engine::SaveLoadInt(&a);
  engine::SaveLoadInt(&b);
  // 0x2A is 42, and four 0xFF bytes are -1 in two's complement.
  EXPECT_EQ(a, 42);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(engine::SaveLoadClose(), 1);
}

// Each case uses a fresh stream. 2000 + 40 = 2040 bytes stay at 2048, while 2048 in one write, or
// 2000 + 100 in two writes, both end at a capacity of 6144.
TEST_F(SaveStreamTest, BufferGrowthFollowsTheRoundingRule) {
  struct Case {
    uint32_t prefill, write, capacity;
  };
  const Case cases[] = {{0, 2048, 6144}, {2000, 100, 6144}, {2000, 40, 2048}};
  for (const Case& c : cases) {
    ASSERT_EQ(engine::SaveLoadOpen(path_.c_str(), 1), 1);
    // Zero bytes are enough since only the counts matter. The vector is sized to the sum so either
    // write has enough source bytes.
    std::vector<uint8_t> bytes(c.prefill + c.write);
    if (c.prefill) engine::SaveLoadWriteBytes(bytes.data(), c.prefill);
    engine::SaveLoadWriteBytes(bytes.data(), c.write);
    EXPECT_EQ(engine::BlockSize(engine::gSaveLoadMemPtr), c.capacity) << c.prefill << "+" << c.write;
    // A stream left open here would make the next round's open fail.
    engine::SaveLoadClose();
  }
}

// Each refused open returns 0 and leaves no stream open; the final null check confirms this.
TEST_F(SaveStreamTest, MissingEmptyOrDamagedFilesAreRefused) {
  EXPECT_EQ(engine::SaveLoadOpen((dir_ / "none").c_str(), 0), 0);
  WriteFile({});
  EXPECT_EQ(engine::SaveLoadOpen(path_.c_str(), 0), 0);
  // A packed block whose stored size lies about the bytes that follow.
  WriteFile({'Q', 'P', '_', '2', 100, 0, 0, 0, 200, 0, 0, 0, 1, 2, 3});
  EXPECT_EQ(engine::SaveLoadOpen(path_.c_str(), 0), 0);
  // A header claiming gigabytes is refused before anything is allocated.
  WriteFile({'Q', 'P', '_', '3', 0, 4, 0, 0xDA, 20, 0, 0, 0, 0xFF, 0xFF, 2, 0, 4, 0, 0xDA, 0, 0xFF, 0});
  EXPECT_EQ(engine::SaveLoadOpen(path_.c_str(), 0), 0);
  // A tag with no room for its header.
  WriteFile({'Q', 'P', '_', '2', 1});
  EXPECT_EQ(engine::SaveLoadOpen(path_.c_str(), 0), 0);
  EXPECT_EQ(engine::gSaveLoadMemPtr, nullptr);
}

// Six bytes hold the integer 7 and then only the two low bytes, 9 and 0, of a second integer.
// SaveLoadLeft counts the unread bytes: 6, then 2.
TEST_F(SaveStreamTest, FileThatEndsEarlyIsReportedAndReadsZeros) {
  WriteFile(Scramble({7, 0, 0, 0, 9, 0}));
  ASSERT_EQ(engine::SaveLoadOpen(path_.c_str(), 0), 1);
  EXPECT_EQ(engine::SaveLoadLeft(), 6u);
  // b starts with all bits set, so getting 9 proves the two absent bytes were written as zeros and
  // not left as they were.
  int32_t a = 0, b = -1;
  engine::SaveLoadInt(&a);
  EXPECT_EQ(engine::SaveLoadGood(), 1);
  EXPECT_EQ(engine::SaveLoadLeft(), 2u);
  engine::SaveLoadInt(&b);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 9);  // the two bytes that exist, then zeros
  EXPECT_EQ(engine::SaveLoadGood(), 0);
  EXPECT_EQ(engine::SaveLoadLeft(), 0u);
  EXPECT_EQ(engine::SaveLoadClose(), 0);
}

// The plain bytes are a length of 6 (five letters and a terminator), then 42 at offset 8. Close
// returns 0 although every byte was present, so a cut text counts as a failed load.
TEST_F(SaveStreamTest, TextLongerThanTheBufferIsCut) {
  WriteFile(Scramble({6, 0, 'a', 'b', 'c', 'd', 'e', 0, 0x2A, 0, 0, 0}));
  ASSERT_EQ(engine::SaveLoadOpen(path_.c_str(), 0), 1);
  // The buffer is filled with 'x' so the check sees the terminator written at index 2.
  char small[3] = {'x', 'x', 'x'};
  engine::SaveLoadString(small, sizeof small);
  EXPECT_STREQ(small, "ab");
  int32_t next = 0;
  engine::SaveLoadInt(&next);
  EXPECT_EQ(next, 42);  // the rest of the text was skipped, the stream stays in step
  EXPECT_EQ(engine::SaveLoadClose(), 0);
}

// The file appears at the original path even though the caller's copy of the name was overwritten
// and freed, so SaveLoadOpen keeps its own copy of the name.
TEST_F(SaveStreamTest, FileNameNeedNotOutliveTheOpenCall) {
  {
    std::string name = path_;
    ASSERT_EQ(engine::SaveLoadOpen(name.c_str(), 1), 1);
    name.assign(name.size(), 'x');  // the caller's text changes before the close
  }
  int32_t value = 5;
  engine::SaveLoadInt(&value);
  ASSERT_EQ(engine::SaveLoadClose(), 1);
  EXPECT_TRUE(fs::exists(path_));
}

// A second open while one is active is refused without disturbing the first, whose close still
// returns 1.
TEST_F(SaveStreamTest, OneStreamAtATime) {
  ASSERT_EQ(engine::SaveLoadOpen(path_.c_str(), 1), 1);
  EXPECT_EQ(engine::SaveLoadOpen(path_.c_str(), 1), 0);
  EXPECT_EQ(engine::SaveLoadClose(), 1);
}

// The file holds 1, 2, 3 beforehand, so the test can tell that a failed stream does not overwrite
// an existing file at Close.
TEST_F(SaveStreamTest, WriteThatFindsNoRoomLeavesNoFile) {
  WriteFile({1, 2, 3});
  ASSERT_EQ(engine::SaveLoadOpen(path_.c_str(), 1), 1);
  int32_t value = 5;
  engine::SaveLoadInt(&value);
  // A buffer past 4 GiB cannot be had: the write is refused and the stream is short.
  EXPECT_EQ(engine::SaveLoadWriteBytes(&value, 0xFFFFFFF0u), 0u);
  EXPECT_EQ(engine::SaveLoadGood(), 0);
  EXPECT_EQ(engine::SaveLoadClose(), 0);
  EXPECT_EQ(ReadFile(), (std::vector<uint8_t>{1, 2, 3}));  // the old file stays as it was
}

// A null text is saved as an empty one, and loading it gives an allocated "" rather than a null
// pointer.
TEST_F(SaveStreamTest, MissingTextIsSavedAsAnEmptyOne) {
  ASSERT_EQ(engine::SaveLoadOpen(path_.c_str(), 1), 1);
  char* none = nullptr;
  engine::SaveLoadStringAlloc(&none);
  ASSERT_EQ(engine::SaveLoadClose(), 1);
  ASSERT_EQ(engine::SaveLoadOpen(path_.c_str(), 0), 1);
  char* text = nullptr;
  engine::SaveLoadStringAlloc(&text);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "");
  engine::BlockFree(text);
  EXPECT_EQ(engine::SaveLoadClose(), 1);
}

}  // namespace
