// Heap blocks that know their size, as the engine's block functions expect of the system heap.
#pragma once

#include <cstdint>

namespace engine {

// A block of size bytes (may be 0); null when memory runs out. Freed with BlockFree.
void* BlockAlloc(uint32_t size);
// A zeroed block.
void* BlockAllocZero(uint32_t size);
// Resizes a block (null makes a new one); null when memory runs out, the old block then stays.
void* BlockRealloc(void* block, uint32_t size);
void BlockFree(void* block);
// The size asked for when the block was made or last resized; 0 for null.
uint32_t BlockSize(const void* block);

}  // namespace engine
