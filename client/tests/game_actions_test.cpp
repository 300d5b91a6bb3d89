// The server's game actions, statistics and chat lines on a fixture world: records built byte by byte,
// the changes and the popup texts (Big5), and bad input that changes nothing.
#include "client/net/game_actions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/core/shell_state.h"
#include "client/net/game_action_hooks.h"
#include "client/players/money_text.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/results/game_end_screen.h"
#include "client/tests/client_fixture.h"
#include "client/tests/world_swap_fixture.h"
#include "client/ui/message_box.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/map_cells.h"
#include "platform/clock.h"

namespace {

using client::cPLAYER;
using client::test::Big5;
using localserver::sGameAction;
using localserver::sPlayerStat;
using localserver::sRelayMessage;

// A game-action record of 23 bytes written field by field at its offsets.
class cActionBytes {
 public:
  // Only byte 0 (the record code) is set here. Every other byte stays zero from the
  // value-initialised array until a field writer sets it.
  explicit cActionBytes(uint8_t code) { bytes_[0] = code; }
  cActionBytes& Byte(size_t at, uint8_t value) {
    bytes_[at] = value;
    return *this;
  }
  // Writes the low two bytes, least significant first. For example, Word16(21, 2) makes byte 21
  // 0x02 and byte 22 0x00, the last two bytes of the record.
  cActionBytes& Word16(size_t at, int32_t value) {
    for (size_t i = 0; i < 2; ++i)
      bytes_[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    return *this;
  }
  // Little-endian four bytes. Word(5, 77000) writes 0xC8, 0x2C, 0x01, 0x00 at bytes 5 to 8.
  cActionBytes& Word(size_t at, int32_t value) {
    for (size_t i = 0; i < 4; ++i)
      bytes_[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    return *this;
  }
  // hi x, lo y.
  cActionBytes& Pair(size_t at, int32_t high, int32_t low) { return Word(at, high << 16 | (low & 0xFFFF)); }
  // The static_assert ties the byte array to the record's size, so the memcpy fills the whole
  // sGameAction with exactly the bytes set above.
  void Send() const {
    sGameAction record;
    static_assert(sizeof record == 23);
    std::memcpy(&record, bytes_.data(), sizeof record);
    client::OnGameAction(record);
  }

 private:
  std::array<uint8_t, 23> bytes_{};
};

// A statistic record is written as its code, the seat, and the value's four bytes low first.
// SendStat(30, 3, 20000) sends 30, 3, 0x20, 0x4E, 0x00, 0x00.
void SendStat(uint8_t code, int8_t seat, int32_t value) {
  const uint8_t bytes[6] = {code,
                            static_cast<uint8_t>(seat),
                            static_cast<uint8_t>(value),
                            static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16),
                            static_cast<uint8_t>(value >> 24)};
  sPlayerStat record;
  std::memcpy(&record, bytes, sizeof record);
  client::OnPlayerStat(record);
}

// The chat hooks set in the tests are captureless lambdas, so they reach the fixture's lines
// through this pointer. The constructor sets it and the destructor clears it.
std::vector<std::string>* gLines = nullptr;

// Four players on seats 0-3 of a 40 x 40 map, seat 0 local, a task list for the notes.
class GameActionsTest : public client::test::cClientTest {
 protected:
  // The clocks give a worked offset. A time sent in a record comes back 3000 later, so 60000
  // becomes 63000 and 100 becomes 3100.
  GameActionsTest() : clock_(500000), folder_("game_actions_test") {
    client::ResetShellState();
    world_.LoadStaticTables();
    world_.ClockBase = 100000;
    world_.ClockOffset = 3000;
    world_.Map = client::test::PlainMap(40, 40);
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
    const char* names[] = {"Ann", "Bob", "Cy", "Di"};
    for (int seat = 0; seat < 4; ++seat) {
      // Seat n stands on cell (4 + 2n, 4), so seat 0 is on (4,4), seat 1 on (6,4), seat 2 on (8,4)
      // and seat 3 on (10,4).
      auto* player = new cPLAYER(0, 4 + 2 * seat, 4, 0, 0, names[seat]);
      player->Seat = seat;
      // Every index-like block field starts at -1. The tests read that value back as no condition,
      // god, follower or team.
      player->Block.Condition = -1;
      player->Block.God = -1;
      player->Block.Follower = -1;
      player->Block.OwnTeam = -1;
      player->Block.CharacterIndex = seat;
      for (int32_t& slot : player->Block.CardSlots) slot = -1;
      for (int32_t& slot : player->Block.ToolSlots) slot = -1;
      *world_.Map->SymAt(player->CellX, player->CellY) = 0x10000;
      world_.SeatPlayers[static_cast<size_t>(seat)] = player;
    }
    world_.LocalSeat = 0;
    world_.LocalPlayer = world_.SeatPlayers[0];
    gLines = &lines_;
  }
  // The hooks are cleared so no later test calls this test's lambdas. The end screen is deleted
  // before the list it may run in.
  ~GameActionsTest() override {
    world_.Reset();
    client::gPlayerHooks = {};
    client::gGameActionHooks = {};
    client::cGameEndScreen::Delete();
    list_.reset();
    client::ResetShellState();
    gLines = nullptr;
  }
  cPLAYER& Seat(int seat) { return *world_.SeatPlayers[static_cast<size_t>(seat)]; }
  // Walks from the back task toward the front, so notes come oldest first when tasks are added at
  // the front.
  std::vector<std::string> Notes() const {
    std::vector<std::string> texts;
    for (engine::cTASK* task = list_->BackTask; task; task = task->TowardFront) {
      if (client::cPopupNote* note = client::PopupNoteOf(task)) texts.push_back(note->Text);
    }
    return texts;
  }
  uint32_t PlayersOn(int32_t x, int32_t y) { return *world_.Map->SymAt(x, y) >> 16; }
  // Everything a record may change, as bytes.
  std::string Snapshot() {
    std::string bytes;
    auto add = [&bytes](const void* data, size_t size) {
      bytes.append(static_cast<const char*>(data), size);
    };
    for (int seat = 0; seat < 4; ++seat) {
      const cPLAYER& p = Seat(seat);
      add(&p.Block, sizeof p.Block);
      for (int32_t word : {p.CellX, p.CellY, p.Facing, p.SavedFacing, p.RunningEffects, p.TargetedEffects,
                           p.LotsOwned, p.Level9Count, p.InGame})
        add(&word, sizeof word);
    }
    add(&world_.LotteryPool, sizeof world_.LotteryPool);
    add(&world_.Lottery, sizeof world_.Lottery);
    for (int32_t word : {world_.PriceIndex, world_.NoConsumption}) add(&word, sizeof word);
    add(world_.Map->MapSym.data(), world_.Map->MapSym.size() * 4);
    bytes += std::to_string(Notes().size()) + "/" + std::to_string(world_.Items.List.Count());
    return bytes;
  }

