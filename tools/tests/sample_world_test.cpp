// The sample world: made the same every run, and every file of it loads through the readers that use it.
#include "tools/sample_world.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "client/map/theme_banks.h"
#include "engine/banks/bank_read.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"
#include "localserver/game/game_state.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/header_readers.h"
#include "localserver/world/news_database.h"
#include "localserver/world/server_map.h"
#include "localserver/world/world_loading.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/theme.h"
#include "mapdoc/theme_display.h"
#include "tools/news_writer.h"
#include "tools/sample_banks.h"
#include "tools/sample_maps.h"
#include "tools/sample_theme.h"

namespace {

namespace fs = std::filesystem;
using localserver::cBoardObject;
using localserver::cGameState;
using localserver::cSPECIAL;
using localserver::DestroyGameState;
using localserver::gGameState;
using localserver::LoadWorld;
using localserver::RandomHospitalSpot;
using localserver::RandomJailSpot;
using localserver::ReadNewsDatabase;
using localserver::sCompany;
using localserver::sNewsItem;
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

// Tests on the build's data folder.
class SampleWorldTest : public ::testing::Test {};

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
      {mapdoc::kBuildInx1, tools::kSpotEntries},           {mapdoc::kBuildInx2, tools::kSceneryEntries / 4},
      {mapdoc::kBuildInx3, tools::kWorldSceneEntries / 4}, {mapdoc::kSpecInx1, tools::kSpeItemEntries / 4},
      {mapdoc::kSpecInx0, tools::kItemEntries / 4},
      // Player files 1 to the count less one; NPC files by names 1-10 after a title.
      {mapdoc::kPlayIndex, tools::kPlayerEntries / 4 + 1},      {mapdoc::kNpcIndex, 1 + tools::kNpcEntries / 4},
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

// Every road exit leads to a road cell that leads back.
void CheckRoads(const mapdoc::cZANDMAP& map) {
  const mapdoc::sMapGrid& grid = map.grid;
  mapdoc::ForEachCell(grid, [&](int32_t x, int32_t y) {
    const sMapDataCell cell{map.mapData[grid.CellIndex(x, y)]};
    if (!cell.IsRoad()) return;
    EXPECT_NE(map.theme->GetWayPicture(cell.word), nullptr) << x << "," << y;
    for (uint32_t k = 0; k < 4; ++k) {
      if (!((cell.RoadExits() >> k) & 1)) continue;
      const int32_t nx = x + mapdoc::kDirectionDx[k], ny = y + mapdoc::kDirectionDy[k];
      ASSERT_TRUE(grid.Contains(nx, ny)) << x << "," << y;
      const sMapDataCell next{map.mapData[grid.CellIndex(nx, ny)]};
      EXPECT_TRUE(next.IsRoad() && (next.RoadExits() >> mapdoc::OppositeDirection(k) & 1)) << x << "," << y;
    }
  });
}

TEST_F(SampleWorldTest, MapsLoadWithRoadsLotsSpotsAndStarts) {
  mapdoc::cTHEME theme;
  ASSERT_EQ(theme.Load((kBuildData / "PicData" / "Themes" / "Normal").string().c_str()), 1);
  for (const tools::sSampleMapPlan& plan : tools::kSampleMaps) {
    SCOPED_TRACE(plan.name);
    mapdoc::cZANDMAP map;
    map.SetTheme(&theme);
    ASSERT_EQ(map.Load((kBuildData / "MapData" / (std::string(plan.name) + ".YMD")).string().c_str()), 1);
    EXPECT_EQ(map.grid.width, plan.width);
    EXPECT_EQ(map.grid.height, plan.height);
    const sMapScenario& s = map.scenario;
    EXPECT_STREQ(s.ScenarioName, plan.name);
    EXPECT_STREQ(s.ThemeName, "Normal");
    EXPECT_STREQ(s.NewsDatabase, tools::kSampleNewsFile);
    EXPECT_EQ(s.MapValid, 1u);
    EXPECT_EQ(s.StartFlagCount, tools::kSampleStartFlags);
    EXPECT_EQ(std::memcmp(s.CellCopy, map.mapData.data(), map.mapData.size() * 4), 0);
    CheckRoads(map);

    uint32_t roadCells = 0, lots = 0;
    std::multiset<uint32_t> spots;
    mapdoc::ForEachCell(map.grid, [&](int32_t x, int32_t y) {
      const sMapDataCell cell{map.mapData[map.grid.CellIndex(x, y)]};
      EXPECT_NE(theme.GetFacePicture(cell.word), nullptr);
      roadCells += cell.IsRoad();
      const mapdoc::cPlacedObject* object = map.ObjectAt(x, y);
      if (object && object->Kind() == mapdoc::kKindSpecial) {
        EXPECT_TRUE(cell.IsRoad());
        spots.insert(static_cast<const mapdoc::cSPECIAL*>(object)->pictureIndex);
      }
      if (object && object->Kind() == mapdoc::kKindBuildin) {
        EXPECT_FALSE(cell.IsRoad());
        ++lots;
      }
      if (cell.IsLotLink()) {
        const uint32_t d = cell.LotDirection();
        const mapdoc::cPlacedObject* lot =
            map.ObjectAt(x + mapdoc::kDirectionDx[d], y + mapdoc::kDirectionDy[d]);
        ASSERT_NE(lot, nullptr) << x << "," << y;
        EXPECT_EQ(lot->Kind(), mapdoc::kKindBuildin);
      }
    });
    EXPECT_EQ(s.RoadCells, roadCells);
    EXPECT_EQ(s.LotsPlaced, lots);
    EXPECT_GE(lots, 20u);
    EXPECT_EQ(spots, std::multiset<uint32_t>(std::begin(tools::kSampleSpotKinds),
                                             std::end(tools::kSampleSpotKinds)));

    std::set<uint32_t> numbers;
    for (const mapdoc::cSPEITEM* flag = mapdoc::gSpeItemList.Head(); flag; flag = flag->Next()) {
      ASSERT_EQ(flag->Group(), mapdoc::kSpeItemStartFlag);
      EXPECT_TRUE(sMapDataCell{map.mapData[flag->cellIndex]}.IsRoad());
      EXPECT_EQ(mapdoc::sMapSymCell{map.mapSym[flag->cellIndex]}.SpeItems(), 1u);
      numbers.insert(flag->Number());
    }
    EXPECT_EQ(numbers.size(), tools::kSampleStartFlags);
    EXPECT_EQ(*numbers.begin(), 1u);
    EXPECT_EQ(*numbers.rbegin(), tools::kSampleStartFlags);

    // The small map is drawn: 120 pixels on the longer side, not all one colour.
    ASSERT_GE(map.smallMapPicture.size(), 32u);
    const auto* picture = reinterpret_cast<const engine::cPICDATA*>(map.smallMapPicture.data());
    EXPECT_EQ(std::max(picture->Width, picture->Height), mapdoc::kSmallMapSide);
    EXPECT_EQ(picture->PixelType, engine::PT_RGB_565);
    std::set<uint16_t> colours;
    for (size_t i = 32; i + 1 < map.smallMapPicture.size(); i += 2)
      colours.insert(static_cast<uint16_t>(map.smallMapPicture[i] | map.smallMapPicture[i + 1] << 8));
    EXPECT_GE(colours.size(), 3u);
  }
}

TEST_F(SampleWorldTest, NewsDatabaseReadsThroughTheServer) {
  const fs::path back = fs::current_path();
  fs::current_path(kBuildData);
  gGameState = new cGameState();
  std::strcpy(gGameState->Scenario.NewsDatabase, tools::kSampleNewsFile);
  const bool read = ReadNewsDatabase();
  fs::current_path(back);
  ASSERT_TRUE(read);
  const std::vector<sCompany> companies = tools::SampleCompanies();
  const std::vector<sNewsItem> news = tools::SampleNews();
  ASSERT_EQ(gGameState->NumCompanies, static_cast<int32_t>(companies.size()));
  ASSERT_EQ(gGameState->NewsCount, static_cast<int32_t>(news.size()));
  for (size_t i = 0; i < companies.size(); ++i)
    EXPECT_EQ(std::memcmp(&gGameState->Companies[i], &companies[i], offsetof(sCompany, PriceHistory)), 0)
        << i;
  for (size_t i = 0; i < news.size(); ++i)
    EXPECT_EQ(std::memcmp(&gGameState->NewsItems[i], &news[i], sizeof(sNewsItem)), 0) << i;
  DestroyGameState();
}

// The server's hospital and jail searches (which only take the spots of kinds 14 and 13) find a spot on every
// sample map, from any start in their lists.
TEST_F(SampleWorldTest, TheServerFindsAHospitalAndAJailOnEveryMap) {
  const fs::path back = fs::current_path();
  fs::current_path(kBuildData);
  for (const tools::sSampleMapPlan& plan : tools::kSampleMaps) {
    SCOPED_TRACE(plan.name);
    gGameState = new cGameState();
    std::snprintf(gGameState->GameSettings.MapFile, sizeof gGameState->GameSettings.MapFile, "%s.YMD",
                  plan.name);
    ASSERT_TRUE(localserver::ReadMapScenario(plan.name, &gGameState->Scenario));  // as a room would
    ASSERT_TRUE(LoadWorld());
    for (const auto& [search, kind] : {std::pair{&RandomHospitalSpot, 14}, std::pair{&RandomJailSpot, 13}}) {
      for (uint32_t seed = 1; seed <= 4; ++seed) {
        int32_t x = -1, y = -1;
        ASSERT_TRUE(search(seed, &x, &y)) << "kind " << kind;
        const cBoardObject* object = gGameState->Map ? gGameState->Map->ObjectAt(x, y) : nullptr;
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->Kind(), mapdoc::kKindSpecial);
        EXPECT_EQ(static_cast<const cSPECIAL*>(object)->PictureIndex, kind);
      }
    }
    DestroyGameState();
  }
  fs::current_path(back);
}

