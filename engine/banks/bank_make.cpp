// The bank maker's entries: opening a bank, setting, inserting, packing and naming entries, and the layout.
#include "engine/banks/bank_make.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/files/file.h"
#include "engine/files/file_sup.h"
#include "engine/base/heap_block.h"
#include "engine/packer/packer.h"
#include "engine/files/path_extension.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/sound/sound_block.h"

namespace engine {

namespace {

// Counts only spaces and tabs as blanks; SetText trims names and remarks with it and turns a
// name's inner blanks into underscores.
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

cBANKMAKE::cBANKMAKE(const char* name, uint32_t openFlags) {
  if (!name) return;
  // A name ending in ".QR_" (compared without case) marks the work bank. Its side files then use
  // the underscore extensions, and the keep-old flags below are never set for it.
  const bool workBank = strcasecmp(PathExtension(name), ".QR_") == 0;
  if (workBank) Flags |= kBankWorkBank;
  const bool existed = FileExists(name);
  // With keep-old, Save later moves the previous bank and each side file to their underscore names
  // before writing new ones. This applies only when the file already existed and this is not
  // itself a work bank.
  if (existed && !workBank && (openFlags & kBankMakeKeepOld))
    Flags |= kBankKeepBank | kBankKeepRemarks | kBankKeepHeader | kBankKeepListing;
  FileHand = new cFILE(name, kFileSequential);
  // If the file cannot be opened, Count stays -1, and every editing method and Save then return at
  // once.
  if (!FileHand->IsOpen()) return;

  // The length includes the terminating zero, so the copy is a whole C string.
  const size_t length = std::strlen(name) + 1;
  FileName = static_cast<char*>(BlockAlloc(static_cast<uint32_t>(length)));
  if (!FileName) return;
  std::memcpy(FileName, name, length);
  const int64_t fileSize = FileHand->GetSize();
  sQrxSysHand header = {};
  const bool readHeader = FileHand->Read(&header, sizeof(header)) == sizeof(header);
  // A header whose index runs past the file's end is taken as no bank at all.
  const bool valid = existed && readHeader && header.TitleChar == kBankTitle &&
                     kBankHeaderSize + uint64_t{header.Count} * kBankEntrySize <= uint64_t(fileSize);
  // An invalid or unreadable header gives an empty bank, not a failure.
  uint32_t count = valid ? header.Count : 0;
  if ((openFlags & kBankMakeEmpty) || !valid) {
    // Starting empty over a file that had entries marks data and index as changed, so Save
    // truncates the file and writes an empty index.
    if ((openFlags & kBankMakeEmpty) && readHeader && header.Count)
      Flags |= kBankDataChanged | kBankIndexChanged;
    // A new file gets its header written even when no entry is ever set.
    if (!existed) Flags |= kBankIndexChanged;
    count = 0;
  }
  // TotalSize starts as the header plus count index records; Relayout recomputes it.
  Header = {kBankTitle, count, kBankHeaderSize + count * kBankEntrySize, 0};

  // Rounds capacity up to the next multiple of 16 strictly above count, so there is room for at
  // least one insert: count 0 gives 16, 15 gives 16, 16 gives 32, 30 gives 32.
  Capacity = (count + 16) & ~15u;
  // Both arrays start zeroed, so unused slots are kEntryEmpty with null data, name and remark.
  QrxHand = static_cast<sBankEntry*>(BlockAllocZero(Capacity * kBankEntrySize));
  QrxSet = static_cast<sBankWork*>(BlockAllocZero(static_cast<uint32_t>(Capacity * sizeof(sBankWork))));
  if (!QrxHand || !QrxSet) return;
  // A short index read returns with Count still -1.
  if (count && FileHand->Read(QrxHand, count * kBankEntrySize) != int64_t{count} * kBankEntrySize) return;
  for (uint32_t i = 0; i < count; ++i) {
    sBankEntry& entry = QrxHand[i];
    // Entries whose data lies outside the file cannot be read back; they are taken as empty.
    if (entry.Offset == 0 || entry.StoredSize == 0 ||
        uint64_t{entry.Offset} + entry.StoredSize > uint64_t(fileSize)) {
      entry = {};
      continue;
    }
    // Only entries whose data lies in the file get an offset and kEntryInFile; cleared entries
    // keep the zeroed kEntryEmpty state.
    QrxSet[i].Offset = entry.Offset;
    QrxSet[i].State = kEntryInFile;
  }
  // Count is set only after the index is read, so every earlier return leaves the maker unusable.
  Count = static_cast<int32_t>(count);
  // Side files are read after Count is set because SetName and SetRemark reject any index not
  // below Count. Names for indices past the bank are therefore dropped.
  ReadSideFiles();
}

cBANKMAKE::~cBANKMAKE() {
  // Saves before freeing anything, so pending data, index and side-file changes are written. When
  // Count is -1, Save and the loop both do nothing.
  Save();
  for (int32_t i = 0; i < Count; ++i) {
    FreeData(static_cast<uint32_t>(i));
    BlockFree(QrxSet[i].Name);
    BlockFree(QrxSet[i].Remark);
  }
  BlockFree(QrxHand);
  BlockFree(QrxSet);
  BlockFree(FileName);
  delete FileHand;
}

// Reads size bytes at offset into a new heap block that the caller owns. Returns null when there
// is no file, or when the seek or read comes up short; any partial block is freed.
void* cBANKMAKE::ReadStored(cFILE* file, uint32_t offset, uint32_t size) {
  void* block = BlockAlloc(size);
  if (!block) return nullptr;
  if (!file || file->Seek(offset, SEEK_SET) != offset || file->Read(block, size) != size) {
    BlockFree(block);
    return nullptr;
  }
  return block;
}

void cBANKMAKE::FreeData(uint32_t index) {
  if (!QrxSet[index].Data) return;
  FreeBankEntry(QrxSet[index].Data);
  // Clearing the pointer makes a second FreeData on the same index do nothing.
  QrxSet[index].Data = nullptr;
}

// Loads the data on first use and keeps it as kEntryInMemory, so later calls return the same
// block. Empty entries return null.
void* cBANKMAKE::GetEntry(uint32_t index) {
  if (Count < 0 || index >= static_cast<uint32_t>(Count)) return nullptr;
  sBankWork& work = QrxSet[index];
  if (work.State == kEntryInFile) {
    void* data = ReadStored(FileHand, work.Offset, QrxHand[index].StoredSize);
    if (!data) return nullptr;
    // Packed data is returned exactly as stored; only plain data has its caches cleared.
    if (!(QrxHand[index].Flags & kBankPacked)) ClearEntryCaches(data, QrxHand[index].StoredSize);
    work.Data = data;
    work.State = kEntryInMemory;
  }
  return work.State == kEntryInMemory ? work.Data : nullptr;
}

uint32_t cBANKMAKE::SetEntry(uint32_t index, const void* data, uint32_t size, uint32_t kind, uint32_t flags) {
  if (Count < 0 || !data) return 0;
  // A size of 0 takes the heap block's own size, which is why the data must then be a heap block.
  const uint32_t available = size ? size : BlockSize(data);
  const bool packedInput = IsPackedBlock(data, available) && available >= kPackHeaderSize;
  sPackHeader pack = {};
  if (packedInput) std::memcpy(&pack, data, sizeof(pack));
  // A packed block is looked at (and, unless taken as it is, stored) in its unpacked form.
  void* unpacked = packedInput ? UnpackBlock(data, std::min(available, pack.storedSize)) : nullptr;
  if (packedInput && !unpacked) return 0;
  const void* plain = packedInput ? unpacked : data;
  const uint32_t plainSize = packedInput ? BlockSize(unpacked) : available;
  const uint32_t tag = BlockTag(plain, plainSize);
  if (kind == 0) {
    kind = tag == kPicTag          ? kBankKindPicture
           : tag == kPicLinkTag    ? kBankKindPicLink
           : tag == kBankFontTag   ? kBankKindFont
           : tag == kSoundBlockTag ? kBankKindSound
                                   : kBankKindData;
  }
  // Finding the size with none given: packed input takes the pack header's stored size. A picture,
  // picture link, font or sound takes the 32-bit length at byte 4, capped at the block size; for
  // example, a 4096-byte block whose word says 3000 gives 3000. Anything else takes its whole
  // size.
  if (size == 0) {
    const bool sized = kind == kBankKindPicture || kind == kBankKindPicLink || kind == kBankKindFont ||
                       kind == kBankKindSound;
    if (packedInput) {
      size = pack.storedSize;
    } else if (sized && plainSize >= 8) {
      std::memcpy(&size, static_cast<const uint8_t*>(plain) + 4, 4);
      size = std::min(size, plainSize);
    } else {
      size = plainSize;
    }
  }
  if (size == 0) {
    BlockFree(unpacked);
    return 0;
  }

  void* stored = nullptr;
  uint32_t storedSize = 0, unpackedSize = 0;
  bool packed = false;
  // A block packed with method '2' and given whole is stored byte for byte. Any other packed input
  // is stored unpacked, and is packed again only if kBankEntryPack asks.
  if (packedInput && pack.method == '2' && size == pack.storedSize) {
    stored = BlockAlloc(size);
    if (stored) std::memcpy(stored, data, size);
    storedSize = size;
    unpackedSize = pack.unpackedSize;
    packed = true;
  } else {
    // For packed input, size was the packed length, so the copy takes the full unpacked size
    // instead.
    const uint32_t takeSize = packedInput ? plainSize : size;
    void* copy = BlockAlloc(takeSize);
    if (copy) {
      std::memcpy(copy, plain, takeSize);
      ClearEntryCaches(copy, takeSize);  // pictures and picture lists carry no cached data
    }
    stored = copy;
    storedSize = unpackedSize = takeSize;
    if (copy && (flags & kBankEntryPack)) {
      void* packedCopy = PackBlock(copy, takeSize);
      // The packed form is kept only when it is strictly smaller: a 1000-byte copy that packs to
      // 1000 bytes stays plain.
      if (packedCopy && BlockSize(packedCopy) < takeSize) {
        BlockFree(copy);
        stored = packedCopy;
        storedSize = BlockSize(packedCopy);
        packed = true;
      } else {
        BlockFree(packedCopy);
      }
    }
  }
  BlockFree(unpacked);
  if (!stored) return 0;

  // An index at or past Count appends, because InsertEntry clamps it. The insert flag shifts the
  // entries after it up by one. If Count did not grow, the insert failed and the copy is freed.
  if (index >= static_cast<uint32_t>(Count) || (flags & kBankEntryInsert)) {
    const uint32_t before = static_cast<uint32_t>(Count);
    index = InsertEntry(index);
    if (static_cast<uint32_t>(Count) == before) {
      BlockFree(stored);
      return 0;
    }
  }
  // The slot's old data is released before the new copy replaces it; the name and remark stay.
  FreeData(index);
  QrxHand[index].UnpackedSize = unpackedSize;
  QrxHand[index].StoredSize = storedSize;
  QrxHand[index].Flags = kind | (packed ? kBankPacked : 0);
  QrxSet[index].State = kEntryInMemory;
  QrxSet[index].Data = stored;
  QrxSet[index].Marks |= kMarkData | kMarkIndex;
  Flags |= kBankDataChanged | kBankIndexChanged;
  // Relayout gives the new data its place in the file layout and updates the header's count and
  // total size.
  Relayout();
  return 1;
}

// Copies at most 259 characters, trimmed of blanks at both ends; e.g. "  my pic " becomes the name
// "my_pic". Null text clears the slot. Text that is all blanks returns 0 and keeps the old text.
uint32_t cBANKMAKE::SetText(uint32_t index, const char* text, bool name) {
  if (Count < 0 || index >= static_cast<uint32_t>(Count)) return 0;
  char*& slot = name ? QrxSet[index].Name : QrxSet[index].Remark;
  char* copy = nullptr;
  if (text) {
    char buffer[kBankTextMax];
    std::strncpy(buffer, text, kBankTextMax - 1);
    buffer[kBankTextMax - 1] = 0;
    char* start = buffer;
    while (IsBlank(*start)) ++start;
    size_t length = std::strlen(start);
    while (length && IsBlank(start[length - 1])) --length;
    if (length == 0) return 0;
    if (name) std::replace_if(start, start + length, IsBlank, '_');
    copy = static_cast<char*>(BlockAlloc(static_cast<uint32_t>(length + 1)));
    if (!copy) return 0;
    std::memcpy(copy, start, length);
    copy[length] = 0;
  }
  BlockFree(slot);
  slot = copy;
  QrxSet[index].Marks |= name ? kMarkName : kMarkRemark;
  // These flags make Save rewrite the header and listing, or the remarks file.
  Flags |= name ? kBankNamesChanged : kBankRemarksChanged;
  return 1;
}

uint32_t cBANKMAKE::SetName(uint32_t index, const char* name) {
  return SetText(index, name, true);
}

uint32_t cBANKMAKE::SetRemark(uint32_t index, const char* remark) {
  return SetText(index, remark, false);
}

uint32_t cBANKMAKE::SetEntryMode(uint32_t index, int32_t flagsWord, int32_t pack) {
  if (Count < 0 || index >= static_cast<uint32_t>(Count)) return 0;
  sBankEntry& entry = QrxHand[index];
  if (flagsWord != -1 && static_cast<uint32_t>(flagsWord) != entry.Flags) {
    entry.Flags = static_cast<uint32_t>(flagsWord);
    QrxSet[index].Marks |= kMarkIndex;
    Flags |= kBankIndexChanged;
  }
  // Compares against the flags word after any replacement above. Nothing more is done when pack is
  // -1 or the packed bit already matches the request.
  if (pack == -1 || (pack == 1) == ((entry.Flags & kBankPacked) != 0)) return 1;
  // Loads the data from the file first, so the conversion works on a block in memory.
  if (!GetEntry(index)) return 0;
  void* data = QrxSet[index].Data;
  if (!SetBlockPacking(&data, pack == 1 ? 1 : 0)) return 0;
  QrxSet[index].Data = data;
  // Packing takes both sizes from the new pack header. Unpacking sets both sizes to the block size
  // and clears caches, as SetEntry does for plain data.
  if (pack == 1) {
    sPackHeader header;
    std::memcpy(&header, data, sizeof(header));
    entry.UnpackedSize = header.unpackedSize;
    entry.StoredSize = header.storedSize;
    entry.Flags |= kBankPacked;
  } else {
    entry.StoredSize = entry.UnpackedSize = BlockSize(data);
    entry.Flags &= ~kBankPacked;
    ClearEntryCaches(data, entry.StoredSize);
  }
  QrxSet[index].Marks |= kMarkData | kMarkIndex;
  Flags |= kBankDataChanged | kBankIndexChanged;
  Relayout();
  return 1;
}

uint32_t cBANKMAKE::InsertEntry(uint32_t index) {
  if (Count < 0) return 0;
  const auto count = static_cast<uint32_t>(Count);
  // Clamping makes any index past the end an append.
  index = std::min(index, count);
  if (count == Capacity) {
    const uint32_t capacity = Capacity + 16;
    auto* hand = static_cast<sBankEntry*>(BlockRealloc(QrxHand, capacity * kBankEntrySize));
    // If either reallocation fails, the index comes back with Count unchanged, which is how
    // SetEntry detects the failure.
    if (!hand) return index;
    QrxHand = hand;
    auto* set =
        static_cast<sBankWork*>(BlockRealloc(QrxSet, static_cast<uint32_t>(capacity * sizeof(sBankWork))));
    if (!set) return index;
    QrxSet = set;
    std::memset(QrxHand + Capacity, 0, 16 * kBankEntrySize);
    std::memset(QrxSet + Capacity, 0, 16 * sizeof(sBankWork));
    Capacity = capacity;
  }
  // Moves the records from index onward up one place to open the slot; when appending, count -
  // index is 0.
  std::memmove(QrxHand + index + 1, QrxHand + index, (count - index) * kBankEntrySize);
  std::memmove(QrxSet + index + 1, QrxSet + index, (count - index) * sizeof(sBankWork));
  QrxHand[index] = {};
  QrxSet[index] = {};
  // The empty entry's index record takes the place of another's in the file, so it is written too.
  QrxSet[index].Marks = kMarkIndex;
  Flags |= kBankIndexChanged;
  ++Count;
  return index;
}

void cBANKMAKE::Relayout() {
  if (Count < 0) return;
  const auto count = static_cast<uint32_t>(Count);
  // Entry data starts (count + 1) entry records into the file and is laid out back to back in
  // index order.
  uint32_t next = (count + 1) * kBankEntrySize;
  for (uint32_t i = 0; i < count; ++i) {
    sBankWork& work = QrxSet[i];
    // Empty entries take no space and never keep a data mark.
    if (work.State == kEntryEmpty) {
      work.Marks &= ~kMarkData;
      continue;
    }
    // An entry whose place changed gets both marks. An in-file entry that stays put loses its data
    // mark, since its bytes are already there.
    if (work.Offset != next) {
      QrxHand[i].Offset = next;
      work.Marks |= kMarkData | kMarkIndex;
      Flags |= kBankDataChanged | kBankIndexChanged;
    } else if (work.State == kEntryInFile) {
      work.Marks &= ~kMarkData;
    }
    // Each entry's space is rounded up to 4 bytes: a stored size of 10 takes 12.
    next += (QrxHand[i].StoredSize + 3) & ~3u;
  }
  Header.Count = count;
  // TotalSize ends at the padded end of the last non-empty entry; SaveData cuts the file to this
  // length.
  Header.TotalSize = next;
}

char* cBANKMAKE::SidePath(const char* extension) const {
  char* path = GetPathBuffer();
  std::snprintf(path, kMaxPath, "%s%s", PathWithoutExtension(FileName).c_str(), extension);
  return path;
}

}  // namespace engine
