// Big5 characters and the GB2312 codes of their simplified forms, in Big5 order.
#pragma once

#include <cstdint>

namespace engine {

constexpr uint32_t kBig5GbPairCount = 7299;
extern const uint16_t kBig5GbPairs[kBig5GbPairCount][2];  // Big5 code, GB2312 code

}  // namespace engine
