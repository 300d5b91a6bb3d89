// The card panel and the skill dialog in the built program, out of process with scripted mouse and keys on a
// local game: the C and K keys and the command panel's card button open them, Esc closes them, a click on an
// empty slot and the keys of skills that cannot be paid do nothing, and Shift with two clicks sends the swap
// of two card slots (record 17, code 37) and of two tool slots (code 38); a target picked by pointer or key
// is the one sent, and a skill's picker closes when the skill can no longer be paid.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/dialogs/play_messages.h"
#include "localserver/world/news_database.h"
#include "mapdoc/map_document.h"
#include "mapdoc/theme.h"
#include "program_run_fixture.h"
#include "testing/sample_world.h"
#include "tools/news_writer.h"
#include "tools/sample_maps.h"

namespace client::test {
namespace {

class PanelsProgramTest : public cProgramTest {
 protected:
  PanelsProgramTest() : cProgramTest("panels_program") {
    testing_support::CopySampleWorld(".", {"MapData", "News", "PicData/Themes", "PicData/ManData"});
  }
};

// The middle of a card slot and of a tool slot on the 640 x 480 screen: the panel stands at (35, 7).
std::string CardSlot(int slot) {
  return std::to_string(35 + 48 + (slot % 7) * 75 + 25) + " " +
         std::to_string(7 + 25 + (slot / 7) * 135 + 25);
}
std::string ToolSlot(int slot) {
  return std::to_string(35 + 40 + (slot % 7) * 75 + 25) + " " +
         std::to_string(7 + 295 + (slot / 7) * 80 + 25);
}

// The virtual clock from a start at which the program's seeding draws character 0 for the market's human
// and the game goes as the skill tests below script it (the computer of seat 3 on the road above the market
// at 48 s, nobody near the spot the news test points at).
constexpr const char* kHumansClock = "ZANDOR_CLOCK=virtual:108";

std::vector<std::string> Lines(const std::string& path, const std::string& prefix) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

TEST_F(PanelsProgramTest, ThePanelsOpenByKeyAndButtonIgnoreEmptySlotsAndSwapWithShift) {
  cInputScript input;
  input.Key(4000, "C").Click(4600, CardSlot(2));
  // Shift held over four clicks.
  input.Key(5000, "Left_Shift", 2200);
  input.Click(5200, CardSlot(3)).Click(5600, CardSlot(5)).Click(6000, ToolSlot(0)).Click(6400, CardSlot(1));
  input.Click(6800, ToolSlot(8));
  input.Key(7600, "Escape").Key(8400, "K");
  for (int row = 1; row <= 5; ++row) input.Key(8600 + row * 200, std::to_string(row));
  input.Key(10000, "Escape");
  // The command panel's card button (the panel at 440, 270 of the layout).
  input.Click(11000, "482 374").Key(11800, "Space");
  const sProgramRun run =
      Run("--local-game Harbour --seats 4", 13000, input, true, "recording", "ZANDOR_RECORDS=records.txt");
  ASSERT_EQ(run.exitCode, 0) << run.log;

  const std::vector<std::string> panel = run.LinesWith("card panel");
  EXPECT_EQ(panel, (std::vector<std::string>{"card panel open", "card panel swaps 3 5 code 37",
                                             "card panel swaps 0 8 code 38", "card panel closed",
                                             "card panel open", "card panel closed"}))
      << run.log;
  EXPECT_GT(run.TimeOf("card panel open"), 4000);
  const std::vector<std::string> skills = run.LinesWith("skill dialog");
  EXPECT_EQ(skills, (std::vector<std::string>{"skill dialog open", "skill dialog closed"})) << run.log;
  EXPECT_EQ(run.TimeOf("picker open"), -1) << run.log;

  // The two swaps went out as the local seat's slot requests: kind 7, code 37 or 38, the two slots.
  std::vector<std::string> swaps;
  for (const std::string& line : Lines("records.txt", "> 17 07")) swaps.push_back(line.substr(9, 20));
  ASSERT_EQ(swaps.size(), 2u) << run.log;
  // After the kind (07) and the seat: the code, the first slot, the second (little-endian) and -1.
  EXPECT_EQ(swaps[0], "250305000000ffffffff");
  EXPECT_EQ(swaps[1], "260008000000ffffffff");
}

// The market's human holds the turn-about card (slot 0), the tortoise card (slot 1) and the road block (tool
// slot 0); the scratch copy adds the price-rise card (slot 2) and the red card (slot 3).
constexpr uint8_t kPriceRiseCard = 22, kRedCard = 19;
// On the 640 x 480 screen at the start: the human, a free road cell ahead of him, a lot beside that road, and
// the stock picker's first row.
constexpr const char* kHumanSpot = "180 228";
constexpr const char* kRoadSpot = "300 205";
constexpr const char* kLotSpot = "305 118";
constexpr const char* kFirstStockSpot = "320 160";

// Every kind of target out of process on the market: a picker opened by a slot's hot key or from the card
// panel, the pointer on the target, and a click, Enter or keypad Enter. The request carries the target under
// the pointer: the human's seat (the tortoise card takes any player, the turn-about card the player to turn),
// a free road cell and a lot of the map, the first stock; the picker then closes.
TEST_F(PanelsProgramTest, EachTargetPickedByPointerAndKeyIsTheOneSent) {
  mapdoc::cTHEME theme;
  ASSERT_EQ(theme.Load(".\\PicData\\Themes\\Normal"), 1);
  mapdoc::cZANDMAP map;
  map.SetTheme(&theme);
  ASSERT_EQ(map.Load("MapData/Market.YMD"), 1);
  map.scenario.PlayerSlots[0].SlotCards[2] = kPriceRiseCard + 1;
  map.scenario.PlayerSlots[0].SlotCards[3] = kRedCard + 1;
  ASSERT_EQ(map.SaveAs("MapData/Market.YMD"), 1);

  // How the picker opens: a hot key (Alt for a card slot, Ctrl for a tool slot) or the card panel's slot.
  const auto hotKey = [](const std::string& modifier, int slot) {
    return cInputScript().KeyWith(3000, modifier, std::to_string(slot + 1), 50);
  };
  const auto fromPanel = [](int slot) { return cInputScript().Key(2600, "C").Click(3000, CardSlot(slot)); };
  enum eTarget { kSeat, kRoadCell, kLot, kStock };
  struct sCase {
    const char* what;
    cInputScript open;
    int picker;  // the picker's kind in the log
    const char* spot;
    const char* pick;  // "click" or the key that picks
    int slot;          // a card slot (game action 70) or tool slot 0 (a transaction)
    eTarget target;
  };
  const sCase cases[] = {
      {"any player, hot key, click", hotKey("Left_Alt", 1), 6, kHumanSpot, "click", 1, kSeat},
      {"any player, panel, Enter", fromPanel(1), 6, kHumanSpot, "Return", 1, kSeat},
      {"turn, hot key, keypad Enter", hotKey("Left_Alt", 0), 5, kHumanSpot, "Keypad_Enter", 0, kSeat},
      {"turn, panel, click", fromPanel(0), 5, kHumanSpot, "click", 0, kSeat},
      {"road cell, hot key, click", hotKey("Left_Ctrl", 0), 13, kRoadSpot, "click", 0, kRoadCell},
      {"road cell, hot key, keypad Enter", hotKey("Left_Ctrl", 0), 13, kRoadSpot, "Keypad_Enter", 0,
       kRoadCell},
      {"lot, hot key, Enter", hotKey("Left_Alt", 2), 8, kLotSpot, "Return", 2, kLot},
      {"lot, panel, click", fromPanel(2), 8, kLotSpot, "click", 2, kLot},
      {"stock, panel, click", fromPanel(3), 7, kFirstStockSpot, "click", 3, kStock},
      {"stock, hot key, click", hotKey("Left_Alt", 3), 7, kFirstStockSpot, "click", 3, kStock},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.what);
    cInputScript input = c.open;
    input.Move(3400, c.spot);
    if (std::string(c.pick) == "click") {
      input.Click(3600, c.spot);
    } else {
      input.Key(3600, c.pick);
    }
    const sProgramRun run =
        Run("--local-game Market --seats 1", 4200, input, true, "recording", "ZANDOR_RECORDS=records.txt");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::string kind = std::to_string(c.picker);
    const int opened = run.TimeOf("picker open " + kind);
    ASSERT_GT(opened, 3000) << run.log;
    const int closed = run.TimeOf("picker closed " + kind);
    EXPECT_GT(closed, 3600) << run.log;
    EXPECT_LT(closed, 3800) << run.log;
    std::vector<sTracedRecord> sent;
    for (sTracedRecord& record : ReadRecordTrace("records.txt", c.target == kRoadCell ? 17 : 23))
      if (record.outgoing) sent.push_back(record);
    ASSERT_EQ(sent.size(), 1u) << run.log;
    const sTracedRecord& use = sent[0];
    if (c.target == kRoadCell) {
      // A tool's transaction: kind 2, the seat, the slot, no player, the cell as x * 65536 + y.
      EXPECT_EQ(use.bytes[0], 2);
      EXPECT_EQ(use.bytes[1], 0);
      EXPECT_EQ(use.bytes[2], c.slot);
      EXPECT_EQ(use.bytes[3], 255);
      const int32_t x = use.Int(4) / 65536, y = use.Int(4) % 65536;
      ASSERT_TRUE(map.grid.Contains(x, y)) << use.Int(4);
      EXPECT_TRUE(mapdoc::sMapDataCell{map.mapData[map.grid.CellIndex(x, y)]}.IsRoad());
      EXPECT_EQ(map.ObjectAt(x, y), nullptr);
      EXPECT_EQ(use.Int(8), -1);
      continue;
    }
    // A card's game action: code 70, the slot, the seat, then the target and the two values.
    EXPECT_EQ(use.bytes[0], 70);
    EXPECT_EQ(use.bytes[5], c.slot);
    EXPECT_EQ(use.bytes[7], 0);
    switch (c.target) {
      case kSeat:
        EXPECT_EQ(use.Int(11), 0);
        EXPECT_EQ(use.Int(15), -1);
        break;
      case kLot: {
        EXPECT_EQ(use.Int(11), 255);
        const int32_t lot = use.Int(15);
        ASSERT_TRUE(lot >= 0 && lot < static_cast<int32_t>(mapdoc::kObjectSlots)) << lot;
        EXPECT_EQ(map.kinds[lot], mapdoc::kKindBuildin);
        break;
      }
      default:
        EXPECT_EQ(use.Int(11), 255);
        EXPECT_EQ(use.Int(15), 0);  // the first stock
        break;
    }
    EXPECT_EQ(use.Int(19), -1);
  }
}

// Both skills of the market's human (character 0, on a clock that draws it for him: build, stone throw,
// blast away, seize, pick up) that take a target, out of process: the skill's key, or K and the key of its
// row in the skill dialog, opens its picker (the item picker, or the player picker); the pointer on the
// target and a click, Enter or keypad Enter send the skill's game action (code 60) with the target picked;
// the picker then closes. He picks up the road block he put down on the free road cell, and throws a stone at
// the computer of seat 3, who by then has walked down the road above the market to the lot beside it. His
// level and points suffice and his stamina (which comes back at his character's rate) fills by 40 s.
TEST_F(PanelsProgramTest, EachSkillWithATargetSendsTheTargetPicked) {
  constexpr int kPickUp = 7, kStoneThrow = 13, kItemPicker = 15, kPlayerPicker = 0, kComputerSeat = 3;
  struct sCase {
    const char* what;
    int row;  // the skill's row, 1-5
    int skill;
    int picker;  // the picker's kind in the log
    bool fromDialog;
    const char* spot;
    const char* pick;  // "click" or the key that picks
  };
  // The block's picture stands above its cell.
  constexpr const char* kBlockSpot = "318 190";
  constexpr const char* kComputerSpot = "420 100";
  const sCase cases[] = {
      {"pick up, key, click", 5, kPickUp, kItemPicker, false, kBlockSpot, "click"},
      {"pick up, dialog, Enter", 5, kPickUp, kItemPicker, true, kBlockSpot, "Return"},
      {"pick up, key, keypad Enter", 5, kPickUp, kItemPicker, false, kBlockSpot, "Keypad_Enter"},
      {"stone throw, key, click", 2, kStoneThrow, kPlayerPicker, false, kComputerSpot, "click"},
      {"stone throw, dialog, keypad Enter", 2, kStoneThrow, kPlayerPicker, true, kComputerSpot,
       "Keypad_Enter"},
  };
  mapdoc::cTHEME theme;
  ASSERT_EQ(theme.Load(".\\PicData\\Themes\\Normal"), 1);
  mapdoc::cZANDMAP map;
  map.SetTheme(&theme);
  ASSERT_EQ(map.Load("MapData/Market.YMD"), 1);
  map.scenario.PlayerSlots[0].SlotLevel = 20;
  for (uint8_t& god : map.scenario.GodEnabled) god = 0;
  ASSERT_EQ(map.SaveAs("MapData/Market.YMD"), 1);

  constexpr int kUseAt = 48000;
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The road block (tool slot 0) on the free road cell.
    cInputScript input;
    input.KeyWith(3000, "Left_Ctrl", "1", 50).PointedClick(3600, kRoadSpot, 200);
    if (c.fromDialog) input.Key(kUseAt - 600, "K");
    input.Key(kUseAt, std::to_string(c.row)).Move(kUseAt + 400, c.spot);
    if (std::string(c.pick) == "click") {
      input.Click(kUseAt + 600, c.spot);
    } else {
      input.Key(kUseAt + 600, c.pick);
    }
    const sProgramRun run = Run("--local-game Market --seats 1", kUseAt + 1400, input, false, "recording",
                                std::string("ZANDOR_RECORDS=records.txt ") + kHumansClock);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::string kind = std::to_string(c.picker);
    EXPECT_EQ(run.TimesOf("picker open " + kind).size(), 1u) << run.log;
    EXPECT_GE(run.TimeOf("picker open " + kind), kUseAt) << run.log;
    const int closed = run.TimeOf("picker closed " + kind);
    EXPECT_GT(closed, kUseAt + 600) << run.log;
    EXPECT_LT(closed, kUseAt + 800) << run.log;

    // The block went down as a tool's transaction (kind 2) on a cell; the server's answer names the item.
    std::vector<sTracedRecord> placed;
    for (sTracedRecord& record : ReadRecordTrace("records.txt", 17))
      if (!record.outgoing && record.bytes[0] == 2 && record.bytes[1] == 0) placed.push_back(record);
    ASSERT_EQ(placed.size(), 1u) << run.log;
    std::vector<sTracedRecord> used;
    for (sTracedRecord& record : ReadRecordTrace("records.txt", 23))
      if (record.outgoing && record.bytes[0] == 60) used.push_back(record);
    ASSERT_EQ(used.size(), 1u) << run.log;
    // A skill's game action: code 60, the skill, the seat, then the target and the two values.
    const sTracedRecord& use = used[0];
    EXPECT_EQ(use.bytes[5], c.skill);
    EXPECT_EQ(use.bytes[7], 0);
    if (c.skill == kPickUp) {
      // No player (255) and the item's id.
      EXPECT_EQ(use.Int(11), 255);
      EXPECT_GE(use.Int(15), 50000);
      EXPECT_LT(use.Int(15), 60000);
    } else {
      EXPECT_EQ(use.Int(11), kComputerSeat);
      EXPECT_EQ(use.Int(15), -1);
    }
    EXPECT_EQ(use.Int(19), -1);
  }
}

