// The framing of records on the wire: a 16-bit little-endian kind (= length, 1 to 65535), then the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace net {

constexpr size_t kFrameHeaderSize = 2;
constexpr uint32_t kMaxFrameKind = 65535;

// Writes the header of a record of this kind.
void WriteFrameHeader(uint8_t* header, uint16_t kind);

// Cuts a byte stream into whole records. A zero or over-cap kind is refused: the decoder then stays failed
// and takes nothing more.
class cFrameDecoder {
 public:
  // Called per whole record; returning false stops the feed (the rest of the bytes are not taken).
  using Sink = bool (*)(void* context, uint16_t kind, uint8_t* record);

  explicit cFrameDecoder(uint32_t max_kind)
      : max_kind_(max_kind > kMaxFrameKind ? kMaxFrameKind : max_kind) {}

  // False when the bytes hold a bad header (or the decoder had failed before).
  bool Feed(uint8_t* data, size_t size, Sink sink, void* context);

  // The bytes of data that end at most this many whole records, with the part held; all of them when they
  // end fewer.
  size_t Span(const uint8_t* data, size_t size, size_t records) const;

  bool Failed() const { return failed_; }
  // Bytes of a record not yet whole.
  size_t HeldBytes() const { return partial_.size(); }

 private:
  bool CheckKind(uint16_t kind);

  uint32_t max_kind_;
  bool failed_ = false;
  std::vector<uint8_t> partial_;  // a header and part of its record, or part of a header
};

}  // namespace net
