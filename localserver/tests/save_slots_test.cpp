// Server save slots: the header block's layout read by offset, a restore into a fresh game that saves the
// same bytes again, clocks that resume with the time they had left, and damaged slots refused with the game
// kept as it was.
#include "localserver/save/save_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "localserver/cards/tool_kinds.h"
#include "localserver/game/game_state.h"
#include "localserver/game/heartbeat.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/message_dispatch.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/header_readers.h"
#include "localserver/world/server_map.h"
#include "platform/clock.h"
#include "room_fixture.h"
#include "slot_stream_fixture.h"
#include "world_fixture.h"

namespace localserver {
namespace {

using room_test::Bytes;

// The clock advance per heartbeat, used by Beats and by the wait loop in RestoreFromSlot.
constexpr uint32_t kBeat = 500;

// Builds a kind-23 record with the action code in byte 0 and the slot as a 32-bit word at byte 5.
// These tests use code 110 to save, 120 to leave for loading and 127 to load.
Bytes Action(uint8_t code, int32_t slot) {
  return std::move(Bytes(23).U8(0, code).I32(5, slot));
}

// Formats the slot with three digits, so slot 3 becomes Save/Savedata003S.dat. The path is
// relative to the working directory.
std::filesystem::path SlotFile(int slot) {
  char name[32];
  std::snprintf(name, sizeof(name), "Save/Savedata%03dS.dat", slot);
  return name;
}

// Reads the whole file as bytes; a missing file gives an empty vector.
std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Truncates first, so a shorter write leaves no bytes from an earlier, longer file.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The first offset where two streams differ, or -1.
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // If one stream is a prefix of the other, the result is the shorter length. For example, streams
  // of 10 and 12 equal bytes give 10.
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return static_cast<long>(i);
  }
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// Copies 4 bytes in host byte order with no bounds check, so callers check the size before reading
// near the end.
int32_t I32At(const std::vector<uint8_t>& bytes, size_t offset) {
  int32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

// Writes 4 bytes in host byte order with no bounds check, like I32At.
void PutI32(std::vector<uint8_t>* bytes, size_t offset, int32_t value) {
  std::memcpy(bytes->data() + offset, &value, 4);
}

// Each test writes a four-seat world named ring with extras and starts a room game on it. TearDown
// destroys the global game state, so every test begins fresh.
class SaveSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_test::WorldLayout layout{.seats = 4, .extras = true};
    ASSERT_TRUE(world_test::WriteWorld("ring", layout));
    ASSERT_TRUE(world_test::StartRoomGame("ring", 3, 3));
  }
  void TearDown() override { DestroyGameState(); }

  // Stops early once gGameState is gone, because a heartbeat can end the game.
  void Beats(int n) {
    for (int i = 0; i < n && gGameState; ++i) {
      clock_.Advance(kBeat);
      ServerHeartBeat();
    }
  }

  // Every record is dispatched as coming from client 0.
  void Dispatch(Bytes record) { DispatchClientRecord(0, record.Kind(), record.Data()); }

  // What the game program does to load a slot: leave for loading, create from the slot, the start
  // handshake, then the load action. The records sent on the way.
  std::vector<room_test::SentRecord> RestoreFromSlot(int slot) {
    Dispatch(Action(120, 0));
    // Clearing here makes the returned records cover only the create and load steps, not the
    // leave.
    send_.sent.clear();
    // A kind-54 record with byte 0 set to 4 asks to create the game from the slot given in byte 1.
    // The refused case at the end of DamagedSlots answers with byte 0 set to 2.
    Dispatch(Bytes(54).U8(0, 4).U8(1, static_cast<uint8_t>(slot)));
    // Waits up to 8 beats for GameStartTime to become non-zero, sending a kind-1 record after each
    // beat as the start handshake.
    for (int beat = 0; beat < 8 && gGameState && gGameState->GameStartTime == 0; ++beat) {
      clock_.Advance(kBeat);
      ServerHeartBeat();
      if (gGameState) Dispatch(Bytes(1));
    }
    // The load action is sent only if the game actually started.
    if (gGameState && gGameState->GameStartTime != 0) Dispatch(Action(127, slot));
    return send_.sent;
  }

