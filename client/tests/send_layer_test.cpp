// The send layer: each function's record byte for byte, bytes kept from the last send of a kind, the cuts
// and limits, and the routing by transport mode.
#include <algorithm>
#include <cstring>
#include <functional>

#include "client/core/shell_state.h"
#include "client/net/game_action_sends.h"
#include "client/net/room_sends.h"
#include "client/net/send_records.h"
#include "client/net/transports.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "localserver/protocol/transaction_codes.h"
#include "platform/clock.h"
#include "transport_fakes_fixture.h"

namespace client::test {
namespace {

// One row of the table: the call under test, the record kind it must send, and the filler of the
// expected bytes. Kind is also the record's length, since the expected record is Kind zero bytes.
struct sSendCase {
  const char* Name;
  std::function<void()> Send;
  int Kind;
  // (offset, byte) pairs set on a zero record; ints through PutInt.
  std::function<void(std::vector<uint8_t>*)> Expect;
};

class SendLayerTest : public cNetTest {
 protected:
  void SetUp() override {
    cNetTest::SetUp();
    // Mode 1 sends every record through transport 1, which the first test checks on each record;
    // tests that need other routes set the mode themselves.
    gTransportMode = 1;
  }
};

TEST_F(SendLayerTest, EachFunctionFillsItsRecordByteForByte) {
  const std::vector<sSendCase> cases = {
      {"SendSeatInfo", [] { SendSeatInfo(1, 3, 2, 4, "Ann", 7, 9, 1); }, 32,
       [](auto* b) {
         (*b)[0] = 1, (*b)[1] = 3, (*b)[2] = 2, (*b)[3] = 4, (*b)[4] = 'A', (*b)[5] = 'n', (*b)[6] = 'n';
         (*b)[25] = 7, (*b)[26] = 9, (*b)[27] = 1;
       }},
      {"RequestSeatLinkInfo", [] { RequestSeatLinkInfo(); }, 49, [](auto*) {}},
      {"RequestSeatPing", [] { RequestSeatPing(); }, 49, [](auto* b) { (*b)[0] = 1; }},
      {"SendRoomChat",
       [] {
         // The buffer is writable and larger than the text because SendRoomChat may cut the
         // caller's text in place, as the 44-byte chat test shows.
         char text[8] = "hi";
         SendRoomChat(5, text);
       },
       46, [](auto* b) { (*b)[0] = 5, (*b)[1] = 'h', (*b)[2] = 'i'; }},
      {"RequestRoomRules", [] { RequestRoomRules(6); }, 28, [](auto* b) { (*b)[1] = 6; }},
      {"SendRoomRules",
       [] {
         // The rule values do not land in the order they are given. 2 goes to byte 2, 5 to byte 6,
         // 3 to byte 4, 4 to byte 5 and 6 to byte 7. The ints 20000, 300 and 77 go to offsets 8,
         // 12 and 16. Byte 3 also reads 1 and byte 1 stays 0.
         SendRoomRules({1, 20000, 300, 2, 5, 3, 4, 6, 77});
       },
       28,
       [](auto* b) {
         (*b)[0] = 1, (*b)[3] = 1, (*b)[2] = 2, (*b)[6] = 5, (*b)[4] = 3, (*b)[5] = 4, (*b)[7] = 6;
         PutInt(b, 8, 20000), PutInt(b, 12, 300), PutInt(b, 16, 77);
       }},
      {"SendPlayerStatRequest", [] { SendPlayerStatRequest(9, 2, -5); }, 6,
       [](auto* b) { (*b)[0] = 9, (*b)[1] = 2, PutInt(b, 2, -5); }},
      {"SendVoiceLine", [] { SendVoiceLine(4, 33); }, 6,
       [](auto* b) { (*b)[0] = 102, (*b)[1] = 4, PutInt(b, 2, 33); }},
      {"SendLeaveSeat", [] { SendLeaveSeat(4); }, 18, [](auto* b) { (*b)[0] = 1, (*b)[1] = 4; }},
      {"SendCloseRoom", [] { SendCloseRoom(); }, 18, [](auto* b) { (*b)[0] = 2; }},
      {"SendStartGame", [] { SendStartGame(); }, 18, [](auto* b) { (*b)[0] = 3; }},
      {"SendChooseTeam", [] { SendChooseTeam(2, 5); }, 18,
       [](auto* b) { (*b)[0] = 11, (*b)[1] = 5, (*b)[2] = 2; }},
      {"SendKickSeat", [] { SendKickSeat(7); }, 18, [](auto* b) { (*b)[0] = 22, (*b)[1] = 7; }},
      {"SendSeatNewTeam", [] { SendSeatNewTeam(7); }, 18, [](auto* b) { (*b)[0] = 24, (*b)[1] = 7; }},
      {"SendAddComputerPlayer", [] { SendAddComputerPlayer(3); }, 18,
       [](auto* b) { (*b)[0] = 26, (*b)[1] = 3; }},
      {"SendCloseSeat", [] { SendCloseSeat(3); }, 18, [](auto* b) { (*b)[0] = 27, (*b)[1] = 3; }},
      {"SendOpenSeat", [] { SendOpenSeat(3); }, 18, [](auto* b) { (*b)[0] = 28, (*b)[1] = 3; }},
      {"SendChooseCharacter", [] { SendChooseCharacter(12, 1); }, 18,
       [](auto* b) { (*b)[0] = 30, (*b)[1] = 1, (*b)[2] = 12; }},
      {"SendChooseColour", [] { SendChooseColour(4, 1); }, 18,
       [](auto* b) { (*b)[0] = 41, (*b)[1] = 1, (*b)[2] = 4; }},
      {"SendToggleReady", [] { SendToggleReady(2); }, 18, [](auto* b) { (*b)[0] = 50, (*b)[1] = 2; }},
      {"RequestDeckSeed", [] { RequestDeckSeed(0); }, 18, [](auto* b) { (*b)[0] = 60; }},
      {"SendBuyLotteryTicket", [] { SendBuyLotteryTicket(35, 2); }, 23,
       [](auto* b) { (*b)[0] = 2, PutInt(b, 5, 35), PutInt(b, 9, 2); }},
      {"RequestLotteryState", [] { RequestLotteryState(3); }, 23,
       [](auto* b) { (*b)[0] = 3, PutInt(b, 5, 3); }},
      {"SendExtendJail", [] { SendExtendJail(1, 2000, 3); }, 23,
       [](auto* b) { (*b)[0] = 12, PutInt(b, 5, 1), PutInt(b, 9, 2000), PutInt(b, 13, 3); }},
      {"SendBailOut", [] { SendBailOut(1, 3); }, 23,
       [](auto* b) { (*b)[0] = 13, PutInt(b, 5, 1), PutInt(b, 9, 3); }},
      {"SendExtendHospital", [] { SendExtendHospital(1, 2000, 3); }, 23,
       [](auto* b) { (*b)[0] = 22, PutInt(b, 5, 1), PutInt(b, 9, 2000), PutInt(b, 13, 3); }},
      {"SendDischarge", [] { SendDischarge(4, 5); }, 23,
       [](auto* b) { (*b)[0] = 23, PutInt(b, 5, 4), PutInt(b, 9, 5); }},
      {"SendInsuranceChoice", [] { SendInsuranceChoice(1, 2, 3); }, 23,
       [](auto* b) { (*b)[0] = 31, PutInt(b, 5, 1), PutInt(b, 9, 2), PutInt(b, 13, 3); }},
      {"SendMagicHouseChoice", [] { SendMagicHouseChoice(1, 2, 3); }, 23,
       [](auto* b) { (*b)[0] = 40, PutInt(b, 5, 1), PutInt(b, 9, 2), PutInt(b, 13, 3); }},
      {"SendPointsRollDone", [] { SendPointsRollDone(9, 1); }, 23,
       [](auto* b) { (*b)[0] = 50, PutInt(b, 5, 9), PutInt(b, 9, 1); }},
      {"SendSkillUse", [] { SendSkillUse(2, 3, -1, 7, 8); }, 23,
       [](auto* b) {
         (*b)[0] = 60, PutInt(b, 1, 100000), (*b)[5] = 2, (*b)[6] = 3;
         // The skill puts its second argument at byte 6, where the card and tool put theirs at
         // byte 7. The int at 1 is the clock's 100000 in all three. The -1 is kept as a signed
         // int.
         PutInt(b, 11, -1), PutInt(b, 15, 7), PutInt(b, 19, 8);
       }},
      {"SendCardUse", [] { SendCardUse(2, 3, 4, 7, 8); }, 23,
       [](auto* b) {
         (*b)[0] = 70, PutInt(b, 1, 100000), (*b)[5] = 2, (*b)[7] = 3;
         PutInt(b, 11, 4), PutInt(b, 15, 7), PutInt(b, 19, 8);
       }},
      {"SendToolUse", [] { SendToolUse(2, 3, 4, 7, 8); }, 23,
       [](auto* b) {
         (*b)[0] = 80, PutInt(b, 1, 100000), (*b)[5] = 2, (*b)[7] = 3;
         PutInt(b, 11, 4), PutInt(b, 15, 7), PutInt(b, 19, 8);
       }},
      {"SendQuitGame", [] { SendQuitGame(0x0102, 1, 2, 3, 4); }, 23,
       [](auto* b) {
         (*b)[0] = 100, PutInt(b, 5, 1), PutInt(b, 9, 2), PutInt(b, 13, 3), PutInt(b, 17, 4);
         (*b)[21] = 2, (*b)[22] = 1;
       }},
      {"SendSaveGame", [] { SendSaveGame(9); }, 23, [](auto* b) { (*b)[0] = 110, PutInt(b, 5, 9); }},
      {"SendLoadGame", [] { SendLoadGame(3); }, 23, [](auto* b) { (*b)[0] = 120, PutInt(b, 5, 3); }},
  };
  for (const sSendCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clears the bytes kept from the last send of each kind. Without it, a case would start from
    // an earlier case's bytes, and many cases share kinds 18 and 23.
    ResetSendRecords();
    // Zeroing the seats' last voice-line times keeps an earlier voice line from holding back the
    // SendVoiceLine case, since a seat's second line within 5000 ms is dropped.
    gGameWorld->VoiceLineSent.fill(0);
    sent_.clear();
    c.Send();
    // Each call must send exactly one record; a dropped or doubled send fails here before any byte
    // is compared.
    ASSERT_EQ(sent_.size(), 1u);
    std::vector<uint8_t> expected(static_cast<size_t>(c.Kind), 0);
    c.Expect(&expected);
    EXPECT_EQ(sent_[0].Transport, 1);
    EXPECT_EQ(sent_[0].Kind, c.Kind);
    EXPECT_EQ(sent_[0].Bytes, expected);
  }
}

TEST_F(SendLayerTest, CreateAndJoinRecordsAndTheirModes) {
  const uint8_t address[16] = {2, 0, 0x1F, 0x90, 127, 0, 0, 1};
  CreateLanGame("Harbour", address, 1234);
  EXPECT_EQ(gTransportMode, 1);
  // The LAN create's 54-byte record holds the int 1234 at offset 2, the 16 address bytes at 6, and
  // the name in the 32 bytes from 22.
  std::vector<uint8_t> create(54, 0);
  PutInt(&create, 2, 1234);
  std::memcpy(&create[6], address, 16);
  std::memcpy(&create[22], "Harbour", 7);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].Bytes, create);

