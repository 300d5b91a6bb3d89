// Lots on the board: levels and their pictures from the theme's bank A, the owner's frame, the signs, the
// layers placed against the view and ordered against the lots around a cell, and the chains of lots that
// share a name.
#include "client/board/lot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board_objects_fixture.h"
#include "client/board/board_map.h"
#include "client/board/board_view.h"
#include "client/board/lot_hooks.h"
#include "client/core/startup_banks.h"
#include "client/core/team_colours.h"
#include "client/map/theme_banks.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/banks/bank_read.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace {

using client::cBUILDIN;
using client::test::cBoardObjects;

// The pixels of frame `frame` of entry `entry` of a bank file, read apart from the game's objects.
std::vector<uint8_t> BankFramePixels(const char* path, uint32_t entry, uint32_t frame) {
  engine::cBANKREAD bank(path);
  // An entry that cannot be read gives an empty vector, the same result PixelsOf gives for a null
  // picture.
  void* block = bank.GetEntry(entry, engine::kBankUnpack | engine::kBankConvert);
  if (!block) return {};
  auto* list = static_cast<engine::cPICLINK*>(block);
  // A frame at or past the list's FrameCount gives no picture, so the copy below never reads
  // beyond the list.
  engine::cPICDATA* picture = frame < list->FrameCount ? list->Frame(frame) : nullptr;
  std::vector<uint8_t> pixels;
  if (picture) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(picture);
    // The copy starts at the cPICDATA header and runs Size bytes, so header and pixels are
    // compared together, in the same way PixelsOf reads a layer's picture.
    pixels.assign(bytes, bytes + picture->Size);
  }
  // The bank block is freed only after its bytes are copied, so the returned vector owns
  // everything it holds.
  engine::FreeBankEntry(block);
  return pixels;
}

std::vector<uint8_t> PixelsOf(const void* picture) {
  if (!picture) return {};
  const auto* data = static_cast<const engine::cPICDATA*>(picture);
  const auto* bytes = reinterpret_cast<const uint8_t*>(data);
  return {bytes, bytes + data->Size};
}

constexpr const char* kBankA = ".\\PicData\\Themes\\ANormal.QRX";

