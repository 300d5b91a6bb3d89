// Dispatch by kind: records that need a game, the ready mark, clock sync and the checked requests.
#include "localserver/protocol/message_dispatch.h"

#include <gtest/gtest.h>

#include "localserver/game/game_state.h"
#include "platform/clock.h"
#include "room_fixture.h"

namespace localserver {
namespace {

using room_test::Bytes;

// Each test starts with a running game state. gNetworkMode is a global that one test sets to 1, so
// TearDown puts it back to 0. The clock is fixed at 5000, which is the arrival time the 19 and 17
// tests expect.
class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gGameState = new cGameState();
    gGameState->Mode = kModeRunning;
  }
  void TearDown() override {
    DestroyGameState();
    gNetworkMode = 0;
  }

  platform::VirtualClock clock_{5000};
  room_test::RecordingTransport send_;
};

TEST_F(DispatchTest, RecordsThatNeedAGameAreDroppedAfterTheGameEnds) {
  // EndGame leaves gGameState null, so the sync and kind 7 records that follow find no game and
  // send nothing.
  EndGame(0, -1);
  EXPECT_EQ(gGameState, nullptr);
  Bytes sync = std::move(Bytes(10).U8(8, 1));
  DispatchClientRecord(0, sync.Kind(), sync.Data());
  DispatchClientRecord(0, 7, Bytes(7).Data());
  EXPECT_TRUE(send_.sent.empty());
}

TEST_F(DispatchTest, ReadyMarkOfTheLocalServerMarksSeatZeroSilently) {
  // The record names seat 7, but with gNetworkMode 0 the mark goes to seat 0, seat 7 stays
  // unmarked and nothing is echoed.
  Bytes ready = std::move(Bytes(1).U8(0, 7));
  DispatchClientRecord(0, ready.Kind(), ready.Data());
  EXPECT_EQ(gGameState->ReadyMark[0], 1);
  EXPECT_EQ(gGameState->ReadyMark[7], 0);
  EXPECT_TRUE(send_.sent.empty());
}

TEST_F(DispatchTest, ReadyMarkOfANetworkHostIsEchoedOncePerSeat) {
  gNetworkMode = 1;
  // Seat 3 is sent twice, then 12 and 200. Only one echo, {3}, results. ReadyRecord.Value keeps
  // the last byte, 200, and seat 0 stays unmarked.
  for (uint8_t seat : {3, 3, 12, 200}) {
    Bytes ready = std::move(Bytes(1).U8(0, seat));
    DispatchClientRecord(0, ready.Kind(), ready.Data());
  }
  EXPECT_EQ(gGameState->ReadyMark[3], 1);
  EXPECT_EQ(gGameState->ReadyMark[0], 0);
  EXPECT_EQ(gGameState->ReadyRecord.Value, 200);
  ASSERT_EQ(send_.sent.size(), 1u);
  EXPECT_EQ(send_.sent[0].bytes, std::vector<uint8_t>{3});
}

// A sub-code of 179 comes back whole. A sub-code of 180 sends nothing and takes the base from
// offset 4: with base 4000 and clock 5000, Now() is 5000 - 4000 = 1000.
TEST_F(DispatchTest, ClockSyncEchoesBelow180AndSetsTheBaseFrom180) {
  Bytes echoed = std::move(Bytes(10).I32(0, 11).I32(4, 22).U8(8, 179).U8(9, 9));
  DispatchClientRecord(0, echoed.Kind(), echoed.Data());
  ASSERT_EQ(send_.sent.size(), 1u);
  EXPECT_EQ(send_.sent[0].bytes, echoed.Get());
  Bytes setBase = std::move(Bytes(10).I32(4, 4000).U8(8, 180));
  DispatchClientRecord(0, setBase.Kind(), setBase.Data());
  EXPECT_EQ(send_.sent.size(), 1u);
  EXPECT_EQ(gGameState->ClockBase, 4000u);
  EXPECT_EQ(gGameState->Now(), 1000u);
}

TEST_F(DispatchTest, StepCardDealIsAlwaysSentBackInTheCallersRecord) {
  Bytes deal = std::move(Bytes(7).I32(0, 0x05000000).U8(4, 0).U8(5, 0xFF).U8(6, 1));
  // The transport records the pointer it receives, so the test can check that the caller's own
  // buffer is sent back rather than a copy. The recording transport is restored before the checks.
  struct PointerSend final : cServerTransport {
    void Send(SendTarget, int, int16_t kind, const void* record) override {
      pointer = record;
      sentKind = kind;
    }
    void EndGame(int32_t, int32_t) override {}
    const void* pointer = nullptr;
    int16_t sentKind = 0;
  } pointerSend;
  gServerTransport = &pointerSend;
  DispatchClientRecord(0, deal.Kind(), deal.Data());
  gServerTransport = &send_;
  EXPECT_EQ(pointerSend.pointer, deal.Data());
  EXPECT_EQ(pointerSend.sentKind, 7);
  EXPECT_EQ(gGameState->Request7.Slots[2], 1);
}

TEST_F(DispatchTest, BoardCommandTakesTheArrivalClockAndThePendingMark) {
  // The -1 at offset 4 is replaced by the arrival clock, 5000. Request19Result is 0 and nothing is
  // sent.
  Bytes command = std::move(Bytes(19).I32(4, -1).U8(14, 10).U8(15, 10));
  DispatchClientRecord(0, command.Kind(), command.Data());
  EXPECT_TRUE(send_.sent.empty());
  EXPECT_EQ(int32_t{gGameState->Request19.Time}, 5000);
  EXPECT_EQ(gGameState->Request19Result, 0);
}

TEST_F(DispatchTest, TransactionTakesTheArrivalClock) {
  // Offset 13 holds -1 and receives the arrival clock 5000 in the caller's own buffer; its low
  // byte lands first, which is little-endian order.
  Bytes transaction = std::move(Bytes(17).U8(0, 2).I32(13, -1));
  DispatchClientRecord(0, transaction.Kind(), transaction.Data());
  EXPECT_EQ(int32_t{gGameState->TransactionIn.Time}, 5000);
  EXPECT_EQ(transaction.Get()[13], 0x88);  // 5000 = 0x1388, written over the caller's record
  EXPECT_TRUE(send_.sent.empty());
}

}  // namespace
}  // namespace localserver
