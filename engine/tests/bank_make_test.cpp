// The bank maker: layouts, editing and saving read back by the bank reader, and its side files byte for byte.
#include "engine/banks/bank_make.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"
#include "engine/packer/packer.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"
#include "engine/sound/sound_block.h"
#include "picture_files_fixture.h"
#include "testing/run_command.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using testing_support::RunCommand;

// Tests for the bank maker, which builds bank files through cBANKMAKE and writes their side files:
// a header with defines, a listing, a remarks file, and backup copies. Each test makes a bank in
// an inner scope so that the maker's destructor has written the file. Only then does the test read
// the file back, as raw words at fixed offsets or through cBANKREAD. The Path, ReadBytes,
// WriteBytes and dir_ helpers come from ScratchDirTest, so each test works in its own scratch
// directory. Word reads in host byte order, so the expected constants assume a little-endian host.
uint32_t Word(const Bytes& b, size_t at) {
  uint32_t v = 0;
  // Copies four bytes, so at + 4 must not pass b.size().
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

Bytes BlockBytes(const void* block, uint32_t size = 0) {
  const auto* p = static_cast<const uint8_t*>(block);
  // A nonzero size overrides the block's own size; the sound test passes the header's totalSize
  // this way.
  return Bytes(p, p + (size ? size : BlockSize(block)));
}

std::string Text(const std::string& path) {
  const Bytes b = ReadBytes(path);
  return std::string(b.begin(), b.end());
}

// Big5 texts the side files hold.
const std::string kName = "\xB8\xEA\xAE\xC6\xAE\x77\xA6\x57\xBA\xD9";
const std::string kSize = "\xB8\xEA\xAE\xC6\xAE\x77\xA4\x6A\xA4\x70";
const std::string kCount = "\xB8\xEA\xAE\xC6\xAE\x77\xB5\xA7\xBC\xC6";
const std::string kEntries = "\xB5\xA7";

class BankMakeTest : public ScratchDirTest {
 protected:
  // Every side file shares the bank's stem, so SYS.QRX goes with SYS.H, SYS.IDT, SYS.RMK, the
  // temporary SYS.$$$ and the backup SYS.QR_.
  std::string Bank(const char* name = "SYS.QRX") { return Path(name); }
  // A heap block holding the bytes.
  static void* Block(const std::string& bytes) {
    // No terminator is copied, so the block's size equals bytes.size().
    void* block = BlockAlloc(static_cast<uint32_t>(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
  }
  // A sound block from a short wave file written by an outside tool.
  void* SoundBlock() {
    const std::string wave = Path("tone.wav");
    const std::string script =
        "import wave,sys\nw=wave.open(sys.argv[1],'wb')\nw.setnchannels(1)\nw.setsampwidth(2)\n"
        "w.setframerate(11025)\nw.writeframes(bytes(range(200)))\nw.close()\n";
    WriteBytes(Path("tone.py"), Bytes(script.begin(), script.end()));
    // Paths are single-quoted for the shell. If python3 fails, this returns nullptr and the
    // caller's ASSERT_NE stops the test. The script writes 200 bytes, which makes 100 mono 16-bit
    // frames at 11025 Hz.
    if (RunCommand("python3 '" + Path("tone.py") + "' '" + wave + "'") != 0) return nullptr;
    return MakeSoundBlock(kSoundBlockHeaderRoom, wave.c_str());
  }
};

// Layout of a fresh bank: a 16-byte header, then one 16-byte record per entry. Three records end
// at 64, so entry 0 starts at 64. Its 5 bytes end at 69, which rounds up to 72 for entry 1, and
// entry 1's 8 bytes end the file at 80.
TEST_F(BankMakeTest, NewBankLaysEntriesOutAfterTheIndex) {
  {
    cBANKMAKE maker(Bank().c_str(), 0);
    ASSERT_EQ(maker.Count, 0);
    EXPECT_EQ(maker.SetEntry(0, "12345", 5, 0, 0), 1u);
    EXPECT_EQ(maker.SetEntry(1, "abcdefgh", 8, 0, 0), 1u);
    // An index past the end appends, so InsertEntry(7) lands at position 2 and returns that
    // position.
    EXPECT_EQ(maker.InsertEntry(7), 2u);
    EXPECT_EQ(maker.Count, 3);
  }
  const Bytes file = ReadBytes(Bank());
  ASSERT_EQ(file.size(), 80u);
  EXPECT_EQ(Word(file, 0), 0x00325251u);
  // The header's second word is the entry count and its third is the whole file's length.
  EXPECT_EQ(Word(file, 4), 3u);
  EXPECT_EQ(Word(file, 8), 80u);
  EXPECT_EQ(Word(file, 12), 0u);
  // Each record holds offset, size, stored size and flags. The inserted, empty entry is all zeros.
  const uint32_t expected[3][4] = {{64, 5, 5, 1}, {72, 8, 8, 1}, {0, 0, 0, 0}};
  for (uint32_t i = 0; i < 3; ++i) {
    for (uint32_t f = 0; f < 4; ++f)
      EXPECT_EQ(Word(file, 16 + i * 16 + f * 4), expected[i][f]) << i << " " << f;
  }
  EXPECT_EQ(std::string(file.begin() + 64, file.begin() + 69), "12345");
  EXPECT_EQ(std::string(file.begin() + 72, file.begin() + 80), "abcdefgh");
  // No temporary file is left behind once the maker is destroyed.
  EXPECT_FALSE(fs::exists(Path("SYS.$$$")));
}

TEST_F(BankMakeTest, EmptyNewBankIsStillABank) {
  { cBANKMAKE maker(Bank().c_str(), 0); }
  const Bytes file = ReadBytes(Bank());
  // With no entries the file is only the header, and its length word says 16.
  ASSERT_EQ(file.size(), 16u);
  EXPECT_EQ(Word(file, 0), 0x00325251u);
  EXPECT_EQ(Word(file, 8), 16u);
}

TEST_F(BankMakeTest, PicturesListsSoundsAndDataReadBackEntryForEntry) {
  cPICDATA* picture = MakePatternPicture(9, 7, PT_RGB_565, 5);
  picture->UnpackCache = 0;
  // The list and the packed picture repeat their bytes, so that packing makes them smaller.
  cPICDATA* frames[3] = {MakePatternPicture(20, 30, PT_RGB_565, 1), MakePatternPicture(40, 10, PT_RGB_565, 2),
                         MakePatternPicture(30, 30, PT_RGB_565, 3)};
  for (cPICDATA* frame : frames) std::memset(frame->GetPixels(), 0x11, frame->DataSize());
  cPICDATA* flat = MakePatternPicture(50, 40, PT_RGB_565, 6);
  std::memset(flat->GetPixels(), 0x5A, flat->DataSize());
  cPICLINK* list = NewPicLink(kPicLinkHeaderSize, frames, 3, nullptr);
  void* sound = SoundBlock();
  ASSERT_NE(sound, nullptr);
  void* text = Block(std::string(500, 'z') + "end");
  void* prepacked = PackBlock(text, BlockSize(text));
  // The packer's output carries '2' at byte 3. The maker recognises this as an already packed
  // block and stores it unchanged.
  ASSERT_EQ(static_cast<const uint8_t*>(prepacked)[3], '2');
  {
    cBANKMAKE maker(Bank().c_str(), 0);
    ASSERT_EQ(maker.SetEntry(0, picture, 0, 0, 0), 1u);
    ASSERT_EQ(maker.SetEntry(1, list, 0, 0, kBankEntryPack), 1u);
    ASSERT_EQ(maker.SetEntry(2, sound, 0, 0, 0), 1u);
    ASSERT_EQ(maker.SetEntry(3, text, 0, 0, kBankEntryPack), 1u);
    ASSERT_EQ(maker.SetEntry(4, prepacked, 0, 0, 0), 1u);
    ASSERT_EQ(maker.SetEntry(5, flat, 0, 0, kBankEntryPack), 1u);
    // The low bits give the kind the maker detects: 2 for a picture, 3 for a picture list, 6 for a
    // sound and 1 for plain data. The 0x80 bit marks a packed entry, whether packing was asked for
    // with kBankEntryPack or the block came packed.
    const uint32_t kinds[6] = {2, 3 | 0x80, 6, 1 | 0x80, 1 | 0x80, 2 | 0x80};
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(maker.QrxHand[i].Flags, kinds[i]) << i;
    EXPECT_EQ(BlockBytes(maker.GetEntry(4)), BlockBytes(prepacked)) << "a method-2 block is taken as it is";
  }
  cBANKREAD bank(Bank().c_str());
  ASSERT_EQ(bank.Count, 6u);
  const Bytes expected[6] = {BlockBytes(picture),
                             BlockBytes(list),
                             BlockBytes(sound, static_cast<sSoundBlockHeader*>(sound)->totalSize),
                             BlockBytes(text),
                             BlockBytes(text),
                             BlockBytes(flat)};
  for (uint32_t i = 0; i < 6; ++i) {
    // kBankUnpack hands back the unpacked bytes, so entries 3 and 4 both read back as the original
    // text.
    void* entry = bank.GetEntry(i, kBankUnpack, PT_NULL);
    ASSERT_NE(entry, nullptr) << i;
    EXPECT_EQ(BlockBytes(entry), expected[i]) << i;
    FreeBankEntry(entry);
  }
  // Sizes found from the data: a sound block's second word, a picture's Size.
  const Bytes file = ReadBytes(Bank());
  // 16 + 2 × 16 + 4 is the size field of entry 2's record; 16 + 4 is that of entry 0.
  EXPECT_EQ(Word(file, 16 + 2 * 16 + 4), static_cast<sSoundBlockHeader*>(sound)->totalSize);
  EXPECT_EQ(Word(file, 16 + 4), picture->Size);
  for (cPICDATA* frame : frames) FreePicData(frame);
  FreePicLink(list);
  FreePicData(picture);
  FreePicData(flat);
  for (void* block : {sound, text, prepacked}) BlockFree(block);
}

// Twenty entries of 10 to 29 bytes each, lettered 'a' to 't', fill the first bank.
TEST_F(BankMakeTest, InsertingBeforeEntriesMovesTheirDataThroughTheBackup) {
  {
    cBANKMAKE maker(Bank().c_str(), 0);
    for (uint32_t i = 0; i < 20; ++i) {
      const std::string data(10 + i, static_cast<char>('a' + i));
      ASSERT_EQ(maker.SetEntry(i, data.data(), static_cast<uint32_t>(data.size()), 0, 0), 1u);
    }
  }
  {
    cBANKMAKE maker(Bank().c_str(), 0);
    ASSERT_EQ(maker.Count, 20);
    // Entries loaded from an existing bank stay marked as in the file until changed.
    EXPECT_EQ(maker.QrxSet[3].State, kEntryInFile);
    // A large entry in front: every old entry moves onto the place of others.
    const std::string big(300, '#');
    // kBankEntryInsert pushes every existing entry down by one, so the old entries 0..19 become
    // 1..20.
    ASSERT_EQ(maker.SetEntry(0, big.data(), 300, 0, kBankEntryInsert), 1u);
    // Inserting at 5 pushes the entries now at 5..20 down to 6..21, giving 22 in all.
    EXPECT_EQ(maker.InsertEntry(5), 5u);
    // After an explicit Save with no keep flags, neither the temporary file nor a backup remains.
    ASSERT_EQ(maker.Save(), 1u);
    EXPECT_FALSE(fs::exists(Path("SYS.$$$")));
    EXPECT_FALSE(fs::exists(Path("SYS.QR_")));
  }
  cBANKREAD bank(Bank().c_str());
  ASSERT_EQ(bank.Count, 22u);
  void* first = bank.GetEntry(0, kBankUnpack, PT_NULL);
  EXPECT_EQ(BlockBytes(first), Bytes(300, '#'));
  BlockFree(first);
  EXPECT_EQ(bank.GetEntry(5, kBankUnpack, PT_NULL), nullptr) << "the inserted entry is empty";
  for (uint32_t i = 0; i < 20; ++i) {
    // Old entries 0..3 sit one place down. Later ones sit two places down, having passed both
    // insertions; old entry 4 ends up at 6.
    const uint32_t index = i < 4 ? i + 1 : i + 2;
    void* entry = bank.GetEntry(index, kBankUnpack, PT_NULL);
    ASSERT_NE(entry, nullptr) << index;
    EXPECT_EQ(BlockBytes(entry), Bytes(10 + i, static_cast<uint8_t>('a' + i))) << index;
    BlockFree(entry);
  }
}

TEST_F(BankMakeTest, EntryModePacksAndUnpacksStoredData) {
  const std::string data(400, 'q');
  {
    cBANKMAKE maker(Bank().c_str(), 0);
    ASSERT_EQ(maker.SetEntry(0, data.data(), 400, 0, 0), 1u);
    ASSERT_EQ(maker.SetEntry(1, data.data(), 400, 0, kBankEntryPack), 1u);
  }
  {
    cBANKMAKE maker(Bank().c_str(), 0);
    // A -1 second argument keeps the entry's kind, and the third argument 1 packs its data.
    EXPECT_EQ(maker.SetEntryMode(0, -1, 1), 1u);
    // The third argument decides packing. Entry 1 asks for 0x41 with the packed bit, yet it is
    // stored unpacked, at 400 bytes with flags 0x41.
    EXPECT_EQ(maker.SetEntryMode(1, 0x41 | 0x80, 0), 1u);
    // Index 2 is past the two entries, so the call is refused.
    EXPECT_EQ(maker.SetEntryMode(2, -1, 1), 0u);
  }
  const Bytes file = ReadBytes(Bank());
  EXPECT_EQ(Word(file, 16 + 12), 0x81u);
  // Field 8 of a record is the stored size, so packing makes it smaller than the 400 bytes held at
  // field 4.
  EXPECT_LT(Word(file, 16 + 8), 400u);
  EXPECT_EQ(Word(file, 32 + 12), 0x41u);
  EXPECT_EQ(Word(file, 32 + 8), 400u);
  cBANKREAD bank(Bank().c_str());
  for (uint32_t i = 0; i < 2; ++i) {
    void* entry = bank.GetEntry(i, kBankUnpack, PT_NULL);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(BlockBytes(entry), Bytes(data.begin(), data.end()));
    BlockFree(entry);
  }
}

TEST_F(BankMakeTest, NamesAndRemarksAreTrimmed) {
  cBANKMAKE maker(Bank().c_str(), 0);
  maker.SetEntry(0, "x", 1, 0, 0);
  // Leading and trailing whitespace is dropped, and inner spaces and tabs become underscores.
  EXPECT_EQ(maker.SetName(0, "  two words\there "), 1u);
  EXPECT_STREQ(maker.QrxSet[0].Name, "two_words_here");
  EXPECT_EQ(maker.SetName(0, " \t "), 0u);
  EXPECT_STREQ(maker.QrxSet[0].Name, "two_words_here") << "a refused name changes nothing";
  // Remarks are trimmed at both ends but keep their inner spaces.
  EXPECT_EQ(maker.SetRemark(0, "  a remark  "), 1u);
  EXPECT_STREQ(maker.QrxSet[0].Remark, "a remark");
  // With one entry, index 1 is out of range and is refused.
  EXPECT_EQ(maker.SetName(1, "OUT"), 0u);
  EXPECT_EQ(maker.SetName(0, std::string(400, 'n').c_str()), 1u);
  // A 400-character name is cut to 259 characters.
  EXPECT_EQ(std::strlen(maker.QrxSet[0].Name), 259u);
  // A null name is accepted and clears the stored name.
  EXPECT_EQ(maker.SetName(0, nullptr), 1u);
  EXPECT_EQ(maker.QrxSet[0].Name, nullptr);
}

// Builds the expected header file. It holds three comment lines with the bank path, its total size
// and its entry count, then an include guard made from the bare stem plus "_H". A separator line
// of 106 '=' follows, then the defines, then the closing #endif.
std::string HeaderText(const std::string& bank, uint32_t total, uint32_t count, const std::string& bare,
                       const std::string& defines) {
  return "// " + kName + " = " + bank + "\n// " + kSize + " = " + std::to_string(total) + " Bytes\n// " +
         kCount + " = " + std::to_string(count) + " " + kEntries + "\n#ifndef " + bare + "_H\n#define " +
         bare + "_H\n\n// \xA1\xBD=== \xB9\x77\xB3\x5D\xA9\x77\xB8\x71 " + std::string(106, '=') + "\n" +
         defines + "\n#endif  // " + bare + "_H\n";
}

// Builds the expected listing. The same three comment lines are indented, and the .SYSDEF lines
// enclose them and the .DEF lines.
std::string ListingText(const std::string& bank, uint32_t total, uint32_t count, const std::string& defines) {
  return ".SYSDEF \xA9\xD2\xA6\xB3\xA9\x77\xB8\x71\xC0\x78\xA6\x73\n"
         ".SYSDEF \xA9\xD2\xA6\xB3\xA9\x77\xB8\x71\xAD\xAB\xB8\x6D\n\n    // " +
         kName + " = " + bank + "\n    // " + kSize + " = " + std::to_string(total) + " Bytes\n    // " +
         kCount + " = " + std::to_string(count) + " " + kEntries + "\n" + defines +
         "\n.SYSDEF \xA9\xD2\xA6\xB3\xA9\x77\xB8\x71\xC1\xD9\xAD\xEC\n";
}

struct WidthCase {
  std::vector<std::string> names;
  // The column width the name field is expected to be padded to.
  int width;
};

TEST_F(BankMakeTest, HeaderListingAndRemarksByteForByte) {
  // The name column's width grows with the longest name: names of 5 and 6 characters give 8, and
  // one of 9 gives 12.
  const std::vector<WidthCase> cases = {{{"ABCDEF", "X"}, 8}, {{"ABCDE", "X"}, 8}, {{"ABCDEFGHI", "X"}, 12}};
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.names[0]);
    // Each case starts in an empty directory, so side files left by the previous case are not read
    // back in.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    {
      cBANKMAKE maker(Bank().c_str(), 0);
      maker.SetEntry(0, "a", 1, 0, 0);
      maker.SetEntry(1, "b", 1, 0, 0);
      maker.SetEntry(2, "c", 1, 0, 0);
      maker.SetName(0, c.names[0].c_str());
      maker.SetName(2, c.names[1].c_str());
      maker.SetRemark(0, "first one");
      maker.SetRemark(1, "unnamed");
    }
    auto field = [&](const std::string& name) { return name + std::string(c.width - name.size(), ' '); };
    // Only named entries get a line, so unnamed entry 1 appears only in the remarks file. The
    // value column is padded, and the remark follows as a "//" comment.
    const std::string defines = "#define " + field(c.names[0]) + "    0           // first one\n#define " +
                                field(c.names[1]) + "    2     \n";
    // 76 is the bank's total size: three 1-byte entries at 64, 68 and 72, each rounded up to 4
    // bytes.
    EXPECT_EQ(Text(Path("SYS.H")), HeaderText(Bank(), 76, 3, "SYS", defines));
    const std::string listed = "    .DEF " + field(c.names[0]) + " = 0           // first one\n    .DEF " +
                               field(c.names[1]) + " = 2     \n";
    EXPECT_EQ(Text(Path("SYS.IDT")), ListingText(Bank(), 76, 3, listed));
    // Each remark line is the index padded to six columns, then '=' and the remark. Entry 2 has no
    // remark and gets no line.
    EXPECT_EQ(Text(Path("SYS.RMK")), "0     =first one\n1     =unnamed\n");
  }
}

