// Fuzzes the theme file reader: any file bytes, then every lookup of the tables on a theme that loaded.
#include <cstdint>
#include <cstdio>
#include <string>

#include "mapdoc/theme.h"
#include "scratch_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz_support::ScratchPath("theme_file", ".YTD");
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  mapdoc::cTHEME theme;
  if (!theme.Load(path.c_str())) return 0;
  for (uint32_t code = 0; code < 256; ++code) {
    for (uint32_t variant = 0; variant < 8; ++variant) {
      const uint32_t cell = code | variant << 8 | 0xF800 | variant << 16;
      theme.GetFacePicture(cell);
      theme.GetWayPicture(cell);
    }
    uint32_t cell = code | 0x7800;
    theme.ResolveCell(&cell, 1);
  }
  return 0;
}
