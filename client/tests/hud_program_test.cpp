// The human's seat played out of process with scripted input alone: five game minutes of a local game on the
// larger sample map in which cards are chosen by click and by key and sent; the log shows each command with
// its cards, the walk of their sum and the new cards dealt; Tab moves the focus and the grave key hides and
// shows the HUD; in the hospital C only clicks and K does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "client/hud/system_texts.h"
#include "client/players/character_lines.h"
#include "localserver/protocol/game_action_codes.h"
#include "localserver/protocol/game_records.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapdoc/theme.h"
#include "program_run_fixture.h"
#include "testing/run_command.h"
#include "testing/sample_world.h"

namespace {

namespace fs = std::filesystem;
using client::test::cInputScript;
using client::test::sProgramRun;

class HudProgramTest : public client::test::cProgramTest {
 protected:
  HudProgramTest() : cProgramTest("hud_program") {
    testing_support::CopySampleWorld(".", {"MapData", "News", "PicData/Themes", "PicData/ManData"});
  }
};

// Where the command panel of the 640 x 480 layout (at 440, 270) shows its cards and its go button.
constexpr const char* kCardSpots[3] = {"466 319", "506 319", "546 319"};
constexpr const char* kGoSpot = "604 319";
constexpr const char* kCardKeys[3] = {"Delete", "End", "PageDown"};
constexpr int kGameMs = 300000;
constexpr int kMoveEvery = 20000;

struct sCommand {
  int cards[3];
};

// "player command 10 seat S cards A B C"
bool ReadCommand(const std::string& line, sCommand* command) {
  int code = 0, seat = 0;
  return std::sscanf(line.c_str(), "player command %d seat %d cards %d %d %d", &code, &seat,
                     &command->cards[0], &command->cards[1], &command->cards[2]) == 5 &&
         code == 10;
}

// The player commands (record 19) of a command and seat in a record trace ("> kind hex" went to the server,
// "< kind hex" came from it): how many went out and how many came back accepted.
struct sCommandRecords {
  int sent = 0, accepted = 0;
};
sCommandRecords CommandRecords(const std::string& file, int command, int seat) {
  std::ifstream trace(file);
  sCommandRecords found;
  for (std::string line; std::getline(trace, line);) {
    if (line.size() < 5 + 2 * 19 || line.compare(1, 4, " 19 ") != 0) continue;
    const int seatPlus10 = std::stoi(line.substr(5 + 2 * 14, 2), nullptr, 16);
    if (std::stoi(line.substr(5 + 2 * 15, 2), nullptr, 16) != command || seatPlus10 != seat + 10) continue;
    (line[0] == '>' ? found.sent : found.accepted) += 1;
  }
  return found;
}

// A move every 20 s from 4 s on until the end, its card chosen by click (even moves) or by key (odd ones);
// with answers, Esc 10 s after each move cancels the event dialog its walk opened, so that the next move
// finds the board free. The moves end 20 s before end.
cInputScript Moves(int end, bool answers) {
  cInputScript input;
  int moves = 0;
  for (int at = 4000; at + kMoveEvery <= end; at += kMoveEvery, ++moves) {
    const int card = moves % 3;
    if (moves % 2 == 0) {
      input.Click(at, kCardSpots[card]).Click(at + 300, kGoSpot);
    } else {
      input.Key(at, kCardKeys[card]).Key(at + 300, "Space");
    }
    if (answers) {
      // A second Esc for a dialog under a news note, which takes the first one.
      input.Key(at + kMoveEvery / 2, "Escape").Key(at + kMoveEvery / 2 + 2000, "Escape");
    }
  }
  return input;
}

TEST_F(HudProgramTest, TheHumanPlaysFiveGameMinutesWithMouseAndKeys) {
  cInputScript input = Moves(kGameMs, true);
  // Tab three times (from the command panel to the function menu, round to the status bar, then the
  // layout\'s information window), the grave key twice.
  input.Key(10000, "Tab").Key(10300, "Tab").Key(10600, "Tab");
  input.Key(11000, "`").Key(11500, "`");
  const sProgramRun run = Run("--local-game Harbour --seats 4", kGameMs + 2000, input, true, "recording",
                              "ZANDOR_RECORDS=records.txt");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_NE(run.TimeOf("quit time reached"), -1);

  // The moves in order: each command with the card chosen, the walk of their sum, the new cards dealt.
  struct sMove {
    sCommand command{};
    int walk = -1;
    bool dealt = false;
    bool held = false;  // the walk stopped at the jail or the hospital
  };
  std::vector<sMove> played;
  for (const std::string& line : run.LinesWith("")) {
    sCommand command{};
    if (ReadCommand(line, &command)) {
      played.push_back({command});
    } else if (!played.empty() && line.rfind("local walk of ", 0) == 0) {
      played.back().walk = std::stoi(line.substr(14));
    } else if (!played.empty() && line.rfind("move cards dealt", 0) == 0) {
      played.back().dealt = true;
    } else if (!played.empty() && (line.find("new cJailDialog") != std::string::npos ||
                                   line.find("new cHospitalDialog") != std::string::npos)) {
      played.back().held = true;
    }
  }
  // Of the 14 moves' times, the ones that find the character still walking or waiting for its new cards
  // send nothing: 12 moves are sent. A dialog left open, or a walk that stalls, would hold every move after
  // it.
  std::printf("%zu of %d moves sent\n", played.size(), kGameMs / kMoveEvery - 1);
  ASSERT_GE(played.size(), 8u) << run.log;
  bool byClick = false, byKey = false;
  for (size_t i = 0; i < played.size(); ++i) {
    const sMove& move = played[i];
    int chosen = 0, sum = 0, slot = -1;
    bool steps = true;
    for (int s = 0; s < 3; ++s) {
      const int card = move.command.cards[s];
      if (card == 255) continue;
      ++chosen, slot = s;
      sum += card;
      steps = steps && card <= 9;
    }
    EXPECT_EQ(chosen, 1) << "move " << i;
    byClick |= slot >= 0 && i % 2 == 0 && slot == static_cast<int>(i % 3);
    byKey |= slot >= 0 && i % 2 == 1 && slot == static_cast<int>(i % 3);
    EXPECT_NE(move.walk, -1) << "move " << i << " walked\n" << run.log;
    if (steps) {
      EXPECT_EQ(move.walk, sum) << "move " << i;
    }
    // A walk held at the jail or the hospital can outlast the time to the next move.
    if (i + 1 < played.size() && !move.held) {
      EXPECT_TRUE(move.dealt) << "new cards after move " << i << "\n" << run.log;
    }
  }
  EXPECT_TRUE(byClick);
  EXPECT_TRUE(byKey);

  // The focus starts on the status bar; the first move's click on the command panel focuses it; Tab: the
  // function menu, the status bar (no chat is open), then the information window; the grave key hides, then
  // shows.
  std::vector<std::string> hud;
  for (const std::string& line : run.LinesWith("hud ")) {
    if (line.rfind("hud focus", 0) == 0 || line.rfind("hud panels", 0) == 0) hud.push_back(line);
  }
  ASSERT_GE(hud.size(), 7u) << run.log;
  EXPECT_EQ((std::vector<std::string>(hud.begin(), hud.begin() + 7)),
            (std::vector<std::string>{"hud focus 0", "hud focus 2", "hud focus 3", "hud focus 0",
                                      "hud focus 1", "hud panels hidden 1", "hud panels hidden 0"}))
      << run.log;
  EXPECT_NE(run.TimeOf("hud key Tab, click"), -1);

  // Forty steps raise the human a level: under the fun rules the points roll turns up and closes by itself,
  // the points rolled go to the server (game action 50 of seat 0) and come back added to the seat's points,
  // and the walk goes on (new cards after it).
  const int rolled = run.TimeOf("new cPointsRollDialog class !");
  ASSERT_NE(rolled, -1) << run.log;
  const int rollClosed = run.TimeOf("delete cPointsRollDialog class !");
  EXPECT_GT(rollClosed, rolled);
  EXPECT_LT(rollClosed, rolled + 3000);
  std::vector<client::test::sTracedRecord> rolls, added;
  for (client::test::sTracedRecord& record : client::test::ReadRecordTrace("records.txt", 23)) {
    if (record.bytes[0] == localserver::kPointsRoll) (record.outgoing ? rolls : added).push_back(record);
  }
  ASSERT_FALSE(rolls.empty());
  ASSERT_EQ(added.size(), rolls.size());
  EXPECT_EQ(rolls[0].Int(9), 0);  // the seat
  EXPECT_GE(rolls[0].Int(5), 0);
  EXPECT_EQ(added[0].Int(5), 0);
  EXPECT_GE(added[0].Int(9), std::min(rolls[0].Int(5), 999));
  const std::vector<int> deals = run.TimesOf("move cards dealt");
  EXPECT_TRUE(std::any_of(deals.begin(), deals.end(), [&](int at) { return at > rollClosed; })) << run.log;
}

// While an event dialog is open the HUD's keys do nothing: the human's second move passes the jail, whose
// dialog opens and holds the walk; Tab, the grave key, C, K and a card key are ignored until Esc or the
// right button cancels the dialog, after which Tab moves the focus again and the walk goes on at once: the
// continue goes out and is accepted, the walk ends and new cards are dealt within a few seconds, and the
// later moves are accepted. The first run finds when the dialog opens, the others (the same input up to
// then) press the keys while it is open.
TEST_F(HudProgramTest, TheJailsDialogIgnoresTheHudKeysAndCancelsByEscOrTheRightButton) {
  constexpr int kRunMs = 90000;
  constexpr int kMovesEnd = 4000 + 4 * kMoveEvery;
  const cInputScript moves = Moves(kMovesEnd, false);
  const sProgramRun first = Run("--local-game Harbour --seats 4", kRunMs, moves);
  ASSERT_EQ(first.exitCode, 0) << first.log;
  const int opened = first.TimeOf("new cJailDialog class !");
  ASSERT_NE(opened, -1) << "the second move passes the jail\n" << first.log;
  // Unanswered, the dialog stays open until the server ends the walk's hold at the jail (after about 30 s).
  const int firstClosed = first.TimeOf("delete cJailDialog class !");
  EXPECT_GE(firstClosed, opened + 20000) << first.log;

  struct sCancel {
    const char* name;
    std::vector<std::string> lines;  // at the cancel's time, then 100 ms later
  };
  const sCancel kCancels[] = {{"Esc", {"key Escape down", "key Escape up"}},
                              {"the right button", {"mouse right down 320 240", "mouse right up 320 240"}}};
  const int keysAt = opened + 1000;
  const int cancelAt = keysAt + 3000;
  for (const sCancel& cancel : kCancels) {
    SCOPED_TRACE(cancel.name);
    // The later walks' dialogs are cancelled too (Esc 10 s after each move), so that the moves after them
    // find the board free.
    cInputScript input = moves;
    const cInputScript answered = Moves(kMovesEnd, true);
    for (const auto& [at, line] : answered.ByTime()) {
      if (at > cancelAt + 1000 && line.rfind("key Escape", 0) == 0) input.Line(at, line);
    }
    const char* const kIgnored[] = {"Tab", "`", "C", "K", kCardKeys[0]};
    for (size_t k = 0; k < std::size(kIgnored); ++k)
      input.Key(keysAt + 400 * static_cast<int>(k), kIgnored[k]);
    input.Line(cancelAt, cancel.lines[0]).Line(cancelAt + 100, cancel.lines[1]);
    input.Key(cancelAt + 1000, "Tab");
    const sProgramRun run =
        Run("--local-game Harbour --seats 4", kRunMs, input, true, "recording", "ZANDOR_RECORDS=records.txt");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.TimeOf("new cJailDialog class !"), opened) << run.log;
    const int closed = run.TimeOf("delete cJailDialog class !");
    ASSERT_GE(closed, cancelAt) << run.log;
    EXPECT_LT(closed, cancelAt + 500) << run.log;
    // Between the opening and the close no hot key acted, nor did the focus or the panels change.
    for (const char* text : {"hud key", "hud focus", "hud panels", "player command"}) {
      for (int at : run.TimesOf(text)) {
        EXPECT_FALSE(at >= opened && at <= closed) << text << " at " << at << "\n" << run.log;
      }
    }
    // With the dialog closed Tab acts again, and the walk goes on to its end: new cards.
    const std::vector<int> tabs = run.TimesOf("hud key Tab, click");
    ASSERT_FALSE(tabs.empty()) << run.log;
    EXPECT_GE(tabs.back(), cancelAt + 1000);
    // The held walk resumes with the answer: one continue, accepted, and the new cards soon after.
    const sCommandRecords resumed = CommandRecords("records.txt", 26, 0);
    EXPECT_EQ(resumed.sent, 1) << run.log;
    EXPECT_EQ(resumed.accepted, 1) << run.log;
    const std::vector<int> deals = run.TimesOf("move cards dealt");
    const auto dealt = std::find_if(deals.begin(), deals.end(), [&](int at) { return at > closed; });
    ASSERT_NE(dealt, deals.end()) << run.log;
    EXPECT_LT(*dealt, closed + 10000) << run.log;
    // The moves after it are sent and the server takes them; a move sent while a later walk is held at a
    // second stop can still be refused.
    const sCommandRecords moved = CommandRecords("records.txt", 10, 0);
    EXPECT_GE(moved.sent, 4) << run.log;
    EXPECT_GE(moved.accepted, 3) << run.log;
  }
}

