// The bank reader against banks assembled byte by byte in the test: entries, flags, caches, damage.
#include "engine/banks/bank_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/heap_block.h"
#include "engine/packer/packer.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"
#include "picture_files_fixture.h"

namespace engine {
namespace {

// Writes the value little-endian, low byte first, and first grows the vector with zero bytes when
// it ends before at + 4; Put32(b, 4, 6) on a 16-byte vector sets bytes 4 to 7 to 06 00 00 00.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  if (bytes.size() < at + 4) bytes.resize(at + 4);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Lays entries out as the bank format says: header, index, data at multiples of 4 in index order.
struct HandBank {
  // One index record's content: stored holds the bytes exactly as they go into the file (the
  // packed block for AddPacked), unpackedSize is the size before packing, and flags is the kind,
  // plus kBankPacked when packed.
  struct Entry {
    std::vector<uint8_t> stored;
    uint32_t unpackedSize;
    uint32_t flags;
  };
  std::vector<Entry> entries;

  // A plain entry: the stored bytes and the unpacked size are the same data and length.
  void Add(const void* data, uint32_t size, uint32_t kind) {
    const auto* p = static_cast<const uint8_t*>(data);
    entries.push_back({std::vector<uint8_t>(p, p + size), size, kind});
  }
  // Packs the data, copies BlockSize(packed) bytes of the result and frees the packed block, so
  // the entry owns only its vector; the unpacked size stays the caller's size.
  void AddPacked(const void* data, uint32_t size, uint32_t kind) {
    void* packed = PackBlock(data, size);
    const auto* p = static_cast<const uint8_t*>(packed);
    entries.push_back({std::vector<uint8_t>(p, p + BlockSize(packed)), size, kind | kBankPacked});
    BlockFree(packed);
  }
  // No stored bytes, so Bytes gives this record offset 0 and the reader treats it as empty (entry
  // 2 reads back null).
  void AddEmpty() { entries.push_back({{}, 0, 0}); }

  // A 16-byte header, then one 16-byte record per entry (offset, unpacked size, stored size,
  // flags), then the data in index order; with six entries the data starts at 16 + 96 = 112.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> bytes(16 + 16 * entries.size());
    uint32_t next = static_cast<uint32_t>(bytes.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      const size_t record = 16 + 16 * i;
      // Empty entries get offset 0 and do not move next, so the following entry takes the same
      // place.
      Put32(bytes, record + 0, e.stored.empty() ? 0 : next);
      Put32(bytes, record + 4, e.unpackedSize);
      Put32(bytes, record + 8, static_cast<uint32_t>(e.stored.size()));
      Put32(bytes, record + 12, e.flags);
      if (e.stored.empty()) continue;
      // Pads the gap left by the previous entry's rounding with zeros before appending; "hello" at
      // X moves next to (X + 5 + 3) & ~3 = X + 8.
      bytes.resize(next);
      bytes.insert(bytes.end(), e.stored.begin(), e.stored.end());
      next = (next + static_cast<uint32_t>(e.stored.size()) + 3) & ~3u;
    }
    // Pads the last entry to a multiple of 4 as well, so the file length equals next.
    bytes.resize(next);
    // The header comes last because field 8 is the total file length, known only after the loop;
    // the damage cases shorten the file below it.
    Put32(bytes, 0, 0x00325251);
    Put32(bytes, 4, static_cast<uint32_t>(entries.size()));
    Put32(bytes, 8, next);
    Put32(bytes, 12, 0);
    return bytes;
  }
};

// Copies a heap block's full contents, with the length taken from BlockSize.
std::vector<uint8_t> BlockBytes(const void* block) {
  const auto* p = static_cast<const uint8_t*>(block);
  return std::vector<uint8_t>(p, p + BlockSize(block));
}

class BankReadTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    // A nonzero UnpackCache in the stored picture lets the reads check that the reader clears it.
    picture_ = MakePatternPicture(5, 3, PT_RGB_565, 1);
    picture_->UnpackCache = 0xDEADBEEF;  // what a file may hold in the run-time field
    cPICDATA* frames[2] = {MakePatternPicture(2, 2, PT_RGB_565, 2), MakePatternPicture(3, 1, PT_RGB_565, 3)};
    list_ = NewPicLink(kPicLinkHeaderSize, frames, 2, nullptr);
    // The frames are freed once the list is built; from here on, the tests read them only through
    // list_.
    for (cPICDATA* frame : frames) FreePicData(frame);
    // Gives a list frame a nonzero cache field too, so clearing is checked inside lists (expected
    // 0 when read back).
    list_->Frame(1)->UnpackCache = 0x12345678;
  }
  void TearDown() override {
    FreePicData(picture_);
    FreePicLink(list_);
    ScratchDirTest::TearDown();
  }
  // Entries: 0 picture, 1 packed picture, 2 empty, 3 data, 4 picture list, 5 packed data.
  HandBank Standard() const {
    HandBank bank;
    bank.Add(picture_, picture_->Size, kBankKindPicture);
    bank.AddPacked(picture_, picture_->Size, kBankKindPicture);
    bank.AddEmpty();
    bank.Add("hello", 5, kBankKindData);
    bank.Add(list_, list_->Size, kBankKindPicLink);
    // 327 bytes of text, packed, so entry 5's stored form differs from what it unpacks to.
    bank.AddPacked(text_.data(), static_cast<uint32_t>(text_.size()), kBankKindData);
    return bank;
  }
  // Every call writes the same TEST.QRX, replacing the previous bank; each damage case relies on
  // this.
  std::string Write(const std::vector<uint8_t>& bytes) {
    const std::string path = Path("TEST.QRX");
    WriteBytes(path, bytes);
    return path;
  }
  // The picture as the reader should return it: the four bytes at offset 28, the cache field,
  // zeroed and all else intact.
  std::vector<uint8_t> CleanPicture() const {
    std::vector<uint8_t> bytes = BlockBytes(picture_);
    Put32(bytes, 28, 0);
    return bytes;
  }

  cPICDATA* picture_ = nullptr;
  cPICLINK* list_ = nullptr;
  const std::string text_ = std::string(300, 'a') + "tail of a packed data entry";
};