  platform::VirtualClock clock_;
  client::test::cScratchFolder folder_;
  client::test::cWorldSwap worldSwap_;
  // This reference is bound from worldSwap_, which is declared just above, so it refers to a
  // constructed world.
  client::cGameWorld& world_ = worldSwap_.world();
  std::unique_ptr<engine::cTASKLIST> list_;
  std::vector<std::string> lines_;
};

TEST_F(GameActionsTest, LotteryStateMarksTheNumbersOfItsThirtySixBits) {
  // Number n is bit n of the word at +9 for n below 32, else bit n - 32 of the word at +13. 0x18
  // sets bits 3 and 4 there, numbers 35 and 36, and the loop expects 35 alone to be marked.
  cActionBytes(3).Word(5, 77000).Word(9, 0).Word(13, 0x18).Send();  // bits 3 and 4 of +13
  EXPECT_EQ(world_.LotteryPool, 77000u);
  for (int n = 0; n < localserver::kLotteryNumbers; ++n) EXPECT_EQ(world_.Lottery.Sold[n], n == 35) << n;

  // The second record replaces the first. Number 35 is cleared again, while 0x80000001 marks 0 and
  // 31, and +13 = 1 marks 32.
  cActionBytes(3).Word(5, 1).Word(9, static_cast<int32_t>(0x80000001u)).Word(13, 1).Send();
  EXPECT_EQ(world_.Lottery.Sold[0], 1);
  EXPECT_EQ(world_.Lottery.Sold[31], 1);
  EXPECT_EQ(world_.Lottery.Sold[32], 1);
  EXPECT_EQ(world_.Lottery.Sold[35], 0);
}

TEST_F(GameActionsTest, LotteryWinOfTheLocalSeatShowsThePrizeGrouped) {
  // The prize comes from +9, the new cash from +17 and the seat from +21. Only a win by the local
  // seat raises a note, with the prize grouped by threes.
  cActionBytes(2).Word(9, 1234567).Word(13, 1).Word(17, 5000).Word16(21, 0).Send();
  EXPECT_EQ(Seat(0).Block.Cash, 5000);
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Notes()[0], Big5("恭喜您！\n得到樂透獎金 1,234,567 元！"));
  // Another seat's win only sets its cash.
  cActionBytes(2).Word(9, 99).Word(13, 1).Word(17, 7).Word16(21, 2).Send();
  EXPECT_EQ(Seat(2).Block.Cash, 7);
  EXPECT_EQ(Notes().size(), 1u);
}

TEST_F(GameActionsTest, AmbulanceGoesToTheCellOfItsRecord) {
  Seat(1).Block.Cash = 100;
  // Seat 1 gets condition 5, ending at 60000 + 3000. It leaves its cell (6,4), whose count drops
  // to 0. The ambulance item keeps the Pair cell (12, 30) in its Argument's halves.
  cActionBytes(21).Word(5, 1).Word(9, 2000).Word(13, 60000).Pair(17, 12, 30).Send();
  EXPECT_EQ(Seat(1).Block.Condition, 5);
  EXPECT_EQ(Seat(1).Block.ConditionEnd, 63000);
  EXPECT_EQ(PlayersOn(6, 4), 0u);
  EXPECT_EQ(Seat(1).EventsChanged, 1);
  client::cITEM* ambulance = world_.Items.List.Head();
  ASSERT_NE(ambulance, nullptr);
  EXPECT_EQ(ambulance->Kind, client::cITEM::kAmbulance);
  EXPECT_EQ(ambulance->Argument >> 16, 12u);
  EXPECT_EQ(ambulance->Argument & 0xFFFF, 30u);
}

TEST_F(GameActionsTest, StaysExtendedAndEndedByOthersTellTheLocalPlayer) {
  struct Case {
    uint8_t code;
    std::string text;
    int32_t wantCondition;
  };
  const Case cases[] = {
      {12, Big5("Bob陷害你，坐牢時間增加一天！"), 6},
      {22, Big5("Bob陷害你，住院時間增加一天！"), 5},
  };
  for (const Case& c : cases) {
    // A fresh list for each case makes Notes count only the note from this case's record.
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
    // The target seat is at +5 and its end time is at +9 (40000 becomes 43000). The acting seat is
    // at +13 (Bob) and that seat's new points are at +17.
    cActionBytes(c.code).Word(5, 0).Word(9, 40000).Word(13, 1).Word(17, 321).Send();
    EXPECT_EQ(Seat(0).Block.Condition, c.wantCondition);
    EXPECT_EQ(Seat(0).Block.ConditionEnd, 43000);
    EXPECT_EQ(Seat(1).Block.Points, 321);
    ASSERT_EQ(Notes().size(), 1u);
    EXPECT_EQ(Notes()[0], c.text);
  }
  list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
  // Code 13 takes the actor from +9 (Cy) with points 55 and clears the local player's condition
  // back to -1.
  cActionBytes(13).Word(5, 0).Word(9, 2).Word(13, 55).Send();
  EXPECT_EQ(Seat(0).Block.Condition, -1);
  EXPECT_EQ(Seat(2).Block.Points, 55);
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Notes()[0], Big5("Cy保釋你出獄！"));
}

