// Fuzzes the map file reader: any file bytes loaded into a document with a small theme attached.
#include <cstdint>
#include <cstdio>
#include <string>

#include "mapdoc/map_document.h"
#include "scratch_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz_support::ScratchPath("map_file", ".YMD");
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  static mapdoc::cTHEME theme;
  mapdoc::cZANDMAP map;
  map.SetTheme(&theme);
  map.listFlag = size & 1 ? 0 : 1;
  if (map.Load(path.c_str())) {
    map.RenumberObjects();
    map.ResolveCells();
  }
  return 0;
}
