// The drawing order of the board's objects on the sample board: lots, an item, an NPC and a player drawn by
// the board task into a page, a region of it compared with its golden image through ImageMagick; and the
// special items on their cells before and after the view scrolls.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/board/board_sprites.h"
#include "client/board/board_view.h"
#include "client/board/floating_texts.h"
#include "client/board/lot.h"
#include "client/board/special_item.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/map/map_objects.h"
#include "client/map/theme_banks.h"
#include "client/net/receive_entries.h"
#include "client/play/board_task.h"
#include "client/players/board_event_lists.h"
#include "client/players/player.h"
#include "client/tests/golden_image_fixture.h"
#include "client/tests/sample_board.h"
#include "client_fixture.h"
#include "engine/banks/bank_read.h"
#include "engine/display/font.h"
#include "engine/display/page.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/protocol/game_records.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/placed_objects.h"
#include "platform/clock.h"
#include "testing/golden_image.h"

namespace {

namespace fs = std::filesystem;
using client::test::ExpectGolden;

constexpr int32_t kRegionWidth = 400;
constexpr int32_t kRegionHeight = 300;

bool LotAt(const client::cZANDMAP& map, int32_t x, int32_t y) {
  const client::cMapObject* object = map.ObjectAt(x, y);
  return object && object->Kind() == mapdoc::kKindBuildin;
}

// A free cell of the map with a lot behind it at (x, y-2) and one in front at (x, y+2), the first in rows.
bool FindCellBetweenLots(const client::cZANDMAP& map, int32_t* cellX, int32_t* cellY) {
  for (int32_t y = 2; y + 2 < map.Grid.height; ++y) {
    for (int32_t x = 1; x + 1 < map.Grid.width; ++x) {
      if (!map.Grid.Contains(x, y) || map.ObjectAt(x, y)) continue;
      if (LotAt(map, x, y - 2) && LotAt(map, x, y + 2)) {
        *cellX = x;
        *cellY = y;
        return true;
      }
    }
  }
  return false;
}

// The board task over a page of the view's size and the sample board; the globals set back afterwards.
class BoardOrderGoldenTest : public client::test::cClientTest {
 protected:
  BoardOrderGoldenTest()
      : page_(engine::cPAGE::CreateOffscreen(client::kBoardViewWidth, client::kBoardViewHeight,
                                             engine::PT_RGB_565, nullptr)),
        list_(std::make_unique<engine::cTASKLIST>(engine::kListNoTimer, page_.get())),
        board_("board_order_golden", 0),
        npcBank_((kManData / "NPCAnim.qrx").c_str()),
        eventBank_((kManData / "EventAnim.qrx").c_str()) {
    client::ResetShellState();
    client::gNpcAnimBank = &npcBank_;
    client::gEventAnimBank = &eventBank_;
    task_ = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    client::gBoardTask = task_;
  }
  ~BoardOrderGoldenTest() override {
    board_.world().Reset();  // the objects' layers go before the task list
    client::gBoardTask = nullptr;
    client::gNpcAnimBank = nullptr;
    client::gEventAnimBank = nullptr;
    client::ResetShellState();
  }

