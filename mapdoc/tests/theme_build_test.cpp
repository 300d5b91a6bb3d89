// Theme building: storing pictures and variants in the blob, and cutting layers into cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/image_files/image_bytes.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/theme.h"
#include "mapdoc/theme_display.h"

namespace {

using namespace mapdoc;

// A 16-bit picture of width x 1 whose pixels are all value.
engine::cPICDATA* Picture(uint32_t width, uint16_t value) {
  // Builds a width x 1 RGB565 picture whose pixels all hold the same 16-bit value.
  engine::cPICDATA* picture = engine::NewImagePicture(width, 1, engine::PT_RGB_565);
  auto* pixels = reinterpret_cast<uint16_t*>(picture->GetPixels());
  for (uint32_t i = 0; i < width; ++i) pixels[i] = value;
  return picture;
}

// Reads the first 16-bit pixel just past the kPicHeaderSize header. memcpy avoids reading a
// uint16_t at a blob offset that may be unaligned.
uint16_t FirstPixel(const void* picture) {
  uint16_t pixel;
  std::memcpy(&pixel, static_cast<const uint8_t*>(picture) + engine::kPicHeaderSize, 2);
  return pixel;
}

// Lets PicturePtr release pictures through FreePicData.
struct PictureDeleter {
  void operator()(engine::cPICDATA* p) const { engine::FreePicData(p); }
};
using PicturePtr = std::unique_ptr<engine::cPICDATA, PictureDeleter>;

// The first picture starts the blob. A 4-byte kThemeBlobMark goes first, so the picture lands at
// offset 4, and that offset is written into face slot 0x55. The code is unchanged because this is
// variant 0, and the blob capacity starts at 65536.
TEST(ThemeAddPicture, FirstPictureStartsTheBlob) {
  cTHEME theme;
  PicturePtr picture(Picture(3, 0x1234));
  uint32_t code = 0x55;
  theme.AddPicture(picture.get(), &theme.tables.faceTable[0x55], &code);
  EXPECT_EQ(code, 0x55u);
  EXPECT_EQ(theme.tables.faceTable[0x55], 4u);
  EXPECT_EQ(theme.blob.size(), 4u + picture->Size);
  uint32_t mark;
  std::memcpy(&mark, theme.blob.data(), 4);
  EXPECT_EQ(mark, kThemeBlobMark);
  EXPECT_EQ(theme.header.blobCapacity, 65536u);
}

// Ten different pictures go into way slot 0. Variants 0 to 7 put v into bits 16 and up of the
// code. The ninth and tenth come back with kLayerCodeEmpty set, and the slot keeps eight variants.
TEST(ThemeAddPicture, VariantsGrowAListUpToEightAndSkipRepeats) {
  cTHEME theme;
  // Another entry after the slot's first picture must follow it down when the slot's entry moves.
  PicturePtr other(Picture(2, 0x0F0F));
  uint32_t code = 0;
  for (uint16_t v = 0; v < 10; ++v) {
    PicturePtr picture(Picture(4, static_cast<uint16_t>(0x100 + v)));
    code = sMapDataCell::kRoadBit | 0xF000;
    theme.AddPicture(picture.get(), &theme.tables.wayTable[0x00], &code);
    if (v < 8) {
      EXPECT_EQ(code, sMapDataCell::kRoadBit | 0xF000 | uint32_t{v} << 16) << v;
    } else {
      EXPECT_EQ(code & kLayerCodeEmpty, kLayerCodeEmpty) << "a ninth variant is dropped";
    }
    // After the first way picture, a face picture is stored behind it in the blob. Each later
    // variant then grows the way entry that sits in front of the face picture.
    if (v == 0) {
      uint32_t faceCode = 0x14;
      theme.AddPicture(other.get(), &theme.tables.faceTable[0x14], &faceCode);
      EXPECT_EQ(faceCode, 0x14u);
    }
    // The same picture again adds nothing.
    PicturePtr again(Picture(4, 0x100));
    // Re-adding pixel 0x100, already variant 0, returns the given code 0x800 with kLayerCodeEmpty
    // ORed in, and stores nothing.
    uint32_t repeat = 0x800;
    theme.AddPicture(again.get(), &theme.tables.wayTable[0x00], &repeat);
    EXPECT_EQ(repeat, 0x800u | kLayerCodeEmpty);
  }
  EXPECT_EQ(theme.EntryVariantCount(theme.tables.wayTable[0x00]), 8u);
  // Variant v is fetched by putting v into bits 16 and up, and it holds pixel 0x100 + v. So
  // variants keep the order in which they were added.
  for (uint32_t v = 0; v < 8; ++v)
    EXPECT_EQ(FirstPixel(theme.GetWayPicture(sMapDataCell::kRoadBit | 0xF000 | v << 16)), 0x100 + v);
  ASSERT_TRUE(theme.IsValidEntry(theme.tables.faceTable[0x14]));
  EXPECT_EQ(FirstPixel(theme.GetFacePicture(0x14)), 0x0F0F);
  // The blob holds the two entries and nothing else.
  EXPECT_EQ(theme.blob.size(), 4u + other->Size + 32 + 8 * 4 + 8 * (32 + 8));
  // Face codes put the variant into bits 8-10.
  PicturePtr face2(Picture(1, 8));
  // A second face picture in slot 0x14 becomes variant 1 at bit 8: 0x14 | 0x100 = 0x114.
  uint32_t faceCode = 0x14;
  theme.AddPicture(face2.get(), &theme.tables.faceTable[0x14], &faceCode);
  EXPECT_EQ(faceCode, 0x14u | 1u << 8);
}

// A colour mask drawn independently: the diamond of the cell, split into the four sides.
std::vector<uint8_t> ColourMask() {
  // Marks each pixel of a 160x81 cell with its diamond side. Right top is 1, right bottom 2, left
  // bottom 3, left top 4, and 0 is outside the diamond.
  std::vector<uint8_t> mask(kThemeCellWidth * kThemeCellHeight, 0);
  for (int32_t y = 0; y < 81; ++y) {
    for (int32_t x = 0; x < 160; ++x) {
      // |x - 79.5| / 80 + |y - 40| / 40.5 <= 1, in integers.
      if (std::abs(2 * x - 159) * 81 + std::abs(2 * y - 80) * 160 > 160 * 81) continue;
      mask[static_cast<size_t>(y) * 160 + static_cast<size_t>(x)] =
          x >= 80 ? (y < 40 ? 1 : 2) : (y < 40 ? 4 : 3);
    }
  }
  return mask;
}

// A side left transparent.
constexpr uint32_t kNone = 0xFFFFFFFF;

// Format-15 layers with cells filled side by side.
class LayerTest : public ::testing::Test {
 protected:
  // Zeroing the pixels sets every alpha to 0, so the whole layer starts transparent.
  PicturePtr Layer(uint32_t width, uint32_t height) {
    PicturePtr layer(engine::NewImagePicture(width, height, engine::PT_XBGR_8888));
    std::memset(layer->GetPixels(), 0, size_t{width} * height * 4);
    return layer;
  }
  // Fills the cell at (left, top) with one colour per side; kNone sides stay transparent.
  void FillCell(engine::cPICDATA* layer, uint32_t left, uint32_t top, const uint32_t sides[4]) {
    auto* pixels = reinterpret_cast<uint32_t*>(layer->GetPixels());
    for (uint32_t y = 0; y < 81; ++y) {
      for (uint32_t x = 0; x < 160; ++x) {
        const uint8_t region = mask_[y * 160 + x];
        // Pixels outside the diamond and kNone sides are skipped. Filled pixels get alpha 0xFF so
        // that they count as opaque.
        if (region && sides[region - 1] != kNone)
          pixels[(top + y) * layer->Width + left + x] = sides[region - 1] | 0xFF000000;
      }
    }
  }
  // The mask is built once for each fixture instance and shared by every FillCell and AddPsdLayer
  // call.
  std::vector<uint8_t> mask_ = ColourMask();
};

// The 320x163 layer holds three rows starting at y = 0, 41 and 82, with the last row ending at
// 163. It is two columns wide. The two identical green cells give one face variant, and the rest
// read kLayerCodeEmpty or 0. Colour byte 1 takes 0xA0, the green of 0x00A000, and byte 0 stays 0.
TEST_F(LayerTest, TwoColumnsStaggerAndEmptyCellsAddNothing) {
  cTHEME theme;
  theme.header.baseCount = 1;
  PicturePtr layer = Layer(320, 163);
  const uint32_t green[4] = {0x00A000, 0x00A000, 0x00A000, 0x00A000};
  FillCell(layer.get(), 80, 0, green);    // row 0 starts 80 in: its one cell
  FillCell(layer.get(), 160, 41, green);  // row 1, cell 1: the same picture again
  ASSERT_EQ(theme.AddPsdLayer(layer.get(), 0, "grass", mask_.data()), 1);
  ASSERT_EQ(theme.layerMaps.size(), 1u);
  const cThemeLayerMap& map = theme.layerMaps[0];
  EXPECT_EQ(map.header.columns, 2u);
  EXPECT_EQ(map.header.rows, 3u);
  const uint32_t expected[6] = {0x00, 0, kLayerCodeEmpty, kLayerCodeEmpty, kLayerCodeEmpty, 0};
  EXPECT_EQ(map.codes, std::vector<uint32_t>(expected, expected + 6));
  EXPECT_EQ(theme.FaceVariantCount(0), 1u);
  EXPECT_EQ(theme.header.baseColours[1], 0xA0);
  EXPECT_EQ(theme.header.baseColours[0], 0);
}

// A layer for base 0 and then one for base 1 fill the same cell. Sand gives 85 = 0x55 = 1 | 1 << 2
// | 1 << 4 | 1 << 6, meaning all four 2-bit side fields name base 1.
TEST_F(LayerTest, BasesTransitionsAndRoads) {
  cTHEME theme;
  theme.header.baseCount = 2;
  std::strcpy(theme.header.baseNames[0], "grass");
  std::strcpy(theme.header.baseNames[1], "sand");
  const uint32_t grass = 0x20A020, sand = 0x80C0E0, black = 0x000000;
  const uint32_t grassSides[4] = {grass, grass, grass, grass}, sandSides[4] = {sand, sand, sand, sand};
  PicturePtr layer = Layer(160, 81);
  FillCell(layer.get(), 0, 0, grassSides);
  ASSERT_EQ(theme.AddPsdLayer(layer.get(), 0, "grass", mask_.data()), 1);
  FillCell(layer.get(), 0, 0, sandSides);
  ASSERT_EQ(theme.AddPsdLayer(layer.get(), 1, "sand", mask_.data()), 1);
  EXPECT_EQ(theme.layerMaps[1].codes[0], 85u);

  // Sides 0 and 3 near sand, 1 and 2 near grass: face fields 1, 0, 0, 1.
  const uint32_t mixed[4] = {0x70B0D0, 0x30A030, grass, sand};
  FillCell(layer.get(), 0, 0, mixed);
  ASSERT_EQ(theme.AddPsdLayer(layer.get(), kLayerTransition, "", mask_.data()), 1);
  // Fields 1, 0, 0, 1 pack to 1 | 1 << 6 = 0x41.
  EXPECT_EQ(theme.layerMaps[2].codes[0], 0x41u);
  ASSERT_NE(theme.GetFacePicture(0x41), nullptr);

  // A road on sand out through sides 0 and 2; the road picture keeps black visible.
  PicturePtr road = Layer(160, 81);
  const uint32_t strip[4] = {black, kNone, 0x404040, kNone};
  FillCell(road.get(), 0, 0, strip);
  ASSERT_EQ(theme.AddPsdLayer(road.get(), kLayerRoad, "sand", mask_.data()), 1);
  // Sides 1 and 3 have no road pixels and take field 3: 1 + 12 + 16 + 192 = 0xDD. The code carries
  // the all-sand face 85 plus exit bits 0x5000 (binary 0101) for sides 0 and 2.
  const uint32_t key = 1 | 3 << 2 | 1 << 4 | 3 << 6;
  EXPECT_EQ(theme.layerMaps[3].codes[0], 85u | sMapDataCell::kRoadBit | 0x5000);
  const void* picture = theme.GetWayPicture(85 | sMapDataCell::kRoadBit | 0x5000);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(theme.tables.wayTable[key],
            static_cast<uint32_t>(static_cast<const uint8_t*>(picture) - theme.blob.data()));
  // Pixel (118, 20) of side 0 was black: stored as the darkest visible 565 value, not as transparent 0.
  uint16_t pixel;
  // Pixel (118, 20) lies in region 1, side 0. Its byte offset is the 32-byte header plus (20 * 160
  // + 118) * 2.
  std::memcpy(&pixel, static_cast<const uint8_t*>(picture) + 32 + (20 * 160 + 118) * 2, 2);
  EXPECT_EQ(pixel, engine::PackRgb<engine::PT_RGB_565>(0x080808));

  // A road cell with no side sampled: key 0xFF and no exits.
  PicturePtr hub = Layer(160, 81);
  auto* pixels = reinterpret_cast<uint32_t*>(hub->GetPixels());
  // A 20x10 opaque block in the centre touches no side sample, so all four fields become 3.
  for (uint32_t y = 35; y < 45; ++y) {
    for (uint32_t x = 70; x < 90; ++x) pixels[y * 160 + x] = 0xFF404040;
  }
  ASSERT_EQ(theme.AddPsdLayer(hub.get(), kLayerRoad, "grass", mask_.data()), 1);
  EXPECT_EQ(theme.layerMaps[4].codes[0], 0u | sMapDataCell::kRoadBit);
  EXPECT_NE(theme.tables.wayTable[0xFF], 0u);
}

// Road layers named after a base teach that base's road colour. Here sand learns brown and grass
// learns grey.
TEST_F(LayerTest, RoadColoursTeachUnnamedRoadLayers) {
  cTHEME theme;
  theme.header.baseCount = 2;
  std::strcpy(theme.header.baseNames[0], "grass");
  std::strcpy(theme.header.baseNames[1], "sand");
  const uint32_t grey = 0x505050, brown = 0x305090;
  PicturePtr layer = Layer(160, 81);
  const uint32_t all[4] = {brown, brown, brown, brown};
  FillCell(layer.get(), 0, 0, all);
  ASSERT_EQ(theme.AddPsdLayer(layer.get(), kLayerRoad, "sand", mask_.data()), 1);
  EXPECT_EQ(theme.roadColours[1], brown);
  const uint32_t greys[4] = {grey, grey, grey, grey};
  FillCell(layer.get(), 0, 0, greys);
  ASSERT_EQ(theme.AddPsdLayer(layer.get(), kLayerRoad, "grass", mask_.data()), 1);
  EXPECT_EQ(theme.roadColours[0], grey);
  // A layer named after no base: sides near brown are sand, near grey grass.
  const uint32_t bridge[4] = {0x305088, 0x545454, 0x325292, kNone};
  layer = Layer(160, 81);
  FillCell(layer.get(), 0, 0, bridge);
  ASSERT_EQ(theme.AddPsdLayer(layer.get(), kLayerRoad, "bridge", mask_.data()), 1);
  // Sides 0 and 2 are near brown, so they take field 1. Side 1 is near grey and takes 0, and side
  // 3 has no pixels. The face is 1 | 1 << 4 = 0x11, the exits are 0x7000 (sides 0, 1, 2), and the
  // way key adds 3 << 6 for the empty side.
  const uint32_t face = 1 | 0 << 2 | 1 << 4 | 0 << 6;
  EXPECT_EQ(theme.layerMaps[2].codes[0], face | sMapDataCell::kRoadBit | 0x7000);
  EXPECT_NE(theme.tables.wayTable[1 | 0 << 2 | 1 << 4 | 3 << 6], 0u);
}

// A transition with one empty side yields kLayerCodeEmpty and stores nothing. A layer under
// 160x81, kind 6, or a null mask is refused with 0 and adds no layer map.
TEST_F(LayerTest, TransitionWithAnEmptySideAndSmallLayersAreSkipped) {
  cTHEME theme;
  theme.header.baseCount = 1;
  PicturePtr layer = Layer(160, 81);
  const uint32_t three[4] = {0x808080, 0x808080, 0x808080, kNone};
  FillCell(layer.get(), 0, 0, three);
  ASSERT_EQ(theme.AddPsdLayer(layer.get(), kLayerTransition, "", mask_.data()), 1);
  EXPECT_EQ(theme.layerMaps[0].codes[0], kLayerCodeEmpty);
  EXPECT_TRUE(theme.blob.empty());

  for (const auto& size : {std::pair<uint32_t, uint32_t>{159, 81}, {160, 80}}) {
    PicturePtr small = Layer(size.first, size.second);
    EXPECT_EQ(theme.AddPsdLayer(small.get(), 0, "x", mask_.data()), 0);
  }
  EXPECT_EQ(theme.AddPsdLayer(layer.get(), 6, "x", mask_.data()), 0);
  EXPECT_EQ(theme.AddPsdLayer(layer.get(), 0, "x", nullptr), 0);
  EXPECT_EQ(theme.layerMaps.size(), 1u);
}

// Pictures are stored as RGB565. Converting to DisplayPixelType() with no display leaves the blob
// byte for byte the same.
TEST(ThemeConvertPictures, WithoutADisplayPicturesStay565) {
  cTHEME theme;
  PicturePtr picture(Picture(2, 0xF800));
  uint32_t code = 0;
  theme.AddPicture(picture.get(), &theme.tables.faceTable[0], &code);
  const std::vector<uint8_t> before = theme.blob;
  theme.ConvertPictures(DisplayPixelType());
  EXPECT_EQ(theme.blob, before);
}

}  // namespace
