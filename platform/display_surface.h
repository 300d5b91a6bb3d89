// Pixel surfaces in memory: the display's buffers and the pages' own surfaces.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// Channel layout of a surface's pixels.
struct PixelLayout {
  uint32_t bitsPerPixel;
  uint32_t redMask;
  uint32_t greenMask;
  uint32_t blueMask;
};
constexpr PixelLayout kLayoutRgb565 = {16, 0xF800, 0x07E0, 0x001F};

// Surface capability bits.
constexpr uint32_t kSurfaceSystemMemory = 0x1;
constexpr uint32_t kSurfaceVideoMemory = 0x2;
constexpr uint32_t kSurfacePrimary = 0x4;
constexpr uint32_t kSurfaceOffscreen = 0x8;

// Surfaces larger than this in either direction are refused.
constexpr uint32_t kMaxSurfaceSide = 16384;

class DisplaySurface {
 public:
  // A surface owning zeroed memory; null when the size is 0, too large or memory runs out, or the layout
  // has no whole bytes per pixel.
  static std::unique_ptr<DisplaySurface> Create(uint32_t width, uint32_t height, const PixelLayout& layout,
                                                uint32_t capabilities);
  // A surface over caller memory of at least pitch x height bytes, which must outlive it.
  static std::unique_ptr<DisplaySurface> CreateOnMemory(void* memory, uint32_t width, uint32_t height,
                                                        uint32_t pitch, const PixelLayout& layout,
                                                        uint32_t capabilities);
  ~DisplaySurface();
  DisplaySurface(const DisplaySurface&) = delete;
  DisplaySurface& operator=(const DisplaySurface&) = delete;

  // Memory surfaces are never lost: a lock gives the address at once and an unlock does nothing.
  uint8_t* Lock() { return memory_; }
  void Unlock() {}
  const uint8_t* memory() const { return memory_; }

  // Fills the part of the rectangle inside the surface with a pixel value; false when nothing is inside.
  bool Fill(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t pixel);

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  uint32_t pitch() const { return pitch_; }
  uint32_t bytesPerPixel() const { return (layout_.bitsPerPixel + 7) / 8; }
  const PixelLayout& layout() const { return layout_; }
  uint32_t capabilities() const { return capabilities_; }
  // Source colour key: pixels of this value are left out by keyed copies.
  uint32_t colorKey() const { return colorKey_; }
  void SetColorKey(uint32_t key) { colorKey_ = key; }

 private:
  DisplaySurface() = default;

  std::unique_ptr<uint8_t[]> owned_;
  uint8_t* memory_ = nullptr;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t pitch_ = 0;
  PixelLayout layout_{};
  uint32_t capabilities_ = 0;
  uint32_t colorKey_ = 0;
};

// Copies a rectangle between surfaces of the same depth, clipped to both; false when nothing was copied.
bool CopySurfaceRect(const DisplaySurface& source, int32_t sourceX, int32_t sourceY, int32_t width,
                     int32_t height, DisplaySurface& destination, int32_t destinationX, int32_t destinationY);

}  // namespace platform
