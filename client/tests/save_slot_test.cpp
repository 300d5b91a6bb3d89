// The client's half of a saved game: a slot written and read back over a world of the same board resumes
// every timed state with the time it had left and the program's generator where it stood; slots outside
// 0-9 are refused; the summary's caption; and damaged slots (cut short, bad marks, lying counts) are
// refused before anything in the world changes.
#include "client/saves/save_slot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "client/ai/computer_ai.h"
#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/core/shell_state.h"
#include "client/effects/board_effects.h"
#include "client/net/message_queue.h"
#include "client/net/send_records.h"
#include "client/play/game_start_task.h"
#include "client/players/player.h"
#include "client/saves/resume_section.h"
#include "client/saves/save_summary.h"
#include "client/saves/slot_records.h"
#include "client/tests/player_rules_fixture.h"
#include "client/tests/sample_board.h"
#include "client/world/game_world.h"
#include "client/world/stock_phase.h"
#include "engine/base/random.h"
#include "engine/files/save_stream.h"
#include "engine/tasks/task.h"
#include "localserver/protocol/game_records.h"
#include "localserver/room/seat_states.h"
#include "platform/path_map.h"
#include "testing/sample_world.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSlot = 3;
constexpr uint32_t kMinute = 60000;
// The resume section at the slot's end: its mark, the generator, the next heartbeat and the send blocks;
// then the keyboard poll's three words, the game action send block and the game hour's fraction; then the
// items' picture lists (their count: the test's board has no items); then the computer players' staged card
// bytes in a word.
constexpr size_t kItemPlaysSize = 4;
constexpr size_t kStagedCardsSize = 4;
constexpr size_t kLaterWordsSize = 3 * 4 + sizeof(sActionSendBlock) + 4 + kItemPlaysSize + kStagedCardsSize;
constexpr size_t kResumeSize = 4 + 4 + 4 + sizeof(sSendBlocks) + kLaterWordsSize;

// The slot's stream as it stands unpacked, and written back.
std::vector<uint8_t> ReadStream(int slot) {
  std::vector<uint8_t> bytes;
  if (!engine::SaveLoadOpen(SaveSlotFileName(slot).c_str(), 0)) return bytes;
  bytes.resize(engine::SaveLoadLeft());
  engine::SaveLoadReadBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  engine::SaveLoadClose();
  return bytes;
}

void WriteStream(int slot, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(engine::SaveLoadOpen(SaveSlotFileName(slot).c_str(), 1));
  engine::SaveLoadWriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_EQ(engine::SaveLoadClose(), 1);
}

void SetInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
  ASSERT_LE(offset + 4, bytes.size());
  std::memcpy(&bytes[offset], &value, 4);
}

class SaveSlotTest : public PlayerRulesTest {
 protected:
  SaveSlotTest() {
    task_ = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    gBoardTask = task_;
    local_ = Seated(0, 6, 6);
    other_ = Seated(1, 9, 9);
    std::snprintf(local_->Name, sizeof local_->Name, "abc");
    world_.LocalPlayer = local_;
    world_.LocalSeat = 0;
    world_.RoomData.SeatCount = 2;
    std::snprintf(world_.RoomData.MapFile, sizeof world_.RoomData.MapFile, "Harbour.ymd");
    world_.Seats[0].Kind = localserver::kSeatTeamMember;
    world_.Seats[1].Kind = localserver::kSeatTeamLeader;
  }
  ~SaveSlotTest() override {
    ClearBoardEffects();
    ClearMessageQueue();
    gBoardTask = nullptr;
  }

  // The offset of the player count in the stream: the summary, a marker, the two cell arrays, a marker.
  size_t PlayerCountOffset() const {
    return sizeof(sSaveSummary) + 4 + 2 * world_.Map->MapData.size() * 4 + 4;
  }

  engine::cTASK* task_ = nullptr;
  cPLAYER* local_ = nullptr;
  cPLAYER* other_ = nullptr;
};