  cPLAYER& Player(int seat) { return *gGameState->Players[static_cast<size_t>(seat)]; }

  room_test::ScratchFolder folder_;
  platform::VirtualClock clock_{50000};
  room_test::RecordingTransport send_;
};

// Header layout: 910 and 1000 at offsets 0 and 4, settings from 8 with the map file name at 36,
// then 40-byte seat rows from 292. Since 292 + 40 x kMaxSeats = 772 and the scenario runs 81436
// bytes from there, the deck seed sits at 82208. The step deck starts at 82212, its count at
// 83412, its position at 83416, and the header ends at 83420.
TEST_F(SaveSlotsTest, HeaderBlockLiesAtItsOffsets) {
  cGameState* game = gGameState;
  // Only the first StepDeckCount entries are saved; the entries after them must come out as -1,
  // and entry 119 is the last one that counts.
  game->StepDeckCount = 120;
  game->StepDeckPos = 7;
  game->StepDeck[119] = 12;
  Dispatch(Action(110, 3));
  ASSERT_TRUE(std::filesystem::exists(SlotFile(3)));
  // The save goes through this .tmp path (the failed-save test blocks it), and the file must be
  // gone after a successful save.
  EXPECT_FALSE(std::filesystem::exists("Save/Savedata003S.dat.tmp"));
  const std::vector<uint8_t> bytes = world_test::SlotStreamBytes(3);
  ASSERT_GT(bytes.size(), 83420u);

  EXPECT_EQ(I32At(bytes, 0), 910);
  EXPECT_EQ(I32At(bytes, 4), 1000);
  EXPECT_EQ(I32At(bytes, 8 + 4), game->SavedSettings.SeatCount);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 8 + 28)),
            std::string(game->SavedSettings.MapFile));
  for (int row = 0; row < kMaxSeats; ++row) {
    EXPECT_EQ(std::memcmp(bytes.data() + 292 + 40 * row, &game->SavedSeatRows[row], 40), 0) << row;
  }
  EXPECT_EQ(std::memcmp(bytes.data() + 772, &game->SavedScenario, 81436), 0);
  EXPECT_EQ(I32At(bytes, 82208), game->DeckSeed);
  for (int i = 0; i < kStepDeckSize; ++i) {
    // The deck spans 82212 + 4 x kStepDeckSize = 83412, which is where the count word begins.
    EXPECT_EQ(I32At(bytes, 82212 + 4 * static_cast<size_t>(i)), i < 120 ? game->StepDeck[i] : -1) << i;
  }
  EXPECT_EQ(I32At(bytes, 83412), 120);
  EXPECT_EQ(I32At(bytes, 83416), 7);

  sSaveSlotHeader header{};
  ASSERT_TRUE(ReadSaveSlotHeader(3, &header));
  EXPECT_EQ(header.StepDeckCount, 120);
}

// Puts state into several parts of the save (a placed mine, a stock holding, a kick vote and a
// land freeze), restores it, and saves again. The second save must match the first byte for byte.
TEST_F(SaveSlotsTest, RestoredGameSavesTheSameBytes) {
  Beats(40);
  cITEM* mine = new cITEM(0, 3, 4, 500, tool_kind::kMine, "");
  mine->Place(Player(1).CellX, Player(1).CellY, tool_kind::kMine, 1, 500, 0, false);
  ASSERT_TRUE(Player(0).AddStockHolding(1, 300, 42));
  gGameState->KickVotes.push_back(sKickVote{.Target = 2, .TimeLeft = 77, .Votes = {1, 2}});
  gGameState->LandFreezeUntil = static_cast<int32_t>(gGameState->Now() + 9000);
  ASSERT_TRUE(SaveSlot(3));
  const std::vector<uint8_t> before = world_test::SlotStreamBytes(3);

  // The clock moves far ahead, so any time saved as an absolute value would no longer match after
  // the restore.
  clock_.Advance(600000);
  const auto sent = RestoreFromSlot(3);
  ASSERT_TRUE(gGameState);
  ASSERT_FALSE(sent.empty());
  // The last record sent back is the load action itself, with its slot.
  EXPECT_EQ(sent.back().kind, 23);
  EXPECT_EQ(sent.back().bytes, Action(127, 3).Get());
  // The freeze had 9000 left at the save and must still have 9000 left relative to the new clock.
  EXPECT_EQ(gGameState->LandFreezeUntil - static_cast<int32_t>(gGameState->Now()), 9000);
  ASSERT_EQ(gGameState->KickVotes.size(), 1u);
  EXPECT_EQ(gGameState->KickVotes[0].TimeLeft, 77);
  ASSERT_NE(Player(0).HoldingsHead, nullptr);
  EXPECT_EQ(Player(0).HoldingsHead->Shares, 300u);

  ASSERT_TRUE(SaveSlot(4));
  // Slot 4, saved from the restored game, must equal slot 3 exactly.
  EXPECT_EQ(FirstDifference(world_test::SlotStreamBytes(4), before), -1);
}