TEST_F(GameActionsTest, InsuranceEndOfTheActionIsLocalOfTheStatisticAsSent) {
  // The pool comes from +5 and the insurance end from +9, with the offset added. Cash comes from
  // +13, the deposit from +17 and the seat from +21.
  cActionBytes(31).Word(5, 4000).Word(9, 20000).Word(13, 11).Word(17, 22).Word16(21, 3).Send();
  EXPECT_EQ(world_.LotteryPool, 4000u);
  EXPECT_EQ(Seat(3).Block.InsuranceEnd, 23000);
  EXPECT_EQ(Seat(3).Block.Cash, 11);
  EXPECT_EQ(Seat(3).Block.Deposit, 22);
  // Statistic 30 stores the value as sent, without the 3000 offset.
  SendStat(30, 3, 20000);
  EXPECT_EQ(Seat(3).Block.InsuranceEnd, 20000);
  // Code 32 takes its seat from +5 and offsets the time at +9 (100 becomes 3100). It leaves the
  // pool at 4000.
  cActionBytes(32).Word(5, 2).Word(9, 100).Word(13, 5).Word(17, 6).Send();
  EXPECT_EQ(Seat(2).Block.InsuranceEnd, 3100);
  EXPECT_EQ(world_.LotteryPool, 4000u);  // 32 leaves the pool
}

