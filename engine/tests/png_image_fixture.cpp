// A small PNG writer and reader: 8-bit RGB, no filter, deflate in stored blocks, CRC and Adler checks.
#include "engine/tests/png_image_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace engine::test {
namespace {

// The eight bytes every PNG starts with; ReadPng rejects any file whose first eight bytes differ.
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Largest payload of one stored deflate block, since its length field is 16 bits; WritePng cuts
// the raw rows into blocks of at most this many bytes.
constexpr uint32_t kStoredBlock = 65535;

// Bitwise reflected CRC-32 with the inversion before and after; passing a previous result as crc
// continues it. The mask 0u - (crc & 1) is all ones only when the bit shifted out was 1, so the
// polynomial is XORed in without a branch.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// Adler-32 as zlib's trailer needs it: a starts at 1, both sums are reduced modulo 65521, and b
// goes in the high half. For the single byte 0x01, a = 2 and b = 2, giving 0x00020002.
uint32_t Adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) a = (a + byte) % 65521, b = (b + a) % 65521;
  return b << 16 | a;
}

// PNG stores every multi-byte integer big-endian, most significant byte first.
void PutBig(std::vector<uint8_t>* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t GetBig(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Chunk layout is length, type, data, CRC; the length counts the data only, and the CRC covers
// type and data but not the length.
void PutChunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& data) {
  PutBig(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out->insert(out->end(), body.begin(), body.end());
  PutBig(out, Crc32(body.data(), body.size()));
}

}  // namespace

bool WritePng(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb) {
  // A size mismatch is rejected before anything is written, so the row slices below stay inside
  // rgb; a 2 x 1 image needs exactly 6 bytes.
  if (rgb.size() != size_t{width} * height * 3) return false;
  std::vector<uint8_t> raw;  // each row: filter 0, then its bytes
  for (uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + y * width * 3, rgb.begin() + (y + 1) * width * 3);
  }
  // zlib header for deflate with a 32K window; 0x7801 is 31 x 991, which is the check the header
  // must pass.
  std::vector<uint8_t> zlib = {0x78, 0x01};
  for (size_t at = 0; at < raw.size(); at += kStoredBlock) {
    const auto length = static_cast<uint32_t>(std::min<size_t>(kStoredBlock, raw.size() - at));
    // Header byte of a stored block: bit 0 marks the last block and type bits 00 mean stored. For
    // 70000 raw bytes the blocks hold 65535 and 4465 bytes, and only the second sets bit 0.
    zlib.push_back(at + length >= raw.size() ? 1 : 0);
    // LEN and its ones' complement NLEN, each little-endian, unlike the big-endian PNG fields.
    for (uint32_t value : {length, ~length & 0xFFFF}) {
      zlib.push_back(static_cast<uint8_t>(value));
      zlib.push_back(static_cast<uint8_t>(value >> 8));
    }
    zlib.insert(zlib.end(), raw.begin() + static_cast<ptrdiff_t>(at),
                raw.begin() + static_cast<ptrdiff_t>(at + length));
  }
  // The trailer checksums the filtered rows, filter bytes included, not the zlib framing.
  PutBig(&zlib, Adler32(raw));
  std::vector<uint8_t> header;
  PutBig(&header, width);
  PutBig(&header, height);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
  std::vector<uint8_t> file(kSignature, kSignature + 8);
  PutChunk(&file, "IHDR", header);
  PutChunk(&file, "IDAT", zlib);
  PutChunk(&file, "IEND", {});
  std::ofstream stream(path, std::ios::binary);
  stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // The stream state after the write reports both a failed open and a failed write.
  return static_cast<bool>(stream);
}

bool ReadPng(const std::string& path, uint32_t* width, uint32_t* height, std::vector<uint8_t>* rgb) {
  std::ifstream stream(path, std::ios::binary);
  // A file that cannot be opened reads as empty and fails the signature check.
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin())) return false;
  std::vector<uint8_t> zlib;
  *width = *height = 0;
  // Each chunk needs at least 12 bytes of length, type and CRC; fewer trailing bytes end the loop.
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t length = GetBig(&file[at]);
    // at + 12 <= size here, so this subtraction cannot wrap, and a length running past the file is
    // refused before anything is read.
    if (length > file.size() - at - 12) return false;
    const uint8_t* type = &file[at + 4];
    // The CRC spans the four type bytes and the data, starting at type.
    if (Crc32(type, length + 4) != GetBig(&file[at + 8 + length])) return false;
    const std::string name(reinterpret_cast<const char*>(type), 4);
    if (name == "IHDR" && length == 13) {
      *width = GetBig(type + 4), *height = GetBig(type + 8);
      // Checks bit depth 8, colour type 2 (RGB) and interlace 0.
      if (type[12] != 8 || type[13] != 2 || type[16] != 0) return false;
    } else if (name == "IDAT") {
      // Image data may be split over several IDAT chunks; their payloads join into one zlib
      // stream.
      zlib.insert(zlib.end(), type + 4, type + 4 + length);
    }
    at += 12 + length;
  }
  // Missing or zero dimensions, sides over 4096 and streams under six bytes are refused.
  if (*width == 0 || *height == 0 || *width > 4096 || *height > 4096 || zlib.size() < 6) return false;
  std::vector<uint8_t> raw;
  // Skips the two zlib header bytes without checking them.
  size_t at = 2;
  for (bool last = false; !last;) {
    // Bits 1 and 2 of the header byte give the block type; only 00, stored, is accepted. The
    // header byte, LEN and NLEN take five bytes.
    if (at + 5 > zlib.size() || (zlib[at] & 0x06)) return false;  // stored blocks only
    last = zlib[at] & 1;
    const uint32_t length = zlib[at + 1] | uint32_t{zlib[at + 2]} << 8;
    at += 5;
    if (length > zlib.size() - at) return false;
    raw.insert(raw.end(), zlib.begin() + static_cast<ptrdiff_t>(at),
               zlib.begin() + static_cast<ptrdiff_t>(at + length));
    at += length;
  }
  const size_t rowBytes = size_t{*width} * 3 + 1;
  // Each row is one filter byte plus width x 3 colour bytes, so a 2 x 2 image needs 14 raw bytes.
  if (raw.size() != rowBytes * *height) return false;
  rgb->clear();
  for (uint32_t y = 0; y < *height; ++y) {
    // Only filter 0 is accepted, because rows are copied as they stand.
    if (raw[y * rowBytes] != 0) return false;
    rgb->insert(rgb->end(), raw.begin() + static_cast<ptrdiff_t>(y * rowBytes + 1),
                raw.begin() + static_cast<ptrdiff_t>((y + 1) * rowBytes));
  }
  return true;
}

}  // namespace engine::test
