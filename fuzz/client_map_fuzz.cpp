// Fuzzes the game's theme and map readers: the bytes as a theme file, then as a map file previewed and read
// into a world's board over an empty theme, with the cell fitting and a small map of a small map that loaded.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "client/board/board_map.h"
#include "client/map/board_theme.h"
#include "client/map/map_preview.h"
#include "client/world/game_world.h"
#include "scratch_path.h"

namespace {

std::string WriteInput(const char* extension, const uint8_t* data, size_t size) {
  const std::string path = fuzz_support::ScratchPath("client_map", extension);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return {};
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static client::cGameWorld* world = (client::gGameWorld = new client::cGameWorld());
  const std::string themePath = WriteInput(".YTD", data, size);
  client::cTHEME read;
  if (!themePath.empty() && read.Load(themePath.c_str())) {
    for (uint32_t code = 0; code < 256; ++code) {
      uint32_t cell = code | (code & 7) << 8 | 0xF800 | (code & 7) << 16;
      read.PickCellPicture(&cell, code & 1);
    }
  }
  const std::string path = WriteInput(".YMD", data, size);
  if (path.empty()) return 0;
  client::cMapPreview preview;
  preview.Load(path.c_str());
  static client::cTHEME theme;
  auto map = std::make_unique<client::cZANDMAP>();
  map->SetTheme(&theme);
  if (map->Load(path.c_str()) && map->Grid.CellCount() <= 512) map->BuildSmallMap(48, 40);
  map.reset();
  world->Reset();
  return 0;
}
