// The element browser: a layer map of the sample theme against its golden image (compared by ImageMagick),
// empty cells left chequered without a grid, and a repaint that keeps the chosen layer.
#include "mapeditor/viewers/map_element.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/display/page.h"
#include "mapdoc/theme.h"
#include "mapeditor/core/theme_banks.h"
#include "mapeditor/tests/editor_fixture.h"
#include "testing/golden_image.h"

namespace mapeditor {
namespace {

namespace fs = std::filesystem;

// The sample theme's layers of transition faces (every corner base), and of roads with empty cells.
constexpr int kFaceLayer = 2;
constexpr int kRoadLayer = 3;
// The chequer's two colours as RGB565 pixels: 0xC0C0C0 and 0x404040.
constexpr uint16_t kLight565 = (0xC0 >> 3) << 11 | (0xC0 >> 2) << 5 | 0xC0 >> 3;
constexpr uint16_t kDark565 = (0x40 >> 3) << 11 | (0x40 >> 2) << 5 | 0x40 >> 3;

uint16_t Pixel(const engine::cPAGE& page, int32_t x, int32_t y) {
  uint16_t pixel;
  std::memcpy(&pixel, page.Memory + static_cast<ptrdiff_t>(y) * page.Pitch + x * 2, 2);
  return pixel;
}

// The background at a pixel: squares of 8, 129 to a row (1024 / 8 + 1, odd), alternating across the page.
uint16_t Chequer(int32_t x, int32_t y) {
  return ((y / 8) * 129 + x / 8) % 2 == 0 ? kLight565 : kDark565;
}

// The page's pixels, each 5- or 6-bit channel widened by repeating its top bits.
testing_support::RgbImage PageImage(const engine::cPAGE& page) {
  testing_support::RgbImage image{page.Width, page.Height, {}};
  for (int32_t y = 0; y < page.Height; ++y) {
    for (int32_t x = 0; x < page.Width; ++x) {
      const uint16_t p = Pixel(page, x, y);
      const uint32_t r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
      image.rgb.insert(image.rgb.end(),
                       {static_cast<uint8_t>(r << 3 | r >> 2), static_cast<uint8_t>(g << 2 | g >> 4),
                        static_cast<uint8_t>(b << 3 | b >> 2)});
    }
  }
  return image;
}

std::vector<uint16_t> Pixels(const engine::cPAGE& page) {
  std::vector<uint16_t> pixels;
  for (int32_t y = 0; y < page.Height; ++y)
    for (int32_t x = 0; x < page.Width; ++x) pixels.push_back(Pixel(page, x, y));
  return pixels;
}

class MapElementTest : public testing::StartedFrameTest {
 protected:
  // The browser as its menu command opens it.
  TMapElement* Open() {
    QAction* command = frame_->Action("MenuMapUnit");
    EXPECT_TRUE(command->isVisible() && command->isEnabled());
    command->trigger();
    QApplication::processEvents();
    const auto browsers = frame_->findChildren<TMapElement*>();
    return browsers.empty() ? nullptr : browsers.back();
  }
  mapdoc::cTHEME& Theme() { return frame_->ThemeBanks().theme; }
};

TEST_F(MapElementTest, LayersOfTheSampleThemeMatchTheirGoldenImagesExactly) {
  TMapElement* browser = Open();
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->ScrollBar1()->maximum(), static_cast<int>(Theme().layerMaps.size()) - 1);
  struct Case {
    int layer;
    const char* name;
  };
  for (const Case& c : {Case{kFaceLayer, "map_element_faces"}, Case{kRoadLayer, "map_element_roads"}}) {
    SCOPED_TRACE(c.name);
    browser->ScrollBar1()->setValue(c.layer);
    // The browser draws the same pixels every time: no pixel may differ.
    testing_support::ExpectGoldenImage(
        PageImage(browser->Page()), fs::path(ZANDOR_BINARY_DIR) / (std::string(c.name) + "_actual.png"),
        ZANDOR_SOURCE_DIR "/mapeditor/tests/data/" + std::string(c.name) + "_golden.png");
  }
}

TEST_F(MapElementTest, EmptyCellsLeaveTheChequerWithoutAGrid) {
  // A ground code with a picture, from the sample theme's first layer.
  uint32_t ground = mapdoc::kLayerCodeEmpty;
  for (uint32_t code : Theme().layerMaps[0].codes) {
    if (!(code & mapdoc::kLayerCodeEmpty)) ground = code;
  }
  ASSERT_FALSE(ground & mapdoc::kLayerCodeEmpty);
  ASSERT_NE(Theme().GetFacePicture(ground), nullptr);
  // Two 3 x 3 layers: every cell empty, and the same with the first cell of the indented row drawn.
  constexpr uint32_t kEmpty = mapdoc::kLayerCodeEmpty;
  const int empty = static_cast<int>(Theme().layerMaps.size());
  Theme().layerMaps.push_back({{3, 3, {}}, std::vector<uint32_t>(9, kEmpty)});
  Theme().layerMaps.push_back(
      {{3, 3, {}}, {kEmpty, kEmpty, kEmpty, ground, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}});
  TMapElement* browser = Open();
  ASSERT_NE(browser, nullptr);
  const engine::cPAGE& page = browser->Page();

  browser->ScrollBar1()->setValue(empty);
  int differing = 0;
  for (int32_t y = 0; y < page.Height; ++y)
    for (int32_t x = 0; x < page.Width; ++x) differing += Pixel(page, x, y) != Chequer(x, y);
  EXPECT_EQ(differing, 0) << "pixels off the chequer on a layer of empty cells";

  // The drawn cell sits half a cell in on row 1: only its box leaves the chequer, and its picture and
  // grid do.
  browser->ScrollBar1()->setValue(empty + 1);
  const QRect cell(80, 41, 160, 81);
  int outside = 0, inside = 0;
  for (int32_t y = 0; y < page.Height; ++y) {
    for (int32_t x = 0; x < page.Width; ++x) {
      const bool off = Pixel(page, x, y) != Chequer(x, y);
      (cell.contains(x, y) ? inside : outside) += off;
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inside, 160 * 81 / 4);
}

TEST_F(MapElementTest, RepaintKeepsTheChosenLayer) {
  TMapElement* browser = Open();
  ASSERT_NE(browser, nullptr);
  browser->ScrollBar1()->setValue(kRoadLayer);
  const std::vector<uint16_t> chosen = Pixels(browser->Page());
  browser->Form3Update(0);
  ASSERT_NE(Pixels(browser->Page()), chosen);
  // The paint box's paint redraws the page from the scroll bar.
  browser->findChild<QWidget*>("PaintBox1")->repaint();
  EXPECT_EQ(Pixels(browser->Page()), chosen);
  EXPECT_EQ(browser->ScrollBar1()->value(), kRoadLayer);
}

}  // namespace
}  // namespace mapeditor
