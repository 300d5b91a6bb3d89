// Saved games in the built program out of process, on the virtual clock: a local game with three computer
// players is saved twice through the system menu by scripted clicks (menu entry, slot row, confirm, the
// message box); a fresh process started on each slot, its clock set to read at the load what the first
// run's read at the save, loads it and plays on: its record stream (every record to and from the server and
// the heartbeats) and its world at every check are the first run's, over a stretch of game time. A slot
// loaded through the system menu during a game replaces that game. A slot that would be refused is refused
// before the running game is left or a game is made from it; a slot written with a seat off the board loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "client/front/account_file.h"
#include "client/saves/save_summary.h"
#include "engine/files/save_stream.h"
#include "program_run_fixture.h"
#include "testing/sample_world.h"
#include "waiting_room_fixture.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSaveTimes[2] = {20000, 45000};
constexpr int kSlots[2] = {1, 2};
constexpr int kQuitAt = 72000;
// The game time compared after each load: it ends before the next save's clicks.
constexpr uint32_t kStretch = 20000;

// The game action of a slot as the trace shows it, received ("< 23 ": the code, four bytes left from an
// earlier record, the slot).
bool IsSlotAction(const std::string& line, int code, int slot) {
  char head[16];
  char tail[8];
  std::snprintf(head, sizeof head, "< 23 %02x", code);
  std::snprintf(tail, sizeof tail, "%02x", slot);
  return line.size() > 17 && line.compare(0, 7, head) == 0 && line.compare(15, 2, tail) == 0;
}

// The time of a traced line ("... @ms"), or -1.
int64_t LineTime(const std::string& line) {
  const size_t at = line.rfind(" @");
  return at == std::string::npos ? -1 : std::stoll(line.substr(at + 2));
}

// A record trace from the slot action of code and slot (the first once the clock reads from) until the
// clock passes end: each record and
// heartbeat line as it stands, and at each check the whole world the trace has described up to it (its
// "= seat", "= lot" and "= god" lines, each kept at its last value).
std::vector<std::string> StepsAfter(const std::string& file, int code, int slot, uint32_t end,
                                    uint32_t from = 0) {
  std::ifstream in(file);
  std::map<std::string, std::string> world;
  std::vector<std::string> steps;
  bool marked = false;
  int64_t clock = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("= ", 0) == 0) {
      const std::string rest = line.substr(2);
      if (rest != "check") {
        const size_t split = rest.find(' ', rest.find(' ') + 1);
        world[rest.substr(0, split)] = rest.substr(split + 1);
        // A seat out of the game has no holdings to trace.
        if (rest.rfind("seat ", 0) == 0 && rest.substr(split + 1) == "out")
          world.erase("holdings " + rest.substr(5, split - 5));
      } else if (marked) {
        std::string all = "check";
        for (const auto& [key, value] : world) all += "; " + key + " " + value;
        steps.push_back(all);
      }
      continue;
    }
    if (!marked) {
      clock = std::max(clock, LineTime(line));
      marked = clock >= static_cast<int64_t>(from) && IsSlotAction(line, code, slot);
      continue;
    }
    if (LineTime(line) > static_cast<int64_t>(end)) break;
    steps.push_back(line);
  }
  return steps;
}

// The first check among the steps: the world as the trace described it then; "" when there is none.
std::string FirstCheck(const std::vector<std::string>& steps) {
  const auto check = std::find_if(steps.begin(), steps.end(),
                                  [](const std::string& step) { return step.rfind("check", 0) == 0; });
  return check == steps.end() ? "" : *check;
}

// The commands sent to the server among the steps.
int Commands(const std::vector<std::string>& steps) {
  return static_cast<int>(std::count_if(steps.begin(), steps.end(),
                                        [](const std::string& step) { return step.rfind("> 19 ", 0) == 0; }));
}

// The lines of an input script (its times the saving run's clock readings) that follow a save at saved,
// timed for a run whose clock starts at origin. The save's own clicks end with the message box's, half a
// second after the save: a loaded game shows no box.
cInputScript InputAfterTheSave(const cInputScript& script, uint32_t saved, uint32_t origin) {
  cInputScript after;
  for (const auto& [at, line] : script.ByTime()) {
    if (static_cast<uint32_t>(at) > saved + 600) after.Line(at - static_cast<int>(origin), line);
  }
  return after;
}

