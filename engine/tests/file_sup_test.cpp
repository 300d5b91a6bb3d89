// Path names, whole files and text lines.
#include "engine/files/file_sup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/heap_block.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh directory named from the process id and the test name. It is removed
// before creation in case an earlier run left it behind, and removed again afterwards.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("file_sup_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// Copies count lines and checks that the array has a null pointer right after the last line.
std::vector<std::string> Lines(char** block, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.emplace_back(block[i]);
  EXPECT_EQ(block[count], nullptr);
  return out;
}

// "許" and "功" are Big5 pairs whose second byte is 0x5C, the backslash.
#define XU "\xB3\x5C"
#define GONG "\xA5\x5C"

TEST(PathNames, Join) {
  struct Case {
    const char* directory;
    const char* name;
    const char* extension;
    const char* joined;
  };
  // The extension replaces only the part after the name's last dot ("a.b.c" with "txt" gives
  // "a.b.txt"), with or without its own leading dot. A null extension keeps the name as it is. An
  // empty directory adds no separator. A directory already ending in '/' or '\\' gets none added;
  // otherwise a backslash is put in.
  const Case cases[] = {
      {"dir", "a.b.c", "txt", "dir\\a.b.txt"},
      {nullptr, "x\\y.z\\w", ".bin", "x\\y.z\\w.bin"},
      {"dir\\", "name", nullptr, "dir\\name"},
      {"", "name", "dat", "name.dat"},
      // A dot in a folder is no extension, whichever the separator.
      {nullptr, "/home/u/.local/share/zandor/Theme", ".YTD", "/home/u/.local/share/zandor/Theme.YTD"},
      {nullptr, "./PicData/title", "bmp", "./PicData/title.bmp"},
      {"/tmp/a.b c", "map", ".YMD", "/tmp/a.b c\\map.YMD"},
      {"/tmp/a.b c/", "map.old", ".YMD", "/tmp/a.b c/map.YMD"},
      {"C:\\v1.2/x", "y", "z", "C:\\v1.2/x\\y.z"},
      // A folder ending in a Big5 pair whose second byte is a backslash still gets its separator.
      {"C:\\" XU, "a", nullptr, "C:\\" XU "\\a"},
      {nullptr, "C:\\d.x\\" GONG "abc", "dat", "C:\\d.x\\" GONG "abc.dat"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(engine::MakePathName(c.directory, c.name, c.extension), c.joined)
        << (c.directory ? c.directory : "(none)") << " + " << c.name;
  }
}

TEST(PathNames, SplitTable) {
  struct Case {
    const char* path;
    const char* drive;
    const char* directory;
    const char* name;
    const char* extension;
  };
  // The drive is the two characters "C:" or "D:". The directory keeps its trailing separator. The
  // name runs to the last dot of the final part, and the extension keeps its dot. A 0x5C that is
  // the second byte of a Big5 pair is no separator, so "D:" GONG "\\" GONG GONG ".x" splits after
  // the real backslash only.
  const Case cases[] = {
      {"C:\\games\\zandor\\map.one.ymd", "C:", "\\games\\zandor\\", "map.one", ".ymd"},
      {"plain", "", "", "plain", ""},
      {"/home/u/.cache/build/Theme.YTD", "", "/home/u/.cache/build/", "Theme", ".YTD"},
      {"./PicData/title", "", "./PicData/", "title", ""},
      {"/tmp/a.b c/MapData\\one.ymd", "", "/tmp/a.b c/MapData\\", "one", ".ymd"},
      {".hidden/name", "", ".hidden/", "name", ""},
      {"C:\\data\\" XU "abc.dat", "C:", "\\data\\", XU "abc", ".dat"},
      {"D:" GONG "\\" GONG GONG ".x", "D:", GONG "\\", GONG GONG, ".x"},
  };
  for (const Case& c : cases) {
    engine::sSplitPath record;
    engine::SplitPathName(c.path, &record);
    EXPECT_STREQ(record.drive, c.drive) << c.path;
    EXPECT_STREQ(record.directory, c.directory) << c.path;
    EXPECT_STREQ(record.name, c.name) << c.path;
    EXPECT_STREQ(record.extension, c.extension) << c.path;
  }
}

TEST(PathNames, EightBuffersInRotation) {
  char* results[9];
  // MakePathName hands out eight result buffers in turn. The ninth call reuses the first, so
  // results[0] now reads "d\\8" instead of "d\\0".
  for (int i = 0; i < 9; ++i) results[i] = engine::MakePathName("d", std::to_string(i).c_str(), nullptr);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(std::string(results[i]), "d\\" + std::to_string(i));
  EXPECT_EQ(results[8], results[0]);
  EXPECT_STREQ(results[0], "d\\8");
}

TEST(PathNames, LongPathsAreCut) {
  const std::string longName(400, 'n');
  // "d\\" plus 400 characters plus ".ext" is longer than the limit, and the joined name is cut to
  // 259 characters.
  EXPECT_EQ(std::strlen(engine::MakePathName("d", longName.c_str(), "ext")), 259u);
}

TEST(PathNames, SplitSharedRecordAndCutFields) {
  engine::sSplitPath record;
  // With no record given, SplitPathName fills and returns one shared record, the same pointer on
  // every call.
  engine::sSplitPath* shared = engine::SplitPathName("plain", nullptr);
  EXPECT_STREQ(shared->name, "plain");
  EXPECT_EQ(engine::SplitPathName("other", nullptr), shared);
  const std::string longDir = std::string(300, 'd') + "\\f.x";
  // A 300-character directory is cut to 127 characters in the record, while the name after it is
  // still found.
  engine::SplitPathName(longDir.c_str(), &record);
  EXPECT_EQ(std::strlen(record.directory), 127u);
  EXPECT_STREQ(record.name, "f");
}

TEST(TextLines, CrLfIsLookedForFirst) {
  // The text holds CR LF, so a lone LF is not a line break and stays inside "a\nb".
  const char text[] = "a\nb\r\nc\r\n";
  int count = 0;
  char** block = engine::SplitTextLines(text, sizeof text - 1, nullptr, &count, 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Lines(block, count), (std::vector<std::string>{"a\nb", "c"}));
  engine::BlockFree(block);
}

// The comment marker counts only outside double or single quotes, and trailing blanks are trimmed.
// A blank line or a whole-line comment becomes "" when the last argument is 0 and is dropped when
// it is 1.
TEST(TextLines, CommentsOutsideQuotesAndTrailingBlanks) {
  const char text[] = "say \"a // b\" // remark\r\nx 'c // d' //e\r\n   \r\n// whole\r\nlast  \r\n";
  int count = 0;
  char** block = engine::SplitTextLines(text, sizeof text - 1, "//", &count, 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Lines(block, count), (std::vector<std::string>{"say \"a // b\"", "x 'c // d'", "", "", "last"}));
  engine::BlockFree(block);
  block = engine::SplitTextLines(text, sizeof text - 1, "//", &count, 1);
  EXPECT_EQ(Lines(block, count), (std::vector<std::string>{"say \"a // b\"", "x 'c // d'", "last"}));
  engine::BlockFree(block);
}

TEST(TextLines, Utf16TextBecomesBig5) {
  // FF FE, then "\u4E2D" (Big5 A4 A4), "a" (61), CR LF, "b", CR LF in UTF-16 little-endian.
  const unsigned char text[] = {0xFF, 0xFE, 0x2D, 0x4E, 'a', 0, '\r', 0, '\n', 0, 'b', 0, '\r', 0, '\n', 0};
  int count = 0;
  // The full array size is passed; the text has no terminator and ends exactly at its last LF
  // byte.
  char** block = engine::SplitTextLines(reinterpret_cast<const char*>(text), sizeof text, nullptr, &count, 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Lines(block, count), (std::vector<std::string>{"\xA4\xA4\x61", "b"}));
  engine::BlockFree(block);
}

TEST(TextLines, CommentMarkerIsNotFoundInsideBig5Characters) {
  // Big5 A4 40 (U+4E00) ends in the byte of "@"; only the "@" of its own starts the remark.
  const char ansi[] = "\xA4\x40 a @ remark\r\n";
  const unsigned char wide[] = {0xFF, 0xFE, 0x00, 0x4E, ' ', 0,    'a', 0,    ' ',
                                0,    '@',  0,    'r',  0,   '\r', 0,   '\n', 0};
  // The same line is split once as Big5 and once as UTF-16 with a byte-order mark. Both must give
  // the same single trimmed line with the remark removed.
  for (const auto& [text, size] : {std::pair<const char*, uint32_t>{ansi, sizeof ansi - 1},
                                   {reinterpret_cast<const char*>(wide), uint32_t{sizeof wide}}}) {
    int count = 0;
    char** block = engine::SplitTextLines(text, size, "@", &count, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Lines(block, count), (std::vector<std::string>{"\xA4\x40 a"}));
    engine::BlockFree(block);
  }
}

TEST_F(TempDir, WholeFilesRoundTrip) {
  const std::string name = Path("data.bin");
  std::vector<unsigned char> data(10000);
  // Multiplying by 7 and keeping the low byte gives a varied pattern, so a misplaced or dropped
  // byte changes the memcmp result.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
  EXPECT_EQ(engine::WriteWholeFile(name.c_str(), data.data(), static_cast<uint32_t>(data.size())),
            data.size());
  uint32_t size = 0;
  // With no buffer given, ReadWholeFile allocates a heap block whose BlockSize equals the file
  // size.
  void* read = engine::ReadWholeFile(name.c_str(), nullptr, &size);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(size, data.size());
  EXPECT_EQ(engine::BlockSize(read), data.size());
  EXPECT_EQ(std::memcmp(read, data.data(), data.size()), 0);
  engine::BlockFree(read);
  EXPECT_EQ(engine::FileExists(name.c_str()), 1);
  // FileExists answers 1 only for a regular file: 0 for a directory and 0 for a missing name.
  EXPECT_EQ(engine::FileExists(dir_.string().c_str()), 0);
  EXPECT_EQ(engine::FileExists(Path("missing").c_str()), 0);
}

TEST_F(TempDir, WholeFileSizeZeroMeansTheHeapBlock) {
  void* block = engine::BlockAlloc(33);
  std::memset(block, 'q', 33);
  // A size of 0 takes the length from the heap block, so 33 bytes are written; an empty block
  // writes 0 bytes.
  EXPECT_EQ(engine::WriteWholeFile(Path("b").c_str(), block, 0), 33u);
  engine::BlockFree(block);
  void* empty = engine::BlockAlloc(0);
  EXPECT_EQ(engine::WriteWholeFile(Path("c").c_str(), empty, 0), 0u);
  engine::BlockFree(empty);
}

TEST_F(TempDir, ReadIntoCallerBufferRefusesLargerFiles) {
  const std::string name = Path("f");
  std::ofstream(name) << "0123456789";
  char buffer[16] = {};
  uint32_t size = 0;
  // A caller buffer is used only if the file fits. 10 bytes fit in 16; for a 4-byte buffer the
  // result is null and the size is set to 0. An empty file also reads as null.
  EXPECT_EQ(engine::ReadWholeFile(name.c_str(), buffer, &size, sizeof buffer), buffer);
  EXPECT_EQ(size, 10u);
  char small[4] = {};
  EXPECT_EQ(engine::ReadWholeFile(name.c_str(), small, &size, sizeof small), nullptr);
  EXPECT_EQ(size, 0u);
  std::ofstream(Path("empty"));
  EXPECT_EQ(engine::ReadWholeFile(Path("empty").c_str(), nullptr, &size), nullptr);
}

TEST_F(TempDir, WindowsStylePathsFindFilesInAnyCase) {
  fs::create_directories(dir_ / "PicData");
  std::ofstream(Path("PicData/Base.QRX")) << "bank";
  // Backslashes and a different letter case still find PicData/Base.QRX, both for FileExists and
  // for ReadTextLines.
  const std::string windows = dir_.string() + "\\picdata\\BASE.qrx";
  EXPECT_EQ(engine::FileExists(windows.c_str()), 1);
  int count = 0;
  char** lines = engine::ReadTextLines(windows.c_str(), nullptr, &count, 1);
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(Lines(lines, count), (std::vector<std::string>{"bank"}));
  engine::BlockFree(lines);
}

}  // namespace