// The market's human (character 0, on a clock that draws it for him, level 5: stone throw is his second
// skill, 60 points) holds the stone throw's player picker open over a spot with nobody on it when the news
// takes 30 points from every player. The scratch copy's news are two such items, one a cycle: the first
// leaves him 70, the second, while the picker is open, 40: the picker closes with "點數已不足！" and nothing
// goes out for the skill. No god walks in, and the other seats use no skill, card or tool.
TEST_F(PanelsProgramTest, ThePickerClosesWhenTheNewsTakesThePointsTheSkillCosts) {
  constexpr int kPlayerPicker = 0, kNoPointsMessage = 40, kStoneThrow = 13, kStoneThrowSlot = 2;
  // A news item's fields: every player, the points, a subtraction.
  constexpr int32_t kNewsAllOfAClass = 1, kNewsPlayers = 0, kNewsPointsSubject = 18, kNewsSubtract = 10;
  mapdoc::cTHEME theme;
  ASSERT_EQ(theme.Load(".\\PicData\\Themes\\Normal"), 1);
  mapdoc::cZANDMAP map;
  map.SetTheme(&theme);
  ASSERT_EQ(map.Load("MapData/Market.YMD"), 1);
  for (uint8_t& god : map.scenario.GodEnabled) god = 0;
  map.scenario.PlayerSlots[1].SlotType = 0;
  // The computer seats neither use skills nor hold cards or tools.
  map.scenario.DisabledSkills = ~(uint64_t{1} << kStoneThrow);
  map.scenario.DisabledCards = ~0u;
  map.scenario.DisabledTools = ~0u;
  for (size_t seat = 1; seat < kScenarioSlotCount; ++seat) {
    for (uint8_t& card : map.scenario.PlayerSlots[seat].SlotCards) card = 0;
    for (uint8_t& tool : map.scenario.PlayerSlots[seat].SlotTools) tool = 0;
  }
  ASSERT_EQ(map.SaveAs("MapData/Market.YMD"), 1);
  std::vector<localserver::sNewsItem> news(2);
  for (size_t n = 0; n < news.size(); ++n) {
    localserver::sNewsItem& item = news[n];
    item.First = static_cast<int32_t>(n);
    std::snprintf(item.Title, sizeof item.Title, "Points tax");
    std::snprintf(item.EffectText, sizeof item.EffectText, "Points -30");
    std::snprintf(item.NewsLine, sizeof item.NewsLine, "Every player pays 30 points.");
    item.Usable = 1;
    item.SelectorKind = kNewsAllOfAClass;
    item.SelectorParam = kNewsPlayers;
    item.Subject = kNewsPointsSubject;
    item.Operation = kNewsSubtract;
    item.Amount = 30;
  }
  ASSERT_TRUE(tools::WriteNewsDatabase(std::string("News/") + tools::kSampleNewsFile,
                                       tools::SampleCompanies(), news));

  // The second news takes effect at 88.5 s.
  constexpr int kOpenAt = 86000;
  constexpr const char* kNobody = "330 110";
  cInputScript input;
  input.Move(kOpenAt - 400, kNobody).Key(kOpenAt, std::to_string(kStoneThrowSlot));
  const sProgramRun run = Run("--local-game Market --seats 1", kOpenAt + 5000, input, false, "recording",
                              std::string("ZANDOR_RECORDS=records.txt ") + kHumansClock);
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const std::string kind = std::to_string(kPlayerPicker);
  ASSERT_EQ(run.TimesOf("picker open " + kind).size(), 1u) << run.log;
  const int opened = run.TimeOf("picker open " + kind);
  EXPECT_GE(opened, kOpenAt) << run.log;
  const int closed = run.TimeOf("picker closed " + kind);
  EXPECT_GT(closed, opened) << run.log;
  const int message = run.TimeOf(std::string("popup note 1: ") + PlayMessageText(kNoPointsMessage));
  EXPECT_GT(message, opened) << run.log;
  EXPECT_LE(message, closed) << run.log;
  EXPECT_TRUE(run.LinesWith("picker sent").empty()) << run.log;
  for (const sTracedRecord& record : ReadRecordTrace("records.txt", 23))
    EXPECT_FALSE(record.outgoing && record.bytes[0] == 60) << run.log;
  // The points the program kept ("= seat 0 ..." lines of the trace): 100, 70 after the first news, 40.
  std::vector<std::string> points;
  std::ifstream trace("records.txt");
  for (std::string line; std::getline(trace, line);) {
    if (line.rfind("= seat 0 ", 0) != 0) continue;
    const size_t at = line.find(" points ");
    if (at != std::string::npos) {
      const std::string value = line.substr(at + 8, line.find(' ', at + 8) - at - 8);
      if (points.empty() || points.back() != value) points.push_back(value);
    }
  }
  EXPECT_EQ(points, (std::vector<std::string>{"100", "70", "40"}));
}

}  // namespace
}  // namespace client::test