class SaveProgramTest : public cLocalRoomProgramTest {
 protected:
  SaveProgramTest() : cLocalRoomProgramTest("zandor_save_program_test", {}) {}

  static constexpr int kSeats = 12;
  static cInputScript TwelveSeatRoom(int startAt);

  // A fresh process started on the slot, its clock set to read at the load what the saving run's read at
  // the save (saved), loads it and plays on: the steps of the saving run (traced in records) and of the
  // loaded run over the stretch from the save. The loaded run is given the saving run's input (script)
  // that followed the save, at the same clock readings.
  void LoadInAFreshProcess(int slot, uint32_t saved, const std::string& records,
                           std::vector<std::string>* expected, std::vector<std::string>* steps,
                           const cInputScript& script = {}, uint32_t stretch = kStretch) {
    const std::string load = "--load-slot " + std::to_string(slot);
    const std::string loaded = "save slot " + std::to_string(slot) + " loaded";
    // The start-up's length on a clock that starts late (the heartbeats catch up from 0 at first), then the
    // run whose load falls at the save's clock reading.
    const sProgramRun measuring =
        Run(load, 5000, {}, false, "recording", "ZANDOR_CLOCK=virtual:" + std::to_string(saved - 1000));
    const int startUp = measuring.TimeOf(loaded);
    ASSERT_GT(startUp, 0) << measuring.log;
    const std::string played = "loading" + std::to_string(slot) + ".txt";
    const uint32_t origin = saved - static_cast<uint32_t>(startUp);
    const sProgramRun loading =
        Run(load, startUp + static_cast<int>(stretch) + 1000, InputAfterTheSave(script, saved, origin), false,
            "recording", "ZANDOR_CLOCK=virtual:" + std::to_string(origin) + " ZANDOR_RECORDS=" + played);
    ASSERT_EQ(loading.exitCode, 0) << loading.log;
    ASSERT_EQ(loading.TimeOf(loaded), startUp) << loading.log;
    *expected = StepsAfter(records, 110, slot, saved + stretch, saved);
    *steps = StepsAfter(played, 127, slot, saved + stretch);
    ASSERT_FALSE(steps->empty());
    ASSERT_FALSE(expected->empty());
    // The loaded game's first check is the world as it was saved (a command sent in the frame of the save
    // may stand before it, in both).
    EXPECT_FALSE(FirstCheck(*steps).empty()) << steps->front();
    EXPECT_EQ(FirstCheck(*steps), FirstCheck(*expected));
  }

  // The loaded game plays on as the saving run did: its record stream and its world at every check are the
  // saving run's over the stretch, which holds more than minCommands commands.
  void ExpectLoadPlaysOnAsSaved(int slot, uint32_t saved, const std::string& records, int minCommands) {
    SCOPED_TRACE(slot);
    std::vector<std::string> expected;
    std::vector<std::string> steps;
    LoadInAFreshProcess(slot, saved, records, &expected, &steps);
    if (HasFatalFailure()) return;
    EXPECT_GT(Commands(expected), minCommands);
    for (size_t i = 0; i < std::min(expected.size(), steps.size()); ++i) {
      ASSERT_EQ(steps[i], expected[i]) << "step " << i;
    }
    EXPECT_EQ(steps.size(), expected.size());
  }
};

TEST_F(SaveProgramTest, AGameSavedThroughTheSystemMenuPlaysOnInAFreshProcessAsItWould) {
  cInputScript script;
  for (int i = 0; i < 2; ++i) script += SaveClicks(kSaveTimes[i], kSlots[i]);
  const sProgramRun saving =
      Run("--local-game Harbour --seats 4", kQuitAt, script, true, "recording", "ZANDOR_RECORDS=saving.txt");
  ASSERT_EQ(saving.exitCode, 0) << saving.log;
  std::map<int, uint32_t> savedAt;
  for (int slot : kSlots) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(saving.LinesWith("save slot " + std::to_string(slot) + " written").size(), 1u) << saving.log;
    EXPECT_TRUE(fs::exists("Save/Savedata00" + std::to_string(slot) + ".dat"));
    EXPECT_TRUE(fs::exists("Save/Savedata00" + std::to_string(slot) + "S.dat"));
    // The first run's clock starts at 0: its log's times are its clock's readings.
    const int at = saving.TimeOf("save slot " + std::to_string(slot) + " written");
    ASSERT_GT(at, kSaveTimes[0]);
    savedAt[slot] = static_cast<uint32_t>(at);
  }
  EXPECT_FALSE(fs::exists("Save/Savedata002.dat.tmp"));

  for (int slot : kSlots) ExpectLoadPlaysOnAsSaved(slot, savedAt[slot], "saving.txt", 2);
}