  JoinLanGame(address, 77);
  // The 35-byte join record holds the int 77 at offset 1 and the address at 5.
  std::vector<uint8_t> join(35, 0);
  PutInt(&join, 1, 77);
  std::memcpy(&join[5], address, 16);
  EXPECT_EQ(sent_.back().Transport, 1);
  EXPECT_EQ(sent_.back().Bytes, join);

  // The local create keeps the bytes the LAN create left outside its own fields.
  CreateLocalGame("Island");
  EXPECT_EQ(gTransportMode, 0);
  // Clearing all 32 name bytes first means a leftover tail of the LAN name would fail the
  // comparison. "Harbour" has 7 bytes and "Island" 6, so byte 28 must read 0 again.
  std::memset(&create[22], 0, 32);
  std::memcpy(&create[22], "Island", 6);
  EXPECT_EQ(sent_.back().Transport, 0);
  EXPECT_EQ(sent_.back().Bytes, create);

  SendCreateGameFromSave(7);
  // The create from a save starts from the local create's bytes. Only byte 0, set to 4, and byte
  // 1, set to the save's 7, change.
  create[0] = 4, create[1] = 7;
  EXPECT_EQ(sent_.back().Bytes, create);

  JoinLocalGame();
  EXPECT_EQ(sent_.back().Transport, 0);
  // The local join takes no arguments, yet its bytes equal the LAN join's, with the address and 77
  // kept from the last join. Only the transport differs.
  EXPECT_EQ(sent_.back().Bytes, join);
}