// Saved ten minutes into a game and loaded two minutes into another: every clock value comes back with
// the time it had left; the values, the hand and the holdings are the saved ones.
TEST_F(SaveSlotTest, ALoadedGameResumesWithTheTimeEachStateHadLeft) {
  clock_.Advance(10 * kMinute);
  uint32_t now = world_.Now();
  local_->Block.Cash = 4321;
  local_->Block.Deposit = 8765;
  local_->Block.CardSlots[2] = 7;
  local_->Block.Condition = 5;  // in hospital
  local_->Block.ConditionEnd = static_cast<int32_t>(now + 3 * kMinute);
  local_->Block.InsuranceEnd = 0;
  local_->AddStockHolding(2, 10, 1550);
  other_->Block.Condition = 8;  // an untimed condition keeps its value
  other_->Block.ConditionEnd = 12345;
  world_.LotteryPool = 123456789012ull;
  world_.Lottery.Number = 29;
  world_.Lottery.Sold[6] = 1;
  world_.FreezeEnd = now + 30000;
  world_.EventStamp = 41;
  world_.PlayStep = 40;
  const uint8_t queued[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  QueueServerMessage(40, sizeof queued, queued, 1);
  QueueServerMessage(41, sizeof queued, queued, 1);
  MakeSkillEffect(60, 80, 41, now + 5000, 23, {});
  MakeCardEffect(0, 3, 80, 41, now + 7000, 255, 255, {});
  ASSERT_TRUE(WriteSaveSlot(kSlot));
  EXPECT_TRUE(fs::exists(platform::MapPath(SaveSlotFileName(kSlot))));
  EXPECT_FALSE(fs::exists(platform::MapPath(SaveSlotFileName(kSlot) + ".tmp")));

  // Another game, two minutes in, with other values.
  clock_.Advance(50 * kMinute);
  now = world_.Now();
  local_->Block.Cash = 1;
  local_->Block.Condition = -1;
  local_->Block.CardSlots[2] = -1;
  while (local_->HoldingsHead) local_->RemoveStockHolding(local_->HoldingsHead);
  world_.LotteryPool = 0;
  // Its own lottery number.
  world_.Lottery.Number = 3;
  world_.EventStamp = world_.PlayStep = 0;
  ClearMessageQueue();
  ClearBoardEffects();

  ASSERT_EQ(LoadSaveSlot(kSlot), 1) << LastSlotError();
  EXPECT_EQ(local_->Block.Cash, 4321);
  EXPECT_EQ(local_->Block.Deposit, 8765);
  EXPECT_EQ(local_->Block.CardSlots[2], 7);
  EXPECT_EQ(local_->Block.Condition, 5);
  EXPECT_EQ(local_->Block.ConditionEnd, static_cast<int32_t>(now + 3 * kMinute));
  EXPECT_EQ(local_->Block.InsuranceEnd, 0);
  EXPECT_EQ(other_->Block.ConditionEnd, 12345);
  ASSERT_NE(local_->HoldingsHead, nullptr);
  EXPECT_EQ(local_->HoldingsHead->Company, 2);
  EXPECT_EQ(local_->HoldingsHead->Shares, 10u);
  EXPECT_EQ(local_->HoldingsHead->AveragePrice, 1550u);
  EXPECT_EQ(world_.LotteryPool, 123456789012ull);
  EXPECT_EQ(world_.Lottery.Number, 29);
  EXPECT_EQ(world_.Lottery.Sold[6], 1);
  EXPECT_EQ(world_.FreezeEnd, now + 30000);
  EXPECT_EQ(world_.EventStamp, 41);
  EXPECT_EQ(world_.PlayStep, 40);
  // The queue keeps its stamps, so its entries run in their order.
  ASSERT_EQ(gMessageQueue.size(), 2u);
  EXPECT_EQ(gMessageQueue[0].Stamp, 40);
  EXPECT_EQ(gMessageQueue[1].Stamp, 41);
  EXPECT_EQ(world_.EventStamp, 41);
  ASSERT_EQ(gBoardEffects.Skills.size(), 1u);
  ASSERT_EQ(gBoardEffects.Cards.size(), 1u);
  EXPECT_EQ(gBoardEffects.Skills[0]->EndTime, now + 5000);
  EXPECT_EQ(gBoardEffects.Cards[0]->EndTime, now + 7000);
  // The summary of the slot is the one written: the local player's name and the date.
  EXPECT_EQ(std::string(gSaveSummary.Caption).rfind("abc ", 0), 0u) << gSaveSummary.Caption;
  EXPECT_EQ(LastSlotError(), "");
}

// The program's generator goes on from where the saved game left it, and the send blocks keep the words
// the server last wrote into them, their times against the clock; a slot written without the resume
// section loads with the generator and the blocks as they were.
// Saved 700 ms into a game hour and loaded into a game that starts at the load: its hours go on from the
// saved count and turn 300 ms after the load, where the saved game's turned; its own game, saved again, keeps
// that fraction.
TEST_F(SaveSlotTest, ALoadedGamesHoursTurnWhereTheSavedGamesDid) {
  // No time limit: the clock fields count on.
  world_.RoomData.TimeLimitChoice = localserver::kNoTimeLimit;
  world_.TimeLimitEnd = 0;
  world_.GameStartTime = static_cast<int32_t>(world_.Now());
  clock_.Advance(10 * kMinute + 700);
  world_.UpdateClockFields();
  const int32_t hours = CarriedGameHours();
  ASSERT_TRUE(WriteSaveSlot(kSlot));

  clock_.Advance(7 * kMinute + 123);
  world_.GameStartTime = static_cast<int32_t>(world_.Now());
  world_.UpdateClockFields();
  gGameHourOffset = 0;
  ASSERT_EQ(LoadSaveSlot(kSlot), 1) << LastSlotError();
  EXPECT_EQ(CarriedGameHours(), hours);
  EXPECT_EQ(GameHourFraction(), 700u);
  clock_.Advance(299);
  world_.UpdateClockFields();
  EXPECT_EQ(CarriedGameHours(), hours);
  clock_.Advance(1);
  world_.UpdateClockFields();
  EXPECT_EQ(CarriedGameHours(), hours + 1);
  EXPECT_EQ(GameHourFraction(), 0u);
  clock_.Advance(2 * 1000 + 450);
  world_.UpdateClockFields();
  EXPECT_EQ(CarriedGameHours(), hours + 3);
  EXPECT_EQ(GameHourFraction(), 450u);
  ResetStockPhase();
}

// Saved 20 ms into a game hour that began after the last frame counted the clock fields: the slot holds
// that hour with that fraction, and the loaded game goes on from it, not from the hour before.
TEST_F(SaveSlotTest, AGameSavedBetweenItsHourTurningAndItsNextFrameKeepsThatHour) {
  world_.RoomData.TimeLimitChoice = 7;
  world_.TimeLimitEnd = 0;
  world_.GameStartTime = static_cast<int32_t>(world_.Now());
  clock_.Advance(10 * kMinute + 980);
  world_.UpdateClockFields();
  const int32_t hours = CarriedGameHours();
  clock_.Advance(40);
  ASSERT_TRUE(WriteSaveSlot(kSlot));

  clock_.Advance(kMinute);
  world_.GameStartTime = static_cast<int32_t>(world_.Now());
  world_.UpdateClockFields();
  gGameHourOffset = 0;
  ASSERT_EQ(LoadSaveSlot(kSlot), 1) << LastSlotError();
  EXPECT_EQ(CarriedGameHours(), hours + 1);
  EXPECT_EQ(GameHourFraction(), 20u);
  clock_.Advance(980);
  world_.UpdateClockFields();
  EXPECT_EQ(CarriedGameHours(), hours + 2);
  ResetStockPhase();
}

TEST_F(SaveSlotTest, ALoadedGameGoesOnWithTheSavedGeneratorAndSendBlocks) {
  const uint32_t seed = engine::gRandomSeed;
  clock_.Advance(10 * kMinute);
  uint32_t now = world_.Now();
  engine::gRandomSeed = 4242;
  world_.Messages.PlayerCommand.ArrivalTime = static_cast<int32_t>(now - 500);
  world_.Messages.PlayerCommand.Time = static_cast<int32_t>(now - 3000);
  world_.Messages.PlayerAction.Time = static_cast<int32_t>(now - 100);
  world_.Messages.PlayerAction.ToolKind = 9;
  gSendRecords.GameAction.Code = 110;
  gSendRecords.GameAction.SaveSlot.Slot = 3;
  const localserver::sGameAction actionSend = gSendRecords.GameAction;
  // The card bytes of the computers' last move, which their next build command carries.
  const std::array<uint8_t, 3> staged = {4, 255, 17};
  gComputerAi.Command.Arguments = staged;
  ASSERT_TRUE(WriteSaveSlot(kSlot));
  const uint32_t next = engine::RandomBelow(1000000);
  const uint32_t after = engine::RandomBelow(1000000);

  clock_.Advance(7 * kMinute);
  now = world_.Now();
  engine::gRandomSeed = 1;
  world_.Messages.PlayerCommand = {};
  world_.Messages.PlayerAction = {};
  gSendRecords.GameAction = {};
  ResetComputerAi();
  ASSERT_EQ(LoadSaveSlot(kSlot), 1) << LastSlotError();
  EXPECT_EQ(gComputerAi.Command.Arguments, staged);
  // The game action block keeps the bytes the last send left in it, which the next send carries along.
  EXPECT_EQ(std::memcmp(&gSendRecords.GameAction, &actionSend, sizeof actionSend), 0);
  EXPECT_EQ(engine::RandomBelow(1000000), next);
  EXPECT_EQ(engine::RandomBelow(1000000), after);
  EXPECT_EQ(int32_t{world_.Messages.PlayerCommand.ArrivalTime}, static_cast<int32_t>(now - 500));
  EXPECT_EQ(int32_t{world_.Messages.PlayerCommand.Time}, static_cast<int32_t>(now - 3000));
  EXPECT_EQ(int32_t{world_.Messages.PlayerAction.Time}, static_cast<int32_t>(now - 100));
  EXPECT_EQ(int{world_.Messages.PlayerAction.ToolKind}, 9);

  // A section written before the staged card bytes, before the items' picture lists, or before the keyboard
  // poll's words, loads with the rest.
  std::vector<uint8_t> stream = ReadStream(kSlot);
  ASSERT_GT(stream.size(), kResumeSize);
  stream.resize(stream.size() - kStagedCardsSize);
  WriteStream(kSlot, stream);
  engine::gRandomSeed = 1;
  ResetComputerAi();
  ASSERT_EQ(LoadSaveSlot(kSlot), 1) << LastSlotError();
  EXPECT_EQ(engine::RandomBelow(1000000), next);
  EXPECT_EQ(gComputerAi.Command.Arguments, cComputerAi::sCommand{}.Arguments);
  stream.resize(stream.size() - kItemPlaysSize);
  WriteStream(kSlot, stream);
  engine::gRandomSeed = 1;
  gSendRecords.GameAction = {};
  ASSERT_EQ(LoadSaveSlot(kSlot), 1) << LastSlotError();
  EXPECT_EQ(engine::RandomBelow(1000000), next);
  EXPECT_EQ(std::memcmp(&gSendRecords.GameAction, &actionSend, sizeof actionSend), 0);

  stream.resize(stream.size() - (kLaterWordsSize - kItemPlaysSize - kStagedCardsSize));
  WriteStream(kSlot, stream);
  engine::gRandomSeed = 1;
  ASSERT_EQ(LoadSaveSlot(kSlot), 1) << LastSlotError();
  EXPECT_EQ(engine::RandomBelow(1000000), next);

  stream.resize(stream.size() - (kResumeSize - kLaterWordsSize));
  WriteStream(kSlot, stream);
  engine::gRandomSeed = 77;
  world_.Messages.PlayerAction.ToolKind = 3;
  ASSERT_EQ(LoadSaveSlot(kSlot), 1) << LastSlotError();
  EXPECT_EQ(engine::gRandomSeed, 77u);
  EXPECT_EQ(int{world_.Messages.PlayerAction.ToolKind}, 3);
  engine::gRandomSeed = seed;
}

// A player who went bankrupt or went missing is off the board; its slot loads and keeps it there.
TEST_F(SaveSlotTest, APlayerOffTheBoardIsSavedAndLoaded) {
  struct sCase {
    const char* Name;
    int32_t End;
    int32_t InGame;
  };
  for (const sCase& c : {sCase{"bankrupt", -1, 0}, sCase{"missing for a while", 90000, 1}}) {
    SCOPED_TRACE(c.Name);
    other_->SetMissing(c.End == -1 ? -1 : static_cast<int32_t>(world_.Now()) + c.End);
    other_->InGame = c.InGame;
    ASSERT_TRUE(WriteSaveSlot(kSlot));
    other_->InGame = 1;
    ASSERT_EQ(LoadSaveSlot(kSlot), 1) << LastSlotError();
    EXPECT_EQ(other_->CellX, localserver::kOffBoardCell);
    EXPECT_EQ(other_->CellY, localserver::kOffBoardCell);
    EXPECT_EQ(other_->InGame, c.InGame);
    EXPECT_EQ(other_->Block.Condition, 4);
  }
}

// A god held by a player who went bankrupt followed it off the board and was then let go: the slot loads
// and the god stays on the off-board cell.
TEST_F(SaveSlotTest, AGodThatFollowedItsHolderOffTheBoardIsSavedAndLoaded) {
  auto* god = new cNPC(0, 9, 9, 0, 8, "God");
  god->Show(1, 9, 9, 0);
  god->Holder = other_->Seat;
  other_->SetMissing(-1);
  other_->InGame = 0;
  god->Tick();
  ASSERT_EQ(god->X, localserver::kOffBoardCell);
  god->Show(0, 0, 0, 0);
  ASSERT_TRUE(WriteSaveSlot(kSlot));
  ASSERT_EQ(LoadSaveSlot(kSlot), 1) << LastSlotError();
  EXPECT_EQ(god->X, localserver::kOffBoardCell);
  EXPECT_EQ(god->Y, localserver::kOffBoardCell);
  EXPECT_EQ(god->Holder, -1);
}

// The caption of a player named abc saved on 5 March 2002, and slots outside 0-9.
TEST_F(SaveSlotTest, TheCaptionIsTheNameAndTheDateAndSlotTenIsRefused) {
  EXPECT_EQ(SummaryCaption("abc", 2002, 3, 5), "abc 03/05/02");
  EXPECT_EQ(SummaryCaption("abc", 1999, 12, 31), "abc 12/31/99");
  for (int slot : {10, -1}) {
    SCOPED_TRACE(slot);
    EXPECT_FALSE(WriteSaveSlot(slot));
    EXPECT_EQ(LoadSaveSlot(slot), 0);
    EXPECT_FALSE(ReadSaveSlotSummary(slot));
  }
  EXPECT_FALSE(fs::exists("Save") && !fs::is_empty("Save"));
  EXPECT_FALSE(ReadSaveSlotSummary(0));  // no file
  EXPECT_EQ(LoadSaveSlot(0), 0);
  ASSERT_TRUE(WriteSaveSlot(9));
  ASSERT_TRUE(ReadSaveSlotSummary(9));
  EXPECT_EQ(gSaveSummary.Mark, 910);
  EXPECT_EQ(gSaveSummary.Version, 1000);
  EXPECT_EQ(gSaveSummary.Character, local_->Block.CharacterIndex);
  EXPECT_EQ(gSaveSummary.Colour, local_->Block.Colour);
}

// The room's rules the game runs by go into the summary and come back with it; a summary written before
// they were kept (its bytes for them zero) brings none.
TEST_F(SaveSlotTest, TheRoomsRulesComeBackWithTheSummary) {
  world_.RoomRules = {0, 0, 1, 1, 3, 12, 5, 2, 90000, 7, 30, {}};
  world_.RoomRulesKept = 1;
  ASSERT_TRUE(WriteSaveSlot(4));
  const localserver::sRoomRules kept = world_.RoomRules;
  world_.RoomRules = {};
  world_.RoomRulesKept = 0;
  ASSERT_TRUE(ReadSaveSlotSummary(4));
  TakeSummaryIntoWorld(gSaveSummary);
  EXPECT_EQ(world_.RoomRulesKept, 1);
  EXPECT_EQ(std::memcmp(&world_.RoomRules, &kept, sizeof kept), 0);

  sSummarySettings settings;
  std::memcpy(&settings, gSaveSummary.Settings, sizeof settings);
  std::memset(&settings.RoomRules, 0, sizeof settings.RoomRules);
  settings.RoomRulesKept = 0;
  std::memcpy(gSaveSummary.Settings, &settings, sizeof settings);
  TakeSummaryIntoWorld(gSaveSummary);
  EXPECT_EQ(world_.RoomRulesKept, 0);
}

// What a slot holds, as the slot lists show it: no file is an empty slot; a file whose summary cannot be read
// or was never written so is a damaged one, which leaves the summary last read as it was.
TEST_F(SaveSlotTest, ASlotFileWithoutASoundSummaryIsDamagedNotEmpty) {
  ASSERT_TRUE(WriteSaveSlot(9));
  const std::vector<uint8_t> sound = PlainStreamBytes(SaveSlotFileName(9));
  ASSERT_GT(sound.size(), sizeof(sSaveSummary));
  const auto writeStream = [](int slot, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(engine::SaveLoadOpen(SaveSlotFileName(slot).c_str(), 1));
    engine::SaveLoadWriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_EQ(engine::SaveLoadClose(), 1);
  };
  const auto writeRaw = [](int slot, const std::string& bytes) {
    std::ofstream(platform::MapPath(SaveSlotFileName(slot)), std::ios::binary) << bytes;
  };
  std::vector<uint8_t> unmarked = sound;
  std::memset(&unmarked[offsetof(sSaveSummary, Mark)], 0, 4);
  const struct {
    const char* name;
    std::function<void(int)> write;  // nothing: no file
    eSlotSummary state;
  } kCases[] = {
      {"no file", nullptr, eSlotSummary::kEmpty},
      {"a sound slot", [&](int slot) { writeStream(slot, sound); }, eSlotSummary::kSaved},
      {"cut inside the summary",
       [&](int slot) {
         writeStream(slot, {sound.begin(), sound.begin() + 1000});
       },
       eSlotSummary::kDamaged},
      {"the summary's mark wrong", [&](int slot) { writeStream(slot, unmarked); }, eSlotSummary::kDamaged},
      {"bytes that are no stream", [&](int slot) { writeRaw(slot, std::string(300, 'x')); },
       eSlotSummary::kDamaged},
      {"an empty file", [&](int slot) { writeRaw(slot, ""); }, eSlotSummary::kDamaged},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove(platform::MapPath(SaveSlotFileName(3)));
    if (c.write) c.write(3);
    std::snprintf(gSaveSummary.Caption, sizeof gSaveSummary.Caption, "before");
    EXPECT_EQ(ReadSaveSlotState(3), c.state);
    EXPECT_EQ(ReadSaveSlotSummary(3), c.state == eSlotSummary::kSaved);
    EXPECT_EQ(std::string(gSaveSummary.Caption) == "before", c.state != eSlotSummary::kSaved);
  }
  EXPECT_EQ(ReadSaveSlotState(10), eSlotSummary::kEmpty);
}

// Each fault of a slot is refused with its reason; the world keeps what it held and the game goes on.
TEST_F(SaveSlotTest, ADamagedSlotIsRefusedBeforeTheWorldChanges) {
  const size_t players = PlayerCountOffset();
  const size_t firstEvents = players + 4 + 4 + sizeof(sSavedPlayer);
  struct sCase {
    const char* Name;
    std::function<void(std::vector<uint8_t>&)> Damage;
  };
  const std::vector<sCase> cases = {
      {"cut in the summary", [](std::vector<uint8_t>& b) { b.resize(1000); }},
      {"cut at the end", [](std::vector<uint8_t>& b) { b.resize(b.size() - 42); }},
      {"cut in the middle", [players](std::vector<uint8_t>& b) { b.resize(players + 100); }},
      {"another mark", [](std::vector<uint8_t>& b) { SetInt(b, 108, 911); }},
      {"another version", [](std::vector<uint8_t>& b) { SetInt(b, 112, 999); }},
      {"a caption without its end", [](std::vector<uint8_t>& b) { std::memset(b.data(), 'a', 100); }},
      {"a draw pile count past the pile", [](std::vector<uint8_t>& b) { SetInt(b, 83516, 301); }},
      {"a wrong marker", [](std::vector<uint8_t>& b) { SetInt(b, sizeof(sSaveSummary), 0); }},
      {"one player more", [players](std::vector<uint8_t>& b) { SetInt(b, players, 3); }},
      {"a huge player count", [players](std::vector<uint8_t>& b) { SetInt(b, players, 0x7FFFFFFF); }},
      {"a negative player count", [players](std::vector<uint8_t>& b) { SetInt(b, players, -1); }},
      {"events that are not there", [firstEvents](std::vector<uint8_t>& b) { SetInt(b, firstEvents, 3); }},
      {"too many events", [firstEvents](std::vector<uint8_t>& b) { SetInt(b, firstEvents, 100000); }},
      {"more after the end", [](std::vector<uint8_t>& b) { b.insert(b.end(), 8, 0); }},
      {"another resume mark", [](std::vector<uint8_t>& b) { SetInt(b, b.size() - kResumeSize, 0); }},
      {"a resume section cut short",
       [](std::vector<uint8_t>& b) { b.resize(b.size() - kStagedCardsSize - kItemPlaysSize - 4); }},
      {"item pictures cut short",
       [](std::vector<uint8_t>& b) { SetInt(b, b.size() - kStagedCardsSize - kItemPlaysSize, 1); }},
      {"more item pictures than a board holds",
       [](std::vector<uint8_t>& b) { SetInt(b, b.size() - kStagedCardsSize - kItemPlaysSize, 0x7FFFFFFF); }},
      {"a keyboard poll flag that is no flag",
       [](std::vector<uint8_t>& b) { SetInt(b, b.size() - kLaterWordsSize, 2); }},
  };
  local_->Block.Cash = 500;
  ASSERT_TRUE(WriteSaveSlot(kSlot));
  const std::vector<uint8_t> sound = ReadStream(kSlot);
  ASSERT_GT(sound.size(), firstEvents);
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<uint8_t> damaged = sound;
    c.Damage(damaged);
    WriteStream(kSlot, damaged);
    local_->Block.Cash = 777;
    local_->Block.Condition = -1;
    world_.EventStamp = 5;
    EXPECT_EQ(LoadSaveSlot(kSlot), 0);
    EXPECT_NE(LastSlotError(), "");
    EXPECT_EQ(local_->Block.Cash, 777);
    EXPECT_EQ(world_.EventStamp, 5);
  }
  // A file that is no stream at all.
  {
    std::FILE* file = std::fopen(platform::MapPath(SaveSlotFileName(kSlot)).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a saved game", file);
    std::fclose(file);
    EXPECT_EQ(LoadSaveSlot(kSlot), 0);
    EXPECT_FALSE(ReadSaveSlotSummary(kSlot));
    EXPECT_EQ(local_->Block.Cash, 777);
  }
  // The sound slot still loads afterwards.
  WriteStream(kSlot, sound);
  ASSERT_EQ(LoadSaveSlot(kSlot), 1) << LastSlotError();
  EXPECT_EQ(local_->Block.Cash, 500);
}

class SavedGameFileTest : public cClientTest {
 protected:
  platform::VirtualClock clock_{100000};
};

// A slot the program wrote after a long game on the larger sample map (four seats: a computer seat
// bankrupt and so off the board, the local player in the hospital) loads over a world made from the same
// map and seats; the seat that left stays off the board and out of the game.
TEST_F(SavedGameFileTest, ASlotWithASeatOffTheBoardLoads) {
  cSampleBoard board("zandor_saved_game_file_test", 4);
  ASSERT_TRUE(board.Loaded());
  fs::create_directories("Save");
  for (const char* file : {"Savedata000.dat", "Savedata000S.dat"})
    fs::copy_file(fs::path(ZANDOR_SOURCE_DIR) / "client/tests/data/bankrupt_seat_save" / file,
                  fs::path("Save") / file);
  testing_support::CopySampleWorld(".", {"News"});
  ASSERT_TRUE(ReadSaveSlotSummary(0));
  TakeSummaryIntoWorld(gSaveSummary);
  ASSERT_TRUE(LoadNewsDatabase());
  // The slot's own summary gives the shape the board has.
  EXPECT_EQ(CheckSaveSlot(0), "");
  EXPECT_EQ(board.world().Map->Grid.width, static_cast<int32_t>(gSaveSummary.Scenario.MapWidth));
  EXPECT_EQ(board.world().Map->Grid.height, static_cast<int32_t>(gSaveSummary.Scenario.MapHeight));
  ASSERT_EQ(LoadSaveSlot(0), 1) << LastSlotError();
  int offBoard = 0;
  for (const cPLAYER* p = board.world().Players.Head(); p; p = p->Next()) {
    if (p->CellX != localserver::kOffBoardCell) continue;
    ++offBoard;
    EXPECT_EQ(p->CellY, localserver::kOffBoardCell);
    EXPECT_EQ(p->InGame, 0);
  }
  EXPECT_EQ(offBoard, 1);
  ASSERT_NE(board.world().LocalPlayer, nullptr);
  EXPECT_EQ(board.world().LocalPlayer->Block.Condition, 5);  // in the hospital
  // Written again and read back, the game is the same.
  ASSERT_TRUE(WriteSaveSlot(1));
  ASSERT_EQ(LoadSaveSlot(1), 1) << LastSlotError();
  ClearBoardEffects();
  ClearMessageQueue();
}

}  // namespace
}  // namespace client::test