// The host's way into a whole game of twelve seats on the larger sample map: from the title through the
// account's log-in to the custom game's room; computers on seats 1 to 11; the starting cash brought down on
// its slider (three page steps below the thumb, then its minus) to 15,000, on which seats go bankrupt within
// the game; the game time cut to 15 minutes; every seat ready and start, at startAt.
cInputScript SaveProgramTest::TwelveSeatRoom(int startAt) {
  using room = cWaitingRoom;
  cInputScript input = IntoTheRoom();
  int at = 2000;
  for (int seat = 1; seat < kSeats; ++seat, at += 500) input += room::SeatAction(at, seat, 1);
  input.Click(at, room::kGameTab)
      .Click(at + 200, room::kEditSettings)
      .Click(at + 400, room::SettingRow(room::kCashRow));
  for (int n = 0; n < 3; ++n) input.Click(at + 600 + 200 * n, room::kCashTrackStart);
  at += 1200;
  for (int n = 0; n < 35; ++n, at += 200) input.Click(at, room::kCashMinus);
  input.Click(at, 400, 300, "right")
      .Click(at + 200, room::SettingRow(room::kGameTimeRow))
      .Click(at + 400, room::GameTimeChoice(0))
      .Click(at + 600, room::kConfirmSettings);
  at += 1100;
  for (int seat = 0; seat < kSeats; ++seat, at += 200) input.Click(at, room::ReadyRow(seat));
  EXPECT_LT(at, startAt);
  return input.Click(startAt, room::kStart);
}

// The local seat puts its first lot up for auction: Escape (a target picker the seat's skill key opened
// would keep the keys off), the bulletin-board menu (X), its auction board, the house list, its first row, a
// price of 1,000 on the number pad; Escape closes the windows.
cInputScript LotAuction(int at) {
  cInputScript input;
  input.Key(at - 1000, "Escape")
      .Key(at, "X")
      .Click(at + 600, 580, 407)
      .Click(at + 1400, 100, 404)
      .Click(at + 2000, 307, 177);
  int key = at + 2500;
  for (const char* digit : {"1", "0", "0", "0"}) input.Key(key += 200, digit);
  return input.Key(key + 300, "Return").Key(key + 900, "Escape").Key(key + 1400, "Escape");
}

// The times at which a traced seat went out of the game (bankrupt), by the records before its line.
std::vector<int64_t> SeatsOut(const std::string& file) {
  std::ifstream in(file);
  std::vector<int64_t> out;
  int64_t clock = 0;
  for (std::string line; std::getline(in, line);) {
    if (const int64_t at = LineTime(line); at >= 0) clock = at;
    if (std::regex_match(line, std::regex("= seat [0-9]+ out"))) out.push_back(clock);
  }
  return out;
}

