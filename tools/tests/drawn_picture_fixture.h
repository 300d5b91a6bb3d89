// The sample world's pictures as the board's layers draw them (no key flag) over a ground, for the tests
// that look at the build's data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "client/core/startup_banks.h"
#include "engine/banks/bank_read.h"
#include "engine/pictures/pic_data.h"

namespace tools::test {

inline const std::filesystem::path kBuildData = std::filesystem::path(ZANDOR_BINARY_DIR) / "data";
inline constexpr uint32_t kGroundColour = 0x00FF00;  // a green no sample picture uses
extern const uint16_t kGround;                       // the ground as the 16-bit page holds it

// A picture drawn at its own size on a 16-bit page of the ground.
struct sDrawnPicture {
  std::vector<uint16_t> pixels;
  int32_t width = 0;

  explicit sDrawnPicture(engine::cPICDATA* picture);
  uint16_t At(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The frames of a bank entry: a list's, or the single picture.
std::vector<engine::cPICDATA*> Frames(void* entry);

// The start-up bank whose global is the given one.
const client::sStartupBank& BankOf(engine::cBANKREAD** global);

}  // namespace tools::test
