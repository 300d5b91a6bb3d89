// The rule tables: texts, the rows the rules read, deck counts and the seat templates.
#include "localserver/world/rule_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "localserver/player/player_block.h"
#include "platform/text_encoding.h"

namespace localserver {
namespace {

std::string Utf8(uint32_t id) {
  return platform::ConvertText(RuleText(id), platform::Encoding::kBig5, platform::Encoding::kUtf8).value();
}

// Each id is a text id stored in a table row: a name field, or the first word of a character or
// god row cast to an id. RuleText looks up that id, and the result must equal the expected text
// once converted to UTF-8.
TEST(RuleTables, TextsAreTheBig5Names) {
  EXPECT_EQ(Utf8(kCardTable[0].Name), "均富卡");
  EXPECT_EQ(Utf8(kCardTable[19].Name), "紅　卡");
  EXPECT_EQ(Utf8(kCardTable[21].EffectText), "５％充公");
  EXPECT_EQ(Utf8(kToolTable[14].Name), "隱形藥水");
  EXPECT_EQ(Utf8(kSkillTable[46].Name), "煉妖壺");
  EXPECT_EQ(Utf8(kStepCardTable[13].Name), "問號牌");
  EXPECT_EQ(Utf8(kFateTable[8].Text), "得到卡片一張(庫存亂數)");
  EXPECT_EQ(Utf8(static_cast<uint32_t>(kCharacterTable[17].Word[0])), "鐵探長");
  EXPECT_EQ(Utf8(static_cast<uint32_t>(kGodTable[0].Word[0])), "財神");
  // Words 0 and 9 of god row 0 hold the same text id.
  EXPECT_EQ(kGodTable[0].Word[0], kGodTable[0].Word[9]);
  EXPECT_EQ(Utf8(static_cast<uint32_t>(kGodTable[10].Word[0])), "乞丐_阿豪");
  // Row 25 keeps the system's own spelling.
  EXPECT_EQ(Utf8(static_cast<uint32_t>(kGodTable[25].Word[0])), "乞丐_林曉霏");
  // An id past the end of the texts yields an empty string, not a failure.
  EXPECT_STREQ(RuleText(100000), "");
}

// One card kind's expected row. The single stock value is checked against both MaxStock and
// ShopStock, so each sampled card starts with its shop stock full.
struct CardRow {
  int kind, price, level, stock, cls, duration;
};

TEST(RuleTables, CardRows) {
  // Six sampled kinds. Durations mix -1 (kinds 0 and 18) with timed values such as 48000 and
  // 72000. The fields checked after the per-row ones hold the same value for every sampled kind.
  for (const CardRow& row :
       {CardRow{0, 300, 10, 2, 2, -1}, CardRow{12, 50, 1, 5, 1, 5}, CardRow{16, 30, 6, 4, 2, 48000},
        CardRow{17, 60, 1, 0, 0, 72000}, CardRow{18, 25, 1, 0, 0, -1}, CardRow{24, 70, 1, 3, 0, 72000}}) {
    const sCardInfo& card = kCardTable[row.kind];
    EXPECT_EQ(card.Price, row.price) << row.kind;
    EXPECT_EQ(card.Level, row.level) << row.kind;
    EXPECT_EQ(card.MaxStock, row.stock) << row.kind;
    EXPECT_EQ(card.ShopStock, row.stock) << row.kind;
    EXPECT_EQ(card.Class, row.cls) << row.kind;
    EXPECT_EQ(card.Duration, row.duration) << row.kind;
    EXPECT_EQ(card.UseCount, 0);
    EXPECT_EQ(card.Enabled, 1);
    EXPECT_EQ(card.One64, 1);
    EXPECT_EQ(card.Unset68[18], -1);
  }
  // Card 15 is checked apart from the loop because it is not among the sampled kinds.
  EXPECT_EQ(kCardTable[15].ClientSettings52[1], -1);
}

// Spot checks of tool and skill rows. Skill 2's stamina cost of 255 equals the energy ceiling that
// RegainEnergy and PaySkillCost enforce in the player tests.
TEST(RuleTables, ToolAndSkillRows) {
  EXPECT_EQ(kToolTable[8].Duration, 6000);
  EXPECT_EQ(kToolTable[9].Duration, 48000);
  EXPECT_EQ(kToolTable[13].Duration, 48000);
  EXPECT_EQ(kToolTable[10].ClientSettings48[0], 20);
  EXPECT_EQ(kToolTable[10].Price, 400);
  EXPECT_EQ(kToolTable[3].MaxStock, 11);
  EXPECT_EQ(kSkillTable[2].StaminaCost, 255);
  EXPECT_EQ(kSkillTable[2].PointsCost, 250);
  EXPECT_EQ(kSkillTable[4].PointsCost, 10);
  EXPECT_EQ(kSkillTable[28].Duration, 0);
  EXPECT_EQ(kSkillTable[37].Duration, 2000);
  EXPECT_EQ(kSkillTable[46].Level, 15);
  // Every skill row must be enabled, not just the sampled ones.
  for (const sSkillInfo& skill : kSkillTable) EXPECT_EQ(skill.Enabled, 1);
}

// Sums each deck's counts over every step card kind: each deck must total 100 cards, and the Copy
// fields must mirror the counts row by row.
TEST(RuleTables, StepDeckCounts) {
  int strategy = 0;
  int fun = 0;
  for (const sStepCardInfo& row : kStepCardTable) {
    strategy += row.StrategyCount;
    fun += row.FunCount;
    EXPECT_EQ(row.StrategyCountCopy, row.StrategyCount);
    EXPECT_EQ(row.FunCountCopy, row.FunCount);
  }
  EXPECT_EQ(strategy, 100);
  EXPECT_EQ(fun, 100);
  // The direct and fate cards are not in the deck.
  for (int kind : {10, 14}) {
    EXPECT_EQ(kStepCardTable[kind].StrategyCount, 0);
    EXPECT_EQ(kStepCardTable[kind].FunCount, 0);
    // Both kinds 10 and 14 must also be disabled, not just have zero counts.
    EXPECT_EQ(kStepCardTable[kind].Enabled, 0);
  }
}

TEST(RuleTables, CharactersAndGods) {
  // The word at kCharacterSexWord is 1 for character row 2 and 0 for row 0.
  EXPECT_EQ(kCharacterTable[2].Word[kCharacterSexWord], 1);
  EXPECT_EQ(kCharacterTable[0].Word[kCharacterSexWord], 0);
  EXPECT_EQ(kCharacterTable[11].Word[22], 30);
  EXPECT_EQ(kGodTable[4].Word[4], 240000);
  EXPECT_EQ(kGodTable[9].Word[6], 48000);
  EXPECT_EQ(kGodTable[27].Word[4], -1);
  // Fate outcome weights must add up to exactly 100 over the whole table.
  int weights = 0;
  for (const sFateOutcome& fate : kFateTable) weights += fate.Weight;
  EXPECT_EQ(weights, 100);
}

// MakeSeatTemplate fills a whole sPlayerBlock for each of the 12 seats. Only Colour follows the
// seat number; the slot ends, condition, god, follower and own team start at -1, and money and
// level steps start at 0.
TEST(RuleTables, SeatTemplatesDifferOnlyInColour) {
  for (int seat = 0; seat < 12; ++seat) {
    sPlayerBlock block;
    MakeSeatTemplate(seat, &block);
    EXPECT_STREQ(block.Name, "0");
    EXPECT_EQ(block.Team, 1);
    EXPECT_EQ(block.Colour, seat);
    EXPECT_EQ(block.Condition, -1);
    EXPECT_EQ(block.God, -1);
    EXPECT_EQ(block.Follower, -1);
    EXPECT_EQ(block.OwnTeam, -1);
    EXPECT_EQ(block.CardSlots[0], -1);
    EXPECT_EQ(block.CardSlotsEnd, -1);
    EXPECT_EQ(block.ToolSlotsEnd, -1);
    EXPECT_EQ(block.StepSlots[2], -1);
    EXPECT_EQ(block.LastWord, 1);
    EXPECT_EQ(block.Cash, 0);
    EXPECT_EQ(block.LevelSteps, 0);
  }
}

}  // namespace
}  // namespace localserver