// The human's walk ends beside a free lot: the build dialog opens, Enter buys, and the server takes the
// purchase for the local seat: the command goes out (record 19, command 16 of seat 0) and comes back from
// the server as accepted, which on a free lot makes seat 0 its owner (a refused purchase comes back as a
// board order instead). The first run finds when the dialog opens.
TEST_F(HudProgramTest, TheBuildDialogBuysTheFreeLotWithEnter) {
  constexpr int kFindMs = 92000;
  const cInputScript moves = Moves(kFindMs + kMoveEvery, true);
  cInputScript before;
  for (const auto& [at, line] : moves.ByTime()) {
    if (at < kFindMs) before.Line(at, line);
  }
  const sProgramRun first = Run("--local-game Harbour --seats 4", kFindMs, before);
  ASSERT_EQ(first.exitCode, 0) << first.log;
  const int opened = first.TimeOf("new cBuildDialog class !");
  ASSERT_NE(opened, -1) << "a walk ends beside a free lot\n" << first.log;

  cInputScript input;
  for (const auto& [at, line] : before.ByTime()) {
    if (at < opened) input.Line(at, line);
  }
  input.Key(opened + 1000, "Return");
  const sProgramRun run = Run("--local-game Harbour --seats 4", opened + 3000, input, true, "recording",
                              "ZANDOR_RECORDS=records.txt");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const int closed = run.TimeOf("delete cBuildDialog class !");
  EXPECT_GE(closed, opened + 1000) << run.log;
  EXPECT_LT(closed, opened + 1500) << run.log;
  EXPECT_EQ(run.LinesWith("player command 16"),
            std::vector<std::string>{"player command 16 seat 0 cards 255 255 255"})
      << run.log;
  const sCommandRecords bought = CommandRecords("records.txt", 16, 0);
  EXPECT_EQ(bought.sent, 1);
  EXPECT_EQ(bought.accepted, 1);
}