// The expected pictures in the table follow level × 4 + facing: level 8 facing 1 gives 33, level
// 10 facing 3 gives 43 and level 2 facing 2 gives 10. Level 0 shows picture 0 whatever the facing.
TEST(LotTest, LevelsAndTheirPictures) {
  enum Op { kSet, kAdd, kRemove, kClear };
  struct Case {
    const char* what;
    uint32_t level, facing;
    Op op;
    uint32_t argument;
    int result;
    uint32_t levelAfter, pictureAfter;
    int32_t ownerAfter;
  };
  // Each row gives the starting level and facing, the operation with its argument, the return
  // value, and the level, picture and owner afterwards. A lot that ends at level 0 through Clear,
  // or through removing its last floor or a level 9 or 10, loses its owner 3. Refused operations
  // keep it.
  const Case cases[] = {
      {"a floor on empty land facing 2", 0, 2, kAdd, 0, 1, 1, 6, 3},
      {"a floor more at 7", 7, 1, kAdd, 0, 1, 8, 33, 3},
      {"no floor past 8", 8, 1, kAdd, 0, 0, 8, 33, 3},
      {"no floor on a chain store", 9, 0, kAdd, 0, 0, 9, 36, 3},
      {"a chain store removed leaves empty, ownerless land", 9, 3, kRemove, 0, 1, 0, 0, -1},
      {"an amusement park removed likewise", 10, 1, kRemove, 0, 1, 0, 0, -1},
      {"a floor removed at 3", 3, 2, kRemove, 0, 1, 2, 10, 3},
      {"the last floor removed", 1, 2, kRemove, 0, 1, 0, 0, -1},
      {"nothing to remove from empty land", 0, 2, kRemove, 0, 0, 0, 0, 3},
      {"level 0 facing 2 shows picture 0, not 2", 5, 2, kSet, 0, 1, 0, 0, 3},
      {"a level set with its facing", 0, 3, kSet, 10, 1, 10, 43, 3},
      {"no level above 10", 4, 0, kSet, 11, 0, 4, 16, 3},
      {"cleared from any level", 6, 1, kClear, 0, 1, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh board for each row keeps one case's layers and lots from leaking into the next.
    cBoardObjects board("lot_levels", 10, 10);
    // The last argument is the owner, 3 in every row, which is why an untouched owner is expected
    // as 3.
    cBUILDIN* lot = board.PlaceLot(3, 3, c.level, c.facing, 3);
    // Clear returns nothing, so the kClear row's expected result of 1 is this starting value.
    int result = 1;
    switch (c.op) {
      case kSet:
        result = lot->SetLevel(c.argument);
        break;
      case kAdd:
        result = lot->AddLevel();
        break;
      case kRemove:
        result = lot->RemoveLevel();
        break;
      case kClear:
        lot->Clear();
        break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(lot->Level, c.levelAfter);
    EXPECT_EQ(lot->PictureIndex, c.pictureAfter);
    EXPECT_EQ(lot->Owner, c.ownerAfter);
    // The building list is bank A's entry of the picture index.
    EXPECT_EQ(PixelsOf(lot->Building.ListFrame(0)), BankFramePixels(kBankA, c.pictureAfter, 0));
  }
}

TEST(LotTest, OwnerFrameByTeamAndBlinkingMark) {
  cBoardObjects board("lot_owner", 10, 10);
  board.world().Seats[4].Team = 2;
  // Owner -1 here, so the layer is a button with frame 0 of the list.
  cBUILDIN* house = board.PlaceLot(3, 3, 2, 1, -1);
  // Without an owner frame 0, as a button with the lot's id.
  EXPECT_EQ(house->BuildingLayer->Kind, engine::kLayerButton);
  EXPECT_EQ(house->BuildingLayer->ControlId, house->Id);
  EXPECT_EQ(house->BuildingLayer->Content, house->Building.ListFrame(0));
  // Seat 4's team is 2, and the frame shown is team + 1 = 3. The lot is level 2 facing 1, so the
  // list is bank A's entry 2 × 4 + 1 = 9.
  house->SetOwnerFrame(4);
  EXPECT_EQ(house->BuildingLayer->Content, house->Building.ListFrame(3));
  EXPECT_EQ(PixelsOf(house->BuildingLayer->Content), BankFramePixels(kBankA, 9, 3));
  // A team past the list's frames shows nothing; owned empty land shows the whole list.
  board.world().Seats[4].Team = 12;
  house->ShowOwnerMark();
  EXPECT_EQ(house->BuildingLayer->Content, nullptr);
  // Owner 4 on level 0 land shows the list itself rather than one of its frames.
  cBUILDIN* land = board.PlaceLot(5, 5, 0, 2, 4);
  EXPECT_EQ(land->BuildingLayer->Content, land->Building.List());
  // Highlight 0 blinks the owner frame against nothing; other values leave the layer as it is.
  board.world().Seats[4].Team = 0;
  // With team 0 the blinking mark cycles between frame 0 + 1 = 1 and nothing.
  house->Highlight = cBUILDIN::kHighlightBlink;
  house->ShowOwnerMark();
  EXPECT_EQ(house->BuildingLayer->Kind, engine::kLayerCycle);
  EXPECT_EQ(house->BuildingLayer->Picture1, house->Building.ListFrame(1));
  EXPECT_EQ(house->BuildingLayer->Picture2, nullptr);
  // After a non-blink highlight the layer keeps its cycle kind even though the owner is cleared.
  house->Highlight = 5;
  house->SetOwnerFrame(-1);
  EXPECT_EQ(house->BuildingLayer->Kind, engine::kLayerCycle);
  EXPECT_EQ(house->Owner, -1);
}

TEST(LotTest, SignsStandAfterTheBuildingAndGoWithTheirFlags) {
  cBoardObjects board("lot_signs", 10, 10);
  cBUILDIN* lot = board.PlaceLot(3, 3, 9, 0, 1);
  cBUILDIN* other = board.PlaceLot(5, 5, 2, 0, 1);
  // Two signs come from the build's BasePic bank rather than the theme's bank A.
  const std::string basePic = (std::string(ZANDOR_BINARY_DIR) + "/data/PicData/BasePic.qrx");
  struct Case {
    uint32_t flags;
    const char* bank;
    uint32_t entry, frame;
  };
  const Case cases[] = {
      {cBUILDIN::kAuctionSign, kBankA, 1, 0},
      {cBUILDIN::kReservationSign, kBankA, 2, 0},
      {cBUILDIN::kRaisedSign, basePic.c_str(), client::kLotSignsEntry, 0},
      {cBUILDIN::kSealedSign, basePic.c_str(), client::kLotSignsEntry, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // Each case replaces the flags outright, so only that one sign is asked for.
    lot->StateFlags = c.flags;
    lot->RefreshPictures();
    ASSERT_NE(lot->SignLayer, nullptr);
    const std::vector<uint8_t> sign = BankFramePixels(c.bank, c.entry, c.frame);
    ASSERT_FALSE(sign.empty());
    EXPECT_EQ(PixelsOf(lot->SignLayer->Content), sign);
    // The sign must sit directly after its building in the layer list so that it draws on top of
    // the building.
    EXPECT_EQ(board.Position(lot->SignLayer), board.Position(lot->BuildingLayer) + 1);
    EXPECT_FALSE(lot->SignLayer->State & engine::kLayerHidden);
    EXPECT_EQ(lot->SignLayer->X, lot->BuildingLayer->X);
  }
  // Moving the view moves the sign with the building.
  board.world().ViewX = 100;
  board.world().ViewY = 41;
  lot->PlaceLayer();
  // The layer's position is the lot's pixel position minus the view origin, for example PixelX −
  // 100, and the sign follows it.
  EXPECT_EQ(lot->BuildingLayer->X, lot->PixelX - 100);
  EXPECT_EQ(lot->BuildingLayer->Y, lot->PixelY - 41);
  EXPECT_EQ(lot->SignLayer->X, lot->BuildingLayer->X);
  EXPECT_EQ(lot->SignLayer->Y, lot->BuildingLayer->Y);
  EXPECT_TRUE(lot->BuildingLayer->State & engine::kLayerClipped);
  EXPECT_EQ(lot->BuildingLayer->ClipWidth, 640);
  EXPECT_EQ(lot->BuildingLayer->ClipHeight, 480);
  lot->StateFlags = 0;
  lot->RefreshPictures();
  EXPECT_EQ(lot->SignLayer, nullptr);
  // With the sign gone only the two lots' building layers remain.
  EXPECT_EQ(board.Layers().size(), 2u);

  // A reservation sign carries the reserving player's name in his team's colour.
  auto* reserver = new client::cPLAYER(0, 1, 1, 0, 0, "Mei");
  reserver->Block.Team = 6;
  board.world().SeatPlayers[7] = reserver;
  other->StateFlags = cBUILDIN::kReservationSign;
  other->ReservationSeat = 7;
  other->RefreshPictures();
  ASSERT_NE(other->SignLayer, nullptr);
  ASSERT_NE(other->SignLayer->Caption, nullptr);
  EXPECT_STREQ(other->SignLayer->Caption, "Mei");
  EXPECT_EQ(other->SignLayer->NormalStyle, &other->LabelStyle);
  EXPECT_EQ(other->LabelStyle.BoxColor, 0x007BFF);
  EXPECT_EQ(other->LabelStyle.StyleCode, 39);
  EXPECT_EQ(other->LabelStyle.Color2, 0xF7F7F7);
}

TEST(LotTest, DemolishingAnAuctionedLotCancelsItsAuctionAndDropsTheSign) {
  cBoardObjects board("lot_demolish", 10, 10);
  // The hook is a captureless lambda, so the list it appends to has to be static. It is cleared
  // first because a static keeps its contents between runs.
  static std::vector<int32_t> cancelled;
  cancelled.clear();
  client::gLotHooks.CancelHouseAuctions = [](int32_t lot) { cancelled.push_back(lot); };
  cBUILDIN* first = board.PlaceLot(3, 3, 1, 0, 2);
  cBUILDIN* store = board.PlaceLot(5, 5, 9, 0, 2);
  cBUILDIN* reserved = board.PlaceLot(7, 7, 3, 0, 2);
  store->StateFlags = cBUILDIN::kAuctionSign;
  store->RefreshPictures();
  reserved->StateFlags = cBUILDIN::kReservationSign;
  reserved->ReservationSeat = 4;
  reserved->RefreshPictures();
  first->StateFlags = cBUILDIN::kSealedSign;
  first->RefreshPictures();

  // The store is the second lot placed, so the hook receives 1 (the first lot is 0, as
  // LotAtNamesOnlyLots shows). Its sign flags, sign layer and owner all go with the last level.
  EXPECT_EQ(store->RemoveLevel(), 1);
  EXPECT_EQ(cancelled, std::vector<int32_t>{1});
  EXPECT_EQ(store->StateFlags, 0u);
  EXPECT_EQ(store->SignLayer, nullptr);
  EXPECT_EQ(store->Owner, -1);
  // A reserved house that keeps floors keeps its sign; emptied, it loses it with its seat.
  EXPECT_EQ(reserved->RemoveLevel(), 1);
  EXPECT_NE(reserved->SignLayer, nullptr);
  reserved->Clear();
  EXPECT_EQ(reserved->SignLayer, nullptr);
  EXPECT_EQ(reserved->ReservationSeat, -1);
  // Clearing the reserved lot calls the hook no further, so only the store's auction was
  // cancelled.
  EXPECT_EQ(cancelled.size(), 1u);
  // A sealed lot keeps its seal when its house goes.
  EXPECT_EQ(first->RemoveLevel(), 1);
  EXPECT_EQ(first->StateFlags, cBUILDIN::kSealedSign);
  EXPECT_NE(first->SignLayer, nullptr);
  // The hook is unset so that later tests do not append to this test's static list.
  client::gLotHooks.CancelHouseAuctions = nullptr;
}

TEST(LotTest, LayersAreOrderedAgainstTheLotsAroundTheirCell) {
  cBoardObjects board("lot_order", 12, 12);
  cBUILDIN* above = board.PlaceLot(6, 4, 1, 0, -1);
  cBUILDIN* left = board.PlaceLot(5, 5, 1, 0, -1);
  cBUILDIN* below = board.PlaceLot(6, 8, 1, 0, -1);
  cBUILDIN* lowerRight = board.PlaceLot(7, 7, 1, 0, -1);
  engine::cLAYER* figure = board.task()->NewLayer();
  // The figure stands at (6, 6). The lots at (6, 4) and (5, 5) are behind it, and those at (6, 8)
  // and (7, 7) are in front.
  client::OrderAgainstLots(figure, 6, 6);
  const int at = board.Position(figure);
  EXPECT_GT(at, board.Position(above->BuildingLayer));
  EXPECT_GT(at, board.Position(left->BuildingLayer));
  EXPECT_LT(at, board.Position(below->BuildingLayer));
  EXPECT_LT(at, board.Position(lowerRight->BuildingLayer));
  // The last of the cells in front decides: directly before the lot below.
  EXPECT_EQ(at + 1, board.Position(below->BuildingLayer));

  // A lot behind without a layer stands for the last layer, one in front for the first.
  cBUILDIN* bare = board.PlaceLot(9, 9, 1, 0, -1);
  // The layer is deleted through its task, and then the lot is told it has none, so the lot stays
  // on the board without a layer.
  bare->BuildingLayer->Task->DeleteLayer(bare->BuildingLayer);
  bare->SetLayer(nullptr);
  client::OrderAgainstLots(figure, 10, 10);  // bare at (x-1, y-1): behind
  EXPECT_EQ(board.Position(figure), static_cast<int>(board.Layers().size()) - 1);
  client::OrderAgainstLots(figure, 8, 8);  // bare at (x+1, y+1): in front
  EXPECT_EQ(board.Position(figure), 0);
}

// Player A sits at seat 1 and owns the lots placed with owner 1.
TEST(LotTest, ChainsByNameAndOwnersCounted) {
  cBoardObjects board("lot_chains", 12, 12);
  auto* a = new client::cPLAYER(0, 1, 1, 0, 0, "A");
  board.world().SeatPlayers[1] = a;
  cBUILDIN* east1 = board.PlaceLot(1, 1, 2, 0, 1, "East");
  cBUILDIN* west = board.PlaceLot(3, 3, 9, 0, 1, "West");
  cBUILDIN* east2 = board.PlaceLot(5, 5, 10, 0, 1, "East");
  cBUILDIN* east3 = board.PlaceLot(7, 7, 0, 0, 1, "East");
  cBUILDIN* beyond = board.PlaceLot(9, 9, 4, 0, 6, "North");
  // Lots of the same name are linked in placing order. The owner's counts come out as 4 lots, 2
  // house floors (only east1's two, since east3 is level 0), one level 9 and one level 10. Lot
  // "beyond", owned by seat 6, loses its owner.
  client::LinkLotChains(4);
  EXPECT_EQ(west->ChainFirst, west);
  EXPECT_EQ(west->ChainLast, west);
  EXPECT_EQ(west->ChainNext, nullptr);
  for (cBUILDIN* lot : {east1, east2, east3}) {
    EXPECT_EQ(lot->ChainFirst, east1);
    EXPECT_EQ(lot->ChainLast, east3);
  }
  EXPECT_EQ(east1->ChainNext, east2);
  EXPECT_EQ(east2->ChainNext, east3);
  EXPECT_EQ(east3->ChainPrevious, east2);
  EXPECT_EQ(a->LotsOwned, 4);
  EXPECT_EQ(a->HouseFloors, 2);
  EXPECT_EQ(a->Level9Count, 1);
  EXPECT_EQ(a->Level10Count, 1);
  EXPECT_EQ(beyond->Owner, -1);

  // A lot that goes leaves its chain whole: the others' first and last follow.
  board.world().Map->Objects[east1->ObjectIndex].reset();
  EXPECT_EQ(east2->ChainFirst, east2);
  EXPECT_EQ(east3->ChainFirst, east2);
  EXPECT_EQ(east2->ChainPrevious, nullptr);
  board.world().Map->Objects[east3->ObjectIndex].reset();
  EXPECT_EQ(east2->ChainLast, east2);
  EXPECT_EQ(east2->ChainNext, nullptr);
  // Five lots were placed and two destroyed.
  EXPECT_EQ(board.world().Lots.List.Count(), 3u);
}

TEST(LotTest, LotAtNamesOnlyLots) {
  cBoardObjects board("lot_at", 10, 10);
  cBUILDIN* lot = board.PlaceLot(3, 3, 0, 0, -1);
  EXPECT_EQ(client::LotAt(0), lot);
  // Index 1 holds no lot because only one was placed. The other indices lie outside or far past
  // the lots.
  for (int32_t index : {-1, 1, 2048, 5000}) EXPECT_EQ(client::LotAt(index), nullptr) << index;
}

}  // namespace