TEST_F(SaveSlotsTest, ClocksResumeWithTheTimeTheyHadLeft) {
  cGameState* game = gGameState;
  const uint32_t now = game->Now();
  sTimedEffect effect{};
  effect.EffectKind = sTimedEffect::kNuclear;
  effect.FireTime = now + 4000;
  effect.UserSeat = 1;
  game->TimedEffects.push_back(effect);
  effect.FireTime = now - 100;  // already due: saved as due now
  game->TimedEffects.push_back(effect);
  game->LotMarks.push_back(sLotMark{0, now + 6000, cBUILDIN::kMarkSealed});
  Player(1).StartInvincible(static_cast<int32_t>(now + 5000));
  // An insurance end of 0 and a missing condition that ends at -1 have no end time, so the restore
  // must leave them unchanged rather than shift them.
  Player(2).PlayerBlock.InsuranceEnd = 0;
  Player(2).StartMissing(-1);
  Player(3).PlayerBlock.InsuranceEnd = static_cast<int32_t>(now + 7000);
  ASSERT_TRUE(SaveSlot(2));

  clock_.Advance(123456);
  RestoreFromSlot(2);
  ASSERT_TRUE(gGameState);
  game = gGameState;
  const uint32_t later = game->Now();
  ASSERT_EQ(game->TimedEffects.size(), 2u);
  EXPECT_EQ(game->TimedEffects[0].FireTime - later, 4000u);
  // The effect that was already due when saved fires exactly at the new now, not in the past.
  EXPECT_EQ(game->TimedEffects[1].FireTime, later);
  ASSERT_EQ(game->LotMarks.size(), 1u);
  EXPECT_EQ(game->LotMarks[0].EndTime - later, 6000u);
  // Every condition with an end time, not only the stays away, keeps its time left.
  EXPECT_EQ(Player(1).PlayerBlock.Condition, kConditionInvincible);
  EXPECT_EQ(static_cast<uint32_t>(Player(1).PlayerBlock.ConditionEnd) - later, 5000u);
  EXPECT_EQ(Player(2).PlayerBlock.InsuranceEnd, 0);
  EXPECT_EQ(Player(2).PlayerBlock.Condition, kConditionMissing);
  EXPECT_EQ(Player(2).PlayerBlock.ConditionEnd, -1);
  EXPECT_EQ(static_cast<uint32_t>(Player(3).PlayerBlock.InsuranceEnd) - later, 7000u);
}

TEST_F(SaveSlotsTest, SlotsOutsideTheTenAndFailedSavesKeepWhatIsThere) {
  // Only slots 0 to 9 are accepted, so 10 and -1 fail before touching any file.
  EXPECT_FALSE(SaveSlot(10));
  EXPECT_FALSE(SaveSlot(-1));
  EXPECT_FALSE(LoadSlot(10));
  ASSERT_TRUE(SaveSlot(1));
  const std::vector<uint8_t> kept = FileBytes(SlotFile(1));
  // A save that cannot be written leaves the slot's previous save.
  std::filesystem::create_directory("Save/Savedata001S.dat.tmp");
  // The beats change the game, so an unchanged file afterwards shows the old save was kept, not
  // rewritten with identical bytes.
  Beats(4);
  EXPECT_FALSE(SaveSlot(1));
  EXPECT_EQ(FileBytes(SlotFile(1)), kept);
  // Slot 9 was never saved, so its file does not exist.
  EXPECT_FALSE(LoadSlot(9));  // no file
}