TEST_F(BankMakeTest, SideFilesAreReadBackAndRewrittenOnDestruction) {
  {
    cBANKMAKE maker(Bank().c_str(), 0);
    for (uint32_t i = 0; i < 4; ++i) maker.SetEntry(i, "data", 4, 0, 0);
    maker.SetName(1, "ONE");
    maker.SetName(3, "THREE");
    maker.SetRemark(3, "remark three");
    maker.SetRemark(2, "remark two");
  }
  const std::string header = Text(Path("SYS.H")), listing = Text(Path("SYS.IDT")),
                    remarks = Text(Path("SYS.RMK"));
  fs::remove(Path("SYS.IDT"));
  fs::remove(Path("SYS.H"));
  // Entry names come back from the header alone here, since the listing has been removed.
  WriteBytes(Path("SYS.H"), Bytes(header.begin(), header.end()));
  {
    cBANKMAKE maker(Bank().c_str(), 0);
    EXPECT_STREQ(maker.QrxSet[1].Name, "ONE");
    EXPECT_STREQ(maker.QrxSet[3].Name, "THREE");
    EXPECT_STREQ(maker.QrxSet[3].Remark, "remark three");
    EXPECT_STREQ(maker.QrxSet[2].Remark, "remark two");
    EXPECT_EQ(maker.QrxSet[0].Name, nullptr);
    // A missing listing marks the names as changed, so the destructor writes all three side files
    // again with identical bytes.
    EXPECT_TRUE(maker.Flags & kBankNamesChanged);
  }
  EXPECT_EQ(Text(Path("SYS.H")), header);
  EXPECT_EQ(Text(Path("SYS.IDT")), listing) << "the listing is rewritten";
  EXPECT_EQ(Text(Path("SYS.RMK")), remarks);
}