TEST_F(SendLayerTest, BytesOfALaterSendKeepWhatTheLastSendOfTheKindLeft) {
  SendChooseColour(4, 1);
  SendStartGame();
  std::vector<uint8_t> expected(18, 0);
  // Start game shares kind 18 with choose colour and sets only byte 0. Bytes 1 and 2 still hold
  // the colour call's seat 1 and colour 4.
  expected[0] = 3, expected[1] = 1, expected[2] = 4;
  EXPECT_EQ(sent_.back().Bytes, expected);

  SendCardUse(2, 3, 4, 7, 8);
  SendSaveGame(5);
  // The card's clock, slot and seat stay; the ints at 5 and after are those of the card use and the save.
  std::vector<uint8_t> action = sent_[sent_.size() - 2].Bytes;
  action[0] = 110;
  // The save's record is the card record with byte 0 changed to 110 and the int at 5 changed to 5.
  // Its ints at 11, 15 and 19 still hold the card's 4, 7 and 8.
  PutInt(&action, 5, 5);
  EXPECT_EQ(sent_.back().Bytes, action);
}

TEST_F(SendLayerTest, ChatTextsAreCutAt44BytesInTheCallersBuffer) {
  char text[80];
  // Seventy-nine 'x' bytes and a terminator, longer than the 44 bytes a chat keeps.
  std::memset(text, 'x', sizeof text - 1);
  text[sizeof text - 1] = 0;
  SendRoomChat(2, text);
  EXPECT_EQ(std::strlen(text), 44u);
  // In the 46-byte room chat, byte 0 holds the seat and bytes 1 to 44 the cut text; byte 45 stays
  // 0.
  EXPECT_EQ(sent_.back().Bytes[45], 0);
  EXPECT_EQ(sent_.back().Bytes[44], 'x');

  // Only 79 bytes are refilled. This overwrites the terminator the room chat left at 44 and keeps
  // the one at 79, so the chat line gets the full long text and must cut it again.
  std::memset(text, 'y', sizeof text - 1);
  gGameWorld->LocalSeat = 2;
  const int32_t flags[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
  SendChatLine(text, flags);
  EXPECT_EQ(std::strlen(text), 44u);
  std::vector<uint8_t> expected(52, 0);
  // The first two bytes hold 948, low byte first. Byte 2 holds LocalSeat's 2.
  expected[0] = 948 & 0xFF, expected[1] = 948 >> 8, expected[2] = 2;
  // The int at 3 has bit i set for each nonzero flags[i] (0, 5 and 11 here) and the local seat's
  // bit, 2 here.
  PutInt(&expected, 3, (1 << 0) | (1 << 5) | (1 << 11) | (1 << 2));
  std::memset(&expected[7], 'y', 44);
  EXPECT_EQ(sent_.back().Bytes, expected);
}

TEST_F(SendLayerTest, TwoVoiceLinesWithin5000MsSendOne) {
  SendVoiceLine(3, 1);
  // 4999 ms after seat 3's line, its next one is dropped, while seat 4, timed on its own, sends.
  clock_->Advance(4999);
  SendVoiceLine(3, 2);
  SendVoiceLine(4, 2);  // another player's line is its own
  EXPECT_EQ(sent_.size(), 2u);
  // At exactly 5000 ms seat 3 may speak again.
  clock_->Advance(1);
  SendVoiceLine(3, 3);
  EXPECT_EQ(sent_.size(), 3u);
  // Seats outside the table, 12 and -1, send nothing.
  SendVoiceLine(12, 1);  // no such seat
  SendVoiceLine(-1, 1);
  EXPECT_EQ(sent_.size(), 3u);
}

TEST_F(SendLayerTest, PlayerActionsChooseTheirRecordByToolKind) {
  // Seat 2 holds an action tool (11) in slot 1 and another tool (9) in slot 0.
  cPLAYER player(0, 1, 1, 0, 0, "P");
  // Every slot is empty (-1) except the two set below, so only tool 9 in slot 0 and tool 11 in
  // slot 1 can be found.
  std::fill(std::begin(player.Block.ToolSlots), std::end(player.Block.ToolSlots), -1);
  player.Block.ToolSlots[0] = 9;
  player.Block.ToolSlots[1] = 11;
  gGameWorld->SeatPlayers[2] = &player;
  // Tool 11 in slot 1 gives the 23-byte tool-use record, with byte 0 at 80 and byte 7 at 2.
  SendPlayerAction(localserver::kTransactionTool, 2, 1, 3, 40, 50);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].Kind, 23);
  EXPECT_EQ(sent_[0].Bytes[0], 80);
  EXPECT_EQ(sent_[0].Bytes[7], 2);

  // Tool 9 in slot 0 gives instead the 17-byte transaction block. Its bytes 0 to 3 read 2, 2, 0
  // and 3, and the ints 40 and 50 sit at 4 and 8.
  SendPlayerAction(localserver::kTransactionTool, 2, 0, 3, 40, 50);
  ASSERT_EQ(sent_.size(), 2u);
  std::vector<uint8_t> block(17, 0);
  block[0] = 2, block[1] = 2, block[2] = 0, block[3] = 3;
  PutInt(&block, 4, 40), PutInt(&block, 8, 50);
  EXPECT_EQ(sent_[1].Kind, 17);
  EXPECT_EQ(sent_[1].Bytes, block);

  SendPlayerAction(localserver::kTransactionCard, 2, 1, 3, 4, 5);
  EXPECT_EQ(sent_.back().Bytes[0], 70);
  SendPlayerAction(localserver::kTransactionSkill, 2, 1, 3, 4, 5);
  EXPECT_EQ(sent_.back().Bytes[0], 60);
  // The skill send leaves the seat's RequestPending at 1.
  EXPECT_EQ(gGameWorld->RequestPending[2], 1);

  // A seat without a player holds no tool: the transaction record.
  SendPlayerAction(localserver::kTransactionTool, 3, 1, 3, 40, 50);
  EXPECT_EQ(sent_.back().Kind, 17);
  // SeatPlayers is global and player dies at the end of this scope, so the seat must be emptied
  // before the test returns.
  gGameWorld->SeatPlayers[2] = nullptr;
}

