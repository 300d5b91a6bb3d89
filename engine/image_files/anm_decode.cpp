// Frame decoders of ANM records and FLI/FLC frames, every read and write kept inside its buffer.
#include <algorithm>
#include <cstring>

#include "engine/image_files/anm_file.h"
#include "engine/image_files/image_bytes.h"

namespace engine {

namespace {

// ANM frames are 320 by 200 bytes, decoded as a single row of this length so that offsets run on
// across line ends.
constexpr uint32_t kAnmPixels = 320 * 200;

enum : uint32_t {
  kChunkPalette256 = 4,
  kChunkWordDelta = 7,
  kChunkPalette64 = 11,
  kChunkByteDelta = 12,
  kChunkBlack = 13,
  kChunkByteRun = 15,
  kChunkCopy = 16,
};
constexpr uint32_t kFlicFrameType = 0xF1FA;

// Reinterprets the low bits as two's complement: 0xFE gives -2 and 0x7F stays 127; Signed16 does
// the same for 16 bits.
int32_t Signed8(uint32_t v) {
  return static_cast<int8_t>(v);
}
int32_t Signed16(uint32_t v) {
  return static_cast<int16_t>(v);
}

// A row of the picture being written: writes past its end are dropped.
struct Row {
  uint8_t* pixels;
  uint32_t width;
  void Put(uint64_t x, uint8_t value) const {
    if (x < width) pixels[x] = value;
  }
};

// Each packet skips some palette entries, then sets a count of colours, a count byte of 0 meaning
// 256. With sixtyFour each component is multiplied by 4 (63 becomes 252); the three bytes are
// packed lowest first, and entries past 255 are read but dropped. Always returns 1, which tells
// the caller a palette chunk was seen.
uint32_t DecodePalette(const ImageBytes& in, bool sixtyFour, uint8_t* palette) {
  uint64_t at = 0;
  const uint32_t packets = in.U16(at);
  at += 2;
  uint32_t entry = 0;
  for (uint32_t p = 0; p < packets && in.Has(at, 2); ++p) {
    entry += in.U8(at);
    const uint32_t count = in.U8(at + 1) ? in.U8(at + 1) : 256;
    at += 2;
    for (uint32_t i = 0; i < count && in.Has(at, 3); ++i, ++entry, at += 3) {
      uint32_t color = 0;
      for (uint32_t c = 0; c < 3; ++c)
        color |= (sixtyFour ? in.U8(at + c) * 4 : in.U8(at + c)) % 256 << (8 * c);
      if (entry < 256) std::memcpy(palette + entry * 4, &color, 4);
    }
  }
  return 1;
}

void DecodeWordDelta(const ImageBytes& in, uint8_t* pixels, uint32_t width, uint32_t height) {
  uint64_t at = 0;
  uint32_t lines = in.U16(at);
  at += 2;
  // Each line begins with a word; negative words are line skips (-3 moves down three lines) read
  // until a non-negative packet count appears, and a skip as large as the height is ignored.
  for (uint32_t y = 0; lines && y < height && in.Has(at, 2); --lines, ++y) {
    int32_t word = Signed16(in.U16(at));
    at += 2;
    while (word < 0 && in.Has(at, 2)) {
      if (static_cast<uint32_t>(-word) < height) y += static_cast<uint32_t>(-word);
      word = Signed16(in.U16(at));
      at += 2;
    }
    // Data running out among the skips, or passing the last line, ends the chunk.
    if (word < 0 || y >= height) return;
    const Row row{pixels + size_t{y} * width, width};
    uint64_t x = 0;
    for (int32_t packet = 0; packet < word && in.Has(at, 2); ++packet) {
      x += in.U8(at);
      const int32_t count = Signed8(in.U8(at + 1));
      at += 2;
      // A positive count copies that many byte pairs, so 2 writes four pixels; a negative count
      // repeats one pair, so -3 writes six.
      if (count > 0) {
        for (int32_t i = 0; i < count * 2 && in.Has(at, 1); ++i, ++at)
          row.Put(x++, static_cast<uint8_t>(in.U8(at)));
      } else if (in.Has(at, 2)) {
        for (int32_t i = 0; i < -count; ++i) {
          row.Put(x++, static_cast<uint8_t>(in.U8(at)));
          row.Put(x++, static_cast<uint8_t>(in.U8(at + 1)));
        }
        at += 2;
      }
    }
  }
}

void DecodeByteDelta(const ImageBytes& in, uint8_t* pixels, uint32_t width, uint32_t height) {
  // The chunk names the first line to change and how many lines follow; each line has a packet
  // count, then packets of an x skip and a signed count, positive for literal bytes and negative
  // for one repeated byte.
  const uint32_t first = in.U16(0), lines = in.U16(2);
  uint64_t at = 4;
  for (uint32_t y = first; y < first + lines && y < height && in.Has(at, 1); ++y) {
    const uint32_t packets = in.U8(at++);
    const Row row{pixels + size_t{y} * width, width};
    uint64_t x = 0;
    for (uint32_t p = 0; p < packets && in.Has(at, 2); ++p) {
      x += in.U8(at);
      const int32_t count = Signed8(in.U8(at + 1));
      at += 2;
      if (count > 0) {
        for (int32_t i = 0; i < count && in.Has(at, 1); ++i, ++at)
          row.Put(x++, static_cast<uint8_t>(in.U8(at)));
      } else if (in.Has(at, 1)) {
        for (int32_t i = 0; i < -count; ++i) row.Put(x++, static_cast<uint8_t>(in.U8(at)));
        ++at;
      }
    }
  }
}

void DecodeByteRun(const ImageBytes& in, uint8_t* pixels, uint32_t width, uint32_t height) {
  uint64_t at = 0;
  for (uint32_t y = 0; y < height && in.Has(at, 1); ++y) {
    ++at;  // the packet count, not relied on
    const Row row{pixels + size_t{y} * width, width};
    uint64_t x = 0;
    // Unlike the delta chunks, a positive count here repeats the next byte and a negative count
    // copies that many literal bytes; a line ends when x reaches the width.
    while (x < width && in.Has(at, 1)) {
      const int32_t count = Signed8(in.U8(at++));
      if (count > 0) {
        if (!in.Has(at, 1)) return;
        for (int32_t i = 0; i < count; ++i) row.Put(x++, static_cast<uint8_t>(in.U8(at)));
        ++at;
      } else {
        for (int32_t i = 0; i < -count && in.Has(at, 1); ++i, ++at)
          row.Put(x++, static_cast<uint8_t>(in.U8(at)));
      }
    }
  }
}

}  // namespace

// Most significant byte first: the bytes 0x12 0x34 give 0x1234.
uint32_t ReadBigEndian16(const void* bytes) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  return uint32_t{b[0]} << 8 | b[1];
}