// A profile of random layout words (its status bar, the board's origin, and every panel far off the screen)
// starts the game on the default layout: the board and every panel where a player without a profile sees
// them.
TEST_F(HudProgramTest, AProfileOfRandomLayoutWordsStartsOnTheDefaultLayout) {
  const auto firstScreen = [this](const std::string& shot) {
    const sProgramRun run =
        Run("--local-game Harbour --seats 4", 4500, {}, true, "recording", "ZANDOR_SHOT=4000:" + shot);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.TimeOf("screenshot to " + shot), -1) << run.log;
    fs::remove("Save/Player.pof");
    return run;
  };
  firstScreen("default.png");
  fs::create_directories("Save");
  fs::copy_file(ZANDOR_SOURCE_DIR "/client/tests/data/random_layout_profile.pof", "Save/Player.pof");
  const sProgramRun run = firstScreen("random.png");
  EXPECT_EQ(run.LinesWith("each at its default place").size(), 3u) << run.log;
  EXPECT_EQ(Differing("default.png", 0, 0, "random.png", 0, 0, 640, 480), 0);
}

// A news note that comes while the quit box is open holds the input (it is modal), so it is wholly in view
// wherever the player dragged the board: with the status bar, which the whole view follows, dragged to the
// lower right, as much of the note shows as without the drag. A click takes the note away, and the quit
// box's OK then ends the game.
TEST_F(HudProgramTest, ANoteOverTheQuitBoxIsInViewAndOkThenQuits) {
  constexpr const char* kQuitEntry = "181 464";
  constexpr const char* kQuitOk = "238 449";
  constexpr int kShotAt = 18000;  // after the first news note (16.5 s in)
  // The pixels of the note's paper in a shot.
  const auto notePixels = [](const std::string& shot) {
    int32_t width = 0, height = 0;
    const std::vector<uint8_t> rgb = client::test::ReadPicturePixels(shot, &width, &height);
    int count = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
      count +=
          std::abs(rgb[i] - 255) <= 8 && std::abs(rgb[i + 1] - 242) <= 8 && std::abs(rgb[i + 2] - 180) <= 8;
    return count;
  };
  const auto quitBoxAndNote = [&](bool dragged, const std::string& shot) {
    cInputScript input;
    if (dragged) {
      input.Move(5000, "300 20").Line(5200, "mouse left down 300 20");
      input.Move(5400, "450 200").Move(5600, "620 300").Line(5800, "mouse left up 620 300");
    }
    input.Click(10000, kQuitEntry).Click(kShotAt + 1000, kQuitOk).Click(kShotAt + 1600, kQuitOk);
    const sProgramRun run = Run("--local-game Harbour --seats 4", kShotAt + 5000, input, true, "recording",
                                "ZANDOR_SHOT=" + std::to_string(kShotAt) + ":'" + shot + "'");
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const int opened = run.TimeOf("new cQuitDialog class"), noted = run.TimeOf("popup note 0: ");
    EXPECT_GT(noted, opened) << run.log;
    EXPECT_LT(noted, kShotAt) << run.log;
    // The first click took the note; OK then closed the box and ended the game.
    EXPECT_GT(run.TimeOf("end screen 1"), kShotAt + 1600) << run.log;
    EXPECT_GT(run.TimeOf("delete cQuitDialog class"), kShotAt + 1600) << run.log;
    return notePixels(shot);
  };
  const int undragged = quitBoxAndNote(false, (folder_.path() / "note.png").string());
  EXPECT_GT(undragged, 10000);
  EXPECT_EQ(quitBoxAndNote(true, (folder_.path() / "dragged_note.png").string()), undragged);
}

