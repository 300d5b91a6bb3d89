// Map objects drawn from the theme banks: lot frames by owner, each kind's bank and entry, view offsets in
// cells or pixels with their depths, entries taken again on turning and reading, special item numbers.
#include "mapdoc/object_drawing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/banks/bank_make.h"
#include "engine/banks/bank_read.h"
#include "engine/display/font.h"
#include "engine/display/page.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_document.h"
#include "mapdoc/object_banks.h"
#include "mapdoc/small_map.h"
#include "mapdoc_fixture.h"

namespace {

using namespace mapdoc;

// Banks A-H by number 0-7.
enum : uint32_t { kLots, kSpots, kScenery, kWScenes, kItems, kSpeItems, kPlayers, kNpcs, kBankCount };

// Every bank picture is 8 x 4 pixels, which ExpectPictureAt relies on for its corners.
constexpr int32_t kPictureWidth = 8;
constexpr int32_t kPictureHeight = 4;

// The 16-bit value every pixel of frame f of entry e of bank b holds (never 0).
uint16_t PixelValue(uint32_t bank, uint32_t entry, uint32_t frame) {
  // Bank + 1 goes from bit 12, the entry from bit 4 and the frame in the low 4 bits, so bank 0,
  // entry 9, frame 4 gives 0x1094. Entries under 256 and frames under 16 fit without overlap.
  return static_cast<uint16_t>((bank + 1) << 12 | entry << 4 | frame);
}

// The first pixel of a taken picture, 0 for none.
uint16_t FirstPixel(engine::cPICDATA* picture) {
  uint16_t value = 0;
  // Copies the first 2 bytes of the picture's pixels.
  if (picture) std::memcpy(&value, picture->GetPixels(), 2);
  return value;
}

engine::cPICDATA* Plain(uint16_t value) {
  // Makes a 16-bit RGB 565 picture with every pixel set to value.
  engine::cPICDATA* picture =
      engine::NewPicDataImage(engine::kPicHeaderSize, kPictureWidth, kPictureHeight, engine::PT_RGB_565);
  auto* pixels = reinterpret_cast<uint16_t*>(picture->GetPixels());
  for (int32_t i = 0; i < kPictureWidth * kPictureHeight; ++i) pixels[i] = value;
  return picture;
}

class ObjectDrawingTest : public mapdoc_test::TempDirTest {
 protected:
  // The thirteen lot frames cover owners -1 to 11, since a lot draws frame owner + 1. The spot
  // bank holds single pictures, and the six other banks hold 48 one-frame lists each.
  void SetUp() override {
    TempDirTest::SetUp();
    // Lots: entries 0-11 with 13 frames (owner + 1); spots: single pictures; the rest: 1-frame lists.
    MakeBank(kLots, 12, 13);
    MakeBank(kSpots, 10, 0);
    for (uint32_t b = kScenery; b < kBankCount; ++b) MakeBank(b, 48, 1);
    // The globals point at display banks wrapped around the bank files. Objects made after SetUp
    // take their pictures through them, and a test that nulls a global gets objects without
    // pictures.
    cObjectBank** globals[kBankCount] = {&gBuildinBank, &gSpecialBank, &gSceneryBank, &gWSceneBank,
                                         &gItemBank,    &gSpeItemBank, &gPlayerBank,  &gNpcBank};
    for (uint32_t b = 0; b < kBankCount; ++b) {
      objectBanks_[b] = std::make_unique<cDisplayObjectBank>(banks_[b].get());
      *globals[b] = objectBanks_[b].get();
    }
    // Creates a 480 x 200 offscreen page of 16-bit pixels. Tests clear it where they need blank
    // pixels.
    page_.reset(engine::cPAGE::CreateOffscreen(480, 200, engine::PT_RGB_565, nullptr));
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    // The global bank pointers are cleared and the list objects destroyed while the fixture's
    // banks still exist. The font pointer is reset because a test points it at a local font.
    for (cObjectBank** bank : {&gBuildinBank, &gSpecialBank, &gSceneryBank, &gWSceneBank, &gItemBank,
                               &gSpeItemBank, &gPlayerBank, &gNpcBank})
      *bank = nullptr;
    gEditorFont = nullptr;
    gPlayerList.DestroyAll();
    gItemList.DestroyAll();
    gNpcList.DestroyAll();
    gSpeItemList.DestroyAll();
    TempDirTest::TearDown();
  }

