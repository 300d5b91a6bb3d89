// Picture banks (".QRX"): the file layout and the reader that hands out entries by number.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class cFILE;

constexpr uint32_t kBankTitle = 0x00325251;  // "QR2\0"
constexpr uint32_t kBankHeaderSize = 16;
constexpr uint32_t kBankEntrySize = 16;

// Entry kinds (low 7 bits of the flags word) and the packed bit.
constexpr uint32_t kBankKindData = 1;
constexpr uint32_t kBankKindPicture = 2;
constexpr uint32_t kBankKindPicLink = 3;
constexpr uint32_t kBankKindFont = 5;
constexpr uint32_t kBankKindSound = 6;
constexpr uint32_t kBankKindMask = 0x7F;
constexpr uint32_t kBankPacked = 0x80;

constexpr uint32_t kBankFontTag = 0x44460000;  // bitmap fonts, in the high half of their first word

// cBANKREAD::GetEntry flags.
constexpr uint32_t kBankUnpack = 1;
constexpr uint32_t kBankConvert = 2;
constexpr uint32_t kBankCache = 4;

// An entry is never larger than this; a bigger size in a directory is taken as damage.
constexpr uint32_t kBankMaxEntrySize = 256u << 20;

#pragma pack(push, 1)
struct sQrxSysHand {
  uint32_t TitleChar;
  uint32_t Count;
  uint32_t TotalSize;
  uint32_t Reserved;
};
struct sBankEntry {
  uint32_t Offset;  // from the start of the file; 0 for an empty entry
  uint32_t UnpackedSize;
  uint32_t StoredSize;
  uint32_t Flags;
};
#pragma pack(pop)
static_assert(sizeof(sQrxSysHand) == kBankHeaderSize && offsetof(sQrxSysHand, TotalSize) == 8);
static_assert(sizeof(sBankEntry) == kBankEntrySize && offsetof(sBankEntry, StoredSize) == 8);

// The tag in the high half of a block's first word (0 for blocks under 4 bytes).
uint32_t BlockTag(const void* block, uint32_t size);

// The pixel format of the current display; none when there is no display.
uint32_t DisplayPixelType();

class cBANKREAD {
 public:
  // Maps the bank read-only. A file that cannot be opened or mapped, is shorter than its header, lacks the
  // "QR2" title, or whose directory or total size runs past its end gives a bank without entries.
  explicit cBANKREAD(const char* name);
  ~cBANKREAD();
  cBANKREAD(const cBANKREAD&) = delete;
  cBANKREAD& operator=(const cBANKREAD&) = delete;

  // Entry index as a heap block (see the flags above); null for an index not below the count, an empty
  // entry, an entry whose data lies outside the file or does not match its directory record, a damaged
  // picture or picture list, or when memory runs out. Flag kBankConvert converts pictures and picture lists
  // to displayPixelType, which is the display's pixel format unless given.
  void* GetEntry(uint32_t index, uint32_t flags, uint32_t displayPixelType = DisplayPixelType());

  uint32_t Count = 0;
  cFILE* File = nullptr;
  const uint8_t* MappingPtr = nullptr;
  void** MemCachePtr = nullptr;

 private:
  void* LoadEntry(uint32_t index, uint32_t flags);

  uint32_t mMapSize = 0;
};

// Frees an entry block with the unpacked copies a picture or picture list made of its data.
void FreeBankEntry(void* block);

// Clears the run-time cache fields of a picture or of each frame of a picture list held in block; false
// when a picture list's frame offsets lie outside it.
bool ClearEntryCaches(void* block, uint32_t size);

}  // namespace engine