TEST_F(BankMakeTest, KeepFlagsKeepThePreviousBankAndSideFiles) {
  {
    cBANKMAKE maker(Bank().c_str(), 0);
    maker.SetEntry(0, "old", 3, 0, 0);
    maker.SetName(0, "OLD");
    maker.SetRemark(0, "old remark");
  }
  const Bytes oldBank = ReadBytes(Bank());
  const std::string oldHeader = Text(Path("SYS.H")), oldListing = Text(Path("SYS.IDT"));
  {
    // kBankMakeKeepOld keeps the previous bank as SYS.QR_ and the previous side files under
    // endings that finish in '_'. The new bank and side files are written in place.
    cBANKMAKE maker(Bank().c_str(), kBankMakeKeepOld);
    EXPECT_TRUE(maker.Flags & kBankKeepBank);
    maker.SetEntry(0, "newer", 5, 0, 0);
    maker.SetName(0, "NEW");
    maker.SetRemark(0, "new remark");
  }
  EXPECT_EQ(ReadBytes(Path("SYS.QR_")), oldBank);
  EXPECT_EQ(Text(Path("SYS.H_")), oldHeader);
  EXPECT_EQ(Text(Path("SYS.ID_")), oldListing);
  EXPECT_EQ(Text(Path("SYS.RM_")), "0     =old remark\n");
  EXPECT_EQ(Text(Path("SYS.RMK")), "0     =new remark\n");
  EXPECT_FALSE(fs::exists(Path("SYS.$$$")));
  cBANKREAD bank(Bank().c_str());
  void* entry = bank.GetEntry(0, kBankUnpack, PT_NULL);
  EXPECT_EQ(BlockBytes(entry), Bytes({'n', 'e', 'w', 'e', 'r'}));
  BlockFree(entry);
}

