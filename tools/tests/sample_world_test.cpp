// The build's sample world: every file of it loads through the readers that use it.
#include "tools/sample_world.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <span>
#include <string>

#include "client/core/startup_banks.h"
#include "client/map/theme_banks.h"
#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"
#include "engine/sound/movie_stream.h"
#include "localserver/game/game_state.h"
#include "localserver/news/effect_engine.h"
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
#include "mapeditor/core/save_check.h"
#include "mapeditor/core/ui_texts.h"
#include "platform/path_map.h"
#include "tools/news_writer.h"
#include "tools/sample_banks.h"
#include "tools/sample_maps.h"
#include "tools/sample_theme.h"
#include "tools/startup_bank_plans.h"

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

// Every test reads the sample world from the data folder under the build directory named by
// ZANDOR_BINARY_DIR, so the files must already be there when the tests run.
const fs::path kBuildData = fs::path(ZANDOR_BINARY_DIR) / "data";

// Tests on the build's data folder.
class SampleWorldTest : public ::testing::Test {};

// Every road exit leads to a road cell that leads back.
void CheckRoads(const mapdoc::cZANDMAP& map) {
  // Visits every grid cell. For each road cell it checks that the theme has a way picture for the
  // cell's word. For each of the four exit bits it checks that the neighbour lies on the grid and
  // is a road whose exit pointing back is set.
  const mapdoc::sMapGrid& grid = map.grid;
  mapdoc::ForEachCell(grid, [&](int32_t x, int32_t y) {
    const sMapDataCell cell{map.mapData[grid.CellIndex(x, y)]};
    if (!cell.IsRoad()) return;
    EXPECT_NE(map.theme->GetWayPicture(cell.word), nullptr) << x << "," << y;
    for (uint32_t k = 0; k < 4; ++k) {
      // Bit k of RoadExits is the exit in direction k, and kDirectionDx and kDirectionDy give the
      // step for that direction.
      if (!((cell.RoadExits() >> k) & 1)) continue;
      const int32_t nx = x + mapdoc::kDirectionDx[k], ny = y + mapdoc::kDirectionDy[k];
      // An ASSERT inside the lambda returns only from the lambda, so an exit leading off the grid
      // skips the rest of this cell's exits and the walk goes on with the next cell.
      ASSERT_TRUE(grid.Contains(nx, ny)) << x << "," << y;
      const sMapDataCell next{map.mapData[grid.CellIndex(nx, ny)]};
      // A one-way link fails here: if a cell has exit k set, the neighbour it leads to needs bit
      // OppositeDirection(k). Shift binds tighter than &, so this reads (exits >> opposite) & 1.
      EXPECT_TRUE(next.IsRoad() && (next.RoadExits() >> mapdoc::OppositeDirection(k) & 1)) << x << "," << y;
    }
  });
}