// The game information of the developer start shows the settings the game runs by, as the server answered
// them for the local seat (its rules records): the room's starting cash and time limit (60 minutes, which the
// game's clock counts down), not the map's own.
TEST_F(HudProgramTest, TheGameInfoShowsTheRulesTheGameRunsBy) {
  constexpr const char* kGameInfoEntry = "150 464";
  const std::string shot = (folder_.path() / "game_info.png").string();
  const sProgramRun run =
      Run("--local-game Harbour --seats 4", 4500, cInputScript().Click(3000, kGameInfoEntry), true,
          "recording", "ZANDOR_RECORDS=records.txt ZANDOR_SHOT=4000:'" + shot + "'");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_NE(run.TimeOf("game start: 12 seats on Harbour.ymd, time limit 3600000 ms"), -1) << run.log;
  // The server's last answer for seat 0.
  localserver::sRoomRules rules{};
  bool answered = false;
  for (const client::test::sTracedRecord& record :
       client::test::ReadRecordTrace("records.txt", sizeof(localserver::sRoomRules))) {
    if (record.outgoing || record.bytes[0] != 0 || record.bytes[1] != 0) continue;
    std::memcpy(&rules, record.bytes.data(), sizeof rules);
    answered = true;
  }
  ASSERT_TRUE(answered) << run.log;
  EXPECT_EQ(rules.StartCash, 200000);
  EXPECT_EQ(rules.TimeLimitIndex, 3);
  using client::eSystemText;
  using client::SystemText;
  const auto format = [](eSystemText text, int value) {
    char shown[64];
    std::snprintf(shown, sizeof shown, SystemText(text), value);
    return std::string(shown);
  };
  const auto choice = [](eSystemText first, int by) {
    return std::string(SystemText(client::Offset(first, static_cast<size_t>(by))));
  };
  const std::vector<std::string> info = run.LinesWith("game info: ");
  ASSERT_EQ(info.size(), 1u) << run.log;
  std::vector<std::string> values;
  for (size_t at = info[0].find(" | "); at != std::string::npos;) {
    const size_t next = info[0].find(" | ", at + 3);
    values.push_back(info[0].substr(at + 3, next == std::string::npos ? std::string::npos : next - at - 3));
    at = next;
  }
  ASSERT_EQ(values.size(), 14u) << info[0];
  // The rows from the game type on: type, cash, points, vehicle, time, victory, difficulty, freeze.
  EXPECT_EQ(values[6], choice(eSystemText::kTypeBusiness, rules.GameType));
  EXPECT_EQ(values[7], format(eSystemText::kCashFormat, rules.StartCash));
  EXPECT_EQ(values[8], format(eSystemText::kPointsFormat, rules.StartPoints));
  EXPECT_EQ(values[9], choice(eSystemText::kOnFoot, rules.StartVehicle));
  EXPECT_EQ(values[10], choice(eSystemText::kTime15, rules.TimeLimitIndex));
  EXPECT_EQ(values[11],
            format(client::Offset(eSystemText::kVictoryRich, rules.WinCondition), rules.FinishLaps));
  EXPECT_EQ(values[12], choice(eSystemText::kEasy, rules.Difficulty));
  EXPECT_EQ(values[13], format(eSystemText::kSecondsFormat, rules.FreezeSeconds));
}

