// The file object: opening flags, mapped views, formatted output, temporary and empty files.
#include "engine/files/file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/heap_block.h"

namespace {

namespace fs = std::filesystem;

// Same per-test directory scheme as the path tests. Contents reads a file's raw bytes back in
// binary mode.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("cfile_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_;
};

TEST_F(FileTest, WriteSeekReadAndSize) {
  const std::string name = Path("a.dat");
  {
    engine::cFILE file(name.c_str(), engine::kFileCreate);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Write("hello world", 11), 11);
    EXPECT_EQ(file.GetSize(), 11);
    EXPECT_EQ(file.Seek(6, SEEK_SET), 6);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 5), 5);
    EXPECT_STREQ(buffer, "world");
    // A read at the end of the file returns 0, not -1, and the pointer stays at 11.
    EXPECT_EQ(file.Read(buffer, 5), 0);
    EXPECT_EQ(file.Tell(), 11);
  }
  EXPECT_EQ(Contents(name), "hello world");
}

TEST_F(FileTest, OpenExistingFailsOnMissingFileWithError) {
  // A failed open sets an error code and text. Read and Write then return -1, Map returns null and
  // GetSize returns -1, and OpenExisting must not create the file.
  engine::cFILE file(Path("missing").c_str(), engine::kFileOpenExisting | engine::kFileReadOnly);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_NE(file.GetFileError(), 0);
  EXPECT_FALSE(file.GetFileErrorText().empty());
  char byte;
  EXPECT_EQ(file.Read(&byte, 1), -1);
  EXPECT_EQ(file.Write("x", 1), -1);
  EXPECT_EQ(file.Map(0), nullptr);
  EXPECT_EQ(file.GetSize(), -1);
  EXPECT_FALSE(fs::exists(Path("missing")));
}

TEST_F(FileTest, EmptyWrittenFileIsRemovedButReadOnlyNeverIs) {
  const std::string empty = Path("empty.dat");
  { engine::cFILE file(empty.c_str(), engine::kFileCreate); }
  EXPECT_FALSE(fs::exists(empty));
  std::ofstream(Path("kept")).close();
  { engine::cFILE file(Path("kept").c_str(), engine::kFileReadOnly); }
  EXPECT_TRUE(fs::exists(Path("kept")));
}

TEST_F(FileTest, TemporaryFileDisappears) {
  std::string path;
  {
    // No name and flags 0 open a temporary file whose system path contains "QZTMP_"; the file is
    // gone after destruction.
    engine::cFILE file(nullptr, 0);
    ASSERT_TRUE(file.IsOpen());
    path = file.SystemPath();
    EXPECT_NE(path.find("QZTMP_"), std::string::npos);
    EXPECT_EQ(file.Write("data", 4), 4);
    EXPECT_TRUE(fs::exists(path));
  }
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileTest, MappingGrowsAndUnmapCutsToDataLength) {
  const std::string name = Path("m.dat");
  {
    engine::cFILE file(name.c_str(), engine::kFileCreate);
    file.Write("abcd", 4);
    // Mapping 8192 bytes grows the file on disk to 8192. Writes then go through the view, so
    // "abcd" and "efgh" end up side by side in it.
    auto* view = static_cast<char*>(file.Map(8192));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(fs::file_size(name), 8192u);
    EXPECT_EQ(file.Tell(), 4);  // the first view starts at the file pointer
    EXPECT_EQ(file.Write("efgh", 4), 4);
    EXPECT_EQ(std::memcmp(view, "abcdefgh", 8), 0);
    // A smaller size only moves the data length; the view stays.
    EXPECT_EQ(file.Map(10), view);
    EXPECT_EQ(file.GetSize(), 10);
    // The pointer is 8 and the data length 10, so only "01" of the ten bytes is stored.
    EXPECT_EQ(file.Write("0123456789", 10), 2);  // the view does not grow on writing
    EXPECT_EQ(file.Seek(-2, SEEK_END), 8);
    // A seek past the view fails with -1 and leaves the pointer where it was.
    EXPECT_EQ(file.Seek(20000, SEEK_SET), -1);
    EXPECT_EQ(file.Tell(), 8);
    // Unmapping returns 1 once and 0 when nothing is mapped. On closing, the file is cut from 8192
    // bytes to the 10-byte data length.
    EXPECT_EQ(file.Unmap(), 1);
    EXPECT_EQ(file.Unmap(), 0);
    EXPECT_EQ(file.Tell(), 8);
  }
  EXPECT_EQ(Contents(name), "abcdefgh01");
}