// A whole game of twelve seats on the larger sample map to its time limit, made in the room as a host
// makes it, on a starting cash that sends seats bankrupt (the local seat played by the whole game's input
// policy, resting after seven minutes, when what its keys left open is closed and it puts a lot up for
// auction), saved into each slot the save dialog shows at once: three two minutes apart, each with a second
// try a few seconds later that finds the menu free where an event's dialog held the first (the slot keeps
// the later); one while the auction runs (bids come after it and it is settled); one before seats go bankrupt
// and one right after. The saves hold gods held, timed conditions and seats out of the game; the game sent
// seats to jail and hospital. Each slot, loaded in a fresh process at the save's clock reading and given the
// local seat's input that followed the save, starts from the world as it was saved and plays on as the game
// that was not saved (past its end, the run that saved going on as long): its record stream and its world at
// every check are the saving run's over a stretch, which holds a bankruptcy and the auction's settlement
// after some of the loads.
TEST_F(SaveProgramTest, AWholeTwelveSeatGameSavedAtManyMomentsLoadsEachSaveAndPlaysOnAsTheUnsavedGame) {
  // The game time compared after each load, well before the next save's clicks.
  constexpr uint32_t kCompared = 100000;
  constexpr int kGameStart = 20000;
  constexpr int kAuction = 448000;
  // After the seat's last input, what its keys left open closed (a target picker, or an event's dialog).
  constexpr int kDialogsClosed[] = {421000, 426000};
  // The saves by slot, as the game's course falls on the virtual clock: two minutes apart, while the
  // auction runs, right after bankruptcies (slot 4, once the lot seal the first one brought has run out: the
  // record of its end carries unused words of the server's last record, which a save does not keep) and
  // before the first of them (slot 5).
  constexpr int kSaves[] = {45000, 165000, 285000, 458000, 848500, 780000};
  constexpr int kSlotsShown = static_cast<int>(std::size(kSaves));
  constexpr int kRetry = 8000;
  // The timed saves have a second try; the others are placed where the menu is free.
  constexpr int kTimedSaves = 3;
  // A save this soon after a seat went out is right after it.
  constexpr int64_t kRightAfter = 10000;
  constexpr int kAuctionSlot = 3;
  ASSERT_TRUE(WriteAccountFile(kAccountFile, {"Alice"}));
  cInputScript input = TwelveSeatRoom(kGameStart);
  for (int at : kDialogsClosed) input.Key(at, "Escape");
  input += LotAuction(kAuction);
  std::vector<std::pair<int, int>> quiet = {{0, kGameStart + 3000}, {kAuction - 2000, kAuction + 6000}};
  for (int slot = 0; slot < kSlotsShown; ++slot) {
    for (int clicks : {kSaves[slot], slot < kTimedSaves ? kSaves[slot] + kRetry : 0}) {
      if (clicks == 0) continue;
      // Escape first: a target picker the seat's skill key opened would keep the system menu off; so would
      // the list of bids that the auction's first bid opened (at the lower left): its close button.
      if (slot == kAuctionSlot) input.Click(clicks - 1600, 249, 438);
      input.Key(clicks - 1200, "Escape");
      input += SaveClicks(clicks, slot);
      quiet.emplace_back(clicks - 1600, clicks + 2000);
    }
  }
  const cInputScript script = LocalSeatPolicy(input, quiet);
  // The game ends at its limit; the run goes on past the stretch compared after the last save.
  const int quitAt =
      std::max(kGameStart + 15 * 60000,
               *std::max_element(std::begin(kSaves), std::end(kSaves)) + static_cast<int>(kCompared)) +
      10000;
  const sProgramRun saving = Run("M", quitAt, script, true, "recording", "ZANDOR_RECORDS=saving.txt");
  ASSERT_EQ(saving.exitCode, 0) << saving.log;
  // The game ends at its time limit, its seats ranked.
  EXPECT_EQ(saving.LinesWith("game start: 12 seats on Harbour.ymd, time limit 900000 ms").size(), 1u)
      << saving.log;
  EXPECT_EQ(saving.LinesWith("local end kind 107").size(), 1u) << saving.log;
  EXPECT_FALSE(saving.LinesWith("new cJailDialog").empty());
  EXPECT_FALSE(saving.LinesWith("new cHospitalDialog").empty());
  // The lot went up for auction and was sold to a bidder.
  const int auctioned = saving.TimeOf("auction action 12");
  const int settled = saving.TimeOf("auction event 19");
  EXPECT_GT(auctioned, kAuction) << saving.log;
  EXPECT_GT(settled, auctioned) << saving.log;
  const std::vector<int64_t> out = SeatsOut("saving.txt");
  EXPECT_FALSE(out.empty());
  bool god = false;
  bool condition = false;
  bool savedOut = false;
  bool duringAuction = false;
  bool afterBankruptcy = false;
  bool bankruptcyPlayed = false;
  for (int slot = 0; slot < kSlotsShown; ++slot) {
    const std::vector<int> written = saving.TimesOf("save slot " + std::to_string(slot) + " written");
    EXPECT_FALSE(written.empty()) << slot;
    if (written.empty()) continue;
    SCOPED_TRACE(slot);
    const int64_t saved = written.back();
    std::vector<std::string> expected;
    std::vector<std::string> steps;
    LoadInAFreshProcess(slot, static_cast<uint32_t>(saved), "saving.txt", &expected, &steps, script,
                        kCompared);
    // The players play on from it as they did in the game that was not saved.
    EXPECT_GT(Commands(expected), 2);
    for (size_t i = 0; i < std::min(expected.size(), steps.size()); ++i) {
      ASSERT_EQ(steps[i], expected[i]) << "step " << i;
    }
    EXPECT_EQ(steps.size(), expected.size());
    const std::string world = FirstCheck(expected);
    god |= std::regex_search(world, std::regex("; god [0-9]+ [0-9]"));
    condition |= std::regex_search(world, std::regex("condition [0-9]"));
    savedOut |= std::regex_search(world, std::regex("; seat [0-9]+ out"));
    duringAuction |= auctioned < saved && settled > saved && settled < saved + kCompared;
    for (int64_t at : out) {
      afterBankruptcy |= at < saved && saved - at < kRightAfter;
      bankruptcyPlayed |= at > saved && at < saved + kCompared;
    }
  }
  EXPECT_TRUE(god);
  EXPECT_TRUE(condition);
  EXPECT_TRUE(savedOut);
  EXPECT_TRUE(duringAuction);
  EXPECT_TRUE(afterBankruptcy);
  EXPECT_TRUE(bankruptcyPlayed);
}