// The market's human, in the hospital, presses C and K: C plays the click and opens nothing, K plays
// nothing. His own time bomb takes him there: the tortoise card on himself turns his move cards to single
// steps, the bomb goes on the cell behind him, the turn-about card turns him round and one step takes him
// onto the bomb; it goes off 48 s later, the blast takes his card (whose picker he holds open, and which
// closes with nothing sent) and the ambulance takes him to hospital. Before all that C and K open the card
// panel and the skill dialog.
TEST_F(HudProgramTest, InTheHospitalCPlaysOnlyTheClickAndKNothing) {
  constexpr uint8_t kTurnAboutCard = 8, kTimeBomb = 9;
  constexpr int32_t kCharacter = 0;  // the developer start's character: its hospital line is known
  mapdoc::cTHEME theme;
  ASSERT_EQ(theme.Load(".\\PicData\\Themes\\Normal"), 1);
  mapdoc::cZANDMAP map;
  map.SetTheme(&theme);
  ASSERT_EQ(map.Load("MapData/Market.YMD"), 1);
  // The human on a start flag of his own, on the ring's straight way past the market's spots, facing along
  // it.
  constexpr int32_t kFlagX = 13, kFlagY = 25;
  constexpr uint32_t kFlag = 5, kFacing = 1;
  auto* flag = new mapdoc::cSPEITEM(map.grid.CellIndex(kFlagX, kFlagY), kFlagX, kFlagY, 0,
                                    mapdoc::kSpeItemStartFlag, "Start 5");
  flag->SetNumber(kFlag);
  flag->SetDirection(kFacing);
  map.mapSym[map.grid.CellIndex(kFlagX, kFlagY)] += mapdoc::sMapSymCell::kSpeItemUnit;
  map.scenario.StartFlagCount = kFlag;
  sMapPlayerSlot& human = map.scenario.PlayerSlots[0];
  human.SlotStartFlag = kFlag;
  // Turn-about (slot 0) and tortoise (slot 1) as the market has them, and a second turn-about whose picker
  // stays open until the blast; the time bomb in tool slot 1.
  human.SlotCards[2] = kTurnAboutCard + 1;
  human.SlotTools[1] = kTimeBomb + 1;
  // No god walks in, and the computer of seat 1, whose visit to the magic house would send him to jail
  // first, stays out.
  for (uint8_t& god : map.scenario.GodEnabled) god = 0;
  map.scenario.PlayerSlots[1].SlotType = 0;
  ASSERT_EQ(map.SaveAs("MapData/Market.YMD"), 1);

  constexpr const char* kHumanSpot = "258 225";
  // The human picked on the board.
  const auto pickHuman = [&](cInputScript& input, int at) { input.PointedClick(at + 200, kHumanSpot, 200); };
  cInputScript input;
  input.Key(4000, "C").Key(4600, "Escape").Key(5200, "K").Key(5800, "Escape");
  // Each card's effect on him runs a few seconds, in which he cannot act.
  input.KeyWith(6500, "Left_Ctrl", "2", 50);  // the bomb behind him
  input.KeyWith(8500, "Left_Alt", "2", 50);   // the tortoise on himself
  pickHuman(input, 8900);
  input.KeyWith(13000, "Left_Alt", "1", 50);  // the turn-about on himself
  pickHuman(input, 13400);
  input.Click(18000, kCardSpots[0]).Click(18300, kGoSpot);
  // The step ends beside a free lot: its build dialog is cancelled.
  input.Wait(18400, "new cBuildDialog class").Key(19400, "Escape");
  // The other turn-about's picker, open until the blast.
  input.KeyWith(22000, "Left_Alt", "3", 50);
  input.Move(22400, "600 60");
  // In the hospital: a key closes the arrival's note, then C and K.
  input.Wait(22500,
             std::string("popup note 0: ") + client::CharacterLine(kCharacter, client::kLineHospitalArrival));
  input.Key(24500, "Space").Key(25500, "C").Key(26500, "K");
  const sProgramRun run =
      Run("--local-game Market --seats 1", 90000, input, true, "recording", "ZANDOR_RECORDS=records.txt");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const int arrived = run.TimeOf(std::string("popup note 0: ") +
                                 client::CharacterLine(kCharacter, client::kLineHospitalArrival));
  ASSERT_NE(arrived, -1) << run.log;

  // Ready, C and K opened their panels; in the hospital nothing opens.
  EXPECT_EQ(run.TimesOf("card panel open"), std::vector<int>{run.TimeOf("hud key C")}) << run.log;
  EXPECT_EQ(run.TimesOf("skill dialog open"), std::vector<int>{run.TimeOf("hud key K")}) << run.log;
  EXPECT_EQ(run.LinesWith("hud key C"), (std::vector<std::string>{"hud key C, click", "hud key C, click"}))
      << run.log;
  EXPECT_EQ(run.LinesWith("hud key K"), (std::vector<std::string>{"hud key K, click", "hud key K"}))
      << run.log;
  EXPECT_GT(run.TimesOf("hud key C").back(), arrived);
  EXPECT_GT(run.TimesOf("hud key K").back(), arrived);

  // The second turn-about's picker stayed open until the blast took the card (48 s after the pick-up) and
  // closed before the ambulance arrived, with nothing sent for it.
  const std::vector<int> opened = run.TimesOf("picker open 5"), closed = run.TimesOf("picker closed 5");
  ASSERT_EQ(opened.size(), 2u) << run.log;
  ASSERT_EQ(closed.size(), 2u) << run.log;
  EXPECT_GT(closed[1], opened[1] + 40000) << run.log;
  EXPECT_LT(closed[1], arrived) << run.log;
  EXPECT_TRUE(run.LinesWith("picker sent class 1 slot 2").empty()) << run.log;

  // The world the program kept ("= seat 0 ..." lines of the trace): the seat in the hospital (condition
  // 5), and at the end no card left.
  std::vector<std::string> seat;
  std::ifstream trace("records.txt");
  for (std::string line; std::getline(trace, line);) {
    if (line.rfind("= seat 0 ", 0) == 0) seat.push_back(line);
  }
  ASSERT_FALSE(seat.empty());
  EXPECT_TRUE(std::any_of(seat.begin(), seat.end(), [](const std::string& line) {
    return line.find(" condition 5 ") != std::string::npos;
  }));
  EXPECT_NE(seat.back().find(" cards -1 -1 -1 "), std::string::npos) << seat.back();
}