TEST_F(SaveSlotsTest, DamagedSlotsAreRefusedAndTheGameKept) {
  Beats(10);
  ASSERT_TRUE(SaveSlot(1));
  const std::vector<uint8_t> good = world_test::SlotStreamBytes(1);
  ASSERT_TRUE(SaveSlot(5));
  // Slot 5 is the reference. After each refused load, saving slot 5 again must reproduce these
  // bytes, which shows the failed load left the game untouched.
  const std::vector<uint8_t> unchanged = world_test::SlotStreamBytes(5);

  // Bytes in one of the map's two cell arrays.
  const size_t cells = gGameState->Map->MapData.size() * 4;
  // The first player's holdings count: header, separator, cells, separator, then 58 words, the blocks
  // (344 + 3 x 28 bytes and a separator) and 7 clock words.
  const size_t holdings = 83420 + 4 + 2 * cells + 4 + 58 * 4 + 432 + 28;
  ASSERT_EQ(I32At(good, holdings), 0);
  std::vector<uint8_t> lying = good;
  // One million holdings far exceeds any company count, so the loader must refuse the slot rather
  // than read on.
  PutI32(&lying, holdings, 1000000);

  struct Case {
    const char* name;
    std::vector<uint8_t> stream;
  };
  const std::vector<Case> cases = {
      {"cut in the world",
       std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
      {"cut at the end", std::vector<uint8_t>(good.begin(), good.end() - 8)},
      {"holdings count that lies", lying},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(world_test::WriteSlotStream(7, c.stream));
    EXPECT_FALSE(LoadSlot(7)) << c.name;
    ASSERT_TRUE(SaveSlot(5));
    EXPECT_EQ(FirstDifference(world_test::SlotStreamBytes(5), unchanged), -1) << c.name;
  }
  // A file of 5000 filler bytes and then an empty file must both be refused.
  WriteFile(SlotFile(7), std::vector<uint8_t>(5000, 0xA5));
  EXPECT_FALSE(LoadSlot(7));
  WriteFile(SlotFile(7), {});
  EXPECT_FALSE(LoadSlot(7));
  // Refused loads leave no rollback file behind.
  EXPECT_FALSE(std::filesystem::exists("Save/SavedataRollback.tmp"));

  // A game made from a slot that cannot be read is answered as failed.
  send_.sent.clear();
  // Creating from slot 7 must bring exactly one answer: byte 0 set to 2, echoing the slot.
  Dispatch(Bytes(54).U8(0, 4).U8(1, 7));
  ASSERT_EQ(send_.sent.size(), 1u);
  EXPECT_EQ(send_.sent[0].bytes, Bytes(54).U8(0, 2).U8(1, 7).Get());
}

// The state a restored game needs beyond the slot's layout follows the world tail behind a mark: a slot
// without it still loads, one with a damaged mark is refused.
TEST_F(SaveSlotsTest, ResumeSectionIsReadOnlyWhenPresent) {
  Beats(10);
  ASSERT_TRUE(SaveSlot(1));
  const std::vector<uint8_t> good = world_test::SlotStreamBytes(1);
  size_t mark = good.size();
  while (mark >= 4 && I32At(good, mark - 4) != 0x53455231) mark -= 4;
  // The mark must lie after the 83420-byte header.
  ASSERT_GT(mark, 83420u);
  // Moves back to the mark word's own offset.
  mark -= 4;

  // The stream is cut just before the mark, so the slot has no resume section and must still load.
  ASSERT_TRUE(world_test::WriteSlotStream(
      7, std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(mark))));
  EXPECT_TRUE(LoadSlot(7));
  std::vector<uint8_t> marked = good;
  // Changing the mark word to a different value makes the slot unloadable.
  PutI32(&marked, mark, 0x53455232);
  ASSERT_TRUE(world_test::WriteSlotStream(7, marked));
  EXPECT_FALSE(LoadSlot(7));
}

}  // namespace
}  // namespace localserver
