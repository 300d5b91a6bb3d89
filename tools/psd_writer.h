// Layered Photoshop files written for theme directories and element pictures: RGB with transparency, layers
// placed anywhere on the canvas, their channels PackBits rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// A picture of colour values with an alpha byte on top: red bits 0-7, green 8-15, blue 16-23, alpha 24-31
// (0 transparent).
struct sRgbaImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;

  sRgbaImage() = default;
  sRgbaImage(uint32_t w, uint32_t h) : width(w), height(h), pixels(size_t{w} * h, 0) {}
  uint32_t& At(uint32_t x, uint32_t y) { return pixels[size_t{y} * width + x]; }
};

struct sPsdLayerImage {
  std::string name;  // at most 255 bytes
  sRgbaImage image;  // at least one pixel, inside the canvas
  uint32_t left = 0;
  uint32_t top = 0;
};

// The bytes of a file of width x height with the layers in order (the first at the bottom) and a merged
// image of them; empty when a layer is empty or does not lie inside the canvas.
std::vector<uint8_t> PsdBytes(uint32_t width, uint32_t height, const std::vector<sPsdLayerImage>& layers);
// Writes PsdBytes to path; false when they cannot be made or written.
bool WritePsd(const std::string& path, uint32_t width, uint32_t height,
              const std::vector<sPsdLayerImage>& layers);

}  // namespace tools