// During a game the system menu's load entry, a slot row and the confirm button leave the game for the
// load (the end screen's load during a game) and the game made from the slot plays on with the saved world.
TEST_F(SaveProgramTest, AGameLoadedThroughTheSystemMenuGoesOnFromTheSlot) {
  constexpr int kLoadAt = 30000;
  cInputScript script = SaveClicks(20000, 1);
  script.Click(kLoadAt - 1000, "320 20").Click(kLoadAt - 500, "320 20");
  script += LoadClicks(kLoadAt, 1);
  const sProgramRun run = Run("--local-game Harbour --seats 4", 45000, script, true, "recording",
                              "ZANDOR_RECORDS=records.txt ZANDOR_SHOT=44000:loaded.png");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  ASSERT_EQ(run.LinesWith("save slot 1 written").size(), 1u) << run.log;
  const int leave = run.TimeOf("end screen 5 1");
  ASSERT_GT(leave, kLoadAt) << run.log;
  ASSERT_EQ(run.LinesWith("save slot 1 loaded").size(), 1u) << run.log;
  const int loaded = run.TimeOf("save slot 1 loaded");
  EXPECT_GT(loaded, leave);
  // The link was made anew for the game from the slot.
  EXPECT_EQ(run.LinesWith("new cLocalClientListener class !").size(), 2u) << run.log;

  const std::vector<std::string> saved = StepsAfter("records.txt", 110, 1, ~0u);
  const std::vector<std::string> restored = StepsAfter("records.txt", 127, 1, ~0u);
  ASSERT_FALSE(saved.empty());
  ASSERT_FALSE(restored.empty());
  EXPECT_EQ(saved.front().rfind("check", 0), 0u) << saved.front();
  EXPECT_EQ(restored.front(), saved.front());
  // The computer players play on in the loaded game.
  EXPECT_GT(Commands(restored), 0);
  EXPECT_TRUE(fs::exists("loaded.png"));
}

// The slot's stream with four bytes overwritten (by default the marker after the summary), written as another
// slot's file.
void WriteDamagedCopy(const std::string& from, const std::string& to, size_t at = sizeof(sSaveSummary)) {
  std::vector<uint8_t> stream = PlainStreamBytes(from);
  ASSERT_GT(stream.size(), at + 4);
  std::memset(&stream[at], 0, 4);
  ASSERT_TRUE(engine::SaveLoadOpen(to.c_str(), 1));
  engine::SaveLoadWriteBytes(stream.data(), static_cast<uint32_t>(stream.size()));
  ASSERT_EQ(engine::SaveLoadClose(), 1);
}

// The slot the program wrote after fourteen minutes of play (a computer seat bankrupt, the local player in
// the hospital) loads in a fresh process and the computer players play on.
TEST_F(SaveProgramTest, ASlotWithABankruptSeatLoadsAndTheGamePlaysOn) {
  fs::create_directories("Save");
  for (const char* file : {"Savedata000.dat", "Savedata000S.dat"})
    fs::copy_file(fs::path(ZANDOR_SOURCE_DIR) / "client/tests/data/bankrupt_seat_save" / file,
                  fs::path("Save") / file);
  const sProgramRun run = Run("--load-slot 0", 40000, {}, true, "recording", "ZANDOR_RECORDS=records.txt");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_TRUE(run.LinesWith("refused").empty()) << run.log;
  ASSERT_EQ(run.LinesWith("save slot 0 loaded").size(), 1u) << run.log;
  const std::vector<std::string> after = StepsAfter("records.txt", 127, 0, ~0u);
  EXPECT_GT(Commands(after), 2);
}

