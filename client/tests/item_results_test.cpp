// Skill, card and tool results on a small world: the edge cases of the changes made at once and held back
// to the effect's end, the refusals' popups, and records whose seats, slots, kinds or lots are out of range.
#include "client/effects/item_results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/board/lot_hooks.h"
#include "client/core/shell_state.h"
#include "client/effects/board_effects.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/tests/player_rules_fixture.h"
#include "client/ui/popup_note.h"
#include "client/ui/screen_pattern.h"
#include "engine/tasks/task.h"
#include "mapdoc/map_cells.h"

namespace client::test {
namespace {

using localserver::sGameAction;

std::vector<std::string> gNotices;
std::vector<int32_t> gCancelled;

class ItemResultsTest : public PlayerRulesTest {
 protected:
  ItemResultsTest() {
    gNotices.clear();
    gCancelled.clear();
    gBoardTask = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    gPlayerHooks.PostNotice = [](const char* line) { gNotices.emplace_back(line); };
    gLotHooks.CancelHouseAuctions = [](int32_t lot) { gCancelled.push_back(lot); };
    caster_ = Seated(0, 6, 6);
    target_ = Seated(1, 10, 10);
    world_.LocalPlayer = caster_;
    for (cPLAYER* player : {caster_, target_}) {
      for (int32_t& slot : player->Block.CardSlots) slot = -1;
      for (int32_t& slot : player->Block.ToolSlots) slot = -1;
      player->EnterCell();
    }
  }
  ~ItemResultsTest() override {
    ClearBoardEffects();
    gLotHooks.CancelHouseAuctions = nullptr;
    gBoardTask = nullptr;
  }

  cBUILDIN* Lot(uint32_t index, int32_t x, int32_t y, int32_t owner, uint32_t level) {
    auto lot = std::make_unique<cBUILDIN>(index, x, y, 0, 0, 1000, 100, 500, owner, "Lot", "");
    lot->Level = level;
    cBUILDIN* made = lot.get();
    world_.Map->Objects[index] = std::move(lot);
    mapdoc::sMapSymCell cell{*world_.Map->SymAt(x, y)};
    cell.SetObject(index, mapdoc::kKindBuildin);
    *world_.Map->SymAt(x, y) = cell.word;
    return made;
  }
  sGameAction Skill(int32_t skill, int32_t target, int32_t v0, int32_t v1 = 0, int32_t v2 = 0) {
    sGameAction record{};
    record.Code = localserver::kUseSkill;
    record.Skill.Time = static_cast<int32_t>(world_.Now() + 1000);
    record.Skill.Skill = static_cast<uint8_t>(skill);
    record.Skill.CasterSeat = 0;
    record.Skill.Target = static_cast<uint8_t>(target);
    record.Skill.Extra = 200;
    record.Skill.Small = 700;
    record.Skill.Values[0] = v0;
    record.Skill.Values[1] = v1;
    record.Skill.Values[2] = v2;
    return record;
  }
  sGameAction Slot(uint8_t code, int32_t slot, int32_t kind, int32_t target, int32_t v0, int32_t v1 = 0,
                   int32_t v2 = 0) {
    sGameAction record{};
    record.Code = code;
    record.A.Time = static_cast<int32_t>(world_.Now() + 1000);
    record.A.Slot = static_cast<uint8_t>(slot);
    record.A.Kind = static_cast<uint8_t>(kind);
    record.A.UserSeat = 0;
    record.A.TargetSeat = static_cast<uint8_t>(target);
    record.A.Values[0] = v0;
    record.A.Values[1] = v1;
    record.A.Values[2] = v2;
    return record;
  }
  // The game clock past every effect's end, and a frame's effect step.
  void EndEffects() {
    clock_.Advance(5000);
    RunBoardEffects();
  }
  void ExpectCountsBack() {
    for (const cPLAYER* player : {caster_, target_}) {
      EXPECT_EQ(player->RunningEffects, 0) << player->Seat;
      EXPECT_EQ(player->TargetedEffects, 0) << player->Seat;
    }
  }