TEST_F(SendLayerTest, ModesOneAndTwoHandTheSameBytesModeThreeSendsNothing) {
  SendToggleReady(5);
  gTransportMode = 2;
  SendToggleReady(5);
  gTransportMode = 3;
  SendToggleReady(5);
  SendWorldBlock(1);
  // Mode 3 dropped both the room record and the world block, so only the mode 1 and mode 2 sends
  // are counted.
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[0].Transport, 1);
  EXPECT_EQ(sent_[1].Transport, 2);
  EXPECT_EQ(sent_[0].Bytes, sent_[1].Bytes);
  EXPECT_EQ(sent_[0].Kind, sent_[1].Kind);
}

TEST_F(SendLayerTest, NothingIsSentBeforeAGameIsMadeOrJoined) {
  // Resets the mode to kTransportNone, the state before any create or join, in which both room and
  // world sends are dropped.
  ResetShellState();
  EXPECT_EQ(gTransportMode, kTransportNone);
  SendToggleReady(5);
  SendWorldBlock(1);
  EXPECT_TRUE(sent_.empty()) << "no transport yet";
}

TEST_F(SendLayerTest, PauseResumeAndBoardTickAlwaysReachTheLocalServer) {
  // In every mode, 3 included, pause (121), resume (122) and board tick (127, with its tick at
  // byte 5) go to transport 0.
  for (int mode : {0, 1, 2, 3}) {
    gTransportMode = mode;
    sent_.clear();
    SendPauseGame();
    SendResumeGame();
    SendBoardTick(6);
    ASSERT_EQ(sent_.size(), 3u) << mode;
    for (const sSent& s : sent_) EXPECT_EQ(s.Transport, 0) << mode;
    EXPECT_EQ(sent_[0].Bytes[0], 121);
    EXPECT_EQ(sent_[1].Bytes[0], 122);
    EXPECT_EQ(sent_[2].Bytes[0], 127);
    EXPECT_EQ(sent_[2].Bytes[5], 6);
  }
}