TEST_F(FileTest, ReadOnlyMapUsesTheFileSize) {
  const std::string name = Path("r.dat");
  std::ofstream(name, std::ios::binary) << "0123456789";
  engine::cFILE file(name.c_str(), engine::kFileReadOnly | engine::kFileOpenExisting);
  // A read-only map takes the file's size whatever size is asked for, and a later Map returns the
  // same view.
  const void* view = file.Map(4);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(file.GetSize(), 10);
  EXPECT_EQ(file.Map(100), view);
  // ReadAlloc(0) reads from the pointer to the end, 10 bytes here. A second call at the end
  // returns null.
  void* all = file.ReadAlloc(0);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(engine::BlockSize(all), 10u);
  EXPECT_EQ(std::memcmp(all, "0123456789", 10), 0);
  engine::BlockFree(all);
  EXPECT_EQ(file.Write("x", 1), -1);
  EXPECT_EQ(file.ReadAlloc(0), nullptr);
}

TEST_F(FileTest, EmptyReadOnlyFileCannotBeMapped) {
  std::ofstream(Path("e")).close();
  engine::cFILE file(Path("e").c_str(), engine::kFileReadOnly);
  EXPECT_EQ(file.Map(0), nullptr);
  EXPECT_NE(file.GetFileError(), 0);
}

// Cutting the file to 4 bytes pulls the pointer back from 10 to 4. Lengthening it to 100 leaves
// the pointer at 4.
TEST_F(FileTest, SetLengthKeepsPointerWithinFile) {
  engine::cFILE file(Path("s").c_str(), engine::kFileCreate);
  file.Write("0123456789", 10);
  EXPECT_NE(file.SetLength(4), 0);
  EXPECT_EQ(file.GetSize(), 4);
  EXPECT_EQ(file.Tell(), 4);
  EXPECT_NE(file.SetLength(100), 0);
  EXPECT_EQ(file.Tell(), 4);
}

// Columns start at 1. "abc=42" is 6 characters, giving column 7. In "x\nyz" the newline resets to
// column 1 and "yz" moves it to 3.
TEST_F(FileTest, PrintTracksTheColumn) {
  const std::string name = Path("p.txt");
  {
    engine::cFILE file(name.c_str(), engine::kFileCreate);
    EXPECT_EQ(file.Column(), 1);
    EXPECT_EQ(file.Print("%s=%d", "abc", 42), 1);
    EXPECT_EQ(file.Column(), 7);
    EXPECT_EQ(file.Print("x\nyz"), 1);
    EXPECT_EQ(file.Column(), 3);
  }
  EXPECT_EQ(Contents(name), "abc=42x\nyz");
}

TEST_F(FileTest, UnicodePrintWritesMarkAndUtf16) {
  const std::string name = Path("u.txt");
  {
    engine::cFILE file(name.c_str(),
                       engine::kFileCreate | engine::kFileUnicodeText | engine::kFileUnicodeMark);
    EXPECT_EQ(file.Print("\xA4\xA4\x61"), 1);  // Big5 for U+4E2D, then "a"
  }
  // Six bytes: the FF FE mark, then 2D 4E and 61 00 as UTF-16 little-endian.
  EXPECT_EQ(Contents(name), std::string("\xFF\xFE\x2D\x4E\x61\0", 6));
}

TEST_F(FileTest, WriteOfEmptyHeapBlockFails) {
  engine::cFILE file(Path("w").c_str(), engine::kFileCreate);
  void* empty = engine::BlockAlloc(0);
  // An empty heap block with count 0 has nothing to write, so Write fails with -1 and sets an
  // error.
  EXPECT_EQ(file.Write(empty, 0), -1);
  EXPECT_NE(file.GetFileError(), 0);
  engine::BlockFree(empty);
}

TEST_F(FileTest, ReadOfCountZeroFillsTheHeapBlock) {
  const std::string name = Path("r");
  {
    engine::cFILE file(name.c_str(), engine::kFileCreate);
    ASSERT_EQ(file.Write("abcdefgh", 8), 8);
  }
  for (const bool mapped : {false, true}) {
    engine::cFILE file(name.c_str(), engine::kFileReadOnly | engine::kFileOpenExisting);
    ASSERT_TRUE(file.IsOpen());
    if (mapped) {
      ASSERT_NE(file.Map(0), nullptr);
    }
    void* block = engine::BlockAllocZero(5);
    // Count 0 means the block's own size: the first read fills 5 bytes, the next gets the 3 that
    // are left, then 0. This holds with and without a mapped view.
    EXPECT_EQ(file.Read(block, 0), 5) << "mapped " << mapped;
    EXPECT_EQ(std::memcmp(block, "abcde", 5), 0);
    EXPECT_EQ(file.Read(block, 0), 3);
    EXPECT_EQ(std::memcmp(block, "fgh", 3), 0);
    EXPECT_EQ(file.Read(block, 0), 0);
    engine::BlockFree(block);
  }
}

}  // namespace
