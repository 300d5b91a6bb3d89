// Packed-block state and the calls shared by both methods: gPackLastSize, the stored form, SetBlockPacking.
#include "engine/packer/packer.h"

#include "engine/base/heap_block.h"
#include "engine/packer/packer_format.h"

namespace engine {

uint32_t gPackLastSize = 0;

namespace packer_format {

// The stored form carries the unpacked size and the whole block size in its header, so 10 bytes of
// data give a 22-byte block whose header holds 10 and 22.
void* MakeStoredBlock(const void* data, uint32_t size, uint8_t method) {
  if (size > kMaxPackSize) return nullptr;
  auto* block = static_cast<uint8_t*>(BlockAlloc(size + kPackHeaderSize));
  if (!block) return nullptr;
  WriteHeader(block, method, size, size + kPackHeaderSize);
  if (size) std::memcpy(block + kPackHeaderSize, data, size);
  gPackLastSize = size + kPackHeaderSize;
  return block;
}

// Offset 8 is the header's storedSize field. Ownership of block passes here: on a failed shrink it
// is freed, so the caller must not touch it afterwards.
void* FinishPackedBlock(uint8_t* block, uint32_t storedSize) {
  Store32(block + 8, storedSize);
  void* shrunk = BlockRealloc(block, storedSize);
  if (!shrunk) {
    BlockFree(block);
    return nullptr;
  }
  gPackLastSize = storedSize;
  return shrunk;
}

}  // namespace packer_format

// On any failure *block is left as it was, and a mode outside 0 to 2 changes nothing.
uint32_t SetBlockPacking(void** block, int mode) {
  if (!block || !*block) return 0;
  const uint32_t size = BlockSize(*block);
  if (size == 0) return 0;
  if (mode < 0 || mode > 2) return size;
  const bool tagged = IsPackedBlock(*block, size);
  if (mode == 0) {
    if (!tagged) return size;
    void* unpacked = UnpackBlock(*block, size, nullptr);
    if (!unpacked) return 0;
    BlockFree(*block);
    *block = unpacked;
    return BlockSize(unpacked);
  }
  const uint8_t wanted = mode == 1 ? packer_format::kMethodLz : packer_format::kMethodRle;
  // Byte 3 is the header's method byte, so a block already packed with the wanted method is kept.
  if (tagged && size >= 4 && static_cast<const uint8_t*>(*block)[3] == wanted) return size;
  void* data = *block;
  uint32_t dataSize = size;
  // A block packed with the other method is unpacked first, then repacked; that temporary copy is
  // freed below whether or not packing succeeds.
  if (tagged) {
    data = UnpackBlock(*block, size, nullptr);
    if (!data) return 0;
    dataSize = BlockSize(data);
  }
  void* packed = mode == 1 ? PackBlock(data, dataSize) : PackBlockRle(data, dataSize);
  if (data != *block) BlockFree(data);
  if (!packed) return 0;
  BlockFree(*block);
  *block = packed;
  return BlockSize(packed);
}

}  // namespace engine