TEST_F(SendLayerTest, WorldBlocksByModeAndKind) {
  gGameWorld->Messages.ReadyMark.Value = 105;
  SendWorldBlock(1);
  ASSERT_EQ(sent_.size(), 1u);
  // The ready-mark block is a single byte holding the value set above.
  EXPECT_EQ(sent_[0].Bytes, std::vector<uint8_t>{105});
  // An unknown kind sends nothing (no bytes past a block).
  SendWorldBlock(100);
  // Kind 0 is treated like the unknown 100.
  SendWorldBlock(0);
  EXPECT_EQ(sent_.size(), 1u);
  // Without the transport object nothing is sent.
  g_pYarvo = nullptr;
  SendWorldBlock(7);
  EXPECT_EQ(sent_.size(), 1u);

  // The local server: the game-start block only takes the clock.
  gTransportMode = 0;
  // With the local server, kind 4 sends nothing; it only stores the clock's 100000 as
  // GameStartTime.
  SendWorldBlock(4);
  EXPECT_EQ(sent_.size(), 1u);
  EXPECT_EQ(int32_t{gGameWorld->Messages.GameStartRecord.GameStartTime}, 100000);
  // These four go to the local server even though g_pYarvo is still null from above, bringing the
  // count from 1 to 5.
  for (int kind : {1, 7, 17, 19}) SendWorldBlock(kind);
  ASSERT_EQ(sent_.size(), 5u);
  EXPECT_EQ(sent_[4].Kind, 19);
  EXPECT_EQ(sent_[4].Transport, 0);
}

}  // namespace
}  // namespace client::test
