// The golden-image comparison of the tests, through ImageMagick's convert and compare.
#include "testing/golden_image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "testing/run_command.h"
#include "testing/update_expected.h"

namespace testing_support {
namespace {

// The single quotes make a path with spaces one argument to the shell.
std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

}  // namespace

bool WriteRgbPng(const RgbImage& image, const std::filesystem::path& png) {
  // The pixel data must be exactly width × height × 3 bytes: a 4×2 image needs 24.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
    return false;
  }
  // The PPM goes beside the PNG under the same stem.
  std::filesystem::path ppm = png;
  ppm.replace_extension(".ppm");
  {
    std::ofstream file(ppm, std::ios::binary | std::ios::trunc);
    file << "P6\n" << image.width << " " << image.height << "\n255\n";
    file.write(reinterpret_cast<const char*>(image.rgb.data()),
               static_cast<std::streamsize>(image.rgb.size()));
    // The stream is checked inside the block, before convert reads the file.
    if (!file) return false;
  }
  int status = 0;
  RunCommand("convert " + Quoted(ppm) + " " + Quoted(png), &status);
  // The PPM is removed whether or not convert succeeded.
  std::filesystem::remove(ppm);
  return status == 0;
}

void ExpectGoldenPng(const std::filesystem::path& drawn, const std::filesystem::path& golden,
                     int fuzzPercent) {
  int status = 0;
  if (UpdateExpected()) {
    // Uses convert rather than a file copy, so the golden is stored compressed.
    RunCommand("convert " + Quoted(drawn) + " " + Quoted(golden), &status);  // compressed
    ASSERT_EQ(status, 0) << "cannot write " << golden;
  }
  const std::string fuzz = fuzzPercent > 0 ? " -fuzz " + std::to_string(fuzzPercent) + "%" : "";
  // compare -metric AE writes the count of differing pixels to stderr, which 2>&1 folds into the
  // output. null: discards the difference image. Any error text, such as for a missing golden or
  // one of another size, is not "0" and so fails.
  const std::string differing = RunCommand(
      "compare -metric AE" + fuzz + " " + Quoted(drawn) + " " + Quoted(golden) + " null: 2>&1", &status);
  EXPECT_EQ(differing, "0") << "pixels that differ from " << golden << "; see " << drawn;
}

void ExpectGoldenImage(const RgbImage& image, const std::filesystem::path& drawn,
                       const std::filesystem::path& golden, int fuzzPercent) {
  ASSERT_TRUE(WriteRgbPng(image, drawn)) << drawn;
  ExpectGoldenPng(drawn, golden, fuzzPercent);
}

}  // namespace testing_support