TEST_F(BankMakeTest, WorkBankUsesItsOwnSideFilesAndKeepsNoCopies) {
  {
    // A bank whose own name ends in QR_ is treated as a work bank. Its side files take the '_'
    // endings directly.
    cBANKMAKE maker(Bank("WORK.QR_").c_str(), kBankMakeKeepOld);
    EXPECT_TRUE(maker.Flags & kBankWorkBank);
    maker.SetEntry(0, "w", 1, 0, 0);
    maker.SetName(0, "W");
    maker.SetRemark(0, "work");
  }
  {
    cBANKMAKE maker(Bank("WORK.QR_").c_str(), kBankMakeKeepOld);
    // Reopening a work bank sets none of the keep flags, so no backup copies are made; the
    // directory ends with exactly four files.
    EXPECT_FALSE(maker.Flags & (kBankKeepBank | kBankKeepHeader | kBankKeepRemarks | kBankKeepListing));
    EXPECT_STREQ(maker.QrxSet[0].Name, "W");
    EXPECT_STREQ(maker.QrxSet[0].Remark, "work");
    maker.SetEntry(0, "ww", 2, 0, 0);
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, std::vector<std::string>({"WORK.H_", "WORK.ID_", "WORK.QR_", "WORK.RM_"}));
}

TEST_F(BankMakeTest, EmptyOpenFlagRewritesTheBank) {
  {
    cBANKMAKE maker(Bank().c_str(), 0);
    maker.SetEntry(0, "abc", 3, 0, 0);
  }
  { cBANKMAKE maker(Bank().c_str(), kBankMakeEmpty); }
  EXPECT_EQ(ReadBytes(Bank()).size(), 16u);
  cBANKREAD bank(Bank().c_str());
  EXPECT_EQ(bank.Count, 0u);
}

