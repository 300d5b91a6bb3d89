// libFuzzer target: arbitrary bytes as a bank file, every entry read in each form.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"
#include "engine/packer/packer.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"
#include "scratch_path.h"

namespace {

// Built once and kept in a static, so every input writes the same scratch file.
const std::string& BankPath() {
  static const std::string path = fuzz_support::ScratchPath("bank_read", ".QRX");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(BankPath().c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  {
    engine::cBANKREAD bank(BankPath().c_str());
    // At most 64 entries are read, so a header claiming a huge count cannot make one input run for
    // long.
    const uint32_t count = bank.Count < 64 ? bank.Count : 64;
    for (uint32_t i = 0; i < count; ++i) {
      // Each entry is read raw, unpacked, and unpacked with conversion to BGR 565 pixels.
      for (uint32_t flags : {0u, engine::kBankUnpack, engine::kBankUnpack | engine::kBankConvert}) {
        void* block = bank.GetEntry(i, flags, engine::PT_BGR_565);
        // A null result is a refused entry and has nothing to free.
        if (!block) continue;
        // Touch the pixels of a returned picture, which the reader has checked.
        const uint32_t blockSize = engine::BlockSize(block);
        if (engine::BlockTag(block, blockSize) == engine::kPicTag && !engine::IsPackedBlock(block, blockSize))
          static_cast<engine::cPICDATA*>(block)->GetPixels();
        engine::FreeBankEntry(block);
      }
      // Also read into the cache in another pixel format; the returned pointer is not kept.
      bank.GetEntry(i, engine::kBankCache, engine::PT_RGB_555);
    }
  }
  // The reader is destroyed at the end of the inner scope, before the file is removed.
  std::remove(BankPath().c_str());
  return 0;
}
