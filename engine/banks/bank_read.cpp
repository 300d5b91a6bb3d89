// The picture bank reader: a read-only mapped bank, entries unpacked, converted and cached on request.
#include "engine/banks/bank_read.h"

#include <cstring>

#include "engine/display/display.h"
#include "engine/files/file.h"
#include "engine/base/heap_block.h"
#include "engine/packer/packer.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"

namespace engine {

// The first word is read with memcpy, so a block of any alignment can be tagged; a null block or
// one under 4 bytes gives tag 0.
uint32_t BlockTag(const void* block, uint32_t size) {
  if (!block || size < 4) return 0;
  uint32_t word;
  std::memcpy(&word, block, 4);
  return word & kTagMask;
}

namespace {

// Calls visit with each frame of a picture list in block whose header lies inside it; false when a frame
// offset or the offset table runs outside.
template <typename Visit>
bool ForEachListFrame(uint8_t* bytes, uint32_t size, Visit visit) {
  uint32_t count;
  std::memcpy(&count, bytes + offsetof(cPICLINK, FrameCount), 4);
  // Computed in 64 bits: a count of 0x40000000 would wrap to 0 in 32-bit arithmetic (times 4) and
  // pass the check.
  if (uint64_t{count} * 4 + kPicLinkHeaderSize > size) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t offset;
    std::memcpy(&offset, bytes + kPicLinkHeaderSize + size_t{i} * 4, 4);
    // Testing offset > size first keeps size - offset from wrapping below zero.
    if (offset > size || size - offset < kPicHeaderSize) return false;
    visit(reinterpret_cast<cPICDATA*>(bytes + offset));
  }
  return true;
}

}  // namespace

// Blocks with other tags, or too short for their header, are left alone and count as valid.
bool ClearEntryCaches(void* block, uint32_t size) {
  const uint32_t tag = BlockTag(block, size);
  auto* bytes = static_cast<uint8_t*>(block);
  if (tag == kPicTag && size >= kPicHeaderSize) {
    std::memset(bytes + offsetof(cPICDATA, UnpackCache), 0, 4);
  } else if (tag == kPicLinkTag && size >= kPicLinkHeaderSize) {
    // False only for a list whose offset table or frame offsets run outside the block.
    return ForEachListFrame(bytes, size, [](cPICDATA* frame) { frame->UnpackCache = 0; });
  }
  return true;
}

// The size comes from BlockSize, so block must come from BlockAlloc (as every entry LoadEntry
// returns does).
void FreeBankEntry(void* block) {
  const uint32_t size = BlockSize(block);
  const uint32_t tag = BlockTag(block, size);
  if (tag == kPicTag && size >= kPicHeaderSize) {
    FreeUnpackCache(static_cast<cPICDATA*>(block));
  } else if (tag == kPicLinkTag && size >= kPicLinkHeaderSize) {
    // The result is not looked at; frames before the first bad offset still have their caches
    // freed.
    ForEachListFrame(static_cast<uint8_t*>(block), size, FreeUnpackCache);
  }
  BlockFree(block);
}

cBANKREAD::cBANKREAD(const char* name) {
  File = new cFILE(name, kFileReadOnly | kFileOpenExisting | kFileSequential);
  const int64_t size = File->GetSize();
  // Sizes above UINT32_MAX are refused because the mapped size is kept in a 32-bit member.
  if (!File->IsOpen() || size < kBankHeaderSize || size > UINT32_MAX) return;
  const auto* view = static_cast<const uint8_t*>(File->Map(0));
  if (!view) return;
  sQrxSysHand header;
  std::memcpy(&header, view, sizeof(header));
  // 64-bit, since a count of 0x10000000 entries of 16 bytes would wrap a 32-bit sum.
  const uint64_t indexEnd = kBankHeaderSize + uint64_t{header.Count} * kBankEntrySize;
  // TotalSize has to lie between the end of the directory and the end of the file.
  if (header.TitleChar != kBankTitle || indexEnd > uint64_t(size) || header.TotalSize > uint64_t(size) ||
      header.TotalSize < indexEnd) {
    File->Unmap();
    return;
  }
  // One cache slot per entry, zeroed so that null means not cached. Count is at most about 2^28
  // for a file within 4 GB, so the byte count stays within 32 bits.
  MemCachePtr = static_cast<void**>(BlockAllocZero(header.Count * sizeof(void*)));
  if (!MemCachePtr) {
    File->Unmap();
    return;
  }
  // The members are set only after every check passes; on any earlier return Count stays 0 and
  // every index is refused.
  MappingPtr = view;
  mMapSize = static_cast<uint32_t>(size);
  Count = header.Count;
}