// Where the 640 x 480 layout's function menu (at 440, 400) has its buttons, and the help viewer (at 100, 75
// of the board) its first topic.
constexpr const char* kHelpButton = "470 450";
constexpr const char* kDetailButton = "580 450";
constexpr const char* kFirstTopic = "300 155";

// The text of a lot under the pointer beside the command panel stands left of the pointer, whole, instead of
// running under the panel: the board beside the panel against its golden picture.
TEST_F(HudProgramTest, ALotsTextBesideTheCommandPanelStandsWhole) {
  const std::string shot = (folder_.path() / "lot_text.png").string();
  const cInputScript input = cInputScript().Move(2000, "397 336").Move(2100, "397 337");
  const sProgramRun run = Run("--local-game Harbour --seats 4", 2600, input, true, "recording",
                              "ZANDOR_SHOT=2500:'" + shot + "'");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const std::string beside = (folder_.path() / "lot_text_beside_panel.png").string();
  int status = 0;
  testing_support::RunCommand("convert '" + shot + "' -crop 200x100+240+290 +repage '" + beside + "'",
                              &status);
  ASSERT_EQ(status, 0);
  ExpectGolden(beside, "lot_text_beside_panel.png");
}

// Values keep their look while the pointer rests on their panel: the information panel's assets and another
// seat's player detail, each shot with the pointer away and resting on the panel (beside the values
// compared, so that the pointer is not in them).
TEST_F(HudProgramTest, ValuesKeepTheirLookUnderThePointer) {
  struct sCase {
    const char* name;
    cInputScript open;
    const char* restingSpot;
    int x, y, width, height;
  };
  const cInputScript detail = cInputScript().Click(3000, "580 450").Click(3500, "154 92");
  const sCase kCases[] = {{"assets", {}, "540 112", 556, 80, 66, 180},
                          {"other seat's detail", detail, "270 200", 150, 160, 50, 175}};
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string shots[2];
    for (int resting = 0; resting < 2; ++resting) {
      shots[resting] = (folder_.path() / ("values_" + std::to_string(resting) + ".png")).string();
      const char* spot = resting ? c.restingSpot : "20 240";
      const cInputScript input = cInputScript(c.open).Move(4600, spot).Move(4700, spot);
      const sProgramRun run = Run("--local-game Harbour --seats 4", 5200, input, true, "recording",
                                  "ZANDOR_SHOT=5000:'" + shots[resting] + "'");
      ASSERT_EQ(run.exitCode, 0) << run.log;
    }
    EXPECT_EQ(Differing(shots[0], c.x, c.y, shots[1], c.x, c.y, c.width, c.height), 0);
  }
}

