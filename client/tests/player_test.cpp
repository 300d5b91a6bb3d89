// The client player: the character bank a picture base chooses (with the fallback to bank 19), its picture
// lists and sprites, name tag, marks and time-left text, the record it reads, and what
// leaving play and losing everything do to auctions, bids, kick votes and the lottery pool.
#include "client/players/player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/board/board_npc.h"
#include "client/core/shell_state.h"
#include "client/players/character_banks.h"
#include "client/players/player_hooks.h"
#include "client/tests/client_fixture.h"
#include "client/tests/world_swap_fixture.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/world/rule_tables.h"
#include "platform/clock.h"
#include "platform/path_map.h"
#include "testing/sample_world.h"

namespace {

using client::cPLAYER;
namespace fs = std::filesystem;

// Each test gets a fresh shell state and a world with its static tables loaded. The destructor
// clears the hooks and gBoardTask before list_ frees the tasks, so no global is left pointing into
// a freed list.
class PlayerTest : public client::test::cClientTest {
 protected:
  // The virtual clock starts at 500000 and the world's ClockBase is set to 400000. The tests take
  // their times from world_.Now(), not from these numbers.
  PlayerTest() : clock_(500000), folder_("player_test") {
    client::ResetShellState();
    world_.LoadStaticTables();
    world_.ClockBase = 400000;
  }
  // world_ is reset first, while the task list that board layers may live in still exists. Shell
  // state is reset last, as in the constructor.
  ~PlayerTest() override {
    world_.Reset();
    client::gPlayerHooks = {};
    client::gBoardTask = nullptr;
    list_.reset();
    client::ResetShellState();
  }
  // The texts of the popup notes open, oldest first.
  std::vector<std::string> Notes() const {
    std::vector<std::string> texts;
    // Walks from BackTask toward the front and skips every task that is not a popup note. list_
    // must have been created before this is called.
    for (engine::cTASK* task = list_->BackTask; task; task = task->TowardFront) {
      if (client::cPopupNote* note = client::PopupNoteOf(task)) texts.push_back(note->Text);
    }
    return texts;
  }
  // Every character bank (all of them in the expansion edition), from the build's sample world.
  void WriteBanks(bool) { testing_support::CopySampleWorld(".", {"PicData/ManData"}, true); }
  // Makes a task list with no timer and a first task that stands as gBoardTask. Call it before
  // SetupSprites or SetupNameTag.
  void OpenBoard() {
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
    client::gBoardTask = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  // A player on seat `seat`, in the world's seat table.
  cPLAYER* Seated(int seat, int32_t pictureBase = 0) {
    // Places the player at cell (10, 20) with the name "Seat", so name tags and notes in later
    // tests begin with "Seat".
    auto* player = new cPLAYER(0, 10, 20, 0, pictureBase, "Seat");
    player->Seat = seat;
    player->Block.Condition = -1;  // as the seat templates give it
    // seat indexes SeatPlayers directly, so it must lie within the table.
    world_.SeatPlayers[static_cast<size_t>(seat)] = player;
    return player;
  }

  platform::VirtualClock clock_;
  client::test::cScratchFolder folder_;
  // worldSwap_ is declared before world_ because members are built in declaration order. world_
  // binds to the world that worldSwap_ provides, so swapping the two lines would bind to an object
  // not yet built.
  client::test::cWorldSwap worldSwap_;
  client::cGameWorld& world_ = worldSwap_.world();
  std::unique_ptr<engine::cTASKLIST> list_;
};

// Each character its own bank; without the expansion edition a character of 13 or more takes bank 19 though
// its own bank is there; no character at all the fallback.
TEST_F(PlayerTest, PictureBaseChoosesTheCharacterBank) {
  WriteBanks(true);
  struct Case {
    int32_t pictureBase;
    int32_t expansion;
    const char* bank;
  };
  // The expected banks fit bank = pictureBase / 4 + 1 with truncating division. For example, 47
  // gives 11 + 1 = 12, and -1 gives 0 + 1 = bank 1. -4 gives bank 0, which is out of range, so it
  // falls back. 48 gives bank 13, which takes 19 without the expansion but stays 13 with it. The
  // INT32 limits check that the division does not overflow into a valid bank.
  const Case cases[] = {
      {0, 0, "Man01"},  {44, 0, "Man12"},   {47, 0, "Man12"},        {48, 0, "Man19"},
      {50, 0, "Man19"}, {50, 1, "Man13"},   {68, 1, "Man18"},        {68, 0, "Man19"},
      {72, 1, "Man19"}, {-4, 1, "Man19"},   {-1, 1, "Man01"},        {4000, 1, "Man19"},
      {4000, 0, "Man19"}, {INT32_MIN, 1, "Man19"}, {INT32_MAX, 1, "Man19"},
  };
  for (const Case& c : cases) {
    world_.Expansion = c.expansion;
    cPLAYER player(0, 2, 2, 0, c.pictureBase, "P");
    // BankPath returns a backslash path relative to "."; the streamed message names the failing
    // case.
    EXPECT_EQ(player.BankPath(), std::string(".\\PicData\\ManData\\") + c.bank + "Anim.QRX")
        << c.pictureBase << " expansion " << c.expansion;
  }
}

TEST_F(PlayerTest, MissingBankFallsBackAlsoForASecondPlayerOfTheCharacter) {
  WriteBanks(false);
  // Bank 5 is the one that picture bases 16 and 17 both map to (16 / 4 + 1 = 5). Its path is
  // turned into slashes so the filesystem can remove it.
  fs::remove(platform::ToSlashes(client::CharacterBankPath(5)));
  world_.Expansion = 0;
  cPLAYER first(0, 2, 2, 0, 16, "A");
  cPLAYER second(0, 4, 4, 0, 17, "B");
  // The second player of the same character must fall back too, and must load bank 19's walk list
  // with its two frames.
  for (cPLAYER* player : {&first, &second}) {
    EXPECT_EQ(player->BankPath(), client::CharacterBankPath(19));
    auto* walk = static_cast<engine::cPICLINK*>(player->BankEntry(client::kWalkLists));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->FrameCount, 2u);
  }
}

TEST_F(PlayerTest, ListsTakeTheirFramePeriodsAndEntriesPastTheBankAreNull) {
  WriteBanks(false);
  cPLAYER player(0, 2, 2, 0, 8, "P");
  // Each pair is a bank entry and the FrameTime its list must have. The pairs cover both ends of
  // several groups of entries.
  const std::pair<uint32_t, uint32_t> periods[] = {{0, 80}, {3, 80},   {4, 100},  {15, 100}, {20, 100},
                                                   {24, 1}, {69, 150}, {73, 100}, {76, 100}};
  for (const auto& [entry, period] : periods) {
    auto* list = static_cast<engine::cPICLINK*>(player.BankEntry(entry));
    ASSERT_NE(list, nullptr) << entry;
    EXPECT_EQ(list->FrameTime, period) << entry;
  }
  // Only the upper four bits of WorkFlag are checked for the act lists.
  EXPECT_EQ(static_cast<engine::cPICLINK*>(player.BankEntry(client::kActLists))->WorkFlag & 0xF0, 0x90u);
  // kCharacterBankEntries is one past the last entry, so asking for it returns null rather than
  // reading past the bank.
  EXPECT_EQ(player.BankEntry(client::kCharacterBankEntries), nullptr);
  EXPECT_EQ(player.BankEntry(30), nullptr);  // an entry the bank leaves empty
}

TEST_F(PlayerTest, NameTagColourAndTeamNumber) {
  WriteBanks(false);
  OpenBoard();
  cPLAYER* player = Seated(0);
  player->Block.Colour = 6;
  player->Block.Team = 0;
  // SetupSprites comes before SetupNameTag, as the board needs. The tag's layer is then non-null
  // and placed at the pixel offsets checked below.
  player->SetupSprites();
  player->SetupNameTag();
  EXPECT_EQ(player->NameTagStyle.Color2, 0x007BFF);
  EXPECT_EQ(player->NameTagStyle.StyleCode, engine::kStyleSecond);
  EXPECT_EQ(player->NameTagStyle.CellWidth, 12);
  // The bracketed number is Team + 1: team 0 shows "[1]", and team 11 shows "[12]" below.
  EXPECT_STREQ(player->NameTagText, "[1]Seat");
  ASSERT_NE(player->NameTag, nullptr);
  EXPECT_STREQ(static_cast<const char*>(player->NameTag->Content), "[1]Seat");
  // The tag's layer points at the player's own NameTagStyle. Later changes to that member are seen
  // through the layer without a new setup.
  EXPECT_EQ(player->NameTag->NormalStyle, &player->NameTagStyle);
  EXPECT_EQ(player->NameTag->X, player->PixelX + 50);
  EXPECT_EQ(player->NameTag->Y, player->PixelY - 53);
  // A colour outside the table takes the last one.
  player->Block.Colour = 40;
  player->Block.Team = 11;
  player->SetupNameTag();
  EXPECT_EQ(player->NameTagStyle.Color2, 0x00E7BB);
  EXPECT_STREQ(player->NameTagText, "[12]Seat");
}

TEST_F(PlayerTest, TimeLeftText) {
  WriteBanks(false);
  cPLAYER player(0, 2, 2, 0, 0, "P");
  const struct {
    int32_t left;
    const char* text;
  } cases[] = {{999, "0 Second"}, {1000, "1 Second"},  {1999, "1 Second"},         {2000, "2 Seconds"},
               {0, "0 Second"},   {-5000, "0 Second"}, {86400000, "86400 Seconds"}};
  for (const auto& c : cases) {
    // A negative left wraps through uint32_t and back to int32_t, which gives a ConditionEnd
    // before Now().
    player.Block.ConditionEnd = static_cast<int32_t>(world_.Now() + static_cast<uint32_t>(c.left));
    player.ShowTimeLeft();
    EXPECT_STREQ(player.TimeLeftText, c.text) << c.left;
  }
}

TEST_F(PlayerTest, SpritesFollowFacingVehicleConditionAndMarks) {
  WriteBanks(false);
  OpenBoard();
  cPLAYER* other = Seated(1);
  cPLAYER* player = Seated(2);
  world_.LocalPlayer = player;
  player->SetupSprites();
  // ControlId equals Id, and Seat equals Id - kPlayerIdBase. Seat 2 thus gives Id kPlayerIdBase +
  // 2.
  EXPECT_EQ(player->ControlId, player->Id);
  EXPECT_EQ(player->Seat, player->Id - client::kPlayerIdBase);
  ASSERT_NE(player->Body, nullptr);
  // Compares against frame 0 of a list. Body content equal to a frame means a still picture;
  // content equal to the list itself means the list is played.
  auto frameOf = [player](uint32_t entry) {
    return static_cast<void*>(static_cast<engine::cPICLINK*>(player->BankEntry(entry))->Frame(0));
  };
  EXPECT_EQ(player->Body->Content, frameOf(client::kWalkLists));
  for (engine::cLAYER* mark : {player->Label, player->SecondMark, player->StateMark})
    EXPECT_TRUE(mark->State & engine::kLayerHidden);

  player->SetFacing(6);  // taken as facing 2
  EXPECT_EQ(player->Facing, 2);
  EXPECT_EQ(player->Body->Content, frameOf(client::kWalkLists + 2));
  player->SetPose('f');
  EXPECT_EQ(player->Body->Content, frameOf(client::kSecondLookLists + 2));
  // Vehicle 2 with pose 'e' chooses the car lists. Condition 0 then chooses the construction lists
  // for the same pose, ahead of the vehicle.
  player->Block.Vehicle = 2;
  player->SetPose('e');
  EXPECT_EQ(player->Body->Content, frameOf(client::kCarLists + 2));
  player->Block.Condition = 0;
  player->SetPose('e');
  EXPECT_EQ(player->Body->Content, frameOf(client::kConstructionLists + 2));
  player->SetPose('d');
  EXPECT_EQ(player->Body->Content, player->BankEntry(client::kConstructionLists + 2));
  // '{' takes act list 1 whatever the facing (here 2). An unknown pose such as 'q' leaves the body
  // as it was.
  player->SetPose('{');
  EXPECT_EQ(player->Body->Content, player->BankEntry(client::kActLists + 1));
  void* before = player->Body->Content;
  player->SetPose('q');
  EXPECT_EQ(player->Body->Content, before);

  player->SetConditionLook(9);
  EXPECT_EQ(player->Body->Content, player->BankEntry(client::kFrozenPictures + 2));
  // Condition look 7 also counts a hit and sets mark letter 'g', besides showing the coma picture
  // for the facing.
  player->SetConditionLook(7);
  EXPECT_EQ(player->HitCount, 1);
  EXPECT_EQ(player->MarkLetter, 'g');
  EXPECT_EQ(player->Body->Content, player->BankEntry(client::kComaPictures + 2));

  player->HitCount = 1;
  player->SetMark(104);
  EXPECT_STREQ(player->HitText, "1 HIT");
  player->HitCount = 3;
  player->SetMark(104);
  // The plural text carries a leading space that the singular "1 HIT" lacks. Mark 104 also shows
  // SecondMark for 1000 ms from Now().
  EXPECT_STREQ(player->HitText, " 3 HITs");
  EXPECT_FALSE(player->SecondMark->State & engine::kLayerHidden);
  EXPECT_EQ(player->MarkEnd, static_cast<int32_t>(world_.Now() + 1000));
  // Mark 105 clears the hit count and hides StateMark.
  player->SetMark(105);
  EXPECT_EQ(player->HitCount, 0);
  EXPECT_TRUE(player->StateMark->State & engine::kLayerHidden);

  // Invisible: the local player at half strength, another player hidden.
  other->SetupSprites();
  player->SetConditionLook(11);
  other->SetConditionLook(11);
  // Level 128 is half of a 0-255 strength.
  EXPECT_EQ(player->Body->Effect.Level, 128);
  EXPECT_FALSE(player->Body->State & engine::kLayerHidden);
  EXPECT_TRUE(other->Body->State & engine::kLayerHidden);
  EXPECT_TRUE(other->NameTag->State & engine::kLayerHidden);
}

TEST_F(PlayerTest, GodFollowsOnlyWhenAttached) {
  WriteBanks(false);
  cPLAYER player(0, 2, 2, 0, 0, "P");
  player.Seat = 1;
  auto* poverty = new client::cNPC(2, 0, 0, 0, 8, "Poverty");
  auto* death = new client::cNPC(4, 0, 0, 0, 16, "Death");
  world_.GodActors[2] = poverty;
  world_.GodActors[4] = death;
  for (client::cNPC* god : {poverty, death}) {
    god->Shown = 1;
    // Holder 1 matches the player's Seat, set above, which is what lets the god follow.
    god->Holder = 1;
  }
  player.Block.God = -1;
  player.WalkCounter = 3;
  player.SetPose('d');
  EXPECT_EQ(poverty->Moving, 0);
  // With God 2 and the god held by the player's seat, pose 'd' starts poverty moving and pose 'e'
  // stops it.
  player.Block.God = 2;
  player.SetPose('d');
  EXPECT_EQ(poverty->Moving, 1);
  player.SetPose('e');
  EXPECT_EQ(poverty->Moving, 0);
  poverty->Holder = 3;  // another seat's god stays as it is
  player.SetPose('d');
  EXPECT_EQ(poverty->Moving, 0);
  player.Block.God = localserver::kGodDeath;  // death does not follow again on turning
  player.SetFacing(1);
  EXPECT_EQ(death->Moving, 0);
}

TEST_F(PlayerTest, RecordRoundTripKeepsKindsOfTheTablesOnly) {
  WriteBanks(false);
  cPLAYER written(7, 12, 14, 9, 20, "Writer");
  written.Facing = 7;
  // Fills every card slot with kind 3, then puts kinds 24, 25 and -7 in the first three. After
  // reading, 24 and 3 are kept, while 25 and -7 come back as -1. Among the tools, 14 is kept and
  // 15 comes back as -1.
  std::fill(std::begin(written.Block.CardSlots), std::end(written.Block.CardSlots), 3);
  written.Block.CardSlots[0] = 24;
  written.Block.CardSlots[1] = 25;
  written.Block.CardSlots[2] = -7;
  written.Block.CardSlotsEnd = 99;
  std::fill(std::begin(written.Block.ToolSlots), std::end(written.Block.ToolSlots), -1);
  written.Block.ToolSlots[4] = 14;
  written.Block.ToolSlots[5] = 15;
  written.Block.ToolSlotsEnd = INT32_MIN;
  written.Block.Cash = 123456;
  written.CharacterRow.Word[3] = 1;
  // Mode 1 writes and mode 0 reads. Serialize(1) carries the whole record.
  ASSERT_TRUE(world_.OpenFile("record.dat", 1));
  written.Serialize(1);
  world_.CloseFile();

  cPLAYER read(0, 0, 0, 0, 0, "");
  ASSERT_TRUE(world_.OpenFile("record.dat", 0));
  read.Serialize(1);
  world_.CloseFile();
  EXPECT_STREQ(read.Name, "Writer");
  EXPECT_EQ(read.MapValue, 7);
  EXPECT_EQ(read.CellX, 12);
  EXPECT_EQ(read.CellY, 14);
  EXPECT_EQ(read.MapValue2, 9);
  EXPECT_EQ(read.PictureBase, 20);
  // Facing 7 was written and 3 comes back.
  EXPECT_EQ(read.Facing, 3);
  EXPECT_EQ(read.Block.Cash, 123456);
  EXPECT_EQ(read.CharacterRow.Word[3], 1);
  EXPECT_EQ(read.Block.CardSlots[0], 24);
  EXPECT_EQ(read.Block.CardSlots[1], -1);
  EXPECT_EQ(read.Block.CardSlots[2], -1);
  EXPECT_EQ(read.Block.CardSlots[3], 3);
  EXPECT_EQ(*read.CardSlot(14), -1);
  EXPECT_EQ(read.Block.ToolSlots[4], 14);
  EXPECT_EQ(read.Block.ToolSlots[5], -1);
  EXPECT_EQ(*read.ToolSlot(14), -1);

  // The map's list: both blocks cleared after reading.
  cPLAYER fromMap(0, 0, 0, 0, 0, "");
  ASSERT_TRUE(world_.OpenFile("record.dat", 0));
  // Serialize(0) reads the same file as a map entry. Position data is kept, and Block and
  // CharacterRow come back zeroed.
  fromMap.Serialize(0);
  world_.CloseFile();
  EXPECT_EQ(fromMap.CellX, 12);
  EXPECT_EQ(fromMap.Block.Cash, 0);
  EXPECT_EQ(fromMap.CharacterRow.Word[3], 0);
}

TEST_F(PlayerTest, LeavingPlayReturnsAuctionsRefundsBidsAndClosesVoteColumns) {
  WriteBanks(false);
  cPLAYER* bidder = Seated(0);
  cPLAYER* leaver = Seated(1);
  cPLAYER* seller = Seated(2);
  world_.Tools[4].MaxStock = 3;
  world_.Tools[4].ShopStock = 1;
  world_.Cards[7].MaxStock = 2;
  world_.Cards[7].ShopStock = 2;
  const int32_t cardsSoldBack = world_.Cards[7].UseCount;
  bidder->Block.Points = 100;
  bidder->Block.Cash = 1000;
  // Slot 0 returns one tool 4 to the shop (stock 1 becomes 2, under its maximum of 3) and gives
  // its bid of 30 back to seat 0 as points: 100 + 30 = 130. Slot 2 gives seat 0 its 500 back as
  // cash: 1000 + 500 = 1500. Slot 1's card 7 is already at its maximum stock of 2, so it stays at
  // 2 and its UseCount is unchanged.
  leaver->AuctionSlots[0] = {1, 4, 5, 10, 30, 0, 1};
  leaver->AuctionSlots[1] = {2, 7, 5, 10, 0, -1, 1};
  leaver->AuctionSlots[2] = {0, 12, 5, 100, 500, 0, 2};
  bidder->AuctionSlots[1] = {2, 3, 4, 10, 40, 1, 1};
  seller->AuctionSlots[0] = {1, 2, 4, 10, 20, 0, 2};
  // The holding must be dropped by LeavePlay, leaving HoldingsHead null.
  ASSERT_TRUE(leaver->AddStockHolding(0, 30, 100));
  localserver::sKickVote against;
  against.Target = 1;
  localserver::sKickVote other;
  other.Target = 2;
  other.Votes = {1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The vote against the leaver (seat 1) is removed. The vote against seat 2 stays, with only the
  // leaver's column emptied.
  world_.KickVotes = {against, other};

  leaver->LeavePlay();

  EXPECT_EQ(leaver->HoldingsHead, nullptr);
  for (const auto& slot : leaver->AuctionSlots) EXPECT_EQ(slot.Kind, -1);
  EXPECT_EQ(world_.Tools[4].ShopStock, 2);
  EXPECT_EQ(world_.Cards[7].ShopStock, 2);  // at its maximum already
  EXPECT_EQ(world_.Cards[7].UseCount, cardsSoldBack);
  EXPECT_EQ(bidder->Block.Points, 130);
  EXPECT_EQ(bidder->Block.Cash, 1500);
  // The leaver's bid on another auction is withdrawn and the auction he was seller of passes to its holder.
  EXPECT_EQ(bidder->AuctionSlots[1].Bidder, -1);
  EXPECT_EQ(bidder->AuctionSlots[1].Bid, 0);
  EXPECT_EQ(bidder->AuctionSlots[1].TimeLeft, 20);
  EXPECT_EQ(bidder->AuctionSlots[1].Owner, 0);
  EXPECT_EQ(seller->AuctionSlots[0].Bidder, 0);
  ASSERT_EQ(world_.KickVotes.size(), 1u);
  EXPECT_EQ(world_.KickVotes[0].Target, 2);
  // Votes are kept by seat: the leaver's is emptied, seat 2's stays its own.
  EXPECT_EQ(world_.KickVotes[0].Votes[0], 1);
  EXPECT_EQ(world_.KickVotes[0].Votes[1], 0);
  EXPECT_EQ(world_.KickVotes[0].Votes[2], 1);
}

TEST_F(PlayerTest, ABidderOutOfTheGameGetsNothingBack) {
  WriteBanks(false);
  cPLAYER* gone = Seated(0);
  cPLAYER* leaver = Seated(1);
  // A bidder no longer in the game keeps its cash as it was: the bid of 500 is not refunded.
  gone->InGame = 0;
  gone->Block.Cash = 10;
  leaver->AuctionSlots[0] = {0, 3, 5, 100, 500, 0, 1};
  leaver->LeavePlay();
  EXPECT_EQ(gone->Block.Cash, 10);
}

TEST_F(PlayerTest, RemovedAssetsFillThePoolUpToItsCap) {
  WriteBanks(false);
  // Notes go into list_; no board task is made here.
  list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
  cPLAYER* local = Seated(0);
  cPLAYER* other = Seated(3);
  world_.LocalPlayer = local;
  world_.LotteryPool = 20000;
  // Total assets: cash, deposit and stock value (no lots).
  local->Block.Cash = 5000;
  local->Block.Deposit = 4000000;
  local->StockValue = 995000;
  client::RemovePlayerAssets(local);
  // 20000 + 5000 + 4000000 + 995000 = 5020000 goes into the pool.
  EXPECT_EQ(world_.LotteryPool, 5020000u);
  EXPECT_EQ(local->InGame, 0);
  // Missing for good, off the board.
  EXPECT_EQ(local->Block.Condition, 4);
  EXPECT_EQ(local->Block.ConditionEnd, -1);
  // Condition 4 with ConditionEnd -1 and cell X 5000 puts the player off the board with no end
  // time.
  EXPECT_EQ(local->CellX, 5000);
  EXPECT_TRUE(Notes().empty());  // none for the local player

  other->Block.Cash = 2000000000;
  client::RemovePlayerAssets(other);
  // 5020000 + 2000000000 passes the cap, so the pool stops at 1000000000.
  EXPECT_EQ(world_.LotteryPool, 1000000000u);
  // Two notes for another player: bankrupt, then the land confiscated (Big5 texts after the name).
  const std::vector<std::string> notes = Notes();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0], "Seat \xA4w\xB8g\xAF}\xB2\xA3\xC5o\xA1I");
  EXPECT_EQ(notes[1],
            "Seat \xA9\xD2\xA6\xB3\xA4g\xA6"
            "a\xA5R\xA4\xBD\xA1\x43");
  list_->DeleteTask(nullptr);
}

}  // namespace
