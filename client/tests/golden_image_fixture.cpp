// Golden images of the game's tests.
#include "client/tests/golden_image_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/display/page.h"
#include "engine/pixels/pixel_format.h"
#include "testing/golden_image.h"

namespace client::test {

// Copies the region row by row, turning each 16-bit RGB 565 pixel into three bytes, then compares
// the result with the kept picture.
void ExpectGolden(const engine::cPAGE& page, int32_t left, int32_t top, int32_t width, int32_t height,
                  const std::string& name) {
  // ASSERT_TRUE returns from this function on failure, so a region outside the page is never read.
  ASSERT_TRUE(left >= 0 && top >= 0 && left + width <= page.Width && top + height <= page.Height);
  testing_support::RgbImage region{width, height, {}};
  for (int32_t y = top; y < top + height; ++y) {
    // Rows start Pitch bytes apart, not Width pixels apart; the size_t cast keeps y times Pitch
    // from overflowing int.
    const auto* row = reinterpret_cast<const uint16_t*>(page.Memory + static_cast<size_t>(y) * page.Pitch);
    for (int32_t x = left; x < left + width; ++x) {
      const uint32_t colour = engine::PixelToColor(engine::PT_RGB_565, row[x], nullptr);
      // The colour's lowest byte goes in first, then bits 8 to 15, then bits 16 to 23.
      region.rgb.insert(region.rgb.end(), {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                                           static_cast<uint8_t>(colour >> 16)});
    }
  }
  testing_support::ExpectGoldenImage(region,
                                     std::filesystem::path(ZANDOR_BINARY_DIR) / (name + "_actual.png"),
                                     ZANDOR_SOURCE_DIR "/client/tests/data/" + name + ".png");
}

}  // namespace client::test