  inline static const fs::path kManData = fs::path(ZANDOR_BINARY_DIR) / "data" / "PicData" / "ManData";
  platform::VirtualClock clock_{100000};
  std::unique_ptr<engine::cPAGE> page_;
  std::unique_ptr<engine::cTASKLIST> list_;
  client::test::cSampleBoard board_;
  engine::cBANKREAD npcBank_;
  engine::cBANKREAD eventBank_;
  engine::cTASK* task_ = nullptr;
};

TEST_F(BoardOrderGoldenTest, LotsItemsNpcsAndPlayersDrawInTheirOrder) {
  ASSERT_NE(page_, nullptr);
  ASSERT_TRUE(board_.Loaded());
  client::cGameWorld& world = board_.world();
  int32_t x = 0, y = 0;
  ASSERT_TRUE(FindCellBetweenLots(*world.Map, &x, &y));
  // The view puts the cell's centre at the page's.
  const int32_t centreX = mapdoc::CellPictureX(x) + mapdoc::kCellStepX;
  const int32_t centreY = mapdoc::CellPictureY(y) + mapdoc::kCellStepY;
  world.ViewX = centreX - client::kBoardViewWidth / 2;
  world.ViewY = centreY - client::kBoardViewHeight / 2;
  for (client::cBUILDIN* lot = world.Lots.List.Head(); lot; lot = lot->Next()) {
    lot->SetLayer(task_->NewLayer());
    lot->SetLevel(4);
    lot->PlaceLayer();
  }
  // Work on the lot behind the cell, drawn over its building.
  const auto* behind = static_cast<const client::cBUILDIN*>(world.Map->ObjectAt(x, y - 2));
  auto* work = new client::cITEM(0, 0, 0, 0, 0, nullptr, 0);
  ASSERT_TRUE(
      work->Start(x, y - 2, client::cITEM::kConstruction, -1, behind->ObjectIndex, world.Now() + 1000, 1));
  // A placed item on the cell between the two lots, an NPC on the cell before it.
  auto* placed = new client::cITEM(0, 0, 0, 0, 0, nullptr, 0);
  ASSERT_TRUE(placed->Start(x, y, client::cITEM::kPlaced, -1, 0, world.Now(), 0));
  auto* npc = new client::cNPC(0, 0, 0, 0, 8, "God");
  npc->SetLayer(task_->NewLayer());
  npc->Show(1, x - 1, y - 1, 1);
  // Two players with time bombs: facing up-right the bomb is drawn over the player, facing down-right
  // behind it.
  const struct { int32_t dx, dy, facing, pictureBase; } seats[] = {{1, 1, 0, 0}, {-1, 1, 1, 4}};
  for (int seat = 0; seat < 2; ++seat) {
    const auto& s = seats[seat];
    auto* player = new client::cPLAYER(0, x + s.dx, y + s.dy, 0, s.pictureBase, "P");
    player->Seat = seat;
    player->Block.Follower = -1;
    world.SeatPlayers[static_cast<size_t>(seat)] = player;
    player->SetupSprites();
    ASSERT_NE(player->Body, nullptr);
    player->SetFacing(s.facing);
    player->Body->X = player->PixelX - world.ViewX;  // at its pixel position less the view's origin
    player->Body->Y = player->PixelY - world.ViewY;
    client::OrderAgainstLots(player->Body, player->CellX, player->CellY);
    auto* bomb = new client::cITEM(0, 0, 0, 0, 0, nullptr, 0);
    ASSERT_TRUE(bomb->Start(player->CellX, player->CellY, client::cITEM::kTimeBomb, seat,
                            static_cast<uint32_t>(s.facing), world.Now(), 0));
    bomb->AttachToPlayer(player, world.Now() + 5000, 0, 0);
  }

  list_->DrawPass();
  page_->RenderSpans(true, false);
  const int32_t left = (client::kBoardViewWidth - kRegionWidth) / 2;
  const int32_t top = (client::kBoardViewHeight - kRegionHeight) / 2;
  ExpectGolden(*page_, left, top, kRegionWidth, kRegionHeight, "board_order_golden");
}

// The board task over a page of the view's size with the sample board made on it as a game makes it (no
// characters); the globals set back afterwards.
class BoardScrollGoldenTest : public client::test::cClientTest {
 protected:
  BoardScrollGoldenTest()
      : page_(engine::cPAGE::CreateOffscreen(client::kBoardViewWidth, client::kBoardViewHeight,
                                             engine::PT_RGB_565, nullptr)),
        list_(std::make_unique<engine::cTASKLIST>(engine::kListNoTimer, page_.get())),
        board_("board_scroll_golden", 0, true) {}
  ~BoardScrollGoldenTest() override { client::ResetShellState(); }

