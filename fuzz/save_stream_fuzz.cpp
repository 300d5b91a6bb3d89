// Fuzzes the save stream's reader: any file bytes, then a sequence of item reads chosen by the input.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/base/heap_block.h"
#include "engine/files/save_stream.h"
#include "scratch_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz_support::ScratchPath("save_stream");
  if (size < 1) return 0;
  // The first byte chooses the item sequence; the rest is the file.
  const uint8_t plan = data[0];
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data + 1, 1, size - 1, file);
  std::fclose(file);
  if (!engine::SaveLoadOpen(path.c_str(), 0)) return 0;
  for (int i = 0; i < 64; ++i) {
    switch ((plan >> (i % 4 * 2)) & 3) {
      case 0: {
        int32_t value;
        engine::SaveLoadInt(&value);
        break;
      }
      case 1: {
        char text[40];
        engine::SaveLoadString(text, sizeof text);
        break;
      }
      case 2: {
        char* text = nullptr;
        engine::SaveLoadStringAlloc(&text);
        engine::BlockFree(text);
        break;
      }
      default: {
        uint8_t block[16];
        engine::SaveLoadBlock(block, 13);
        break;
      }
    }
  }
  engine::SaveLoadClose();
  return 0;
}