TEST_F(GameActionsTest, MagicHouseTurnKeepsTheLookOfAPlayerInHospital) {
  // A standing pose lets the god walking along with its holder stop.
  auto* god = new client::cNPC(3, 0, 0, 0, 12, "God");
  world_.GodActors[3] = god;
  god->Shown = 1;
  for (int seat : {1, 2}) Seat(seat).Block.God = 3;
  Seat(1).Block.Condition = 5;
  god->Holder = 1;
  god->Moving = 1;
  // Sub-code 2 turns the seat at +9 to the facing at +13. Seat 1 is in condition 5, and both its
  // Facing and SavedFacing become 3. The god stays moving because its holder is not the seat that
  // was turned.
  cActionBytes(40).Word(5, 2).Word(9, 1).Word(13, 3).Word(17, 0).Word16(21, 1).Send();
  EXPECT_EQ(Seat(1).Facing, 3);
  EXPECT_EQ(Seat(1).SavedFacing, 3);
  EXPECT_EQ(god->Moving, 1);
  god->Holder = 2;
  // Now the turned seat holds the god, so the god stops.
  cActionBytes(40).Word(5, 2).Word(9, 2).Word(13, 2).Word(17, 0).Word16(21, 1).Send();
  EXPECT_EQ(Seat(2).Facing, 2);
  EXPECT_EQ(god->Moving, 0);
  EXPECT_TRUE(Notes().empty());  // neither is the local player
  // With the turned seat local, the note names the stepping seat from +17, here seat 3.
  cActionBytes(40).Word(5, 2).Word(9, 0).Word(13, 1).Word(17, 3).Word16(21, 12).Send();
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Notes()[0], Big5("Di踩到魔法屋，保留的人改變人物方向！"));
}

TEST_F(GameActionsTest, MagicHouseGivesACardAndSendsToJail) {
  // Sub-code 0 takes the card from +13, and that card's name ends the note. Pair(17, 0, 2) names
  // Cy through its low half.
  cActionBytes(40).Word(5, 0).Word(9, 14).Word(13, 5).Pair(17, 0, 2).Word16(21, 1).Send();
  EXPECT_EQ(Seat(0).Block.CardSlotsEnd, 5);
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Notes()[0], Big5("Cy踩到魔法屋，現金最多的人得到") + localserver::RuleText(world_.Cards[5].Name));
  // Sub-code 3 takes seat 1 from the high half of +9 and its jail end from +13 (53000 with the
  // offset). It adds a police car item.
  cActionBytes(40).Word(5, 3).Pair(9, 1, 0).Word(13, 50000).Pair(17, 20, 20).Word16(21, 0).Send();
  EXPECT_EQ(Seat(1).Block.Condition, 6);
  EXPECT_EQ(Seat(1).Block.ConditionEnd, 53000);
  ASSERT_NE(world_.Items.List.Head(), nullptr);
  EXPECT_EQ(world_.Items.List.Head()->Kind, client::cITEM::kPoliceCar);
}