uint32_t ReadBigEndian32(const void* bytes) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  return ReadBigEndian16(b) << 16 | ReadBigEndian16(b + 2);
}

uint32_t DecodeAnmRecord(const uint8_t* record, uint32_t size, uint8_t* pixels) {
  const ImageBytes in{record, size};
  // A record must open with these four bytes; anything else, or fewer than four bytes, decodes
  // nothing and returns 0.
  if (!in.Has(0, 4) || record[0] != 0x42 || record[1] != 0 || record[2] != 1 || record[3] != 0) return 0;
  const Row row{pixels, kAnmPixels};
  uint64_t at = 4, x = 0;
  while (in.Has(at, 1)) {
    // Opcode 0 repeats the following value count times; 1 to 127 copy that many literal bytes;
    // above 128 skip n - 128 pixels, so 130 leaves two unchanged; 128 reads a signed word for
    // longer operations.
    const uint32_t n = in.U8(at++);
    if (n == 0) {
      const uint32_t count = in.U8(at), value = in.U8(at + 1);
      if (!in.Has(at, 2)) break;
      at += 2;
      for (uint32_t i = 0; i < count; ++i) row.Put(x++, static_cast<uint8_t>(value));
    } else if (n < 128) {
      for (uint32_t i = 0; i < n && in.Has(at, 1); ++i, ++at) row.Put(x++, static_cast<uint8_t>(in.U8(at)));
    } else if (n > 128) {
      x += n - 128;
    } else {
      if (!in.Has(at, 2)) break;
      const int32_t word = Signed16(in.U16(at));
      at += 2;
      // Word 0 ends the record; a positive word skips that many pixels; a negative word with bit
      // 0x4000 repeats one byte word & 0x3FFF times, and otherwise copies that many literal bytes.
      if (word == 0) break;
      if (word > 0) {
        x += static_cast<uint32_t>(word);
      } else if (word & 0x4000) {
        if (!in.Has(at, 1)) break;
        for (int32_t i = 0; i < (word & 0x3FFF); ++i) row.Put(x++, static_cast<uint8_t>(in.U8(at)));
        ++at;
      } else {
        for (int32_t i = 0; i < (word & 0x3FFF) && in.Has(at, 1); ++i, ++at)
          row.Put(x++, static_cast<uint8_t>(in.U8(at)));
      }
    }
    if (x >= kAnmPixels) break;
  }
  return 1;
}

uint32_t DecodeFlicFrame(const uint8_t* frame, uint32_t size, uint8_t* pixels, uint32_t width,
                         uint32_t height, uint8_t* palette) {
  const ImageBytes in{frame, size};
  // The frame opens with its type word and chunk count, and chunks start 12 bytes in; each chunk
  // size counts its own six-byte header, which is why the data handed on is the size less six.
  const uint32_t chunks = in.U16(2);
  if (in.U16(0) != kFlicFrameType || chunks == 0) return 0;
  uint32_t paletteSeen = 0;
  uint64_t at = 12;
  for (uint32_t c = 0; c < chunks && in.Has(at, 6); ++c) {
    const uint32_t chunkSize = in.U32(at), type = in.U16(at + 4);
    // A chunk smaller than its header or running past the frame ends the frame, keeping what
    // earlier chunks drew.
    if (chunkSize < 6 || !in.Has(at, chunkSize)) break;
    const ImageBytes data{frame + at + 6, chunkSize - 6};
    switch (type) {
      case kChunkPalette64:
      case kChunkPalette256:
        paletteSeen = DecodePalette(data, type == kChunkPalette64, palette);
        break;
      case kChunkWordDelta:
        DecodeWordDelta(data, pixels, width, height);
        break;
      case kChunkByteDelta:
        DecodeByteDelta(data, pixels, width, height);
        break;
      case kChunkByteRun:
        DecodeByteRun(data, pixels, width, height);
        break;
      case kChunkBlack:
        std::memset(pixels, 0, size_t{width} * height);
        break;
      case kChunkCopy:
        // A copy chunk shorter than the picture fills only its leading bytes; the rest keep the
        // previous frame.
        std::memcpy(pixels, data.data, std::min<size_t>(data.size, size_t{width} * height));
        break;
      default:
        break;
    }
    at += chunkSize;
  }
  // Nonzero only when a palette chunk was decoded, which Decode turns into the palette-changed
  // flag.
  return paletteSeen;
}

}  // namespace engine