// The chat panel, the function menu, the help viewer, the player detail in both views and the gift menu
// opened by their keys and buttons, a line typed and sent, then a minute of random keys, typed text and
// clicks biased to those panels: the program ends normally (a sanitizer's report would end it) and every
// panel was reached.
TEST_F(HudProgramTest, AMonkeyReachesTheChatHelpFunctionMenuPlayerDetailAndGiftPanels) {
  cInputScript input;
  input.Key(3000, "T").Text(3300, "hello \xe4\xbd\xa0\xe5\xa5\xbd").Key(3600, "Return");
  input.Click(4500, kHelpButton).Click(5000, kFirstTopic).Key(5500, "Escape").Key(5800, "Escape");
  input.Click(6500, kDetailButton).Key(7000, "Escape");
  input.Key(7500, "R").Key(8000, "Escape").Key(8500, "G").Key(9000, "Escape");
  const char* const keys[] = {"T",    "H",     "F",  "R",    "G",     "Tab", "`",         "Escape", "Return",
                              "Left", "Right", "Up", "Down", "Space", "A",   "Backspace", "1",      "Delete"};
  std::mt19937 random(4242);
  const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  constexpr int kMonkeyEnd = 70000;
  for (int at = 10000; at < kMonkeyEnd; at += 150) {
    switch (below(4)) {
      case 0:
        input.Key(at, keys[below(static_cast<int>(std::size(keys)))]);
        break;
      case 1:
        input.Text(at, below(2) ? "ab!money 5" : "\xe5\xa4\xa7");
        break;
      case 2: {
        // On the function menu, the chat panel or the middle of the screen where the dialogs stand.
        const int area = below(3);
        const int x = area == 0 ? 440 + below(200) : area == 1 ? below(440) : 60 + below(520);
        const int y = area == 0 ? 400 + below(80) : area == 1 ? 364 + below(116) : 40 + below(340);
        input.Click(at, x, y);
        break;
      }
      default:
        // One expression, so that the two draws keep the order they were made in.
        input.Line(at, "mouse right click " + std::to_string(below(640)) + " " + std::to_string(below(480)));
        break;
    }
  }
  const sProgramRun run = Run("--local-game Harbour --seats 4", kMonkeyEnd + 2000, input);
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_NE(run.TimeOf("quit time reached"), -1) << run.log;
  for (const char* reached :
       {"chat panel open", "chat line sent", "help viewer open", "help topic 0", "player detail: player view",
        "player detail: ranking view", "gift menu open", "function menu"}) {
    EXPECT_NE(run.TimeOf(reached), -1) << reached << "\n" << run.log;
  }
  EXPECT_EQ(run.log.find("runtime error"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("AddressSanitizer"), std::string::npos) << run.log;
}

}  // namespace
