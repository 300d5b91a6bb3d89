// The local player's card, tool and skill uses by their hot keys: the requests that need no target, byte by
// byte, and each refusal's play message; the lot beside a player and the nearest player ahead.
#include "client/play/item_uses.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/board/special_item.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/dialogs/play_ui_state.h"
#include "client/net/transports.h"
#include "client/play/play_tick.h"
#include "client/players/player.h"
#include "client/tests/local_player_fixture.h"
#include "client/ui/popup_note.h"
#include "client/ui/screen_pattern.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "mapdoc/map_cells.h"
#include "platform/key_numbers.h"

namespace client::test {
namespace {

using mapdoc::sMapDataCell;
using mapdoc::sMapSymCell;

// The local player's seat; the request checks below expect it at byte 6 or 7 of a game action and
// at byte 1 of a transaction.
constexpr int kSeat = 2;
// The local player's cell. With facing 1 the tests treat (11, 11) as the cell ahead and (9, 9) as
// the cell behind.
constexpr int32_t kX = 10, kY = 10;

// Each test gets a fresh local player at seat 2 on a road cell. It has every slot empty and enough
// level, stamina and points that skill cost checks pass unless a case lowers them.
class ItemUsesTest : public LocalPlayerTest {
 protected:
  // The slots are set to -1 so that only the slot a helper fills can be used. Facing 1 fixes which
  // cells count as ahead and behind.
  ItemUsesTest() : LocalPlayerTest(kSeat, kX, kY) {
    local_->Facing = 1;
    local_->Block.Level = 50;
    local_->Block.Energy = 255;
    local_->Block.Points = 999;
    local_->BodyState = cPLAYER::kAtRest;
    for (int32_t& slot : local_->Block.CardSlots) slot = -1;
    for (int32_t& slot : local_->Block.ToolSlots) slot = -1;
    // The road under the player matters to the facing-7 case, where the player's own cell is taken
    // as the front one.
    Road(kX, kY, 0xF);
  }
  // Presses the keys once through the play tick's hot keys, with the notes of an earlier use closed first
  // (the hot keys wait while a popup is open).
  void Press(std::initializer_list<int> keys) {
    // Walks the task list from back to front and closes every popup note, since the hot keys wait
    // while a popup is open. It then runs one frame before the keys are set.
    for (engine::cTASK* task = list_->BackTask; task; task = task->TowardFront) {
      if (PopupNoteOf(task)) CloseScreenTask(task);
    }
    list_->Frame();
    // Every key is cleared, then each pressed key gets the high bit 0x80. Whatever ReadSlotHotKeys
    // leaves in the key state stays there, and the key 6 and key 7 checks read it back.
    for (uint8_t& state : keyboard_.KeyState) state = 0;
    for (int key : keys) keyboard_.KeyState[key] = 0x80;
    ReadSlotHotKeys();
  }
  // Alt with key 4 names card slot 3 on the first card row, which is why card requests are checked
  // with slot byte 3.
  void UseCardByKey(int32_t kind) {
    local_->Block.CardSlots[3] = kind;
    Press({platform::kKeyLeftAlt, platform::kKeyDigit1 + 3});
  }
  // Ctrl with key 5 names tool slot 4. The tool transaction carries that slot as its code byte, so
  // the checks expect 4.
  void UseToolByKey(int32_t kind) {
    local_->Block.ToolSlots[4] = kind;
    Press({platform::kKeyLeftControl, platform::kKeyDigit1 + 4});
  }
  // The skill goes into the character row's second skill word and key 2 is pressed alone. Skill
  // requests carry the skill number itself in byte 5, not the key's slot.
  void UseSkillByKey(int32_t skill) {
    local_->CharacterRow.Word[localserver::kCharacterSkillWord + 1] = skill;
    Press({platform::kKeyDigit1 + 1});
  }