  void Draw() {
    list_->DrawPass();
    page_->RenderSpans(true, false);
  }

  platform::VirtualClock clock_{100000};
  std::unique_ptr<engine::cPAGE> page_;
  std::unique_ptr<engine::cTASKLIST> list_;
  client::test::cSampleBoard board_;
};

// Special items (treasure boxes here) stand on their cells beside the lots before and after the view
// scrolls: each follows the view as the board picture and the lots do.
TEST_F(BoardScrollGoldenTest, SpecialItemsStayOnTheirCellsWhenTheViewScrolls) {
  ASSERT_NE(page_, nullptr);
  ASSERT_TRUE(board_.Loaded());
  ASSERT_NE(client::gBoardTask, nullptr);
  client::cGameWorld& world = board_.world();
  const client::cZANDMAP& map = *world.Map;
  // The view over the middle of the lots, so that it can scroll three cell steps right and down.
  constexpr int32_t kScrollX = 3 * mapdoc::kCellStepX;
  constexpr int32_t kScrollY = 3 * mapdoc::kCellStepY;
  const client::cBUILDIN* middle = world.Lots.List.Head();
  for (uint32_t k = 0; middle && k < world.Lots.List.Count() / 2; ++k) middle = middle->Next();
  ASSERT_NE(middle, nullptr);
  const int32_t widest = map.Grid.width * mapdoc::kCellStepX - mapdoc::kCellStepX - client::kBoardViewWidth;
  const int32_t tallest =
      map.Grid.height * mapdoc::kCellStepY - mapdoc::kCellStepY - client::kBoardViewHeight;
  world.ViewX = std::clamp(middle->PixelX - client::kBoardViewWidth / 2, 0, widest - kScrollX);
  world.ViewY = std::clamp(middle->PixelY - client::kBoardViewHeight / 2, 0, tallest - kScrollY);
  client::ScrollBoardView(world.ViewLeft(), world.ViewTop());
  // A box on a free cell beside each lot that stays in sight after the scroll, numbered in turn.
  std::vector<client::cSPEITEM*> boxes;
  for (const client::cBUILDIN* lot = world.Lots.List.Head(); lot; lot = lot->Next()) {
    const int32_t inViewX = lot->PixelX - world.ViewLeft() - kScrollX;
    const int32_t inViewY = lot->PixelY - world.ViewTop() - kScrollY;
    if (inViewX < 0 || inViewX > client::kBoardViewWidth - kScrollX - 160 || inViewY < 0 ||
        inViewY > client::kBoardViewHeight - kScrollY - 100)
      continue;
    for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{-1, 1}, std::pair{1, -1}, std::pair{-1, -1}}) {
      const int32_t x = lot->X + dx, y = lot->Y + dy;
      if (!map.Grid.Contains(x, y) || map.ObjectAt(x, y)) continue;
      auto* box =
          new client::cSPEITEM(map.Grid.CellIndex(x, y), x, y, static_cast<uint32_t>(boxes.size()) << 4,
                               mapdoc::kSpeItemTreasureBox, "Box");
      box->Picture.Take(client::WorldThemeBank(client::kThemeBankSpecialItems), mapdoc::kSpeItemTreasureBox);
      box->PlaceLayer(client::gBoardTask->NewLayer());
      boxes.push_back(box);
      break;
    }
  }
  ASSERT_GE(boxes.size(), 2u);
  Draw();
  ExpectGolden(*page_, 0, 0, client::kBoardViewWidth, client::kBoardViewHeight,
               "special_items_before_scroll");

  // Three cell steps to the right and down: the board, the lots and the boxes all move by the same pixels.
  world.ViewX += kScrollX;
  world.ViewY += kScrollY;
  client::ScrollBoardView(world.ViewLeft(), world.ViewTop());
  for (const client::cSPEITEM* box : boxes) {
    EXPECT_EQ(box->Layer->X, box->PixelX - world.ViewLeft());
    EXPECT_EQ(box->Layer->Y, box->PixelY - world.ViewTop());
  }
  Draw();
  ExpectGolden(*page_, 0, 0, client::kBoardViewWidth, client::kBoardViewHeight, "special_items_after_scroll");
}

