// Element pictures written from the object banks' art: layer 0 unused, then the pictures in entry order,
// each placed so that the canvas point (160, 82) is its origin.
#include "tools/sample_element_files.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "mapeditor/theme_import/theme_import.h"
#include "tools/psd_writer.h"
#include "tools/sample_banks.h"
#include "tools/tile_art.h"

namespace tools {

namespace {

constexpr int32_t kOriginX = 160, kOriginY = 82;
constexpr uint32_t kMinCanvasWidth = 320, kMinCanvasHeight = 164;

// The pictures of consecutive entries as layers after an unused first one; false for a picture that
// reaches left of or above the canvas.
bool WriteFile(const std::string& path, const std::vector<sElementEntry>& entries, size_t first,
               size_t count) {
  std::vector<sPsdLayerImage> layers;
  layers.push_back({"Layer 0", sRgbaImage(1, 1)});
  uint32_t width = kMinCanvasWidth, height = kMinCanvasHeight;
  for (size_t e = first; e < first + count; ++e) {
    for (const sElementPicture& picture : entries[e]) {
      const int32_t left = kOriginX + picture.x, top = kOriginY + picture.y;
      if (left < 0 || top < 0) return false;
      sPsdLayerImage layer{"Picture " + std::to_string(layers.size()), picture.image,
                           static_cast<uint32_t>(left), static_cast<uint32_t>(top)};
      for (uint32_t& pixel : layer.image.pixels) pixel = DrawnPixel(pixel);
      width = std::max(width, layer.left + layer.image.width);
      height = std::max(height, layer.top + layer.image.height);
      layers.push_back(std::move(layer));
    }
  }
  return WritePsd(path, width, height, layers);
}

}  // namespace

bool WriteElementFiles(const std::string& directory) {
  const auto art = ThemeBankArt();
  for (size_t bank = 0; bank < mapeditor::kElementBankCount; ++bank) {
    // A file holds one spot's picture, or the four facings of one lot type or figure.
    const size_t perFile = mapeditor::kElementBanks[bank].singlePicture ? 1 : 4;
    const uint32_t firstNumber = mapeditor::FirstElementFile(bank);
    for (size_t ordinal = 0; ordinal * perFile < art[bank].size(); ++ordinal) {
      const std::string name = mapeditor::ElementFileName(bank, firstNumber + static_cast<uint32_t>(ordinal));
      if (!WriteFile(directory + "/" + name, art[bank], ordinal * perFile, perFile)) return false;
    }
  }
  return true;
}

}  // namespace tools
