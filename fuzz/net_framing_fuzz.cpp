// Fuzzes the record framing decoder: any bytes, fed in pieces the input chooses, must give the same records
// and the same refusal as the bytes fed whole, each record within the cap.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/record_framing.h"

namespace {

struct Decoded {
  std::vector<std::vector<uint8_t>> records;
  bool failed = false;
};

struct Sink {
  Decoded* decoded;
  uint32_t cap;
};

bool Take(void* context, uint16_t kind, uint8_t* record) {
  auto& sink = *static_cast<Sink*>(context);
  if (kind == 0 || kind > sink.cap) std::abort();
  sink.decoded->records.emplace_back(record, record + kind);
  return true;
}

// Feeds the bytes in pieces of the given size; every feed after a refusal is refused too.
Decoded Decode(std::vector<uint8_t> bytes, uint32_t cap, size_t piece) {
  Decoded decoded;
  Sink sink{&decoded, cap};
  net::cFrameDecoder decoder(cap);
  for (size_t at = 0; at < bytes.size(); at += piece) {
    const size_t size = bytes.size() - at < piece ? bytes.size() - at : piece;
    if (!decoder.Feed(bytes.data() + at, size, &Take, &sink)) decoded.failed = true;
    if (decoder.HeldBytes() > cap + net::kFrameHeaderSize) std::abort();
  }
  if (decoded.failed != decoder.Failed()) std::abort();
  return decoded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Byte 0 chooses the length cap, byte 1 the piece size; the rest is the stream.
  const uint32_t cap = data[0] == 0 ? net::kMaxFrameKind : 1u + data[0] * 16u;
  const size_t piece = 1 + data[1] % 64;
  const std::vector<uint8_t> stream(data + 2, data + size);
  const Decoded whole = Decode(stream, cap, stream.size() + 1);
  const Decoded pieces = Decode(stream, cap, piece);
  if (whole.failed != pieces.failed || whole.records != pieces.records) std::abort();
  return 0;
}