  cPLAYER* caster_ = nullptr;
  cPLAYER* target_ = nullptr;
};

// The common part of a skill result: the caster's stamina and points from the record, its pending request
// answered.
TEST_F(ItemResultsTest, ASkillResultSetsTheCastersStaminaAndPoints) {
  caster_->RequestPending = 1;
  world_.RequestPending[0] = 1;
  OnItemResult(Skill(36, 0, 0));
  EXPECT_EQ(caster_->Block.Energy, 200);
  EXPECT_EQ(caster_->Block.Points, 700);
  EXPECT_EQ(caster_->RequestPending, 0);
  EXPECT_EQ(world_.RequestPending[0], 0);
  EXPECT_EQ(gBoardEffects.Skills.size(), 1u);
  EXPECT_EQ(caster_->RunningEffects, 1);
  EndEffects();
  ExpectCountsBack();
  ASSERT_EQ(gNotices.size(), 1u);
  EXPECT_EQ(gNotices[0], Big5("Seat使用特技請神。"));
}

// With the no-consumption setting on, a used card stays in its slot; the effect still starts and counts.
TEST_F(ItemResultsTest, NoConsumptionKeepsTheCardButStillStartsTheEffect) {
  world_.Companies.resize(2);
  for (int32_t keep : {1, 0}) {
    SCOPED_TRACE(keep);
    world_.NoConsumption = keep;
    caster_->Block.CardSlots[3] = 19;
    OnItemResult(Slot(localserver::kUseCard, 3, 19, 255, 1));
    EXPECT_EQ(caster_->Block.CardSlots[3], keep ? 19 : -1);
    EXPECT_EQ(gBoardEffects.Cards.size(), 1u);
    EXPECT_EQ(caster_->RunningEffects, 1);
    EndEffects();
    ExpectCountsBack();
  }
}

// Skill 1 that leaves level 0 on a lot under auction ends the auction and unowns the lot; the owner's
// counts are the record's.
TEST_F(ItemResultsTest, DemolishingALotUnderAuctionToLevel0EndsTheAuction) {
  cBUILDIN* lot = Lot(9, 12, 12, 1, 2);
  lot->StateFlags = cBUILDIN::kAuctionSign;
  target_->HouseFloors = 2;
  target_->LotsOwned = 1;
  const int32_t bytes = 2 << 8 | 1 << 16 | 0 << 24;
  OnItemResult(Skill(1, 1, bytes, 9, 0 << 16 | 0));
  EXPECT_EQ(lot->Level, 0u);
  EXPECT_EQ(lot->Owner, -1);
  EXPECT_EQ(lot->StateFlags, 0u);
  EXPECT_EQ(gCancelled, std::vector<int32_t>{9});
  EXPECT_EQ(target_->HouseFloors, 0);
  EXPECT_EQ(target_->LotsOwned, 0);
  EXPECT_EQ(target_->TargetedEffects, 1);
  EndEffects();
  ExpectCountsBack();
  // The lot is as the effect left it: the notice names its owner.
  ASSERT_EQ(gNotices.size(), 1u);
  EXPECT_EQ(gNotices[0], Big5("Seat使用特技拆除，拆除Seat所屬Lot路段。"));
}

// Skill 0 with owner -1 unowns the lot, and the notice names the owner "nobody's" (the notice's own "所屬"
// (owned by) follows it, doubled as the game has it).
TEST_F(ItemResultsTest, AddingAFloorWithoutAnOwnerNamesNobody) {
  cBUILDIN* lot = Lot(9, 12, 12, 1, 2);
  OnItemResult(Skill(0, 255, static_cast<int32_t>(0xFFFF0000u), 9, 3));
  EXPECT_EQ(lot->Owner, -1);
  EXPECT_EQ(lot->Level, 3u);
  EndEffects();
  ASSERT_EQ(gNotices.size(), 1u);
  EXPECT_EQ(gNotices[0], Big5("Seat使用特技加蓋，加蓋無人所屬所屬Lot路段。"));
  ExpectCountsBack();
}

// Skill 44 on a flying target (lifted, not landing) does not lower its old cell's count but raises the new
// one's.
TEST_F(ItemResultsTest, GatheringAFlyingTargetCountsOnlyItsNewCell) {
  for (int flying : {0, 1}) {
    SCOPED_TRACE(flying);
    target_->Lifted = flying;
    target_->Landing = 0;
    const uint32_t oldBefore = PlayersOn(10, 10);
    OnItemResult(Skill(44, 1, 20 << 16 | 20));
    EXPECT_EQ(target_->CellX, 20);
    EXPECT_EQ(target_->CellY, 20);
    EXPECT_EQ(PlayersOn(20, 20), 1u);
    EXPECT_EQ(PlayersOn(10, 10), flying ? oldBefore : oldBefore - 1);
    EndEffects();
    ExpectCountsBack();
    // Back on its first cell for the next case.
    target_->LeaveCell();
    target_->CellX = target_->CellY = 10;
    target_->EnterCell();
  }
}

// A nuke's blast near the board's corner clears only the lots of the collected cells on the board.
TEST_F(ItemResultsTest, ANukeBlastAtTheCornerClearsTheLotsOnTheBoardAround) {
  cBUILDIN* corner = Lot(5, 0, 0, 1, 4);
  cBUILDIN* ring = Lot(6, 4, 2, 1, 9);
  cBUILDIN* far = Lot(7, 20, 20, 1, 3);
  target_->LotsOwned = 3;
  target_->HouseFloors = 7;
  target_->Level9Count = 1;
  caster_->Block.ToolSlots[2] = 10;
  sGameAction blast = Slot(localserver::kUseTool, 2, 10, 2, 1 << 16 | 1, 1 << 1, world_.Now() + 9000);
  OnItemResult(blast);
  EXPECT_EQ(corner->Level, 0u);
  EXPECT_EQ(corner->Owner, -1);
  EXPECT_EQ(ring->Level, 0u);
  EXPECT_EQ(far->Level, 3u);
  EXPECT_EQ(target_->LotsOwned, 1);
  EXPECT_EQ(target_->HouseFloors, 3);
  EXPECT_EQ(target_->Level9Count, 0);
  EXPECT_EQ(target_->Block.Condition, 7);
  EXPECT_EQ(target_->TargetedEffects, 1);
  // The blast itself uses up nothing: the launch did.
  EXPECT_EQ(caster_->Block.ToolSlots[2], 10);
  ASSERT_EQ(gBoardEffects.Tools.size(), 1u);
  EXPECT_EQ(gBoardEffects.Tools[0]->Lots.size(), 2u);
  EndEffects();
  ExpectCountsBack();
}

// The cells around a point: rings of 8r cells in the server's order, the board's edge left out.
TEST_F(ItemResultsTest, CellsAroundComeInRingsInsideTheBoard) {
  EXPECT_EQ(CollectCellsAround(10, 10, 1).size(), 1u);
  EXPECT_EQ(CollectCellsAround(10, 10, 2).size(), 9u);
  EXPECT_EQ(CollectCellsAround(10, 10, 4).size(), 49u);
  const std::vector<sBoardCell> corner = CollectCellsAround(0, 0, 4);
  for (const sBoardCell& cell : corner) EXPECT_TRUE(world_.Map->Grid.Contains(cell.X, cell.Y));
  EXPECT_EQ(corner.size(), 16u);
  EXPECT_TRUE(CollectCellsAround(-5, 3, 2).empty());
}

// A long stun replaced by a later one before the effect ends: the finish step leaves the newer stun alone
// and prints no notice; an unchanged one gets its coma look and the notice.
TEST_F(ItemResultsTest, ALongStunReplacedBeforeItsEffectEndsIsLeftAlone) {
  for (bool replaced : {true, false}) {
    SCOPED_TRACE(replaced);
    gNotices.clear();
    const int32_t end = static_cast<int32_t>(world_.Now() + 20000);
    OnItemResult(Skill(23, 1, end));
    EXPECT_EQ(target_->Block.Condition, 7);
    EXPECT_EQ(target_->Block.ConditionEnd, end);
    if (replaced) target_->Block.ConditionEnd = end + 5000;
    EndEffects();
    EXPECT_EQ(target_->Block.ConditionEnd, replaced ? end + 5000 : end);
    EXPECT_EQ(gNotices.size(), replaced ? 0u : 1u);
    ExpectCountsBack();
  }
}

// A refusal answers the pending request; only the local seat sees its popup.
TEST_F(ItemResultsTest, RefusalsShowTheirReasonToTheLocalSeat) {
  struct sCase {
    uint8_t Code;
    int32_t Kind;
    int32_t Reason;
    std::string Popup;
  };
  const std::vector<sCase> cases = {
      {localserver::kSkillRefused, 4, 1, Big5("Seat身上已沒有任何卡片道具，無法搶劫！")},
      {localserver::kSkillRefused, 4, 2, Big5("你身上卡片道具欄位已滿，無法搶劫！")},
      {localserver::kSkillRefused, 4, 3, ""},
      {localserver::kSkillRefused, 44, 1, Big5("空間不足，無法使用聚集！")},
      {localserver::kSkillRefused, 44, 2, ""},
      {localserver::kCardRefused, 5, 0, Big5("所有建築物已加蓋至最高層，天使卡無效！")},
      {localserver::kCardRefused, 6, 0, Big5("所有建築物均已摧毀，惡魔卡無效！")},
      {localserver::kCardRefused, 7, 0, Big5("建築物已不存在，怪獸卡失效！")},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Code) + " " + std::to_string(c.Kind) + " " + std::to_string(c.Reason));
    for (engine::cTASK* task = list_->BackTask; task; task = task->TowardFront) {
      if (PopupNoteOf(task)) CloseScreenTask(task);
    }
    list_->Frame();
    caster_->RequestPending = 1;
    caster_->RunningEffects = c.Code == localserver::kCardRefused ? 1 : 0;
    sGameAction record = c.Code == localserver::kSkillRefused ? Skill(c.Kind, 1, c.Reason)
                                                              : Slot(c.Code, 0, c.Kind, 255, c.Reason);
    record.Code = c.Code;
    OnItemResult(record);
    EXPECT_EQ(caster_->RequestPending, 0);
    EXPECT_EQ(caster_->RunningEffects, 0);
    ExpectOnlyNote(Notes(), c.Popup);
  }
  // Another seat's refusal shows nothing here.
  world_.LocalPlayer = target_;
  list_->Frame();
  const size_t before = Notes().size();
  OnItemResult(Slot(localserver::kCardRefused, 0, 5, 255, 0));
  EXPECT_EQ(Notes().size(), before);
}