TEST_F(BankReadTest, ReadsEveryEntryOfAHandAssembledBank) {
  cBANKREAD bank(Write(Standard().Bytes()).c_str());
  ASSERT_EQ(bank.Count, 6u);

  // The plain and the packed copy of the picture must read back identical.
  for (uint32_t index : {0u, 1u}) {
    void* block = bank.GetEntry(index, kBankUnpack, PT_NULL);
    ASSERT_NE(block, nullptr) << index;
    EXPECT_EQ(BlockBytes(block), CleanPicture()) << "cache field cleared, pixels intact";
    // Pictures and lists go back through FreeBankEntry, plain data through BlockFree.
    FreeBankEntry(block);
  }
  EXPECT_EQ(bank.GetEntry(2, kBankUnpack, PT_NULL), nullptr) << "empty entry";

  void* data = bank.GetEntry(3, kBankUnpack, PT_NULL);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(BlockBytes(data), std::vector<uint8_t>({'h', 'e', 'l', 'l', 'o'}));
  BlockFree(data);

  // Entry 4 is stored unpacked, so flags 0 already give the list itself.
  auto* list = static_cast<cPICLINK*>(bank.GetEntry(4, 0, PT_NULL));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Size, list_->Size);
  for (uint32_t i = 0; i < 2; ++i) {
    const uint32_t frameCache = list->Frame(i)->UnpackCache;
    EXPECT_EQ(frameCache, 0u);
    EXPECT_EQ(PixelBytesOf(list->Frame(i)), PixelBytesOf(list_->Frame(i)));
  }
  FreeBankEntry(list);

  void* text = bank.GetEntry(5, kBankUnpack, PT_NULL);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(static_cast<char*>(text), BlockSize(text)), text_);
  BlockFree(text);
}

TEST_F(BankReadTest, FlagsChooseStoredUnpackedAndCachedForms) {
  const HandBank hand = Standard();
  cBANKREAD bank(Write(hand.Bytes()).c_str());
  ASSERT_EQ(bank.Count, 6u);
  // Index 6 equals Count, the first index past the end; 0xFFFFFFFF must not wrap into range
  // either.
  EXPECT_EQ(bank.GetEntry(6, kBankUnpack, PT_NULL), nullptr);
  EXPECT_EQ(bank.GetEntry(0xFFFFFFFFu, kBankCache, PT_NULL), nullptr);

  // Without kBankUnpack, a packed entry comes back exactly as stored.
  void* stored = bank.GetEntry(5, 0, PT_NULL);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(BlockBytes(stored), hand.entries[5].stored) << "the packed block as in the file";
  EXPECT_TRUE(IsPackedBlock(stored, BlockSize(stored)));
  BlockFree(stored);

  void* copy = bank.GetEntry(3, kBankUnpack, PT_NULL);
  ASSERT_NE(copy, nullptr);
  void* second = bank.GetEntry(3, kBankUnpack, PT_NULL);
  EXPECT_NE(second, copy) << "each uncached read is the caller's own copy";
  BlockFree(second);
  BlockFree(copy);

  // Cached reads return the same block each time and record it in MemCachePtr; the bank keeps it,
  // so the test does not free it.
  void* cached = bank.GetEntry(1, kBankCache, PT_NULL);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(bank.GetEntry(1, kBankCache, PT_NULL), cached);
  EXPECT_EQ(BlockBytes(cached), CleanPicture()) << "caching implies unpacking";
  EXPECT_EQ(bank.MemCachePtr[1], cached);
}

