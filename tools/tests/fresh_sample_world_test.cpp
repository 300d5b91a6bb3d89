// The sample world made again gives the build's bytes, and its theme built again from its theme directory
// reads back the same. Under optimisation (the release build's tests): the sanitizer build already runs the
// generator under its checks when it makes its sample worlds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "engine/banks/bank_read.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/theme.h"
#include "mapdoc/theme_display.h"
#include "tools/sample_banks.h"
#include "tools/sample_theme.h"
#include "tools/sample_world.h"

namespace {

namespace fs = std::filesystem;
using mapdoc::sMapDataCell;

const fs::path kBuildData = fs::path(ZANDOR_BINARY_DIR) / "data";

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Files below a folder by their relative names.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = Contents(entry.path());
  }
  return files;
}
// Tests that make the world again into a scratch folder, once for the suite.
class FreshSampleWorldTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fresh_ = new fs::path(fs::temp_directory_path() / ("tools_world_" + std::to_string(::getpid())));
    fs::remove_all(*fresh_);
    made_ = tools::MakeSampleWorld(fresh_->string(), &why_);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*fresh_);
    delete fresh_;
  }
  void SetUp() override { ASSERT_TRUE(made_) << why_; }

  static fs::path* fresh_;
  static bool made_;
  static std::string why_;
};

fs::path* FreshSampleWorldTest::fresh_ = nullptr;
bool FreshSampleWorldTest::made_ = false;
std::string FreshSampleWorldTest::why_;

TEST_F(FreshSampleWorldTest, SameBytesAsTheBuildsData) {
  const auto fresh = Files(*fresh_), built = Files(kBuildData);
  ASSERT_FALSE(built.empty()) << "the build makes " << kBuildData;
  for (const auto& [name, bytes] : fresh) {
    SCOPED_TRACE(name);
    ASSERT_EQ(built.count(name), 1u);
    EXPECT_TRUE(built.at(name) == bytes);
  }
  EXPECT_EQ(fresh.size(), built.size());
}

