// The golden-image comparison of the tests: a drawn picture against the PNG kept in a tests' data folder,
// counted pixel by pixel by ImageMagick; --update-expected rewrites the kept PNG from the drawn one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testing_support {

// Pixels as 8-bit red, green and blue, row by row.
struct RgbImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;
};

// Writes the pixels as a PNG (a binary PPM beside it, converted by ImageMagick); false when that fails.
bool WriteRgbPng(const RgbImage& image, const std::filesystem::path& png);

// The drawn PNG against the golden one: no pixel may differ or, with fuzzPercent, none by more than that
// colour distance (for pictures that another blending may round differently). With --update-expected the
// golden is rewritten from the drawn one first. A golden of another size, or none, fails.
void ExpectGoldenPng(const std::filesystem::path& drawn, const std::filesystem::path& golden,
                     int fuzzPercent = 0);

// The pixels written to the PNG `drawn` (left there to look at), then compared as ExpectGoldenPng does.
void ExpectGoldenImage(const RgbImage& image, const std::filesystem::path& drawn,
                       const std::filesystem::path& golden, int fuzzPercent = 0);

}  // namespace testing_support