TEST_F(GameActionsTest, StatisticsStoreTheirWordsAndActOnTheWorld) {
  Seat(2).RunningEffects = 2;
  Seat(2).TargetedEffects = 1;
  // Statistic 105 clears both effect counters.
  SendStat(105, 2, 0);
  EXPECT_EQ(Seat(2).RunningEffects, 0);
  EXPECT_EQ(Seat(2).TargetedEffects, 0);
  struct Case {
    uint8_t code;
    int32_t value;
    const int32_t* word;
  };
  cPLAYER& p = Seat(1);
  const Case cases[] = {
      {12, 7, &p.Block.FramingPoints}, {14, 3, &p.Block.Level},        {31, -50, &p.Block.Cash},
      {34, 9, &p.Block.StoredPoints},  {49, 4, &p.Block.CardSlots[0]}, {63, 2, &p.Block.CardSlotsEnd},
      {78, 1, &p.Block.ToolSlotsEnd},  {85, 2, &p.Level9Count},        {19, 2, &p.Facing},
  };
  // Each statistic code stores its value in one field of seat 1, including -50 into cash and a
  // card slot index.
  for (const Case& c : cases) {
    SendStat(c.code, 1, c.value);
    EXPECT_EQ(*c.word, c.value) << int{c.code};
  }
  SendStat(103, 0, 4);
  EXPECT_EQ(world_.PriceIndex, 4);
  // The game end time also takes the 3000 offset: 1000 becomes 4000.
  SendStat(106, 0, 1000);
  EXPECT_EQ(world_.GameEndTime, 4000u);
  SendStat(102, 0, 1);
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Notes()[0], Big5("Ann：你儘管放馬過來！"));
}

TEST_F(GameActionsTest, LeavingPlayerIsHandledOnce) {
  // Code 101 takes the leaving seat from +21. It marks the player out of the game and moves it to
  // column 5000.
  cActionBytes(101).Word16(21, 2).Send();
  EXPECT_EQ(Seat(2).InGame, 0);
  EXPECT_EQ(Seat(2).CellX, 5000);
  const size_t notes = Notes().size();
  EXPECT_EQ(Notes().back(), Big5("Cy已離開遊戲！"));
  // A second leave for the same seat adds no note.
  cActionBytes(101).Word16(21, 2).Send();
  EXPECT_EQ(Notes().size(), notes);
}

TEST_F(GameActionsTest, ReplacementMovesTheCellCounts) {
  // Code 125 reads its fields in this order: seat +5, cell x +6 and y +7, facing +8, saved facing
  // +9, clock mark +10, level steps +14 and level +16.
  cActionBytes(125)
      .Byte(5, 1)
      .Byte(6, 9)
      .Byte(7, 11)
      .Byte(8, 2)
      .Byte(9, 1)
      .Word(10, 777)
      .Word16(14, 33)
      .Word16(16, 4)
      .Send();
  cPLAYER& p = Seat(1);
  EXPECT_EQ(PlayersOn(6, 4), 0u);
  EXPECT_EQ(PlayersOn(9, 11), 1u);
  EXPECT_EQ(p.CellX, 9);
  // Pixels are (cell - 1) times 80 across and 41 down: (9 - 1) * 80 = 640 and (11 - 1) * 41 = 410.
  EXPECT_EQ(p.PixelX, 9 * 80 - 80);
  EXPECT_EQ(p.PixelY, 11 * 41 - 41);
  EXPECT_EQ(p.Facing, 2);
  EXPECT_EQ(p.SavedFacing, 1);
  EXPECT_EQ(p.ServerClockMark, 777);
  EXPECT_EQ(p.Block.LevelSteps, 33);
  EXPECT_EQ(p.Block.Level, 4);
  // A lifted player is not counted on its cell, so its old cell keeps its count.
  p.Lifted = 1;
  cActionBytes(125).Byte(5, 1).Byte(6, 13).Byte(7, 13).Send();
  EXPECT_EQ(PlayersOn(9, 11), 1u);
  EXPECT_EQ(PlayersOn(13, 13), 1u);
  EXPECT_EQ(p.Lifted, 0);
}

