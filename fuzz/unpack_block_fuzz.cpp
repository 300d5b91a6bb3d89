// libFuzzer target: arbitrary bytes into UnpackBlock (fresh block and exact-size destination), and a round
// trip of the input through both packers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/heap_block.h"
#include "engine/packer/packer.h"

namespace {

constexpr uint32_t kMaxUnpacked = 1u << 20;  // keeps the fuzzer's allocations and run time small

// Packs the input, checks the block's size against gPackLastSize, then unpacks it into a fresh
// block that must match the input's size and bytes; any mismatch aborts.
void RoundTrip(const uint8_t* data, uint32_t size, void* (*pack)(const void*, uint32_t)) {
  void* block = pack(data, size);
  if (!block) std::abort();
  const uint32_t blockSize = engine::BlockSize(block);
  if (blockSize != engine::gPackLastSize) std::abort();
  void* unpacked = engine::UnpackBlock(block, blockSize, nullptr);
  if (!unpacked || engine::BlockSize(unpacked) != size || (size && std::memcmp(unpacked, data, size) != 0))
    std::abort();
  engine::BlockFree(unpacked);
  engine::BlockFree(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxUnpacked) return 0;
  const auto blockSize = static_cast<uint32_t>(size);
  uint32_t unpackedSize = 0;
  // Bytes 4-7 are taken as the claimed unpacked size; inputs under 8 bytes claim 0.
  if (size >= 8) std::memcpy(&unpackedSize, data + 4, 4);
  if (unpackedSize <= kMaxUnpacked) {
    void* fresh = engine::UnpackBlock(data, blockSize, nullptr);
    const bool tagged = engine::IsPackedBlock(data, blockSize);
    // At least one byte, so data() is a real buffer when the claimed size is 0.
    std::vector<uint8_t> exact(unpackedSize ? unpackedSize : 1);
    void* into = engine::UnpackBlock(data, blockSize, exact.data());
    if (!tagged) {
      // An untagged input comes back as the input pointer from both calls.
      if (fresh != data || into != data) std::abort();
    } else {
      // A tagged input must fail or succeed alike in both calls; on success the fresh block has
      // the claimed size and the same bytes as exact.
      if ((fresh != nullptr) != (into != nullptr)) std::abort();
      if (fresh) {
        if (engine::BlockSize(fresh) != unpackedSize || into != exact.data()) std::abort();
        if (unpackedSize && std::memcmp(fresh, exact.data(), unpackedSize) != 0) std::abort();
        engine::BlockFree(fresh);
      }
    }
  }
  if (size <= 65536) {
    RoundTrip(data, blockSize, engine::PackBlock);
    RoundTrip(data, blockSize, engine::PackBlockRle);
  }
  return 0;
}
