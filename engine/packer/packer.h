// Packed blocks: the "QP_" tagged block format with its LZ/Huffman ('2') and byte-run ('3') methods.
#pragma once

#include <cstdint>

namespace engine {

constexpr uint32_t kPackTag = 0x5F5051;  // "QP_"
constexpr uint32_t kPackHeaderSize = 12;

#pragma pack(push, 1)
struct sPackHeader {
  uint8_t tag[3];
  uint8_t method;
  uint32_t unpackedSize;
  uint32_t storedSize;  // the whole block, header included
};
#pragma pack(pop)
static_assert(sizeof(sPackHeader) == kPackHeaderSize);

// Size of the block last returned by a packer, or the unpacked size of the last tagged block unpacked.
extern uint32_t gPackLastSize;

// True when the first three of size bytes are the tag.
bool IsPackedBlock(const void* block, uint32_t size);

// Unpacks a tagged block of blockSize bytes into destination (which must hold the unpacked size) or into a
// new heap block (engine/heap_block.h). An untagged block is returned as it is. Null when memory runs out
// or the block is damaged (sizes that lie, tokens that run past either buffer).
void* UnpackBlock(const void* block, uint32_t blockSize, void* destination = nullptr);

// New heap blocks holding data packed with method '2' or '3' (or stored); null when memory runs out (for
// PackBlock also for data of 2 GiB or more, beyond what its match search indexes).
void* PackBlock(const void* data, uint32_t size);
void* PackBlockRle(const void* data, uint32_t size);

// Converts a heap block in place: mode 0 unpacks, 1 packs with '2', 2 packs with '3'. Returns the new size,
// 0 on failure.
uint32_t SetBlockPacking(void** block, int mode);

}  // namespace engine