TEST_F(GameActionsTest, EndScreensAndSavedGames) {
  // The vector is static because the hook is a captureless lambda.
  static std::vector<int> saved;
  saved.clear();
  client::gGameActionHooks.SavedGame = [](uint8_t code, int32_t slot) {
    saved.push_back(code);
    saved.push_back(slot);
  };
  // Codes 110 and 127 both reach the SavedGame hook with their code and the word at +5.
  cActionBytes(110).Word(5, 3).Send();
  cActionBytes(127).Word(5, 4).Send();
  EXPECT_EQ(saved, (std::vector<int>{110, 3, 127, 4}));
  // Code 120 opens the end screen in mode 5, with the word at +5 as its argument.
  cActionBytes(120).Word(5, 6).Send();
  ASSERT_NE(client::cGameEndScreen::Current(), nullptr);
  EXPECT_EQ(client::cGameEndScreen::Current()->Mode, 5);
  EXPECT_EQ(client::cGameEndScreen::Current()->Argument, 6);
  client::cGameEndScreen::Delete();
  client::gTransportMode = 1;
  cActionBytes(121).Send();
  EXPECT_EQ(client::cGameEndScreen::Current(), nullptr);  // the pause is the local transport's only
  client::gTransportMode = 0;
  int boardStandIn = 0;  // the world only asks whether a board screen exists
  client::gBoardTask = reinterpret_cast<engine::cTASK*>(&boardStandIn);
  cActionBytes(121).Send();
  ASSERT_NE(client::cGameEndScreen::Current(), nullptr);
  EXPECT_EQ(client::cGameEndScreen::Current()->Mode, 7);
  // The pause note first, then the clock stops and the screen has closed. (A list without layers runs no
  // task.)
  list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr)->NewLayer();
  // The first pass shows the pause box with the clock still running. Only the second pass sets
  // Paused and closes the screen, and code 122 then resumes.
  list_->Frame();
  ASSERT_NE(client::CurrentMessageBox(), nullptr);
  EXPECT_EQ(client::CurrentMessageBox()->Text, Big5("遊戲暫停中…\n按下 ESC 鍵解除暫停。"));
  EXPECT_EQ(world_.Paused, 0);
  list_->Frame();
  EXPECT_EQ(world_.Paused, 1);
  EXPECT_EQ(client::cGameEndScreen::Current(), nullptr);
  cActionBytes(122).Send();
  EXPECT_EQ(world_.Paused, 0);
  client::gBoardTask = nullptr;
}

TEST_F(GameActionsTest, RelayedLineShowsOnlyWhenAddressedToTheLocalSeat) {
  client::gGameActionHooks.ChatLine = [](const char* text) {
    gLines->push_back(std::string("chat ") + text);
  };
  client::gGameActionHooks.NoticeLine = [](const char* text) {
    gLines->push_back(std::string("notice ") + text);
  };
  sRelayMessage record{};
  record.Tag = 948;
  record.Seat = 1;
  // Each mask bit stands for a seat. 0b1110 leaves out seat 0, the local seat, so nothing is
  // shown. 0b0001 includes it.
  record.Mask = 0b1110;
  std::strcpy(record.Text, "hello");
  client::OnRelayChat(record);
  EXPECT_TRUE(lines_.empty());
  record.Mask = 0b0001;
  client::OnRelayChat(record);
  // Both hooks get the sender's name, a colon, the text and four trailing spaces, chat first.
  EXPECT_EQ(lines_, (std::vector<std::string>{"chat Bob:hello    ", "notice Bob:hello    "}));
  // A text filling the record without its zero is cut at 44 characters.
  lines_.clear();
  std::memset(record.Text, 'x', sizeof record.Text);
  client::OnRelayChat(record);
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_EQ(lines_[0], "chat Bob:" + std::string(44, 'x') + "    ");
}