TEST_F(SampleWorldTest, ThemeBanksHoldTheEntriesOfTheGamesManifest) {
  const fs::path themes = kBuildData / "PicData" / "Themes";
  for (uint32_t b = 0; b < client::kThemeBankCount; ++b) {
    const char letter = static_cast<char>('A' + b);
    const client::sThemeBankManifest& manifest = client::kThemeBankManifest[b];
    SCOPED_TRACE(letter);
    engine::cBANKREAD bank(tools::ObjectBankPath(themes.string(), letter, "Normal").c_str());
    ASSERT_EQ(bank.Count, manifest.Entries);
    for (uint32_t i = 0; i < bank.Count; ++i) {
      void* entry = bank.GetEntry(i, engine::kBankUnpack, 0);
      if (i >= manifest.UnusedFirst && i < manifest.UnusedFirst + manifest.Unused) {
        EXPECT_EQ(entry, nullptr) << i;
        continue;
      }
      ASSERT_NE(entry, nullptr) << i;
      const uint32_t size = static_cast<const engine::cPICDATA*>(entry)->Size;
      if (i >= manifest.SignFirst && i < manifest.SignFirst + manifest.Signs) {
        ASSERT_TRUE(engine::CheckPicLink(entry, size)) << i;
        EXPECT_GE(static_cast<engine::cPICLINK*>(entry)->FrameCount, 1u) << i;
      } else if (!manifest.Lists) {
        EXPECT_TRUE(engine::CheckPicData(entry, size)) << i;
      } else {
        ASSERT_TRUE(engine::CheckPicLink(entry, size)) << i;
        EXPECT_GE(static_cast<engine::cPICLINK*>(entry)->FrameCount, manifest.Frames) << i;
      }
      engine::FreeBankEntry(entry);
    }
  }
}

}  // namespace
