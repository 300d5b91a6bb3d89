// Pixel surfaces in memory: the display's buffers and the pages' own surfaces.
#include "platform/display_surface.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform {
namespace {

// Only depths of whole bytes are accepted; the channel masks are not checked.
bool ValidLayout(const PixelLayout& layout) {
  return layout.bitsPerPixel == 8 || layout.bitsPerPixel == 16 || layout.bitsPerPixel == 24 ||
         layout.bitsPerPixel == 32;
}

// Cuts a rectangle to 0..limitX, 0..limitY; false when nothing is left.
bool ClipRect(int64_t* x, int64_t* y, int64_t* width, int64_t* height, int64_t limitX, int64_t limitY) {
  // A negative origin shortens the side by its overshoot: x = -3 with width 10 becomes x = 0 with
  // width 7.
  if (*x < 0) *width += *x, *x = 0;
  if (*y < 0) *height += *y, *y = 0;
  *width = std::min(*width, limitX - *x);
  *height = std::min(*height, limitY - *y);
  // A side that was already zero or negative on entry is refused here as well.
  return *width > 0 && *height > 0;
}

void WritePixel(uint8_t* at, uint32_t bytes, uint32_t pixel) {
  // Stores the low bytes of pixel, least significant first: a 24-bit pixel 0x112233 is written as
  // 33 22 11.
  for (uint32_t i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(pixel >> (8 * i));
}

}  // namespace

std::unique_ptr<DisplaySurface> DisplaySurface::Create(uint32_t width, uint32_t height,
                                                       const PixelLayout& layout, uint32_t capabilities) {
  // Capping each side at kMaxSurfaceSide keeps the pitch at most 16384 × 4 = 65536, so the 32-bit
  // pitch cannot overflow.
  if (!ValidLayout(layout) || width == 0 || height == 0 || width > kMaxSurfaceSide ||
      height > kMaxSurfaceSide) {
    return nullptr;
  }
  std::unique_ptr<DisplaySurface> surface(new DisplaySurface());
  // Rows are packed with no padding: a width of 100 at 24 bits gives a pitch of 300 bytes.
  surface->pitch_ = width * ((layout.bitsPerPixel + 7) / 8);
  // The trailing () zeroes the buffer, and nothrow turns an allocation failure into null, which
  // the next line returns as failure.
  surface->owned_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(surface->pitch_) * height]());
  if (!surface->owned_) return nullptr;
  surface->memory_ = surface->owned_.get();
  surface->width_ = width;
  surface->height_ = height;
  surface->layout_ = layout;
  surface->capabilities_ = capabilities;
  return surface;
}

std::unique_ptr<DisplaySurface> DisplaySurface::CreateOnMemory(void* memory, uint32_t width, uint32_t height,
                                                               uint32_t pitch, const PixelLayout& layout,
                                                               uint32_t capabilities) {
  // The pitch may be wider than a row of pixels but never narrower.
  if (!memory || !ValidLayout(layout) || width == 0 || height == 0 || width > kMaxSurfaceSide ||
      height > kMaxSurfaceSide || pitch < width * ((layout.bitsPerPixel + 7) / 8)) {
    return nullptr;
  }
  std::unique_ptr<DisplaySurface> surface(new DisplaySurface());
  surface->memory_ = static_cast<uint8_t*>(memory);
  surface->width_ = width;
  surface->height_ = height;
  surface->pitch_ = pitch;
  surface->layout_ = layout;
  surface->capabilities_ = capabilities;
  return surface;
}

DisplaySurface::~DisplaySurface() = default;

bool DisplaySurface::Fill(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t pixel) {
  int64_t left = x, top = y, w = width, h = height;
  // Clipping in 64 bits keeps sums such as x + width from overflowing 32-bit ints.
  if (!ClipRect(&left, &top, &w, &h, width_, height_)) return false;
  const uint32_t bytes = bytesPerPixel();
  // After clipping, top and left are non-negative and inside the surface, so the first row lies
  // within the buffer.
  uint8_t* row = memory_ + top * pitch_ + left * bytes;
  for (int64_t j = 0; j < h; ++j, row += pitch_) {
    uint8_t* at = row;
    for (int64_t i = 0; i < w; ++i, at += bytes) WritePixel(at, bytes, pixel);
  }
  return true;
}

bool CopySurfaceRect(const DisplaySurface& source, int32_t sourceX, int32_t sourceY, int32_t width,
                     int32_t height, DisplaySurface& destination, int32_t destinationX,
                     int32_t destinationY) {
  // Only the depth is compared; bytes are copied unchanged even when the channel masks differ.
  if (source.layout().bitsPerPixel != destination.layout().bitsPerPixel) return false;
  int64_t sx = sourceX, sy = sourceY, w = width, h = height, dx = destinationX, dy = destinationY;
  // Cut by the source, moving the destination along, then by the destination, moving the source.
  const int64_t sx0 = sx, sy0 = sy;
  if (!ClipRect(&sx, &sy, &w, &h, source.width(), source.height())) return false;
  // Whatever the source clip cut from the left or top is cut from the destination too: a source x
  // of -2 moves the destination 2 pixels right.
  dx += sx - sx0, dy += sy - sy0;
  const int64_t dx0 = dx, dy0 = dy;
  if (!ClipRect(&dx, &dy, &w, &h, destination.width(), destination.height())) return false;
  // Symmetrically, a cut made by the destination clip moves the source start by the same amount.
  sx += dx - dx0, sy += dy - dy0;
  const uint32_t bytes = source.bytesPerPixel();
  const uint8_t* from = source.memory() + sy * source.pitch() + sx * bytes;
  // Lock on a memory surface only returns the address, so no Unlock follows.
  uint8_t* to = destination.Lock() + dy * destination.pitch() + dx * bytes;
  for (int64_t j = 0; j < h; ++j, from += source.pitch(), to += destination.pitch()) {
    // memmove allows a source row and destination row of the same surface to overlap.
    std::memmove(to, from, static_cast<size_t>(w * bytes));
  }
  return true;
}

}  // namespace platform
