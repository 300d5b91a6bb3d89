// A display surface written as a PNG file: 8-bit RGB rows in stored (uncompressed) deflate blocks.
#include "client/core/surface_png.h"

#include <bit>
#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/display_surface.h"

namespace client {
namespace {

// Reflected CRC-32, the checksum PNG chunks use. The value is inverted on the way in and out, so a
// previous result passed as crc continues the sum.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

// PNG stores every multi-byte integer with the most significant byte first.
void PutBig32(std::vector<uint8_t>* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

// The length covers the body only, while the CRC covers type and body. start marks where the type
// begins, which keeps the length field out of the sum.
void PutChunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& body) {
  PutBig32(out, static_cast<uint32_t>(body.size()));
  const size_t start = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), body.begin(), body.end());
  PutBig32(out, Crc32(out->data() + start, out->size() - start));
}

// One channel of a pixel scaled to 0-255.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
  // A zero mask would make countr_zero 32 and the shift undefined, so an absent channel reads as
  // 0.
  if (!mask) return 0;
  const uint32_t value = (pixel & mask) >> std::countr_zero(mask);
  const uint32_t maximum = mask >> std::countr_zero(mask);
  // Example: a 5-bit red mask 0xF800 and red bits 10000 give value 16 and maximum 31, so 16 * 255
  // / 31 = 131.
  return static_cast<uint8_t>(value * 255 / maximum);
}

}  // namespace

bool WriteSurfacePng(const platform::DisplaySurface& surface, const std::string& path) {
  const platform::PixelLayout& layout = surface.layout();
  const uint32_t bytes = surface.bytesPerPixel();
  // The pixel is assembled little-endian into 32 bits, so only 2 to 4 bytes per pixel are
  // accepted.
  if (!surface.memory() || bytes < 2 || bytes > 4) return false;
  const uint32_t width = surface.width();
  const uint32_t height = surface.height();
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(height) * (width * 3 + 1));
  for (uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    // Rows advance by pitch rather than width * bytes because surface rows may carry padding.
    const uint8_t* row = surface.memory() + static_cast<size_t>(y) * surface.pitch();
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t pixel = 0;
      for (uint32_t b = 0; b < bytes; ++b) pixel |= static_cast<uint32_t>(row[x * bytes + b]) << (8 * b);
      raw.push_back(Channel(pixel, layout.redMask));
      raw.push_back(Channel(pixel, layout.greenMask));
      raw.push_back(Channel(pixel, layout.blueMask));
    }
  }
  // This is the zlib header: deflate with a 32K window, and 0x7801 is a multiple of 31 as the
  // header check requires.
  std::vector<uint8_t> data = {0x78, 0x01};
  // Stored blocks hold at most 65535 bytes each. The at == 0 test and the break let an empty image
  // still emit one final empty block. Each block has a final flag in its first byte, then LEN
  // little-endian and its complement NLEN.
  for (size_t at = 0; at < raw.size() || at == 0;) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    data.push_back(at + n == raw.size() ? 1 : 0);
    data.push_back(static_cast<uint8_t>(n));
    data.push_back(static_cast<uint8_t>(n >> 8));
    data.push_back(static_cast<uint8_t>(~n));
    data.push_back(static_cast<uint8_t>(~n >> 8));
    data.insert(data.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    if (raw.empty()) break;
  }
  // Adler-32 of the raw rows, appended big-endian as the zlib trailer.
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(&data, b << 16 | a);

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBig32(&header, width);
  PutBig32(&header, height);
  // These bytes are bit depth 8, colour type 2 (RGB), default compression and filter, and no
  // interlace.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  PutChunk(&file, "IHDR", header);
  PutChunk(&file, "IDAT", data);
  PutChunk(&file, "IEND", {});
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // The stream's fail state survives to the flush, so a failed open or write returns false here.
  return static_cast<bool>(out.flush());
}

}  // namespace client