// A slot that would be refused (its stream damaged, its file missing, the server's half missing) is
// refused before any game is made from it: the start goes back to the single-player menu with the
// refusal's message, not on to a game or the loading picture.
TEST_F(SaveProgramTest, ASlotThatWouldBeRefusedMakesNoGame) {
  const fs::path fixture = fs::path(ZANDOR_SOURCE_DIR) / "client/tests/data/bankrupt_seat_save";
  fs::create_directories("Save");
  fs::copy_file(fixture / "Savedata000.dat", "Save/Savedata000.dat");
  WriteDamagedCopy(".\\Save\\Savedata000.dat", ".\\Save\\Savedata003.dat");
  fs::copy_file(fixture / "Savedata000S.dat", "Save/Savedata003S.dat");
  fs::copy_file(fixture / "Savedata000S.dat", "Save/Savedata005S.dat");
  fs::copy_file(fixture / "Savedata000.dat", "Save/Savedata006.dat");
  for (int slot : {3, 5, 6}) {
    SCOPED_TRACE(slot);
    const std::string name = "save slot " + std::to_string(slot);
    const sProgramRun run = Run("--load-slot " + std::to_string(slot), 8000);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.LinesWith(name + " loaded").empty());
    ASSERT_EQ(run.LinesWith(name + " refused").size(), 1u) << run.log;
    const int refused = run.TimeOf(name + " refused");
    EXPECT_GE(run.TimeOf("single-player menu opened"), refused) << run.log;
    EXPECT_GE(run.TimeOf("message box"), refused) << run.log;
    EXPECT_TRUE(run.LinesWith("loading picture").empty()) << run.log;
    EXPECT_TRUE(run.LinesWith("game clock starts").empty()) << run.log;
  }
}

// During a game a slot that would be refused is refused at the load dialog's confirm: the game is not left,
// the computer players play on and the local player's move cards still walk it. A slot whose summary is
// damaged has its row in the dialog (shown as damaged) and is refused the same way.
TEST_F(SaveProgramTest, ASlotRefusedDuringAGameLeavesTheGameAsItWas) {
  const struct {
    const char* name;
    size_t at;  // the bytes overwritten
  } kCases[] = {{"the body", sizeof(sSaveSummary)}, {"the summary", offsetof(sSaveSummary, Mark)}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("Save");
    fs::create_directories("Save");
    const fs::path fixture = fs::path(ZANDOR_SOURCE_DIR) / "client/tests/data/bankrupt_seat_save";
    fs::copy_file(fixture / "Savedata000.dat", "Save/Savedata000.dat");
    fs::copy_file(fixture / "Savedata000S.dat", "Save/Savedata001S.dat");
    WriteDamagedCopy(".\\Save\\Savedata000.dat", ".\\Save\\Savedata001.dat", c.at);
    fs::remove("Save/Savedata000.dat");
    constexpr int kLoadAt = 15000;
    // The load entry, the row of slot 1 and the confirm button; then a move card and GO.
    cInputScript script = LoadClicks(kLoadAt, 1);
    script.Click(kLoadAt + 2000, "320 240");
    for (int at = kLoadAt + 3000; at < kLoadAt + 20000; at += 2500)
      script.Key(at, "Delete").Key(at + 400, "Space");
    const sProgramRun run = Run("--local-game Harbour --seats 4", kLoadAt + 25000, script, true, "recording",
                                "ZANDOR_RECORDS=records.txt");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.LinesWith("save slot 1 refused").size(), 1u) << run.log;
    const int refused = run.TimeOf("save slot 1 refused");
    EXPECT_GE(run.TimeOf("message box"), refused) << run.log;
    EXPECT_TRUE(run.LinesWith("end screen").empty()) << run.log;
    EXPECT_TRUE(run.LinesWith("save slot 1 loaded").empty());
    // Commands to the server after the refusal, from the computers and from the local seat.
    std::set<int> seats;
    std::ifstream in("records.txt");
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("> 19 ", 0) != 0 || LineTime(line) <= refused) continue;
      // The seat's byte (the seat + 10) at offset 14 of the command.
      seats.insert(std::stoi(line.substr(5 + 2 * 14, 2), nullptr, 16) - 10);
    }
    EXPECT_TRUE(seats.count(0)) << run.log;
    EXPECT_GT(seats.size(), 1u);
  }
}

}  // namespace
}  // namespace client::test