// The board as a game makes it with two characters beside a lot of seat 1 in the middle of the view; the
// view's region around the lot is what the captures keep.
class BoardEventsGoldenTest : public client::test::cClientTest {
 protected:
  BoardEventsGoldenTest()
      : page_(engine::cPAGE::CreateOffscreen(client::kBoardViewWidth, client::kBoardViewHeight,
                                             engine::PT_RGB_565, nullptr)),
        list_(std::make_unique<engine::cTASKLIST>(engine::kListNoTimer, page_.get())),
        font_(std::make_unique<engine::cFONT>(nullptr, nullptr)),
        npcBank_((kManData / "NPCAnim.qrx").c_str()),
        eventBank_((kManData / "EventAnim.qrx").c_str()) {
    // The texts' font and the gods' pictures before the board makes its god actors.
    engine::gDefaultFont = font_.get();
    client::gNpcAnimBank = &npcBank_;
    client::gEventAnimBank = &eventBank_;
    board_ = std::make_unique<client::test::cSampleBoard>("board_events_golden", 2, true);
  }
  ~BoardEventsGoldenTest() override {
    client::ForgetFloatingTexts();
    board_.reset();
    client::gNpcAnimBank = nullptr;
    client::gEventAnimBank = nullptr;
    engine::gDefaultFont = nullptr;
    client::ResetShellState();
  }

  // A lot of seat 1 at level 5 with a free cell beside it for each character; the view centred on it.
  bool SetUpLot() {
    client::cGameWorld& world = board_->world();
    const client::cZANDMAP& map = *world.Map;
    for (client::cBUILDIN* lot = world.Lots.List.Head(); lot; lot = lot->Next()) {
      std::vector<std::pair<int32_t, int32_t>> free;
      for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{-1, 1}, std::pair{1, -1}, std::pair{-1, -1}}) {
        const int32_t x = lot->X + dx, y = lot->Y + dy;
        if (map.Grid.Contains(x, y) && !map.ObjectAt(x, y)) free.emplace_back(x, y);
      }
      if (free.size() < 2 || lot->X < 6 || lot->Y < 10 || !lot->BuildingLayer) continue;
      lot_ = lot;
      lot_->SetOwnerFrame(1);
      lot_->SetLevel(5);
      lot_->FineBase = 10000;
      world.PriceIndex = 1;
      world.ViewX = lot->PixelX + mapdoc::kCellStepX - client::kBoardViewWidth / 2;
      world.ViewY = lot->PixelY + mapdoc::kCellStepY - client::kBoardViewHeight / 2;
      world.FreeScrollX = world.FreeScrollY = 0;
      client::ScrollBoardView(world.ViewLeft(), world.ViewTop());
      for (int seat = 0; seat < 2; ++seat) {
        client::cPLAYER& character = *world.SeatPlayers[static_cast<size_t>(seat)];
        const auto [x, y] = free[static_cast<size_t>(seat)];
        character.LeaveCell();
        character.SnapTo(mapdoc::CellPictureX(x), mapdoc::CellPictureY(y));
        character.EnterCell();
        character.Block.Cash = 1000000;
        character.PlaceSprites();
        // The local body too, where the camera would put it with the view here.
        character.Body->X = character.PixelX - world.ViewLeft();
        character.Body->Y = character.PixelY - world.ViewTop();
        character.OrderAgainstLots();
      }
      return true;
    }
    return false;
  }
  void Draw() {
    list_->DrawPass();
    page_->RenderSpans(true, false);
  }
  void Capture(const std::string& name) {
    Draw();
    ExpectGolden(*page_, (client::kBoardViewWidth - kRegionWidth) / 2,
                 (client::kBoardViewHeight - kRegionHeight) / 2, kRegionWidth, kRegionHeight, name);
  }

  inline static const fs::path kManData = fs::path(ZANDOR_BINARY_DIR) / "data" / "PicData" / "ManData";
  platform::VirtualClock clock_{100000};
  std::unique_ptr<engine::cPAGE> page_;
  std::unique_ptr<engine::cTASKLIST> list_;
  std::unique_ptr<engine::cFONT> font_;
  engine::cBANKREAD npcBank_;
  engine::cBANKREAD eventBank_;
  std::unique_ptr<client::test::cSampleBoard> board_;
  client::cBUILDIN* lot_ = nullptr;
};