  // A lot on the cell beside the player's (side 0-3 of the road cell), owned by the seat (-1 none).
  cBUILDIN* LotBeside(int side, int32_t owner, uint32_t level = 0) {
    // Offsets of the four sides: side 0 is (+1, -1), 1 is (+1, +1), 2 is (-1, +1) and 3 is (-1,
    // -1). So side 1 from (10, 10) is (11, 11), the same cell as the one ahead at facing 1.
    static constexpr int32_t kDx[4] = {1, 1, -1, -1}, kDy[4] = {-1, 1, 1, -1};
    // The link bit and the side number (from bit 20 up) are ORed into the player's own map data
    // cell; this is the link LotBesidePlayer follows to the lot.
    world_.Map->MapData[world_.Map->Grid.CellIndex(kX, kY)] |=
        sMapDataCell::kLotLinkBit | static_cast<uint32_t>(side) << 20;
    const int32_t x = kX + kDx[side], y = kY + kDy[side];
    // The lot's object index. Lot requests send it as their first value (the 7 in the expected
    // actions), and LotBesidePlayer returns it.
    constexpr uint32_t kIndex = 7;
    // The auction-card checks expect LandPrice + 3 * BuildCost to be 1000 + 3 * 500 = 2500 for a
    // level-3 lot, so these arguments give land price 1000 and build cost 500.
    auto lot = std::make_unique<cBUILDIN>(kIndex, x, y, 0, 0, 1000, 100, 500, owner, "Lot", "");
    lot->Level = level;
    cBUILDIN* made = lot.get();
    world_.Map->Objects[kIndex] = std::move(lot);
    // The symbol word is read, given the object index and the building kind, and written back
    // whole. Its other bits are kept, and the lot becomes findable from its cell.
    sMapSymCell cell{*world_.Map->SymAt(x, y)};
    cell.SetObject(kIndex, mapdoc::kKindBuildin);
    *world_.Map->SymAt(x, y) = cell.word;
    return made;
  }
  // Raises the cell's count of the given unit by one. The search for a player ahead reads these
  // counts, so a seated player also needs its cell counted.
  void CountOn(int32_t x, int32_t y, uint32_t unit) {
    sMapSymCell cell{*world_.Map->SymAt(x, y)};
    cell.Count(unit, 1);
    *world_.Map->SymAt(x, y) = cell.word;
  }
};

// Expected game action (23 bytes): the code, the slot at 5, the seat at 6 (skills) or 7, then target, a, b.
void ExpectGameAction(const sRecord& record, uint8_t code, uint8_t slot, int32_t target, int32_t a,
                      int32_t b) {
  // A game action is 23 bytes. Byte 0 is the code, byte 5 the slot (or skill number), then three
  // 4-byte values at 11, 15 and 19.
  ASSERT_EQ(record.Kind, 23);
  EXPECT_EQ(record.Bytes[0], code);
  EXPECT_EQ(record.Bytes[5], slot);
  // Skill actions (code 60) hold the seat at byte 6; card actions (70) hold it at byte 7.
  EXPECT_EQ(record.Bytes[code == 60 ? 6 : 7], kSeat);
  EXPECT_EQ(IntAt(record.Bytes, 11), target);
  EXPECT_EQ(IntAt(record.Bytes, 15), a);
  EXPECT_EQ(IntAt(record.Bytes, 19), b);
}

// Expected transaction (17 bytes): kind, seat, code, argument, the two values.
void ExpectTransaction(const sRecord& record, uint8_t kind, uint8_t code, uint8_t argument, int32_t a,
                       int32_t b) {
  // A transaction is 17 bytes: kind, seat and code in bytes 0 to 2, the argument in byte 3, and
  // two 4-byte values at 4 and 8.
  ASSERT_EQ(record.Kind, 17);
  EXPECT_EQ(record.Bytes[0], kind);
  EXPECT_EQ(record.Bytes[1], kSeat);
  EXPECT_EQ(record.Bytes[2], code);
  EXPECT_EQ(record.Bytes[3], argument);
  EXPECT_EQ(IntAt(record.Bytes, 4), a);
  EXPECT_EQ(IntAt(record.Bytes, 8), b);
}

// Checks only the uses that need no lot, cell or player: one press each, exactly one request, and
// no popup.
TEST_F(ItemUsesTest, EveryUseWithoutATargetSendsItsRequestByItsHotKey) {
  // Cards 0 and 15: game action 70 with the slot; target 255, no values.
  for (int32_t card : {0, 15}) {
    // Cleared per use so each use is checked against its own single request.
    gRecords.clear();
    UseCardByKey(card);
    ASSERT_EQ(gRecords.size(), 1u) << "card " << card;
    ExpectGameAction(gRecords[0], 70, 3, 255, -1, -1);
    EXPECT_TRUE(Notes().empty());
  }
  // Tools 0, 1, 2 and 14: a transaction of kind 2 with the slot as its code.
  for (int32_t tool : {0, 1, 2, 14}) {
    gRecords.clear();
    UseToolByKey(tool);
    ASSERT_EQ(gRecords.size(), 1u) << "tool " << tool;
    // The 4 is the tool slot UseToolByKey fills, and the argument 255 means no facing is sent.
    ExpectTransaction(gRecords[0], 2, 4, 255, -1, -1);
  }
  // Skills 34-39, 44 and 45: game action 60 with the skill number, the request marked pending.
  for (int32_t skill : {34, 35, 36, 37, 38, 39, 44, 45}) {
    gRecords.clear();
    // Reset before each skill so that the pending mark seen afterwards is set by this skill's own
    // request.
    world_.RequestPending[kSeat] = 0;
    UseSkillByKey(skill);
    ASSERT_EQ(gRecords.size(), 1u) << "skill " << skill;
    ExpectGameAction(gRecords[0], 60, static_cast<uint8_t>(skill), 255, -1, -1);
    EXPECT_EQ(world_.RequestPending[kSeat], 1);
  }
  EXPECT_TRUE(Notes().empty());
  // The last use was a skill, so the pending use is left of the skill class.
  EXPECT_EQ(gPendingUse.ItemClass, sPendingUse::kSkill);
}

// The number keys pick the slot their modifier names: Ctrl a tool and Alt a card (on the rows the card panel
// shows), alone a skill; an empty slot shows its play message; the lowest key wins; key 6 is taken without an
// effect and key 7 is not read; Ctrl with Alt, Shift, or a player who cannot act use nothing.
TEST_F(ItemUsesTest, TheNumberKeysPickTheSlotOfTheirModifier) {
  // Kind 0 is used for both the tool and the card because the previous test shows both send
  // without any target check, so only the chosen slot shows in the request.
  constexpr int32_t kMotorbike = 0, kWealthCard = 0, kFirstSkill = 34;
  // Tool slots 3 and 10 (and card slots 1 and 8) are seven apart. Key 4 picks 3 on the first row
  // and 3 + 7 = 10 on the second; Alt with key 2 picks card 1 or 1 + 7 = 8.
  local_->Block.ToolSlots[10] = kMotorbike;
  local_->Block.ToolSlots[3] = kMotorbike;
  local_->Block.CardSlots[1] = kWealthCard;
  local_->Block.CardSlots[8] = kWealthCard;
  // Skills 34 to 38 fill skill words 0 to 4. A skill request is reported as its offset from 34, so
  // "skill 1" means key 2's word.
  for (int32_t slot = 0; slot < 5; ++slot)
    local_->CharacterRow.Word[localserver::kCharacterSkillWord + slot] = kFirstSkill + slot;
  // What the keys used: the tool, card or skill slot of each request sent, and the play messages shown.
  const auto pressed = [&](std::initializer_list<int> keys) {
    gRecords.clear();
    world_.RequestPending[kSeat] = 0;
    Press(keys);
    std::vector<std::string> uses;
    for (const sRecord& record : gRecords) {
      // In a transaction, byte 2 is the tool slot.
      if (record.Kind == 17) uses.push_back("tool " + std::to_string(record.Bytes[2]));
      if (record.Kind == 23 && record.Bytes[0] == 70)
        uses.push_back("card " + std::to_string(record.Bytes[5]));
      if (record.Kind == 23 && record.Bytes[0] == 60)
        uses.push_back("skill " + std::to_string(record.Bytes[5] - kFirstSkill));
    }
    for (const std::string& note : Notes()) {
      // Messages 13 and 14 are the ones the empty card slot and empty tool slot cases expect.
      for (int32_t message : {13, 14})
        if (note == PlayMessageText(message)) uses.push_back("message " + std::to_string(message));
    }
    return uses;
  };
  using Uses = std::vector<std::string>;
  struct sCase {
    const char* what;
    // Four row numbers for the card panel's pages; the cases use only the two patterns below.
    std::array<int32_t, 4> pages;  // the card panel's tool and card rows
    std::initializer_list<int> keys;
    Uses uses;
  };
  // The two patterns swap every entry between 0 and 1, so a case differs from its twin only in the
  // row shown.
  constexpr std::array<int32_t, 4> kFirstRows{1, 0, 1, 0}, kSecondRows{0, 1, 0, 1};
  const sCase kCases[] = {
      {"Ctrl+4 on the second tool row",
       kSecondRows,
       {platform::kKeyLeftControl, platform::kKeyDigit1 + 3},
       {"tool 10"}},
      {"an empty tool slot",
       kSecondRows,
       {platform::kKeyLeftControl, platform::kKeyDigit1 + 4},
       {"message 14"}},
      {"Ctrl+4 on the first tool row",
       kFirstRows,
       {platform::kKeyLeftControl, platform::kKeyDigit1 + 3},
       {"tool 3"}},
      {"Alt+2 on the first card row",
       kFirstRows,
       {platform::kKeyLeftAlt, platform::kKeyDigit1 + 1},
       {"card 1"}},
      {"Alt+2 on the second card row",
       kSecondRows,
       {platform::kKeyLeftAlt, platform::kKeyDigit1 + 1},
       {"card 8"}},
      {"an empty card slot", kFirstRows, {platform::kKeyLeftAlt, platform::kKeyDigit1 + 2}, {"message 13"}},
      {"the lowest key wins", kFirstRows, {platform::kKeyDigit1 + 2, platform::kKeyDigit1 + 1}, {"skill 1"}},
      {"key 6 does nothing", kFirstRows, {platform::kKeyDigit1 + 5}, {}},
      {"key 7 is not read", kFirstRows, {platform::kKeyDigit1 + 6}, {}},
      {"Ctrl and Alt together",
       kFirstRows,
       {platform::kKeyLeftControl, platform::kKeyLeftAlt, platform::kKeyDigit1},
       {}},
      {"Shift held", kFirstRows, {platform::kKeyLeftShift, platform::kKeyDigit1}, {}},
  };
  // The panel rows are set before each press, since the same key picks a different slot on each
  // row.
  for (const sCase& c : kCases) {
    gPlayUiState.CardPages = c.pages;
    EXPECT_EQ(pressed(c.keys), c.uses) << c.what;
  }
  // Key 6 is cleared by the hot-key read even though nothing is used, while key 7 keeps its
  // pressed state.
  Press({platform::kKeyDigit1 + 5});
  EXPECT_EQ(keyboard_.KeyState[platform::kKeyDigit1 + 5], 0) << "key 6 is taken";
  Press({platform::kKeyDigit1 + 6});
  EXPECT_NE(keyboard_.KeyState[platform::kKeyDigit1 + 6], 0) << "key 7 is left";
  // In jail, a bare number key and Ctrl with a number both send nothing and show no play message.
  local_->Block.Condition = localserver::kConditionJail;
  EXPECT_EQ(pressed({platform::kKeyDigit1}), Uses{}) << "a player in jail cannot act";
  EXPECT_EQ(pressed({platform::kKeyLeftControl, platform::kKeyDigit1 + 3}), Uses{})
      << "a player in jail cannot act";
}

// Each case starts from a player who passes every check, breaks one requirement of skill 34 by
// exactly one unit, and expects no request and only that refusal's note.
TEST_F(ItemUsesTest, TheSkillKeyRefusesInItsOrderBeforeUsing) {
  struct sCase {
    const char* what;
    void (*set)(cGameWorld&, cPLAYER&);
    std::string note;
  };
  const sCase cases[] = {
      {"disabled", [](cGameWorld& w, cPLAYER&) { w.Skills[34].Enabled = 0; },
       Big5("此特技在本地圖預設為無法使用。")},
      {"level", [](cGameWorld& w, cPLAYER& p) { p.Block.Level = w.Skills[34].Level - 1; },
       Big5("等級不足，尚未學會該特技。")},
      {"stamina", [](cGameWorld& w, cPLAYER& p) { p.Block.Energy = w.Skills[34].StaminaCost - 1; },
       Big5("體力不足，該特技無法使用。")},
      {"points", [](cGameWorld& w, cPLAYER& p) { p.Block.Points = w.Skills[34].PointsCost - 1; },
       Big5("點數不足，該特技無法使用。")},
  };
  for (const sCase& c : cases) {
    // Reloading the tables undoes the previous case's changes to the skill table, such as Enabled
    // = 0.
    world_.LoadStaticTables();
    // Level, stamina and points are put back above every cost before the case breaks one of them.
    local_->Block.Level = 50;
    local_->Block.Energy = 255;
    local_->Block.Points = 999;
    c.set(world_, *local_);
    gRecords.clear();
    UseSkillByKey(34);
    EXPECT_TRUE(gRecords.empty()) << c.what;
    const std::vector<std::string> notes = Notes();
    ASSERT_EQ(notes.size(), 1u) << c.what;
    EXPECT_EQ(notes.back(), c.note) << c.what;
  }
}

// A lot use either sends the lot's index 7 as its first value with target 255, or shows its
// refusal and sends nothing.
TEST_F(ItemUsesTest, LotUsesSendTheLotBesideOrRefuse) {
  struct sCase {
    const char* what;
    // Kind 0 uses the card key and kind 2 the skill key; item is the card kind or skill number.
    int kind;  // 0 card, 2 skill
    int32_t item;
    // Owner -2 places no lot, so LotBesidePlayer has no link to follow.
    int32_t owner;  // -1 none, -2 no lot at all
    uint32_t level;
    uint32_t state;
    std::string note;  // empty: the request goes out with the lot
  };
  const std::string noLot = Big5("使用時機不正確，此處沒有可作用的建築物。");
  const std::string own = Big5("使用時機不正確，此棟建築物屬於你自己的。");
  const sCase cases[] = {
      {"buying card, own lot", 0, 2, kSeat, 0, 0, own},
      {"buying card, free lot", 0, 2, -1, 0, 0, ""},
      {"buying card, no lot", 0, 2, -2, 0, 0, noLot},
      {"auction card, under auction", 0, 4, 5, 0, cBUILDIN::kAuctionSign,
       Big5("使用時機不正確，此棟建築物拍賣中。")},
      {"auction card, being given", 0, 4, 5, 0, cBUILDIN::kReservationSign,
       Big5("使用時機不正確，此棟建築物贈與中。")},
      {"auction card, unowned", 0, 4, -1, 0, 0, noLot},
      {"auction card, own", 0, 4, kSeat, 0, 0, own},
      {"exchange card, another's", 0, 3, 5, 0, 0, Big5("使用時機不正確！")},
      {"floor skill, chain store", 2, 0, 5, 9, 0, Big5("使用時機不正確，此棟建築物不可加蓋。")},
      {"floor skill, free lot", 2, 0, -1, 2, 0, ""},
      {"demolition, under auction", 2, 1, 5, 3, cBUILDIN::kAuctionSign,
       Big5("使用時機不正確，此棟建築物拍賣中。")},
      {"seizure, empty lot", 2, 2, 5, 0, 0, noLot},
      {"seizure, own", 2, 2, kSeat, 4, 0, own},
      {"seizure, another's", 2, 2, 5, 4, 0, ""},
  };
  for (const sCase& c : cases) {
    // A fresh map per case drops the previous case's lot link and object before a new one is
    // placed.
    world_.Map = PlainMap(40, 40);
    Road(kX, kY, 0xF);
    if (c.owner != -2) {
      // Side 1 puts the lot at (11, 11).
      cBUILDIN* lot = LotBeside(1, c.owner, c.level);
      lot->StateFlags = c.state;
    }
    gRecords.clear();
    if (c.kind == 0) {
      UseCardByKey(c.item);
    } else {
      UseSkillByKey(c.item);
    }
    const std::vector<std::string> notes = Notes();
    if (c.note.empty()) {
      EXPECT_TRUE(notes.empty()) << c.what;
      ASSERT_EQ(gRecords.size(), 1u) << c.what;
      // Cards report slot 3 from UseCardByKey; skills report their skill number.
      ExpectGameAction(gRecords[0], c.kind == 0 ? 70 : 60, static_cast<uint8_t>(c.kind == 0 ? 3 : c.item),
                       255, 7, -1);
    } else {
      EXPECT_TRUE(gRecords.empty()) << c.what;
      ASSERT_EQ(notes.size(), 1u) << c.what;
      EXPECT_EQ(notes.back(), c.note) << c.what;
    }
  }
}

// Every auction slot has Kind 0 here. The note shown is the slot message, even though the unowned
// lot alone would give the no-building refusal.
TEST_F(ItemUsesTest, TheAuctionCardWithEveryAuctionSlotTakenShowsTheSlotMessage) {
  LotBeside(1, -1);  // a lot the card would refuse anyway
  for (localserver::sAuctionSlot& slot : local_->AuctionSlots) slot.Kind = 0;
  UseCardByKey(4);
  ExpectOnlyNote(Notes(), Big5("你已無法再新增拍賣物。"));
  EXPECT_TRUE(gRecords.empty());
}

// Seat 5 owns a level-3 lot and is on team 9, while the local team is 1. The card sends the
// starting price 1000 + 3 * 500 = 2500 as its second value.
TEST_F(ItemUsesTest, TheAuctionCardStartsAtLandAndBuildingPrice) {
  cBUILDIN* lot = LotBeside(1, 5, 3);
  Seated(5, 30, 30)->Block.Team = 9;
  local_->Block.Team = 1;
  UseCardByKey(4);
  ASSERT_EQ(gRecords.size(), 1u);
  ExpectGameAction(gRecords[0], 70, 3, 255, 7, static_cast<int32_t>(lot->LandPrice + 3 * lot->BuildCost));
  // An ally's lot is refused.
  gRecords.clear();
  // With the teams equal, the owner is an ally and the card is refused.
  local_->Block.Team = 9;
  UseCardByKey(4);
  EXPECT_TRUE(gRecords.empty());
  EXPECT_EQ(Notes().back(), Big5("使用時機不正確，此處屬於盟友的的房子。"));
}

// Card 19 is refused while the scenario disables the market. With the market enabled but closed,
// skill 3 is refused with the closed-market note.
TEST_F(ItemUsesTest, StockUsesNeedTheMarketOpen) {
  world_.Scenario.StockMarketEnabled = 0;
  UseCardByKey(19);
  EXPECT_EQ(Notes().back(), Big5("此地圖預設為無法使用股市系統。"));
  world_.Scenario.StockMarketEnabled = 1;
  world_.MarketClosed = 1;
  UseSkillByKey(3);
  EXPECT_EQ(Notes().back(), Big5("休市中"));
  EXPECT_TRUE(gRecords.empty());
}

TEST_F(ItemUsesTest, FrontToolsNeedARoadAheadAndSendTheFacingAndCell) {
  // Facing 1: the front cell (11, 11) is plain ground.
  UseToolByKey(4);
  EXPECT_EQ(Notes().back(), Big5("前方沒有通道。"));
  EXPECT_TRUE(gRecords.empty());
  Road(kX + 1, kY + 1, 0xF);
  UseToolByKey(13);
  ASSERT_EQ(gRecords.size(), 1u);
  // The argument byte is the facing (1), and the first value is the player's own cell packed as x
  // * 65536 + y = 655370, not the cell ahead.
  ExpectTransaction(gRecords[0], 2, 4, 1, kX * 65536 + kY, -1);
  // A facing outside 0-3 takes the player's own cell as the front one (a road here).
  gRecords.clear();
  // Facing 7 is sent as the argument unchanged; the front cell is the player's own road cell, so
  // the use passes.
  local_->Facing = 7;
  UseToolByKey(4);
  ASSERT_EQ(gRecords.size(), 1u);
  ExpectTransaction(gRecords[0], 2, 4, 7, kX * 65536 + kY, -1);
}

// Each case's word holds the tested unit plus every lower-ranked one, so the note shows which
// check comes first: god before item, item before special spot, special spot before player.
TEST_F(ItemUsesTest, TheCellBehindIsTestedInItsOrderBeforeAMineOrABomb) {
  constexpr int32_t bx = kX - 1, by = kY - 1;  // behind facing 1
  struct sCase {
    const char* what;
    bool road;
    uint32_t units;  // counts on the cell
    uint32_t kind;   // object kind on the cell
    std::string note;
  };
  const sCase cases[] = {
      {"no road", false, 0, 0, Big5("後面沒路，無法放置！")},
      {"god first", true, sMapSymCell::kNpcUnit | sMapSymCell::kItemUnit | sMapSymCell::kPlayerUnit, 0,
       Big5("後面有神明，無法放置！")},
      {"item", true, sMapSymCell::kItemUnit | sMapSymCell::kPlayerUnit, 0,
       Big5("後面有特殊物品，無法放置！")},
      {"special spot", true, sMapSymCell::kPlayerUnit, mapdoc::kKindSpecial,
       Big5("後面是特殊地點，無法放置！")},
      {"player", true, sMapSymCell::kPlayerUnit, 0, Big5("後面有其他玩家，無法放置！")},
      {"free", true, 0, 0, ""},
  };
  for (const sCase& c : cases) {
    world_.Map = PlainMap(40, 40);
    Road(kX, kY, 0xF);
    if (c.road) Road(bx, by, 0xF);
    *world_.Map->SymAt(bx, by) = c.units | c.kind << 11;
    gRecords.clear();
    UseToolByKey(9);
    const std::vector<std::string> notes = Notes();
    if (c.note.empty()) {
      EXPECT_TRUE(notes.empty());
      ASSERT_EQ(gRecords.size(), 1u);
      // A clear cell behind sends argument 255 and the cell behind packed as 9 * 65536 + 9 =
      // 589833.
      ExpectTransaction(gRecords[0], 2, 4, 255, bx * 65536 + by, -1);
    } else {
      EXPECT_TRUE(gRecords.empty()) << c.what;
      ASSERT_EQ(notes.size(), 1u) << c.what;
      EXPECT_EQ(notes.back(), c.note) << c.what;
    }
  }
}

TEST_F(ItemUsesTest, ASpecialItemBehindPassesByItsPictureGroup) {
  constexpr int32_t bx = kX - 1, by = kY - 1;
  struct sCase {
    uint32_t base;
    uint32_t flags;
    uint8_t win;
    int32_t tool;
    bool passes;
  };
  const sCase cases[] = {
      {5, 0, 0, 8, true},  {9, 0, 0, 8, true},         {9, 0, 7, 8, false}, {2, 8, 0, 8, true},
      {2, 0, 0, 9, false}, {2, 8 | 0x10, 0, 5, false}, {2, 8, 0, 5, true},  {12, 0, 0, 8, false},
  };
  for (const sCase& c : cases) {
    world_.Map = PlainMap(40, 40);
    Road(kX, kY, 0xF);
    Road(bx, by, 0xF);
    *world_.Map->SymAt(bx, by) = sMapSymCell::kSpeItemUnit;
    auto* item = new cSPEITEM(0, bx, by, c.flags, c.base, "Item");
    world_.Scenario.WinCondition = c.win;
    gRecords.clear();
    UseToolByKey(c.tool);
    // Tool 5 sends nothing at once. It passes when it stores the cell behind as the pending
    // placement cell, so either outcome counts as passing.
    const bool sentOrPicked =
        gRecords.size() == 1 || (c.tool == 5 && gPendingUse.PlacementCell == bx * 65536 + by);
    EXPECT_EQ(sentOrPicked, c.passes) << "base " << c.base << " tool " << c.tool;
    EXPECT_EQ(Notes().size(), c.passes ? 0u : 1u) << "base " << c.base;
    // Cleared so a later tool-5 case cannot pass on this case's stored cell.
    gPendingUse.PlacementCell = -1;
    // The teleporter's destination picker (a task without layers) ends before the next case's key.
    if (engine::cTASK* picker = gPlayDialogTasks[23]) list_->DeleteTask(picker);
    // The item is owned here and deleted after each case.
    delete item;
  }
}

TEST_F(ItemUsesTest, ThePlayerAheadIsSearchedThreeCellsFar) {
  // Skill 4 (robbery) towards facing 1.
  cPLAYER* other = Seated(7, kX + 4, kY + 4);
  CountOn(kX + 4, kY + 4, sMapSymCell::kPlayerUnit);
  UseSkillByKey(4);
  EXPECT_EQ(Notes().back(), Big5("範圍內沒有可作用的玩家。"));
  EXPECT_TRUE(gRecords.empty());
  *world_.Map->SymAt(kX + 4, kY + 4) = 0;
  CountOn(kX + 2, kY + 2, sMapSymCell::kPlayerUnit);
  other->CellX = kX + 2;
  other->CellY = kY + 2;
  UseSkillByKey(4);
  ASSERT_EQ(gRecords.size(), 1u);
  // The target value is the seat found, 7.
  ExpectGameAction(gRecords[0], 60, 4, 7, -1, -1);
  // Without a pending action number nobody is found.
  gPendingUse.ActionNumber = -1;
  EXPECT_EQ(NearestPlayerAhead(1, local_->PixelX, local_->PixelY), -1);
}

TEST_F(ItemUsesTest, ActionNumbersFollowTheTables) {
  struct sCase {
    int32_t itemClass, kind, number;
  };
  // Class 0 cards, 1 tools and 2 skills, read from the case numbers. Kinds without an entry, kind
  // -1 and class 3 all give -1, while numbers rise through the classes (card 24 is 14, tool 0 is
  // 15, skill 45 is 66).
  const sCase cases[] = {{0, 0, 0},   {0, 1, 1},   {0, 2, -1},  {0, 8, 3},   {0, 18, 12},
                         {0, 19, -1}, {0, 24, 14}, {0, 25, -1}, {1, 0, 15},  {1, 3, -1},
                         {1, 5, 18},  {1, 14, 27}, {2, 4, 28},  {2, 11, 33}, {2, 12, -1},
                         {2, 13, 34}, {2, 45, 66}, {2, 46, -1}, {3, 0, -1},  {0, -1, -1}};
  for (const sCase& c : cases)
    EXPECT_EQ(UseActionNumber(c.itemClass, c.kind), c.number) << c.itemClass << " " << c.kind;
}

TEST_F(ItemUsesTest, PlayMessagesAreTheTableInBig5AndStylesFillTheirWords) {
  // Index 71 is the last filled entry; 72 and negative indices give an empty string.
  EXPECT_EQ(std::string(PlayMessageText(0)), Big5("使用時機不正確，前方沒有可作用的玩家。"));
  EXPECT_EQ(std::string(PlayMessageText(71)), Big5("%s 收到你的好意囉！"));
  EXPECT_STREQ(PlayMessageText(72), "");
  EXPECT_STREQ(PlayMessageText(-1), "");
  // ShowPlayMessage opens no note for an index with empty text.
  ShowPlayMessage(72);
  ShowPlayMessage(-5);
  EXPECT_TRUE(Notes().empty());
  ShowPlayMessage(70);
  ExpectOnlyNote(Notes(), Big5("～ You are not the winner ～"));
  engine::sTextStyle style{};
  style.LineGap = 9;
  // The plain style sets style code 2 and colour 2, and resets the line gap from 9 to 0.
  InitPlainTextStyle(&style, 15, 14, 0x0000FF);
  EXPECT_EQ(style.CellHeight, 15);
  EXPECT_EQ(style.CellWidth, 14);
  EXPECT_EQ(style.StyleCode, 2);
  EXPECT_EQ(style.Color2, 0x0000FF);
  EXPECT_EQ(style.LineGap, 0);
  // The two-colour style's mode picks the style code: 0 gives 6, 1 gives 38 and 2 gives 0. Both
  // colours are stored the same way in each mode.
  for (const auto& [mode, code] : {std::pair{0, 6}, std::pair{1, 38}, std::pair{2, 0}}) {
    InitTwoColourTextStyle(&style, 12, 12, 0x080808, 0xFFFFFF, mode);
    EXPECT_EQ(style.StyleCode, code) << mode;
    EXPECT_EQ(style.Color3, 0x080808);
    EXPECT_EQ(style.Color2, 0xFFFFFF);
  }
}

TEST_F(ItemUsesTest, NoLotBesideOutsideTheBoardOrWithoutTheLink) {
  // The player's cell has no lot link yet, so there is no lot.
  EXPECT_EQ(LotBesidePlayer(local_->PixelX, local_->PixelY), -1);
  // A link towards a cell outside the board gives none.
  world_.Map->MapData[world_.Map->Grid.CellIndex(1, 1)] = sMapDataCell::kRoadBit | sMapDataCell::kLotLinkBit;
  EXPECT_EQ(LotBesidePlayer(0, 0), -1);
  // Side 2 places the lot at (9, 11) and links it from the player's cell.
  LotBeside(2, -1);
  EXPECT_EQ(LotBesidePlayer(local_->PixelX, local_->PixelY), 7);
  // The sign bit of a pixel position is dropped.
  EXPECT_EQ(LotBesidePlayer(local_->PixelX | INT32_MIN, local_->PixelY), 7);
}

// Every card, tool and skill used without a target, by its hot key on a small fixture world: the request it
// sends, byte by byte, or the play message of its refusal (Big5).
TEST_F(ItemUsesTest, EveryUseWithoutATargetSendsOrRefusesByItsHotKey) {
  enum eClass { kCard, kTool, kSkill };
  // kNoLot (-2) makes the lot setter place nothing; kNone (-1) places a lot that nobody owns.
  constexpr int32_t kOwn = kSeat, kOther = 5, kNone = -1, kNoLot = -2;
  // Cells packed as x * 65536 + y: the player's own cell is 655370 and the cell behind at facing 1
  // is 589833.
  constexpr int32_t kHere = kX * 65536 + kY, kBehind = (kX - 1) * 65536 + (kY - 1);
  // The request expected: a game action (code, slot) or a transaction (argument), then target, a and b.
  struct sSent {
    // For tools, the expected transaction's code byte is always the slot, 4, so code 0 only marks
    // the case as a transaction.
    uint8_t code;  // 70 card, 60 skill, 0 a tool's transaction
    uint8_t slotOrArgument;
    int32_t target, a, b;
  };
  struct sCase {
    const char* what;
    eClass itemClass;
    int32_t kind;  // -1 an empty slot
    std::function<void()> set;
    sSent sent;
    std::string note;  // Big5; empty when the request goes out
  };
  // Builds each case's setter: a lot beside the player on side 1 with the given owner, level and
  // state flags, or none for kNoLot.
  const auto lot = [this](int32_t owner, uint32_t level = 0, uint32_t state = 0) {
    return [this, owner, level, state] {
      if (owner == kNoLot) return;
      LotBeside(1, owner, level)->StateFlags = state;
    };
  };
  // Makes the cell behind a road if asked, then overwrites its whole symbol word with the given
  // units and kind.
  const auto behind = [this](bool road, uint32_t word) {
    return [this, road, word] {
      if (road) Road(kX - 1, kY - 1, 0xF);
      *world_.Map->SymAt(kX - 1, kY - 1) = word;
    };
  };
  // Seats player 7 the given number of diagonal steps ahead at facing 1 and counts it on that
  // cell; 3 is in reach and 4 is not.
  const auto ahead = [this](int steps) {
    return [this, steps] {
      Seated(7, kX + steps, kY + steps);
      CountOn(kX + steps, kY + steps, sMapSymCell::kPlayerUnit);
    };
  };
  const auto nothing = [] {};
  // The all-zero request is never read for refused cases, since those check only the note and that
  // nothing was sent.
  const sSent none{};
  const uint32_t god = sMapSymCell::kNpcUnit, item = sMapSymCell::kItemUnit,
                 player = sMapSymCell::kPlayerUnit;
  // The special-spot kind shifted into the kind bits, as in the behind-cell test.
  const uint32_t spot = mapdoc::kKindSpecial << 11;
  const std::vector<sCase> cases = {
      {"empty card slot", kCard, -1, nothing, none, Big5("該欄位沒有卡片！")},
      {"empty tool slot", kTool, -1, nothing, none, Big5("該欄位沒有道具！")},
      {"card 0", kCard, 0, nothing, {70, 3, 255, -1, -1}, ""},
      {"card 15", kCard, 15, nothing, {70, 3, 255, -1, -1}, ""},
      {"card 2, free lot", kCard, 2, lot(kNone), {70, 3, 255, 7, -1}, ""},
      {"card 2, own lot", kCard, 2, lot(kOwn), none, Big5("使用時機不正確，此棟建築物屬於你自己的。")},
      {"card 2, no lot", kCard, 2, lot(kNoLot), none, Big5("使用時機不正確，此處沒有可作用的建築物。")},
      {"card 3, no lot", kCard, 3, lot(kNoLot), none, Big5("使用時機不正確，此處沒有可作用的建築物。")},
      {"card 3, unowned", kCard, 3, lot(kNone), none, Big5("使用時機不正確，此處沒有可作用的建築物。")},
      {"card 3, another's", kCard, 3, lot(kOther), none, Big5("使用時機不正確！")},
      {"card 4, another's",
       kCard,
       4,
       [this] {
         // Lot at level 3 owned by seat 5 on team 9, against the local team 1 set in the loop, so
         // the price sent is 1000 + 3 * 500.
         LotBeside(1, kOther, 3);
         Seated(kOther, 30, 30)->Block.Team = 9;
       },
       {70, 3, 255, 7, 1000 + 3 * 500},
       ""},
      {"card 4, ally's", kCard, 4,
       [this] {
         LotBeside(1, kOther, 3);
         // Same team as the local player, so the lot counts as an ally's.
         Seated(kOther, 30, 30)->Block.Team = local_->Block.Team;
       },
       none, Big5("使用時機不正確，此處屬於盟友的的房子。")},
      {"card 4, under auction", kCard, 4, lot(kOther, 0, cBUILDIN::kAuctionSign), none,
       Big5("使用時機不正確，此棟建築物拍賣中。")},
      {"card 4, being given", kCard, 4, lot(kOther, 0, cBUILDIN::kReservationSign), none,
       Big5("使用時機不正確，此棟建築物贈與中。")},
      {"card 4, unowned", kCard, 4, lot(kNone), none, Big5("使用時機不正確，此處沒有可作用的建築物。")},
      {"card 4, own", kCard, 4, lot(kOwn), none, Big5("使用時機不正確，此棟建築物屬於你自己的。")},
      {"card 4, auction slots taken", kCard, 4,
       [this] {
         LotBeside(1, kOther);
         for (localserver::sAuctionSlot& slot : local_->AuctionSlots) slot.Kind = 0;
       },
       none, Big5("你已無法再新增拍賣物。")},
      {"card 19, no market", kCard, 19, [this] { world_.Scenario.StockMarketEnabled = 0; }, none,
       Big5("此地圖預設為無法使用股市系統。")},
      {"card 20, market closed", kCard, 20, [this] { world_.MarketClosed = 1; }, none, Big5("休市中")},
      {"tool 0", kTool, 0, nothing, {0, 255, -1, -1, -1}, ""},
      {"tool 1", kTool, 1, nothing, {0, 255, -1, -1, -1}, ""},
      {"tool 2", kTool, 2, nothing, {0, 255, -1, -1, -1}, ""},
      {"tool 14", kTool, 14, nothing, {0, 255, -1, -1, -1}, ""},
      {"tool 4, road ahead", kTool, 4, [this] { Road(kX + 1, kY + 1, 0xF); }, {0, 1, 1, kHere, -1}, ""},
      {"tool 13, road ahead", kTool, 13, [this] { Road(kX + 1, kY + 1, 0xF); }, {0, 1, 1, kHere, -1}, ""},
      {"tool 4, no road ahead", kTool, 4, nothing, none, Big5("前方沒有通道。")},
      {"tool 13, no road ahead", kTool, 13, nothing, none, Big5("前方沒有通道。")},
      {"tool 8, free behind", kTool, 8, behind(true, 0), {0, 255, 255, kBehind, -1}, ""},
      {"tool 9, free behind", kTool, 9, behind(true, 0), {0, 255, 255, kBehind, -1}, ""},
      {"tool 8, no road behind", kTool, 8, behind(false, 0), none, Big5("後面沒路，無法放置！")},
      {"tool 9, god behind", kTool, 9, behind(true, god | item | player), none,
       Big5("後面有神明，無法放置！")},
      {"tool 8, item behind", kTool, 8, behind(true, item | player), none,
       Big5("後面有特殊物品，無法放置！")},
      {"tool 9, special spot behind", kTool, 9, behind(true, spot | player), none,
       Big5("後面是特殊地點，無法放置！")},
      {"tool 8, player behind", kTool, 8, behind(true, player), none, Big5("後面有其他玩家，無法放置！")},
      {"skill 0, free lot", kSkill, 0, lot(kNone, 2), {60, 0, 255, 7, -1}, ""},
      {"skill 0, no lot", kSkill, 0, lot(kNoLot), none, Big5("使用時機不正確，此處沒有可作用的建築物。")},
      {"skill 0, chain store", kSkill, 0, lot(kOther, 9), none, Big5("使用時機不正確，此棟建築物不可加蓋。")},
      {"skill 1, a building", kSkill, 1, lot(kOther, 3), {60, 1, 255, 7, -1}, ""},
      {"skill 1, under auction", kSkill, 1, lot(kOther, 3, cBUILDIN::kAuctionSign), none,
       Big5("使用時機不正確，此棟建築物拍賣中。")},
      {"skill 1, being given", kSkill, 1, lot(kOther, 3, cBUILDIN::kReservationSign), none,
       Big5("使用時機不正確，此棟建築物贈與中。")},
      {"skill 1, no lot", kSkill, 1, lot(kNoLot), none, Big5("使用時機不正確，此處沒有可作用的建築物。")},
      {"skill 2, another's building", kSkill, 2, lot(kOther, 4), {60, 2, 255, 7, -1}, ""},
      {"skill 2, empty lot", kSkill, 2, lot(kOther), none, Big5("使用時機不正確，此處沒有可作用的建築物。")},
      {"skill 2, own", kSkill, 2, lot(kOwn, 4), none, Big5("使用時機不正確，此棟建築物屬於你自己的。")},
      {"skill 3, no market", kSkill, 3, [this] { world_.Scenario.StockMarketEnabled = 0; }, none,
       Big5("此地圖預設為無法使用股市系統。")},
      {"skill 3, market closed", kSkill, 3, [this] { world_.MarketClosed = 1; }, none, Big5("休市中")},
      {"skill disabled", kSkill, 34, [this] { world_.Skills[34].Enabled = 0; }, none,
       Big5("此特技在本地圖預設為無法使用。")},
      {"skill unlearnt", kSkill, 35, [this] { local_->Block.Level = world_.Skills[35].Level - 1; }, none,
       Big5("等級不足，尚未學會該特技。")},
      {"skill without stamina", kSkill, 36,
       [this] { local_->Block.Energy = world_.Skills[36].StaminaCost - 1; }, none,
       Big5("體力不足，該特技無法使用。")},
      {"skill without points", kSkill, 37,
       [this] { local_->Block.Points = world_.Skills[37].PointsCost - 1; }, none,
       Big5("點數不足，該特技無法使用。")},
  };
  // The table is copied so the generated player-ahead and self-skill cases can be added.
  std::vector<sCase> all = cases;
  for (int32_t skill : {4, 5, 23, 24, 25, 26}) {
    // The 0 slot is ignored, since skill slots are replaced by the skill number below; the target
    // 7 is the seat placed ahead.
    all.push_back({"skill on the player ahead", kSkill, skill, ahead(3), {60, 0, 7, -1, -1}, ""});
    all.push_back(
        {"skill, nobody within reach", kSkill, skill, ahead(4), none, Big5("範圍內沒有可作用的玩家。")});
  }
  for (int32_t skill : {34, 35, 36, 37, 38, 39, 44, 45})
    all.push_back({"skill for oneself", kSkill, skill, nothing, {60, 0, 255, -1, -1}, ""});

  // Each case starts from the same state: tables reloaded, a fresh map with the road under the
  // player, the market open, no request pending, facing 1, high stats, team 1 and every auction
  // slot free.
  for (const sCase& c : all) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.kind));
    world_.LoadStaticTables();
    world_.Map = PlainMap(40, 40);
    Road(kX, kY, 0xF);
    world_.Scenario.StockMarketEnabled = 1;
    world_.MarketClosed = 0;
    world_.RequestPending[kSeat] = 0;
    local_->Facing = 1;
    local_->Block.Level = 50;
    local_->Block.Energy = 255;
    local_->Block.Points = 999;
    local_->Block.Team = 1;
    // Kind -1 marks a free auction slot; the slots-taken case sets every slot's Kind to 0.
    for (localserver::sAuctionSlot& slot : local_->AuctionSlots) slot.Kind = -1;
    // The case's setup runs after the reset, so it can override any reset value.
    c.set();
    gRecords.clear();
    switch (c.itemClass) {
      case kCard:
        UseCardByKey(c.kind);
        break;
      case kTool:
        UseToolByKey(c.kind);
        break;
      case kSkill:
        UseSkillByKey(c.kind);
        break;
    }
    const std::vector<std::string> notes = Notes();
    if (!c.note.empty()) {
      EXPECT_TRUE(gRecords.empty());
      ExpectOnlyNote(notes, c.note);
      continue;
    }
    EXPECT_TRUE(notes.empty());
    ASSERT_EQ(gRecords.size(), 1u);
    if (c.sent.code == 0) {
      ExpectTransaction(gRecords[0], 2, 4, c.sent.slotOrArgument, c.sent.a, c.sent.b);
    } else {
      // Skill actions carry the skill number as their slot byte; card actions carry the case's
      // slot value, 3.
      const uint8_t slot = c.sent.code == 60 ? static_cast<uint8_t>(c.kind) : c.sent.slotOrArgument;
      ExpectGameAction(gRecords[0], c.sent.code, slot, c.sent.target, c.sent.a, c.sent.b);
    }
    // Only skill requests are checked for the pending mark.
    if (c.sent.code == 60) {
      EXPECT_EQ(world_.RequestPending[kSeat], 1);
    }
  }
}

}  // namespace
}  // namespace client::test
