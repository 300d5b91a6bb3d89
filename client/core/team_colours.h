// The colours of the twelve seat colours, as the engine takes colour values (red in bits 0-7).
#pragma once

#include <array>
#include <cstdint>

namespace client {

constexpr std::array<uint32_t, 12> kTeamColours = {0xFFD302, 0xFA7200, 0x9C0036, 0xBF12DF,
                                                   0xA68CFF, 0x301EF5, 0x007BFF, 0x041071,
                                                   0x9C9E9D, 0x74BF00, 0x09F7FB, 0x00E7BB};

// The colour of a colour index; an index outside 0-11 takes the last.
constexpr uint32_t TeamColour(int32_t colour) {
  return kTeamColours[colour >= 0 && colour < 12 ? static_cast<size_t>(colour) : 11];
}

}  // namespace client
