// The MD5 message digest (RFC 1321).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace net {

using sDigest = std::array<uint8_t, 16>;

class cMd5 {
 public:
  cMd5();
  void Update(const void* data, size_t size);
  sDigest Finish();

 private:
  void Block(const uint8_t* block);

  std::array<uint32_t, 4> state_;
  uint64_t length_ = 0;  // bytes so far
  std::array<uint8_t, 64> buffer_{};
};

sDigest Md5(const void* data, size_t size);

}  // namespace net