  // Entry e of bank b: a list of `frames` pictures, or a single picture for 0 frames.
  void MakeBank(uint32_t bank, uint32_t entries, uint32_t frames) {
    // Bank b goes in a file named by the letter A + b. The maker lives in its own scope, so its
    // file is saved and the maker destroyed before cBANKREAD opens it.
    const std::string path = Path(std::string(1, static_cast<char>('A' + bank)) + "Test.QRX");
    {
      engine::cBANKMAKE maker(path.c_str(), engine::kBankMakeEmpty);
      for (uint32_t e = 0; e < entries; ++e) {
        // Zero frames means a single packed picture instead of a list, as the spot bank uses.
        if (frames == 0) {
          engine::cPICDATA* picture = Plain(PixelValue(bank, e, 0));
          ASSERT_TRUE(maker.SetEntry(e, picture, 0, 0, engine::kBankEntryPack));
          engine::FreePicData(picture);
          continue;
        }
        std::vector<engine::cPICDATA*> pictures;
        for (uint32_t f = 0; f < frames; ++f) pictures.push_back(Plain(PixelValue(bank, e, f)));
        engine::cPICLINK* list =
            engine::NewPicLink(engine::kPicLinkHeaderSize, pictures.data(), frames, nullptr);
        ASSERT_TRUE(maker.SetEntry(e, list, 0, 0, 0));
        engine::FreePicLink(list);
        for (engine::cPICDATA* picture : pictures) engine::FreePicData(picture);
      }
      ASSERT_TRUE(maker.Save());
    }
    banks_[bank] = std::make_unique<engine::cBANKREAD>(path.c_str());
    // The read bank must report as many entries as were written.
    ASSERT_EQ(banks_[bank]->Count, entries);
  }

  uint16_t Pixel(int32_t x, int32_t y) const {
    uint16_t value;
    // Reads two bytes at row y, column x of the 16-bit page.
    std::memcpy(&value, page_->Memory + y * page_->Pitch + x * 2, 2);
    return value;
  }
  void Render() { page_->RenderSpans(true, false); }
  // The page's pixels over a picture drawn at cell (x, y) without view offset, corners included.
  void ExpectPictureAt(int32_t x, int32_t y, uint16_t value, const std::string& what) {
    // Checks the top-left and bottom-right pixels of the 8 x 4 picture, and that the pixel just
    // right of it is empty, so a wider fill fails.
    const int32_t left = CellPictureX(x), top = CellPictureY(y);
    EXPECT_EQ(Pixel(left, top), value) << what;
    EXPECT_EQ(Pixel(left + kPictureWidth - 1, top + kPictureHeight - 1), value) << what;
    EXPECT_EQ(Pixel(left + kPictureWidth, top), 0) << what;
  }

