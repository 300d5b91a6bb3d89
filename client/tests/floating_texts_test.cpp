// The short-lived texts over the board (numbers over characters and god actors, money texts), the lot
// flashes, and the special items that follow the view and are shown by their number.
#include "client/board/floating_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "board_objects_fixture.h"
#include "client/board/board_npc.h"
#include "client/board/board_sprites.h"
#include "client/board/lot.h"
#include "client/board/special_item.h"
#include "client/core/shell_state.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "mapdoc/map_grid.h"
#include "platform/clock.h"

namespace {

using client::cBUILDIN;
using client::cFloatingNumber;
using client::cMoneyFloat;

// The board objects with two characters (seats 0 and 3) and a god actor, the view moved off the origin.
class FloatingTextsTest : public client::test::cClientTest {
 protected:
  FloatingTextsTest() : board_("floating_texts", 16, 16) {
    client::cGameWorld& world = board_.world();
    world.ViewX = 80;
    world.ViewY = 41;
    for (int seat : {0, 3}) {
      auto* character = new client::cPLAYER(0, 4 + seat, 5, 0, 0, "P");
      character->Seat = seat;
      world.SeatPlayers[static_cast<size_t>(seat)] = character;
    }
    god_ = new client::cNPC(0, 0, 0, 0, 4 * kGod, "God");
    god_->SetLayer(board_.task()->NewLayer());
    world.GodActors[kGod] = god_;
  }
  ~FloatingTextsTest() override { client::ForgetFloatingTexts(); }

  client::cPLAYER& character(int seat) { return *board_.world().SeatPlayers[static_cast<size_t>(seat)]; }
  // Where a layer stands on the map: its place plus the view's origin.
  int32_t MapX(const engine::cLAYER* layer) { return layer->X + board_.world().ViewLeft(); }
  int32_t MapY(const engine::cLAYER* layer) { return layer->Y + board_.world().ViewTop(); }
  bool IsLast(const engine::cLAYER* layer) { return board_.task()->LastLayer == layer; }

