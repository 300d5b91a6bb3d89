// Heap blocks that know their size.
#include "engine/base/heap_block.h"

#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// The size is kept in a 16-byte prefix so the block itself stays 16-byte aligned.
constexpr size_t kPrefix = 16;

unsigned char* Base(const void* block) { return static_cast<unsigned char*>(const_cast<void*>(block)) - kPrefix; }

}  // namespace

void* BlockAlloc(uint32_t size) {
  auto* base = static_cast<unsigned char*>(std::malloc(kPrefix + size));
  if (!base) return nullptr;
  std::memcpy(base, &size, sizeof size);
  return base + kPrefix;
}

void* BlockAllocZero(uint32_t size) {
  void* block = BlockAlloc(size);
  if (block) std::memset(block, 0, size);
  return block;
}

void* BlockRealloc(void* block, uint32_t size) {
  if (!block) return BlockAlloc(size);
  auto* base = static_cast<unsigned char*>(std::realloc(Base(block), kPrefix + size));
  if (!base) return nullptr;
  std::memcpy(base, &size, sizeof size);
  return base + kPrefix;
}

void BlockFree(void* block) {
  if (block) std::free(Base(block));
}

uint32_t BlockSize(const void* block) {
  if (!block) return 0;
  uint32_t size;
  std::memcpy(&size, Base(block), sizeof size);
  return size;
}

}  // namespace engine