// Seats, slots, kinds, lots and lot levels out of range change nothing and make no effect.
TEST_F(ItemResultsTest, RecordsOutOfRangeChangeNothing) {
  cBUILDIN* lot = Lot(9, 12, 12, 1, 2);
  cBUILDIN* other = Lot(8, 14, 14, 0, 1);
  target_->HouseFloors = 2;
  target_->LotsOwned = 1;
  const auto bad = [this](uint8_t code, int32_t kind, int32_t slot, int32_t target, int32_t v0, int32_t v1,
                          int32_t v2) {
    sGameAction record = Slot(code, slot, kind, target, v0, v1, v2);
    return record;
  };
  std::vector<sGameAction> records = {
      bad(localserver::kUseCard, 99, 0, 1, 0, 0, 0),
      bad(localserver::kUseCard, 14, 0, 1, 1 << 16 | 7, 200 << 16 | 200, 0),
      bad(localserver::kUseCard, 2, 0, 1, 0, 0, 4000 << 16 | 3),
      bad(localserver::kUseTool, 11, 250, 255, 900 << 16 | 900, -1, 0),
      bad(localserver::kUseCard, 1, 0, 255, 77, 5, 0),
      bad(localserver::kUseCard, 16, 0, 1, 0, 0, -1),
      // Land purchase of lot 9 at level 50.
      bad(localserver::kUseCard, 2, 0, 1, 0, 0, 9 << 16 | 50),
  };
  // Land swap of lots 9 and 8 to levels 11 and 1.
  sGameAction swap = bad(localserver::kUseCard, 3, 0, 1, 9 << 16 | 8, 0, 0);
  swap.A.Small = 1 << 8 | 11;
  records.push_back(swap);
  // Building, demolishing and seizing lot 9, to levels far past the amusement park's.
  records.push_back(Skill(0, 1, 1 << 16 | 5, 9, 0x78000000));
  records.push_back(Skill(1, 1, static_cast<int32_t>(200u << 24 | 1 << 16 | 2 << 8), 9, 0));
  records.push_back(Skill(2, 1, 0, 0, 9 << 16 | 99));
  sGameAction noSeat = Skill(23, 1, 0);
  noSeat.Skill.CasterSeat = 40;
  records.push_back(noSeat);
  records.push_back(Skill(13, 1, 0, 5000, 5000));
  records.push_back(Skill(99, 1, 0));
  records.push_back(Skill(46, 255, 70 << 16, 0, 0));
  records.push_back(Skill(7, 255, 99, 3, 900 << 16 | 900));
  for (const sGameAction& record : records) OnItemResult(record);
  EXPECT_EQ(lot->Level, 2u);
  EXPECT_EQ(lot->Owner, 1);
  EXPECT_EQ(other->Level, 1u);
  EXPECT_EQ(other->Owner, 0);
  EXPECT_EQ(target_->HouseFloors, 2);
  EXPECT_EQ(target_->LotsOwned, 1);
  EXPECT_EQ(target_->CellX, 10);
  EXPECT_EQ(target_->Block.Cash, 0);
  for (const cPLAYER* player : {caster_, target_}) {
    for (int32_t slot : player->Block.CardSlots) EXPECT_EQ(slot, -1);
  }
  EndEffects();
}

}  // namespace
}  // namespace client::test