TEST_F(GameActionsTest, BadInputChangesNothing) {
  // Seat 1 starts in condition 6, so any record that wrongly touched its condition or stay would
  // change the snapshot.
  Seat(1).Block.Condition = 6;
  const std::string before = Snapshot();
  const std::vector<cActionBytes> actions = {
      cActionBytes(7).Word(5, 1).Word(9, 2),                                 // unknown code
      cActionBytes(255),                                                     // unknown code
      cActionBytes(2).Word(13, 1).Word(17, 9).Word16(21, 7),                 // seat without a player
      cActionBytes(2).Word(17, 9).Word16(21, -1),                            // negative seat
      cActionBytes(11).Word(5, 40).Pair(17, 4, 4),                           // seat past the table
      cActionBytes(21).Word(5, 1).Pair(17, 80, 80),                          // hospital past the map
      cActionBytes(12).Word(5, 1).Word(13, 9),                               // actor without a player
      cActionBytes(13).Word(5, 1).Word(9, 6),                                // actor without a player
      cActionBytes(31).Word(5, 5).Word16(21, 5),                             // seat without a player
      cActionBytes(40).Word(5, 0).Word(9, 15).Word(13, 1).Pair(17, 0, 1),    // slot 15
      cActionBytes(40).Word(5, 1).Word(9, -1).Word(13, 1).Pair(17, 0, 1),    // slot -1
      cActionBytes(40).Word(5, 0).Word(9, 2).Word(13, 9999).Pair(17, 0, 1),  // unknown kind
      cActionBytes(40).Word(5, 0).Word(9, 2).Word(13, 1).Pair(17, 0, 1).Word16(21, 16),  // person row 16
      cActionBytes(40).Word(5, 2).Word(9, 8).Word(13, 1),      // seat without a player
      cActionBytes(40).Word(5, 9),                             // unknown sub-code
      cActionBytes(50).Word(5, 11).Word(9, 5),                 // seat without a player
      cActionBytes(90).Word(5, 5000).Word(9, 64),              // lot past the map
      cActionBytes(90).Word(5, -3),                            // negative lot
      cActionBytes(101).Word16(21, 9),                         // seat without a player
      cActionBytes(125).Byte(5, 1).Byte(6, 200).Byte(7, 200),  // cell past the map
      cActionBytes(125).Byte(5, 1).Byte(6, 3).Byte(7, 4),      // cell the map does not have
      cActionBytes(125).Byte(5, 6).Byte(6, 4).Byte(7, 4),      // seat without a player
  };
  // Each record is compared against the same first snapshot, so the failure message names the
  // first bad action by its index.
  for (size_t i = 0; i < actions.size(); ++i) {
    actions[i].Send();
    EXPECT_EQ(Snapshot(), before) << "action " << i;
  }
  struct Stat {
    uint8_t code;
    int8_t seat;
    int32_t value;
  };
  // These cover seats outside 0-3, an unknown code, out-of-range values and a value on a seat
  // without the needed state. Each must leave the snapshot unchanged.
  const Stat stats[] = {
      {31, 7, 5}, {31, -1, 5}, {31, 12, 5},  {200, 1, 5}, {36, 1, 5},  {49, 1, 9999},  {64, 1, -2},
      {19, 1, 4}, {102, 1, 3}, {102, 1, -1}, {102, 9, 0}, {105, 9, 0}, {100, 0, 5000}, {100, 0, -1},
  };
  for (const Stat& s : stats) {
    SendStat(s.code, s.seat, s.value);
    EXPECT_EQ(Snapshot(), before) << "statistic " << int{s.code} << " seat " << int{s.seat};
  }
}

TEST(MoneyText, GroupsByThreesAndPads) {
  struct Case {
    int64_t value;
    int pad;
    const char* want;
  };
  // Pad 1 right-aligns the text to thirteen characters. 1000 becomes "1,000", five characters,
  // after eight spaces. INT64_MIN is grouped without overflow.
  const Case cases[] = {
      {1234567, 0, "1,234,567"},
      {1000, 1, "        1,000"},
      {-123456, 0, "-123,456"},
      {0, 0, "0"},
      {999, 0, "999"},
      {-1000000000000, 1, "-1,000,000,000,000"},
      {INT64_MIN, 0, "-9,223,372,036,854,775,808"},
      // Thirteen characters or more get no spaces; the sign counts in the thirteen.
      {1000000000, 1, "1,000,000,000"},
      {-100000000, 1, " -100,000,000"},
      {-1000, 1, "       -1,000"},
      {0, 1, "            0"},
      {INT64_MAX, 1, "9,223,372,036,854,775,807"},
      {INT64_MIN, 1, "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) EXPECT_STREQ(client::cMoneyText(c.value, c.pad).GetText(), c.want) << c.value;
  // SetValue replaces the text built for 5 with the grouped 12345.
  client::cMoneyText text(5, 0);
  text.SetValue(12345);
  EXPECT_STREQ(text.GetText(), "12,345");
}

}  // namespace