// Only cached entries are freed here; uncached blocks handed out by GetEntry belong to the caller.
cBANKREAD::~cBANKREAD() {
  for (uint32_t i = 0; i < Count; ++i) {
    if (MemCachePtr[i]) FreeBankEntry(MemCachePtr[i]);
  }
  BlockFree(MemCachePtr);
  delete File;
}

void* cBANKREAD::LoadEntry(uint32_t index, uint32_t flags) {
  sBankEntry entry;
  // The caller has checked index against Count, and the constructor checked that the whole
  // directory lies inside the file.
  std::memcpy(&entry, MappingPtr + kBankHeaderSize + size_t{index} * kBankEntrySize, sizeof(entry));
  const uint64_t dataStart = kBankHeaderSize + uint64_t{Count} * kBankEntrySize;
  // Offset 0 marks an empty entry; data must start after the directory, and its end is summed in
  // 64 bits before comparing with the mapped size.
  if (entry.Offset == 0 || entry.StoredSize == 0 || entry.Offset < dataStart ||
      uint64_t{entry.Offset} + entry.StoredSize > mMapSize || entry.UnpackedSize > kBankMaxEntrySize) {
    return nullptr;
  }
  const uint8_t* stored = MappingPtr + entry.Offset;
  const bool packed = entry.Flags & kBankPacked;
  // Unpacking is asked only of packed entries; a plain entry is always copied.
  if (!packed) flags &= ~kBankUnpack;
  void* block = nullptr;
  uint32_t size = entry.StoredSize;
  if (flags & kBankUnpack) {
    sPackHeader pack;
    if (!IsPackedBlock(stored, entry.StoredSize) || entry.StoredSize < kPackHeaderSize) return nullptr;
    std::memcpy(&pack, stored, sizeof(pack));
    // The packer header has to agree with the directory record, and its stored size cannot exceed
    // the bytes the entry holds.
    if (pack.unpackedSize != entry.UnpackedSize || pack.storedSize > entry.StoredSize) return nullptr;
    size = entry.UnpackedSize;
    block = BlockAlloc(size);
    if (!block) return nullptr;
    if (!UnpackBlock(stored, pack.storedSize, block)) {
      BlockFree(block);
      return nullptr;
    }
  } else {
    // Without kBankUnpack a packed entry comes back still packed, byte for byte.
    block = BlockAlloc(size);
    if (!block) return nullptr;
    std::memcpy(block, stored, size);
  }
  const uint32_t tag = BlockTag(block, size);
  // Only plain pictures and picture lists are cleared and checked; a block still packed is
  // returned unchecked.
  const bool plain = !IsPackedBlock(block, size);
  if (plain && (tag == kPicTag || tag == kPicLinkTag)) {
    // The cache fields hold run-time handles; what the file has in them means nothing.
    const bool valid = ClearEntryCaches(block, size) &&
                       (tag == kPicTag ? CheckPicData(block, size) : CheckPicLink(block, size));
    if (!valid) {
      BlockFree(block);
      return nullptr;
    }
  }
  return block;
}

uint32_t DisplayPixelType() {
  // Evaluated anew at each GetEntry call that takes the default.
  return gDisplayObj ? gDisplayObj->PixelType : PT_NULL;
}

void* cBANKREAD::GetEntry(uint32_t index, uint32_t flags, uint32_t displayPixelType) {
  if (index >= Count) return nullptr;
  // Caching forces unpacking, so the cache holds only unpacked blocks. A cache hit is returned as
  // it stands, without converting again to the given pixel type.
  if (flags & kBankCache) {
    flags |= kBankUnpack;
    if (MemCachePtr[index]) return MemCachePtr[index];
  }
  void* block = LoadEntry(index, flags);
  if (!block) return nullptr;
  if (flags & kBankConvert) {
    const uint32_t size = BlockSize(block);
    // A packed block is given tag 0 so that it is never converted.
    const uint32_t tag = IsPackedBlock(block, size) ? 0 : BlockTag(block, size);
    if (tag == kPicTag) static_cast<cPICDATA*>(block)->SetPixelFormat(displayPixelType, nullptr);
    if (tag == kPicLinkTag) static_cast<cPICLINK*>(block)->SetPixelFormat(displayPixelType, nullptr);
  }
  // A cached block is owned by the bank and freed by its destructor; an uncached one is the
  // caller's to free with FreeBankEntry.
  if (flags & kBankCache) MemCachePtr[index] = block;
  return block;
}

}  // namespace engine