// A bank made again over an old one holds the same bytes as one made fresh: the gaps between its entries are
// zeros, not the old file's bytes.
TEST_F(BankMakeTest, ABankMadeEmptyOverAnOldOneIsByteForByteAFreshOne) {
  const auto make = [](const std::string& path) {
    cBANKMAKE maker(path.c_str(), kBankMakeEmpty);
    maker.SetEntry(0, "12345", 5, 0, 0);
    maker.SetEntry(1, "abcdefgh", 8, 0, 0);
  };
  // The old file is longer than the new bank and full of 0xEE, so any leftover byte would show in
  // the comparison.
  WriteBytes(Bank(), Bytes(200, 0xEE));
  make(Bank());
  make(Bank("FRESH.QRX"));
  const Bytes fresh = ReadBytes(Bank("FRESH.QRX"));
  // 64 = 16 header + 2 × 16 records, then entry 0 at 48 with its 5 bytes padded to 56, then entry
  // 1's 8 bytes.
  ASSERT_EQ(fresh.size(), 64u);
  EXPECT_EQ(ReadBytes(Bank()), fresh);
  EXPECT_EQ(fresh[53], 0) << "the gap after the first entry";
}

TEST_F(BankMakeTest, DamagedBanksOpenWithoutReadingOutside) {
  {
    cBANKMAKE maker(Bank().c_str(), 0);
    maker.SetEntry(0, "abcd", 4, 0, 0);
    maker.SetEntry(1, "efgh", 4, 0, 0);
  }
  Bytes file = ReadBytes(Bank());
  // Entry 1's record starts at 32, and raising the low bytes of its offset field puts the offset
  // far past the file's length.
  file[16 + 16] = 0xF0;  // entry 1's offset beyond the end
  file[16 + 17] = 0xFF;
  WriteBytes(Bank(), file);
  {
    cBANKMAKE maker(Bank().c_str(), 0);
    // The damaged record still counts, but that entry reads as null while entry 0 stays intact.
    EXPECT_EQ(maker.Count, 2);
    EXPECT_EQ(maker.GetEntry(1), nullptr);
    ASSERT_NE(maker.GetEntry(0), nullptr);
    EXPECT_EQ(BlockBytes(maker.GetEntry(0)), Bytes({'a', 'b', 'c', 'd'}));
  }
  file = ReadBytes(Bank());
  // The count becomes 255 on a little-endian host, calling for an index of 16 + 255 × 16 = 4096
  // bytes that the file does not have.
  file[4] = 0xFF;  // a count whose index runs past the end
  WriteBytes(Bank(), file);
  cBANKMAKE maker(Bank().c_str(), 0);
  // A count whose index does not fit is treated as an empty bank.
  EXPECT_EQ(maker.Count, 0);
}

}  // namespace
}  // namespace engine
