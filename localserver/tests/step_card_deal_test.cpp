// Step cards dealt from the game's deck on a running game (kind 7): the deck position wraps, a card past
// the end is the deck's first, and a request for a seat without a player comes back unchanged.
#include "localserver/cards/step_card_deal.h"

#include <gtest/gtest.h>

#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/message_dispatch.h"
#include "platform/clock.h"
#include "room_fixture.h"
#include "world_fixture.h"

namespace localserver {
namespace {

using room_test::Bytes;

class StepCardDealTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world_test::WriteWorld("ring", {.seats = 4}));
    ASSERT_TRUE(world_test::StartRoomGame("ring", 3, 3));
    send_.sent.clear();
  }
  void TearDown() override { DestroyGameState(); }

  // Sends the request; returns the one record that came back.
  std::vector<uint8_t> Deal(uint8_t seat, int8_t slot0, int8_t slot1, int8_t slot2) {
    Bytes request = std::move(Bytes(7)
                                  .I32(0, static_cast<int32_t>(uint32_t{seat} << 24 | 0x123))
                                  .U8(4, static_cast<uint8_t>(slot0))
                                  .U8(5, static_cast<uint8_t>(slot1))
                                  .U8(6, static_cast<uint8_t>(slot2)));
    send_.sent.clear();
    DispatchClientRecord(0, request.Kind(), request.Data());
    EXPECT_EQ(send_.sent.size(), 1u);
    return send_.sent.empty() ? std::vector<uint8_t>{} : send_.sent[0].bytes;
  }

  room_test::ScratchFolder folder_;
  platform::VirtualClock clock_{50000};
  room_test::RecordingTransport send_;
};

TEST_F(StepCardDealTest, DealsFromTheDeckAndWrapsAtItsEnd) {
  cGameState& game = *gGameState;
  const int32_t count = game.StepDeckCount;
  ASSERT_GT(count, 2);
  const auto card = [&game](int32_t position) { return static_cast<uint8_t>(game.StepDeck[position]); };
  sPlayerBlock& block = game.Players[2]->PlayerBlock;

  // Two cards at the last position: the last card, then the deck's first; the next deal starts at 1.
  game.StepDeckPos = count - 1;
  block.StepSlots[1] = 77;
  EXPECT_EQ(Deal(2, 0, -1, 5),
            Bytes(7).I32(0, (2 << 24) + count - 1).U8(4, card(count - 1)).U8(5, 0xFF).U8(6, card(0)).Get());
  EXPECT_EQ(game.StepDeckPos, 1);
  EXPECT_EQ(block.StepSlots[0], game.StepDeck[count - 1]);
  EXPECT_EQ(block.StepSlots[1], 77);
  EXPECT_EQ(block.StepSlots[2], game.StepDeck[0]);

  EXPECT_EQ(Deal(2, -1, 0, -1), Bytes(7).I32(0, (2 << 24) + 1).U8(4, 0xFF).U8(5, card(1)).U8(6, 0xFF).Get());
  EXPECT_EQ(game.StepDeckPos, 2);

  // Nothing asked: the word is the seat alone and the deck stays.
  EXPECT_EQ(Deal(3, -1, -1, -1), Bytes(7).I32(0, 3 << 24).Fill(4, 3, 0xFF).Get());
  EXPECT_EQ(game.StepDeckPos, 2);
}

TEST_F(StepCardDealTest, SeatWithoutAPlayerGetsItsRequestBack) {
  for (uint8_t seat : {4, 11, 12, 255}) {
    SCOPED_TRACE(static_cast<int>(seat));
    const int32_t position = gGameState->StepDeckPos;
    EXPECT_EQ(
        Deal(seat, 0, 1, 2),
        Bytes(7).I32(0, static_cast<int32_t>(uint32_t{seat} << 24 | 0x123)).U8(4, 0).U8(5, 1).U8(6, 2).Get());
    EXPECT_EQ(gGameState->StepDeckPos, position);
  }
}

}  // namespace
}  // namespace localserver