// Seat 0 pays seat 1's level-5 house a fine of 5 x 5 x 10,000: "-250000" sinks over the payer, "250000" rises
// over the owner, and the lot's owner mark blinks from the next frame.
TEST_F(BoardEventsGoldenTest, AFineShowsItsMoneyTextsAndTheLotFlash) {
  ASSERT_NE(page_, nullptr);
  ASSERT_TRUE(board_->Loaded());
  ASSERT_TRUE(SetUpLot());
  client::cGameWorld& world = board_->world();
  const localserver::sBoardOrder15 fine{1, 250000, static_cast<int32_t>(lot_->ObjectIndex), 0, 0, 25};
  client::OnWorldMessage(localserver::sBoardOrder15::kKind, &fine);
  world.SeatPlayers[0]->ExecuteEvents();
  EXPECT_EQ(world.SeatPlayers[0]->Block.Cash, 1000000 - 250000);
  std::vector<std::string> texts;
  for (const client::cMoneyFloat* money = client::MoneyFloats().Head(); money; money = money->Next())
    texts.push_back(money->Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"250000", "-250000"}));
  client::TickLotFlashes();
  EXPECT_EQ(lot_->FlashState, client::cBUILDIN::kFlashRunning);
  // Ten frames on: the texts have moved ten pixels.
  for (int frame = 0; frame < 10; ++frame) {
    clock_.Advance(33);
    client::TickMoneyFloats();
  }
  Capture("fine_with_money_texts");
}

// The wealth god attaches to seat 0, which then walks half a cell: the god walks along with it, drawn in
// front of it.
TEST_F(BoardEventsGoldenTest, AGodWalksWithItsCharacter) {
  ASSERT_NE(page_, nullptr);
  ASSERT_TRUE(board_->Loaded());
  ASSERT_TRUE(SetUpLot());
  client::cGameWorld& world = board_->world();
  client::cPLAYER& walker = *world.SeatPlayers[0];
  const localserver::sBoardOrder20 attach{0, 0, localserver::kGodWealth, walker.Block.Cash, 0, 0, 16, 0};
  client::OnWorldMessage(localserver::sBoardOrder20::kKind, &attach);
  walker.ExecuteEvents();
  client::cNPC& god = *world.GodActors[localserver::kGodWealth];
  ASSERT_EQ(god.Holder, 0);
  walker.SetFacing(0);
  walker.WalkCounter = 1;
  walker.SetPose(client::cPLAYER::kWalkingPose);
  EXPECT_EQ(god.Moving, 1);
  walker.SnapTo(walker.PixelX + mapdoc::kCellStepX / 2, walker.PixelY - mapdoc::kCellStepY / 2);
  walker.PlaceSprites();
  walker.Body->X = walker.PixelX - world.ViewLeft();
  walker.Body->Y = walker.PixelY - world.ViewTop();
  client::GodEventTick();
  EXPECT_EQ(god.PixelX, walker.PixelX);
  EXPECT_EQ(god.PixelY, walker.PixelY);
  Capture("god_walking_with_character");
}

}  // namespace