// Loads the Normal theme once, then loads each planned sample map against it and checks the map's
// header, cell copy, roads, lots, spots, start flags, editor save check and small map picture.
TEST_F(SampleWorldTest, MapsLoadWithRoadsLotsSpotsAndStarts) {
  mapdoc::cTHEME theme;
  ASSERT_EQ(theme.Load((kBuildData / "PicData" / "Themes" / "Normal").string().c_str()), 1);
  for (const tools::sSampleMapPlan& plan : tools::kSampleMaps) {
    SCOPED_TRACE(plan.name);
    mapdoc::cZANDMAP map;
    // The theme is set before Load, and CheckRoads later reads it back through map.theme.
    map.SetTheme(&theme);
    ASSERT_EQ(map.Load((kBuildData / "MapData" / (std::string(plan.name) + ".YMD")).string().c_str()), 1);
    EXPECT_EQ(map.grid.width, plan.width);
    EXPECT_EQ(map.grid.height, plan.height);
    const sMapScenario& s = map.scenario;
    EXPECT_STREQ(s.ScenarioName, plan.name);
    EXPECT_STREQ(s.ThemeName, "Normal");
    EXPECT_STREQ(s.NewsDatabase, tools::kSampleNewsFile);
    EXPECT_EQ(s.MapValid, 1u);
    // Every start-flag place holds a flag; the market's only those of its four seats.
    const uint32_t flags = plan.market ? static_cast<uint32_t>(std::size(tools::kSampleMarketFlags))
                                       : tools::kSampleStartFlagPlaces;
    EXPECT_EQ(s.StartFlagCount, flags);
    // Compares mapData.size() * 4 bytes, four per cell, so the scenario's copy of the cells must
    // match the loaded cells exactly.
    EXPECT_EQ(std::memcmp(s.CellCopy, map.mapData.data(), map.mapData.size() * 4), 0);
    CheckRoads(map);

    // roadCells and lots are counted here so they can be compared with the header's RoadCells and
    // LotsPlaced. spots is a multiset, so the number of spots of each kind counts as well as the
    // kinds.
    uint32_t roadCells = 0, lots = 0;
    std::multiset<uint32_t> spots;
    mapdoc::ForEachCell(map.grid, [&](int32_t x, int32_t y) {
      const sMapDataCell cell{map.mapData[map.grid.CellIndex(x, y)]};
      // Every cell needs a face picture, whether or not it is a road.
      EXPECT_NE(theme.GetFacePicture(cell.word), nullptr);
      roadCells += cell.IsRoad();
      const mapdoc::cPlacedObject* object = map.ObjectAt(x, y);
      // Spots (kKindSpecial) must stand on road cells, while building lots (kKindBuildin) must
      // not.
      if (object && object->Kind() == mapdoc::kKindSpecial) {
        EXPECT_TRUE(cell.IsRoad());
        const auto* spot = static_cast<const mapdoc::cSPECIAL*>(object);
        spots.insert(spot->pictureIndex);
        // A bank serves every passer: the stock market's buying needs a deposit.
        if (spot->pictureIndex == mapdoc::kSpotBank) {
          EXPECT_EQ(spot->flags & mapdoc::cSPECIAL::kFlagActsOnPass, mapdoc::cSPECIAL::kFlagActsOnPass);
        }
      }
      if (object && object->Kind() == mapdoc::kKindBuildin) {
        EXPECT_FALSE(cell.IsRoad());
        ++lots;
      }
      // A lot-link cell points, by LotDirection, at the neighbouring cell that holds its building.
      // An object must be there, and it must be a building.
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
    // Besides matching the header, each map must hold at least 20 lots.
    EXPECT_GE(lots, 20u);
    // The expected spots are the kinds every map has, plus the market spots on a market map.
    // Multiset equality fails on a missing, extra or repeated kind.
    std::multiset<uint32_t> expected(std::begin(tools::kSampleSpotKinds), std::end(tools::kSampleSpotKinds));
    if (plan.market)
      expected.insert(std::begin(tools::kSampleMarketSpots), std::end(tools::kSampleMarketSpots));
    EXPECT_EQ(spots, expected);

    std::set<uint32_t> numbers;
    // The global item list is read after this map's Load. Each item must be a start flag on a road
    // cell whose symbol cell counts exactly one item.
    for (const mapdoc::cSPEITEM* flag = mapdoc::gSpeItemList.Head(); flag; flag = flag->Next()) {
      ASSERT_EQ(flag->Group(), mapdoc::kSpeItemStartFlag);
      EXPECT_TRUE(sMapDataCell{map.mapData[flag->cellIndex]}.IsRoad());
      EXPECT_EQ(mapdoc::sMapSymCell{map.mapSym[flag->cellIndex]}.SpeItems(), 1u);
      numbers.insert(flag->Number());
    }
    // A set drops duplicate numbers. With the size equal to flags, the smallest number 1 and the
    // largest equal to flags, the numbers must be exactly 1 to flags. For example, four flags must
    // be numbered 1, 2, 3 and 4.
    EXPECT_EQ(numbers.size(), flags);
    EXPECT_EQ(*numbers.begin(), 1u);
    EXPECT_EQ(*numbers.rbegin(), flags);

    // The map is as the editor saves it: its check finds no fault with the seats (none beyond the start
    // flags, each seat's flag on the map once) and its counts are the ones written.
    mapeditor::ResetUiTexts();
    // The header is copied before MapSaveCheck runs, so the counts left after the check can be
    // compared with the counts read from the file.
    const sMapScenario written = s;
    const std::string problems = mapeditor::MapSaveCheck(map, theme);
    // The check's report is plain text, so each seat fault is looked for by searching it for that
    // fault's gUiText message.
    EXPECT_EQ(problems.find(mapeditor::gUiText[mapeditor::kTextSeatsOverFlags]), std::string::npos)
        << problems;
    EXPECT_EQ(problems.find(mapeditor::gUiText[mapeditor::kTextSeatFlag]), std::string::npos) << problems;
    EXPECT_EQ(s.StartFlagCount, written.StartFlagCount);
    EXPECT_EQ(s.RoadCells, written.RoadCells);
    EXPECT_EQ(s.LotsPlaced, written.LotsPlaced);

    // The small map is drawn: 120 pixels on the longer side, not all one colour.
    ASSERT_GE(map.smallMapPicture.size(), 32u);
    // The first 32 bytes of the small map are read as a cPICDATA header, and its longer side must
    // be kSmallMapSide.
    const auto* picture = reinterpret_cast<const engine::cPICDATA*>(map.smallMapPicture.data());
    EXPECT_EQ(std::max(picture->Width, picture->Height), mapdoc::kSmallMapSide);
    EXPECT_EQ(picture->PixelType, engine::PT_RGB_565);
    std::set<uint16_t> colours;
    // Pixels start at byte 32 and are read as 16-bit values, low byte first. The i + 1 < size test
    // drops a lone last byte.
    for (size_t i = 32; i + 1 < map.smallMapPicture.size(); i += 2)
      colours.insert(static_cast<uint16_t>(map.smallMapPicture[i] | map.smallMapPicture[i + 1] << 8));
    // At least three distinct 565 colours must appear, so a single-colour fill fails.
    EXPECT_GE(colours.size(), 3u);
  }
}

// The market street: walking on from start flag 1 the way it faces, the road passes the event spots in
// order, each of which stops a passer; the map fixes its seats, the human's at flag 1.
TEST_F(SampleWorldTest, TheMarketsEventSpotsFollowTheHumansStartFlag) {
  mapdoc::cTHEME theme;
  ASSERT_EQ(theme.Load((kBuildData / "PicData" / "Themes" / "Normal").string().c_str()), 1);
  mapdoc::cZANDMAP map;
  map.SetTheme(&theme);
  ASSERT_EQ(map.Load((kBuildData / "MapData" / "Market.YMD").string().c_str()), 1);
  const sMapScenario& s = map.scenario;
  // The market map's slot settings are checked against the sample plan, slot by slot for the flags
  // and on slot 0 for the rest.
  EXPECT_EQ(s.MapSettingsUsable, 1u);
  for (uint32_t i = 0; i < std::size(tools::kSampleMarketFlags); ++i)
    EXPECT_EQ(s.PlayerSlots[i].SlotStartFlag, tools::kSampleMarketFlags[i]) << i;
  EXPECT_EQ(s.PlayerSlots[0].SlotType, 1u);
  EXPECT_EQ(s.PlayerSlots[0].SlotCash, tools::kSampleMarketCash);
  EXPECT_EQ(s.PlayerSlots[0].SlotDeposit, tools::kSampleMarketDeposit);
  // Card and tool values are stored one above the plan's value. For example, a plan value of 3
  // must read back as 4.
  EXPECT_EQ(s.PlayerSlots[0].SlotCards[0], tools::kSampleMarketCards[0] + 1);
  EXPECT_EQ(s.PlayerSlots[0].SlotTools[1], tools::kSampleMarketTools[1] + 1);

  // The walk begins at the start flag numbered 1, wherever it sits in the list.
  const mapdoc::cSPEITEM* start = mapdoc::gSpeItemList.Head();
  while (start && start->Number() != 1) start = start->Next();
  ASSERT_NE(start, nullptr);
  int32_t x = start->x, y = start->y;
  // from holds the way back, so the first step may take any exit except the one opposite the
  // flag's facing.
  uint32_t from = mapdoc::OppositeDirection(start->facing);
  for (uint32_t kind : tools::kSampleMarketSpots) {
    // The one road exit that does not lead back.
    const sMapDataCell cell{map.mapData[map.grid.CellIndex(x, y)]};
    // A way of 4 means no exit was found. If several exits remain, the highest k wins.
    uint32_t way = 4;
    for (uint32_t k = 0; k < 4; ++k) {
      if (k != from && (cell.RoadExits() >> k & 1)) way = k;
    }
    // A dead end before the last expected spot fails here.
    ASSERT_LT(way, 4u) << x << "," << y;
    x += mapdoc::kDirectionDx[way], y += mapdoc::kDirectionDy[way];
    // After each step, the way just taken, reversed, becomes the excluded way back for the next
    // cell.
    from = mapdoc::OppositeDirection(way);
    const mapdoc::cPlacedObject* object = map.ObjectAt(x, y);
    ASSERT_NE(object, nullptr) << x << "," << y;
    ASSERT_EQ(object->Kind(), mapdoc::kKindSpecial);
    const auto& spot = static_cast<const mapdoc::cSPECIAL&>(*object);
    // The spots must follow the order of kSampleMarketSpots, and each must stop a passer.
    EXPECT_EQ(spot.pictureIndex, kind);
    EXPECT_EQ(spot.flags & mapdoc::cSPECIAL::kFlagActsOnPass, mapdoc::cSPECIAL::kFlagActsOnPass);
  }
}

TEST_F(SampleWorldTest, NewsDatabaseReadsThroughTheServer) {
  const fs::path back = fs::current_path();
  // The server reads the file named in Scenario.NewsDatabase, so the working directory is moved to
  // the data folder. It is restored before the first ASSERT.
  fs::current_path(kBuildData);
  // ReadNewsDatabase fills the global state, so a fresh one is set up first and destroyed at the
  // end.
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

// The price index multiplies every price from 1 at the start: the sample news that change it, as the server
// applies them, raise it by one step at most, lower it no further than 1, and never put it on a scale of a
// hundred.
TEST_F(SampleWorldTest, ThePriceIndexNewsMoveTheIndexByOneStepAtMost) {
  // Only news with subject 1 are treated as price index news here.
  constexpr int32_t kPriceIndexSubject = 1;
  int priceNews = 0;
  for (const sNewsItem& item : tools::SampleNews()) {
    if (item.Subject != kPriceIndexSubject) continue;
    ++priceNews;
    // Each price news is applied to a fresh state starting from index 1, 2 or 5. The result must
    // lie between 1 and start + 1, so starting from 5 it may reach at most 6.
    for (int32_t start : {1, 2, 5}) {
      SCOPED_TRACE(std::string(item.Title) + " from " + std::to_string(start));
      gGameState = new cGameState();
      gGameState->PriceIndex = start;
      ApplyGameEffect(item, 0);
      EXPECT_GE(gGameState->PriceIndex, 1);
      EXPECT_LE(gGameState->PriceIndex, start + 1);
      DestroyGameState();
    }
  }
  // At least two price news must exist, so the loop cannot pass by finding none.
  EXPECT_GE(priceNews, 2);
}

// The server's hospital and jail searches (which only take the spots of kinds 14 and 13) find a spot on every
// sample map, from any start in their lists.
TEST_F(SampleWorldTest, TheServerFindsAHospitalAndAJailOnEveryMap) {
  const fs::path back = fs::current_path();
  fs::current_path(kBuildData);
  for (const tools::sSampleMapPlan& plan : tools::kSampleMaps) {
    SCOPED_TRACE(plan.name);
    gGameState = new cGameState();
    // The map file name is the plan name plus ".YMD", cut short to fit MapFile.
    std::snprintf(gGameState->GameSettings.MapFile, sizeof gGameState->GameSettings.MapFile, "%s.YMD",
                  plan.name);
    // The scenario is read by map name before LoadWorld runs.
    ASSERT_TRUE(localserver::ReadMapScenario(plan.name, &gGameState->Scenario));  // as a room would
    ASSERT_TRUE(LoadWorld());
    // Each search is paired with the picture index its spot must carry. Seeds 1 to 4 must each
    // give a position holding a spot of that kind.
    for (const auto& [search, kind] : {std::pair{&RandomHospitalSpot, 14}, std::pair{&RandomJailSpot, 13}}) {
      for (uint32_t seed = 1; seed <= 4; ++seed) {
        int32_t x = -1, y = -1;
        ASSERT_TRUE(search(seed, &x, &y)) << "kind " << kind;
        // If no map was loaded, object stays null and the next ASSERT fails.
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
    // Bank 0 is letter 'A', bank 1 is 'B', and so on.
    const char letter = static_cast<char>('A' + b);
    const client::sThemeBankManifest& manifest = client::kThemeBankManifest[b];
    SCOPED_TRACE(letter);
    engine::cBANKREAD bank(tools::ObjectBankPath(themes.string(), letter, "Normal").c_str());
    ASSERT_EQ(bank.Count, manifest.Entries);
    for (uint32_t i = 0; i < bank.Count; ++i) {
      void* entry = bank.GetEntry(i, engine::kBankUnpack, 0);
      // An entry's manifest ranges decide what it must be. Unused entries must be empty. Signs
      // must be picture links with at least one frame. Every other entry is a plain picture, or a
      // link of at least Frames frames when the bank holds Lists.
      if (i >= manifest.UnusedFirst && i < manifest.UnusedFirst + manifest.Unused) {
        EXPECT_EQ(entry, nullptr) << i;
        continue;
      }
      ASSERT_NE(entry, nullptr) << i;
      // Size is read through the cPICDATA header before the entry's kind is known, and it bounds
      // what the checks below may read.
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

// Each start-up bank of the standard edition holds the entries of its plan; its movies play.
TEST_F(SampleWorldTest, StartupBanksHoldTheEntriesOfTheirPlans) {
  for (const client::sStartupBank& manifest : client::StartupBanks()) {
    // Expansion-only banks are skipped, so only the standard edition's banks are checked.
    if (manifest.ExpansionOnly) continue;  // the standard edition's sample world
    SCOPED_TRACE(manifest.Path);
    const std::span<const tools::sBankEntryPlan> plan = tools::StartupBankPlan(manifest);
    ASSERT_FALSE(plan.empty());
    engine::cBANKREAD bank((kBuildData / platform::ToSlashes(manifest.Path)).string().c_str());
    // The plan has exactly one item for each entry of the bank.
    ASSERT_EQ(bank.Count, plan.size());
    for (uint32_t i = 0; i < bank.Count; ++i) {
      void* entry = bank.GetEntry(i, engine::kBankUnpack);
      ASSERT_NE(entry, nullptr) << i;
      if (plan[i].Kind == tools::BankEntryKind::kMovie) {
        engine::cMovieStream movie;
        // Movie entries are opened in place from the unpacked block, sized by BlockSize, and must
        // be 640 pixels wide.
        EXPECT_TRUE(movie.Open(entry, engine::BlockSize(entry))) << i << movie.Error();
        EXPECT_EQ(movie.Width(), 640);
      }
      engine::FreeBankEntry(entry);
    }
  }
}

}  // namespace