TEST_F(BankReadTest, WithoutDisplayConvertKeepsThePictureFormat) {
  ASSERT_EQ(DisplayPixelType(), uint32_t{PT_NULL});
  cBANKREAD bank(Write(Standard().Bytes()).c_str());
  // The pixel type is left out and the display has no format set, so the convert flag leaves the
  // pixels as stored.
  auto* picture = static_cast<cPICDATA*>(bank.GetEntry(1, kBankUnpack | kBankConvert));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->PixelType, picture_->PixelType);
  EXPECT_EQ(PixelBytesOf(picture), PixelBytesOf(picture_));
  FreeBankEntry(picture);
}

TEST_F(BankReadTest, ConvertFlagChangesPicturesAndListsOnly) {
  cBANKREAD bank(Write(Standard().Bytes()).c_str());
  auto* picture = static_cast<cPICDATA*>(bank.GetEntry(1, kBankUnpack | kBankConvert, PT_BGR_565));
  ASSERT_NE(picture, nullptr);
  cPICDATA* expected = ClonePicData(picture_);
  // Builds the expected pixels by converting a clone directly, independent of the bank.
  ASSERT_EQ(expected->SetPixelFormat(PT_BGR_565, nullptr), 1u);
  EXPECT_EQ(picture->PixelType, uint32_t{PT_BGR_565});
  EXPECT_EQ(picture->UnpackCache, 0u);
  EXPECT_EQ(PixelBytesOf(picture), PixelBytesOf(expected));
  FreePicData(expected);
  FreeBankEntry(picture);

  // Convert without kBankUnpack on the unpacked list entry still converts every frame.
  auto* list = static_cast<cPICLINK*>(bank.GetEntry(4, kBankConvert, PT_BGR_565));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Frame(0)->PixelType, uint32_t{PT_BGR_565});
  EXPECT_EQ(list->Frame(1)->PixelType, uint32_t{PT_BGR_565});
  FreeBankEntry(list);

  // Convert on a data entry leaves its bytes unchanged.
  void* data = bank.GetEntry(3, kBankConvert, PT_BGR_565);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(BlockBytes(data), std::vector<uint8_t>({'h', 'e', 'l', 'l', 'o'}));
  BlockFree(data);
}

TEST_F(BankReadTest, DestroyingFreesCachedPicturesAndListFrames) {
  // Pictures whose own data is packed make unpacked copies when drawn; the bank frees them (ASan checks).
  cPICDATA* packedPicture = cPICDATA::Convert(ClonePicData(picture_), kConvertPack, 0, nullptr, 0, nullptr);
  ASSERT_TRUE(packedPicture->WorkFlag & kPicPacked);
  cPICDATA* frames[2] = {ClonePicData(packedPicture), ClonePicData(packedPicture)};
  cPICLINK* packedList = NewPicLink(kPicLinkHeaderSize, frames, 2, nullptr);
  HandBank hand;
  hand.Add(packedPicture, packedPicture->Size, kBankKindPicture);
  // The list entry is packed in the bank and its frames are packed inside, so both kinds of
  // unpacking take place.
  hand.AddPacked(packedList, packedList->Size, kBankKindPicLink);
  {
    cBANKREAD bank(Write(hand.Bytes()).c_str());
    auto* picture = static_cast<cPICDATA*>(bank.GetEntry(0, kBankCache, PT_NULL));
    auto* list = static_cast<cPICLINK*>(bank.GetEntry(1, kBankCache, PT_NULL));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(picture->GetPixels(), nullptr);
    ASSERT_NE(list->Frame(0)->GetPixels(), nullptr);
    ASSERT_NE(list->Frame(1)->GetPixels(), nullptr);
    const uint32_t frameCache = list->Frame(1)->UnpackCache;  // frames of a list need not be aligned
    // After GetPixels, a packed frame holds an unpacked copy, recorded in its cache field.
    EXPECT_NE(frameCache, 0u);
    EXPECT_EQ(PixelBytesOf(list->Frame(1)), PixelBytesOf(picture_));
  }
  // The frames are freed only after the bank, and with it its cached copies, has gone out of
  // scope.
  for (cPICDATA* frame : frames) FreePicData(frame);
  FreePicLink(packedList);
  FreePicData(packedPicture);
}

// Each case damages a fresh copy of the standard bank and states whether the whole bank is refused
// or which entries fail.
struct Damage {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> apply;
  bool bankRefused;            // the whole bank has no entries
  std::vector<uint32_t> dead;  // otherwise: entries that give null (the others still read)
};

