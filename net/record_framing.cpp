// The framing of records on the wire.
#include "net/record_framing.h"

#include <algorithm>

namespace net {
namespace {

// Little-endian: header bytes 0x10 0x00 give kind 16, and 0x00 0x01 give 256. The kind is also the
// record's length.
uint16_t ReadKind(const uint8_t* header) {
  return static_cast<uint16_t>(header[0] | header[1] << 8);
}

}  // namespace

void WriteFrameHeader(uint8_t* header, uint16_t kind) {
  header[0] = static_cast<uint8_t>(kind);
  header[1] = static_cast<uint8_t>(kind >> 8);
}

// Failure is sticky. Once a kind is refused, failed_ stays set, and every later check and feed
// returns false, even for good kinds.
bool cFrameDecoder::CheckKind(uint16_t kind) {
  if (kind == 0 || kind > max_kind_) failed_ = true;
  return !failed_;
}

bool cFrameDecoder::Feed(uint8_t* data, size_t size, Sink sink, void* context) {
  if (failed_) return false;
  size_t at = 0;
  while (at < size) {
    if (partial_.empty()) {
      // Whole records straight from the bytes given, without a copy.
      if (size - at < kFrameHeaderSize) {
        // Only one byte is left, which is less than a header, so it is held for the next feed.
        partial_.assign(data + at, data + size);
        return true;
      }
      const uint16_t kind = ReadKind(data + at);
      if (!CheckKind(kind)) return false;
      // If the body is not all here yet, the header and the bytes so far are held in partial_.
      if (size - at - kFrameHeaderSize < kind) {
        partial_.assign(data + at, data + size);
        return true;
      }
      uint8_t* record = data + at + kFrameHeaderSize;
      at += kFrameHeaderSize + kind;
      // If the sink declines, the rest of data is neither read nor held. True is still returned,
      // since nothing was malformed.
      if (!sink(context, kind, record)) return true;
      continue;
    }
    // A header split across feeds is taken one byte at a time, and its kind is checked as soon as
    // both bytes are held.
    if (partial_.size() < kFrameHeaderSize) {
      partial_.push_back(data[at++]);
      if (!CheckKind(ReadKind(partial_.data()))) return false;
      continue;
    }
    const uint16_t kind = ReadKind(partial_.data());
    // Only what completes this record is copied. For example, kind 100 with 30 bytes held needs 2
    // + 100 - 30 = 72 more. Any remainder goes round the loop again.
    const size_t take = std::min(kFrameHeaderSize + kind - partial_.size(), size - at);
    partial_.insert(partial_.end(), data + at, data + at + take);
    at += take;
    if (partial_.size() < kFrameHeaderSize + kind) return true;
    const bool go_on = sink(context, kind, partial_.data() + kFrameHeaderSize);
    // partial_ is cleared before a possible stop, so the next feed starts on a fresh header.
    partial_.clear();
    if (!go_on) return true;
  }
  return true;
}

// Walks headers without changing state, and the first record may finish the one partial_ holds.
// For example, with nothing held, data 3,0,a,b,c and records 1: kind 3, need 5, so it returns 5.
size_t cFrameDecoder::Span(const uint8_t* data, size_t size, size_t records) const {
  size_t at = 0;
  size_t held = partial_.size();
  for (; records > 0; --records) {
    uint16_t kind = 0;
    if (held >= kFrameHeaderSize) {
      kind = ReadKind(partial_.data());
    } else if (held == 1) {
      if (size - at < 1) return size;
      // With half a header held, the header's second byte is the first byte of data.
      kind = static_cast<uint16_t>(partial_[0] | data[at] << 8);
    } else {
      if (size - at < kFrameHeaderSize) return size;
      kind = ReadKind(data + at);
    }
    const size_t need = kFrameHeaderSize + kind - held;
    if (need == 0 || size - at < need) return size;
    at += need;
    held = 0;
  }
  return at;
}

}  // namespace net
