// Golden images of the game's tests.
#include "client/tests/golden_image_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/display/page.h"
#include "engine/pixels/pixel_format.h"
#include "testing/run_command.h"
#include "testing/update_expected.h"

namespace client::test {

namespace {

namespace fs = std::filesystem;
using testing_support::RunCommand;

// The page's region as binary PPM bytes.
std::string RegionPpm(const engine::cPAGE& page, int32_t left, int32_t top, int32_t width, int32_t height) {
  std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int32_t y = top; y < top + height; ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(page.Memory + static_cast<size_t>(y) * page.Pitch);
    for (int32_t x = left; x < left + width; ++x) {
      const uint32_t colour = engine::PixelToColor(engine::PT_RGB_565, row[x], nullptr);
      ppm += static_cast<char>(colour & 0xFF);
      ppm += static_cast<char>((colour >> 8) & 0xFF);
      ppm += static_cast<char>((colour >> 16) & 0xFF);
    }
  }
  return ppm;
}

}  // namespace

void ExpectGolden(const engine::cPAGE& page, int32_t left, int32_t top, int32_t width, int32_t height,
                  const std::string& name) {
  ASSERT_TRUE(left >= 0 && top >= 0 && left + width <= page.Width && top + height <= page.Height);
  const fs::path actual = fs::current_path() / (name + "_actual.ppm");
  {
    const std::string ppm = RegionPpm(page, left, top, width, height);
    FILE* file = std::fopen(actual.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(ppm.data(), 1, ppm.size(), file), ppm.size());
    std::fclose(file);
  }
  const std::string golden = ZANDOR_SOURCE_DIR "/client/tests/data/" + name + ".png";
  const fs::path kept = fs::path(ZANDOR_BINARY_DIR) / (name + "_actual.png");
  int status = 0;
  RunCommand("convert '" + actual.string() + "' '" + kept.string() + "'", &status);
  ASSERT_EQ(status, 0);
  if (testing_support::UpdateExpected()) {
    fs::copy_file(kept, golden, fs::copy_options::overwrite_existing);
  }
  const std::string differing =
      RunCommand("compare -metric AE '" + kept.string() + "' '" + golden + "' null: 2>&1", &status);
  EXPECT_EQ(differing, "0") << "pixels that differ from " << golden << "; see " << kept;
}

}  // namespace client::test