// The index lists name what the banks hold: a title at entry 0 of the four top lists, the ways road and
// lot, the four object groups with building types 1-10, the spot kinds, scenery and world-scene kinds, and
// the special-item groups of four pictures each.
void CheckIndexLists(const mapdoc::cTHEME& theme) {
  const auto& lists = theme.indexLists;
  ASSERT_EQ(lists[mapdoc::kFaceIndex].size(), 1 + tools::kSampleBaseCount);
  for (uint32_t b = 0; b < tools::kSampleBaseCount; ++b)
    EXPECT_EQ(lists[mapdoc::kFaceIndex][1 + b], tools::kSampleBaseNames[b]) << b;
  EXPECT_EQ(lists[mapdoc::kWayIndex].size(), 3u);  // title, road, lot
  EXPECT_EQ(lists[mapdoc::kBuildIndex].size(), 5u);
  EXPECT_GE(lists[mapdoc::kSpecIndex].size(), 3u);  // the special items at entry 2
  struct Case {
    uint32_t list;
    size_t names;
  };
  const Case cases[] = {
      {mapdoc::kBuildInx0, tools::kLotEntries / 4 - 1},  // types 1-10; type 0 is the empty lot
      {mapdoc::kBuildInx1, tools::kSpotEntries},
      {mapdoc::kBuildInx2, tools::kSceneryEntries / 4},
      {mapdoc::kBuildInx3, tools::kWorldSceneEntries / 4},
      {mapdoc::kSpecInx1, tools::kSpeItemEntries / 4},
      {mapdoc::kSpecInx0, tools::kItemEntries / 4},
      // Player files 1 to the count less one; NPC files by names 1-10 after a title.
      {mapdoc::kPlayIndex, tools::kPlayerEntries / 4 + 1},
      {mapdoc::kNpcIndex, 1 + tools::kNpcEntries / 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lists[c.list].size(), c.names) << mapdoc::kThemeIndexListNames[c.list];
}

TEST_F(FreshSampleWorldTest, BuiltThemeRoundTrip) {
  engine::cPICDATA* mask = mapdoc::LoadColourMask(fresh_->string().c_str());
  ASSERT_NE(mask, nullptr);
  mapdoc::cTHEME built;
  std::string why;
  const fs::path directory = tools::ThemeSourceDirectory(fresh_->string());
  ASSERT_EQ(built.MakeFromPsd(directory.string().c_str(), mask, fresh_->string().c_str(), &why), 1) << why;
  engine::FreeBankEntry(mask);

  mapdoc::cTHEME read;
  ASSERT_EQ(read.Load((*fresh_ / "PicData" / "Themes" / "Normal").string().c_str()), 1);
  // A reader's blob capacity is the blob's size; the builder's grows in steps of 64 KiB.
  EXPECT_EQ(read.header.blobCapacity, read.blob.size());
  EXPECT_EQ(built.header.blobCapacity % 65536, 0u);
  EXPECT_GT(built.header.blobCapacity, built.blob.size());
  read.header.blobCapacity = built.header.blobCapacity;
  EXPECT_EQ(std::memcmp(&read.header, &built.header, sizeof read.header), 0);
  EXPECT_EQ(std::memcmp(&read.tables, &built.tables, sizeof read.tables), 0);
  EXPECT_TRUE(read.blob == built.blob);
  for (uint32_t list = 0; list < mapdoc::kThemeIndexListCount; ++list)
    EXPECT_EQ(read.indexLists[list], built.indexLists[list]) << list;
  ASSERT_EQ(read.layerMaps.size(), built.layerMaps.size());
  for (size_t i = 0; i < read.layerMaps.size(); ++i) {
    EXPECT_EQ(std::memcmp(&read.layerMaps[i].header, &built.layerMaps[i].header, 16), 0);
    EXPECT_EQ(read.layerMaps[i].codes, built.layerMaps[i].codes);
  }

  // What the directory drew: two bases with two variants, every mixed face, every road shape on each base.
  EXPECT_STREQ(read.header.name, "Normal");
  ASSERT_EQ(read.header.baseCount, tools::kSampleBaseCount);
  for (uint32_t b = 0; b < tools::kSampleBaseCount; ++b) {
    EXPECT_STREQ(read.header.baseNames[b], tools::kSampleBaseNames[b]);
    for (uint32_t c = 0; c < 3; ++c) {
      const int32_t drawn = (tools::kSampleBaseColours[b] >> (8 * c)) & 0xFF;
      EXPECT_NEAR(read.header.baseColours[4 * b + c], drawn, 8) << b << " " << c;
    }
  }
  std::set<uint32_t> faces;
  for (uint32_t code = 0; code < 256; ++code) {
    if (read.tables.faceTable[code]) faces.insert(code);
  }
  EXPECT_EQ(faces.size(), 16u);
  for (uint32_t code : faces) {
    const bool twoBases = (code & 0xAA) == 0;
    EXPECT_TRUE(twoBases) << code;
    EXPECT_EQ(read.FaceVariantCount(code), code == 0 || code == 85 ? tools::kSampleBaseVariants : 1u) << code;
  }
  uint32_t roads = 0;
  for (uint32_t b = 0; b < tools::kSampleBaseCount; ++b) {
    for (uint32_t exits = 1; exits < 16; ++exits) {
      const uint32_t cell = b * 85 | sMapDataCell::kRoadBit | exits << 12;
      EXPECT_EQ(read.WayVariantCount(cell), 1u) << b << " " << exits;
      roads += read.GetWayPicture(cell) != nullptr;
    }
  }
  EXPECT_EQ(roads, 30u);
  // A road cell without exits, as the editor lays one before linking it: one picture per base layer.
  EXPECT_EQ(read.WayVariantCount(sMapDataCell::kRoadBit), tools::kSampleBaseCount);
  EXPECT_EQ(read.WayVariantCount(85 | sMapDataCell::kRoadBit), tools::kSampleBaseCount);
  ASSERT_EQ(read.layerMaps.size(), 5u);
  CheckIndexLists(read);
}

}  // namespace
