// The board's map and theme: both sample maps and a map with every object kind and list load into the
// board's objects as the map document reads them; the board loading's theme choice; cell fitting; the small
// map's size; bad files refused with nothing changed; the map preview.
#include "client/board/board_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "client/board/board_item.h"
#include "client/board/board_loading.h"
#include "client/board/board_npc.h"
#include "client/board/cell_label.h"
#include "client/board/lot.h"
#include "client/board/special_item.h"
#include "client/map/board_theme.h"
#include "client/map/map_objects.h"
#include "client/map/map_preview.h"
#include "client/map/theme_banks.h"
#include "client/world/made_pointer.h"
#include "engine/banks/bank_read.h"
#include "engine/display/page.h"
#include "engine/files/save_stream.h"
#include "engine/pictures/pic_data.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"

namespace client {
namespace {

using test::cBoardFolder;

// The map document's reading of a file, with the sample theme attached.
struct sDocument {
  // Loads the Normal theme and attaches it before reading the map, so the document reads the file
  // against a theme. Both loads are checked with EXPECT, so a failed load is recorded and the
  // object is still built for the comparisons that follow.
  explicit sDocument(const char* path) {
    EXPECT_EQ(theme.Load(".\\PicData\\Themes\\Normal"), 1);
    map.SetTheme(&theme);
    EXPECT_EQ(map.Load(path), 1);
  }
  mapdoc::cTHEME theme;
  mapdoc::cZANDMAP map;
};

// Attaches the world's theme before Load, because LoadNeedsATheme shows Load refuses a map with no
// theme. The path goes into the failure message so a failing sample is named. The map is returned
// even when Load fails, so the callers' comparisons still run and report what differs.
std::unique_ptr<cZANDMAP> LoadBoardMap(cGameWorld& world, const char* path) {
  auto map = std::make_unique<cZANDMAP>();
  map->SetTheme(world.Theme.get());
  EXPECT_EQ(map->Load(path), 1) << path;
  return map;
}

// Every placed object and list object of the board equals the document's record.
void ExpectSameObjects(const cZANDMAP& map, const mapdoc::cZANDMAP& document) {
  // The count is asserted first so the loop never indexes Kinds or Objects past what the board
  // read. SCOPED_TRACE tags every failure with the object's index.
  ASSERT_EQ(map.ObjectCount, document.objectCount);
  for (uint32_t i = 0; i < document.objectCount; ++i) {
    SCOPED_TRACE(i);
    // The kind is checked twice, in the board's Kinds array and through the object's own Kind().
    // The static_casts in the switch below then only run on objects of the matching class.
    ASSERT_EQ(map.Kinds[i], document.kinds[i]);
    ASSERT_NE(map.Objects[i], nullptr);
    ASSERT_EQ(map.Objects[i]->Kind(), document.kinds[i]);
    switch (document.kinds[i]) {
      case mapdoc::kKindBuildin: {
        const auto& lot = static_cast<const cBUILDIN&>(*map.Objects[i]);
        const auto& record = static_cast<const mapdoc::cBUILDIN&>(*document.objects[i]);
        EXPECT_EQ(lot.X, record.x);
        EXPECT_EQ(lot.Y, record.y);
        // Cell coordinates start at 1, and a cell is 80 pixels wide and 41 high, so cell x 1 sits
        // at pixel 0. For the lot WriteFullMap places at cell (4,4), PixelX is 4*80-80 = 240 and
        // PixelY is 4*41-41 = 123.
        EXPECT_EQ(lot.PixelX, record.x * 80 - 80);
        EXPECT_EQ(lot.PixelY, record.y * 41 - 41);
        EXPECT_EQ(lot.Word, record.reserved);
        EXPECT_EQ(lot.Facing, record.facing);
        EXPECT_EQ(lot.PictureIndex, record.pictureIndex);
        // The board keeps the document's building type as Level. The three prices are compared
        // after conversion to the board's uint32_t fields.
        EXPECT_EQ(lot.Level, record.buildingType);
        EXPECT_EQ(lot.LandPrice, static_cast<uint32_t>(record.basePrice));
        EXPECT_EQ(lot.FineBase, static_cast<uint32_t>(record.baseFine));
        EXPECT_EQ(lot.BuildCost, static_cast<uint32_t>(record.buildCost));
        EXPECT_EQ(lot.Owner, record.owner);
        EXPECT_STREQ(lot.Name, record.name);
        EXPECT_STREQ(lot.Tooltip, record.tooltip);
        // ObjectIndex records the lot's own slot in the object array, so it must equal the loop
        // index i.
        EXPECT_EQ(lot.ObjectIndex, i);
        // Every lot in the sample and full maps gets a building picture list. The bad-file test
        // shows that a lot whose picture index lies past bank A loads with this list null instead.
        EXPECT_NE(lot.Building.List(), nullptr);
        break;
      }
      case mapdoc::kKindSpecial: {
        const auto& spot = static_cast<const cSPECIAL&>(*map.Objects[i]);
        const auto& record = static_cast<const mapdoc::cSPECIAL&>(*document.objects[i]);
        EXPECT_EQ(spot.X, record.x);
        EXPECT_EQ(spot.Y, record.y);
        EXPECT_EQ(spot.Word, record.reserved);
        // The board's Frame comes from the record's pictureOffset, and the spot's single picture
        // must be resolved during load.
        EXPECT_EQ(spot.Frame, record.pictureOffset);
        EXPECT_EQ(spot.Flags, record.flags);
        EXPECT_EQ(spot.PictureIndex, record.pictureIndex);
        EXPECT_STREQ(spot.Name, record.name);
        EXPECT_NE(spot.Picture.Picture(), nullptr);
        break;
      }
      case mapdoc::kKindScenery: {
        const auto& scenery = static_cast<const cSCENERY&>(*map.Objects[i]);
        const auto& record = static_cast<const mapdoc::cSceneObject&>(*document.objects[i]);
        EXPECT_EQ(scenery.X, record.x);
        EXPECT_EQ(scenery.Y, record.y);
        // Scenery checks only the horizontal pixel position, by the same 80-pixel rule as lots.
        // The wall-scene case below checks no pixel position at all.
        EXPECT_EQ(scenery.PixelX, record.x * 80 - 80);
        EXPECT_EQ(scenery.Facing, record.facing);
        EXPECT_EQ(scenery.PictureBase, record.pictureBase);
        EXPECT_EQ(scenery.Word, record.reserved);
        EXPECT_STREQ(scenery.Name, record.name);
        EXPECT_NE(scenery.Picture.List(), nullptr);
        break;
      }
      case mapdoc::kKindWScene: {
        const auto& scene = static_cast<const cWSCENE&>(*map.Objects[i]);
        const auto& record = static_cast<const mapdoc::cSceneObject&>(*document.objects[i]);
        EXPECT_EQ(scene.X, record.x);
        EXPECT_EQ(scene.Y, record.y);
        EXPECT_EQ(scene.Facing, record.facing);
        EXPECT_EQ(scene.PictureBase, record.pictureBase);
        EXPECT_STREQ(scene.Name, record.name);
        EXPECT_NE(scene.Picture.List(), nullptr);
        break;
      }
      // Any kind outside these four fails the test instead of being skipped, so a map holding a
      // kind this helper does not compare is reported.
      default:
        ADD_FAILURE() << "kind " << document.kinds[i];
    }
  }
}

// The board's lists equal the document's, in order.
void ExpectSameLists(const cZANDMAP& map, const cGameWorld& world) {
  // The board keeps player starts in a vector, while the document keeps them in the global
  // gPlayerList. The loop walks the list and steps p alongside it, and the size check keeps p
  // inside the vector.
  ASSERT_EQ(map.PlayerStarts.size(), mapdoc::gPlayerList.Count());
  size_t p = 0;
  for (const mapdoc::cPLAYER* record = mapdoc::gPlayerList.Head(); record; record = record->Next(), ++p) {
    const sMapPlayerStart& start = map.PlayerStarts[p];
    EXPECT_EQ(start.CellIndex, record->cellIndex);
    EXPECT_EQ(start.X, record->x);
    EXPECT_EQ(start.Y, record->y);
    EXPECT_EQ(start.Word, record->reserved);
    EXPECT_EQ(start.Facing, record->facing);
    EXPECT_EQ(start.PictureBase, record->pictureBase);
    EXPECT_STREQ(start.Name, record->name);
  }
  // Special items are held by the world's list rather than the map, and the map's FirstSpeItem
  // must be that list's head. Both lists are walked together, and the equal counts checked here
  // keep item from going null before record does.
  ASSERT_EQ(world.SpecialItems.List.Count(), mapdoc::gSpeItemList.Count());
  const cSPEITEM* item = world.SpecialItems.List.Head();
  EXPECT_EQ(map.FirstSpeItem, item);
  for (const mapdoc::cSPEITEM* record = mapdoc::gSpeItemList.Head(); record;
       record = record->Next(), item = item->Next()) {
    EXPECT_EQ(item->CellIndex, record->cellIndex);
    EXPECT_EQ(item->X, record->x);
    EXPECT_EQ(item->Y, record->y);
    EXPECT_EQ(item->Flags, record->flags);
    EXPECT_EQ(item->Facing, record->facing);
    EXPECT_EQ(item->PictureBase, record->pictureBase);
    EXPECT_EQ(item->CardCount, record->cardCount);
    // The card choices are compared byte for byte over the board's whole array, so unused slots
    // must match too.
    EXPECT_EQ(0, std::memcmp(item->CardChoices, record->cardChoices, sizeof item->CardChoices));
    EXPECT_EQ(item->GateSwitchTime, record->gateSwitchTime);
    EXPECT_EQ(item->RedTime, record->redTime);
    EXPECT_EQ(item->YellowTime, record->yellowTime);
    EXPECT_EQ(item->GreenTime, record->greenTime);
    // Visible is derived from the record's flags: 0 when kFlagHidden is set, otherwise 1.
    // WriteFullMap's second special item is the hidden one, so its board item reads Visible 0.
    EXPECT_EQ(item->Visible, (record->flags & mapdoc::cSPEITEM::kFlagHidden) ? 0u : 1u);
    EXPECT_STREQ(item->Name, record->name);
    EXPECT_NE(item->Picture.List(), nullptr);
  }
  // The lap count is a world field on the board side and the global gFinishLaps on the document
  // side.
  EXPECT_EQ(world.FinishLaps, mapdoc::gFinishLaps);
  ASSERT_EQ(world.Items.List.Count(), mapdoc::gItemList.Count());
  const cITEM* boardItem = world.Items.List.Head();
  EXPECT_EQ(map.FirstItem, boardItem);
  for (const mapdoc::cITEM* record = mapdoc::gItemList.Head(); record;
       record = record->Next(), boardItem = boardItem->Next()) {
    EXPECT_EQ(boardItem->CellIndex, record->cellIndex);
    EXPECT_EQ(boardItem->X, record->x);
    EXPECT_EQ(boardItem->Y, record->y);
    // The board's item facing is compared as a signed int32_t, and the item's Kind holds the
    // record's pictureBase.
    EXPECT_EQ(boardItem->Facing, static_cast<int32_t>(record->facing));
    EXPECT_EQ(boardItem->Kind, record->pictureBase);
    EXPECT_STREQ(boardItem->Name, record->name);
  }
  ASSERT_EQ(world.Npcs.List.Count(), mapdoc::gNpcList.Count());
  const cNPC* npc = world.Npcs.List.Head();
  EXPECT_EQ(map.FirstNpc, npc);
  for (const mapdoc::cNPC* record = mapdoc::gNpcList.Head(); record;
       record = record->Next(), npc = npc->Next()) {
    EXPECT_EQ(npc->CellIndex, record->cellIndex);
    EXPECT_EQ(npc->X, record->x);
    EXPECT_EQ(npc->Y, record->y);
    EXPECT_EQ(npc->Facing, record->facing);
    EXPECT_EQ(npc->PictureBase, record->pictureBase);
    // Number is the picture base divided by 4: WriteFullMap's NPC with base 36 gets Number 9, and
    // its base-9 NPC gets Number 2. A freshly read NPC is placed at kHiddenPixel and held by
    // nobody (Holder -1).
    EXPECT_EQ(npc->Number, record->pictureBase / 4);
    EXPECT_EQ(npc->PixelX, cNPC::kHiddenPixel);
    EXPECT_EQ(npc->Holder, -1);
    EXPECT_STREQ(npc->Name, record->name);
  }
}

void ExpectSameMap(const cZANDMAP& map, const mapdoc::cZANDMAP& document) {
  // The scenario block is compared as raw bytes. Every byte must come through load unchanged,
  // including padding and any bytes after a name's terminating zero.
  EXPECT_EQ(0, std::memcmp(&map.Scenario, &document.scenario, sizeof(sMapScenario)));
  EXPECT_EQ(map.Grid.width, document.grid.width);
  EXPECT_EQ(map.Grid.height, document.grid.height);
  EXPECT_EQ(map.SmallMapWidth, document.smallMapWidth);
  EXPECT_EQ(map.SmallMapHeight, document.smallMapHeight);
  EXPECT_EQ(map.SmallPicture, document.smallMapPicture);
  // Both fitted to the theme the maps were written with: every stored variant is kept.
  EXPECT_EQ(map.MapData, document.mapData);
  EXPECT_EQ(map.MapSym, document.mapSym);
  // A good load sets exactly the theme and loaded flags. A refused load in the bad-file test
  // leaves only kFlagTheme.
  EXPECT_EQ(map.Flags, cZANDMAP::kFlagTheme | cZANDMAP::kFlagLoaded);
  ExpectSameObjects(map, document);
}

TEST(BoardMapTest, SampleMapsLoadAsTheMapDocumentReadsThem) {
  // Each sample gets its own board folder, so the world's lists start empty and the counts below
  // count only this map's objects.
  for (const char* path : {".\\MapData\\Island.YMD", ".\\MapData\\Harbour.YMD"}) {
    SCOPED_TRACE(path);
    cBoardFolder folder("board_map_samples");
    folder.OpenSampleTheme();
    const auto map = LoadBoardMap(folder.world(), path);
    const sDocument document(path);
    ExpectSameMap(*map, document.map);
    ExpectSameLists(*map, folder.world());
    // The name is the path without its 10-character folder prefix and 4-character extension. For
    // .\MapData\Island.YMD, which is 20 characters long, substr(10, 20-14 = 6) gives Island.
    EXPECT_STREQ(map->Name, std::string(path).substr(10, std::strlen(path) - 14).c_str());
    // The folder is kept with its trailing backslash.
    EXPECT_STREQ(map->Folder, ".\\MapData\\");
    // Lots take ids from 40000 in object order; the world's lists hold the spots and the scenery.
    uint32_t lots = 0, spots = 0, sceneries = 0;
    for (uint32_t i = 0; i < map->ObjectCount; ++i) {
      if (map->Kinds[i] == mapdoc::kKindBuildin) {
        // Only lots advance this counter. The n-th lot in object order, counted from 0, must carry
        // id 40000 + n, whatever other kinds sit between the lots.
        EXPECT_EQ(static_cast<const cBUILDIN&>(*map->Objects[i]).Id, 40000 + lots++);
      }
      // Each bool comparison adds 0 or 1, so spots and scenery are counted in the same pass.
      spots += map->Kinds[i] == mapdoc::kKindSpecial;
      sceneries += map->Kinds[i] == mapdoc::kKindScenery;
    }
    // At least one lot is required so the id check above actually ran. The world's lot, spot and
    // scenery lists must each hold exactly the placed objects of that kind.
    EXPECT_GT(lots, 0u);
    EXPECT_EQ(folder.world().Lots.List.Count(), lots);
    EXPECT_EQ(folder.world().Specials.Count(), spots);
    EXPECT_EQ(folder.world().Sceneries.Count(), sceneries);
  }
}

// A map with every object kind and every list, made and written by the map document.
void WriteFullMap(const char* path, bool withPlayers) {
  // The document's own theme lives only in this helper, so the board later reads the file with its
  // own theme. An ASSERT failure returns from this void helper early, before the file is written.
  mapdoc::cTHEME theme;
  ASSERT_EQ(theme.Load(".\\PicData\\Themes\\Normal"), 1);
  mapdoc::cZANDMAP map;
  map.SetTheme(&theme);
  ASSERT_EQ(map.NewMap("Full", 12, 10), 1);
  std::strcpy(map.scenario.ThemeName, "Normal");
  // One object of each of the four kinds the board compares is added through PlaceObject.
  map.PlaceObject(std::make_unique<mapdoc::cSPECIAL>(0, 1, 1, 7, 4, 9, "Hospital"));
  map.PlaceObject(std::make_unique<mapdoc::cSCENERY>(0, 2, 2, 3, 4, "Bush"));
  map.PlaceObject(std::make_unique<mapdoc::cWSCENE>(0, 3, 3, 0, 0, "Tower"));
  map.PlaceObject(std::make_unique<mapdoc::cBUILDIN>(0, 4, 4, 0, 8, 1200, 300, 900, 5, "Lot", "Tip"));
  if (withPlayers) {
    // List records are made with new and never kept. Construction links each one into its global
    // list (gPlayerList here), which is where ExpectSameLists finds them. Each record takes the
    // cell index of its own x and y.
    new mapdoc::cPLAYER(map.grid.CellIndex(5, 5), 5, 5, 2, 12, "Start");
    new mapdoc::cPLAYER(map.grid.CellIndex(7, 5), 7, 5, 0, 16, "Second");
  }
  // Special items on the last column and the last row, one hidden.
  auto* flag = new mapdoc::cSPEITEM(map.grid.CellIndex(11, 1), 11, 1, 0x15, 8, "Finish");
  // Fields beyond the constructor's arguments are set afterwards. This writes nonzero card, gate
  // and timing words that the comparison would catch if the board dropped them.
  flag->cardCount = 3;
  flag->cardChoices[0] = 26;
  flag->gateSwitchTime = 1500;
  flag->greenTime = 7;
  auto* box = new mapdoc::cSPEITEM(map.grid.CellIndex(1, 9), 1, 9, 0x8, 0, "Box");
  box->SetDirection(2);
  // The lap count is a document global, and the board must read it into world.FinishLaps, which
  // the test checks as 4.
  mapdoc::gFinishLaps = 4;
  new mapdoc::cITEM(map.grid.CellIndex(6, 6), 6, 6, 0, 7, "Mine");
  new mapdoc::cNPC(map.grid.CellIndex(8, 8), 8, 8, 0, 9, "Dog");
  // Base 36 gives this NPC Number 36 / 4 = 9, which the test checks on the second NPC.
  new mapdoc::cNPC(map.grid.CellIndex(9, 9), 9, 9, 0, 36, "God");
  ASSERT_EQ(map.SaveAs(path), 1);
}

TEST(BoardMapTest, EveryObjectKindAndListLoadAsTheMapDocumentReadsThem) {
  // Both runs write the same map, once with the two player starts and once without, each in a
  // fresh folder.
  for (const bool withPlayers : {true, false}) {
    SCOPED_TRACE(withPlayers);
    cBoardFolder folder("board_map_full");
    // The map is written with the document's own theme before the board opens the sample theme.
    WriteFullMap("MapData/Full.YMD", withPlayers);
    folder.OpenSampleTheme();
    const auto map = LoadBoardMap(folder.world(), "MapData/Full.YMD");
    const sDocument document("MapData/Full.YMD");
    ExpectSameMap(*map, document.map);
    ExpectSameLists(*map, folder.world());
    // A mask without the player bit reads no players; the other lists still follow.
    EXPECT_EQ(map->PlayerStarts.size(), withPlayers ? 2u : 0u);
    EXPECT_EQ(folder.world().SpecialItems.List.Count(), 2u);
    // In a fresh world, ids count up from each range's low end in the order the lists were read:
    // special items from 90000, items from 50000 and NPCs from 60000.
    EXPECT_EQ(map->FirstSpeItem->Id, 90000u);
    EXPECT_EQ(map->FirstSpeItem->Next()->Id, 90001u);
    // The second special item is the one written hidden.
    EXPECT_EQ(map->FirstSpeItem->Next()->Visible, 0u);
    EXPECT_EQ(folder.world().FinishLaps, 4);
    EXPECT_EQ(map->FirstItem->Id, 50000u);
    EXPECT_EQ(map->FirstNpc->Id, 60000u);
    EXPECT_EQ(map->FirstNpc->Next()->Id, 60001u);
    EXPECT_EQ(map->FirstNpc->Next()->Number, 9u);
  }
  // The map's destructor freed the lists with the board.
}

TEST(BoardMapTest, TheMapFreesItsPlacedObjectsAndTheWorldItsLists) {
  cBoardFolder folder("board_map_free");
  WriteFullMap("MapData/Full.YMD", true);
  folder.OpenSampleTheme();
  cGameWorld& world = folder.world();
  auto map = LoadBoardMap(world, "MapData/Full.YMD");
  // An item made during play joins the list the map's items are in.
  new cITEM(0, 2, 2, 0, 7, "Bomb", 0);
  EXPECT_EQ(world.Items.List.Count(), 2u);
  // Destroying the map empties the world's lot, spot and scenery lists, which hold only the map's
  // placed objects.
  map.reset();
  EXPECT_EQ(world.Lots.List.Count(), 0u);
  EXPECT_EQ(world.Specials.Count(), 0u);
  EXPECT_EQ(world.Sceneries.Count(), 0u);
  // The lists' members are the world's, freed once, by the world.
  EXPECT_EQ(world.Items.List.Count(), 2u);
  EXPECT_EQ(world.Npcs.List.Count(), 2u);
  EXPECT_EQ(world.SpecialItems.List.Count(), 2u);
  // ReleaseBoard is what frees the list objects, including the item made during play.
  world.ReleaseBoard();
  EXPECT_EQ(world.Items.List.Count(), 0u);
  EXPECT_EQ(world.Npcs.List.Count(), 0u);
  EXPECT_EQ(world.SpecialItems.List.Count(), 0u);
}

// The world's owners take an object only with the delete of its maker: a raw pointer does not compile.
struct sOwned {};
// Each concept only asks whether an expression compiles; nothing runs. TakesMade accepts an owner
// that can be assigned a std::make_unique result.
template <class Owner, class T>
concept TakesMade = requires(Owner& owner) {
  owner = std::make_unique<T>();
};
// TakesRawByReset asks whether reset accepts a raw T pointer.
template <class Owner, class T>
concept TakesRawByReset = requires(Owner& owner, T* raw) {
  owner.reset(raw);
};
// TakesRawByAssignment asks whether a raw T pointer can be assigned directly.
template <class Owner, class T>
concept TakesRawByAssignment = requires(Owner& owner, T* raw) {
  owner = raw;
};
// These checks run at compile time. If tMadePointer ever accepted a raw pointer by reset or by
// assignment, this test file would stop building.
static_assert(TakesMade<tMadePointer<sOwned>, sOwned>);
static_assert(!TakesRawByReset<tMadePointer<sOwned>, sOwned>);
static_assert(!TakesRawByAssignment<tMadePointer<sOwned>, sOwned>);
// The plain owner it replaced took both.
static_assert(TakesRawByReset<std::unique_ptr<sOwned, void (*)(sOwned*)>, sOwned>);

TEST(BoardMapTest, NpcPicturesFollowThePictureBaseRead) {
  // The reader makes each NPC with base 0 and reads its base after: every picture follows the base read.
  const sNpcPictureEntries entries = NpcPictureEntries(38, 1);
  EXPECT_EQ(entries.Record, 39u);
  EXPECT_EQ(entries.Walk[0], 86u);
  EXPECT_EQ(entries.Walk[3], 89u);
  EXPECT_EQ(entries.Standing, 49u);
  EXPECT_EQ(entries.Held, 99u);
}

// Each counter is set to the last id of its range. The first object made takes that id and the
// next wraps to the range's low end: lots go 49999 then 40000, items 59999 then 50000, NPCs 69999
// then 60000, and special items 99999 then 90000.
TEST(BoardObjectsTest, IdsWrapToTheLowEndOfTheirRange) {
  cBoardFolder folder("board_ids");
  cGameWorld& world = folder.world();
  world.Lots.NextId = 49999;
  world.Items.NextId = 59999;
  world.Npcs.NextId = 69999;
  world.SpecialItems.NextId = 99999;
  std::vector<std::unique_ptr<cBUILDIN>> lots;
  // The lots are owned by the vector and freed when it goes out of scope.
  for (int i = 0; i < 2; ++i) lots.push_back(std::make_unique<cBUILDIN>(0, 1, 1, 0, 8, 0, 0, 0, -1, "", ""));
  EXPECT_EQ(lots[0]->Id, 49999u);
  EXPECT_EQ(lots[1]->Id, 40000u);
  EXPECT_EQ(lots[0]->Level, 2u);
  // Items made with a last argument of 0 take the counter's id, while the third passes 123 and
  // keeps it.
  auto* first = new cITEM(0, 1, 1, 0, 4, nullptr, 0);
  auto* second = new cITEM(0, 1, 1, 0, 4, nullptr, 0);
  auto* given = new cITEM(0, 1, 1, 0, 4, nullptr, 123);
  EXPECT_EQ(first->Id, 59999u);
  EXPECT_EQ(second->Id, 50000u);
  EXPECT_EQ(given->Id, 123u);
  // The explicit id does not move the counter: after 59999 and the wrap to 50000, the next id is
  // 50001.
  EXPECT_EQ(world.Items.NextId, 50001u);
  auto* npc1 = new cNPC(0, 1, 1, 0, 0, nullptr);
  auto* npc2 = new cNPC(0, 1, 1, 0, 0, nullptr);
  EXPECT_EQ(npc1->Id, 69999u);
  EXPECT_EQ(npc2->Id, 60000u);
  // FinishLaps is set nonzero so the check further down can show that making a special item clears
  // it.
  world.FinishLaps = 3;
  auto* item1 = new cSPEITEM(0, 1, 1, 0, 0, nullptr);
  auto* item2 = new cSPEITEM(0, 1, 1, 0, 0, nullptr);
  EXPECT_EQ(item1->Id, 99999u);
  EXPECT_EQ(item2->Id, 90000u);
  // A label advances the counter before taking it: the first is 100001, and after 109999 comes 100000.
  auto* label1 = new cCellLabel(1, 1, nullptr, 0, nullptr);
  EXPECT_EQ(label1->Id, 100001u);
  world.CellLabels.NextId = 109998;
  auto* label2 = new cCellLabel(1, 1, nullptr, 0, nullptr);
  auto* label3 = new cCellLabel(1, 1, nullptr, 0, nullptr);
  EXPECT_EQ(label2->Id, 109999u);
  EXPECT_EQ(label3->Id, 100000u);
  // Each special item made clears the lap word; reading sets it.
  EXPECT_EQ(world.FinishLaps, 0);
  EXPECT_EQ(world.SpecialItems.List.Count(), 2u);
  // Deleting a special item unlinks it from the world's list, leaving item2 at the head.
  delete item1;
  EXPECT_EQ(world.SpecialItems.List.Count(), 1u);
  EXPECT_EQ(world.SpecialItems.List.Head(), item2);
  // The world's reset frees the rest and starts the counters again.
  world.Reset();
  EXPECT_EQ(world.Items.List.Count(), 0u);
  // The counters return to their ranges' low ends. Labels go back to 100000, so the next label
  // would again be 100001.
  EXPECT_EQ(world.Lots.NextId, 40000u);
  EXPECT_EQ(world.SpecialItems.NextId, 90000u);
  EXPECT_EQ(world.CellLabels.List.Count(), 0u);
  EXPECT_EQ(world.CellLabels.NextId, 100000u);
}

// Each case copies raw bytes into the scenario's theme field and checks which theme LoadBoard
// settles on. A name that would leave the themes folder, lacks bank A, is missing or empty, or
// fills the field without a zero falls back to Normal.
TEST(BoardLoadingTest, ThemeNamesOutsideTheFolderOrWithoutBankAFallBackToNormal) {
  struct Case {
    std::string bytes;  // the field's bytes (16 at most)
    const char* used;
  };
  // The std::string(text, n) form keeps exactly n bytes. Each name therefore carries its
  // terminating zero, except the 16-byte case, which has none.
  const std::vector<Case> cases = {
      {std::string("Desert", 7), "Desert"},
      {std::string("Bare", 5), "Normal"},  // no bank A
      {std::string("Snow", 5), "Normal"},  // nothing of it
      {std::string("", 1), "Normal"},
      {std::string("..\\Desert", 10), "Normal"},
      {std::string("../Desert", 10), "Normal"},
      {std::string("C:Desert", 9), "Normal"},
      {std::string("DesertDesertDese", 16), "Normal"},  // no zero within the field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    cBoardFolder folder("board_loading");
    // Desert is copied with both flags on. Bare is copied with the first flag off, the case the
    // table marks as lacking bank A. Snow is never copied.
    folder.CopyTheme("Desert", true, true);
    folder.CopyTheme("Bare", false, true);
    cGameWorld& world = folder.world();
    // Only the case's bytes are copied over the field. The check at the end of the loop shows the
    // rest of the field comes back zeroed.
    std::memcpy(world.Scenario.ThemeName, c.bytes.data(), c.bytes.size());
    std::strcpy(world.RoomData.MapFile, "Island.ymd");
    ASSERT_EQ(LoadBoard(), 1);
    // The field ends up holding the used name followed by zeros to its full size, so no byte of a
    // refused name survives.
    EXPECT_STREQ(world.Scenario.ThemeName, c.used);
    for (size_t i = std::strlen(c.used); i < sizeof world.Scenario.ThemeName; ++i)
      EXPECT_EQ(world.Scenario.ThemeName[i], 0);
    // Whichever theme was chosen, every one of its banks must have loaded with at least one entry.
    for (size_t letter = 0; letter < kThemeBankCount; ++letter)
      EXPECT_GT(world.ThemeBanks->File(letter)->Count, 0u) << letter;
    ASSERT_NE(world.Map, nullptr);
    // The loaded map shares the world's theme object, and the board is populated with lots from
    // the Island map.
    EXPECT_EQ(world.Map->Theme, world.Theme.get());
    EXPECT_STREQ(world.Map->Name, "Island");
    EXPECT_GT(world.Lots.List.Count(), 0u);
  }
}

// The accepted names are a bare file name, one with a leading backslash, and one with an
// upper-case extension.
TEST(BoardLoadingTest, TheRoomsMapNameStaysInsideMapData) {
  for (const char* name : {"Island.ymd", "\\Island.ymd", "Island.YMD"}) {
    cBoardFolder folder("board_map_name");
    std::strcpy(folder.world().Scenario.ThemeName, "Normal");
    std::strcpy(folder.world().RoomData.MapFile, name);
    EXPECT_EQ(LoadBoard(), 1) << name;
  }
  // Names that climb out of MapData, and the empty name, make LoadBoard return 0. The world's map
  // object still exists but is never marked loaded.
  for (const char* name : {"..\\MapData\\Island.ymd", "x/../Island.ymd", ""}) {
    cBoardFolder folder("board_map_name");
    std::strcpy(folder.world().Scenario.ThemeName, "Normal");
    std::strcpy(folder.world().RoomData.MapFile, name);
    EXPECT_EQ(LoadBoard(), 0) << name;
    EXPECT_EQ(folder.world().Map->Flags & cZANDMAP::kFlagLoaded, 0u);
  }
}

TEST(BoardLoadingDeathTest, AMissingThemeFileEndsTheProgramWithExitCodeOne) {
  // The folder is made and removed here: the program's end in the forked child runs no destructor.
  GTEST_FLAG_SET(death_test_style, "fast");
  cBoardFolder folder("board_no_theme");
  folder.CopyTheme("Broken", true, false);
  std::strcpy(folder.world().Scenario.ThemeName, "Broken");
  // The program must exit with code 1, and its error output must mention Broken.YTD; the dot is
  // escaped in the regex.
  EXPECT_EXIT(LoadBoard(), ::testing::ExitedWithCode(1), "Broken\\.YTD");
}

// The masks below fix the cell word's layout as this test uses it: bits 0-7 hold the face, bits
// 8-10 the variant, bits 11-18 the road part, and bits 19-31 pass through untouched.
TEST(BoardThemeTest, PickCellPictureKeepsVariantsTheThemeHasAndDropsRoadsItHasNot) {
  cBoardFolder folder("board_pick");
  folder.OpenSampleTheme();
  const cTHEME& theme = *folder.world().Theme;
  const mapdoc::cTHEME& data = theme.Data;
  // A face with several variants.
  uint32_t face = 256, variants = 0;
  // This loop finds the first face with 2 to 7 variants. The value 256 marks "not found" and also
  // ends the loop once a face is found.
  for (uint32_t b = 0; b < 256 && face == 256; ++b) {
    variants = data.EntryVariantCount(data.tables.faceTable[b]);
    if (variants >= 2 && variants < 8) face = b;
  }
  ASSERT_LT(face, 256u) << "the sample theme has a face with variants";
  std::set<uint32_t> drawn;
  for (int i = 0; i < 200; ++i) {
    // The stored variant starts out of range, equal to the variant count, or 7 when the count is 6
    // or 7, so every call has to draw a new one. Afterwards the variant must be below the count,
    // with the face and high bits unchanged.
    uint32_t word = face | (variants + 0) << 8 | 0xFFF80000u;
    if (variants >= 6) word = face | 7u << 8 | 0xFFF80000u;
    theme.PickCellPicture(&word, 0);
    EXPECT_LT((word >> 8) & 7, variants);
    EXPECT_EQ(word & 0xFF, face);
    EXPECT_EQ(word & 0xFFF80000u, 0xFFF80000u);
    drawn.insert((word >> 8) & 7);
  }
  // At least two different variants must appear across 200 draws, so the pick is not fixed.
  EXPECT_GE(drawn.size(), 2u);
  // A variant already in range is left as it is. Variant 1 is valid here because the face has at
  // least 2 variants.
  uint32_t kept = face | 1u << 8;
  theme.PickCellPicture(&kept, 0);
  EXPECT_EQ(kept, face | 1u << 8);

  // A road whose road index has no way picture loses bits 11-18; bits 19-31 stay.
  const uint32_t road = face | 0x800 | 0x5u << 12 | 5u << 16 | 0xFFF80000u;
  // Zeroing the way table entry for this road's key leaves the road with no way picture. The table
  // belongs to the world's theme data, the same object that theme refers to.
  folder.world().Theme->Data.tables.wayTable[mapdoc::cTHEME::WayKey(road)] = 0;
  uint32_t fitted = road;
  theme.PickCellPicture(&fitted, 0);
  EXPECT_EQ(fitted & 0x7F800, 0u);
  EXPECT_EQ(fitted & 0xFFF80000u, 0xFFF80000u);
  // A face without a picture becomes plain ground of its first corner's base.
  for (uint32_t b = 0; b < 256; ++b) {
    if (data.EntryVariantCount(data.tables.faceTable[b]) != 0) continue;
    uint32_t word = b;
    theme.PickCellPicture(&word, 0);
    EXPECT_EQ(word & 0xFF, (b & 3) * 85) << b;
    break;
  }
}

TEST(BoardMapTest, SmallMapKeepsTheMapsAspectAndCoversAtLeastACellAPixel) {
  cBoardFolder folder("board_small_map");
  {
    // The document's theme and map live only inside this block, so they are gone before the board
    // opens the theme and reads the file.
    mapdoc::cTHEME theme;
    ASSERT_EQ(theme.Load(".\\PicData\\Themes\\Normal"), 1);
    mapdoc::cZANDMAP wide;
    wide.SetTheme(&theme);
    ASSERT_EQ(wide.NewMap("Wide", 60, 40), 1);
    ASSERT_EQ(wide.SaveAs("MapData/Wide.YMD"), 1);
  }
  folder.OpenSampleTheme();
  const auto map = LoadBoardMap(folder.world(), "MapData/Wide.YMD");
  struct Case {
    uint32_t width, height, expectedWidth, expectedHeight;
  };
  // A 60 by 40 map asked for 120 by 120 keeps its 3:2 shape at 120 by 80 (40*120/60). Asked for 30
  // by 30, which would give less than a pixel per cell, it grows to 60 by 40, one pixel per cell.
  for (const Case& c : {Case{120, 120, 120, 80}, Case{30, 30, 60, 40}}) {
    map->BuildSmallMap(c.width, c.height);
    EXPECT_EQ(map->SmallMapWidth, c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(map->SmallMapHeight, c.expectedHeight) << c.width << "x" << c.height;
    ASSERT_NE(map->SmallMap.smallMapPage, nullptr);
    // Both requests give 62 column spans and 42 row spans. That is the map's width and height plus
    // two, whatever the picture size.
    EXPECT_EQ(map->SmallMap.columnSpans.size(), 62u);
    EXPECT_EQ(map->SmallMap.rowSpans.size(), 42u);
  }
}

TEST(BoardMapTest, SmallMapOfASampleMapEqualsTheMapDocumentsPicture) {
  cBoardFolder folder("board_small_same");
  folder.OpenSampleTheme();
  const auto map = LoadBoardMap(folder.world(), ".\\MapData\\Harbour.YMD");
  // The document's spots take their pictures from the same bank B.
  mapdoc::gSpecialBank = folder.world().ThemeBanks->Bank(kThemeBankSpots);
  sDocument document(".\\MapData\\Harbour.YMD");
  mapdoc::gSpecialBank = nullptr;
  mapdoc::cSmallMap documentSmall(document.map);
  map->BuildSmallMap(120, 120);
  documentSmall.BuildSmallMap(120, 120);
  ASSERT_NE(map->SmallMap.smallMapPage, nullptr);
  ASSERT_NE(documentSmall.smallMapPage, nullptr);
  // Both pages are captured at the board's size, and the memcmp then requires the two pictures to
  // match byte for byte.
  const uint32_t w = map->SmallMapWidth, h = map->SmallMapHeight;
  engine::cPICDATA* ours = map->SmallMap.smallMapPage->CaptureSurface(0, 0, w, h, 0, nullptr);
  engine::cPICDATA* theirs = documentSmall.smallMapPage->CaptureSurface(0, 0, w, h, 0, nullptr);
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_EQ(0, std::memcmp(ours->GetPixels(), theirs->GetPixels(), ours->DataSize()));
  // Captured pictures are released with FreePicData.
  engine::FreePicData(ours);
  engine::FreePicData(theirs);
}

// Bad map files: each is refused, the board stays empty and no object is made.
TEST(BoardMapTest, BadFilesAreRefusedAndChangeNothing) {
  using Body = std::function<void()>;
  // This writes one lot record in the field order the reader takes. The order is a 16-byte
  // tooltip, x and y, five words with the picture index and level third and fourth, two prices,
  // the owner as a 4-byte block, then the name. Arguments are captured by value so the returned
  // body can run later.
  const auto lot = [](int32_t x, int32_t y, uint32_t picture, const char* name, uint32_t level = 0,
                      int32_t owner = -1) {
    return [=]() {
      char tooltip[16] = "Tip";
      engine::SaveLoadString(tooltip, sizeof tooltip);
      int32_t xy[2] = {x, y};
      engine::SaveLoadInt(&xy[0]);
      engine::SaveLoadInt(&xy[1]);
      uint32_t words[5] = {0, 0, picture, level, 1000};
      for (uint32_t& w : words) engine::SaveLoadInt(&w);
      uint32_t prices[2] = {100, 200};
      for (uint32_t& w : prices) engine::SaveLoadInt(&w);
      int32_t seat = owner;
      engine::SaveLoadBlock(&seat, 4);
      std::string text(name);
      engine::SaveLoadString(text.data(), 0);
    };
  };
  // This writes the given number of item records, each a cell word, a 16-byte name, five words and
  // a zeroed 152-byte block.
  const auto items = [](uint32_t records) {
    return [=]() {
      for (uint32_t i = 0; i < records; ++i) {
        uint32_t cell = 0;
        engine::SaveLoadInt(&cell);
        char name[16] = "Mine";
        engine::SaveLoadString(name, sizeof name);
        uint32_t words[5] = {0, 0, 0, 0, 7};
        for (uint32_t& w : words) engine::SaveLoadInt(&w);
        uint8_t block[152] = {};
        engine::SaveLoadBlock(block, sizeof block);
      }
    };
  };
  // This writes a list section: the mask word, the record count as claimed, then the records
  // themselves. The records may disagree with the count.
  const auto withList = [](uint32_t count, const Body& records) {
    return [=]() {
      uint32_t mask = 0x01000000, n = count;
      engine::SaveLoadInt(&mask);
      engine::SaveLoadInt(&n);
      records();
    };
  };
  // The kind sits from bit 11 up, so 4 << 11 gives 0x2000.
  const uint32_t lotCell = 0x2000;  // kind 4, index 0
  struct Case {
    const char* what;
    std::vector<uint32_t> sym;
    Body body;
    int loads;
  };
  // Eight zero words name no object. The variants below put object words in slots 2 and 3.
  const std::vector<uint32_t> none(8, 0);
  std::vector<uint32_t> oneLot = none;
  oneLot[2] = lotCell;
  std::vector<uint32_t> absent = none;
  absent[2] = 0x2000 | 1;  // index 1, no index 0
  std::vector<uint32_t> kindFive = none;
  // Kind 5 from bit 11 is a kind the reader refuses.
  kindFive[2] = 5u << 11;
  // Two cells name the same object 0.
  std::vector<uint32_t> twice = none;
  twice[2] = lotCell;
  twice[3] = lotCell;
  const std::vector<Case> cases = {
      {"a lot and one item", oneLot,
       [&] {
         // Picture 9999 lies past bank A, so the lot still loads but without a picture.
         lot(2, 2, 9999, "Lot")();
         withList(1, items(1))();
       },
       1},
      {"a lot of level 11 owned by seat 12", oneLot,
       [&] {
         // Level 11 and seat 12 have no place on the board, so the lot loads empty and ownerless.
         lot(2, 2, 44, "Lot", 11, 12)();
         // A single zero mask word says no lists follow.
         uint32_t noLists = 0;
         engine::SaveLoadInt(&noLists);
       },
       1},
      {"no lists", none, withList(0, [] {}), 0},  // a present list always holds a record
      {"a word naming an absent object", absent, [&] { lot(2, 2, 0, "Lot")(); }, 0},
      {"kind 5", kindFive, [] {}, 0},
      {"one object named twice", twice, [&] { lot(2, 2, 0, "Lot")(); }, 0},
      {"a lot outside the map", oneLot, [&] { lot(40, 2, 0, "Lot")(); }, 0},
      {"a name without its zero", oneLot, [&] { lot(2, 2, 0, "A name longer than twenty-four bytes")(); }, 0},
      {"a list count past the file", oneLot,
       [&] {
         lot(2, 2, 0, "Lot")();
         // The list claims 3 records but only 2 are written, so reading runs past the file's end.
         withList(3, items(2))();
       },
       0},
      {"a list count over 2048", oneLot,
       [&] {
         lot(2, 2, 0, "Lot")();
         // All 2049 records are present, yet a count over 2048 is refused.
         withList(2049, items(2049))();
       },
       0},
      {"no object records", oneLot, [] {}, 0},
  };
  // Each case writes its file in a fresh folder, as a 4 by 4 map with the case's object words and
  // body.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cBoardFolder folder("board_bad_files");
    ASSERT_TRUE(test::WriteRawMap("MapData/Bad.YMD", 4, 4, std::vector<uint32_t>(8, 0), c.sym, c.body));
    folder.OpenSampleTheme();
    cGameWorld& world = folder.world();
    cZANDMAP map;
    map.SetTheme(world.Theme.get());
    EXPECT_EQ(map.Load("MapData/Bad.YMD"), c.loads);
    if (c.loads) {
      // A picture index past bank A gives a lot without a picture; a level or owner the board has no place
      // for leaves the lot empty and ownerless.
      ASSERT_EQ(map.ObjectCount, 1u);
      const auto& read = static_cast<const cBUILDIN&>(*map.Objects[0]);
      EXPECT_EQ(read.Building.List(), nullptr);
      EXPECT_EQ(read.Level, 0u);
      EXPECT_EQ(read.Owner, -1);
      continue;
    }
    // A refused load leaves only the theme flag, with no objects and no cells. It makes nothing in
    // the world's lists or in the document's global item list.
    EXPECT_EQ(map.Flags, cZANDMAP::kFlagTheme);
    EXPECT_EQ(map.ObjectCount, 0u);
    EXPECT_TRUE(map.MapData.empty());
    EXPECT_EQ(world.Lots.List.Count(), 0u);
    EXPECT_EQ(world.Items.List.Count(), 0u);
    EXPECT_EQ(mapdoc::gItemList.Count(), 0u);
  }
}

TEST(BoardMapTest, LoadNeedsATheme) {
  cBoardFolder folder("board_no_theme_attached");
  cZANDMAP map;
  // Without SetTheme, Load refuses the sample map before setting any flag or making any lot.
  EXPECT_EQ(map.Load(".\\MapData\\Island.YMD"), 0);
  EXPECT_EQ(map.Flags, 0u);
  EXPECT_EQ(folder.world().Lots.List.Count(), 0u);
}

TEST(MapPreviewTest, ReadsOnlyTheScenarioAndTheSmallPicture) {
  cBoardFolder folder("map_preview");
  // A file that ends right after the small picture: the preview reads it, the map does not.
  ASSERT_TRUE(engine::SaveLoadOpen("MapData/Head.YMD", 1));
  auto scenario = std::make_unique<sMapScenario>();
  std::strcpy(scenario->ScenarioName, "Head only");
  std::strcpy(scenario->ThemeName, "Normal");
  scenario->MapWidth = 24;
  engine::SaveLoadBlock(scenario.get(), sizeof(sMapScenario));
  std::vector<uint8_t> picture = test::TinyPicture();
  uint32_t size = static_cast<uint32_t>(picture.size());
  engine::SaveLoadInt(&size);
  engine::SaveLoadBlock(picture.data(), size);
  ASSERT_TRUE(engine::SaveLoadClose());

  cMapPreview preview;
  ASSERT_EQ(preview.Load("MapData/Head.YMD"), 1);
  EXPECT_STREQ(preview.Scenario.ScenarioName, "Head only");
  EXPECT_EQ(preview.Scenario.MapWidth, 24u);
  ASSERT_NE(preview.Picture(), nullptr);
  // The tiny test picture is 2 pixels wide.
  EXPECT_EQ(preview.Picture()->Width, 2u);
  folder.OpenSampleTheme();
  cZANDMAP map;
  map.SetTheme(folder.world().Theme.get());
  // The board map needs more than this head, so it refuses the same file the preview accepted.
  EXPECT_EQ(map.Load("MapData/Head.YMD"), 0);

  // A whole map previews its own scenario; a missing or damaged file leaves the preview as it was.
  ASSERT_EQ(preview.Load(".\\MapData\\Harbour.YMD"), 1);
  EXPECT_STREQ(preview.Scenario.ScenarioName, "Harbour");
  // Harbour's preview picture is 120 pixels wide.
  EXPECT_EQ(preview.Picture()->Width, 120u);
  EXPECT_EQ(preview.Load("MapData/Missing.YMD"), 0);
  ASSERT_TRUE(engine::SaveLoadOpen("MapData/Short.YMD", 1));
  // Only the first 100 bytes of the scenario are written, so the preview cannot read a whole
  // scenario.
  engine::SaveLoadBlock(scenario.get(), 100);
  ASSERT_TRUE(engine::SaveLoadClose());
  EXPECT_EQ(preview.Load("MapData/Short.YMD"), 0);
  // Both failures leave Harbour's scenario and picture in place.
  EXPECT_STREQ(preview.Scenario.ScenarioName, "Harbour");
  EXPECT_EQ(preview.Picture()->Width, 120u);
}

}  // namespace
}  // namespace client