  static constexpr int kGod = 6;
  platform::VirtualClock clock_{200000};
  client::test::cBoardObjects board_;
  client::cNPC* god_ = nullptr;
};

// A number over a character: "%d" of the value in front of every layer, 73 right of and 20 above the
// character, following it as it fades by 2 a frame from 252 to 112 over 70 frames; gone at the 71st.
TEST_F(FloatingTextsTest, ANumberOverACharacterFollowsAndFadesForSeventyFrames) {
  cFloatingNumber* number = cFloatingNumber::Make(-35, 3, 0);
  ASSERT_NE(number, nullptr);
  ASSERT_NE(number->Layer, nullptr);
  EXPECT_EQ(number->Layer->Kind, engine::kLayerText);
  EXPECT_STREQ(static_cast<const char*>(number->Layer->Content), "-35");
  EXPECT_TRUE(IsLast(number->Layer));
  EXPECT_FALSE(number->Layer->State & engine::kLayerHidden);
  EXPECT_EQ(number->Layer->Effect.Level, 252);
  ASSERT_NE(number->Layer->NormalStyle, nullptr);
  EXPECT_EQ(number->Layer->NormalStyle->CellWidth, 20);
  EXPECT_EQ(number->Layer->NormalStyle->StyleCode, 38);
  EXPECT_EQ(number->Layer->NormalStyle->Color2, 0xFF00FF);
  EXPECT_EQ(MapX(number->Layer), character(3).PixelX + 73);
  EXPECT_EQ(MapY(number->Layer), character(3).PixelY - 20);
  for (int frame = 1; frame <= cFloatingNumber::kFrames; ++frame) {
    character(3).PixelX += 2;
    client::TickFloatingNumbers();
    ASSERT_EQ(client::FloatingNumbers().Count(), 1u) << frame;
    EXPECT_EQ(number->Layer->Effect.Level, 252 - 2 * frame);
    EXPECT_EQ(MapX(number->Layer), character(3).PixelX + 73);
  }
  EXPECT_EQ(number->Layer->Effect.Level, 112);
  engine::cLAYER* layer = number->Layer;
  const int before = board_.Position(layer);
  EXPECT_GE(before, 0);
  client::TickFloatingNumbers();
  EXPECT_EQ(client::FloatingNumbers().Count(), 0u);
  EXPECT_EQ(board_.Layers().size(), static_cast<size_t>(before));  // its layer went with it
}

// Over a god actor the number leans by the actor's facing; it goes at the first frame its actor has no
// holder (or one of 20 or more).
TEST_F(FloatingTextsTest, ANumberOverAGodLeansByFacingAndGoesWithTheHolder) {
  const struct {
    uint32_t facing;
    int32_t dx, dy;
  } cases[] = {{0, -42, 30}, {1, -42, -15}, {2, 42, -15}, {3, 42, 30}};
  for (const auto& c : cases) {
    god_->Show(1, 6, 6, c.facing);
    god_->Holder = 0;
    cFloatingNumber* number = cFloatingNumber::Make(7, kGod, 1);
    ASSERT_NE(number, nullptr) << c.facing;
    EXPECT_EQ(number->Layer->NormalStyle->Color2, 0xFF0000);
    EXPECT_EQ(MapX(number->Layer), god_->PixelX + 73 + c.dx) << c.facing;
    EXPECT_EQ(MapY(number->Layer), god_->PixelY - 20 + c.dy) << c.facing;
    client::TickFloatingNumbers();
    EXPECT_EQ(client::FloatingNumbers().Count(), 1u);
    god_->Holder = c.facing == 3 ? 20 : -1;
    client::TickFloatingNumbers();
    EXPECT_EQ(client::FloatingNumbers().Count(), 0u) << c.facing;
  }
}

// Nothing is made without the board task, for a seat without a character, a seat from 12, a god row past
// the actors or a god actor that is not shown.
TEST_F(FloatingTextsTest, NoTextWithoutItsTarget) {
  const size_t layers = board_.Layers().size();
  const struct {
    int32_t index;
    int overGod;
  } numbers[] = {{1, 0}, {12, 0}, {-1, 0}, {kGod, 1}, {10, 1}, {-1, 1}};
  for (const auto& n : numbers) EXPECT_EQ(cFloatingNumber::Make(5, n.index, n.overGod), nullptr) << n.index;
  for (int32_t seat : {1, 12, -1, 100}) EXPECT_EQ(cMoneyFloat::Make(100, 0, seat), nullptr) << seat;
  client::gBoardTask = nullptr;
  EXPECT_EQ(cFloatingNumber::Make(5, 0, 0), nullptr);
  EXPECT_EQ(cMoneyFloat::Make(100, 0, 0), nullptr);
  client::gBoardTask = board_.task();
  EXPECT_EQ(client::FloatingNumbers().Count(), 0u);
  EXPECT_EQ(client::MoneyFloats().Count(), 0u);
  EXPECT_EQ(board_.Layers().size(), layers);
}

// The money text's x offset by the amount's magnitude (45, not 50, below a million), 10 less for a loss.
TEST(MoneyFloat, OffsetByMagnitude) {
  const struct {
    int64_t amount;
    int32_t dx;
  } cases[] = {{0, 75},         {9, 75},           {-9, 65},         {10, 70},
               {999, 65},       {1000, 60},        {99999, 55},      {100000, 45},
               {-250000, 35},   {999999, 45},      {1000000, 40},    {99999999, 35},
               {100000000, 30}, {-1000000000, 20}, {5000000000, 30}, {INT64_MIN, 20}};
  for (const auto& c : cases) EXPECT_EQ(cMoneyFloat::OffsetX(c.amount), c.dx) << c.amount;
}

// A loss sinks and a gain rises one pixel a frame for 40 frames over its character, fading by 3 from 255 to
// 135; the amount comes as two words of a signed 64-bit value.
TEST_F(FloatingTextsTest, MoneyTextsRiseOrSinkForFortyFrames) {
  const struct {
    uint32_t low;
    int32_t high;
    const char* text;
    int32_t dx;
    int32_t way;
    int32_t colour;
  } cases[] = {{static_cast<uint32_t>(-250000), -1, "-250000", 35, 1, 0x265800},
               {705032704, 1, "5000000000", 30, -1, 0x0000FF},
               {0, 0, "0", 75, -1, 0x0000FF}};
  for (const auto& c : cases) {
    cMoneyFloat* money = cMoneyFloat::Make(c.low, c.high, 0);
    ASSERT_NE(money, nullptr) << c.text;
    EXPECT_EQ(money->Text, c.text);
    EXPECT_STREQ(static_cast<const char*>(money->Layer->Content), c.text);
    EXPECT_EQ(money->Layer->NormalStyle->Color2, c.colour) << c.text;
    EXPECT_EQ(money->Layer->Effect.Level, 255);
    EXPECT_TRUE(IsLast(money->Layer));
    EXPECT_EQ(MapX(money->Layer), character(0).PixelX + c.dx) << c.text;
    EXPECT_EQ(MapY(money->Layer), character(0).PixelY);
    for (int frame = 1; frame <= cMoneyFloat::kTravel; ++frame) {
      client::TickMoneyFloats();
      ASSERT_EQ(client::MoneyFloats().Count(), 1u) << c.text << " " << frame;
      EXPECT_EQ(MapY(money->Layer), character(0).PixelY + c.way * frame);
    }
    EXPECT_EQ(money->Layer->Effect.Level, 135);
    client::TickMoneyFloats();
    EXPECT_EQ(client::MoneyFloats().Count(), 0u) << c.text;
  }
}

// A text whose character left the game goes at its next frame; the board's close forgets every text.
TEST_F(FloatingTextsTest, TextsOfAGoneCharacterGoAndTheBoardForgetsTheRest) {
  ASSERT_NE(cFloatingNumber::Make(1, 3, 0), nullptr);
  ASSERT_NE(cMoneyFloat::Make(1, 0, 3), nullptr);
  ASSERT_NE(cMoneyFloat::Make(2, 0, 0), nullptr);
  delete &character(3);
  client::TickFloatingNumbers();
  client::TickMoneyFloats();
  EXPECT_EQ(client::FloatingNumbers().Count(), 0u);
  ASSERT_EQ(client::MoneyFloats().Count(), 1u);
  EXPECT_EQ(client::MoneyFloats().Head()->Seat, 0);
  client::ForgetFloatingTexts();
  EXPECT_EQ(client::MoneyFloats().Count(), 0u);
}

// A fined lot blinks its owner mark from the next flash step until 1500 ms of game time have passed; a
// scroll meanwhile moves it and keeps it blinking.
TEST_F(FloatingTextsTest, AFinedLotFlashesForFifteenHundredMilliseconds) {
  board_.world().Seats[2].Team = 1;
  cBUILDIN* lot = board_.PlaceLot(6, 8, 3, 0, 2);
  cBUILDIN* other = board_.PlaceLot(8, 8, 3, 0, 2);
  lot->StartFlash();
  EXPECT_EQ(lot->FlashState, cBUILDIN::kFlashStarting);
  EXPECT_EQ(lot->BuildingLayer->Kind, engine::kLayerButton);
  client::TickLotFlashes();
  EXPECT_EQ(lot->FlashState, cBUILDIN::kFlashRunning);
  EXPECT_EQ(lot->BuildingLayer->Kind, engine::kLayerCycle);
  EXPECT_EQ(other->BuildingLayer->Kind, engine::kLayerButton);
  clock_.Advance(1000);
  board_.world().ViewX += 80;
  client::PlaceLotSprites();
  EXPECT_EQ(MapX(lot->BuildingLayer), lot->PixelX);
  EXPECT_EQ(lot->BuildingLayer->Kind, engine::kLayerCycle);
  clock_.Advance(499);
  client::TickLotFlashes();
  EXPECT_EQ(lot->BuildingLayer->Kind, engine::kLayerCycle);
  clock_.Advance(1);
  client::TickLotFlashes();
  EXPECT_EQ(lot->FlashState, cBUILDIN::kFlashIdle);
  EXPECT_EQ(lot->Highlight, cBUILDIN::kHighlightNone);
  EXPECT_EQ(lot->BuildingLayer->Kind, engine::kLayerButton);
  EXPECT_EQ(lot->BuildingLayer->Content, lot->OwnerFrame());
}

// Special items follow the view, hidden ones too; those of kinds 0-3 are shown and hidden by their number.
TEST_F(FloatingTextsTest, SpecialItemsFollowTheViewAndShowByNumber) {
  client::cGameWorld& world = board_.world();
  const struct {
    uint32_t kind;
    uint32_t number;
    bool layer;
  } made[] = {{0, 7, true}, {3, 7, true}, {2, 8, true}, {9, 7, true}, {1, 7, false}};
  std::vector<client::cSPEITEM*> items;
  for (const auto& m : made) {
    auto* item =
        new client::cSPEITEM(0, 3 + static_cast<int32_t>(items.size()), 4, m.number << 4, m.kind, "S");
    if (m.layer) item->PlaceLayer(board_.task()->NewLayer());
    items.push_back(item);
  }
  items[2]->SetVisible(0);
  world.ViewX = 400;
  world.ViewY = 205;
  client::PlaceSpecialItemSprites();
  for (client::cSPEITEM* item : items) {
    if (!item->Layer) continue;
    EXPECT_EQ(item->Layer->X, item->PixelX - 400);
    EXPECT_EQ(item->Layer->Y, item->PixelY - 205);
  }
  client::ShowSpecialItemsOfId(7, 0);
  EXPECT_EQ(items[0]->Visible, 0u);
  EXPECT_EQ(items[1]->Visible, 0u);
  EXPECT_TRUE(items[1]->Layer->State & engine::kLayerHidden);
  EXPECT_EQ(items[2]->Visible, 0u);  // another number
  EXPECT_EQ(items[3]->Visible, 1u);  // kind 9 is not shown by number
  EXPECT_EQ(items[4]->Visible, 0u);
  client::ShowSpecialItemsOfId(8, 1);
  EXPECT_EQ(items[2]->Visible, 1u);
  EXPECT_FALSE(items[2]->Layer->State & engine::kLayerHidden);
  EXPECT_EQ(items[0]->Visible, 0u);
}

}  // namespace