TEST_F(BankReadTest, DamagedBanksAreRefusedWithoutReadingOutside) {
  // Records sit at 16 + 16 × index; within one, +4 is the unpacked size, +8 the stored size and
  // +12 the flags.
  const uint32_t entry0 = 16, entry1 = 32, entry3 = 64, entry4 = 80;
  // Reads back a field that Put32 wrote, so cases can aim at an entry's actual data and sizes.
  auto offsetOf = [](const std::vector<uint8_t>& b, uint32_t record) {
    uint32_t v;
    std::memcpy(&v, b.data() + record, 4);
    return v;
  };
  // The first six cases break the header; the rest break one entry, through its record or, via
  // offsetOf, its packed block, picture or list fields. For the wrapping count, 16 × 0xFFFFFFFF is
  // 0xFFFFFFF0 in 32 bits and adding 16 gives 0, so the index size wraps to nothing.
  const std::vector<Damage> cases = {
      {"empty file", [](auto& b) { b.clear(); }, true, {}},
      {"shorter than the header", [](auto& b) { b.resize(12); }, true, {}},
      {"wrong tag", [](auto& b) { b[2] = '3'; }, true, {}},
      {"truncated: total size beyond the end", [](auto& b) { b.resize(b.size() - 8); }, true, {}},
      {"count beyond the file", [](auto& b) { Put32(b, 4, 0x10000000); }, true, {}},
      {"count whose index wraps", [](auto& b) { Put32(b, 4, 0xFFFFFFFFu); }, true, {}},
      {"directory offset outside the file", [&](auto& b) { Put32(b, entry0, 0xFFFFFFF0u); }, false, {0}},
      {"directory offset inside the index", [&](auto& b) { Put32(b, entry3, 20); }, false, {3}},
      {"stored size running past the end",
       [&](auto& b) { Put32(b, entry3 + 8, static_cast<uint32_t>(b.size())); },
       false,
       {3}},
      {"packed bit on plain data", [&](auto& b) { Put32(b, entry3 + 12, 0x81); }, false, {3}},
      {"unpacked size that lies",
       [&](auto& b) { Put32(b, entry1 + 4, offsetOf(b, entry1 + 4) + 4); },
       false,
       {1}},
      {"packed block's own sizes lie",
       [&](auto& b) { Put32(b, offsetOf(b, entry1) + 4, offsetOf(b, entry1 + 4) * 2); },
       false,
       {1}},
      {"packed block longer than its entry",
       [&](auto& b) { Put32(b, offsetOf(b, entry1) + 8, offsetOf(b, entry1 + 8) + 16); },
       false,
       {1}},
      {"picture size field beyond its entry",
       [&](auto& b) { Put32(b, offsetOf(b, entry0) + 4, 4096); },
       false,
       {0}},
      {"picture pixels beyond its size",
       [&](auto& b) { Put32(b, offsetOf(b, entry0) + 12, 3000); },
       false,
       {0}},
      {"list frame offset outside the list",
       [&](auto& b) { Put32(b, offsetOf(b, entry4) + 36, 0x7FFFFFFF); },
       false,
       {4}},
      {"list frame count beyond the list",
       [&](auto& b) { Put32(b, offsetOf(b, entry4) + 8, 1000); },
       false,
       {4}},
      {"huge unpacked size", [&](auto& b) { Put32(b, entry1 + 4, 0xFFFFFFF0u); }, false, {1}},
  };
  // Each case rebuilds the bank from scratch, so no damage carries over into the next.
  for (const Damage& damage : cases) {
    SCOPED_TRACE(damage.what);
    std::vector<uint8_t> bytes = Standard().Bytes();
    damage.apply(bytes);
    cBANKREAD bank(Write(bytes).c_str());
    if (damage.bankRefused) {
      // A refused bank behaves like a missing file: no entries, and even entry 0 gives null.
      EXPECT_EQ(bank.Count, 0u);
      EXPECT_EQ(bank.GetEntry(0, kBankCache, PT_NULL), nullptr);
      continue;
    }
    ASSERT_EQ(bank.Count, 6u);
    for (uint32_t i = 0; i < 6; ++i) {
      // Entry 2 is empty and gives null in every case.
      if (i == 2) continue;
      const bool dead = std::find(damage.dead.begin(), damage.dead.end(), i) != damage.dead.end();
      // Caching with a conversion runs the unpack, cache and convert paths together; only the
      // listed entries may fail.
      void* block = bank.GetEntry(i, kBankCache, PT_RGB_555);
      EXPECT_EQ(block == nullptr, dead) << "entry " << i;
    }
  }
}

// A path that does not exist behaves like a refused bank.
TEST_F(BankReadTest, MissingFileGivesABankWithoutEntries) {
  cBANKREAD bank(Path("NONE.QRX").c_str());
  EXPECT_EQ(bank.Count, 0u);
  EXPECT_EQ(bank.GetEntry(0, 0, PT_NULL), nullptr);
}

}  // namespace
}  // namespace engine