  std::unique_ptr<engine::cBANKREAD> banks_[kBankCount];
  std::unique_ptr<cDisplayObjectBank> objectBanks_[kBankCount];
  std::unique_ptr<engine::cPAGE> page_;
};

TEST_F(ObjectDrawingTest, LotsDrawTheFrameOfTheirOwner) {
  struct Case {
    uint32_t type, facing;
    int32_t owner;
    int32_t entry, frame;  // -1: nothing drawn
    int32_t ownerAfter;
  };
  // The entry is type * 4 + facing and the frame is owner + 1, so type 2, facing 1, owner 3 gives
  // entry 9, frame 4. Owner 12 asks for frame 13 of a 13-frame list, so nothing is drawn and the
  // owner stays. Type 0 draws entry 0, frame 0 and resets the owner to -1.
  const Case cases[] = {
      {0, 2, 5, 0, 0, -1},     // an empty lot draws entry 0, frame 0, and loses its owner
      {2, 1, 3, 9, 4, 3},      // type * 4 + facing, frame owner + 1
      {2, 3, -1, 11, 0, -1},   // no owner: frame 0
      {1, 0, 11, 4, 12, 11},   // the last seat
      {1, 0, 12, -1, -1, 12},  // frame 13 of a 13-frame list: nothing
  };
  for (const Case& c : cases) {
    // The page is cleared so each case sees only its own drawing.
    page_->FillSurface(0, 0, 0, page_->Width, page_->Height, 0);
    cBUILDIN lot(0, 2, 2, 0, 0, 0, 0, 0, c.owner, "", "");
    ASSERT_EQ(lot.SetLevel(c.type), 1);
    lot.SetDirection(c.facing);
    // The owner is set again after SetLevel and SetDirection, so drawing sees the case's owner
    // whatever those calls did to it.
    lot.owner = c.owner;
    DrawMapObject(page_.get(), lot, 0, 0, kOffsetsInPixels);
    Render();
    const uint16_t expected =
        c.entry < 0 ? 0 : PixelValue(kLots, static_cast<uint32_t>(c.entry), static_cast<uint32_t>(c.frame));
    ExpectPictureAt(2, 2, expected, "type " + std::to_string(c.type) + " owner " + std::to_string(c.owner));
    EXPECT_EQ(lot.owner, c.ownerAfter);
  }
}

TEST_F(ObjectDrawingTest, AMapsObjectsDrawFromTheirBanksAtTheirCells) {
  cTHEME theme;
  mapdoc_test::MakeSampleTheme(theme);
  cZANDMAP map;
  map.SetTheme(&theme);
  ASSERT_EQ(map.NewMap("Objects", 12, 6), 1);
  // Picture 8 turned to facing 3 gives lot entry 11, and owner 6 gives frame 7. Scenery base 4
  // turned to 1 gives 5, the world scene base 8 turned to 3 gives 11, the player base 4 turned to
  // 2 gives 6, and the item base 0 turned to 1 gives 1.
  auto lot = std::make_unique<cBUILDIN>(0, 1, 1, 0, 8, 0, 0, 0, 6, "Lot", "");
  lot->SetDirection(3);
  auto scenery = std::make_unique<cSCENERY>(0, 5, 1, 0, 4, "Tree");
  scenery->SetDirection(1);
  auto scene = std::make_unique<cWSCENE>(0, 2, 4, 0, 8, "Castle");
  scene->SetDirection(3);
  ASSERT_EQ(map.PlaceObject(std::move(lot)), 1);
  ASSERT_EQ(map.PlaceObject(std::make_unique<cSPECIAL>(0, 3, 1, 0, 0, kSpotBank, "Bank")), 1);
  ASSERT_EQ(map.PlaceObject(std::move(scenery)), 1);
  ASSERT_EQ(map.PlaceObject(std::move(scene)), 1);
  (new cPLAYER(map.grid.CellIndex(1, 3), 1, 3, 0, 4, "P"))->SetDirection(2);
  (new cITEM(map.grid.CellIndex(3, 3), 3, 3, 0, 0, "Mine"))->SetDirection(1);
  new cNPC(map.grid.CellIndex(5, 3), 5, 3, 0, 4, "Dog");
  (new cSPEITEM(map.grid.CellIndex(4, 2), 4, 2, 0, kSpeItemForkGate, "Gate"))->SetDirection(3);

  // Placed objects in cell order, which is depth order, then the list objects.
  ForEachCell(map.grid, [&](int32_t x, int32_t y) {
    if (cPlacedObject* object = map.ObjectAt(x, y))
      DrawMapObject(page_.get(), *object, 0, 0, kOffsetsInPixels);
  });
  DrawMapObject(page_.get(), *gPlayerList.Head(), 0, 0, kOffsetsInPixels);
  DrawMapObject(page_.get(), *gItemList.Head(), 0, 0, kOffsetsInPixels);
  DrawMapObject(page_.get(), *gNpcList.Head(), 0, 0, kOffsetsInPixels);
  DrawMapObject(page_.get(), *gSpeItemList.Head(), 0, 0, kOffsetsInPixels);
  Render();

  ExpectPictureAt(1, 1, PixelValue(kLots, 11, 7), "lot");
  ExpectPictureAt(3, 1, PixelValue(kSpots, kSpotBank, 0), "spot");
  ExpectPictureAt(5, 1, PixelValue(kScenery, 5, 0), "scenery");
  ExpectPictureAt(2, 4, PixelValue(kWScenes, 11, 0), "world scene");
  ExpectPictureAt(1, 3, PixelValue(kPlayers, 6, 0), "player");
  ExpectPictureAt(3, 3, PixelValue(kItems, 1, 0), "item");
  ExpectPictureAt(5, 3, PixelValue(kNpcs, 4, 0), "NPC");
  ExpectPictureAt(4, 2, PixelValue(kSpeItems, 15, 0), "special item");
  // HitTest at the NPC's picture reports the depth of the cell it was drawn at.
  EXPECT_EQ(page_->HitTest(CellPictureX(5), CellPictureY(3)), CellDepth(5, 3));
  // Cell (2,2) holds no object, so its place stays 0.
  EXPECT_EQ(Pixel(CellPictureX(2), CellPictureY(2)), 0);  // an empty cell
}

TEST_F(ObjectDrawingTest, ViewOffsetsInCellsOrPixelsGiveThePlaceAndDepth) {
  struct Case {
    int32_t offsetX, offsetY;
    uint32_t inPixels;
    int32_t left, top, depth;
  };
  // Pixel offsets move the picture but keep the depth. Cell offsets move it by 80 in x and 41 in y
  // per cell and also take those cells off the depth: (1,2) from (3,3) gives 160 - 80 = 80, 82 -
  // 82 = 0 and a depth of 2 + 1 * 1000 + 1000.
  const Case cases[] = {
      {0, 0, kOffsetsInPixels, 160, 82, 3 + 3 * 1000 + 1000},
      {80, 82, kOffsetsInPixels, 80, 0, 3 + 3 * 1000 + 1000},
      {1, 2, kOffsetsInCells, 80, 0, 2 + 1 * 1000 + 1000},
      {0, 0, kOffsetsInCells, 160, 82, 3 + 3 * 1000 + 1000},
      {3, 3, kOffsetsInCells, -80, -41, 1000},  // the cell is the view's corner: drawn off the page
  };
  for (const Case& c : cases) {
    // CellDrawPlace gives the depth without drawing, and the page's HitTest below checks it
    // against the drawn picture.
    EXPECT_EQ(CellDrawPlace(3, 3, c.offsetX, c.offsetY, c.inPixels).depth, c.depth);
    page_->FillSurface(0, 0, 0, page_->Width, page_->Height, 0);
    cSCENERY scenery(0, 3, 3, 0, 0, "");
    DrawMapObject(page_.get(), scenery, c.offsetX, c.offsetY, c.inPixels);
    Render();
    // A negative place lies off the page, so only the corner pixel is checked to be blank.
    if (c.left < 0) {
      EXPECT_EQ(Pixel(0, 0), 0);
      continue;
    }
    EXPECT_EQ(Pixel(c.left, c.top), PixelValue(kScenery, 0, 0)) << c.offsetX << "," << c.offsetY;
    EXPECT_EQ(page_->HitTest(c.left, c.top), c.depth) << c.offsetX << "," << c.offsetY;
  }
}

TEST_F(ObjectDrawingTest, TurningLevellingAndReadingTakeTheEntryAgain) {
  {
    cSCENERY scenery(0, 1, 1, 0, 4, "");
    // kDirectionCount turns the facing one step, like 4 in the list tests, so scenery base 4 goes
    // to 5. The lot takes entry 10 from level 2 with its earlier facing 2, so SetLevel takes its
    // picture again. The NPC base 8 set to 3 takes entry 11.
    scenery.SetDirection(kDirectionCount);
    cBUILDIN lot(0, 1, 1, 0, 0, 0, 0, 0, -1, "", "");
    lot.SetDirection(2);
    ASSERT_EQ(lot.SetLevel(2), 1);
    cNPC npc(0, 1, 1, 0, 8, "");
    npc.SetDirection(3);
    EXPECT_EQ(FirstPixel(scenery.picture.ListFrame(0)), PixelValue(kScenery, 5, 0));
    EXPECT_EQ(FirstPixel(lot.picture.ListFrame(0)), PixelValue(kLots, 10, 0));
    EXPECT_EQ(FirstPixel(npc.picture.ListFrame(0)), PixelValue(kNpcs, 11, 0));
  }

  // A map read back: every object holds the entry of what it read.
  cTHEME theme;
  const std::string path = Path("Read.YMD");
  {
    // The map that saved is destroyed before another reads the file, so only what the file carries
    // reaches the second map. The theme outlives both.
    cZANDMAP map;
    mapdoc_test::MakeSampleMap(map, theme);
    ASSERT_EQ(map.SaveAs(path.c_str()), 1);
  }
  cZANDMAP map;
  map.SetTheme(&theme);
  ASSERT_EQ(map.Load(path.c_str()), 1);
  ASSERT_EQ(map.objectCount, 4u);
  for (uint32_t i = 0; i < map.objectCount; ++i) {
    const cPlacedObject& object = *map.objects[i];
    const uint32_t bank = object.Kind() == kKindBuildin   ? kLots
                          : object.Kind() == kKindSpecial ? kSpots
                          : object.Kind() == kKindScenery ? kScenery
                                                          : kWScenes;
    // Spots hold a single picture and the other banks hold lists, so each picture is read the way
    // its bank was made.
    engine::cPICDATA* picture = bank == kSpots ? object.picture.Picture() : object.picture.ListFrame(0);
    ASSERT_NE(picture, nullptr) << "object " << i;
    EXPECT_EQ(FirstPixel(picture), PixelValue(bank, object.BankEntry(), 0)) << "object " << i;
  }
  // Each player on the global list must hold the first frame of its own BankEntry in the player
  // bank.
  for (const cPLAYER* player = gPlayerList.Head(); player; player = player->Next()) {
    EXPECT_EQ(FirstPixel(player->picture.ListFrame(0)), PixelValue(kPlayers, player->BankEntry(), 0));
  }
}

TEST_F(ObjectDrawingTest, WithoutBanksObjectsHoldAndDrawNothing) {
  // The banks are cleared before the objects are made, so the objects hold no picture list.
  gBuildinBank = nullptr;
  gSpeItemBank = nullptr;
  cBUILDIN lot(0, 2, 2, 0, 0, 0, 0, 0, 4, "", "");
  cSPEITEM item(0, 2, 2, 0, kSpeItemStartFlag, "");
  EXPECT_EQ(lot.picture.List(), nullptr);
  EXPECT_EQ(item.picture.List(), nullptr);
  DrawMapObject(page_.get(), lot, 0, 0, kOffsetsInPixels);
  DrawMapObject(page_.get(), item, 0, 0, kOffsetsInPixels);
  Render();
  // The lot ends with no owner. Sampling every fifth column of every seventh row finds the page
  // still blank.
  EXPECT_EQ(lot.owner, -1);
  for (int32_t y = 0; y < page_->Height; y += 7) {
    for (int32_t x = 0; x < page_->Width; x += 5) ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
  }
}

TEST_F(ObjectDrawingTest, SpecialItemsWriteTheirNumberBelowAndRightOfTheirPicture) {
  // A first draw without the editor font gives the plain page. The second draw, with the font, may
  // change only pixels from 20 right of and 20 below the picture's corner, within 40 columns.
  engine::cFONT font(nullptr, nullptr);
  cSPEITEM item(0, 3, 2, 0, kSpeItemStartFlag, "");
  item.SetNumber(88);
  DrawMapObject(page_.get(), item, 0, 0, kOffsetsInPixels);
  Render();
  const std::vector<uint8_t> plain(page_->Memory, page_->Memory + page_->Pitch * page_->Height);
  gEditorFont = &font;
  page_->FillSurface(0, 0, 0, page_->Width, page_->Height, 0);
  DrawMapObject(page_.get(), item, 0, 0, kOffsetsInPixels);
  Render();
  // The number is written at the picture's corner + 20 in each direction, and at least one pixel
  // must change.
  const int32_t left = CellPictureX(3) + 20, top = CellPictureY(2) + 20;
  uint32_t changed = 0;
  for (int32_t y = 0; y < page_->Height; ++y) {
    for (int32_t x = 0; x < page_->Width; ++x) {
      uint16_t before;
      std::memcpy(&before, plain.data() + y * page_->Pitch + x * 2, 2);
      if (Pixel(x, y) == before) continue;
      ++changed;
      EXPECT_GE(x, left);
      EXPECT_GE(y, top);
      EXPECT_LT(x, left + 40);
    }
  }
  EXPECT_GT(changed, 0u);
  // The picture itself remains the start flag's entry 4, untouched by the number.
  EXPECT_EQ(Pixel(CellPictureX(3), CellPictureY(2)), PixelValue(kSpeItems, 4, 0));
}

TEST_F(ObjectDrawingTest, SpotsShowOnTheSmallMapThroughTheirOwnPicture) {
  cTHEME theme;
  mapdoc_test::MakeSampleTheme(theme);
  cZANDMAP map;
  map.SetTheme(&theme);
  ASSERT_EQ(map.NewMap("Spots", 12, 6), 1);
  ASSERT_EQ(map.PlaceObject(std::make_unique<cSPECIAL>(0, 3, 1, 0, 0, kSpotJail, "Jail")), 1);
  cSmallMap smallMap(map);
  // Building the small map for 12 x 6 creates its scratch page.
  smallMap.BuildSmallMap(12, 6);
  ASSERT_NE(smallMap.scratchPage, nullptr);
  // Cell (3, 1) drawn last: its spot lies over its ground at the scratch page's corner.
  smallMap.DrawSmallMapCell(3, 1);
  const engine::cPAGE& scratch = *smallMap.scratchPage;
  ASSERT_EQ(scratch.PixelType, engine::PT_RGB_565);
  uint16_t corner;
  std::memcpy(&corner, scratch.Memory, 2);
  EXPECT_EQ(corner, PixelValue(kSpots, kSpotJail, 0));
  // Once RemoveObject succeeds, the same cell drawn again shows only its ground, so the corner no
  // longer matches the jail picture.
  ASSERT_EQ(map.RemoveObject(3, 1), 1);
  smallMap.DrawSmallMapCell(3, 1);
  std::memcpy(&corner, scratch.Memory, 2);
  EXPECT_NE(corner, PixelValue(kSpots, kSpotJail, 0));
}

}  // namespace
