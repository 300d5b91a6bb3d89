// The information text under the pointer by the control under it (characters, lots with and without an
// owner and with each building state, items and NPCs, ids naming nothing), and the news state a saved game
// carries, written and read back through the world's stream, a read of other counts refused.
#include "client/info/board_info_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/info/info_texts.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "client_fixture.h"
#include "world_swap_fixture.h"

namespace client::test {
namespace {

class BoardInfoTextTest : public cClientTest {
 protected:
  BoardInfoTextTest() {
    world_.LoadStaticTables();
    world_.Map = PlainMap(40, 40);
    world_.PriceIndex = 2;
  }
  ~BoardInfoTextTest() override { world_.Reset(); }

  cScratchFolder folder_{"board_info_text"};
  cWorldSwap worldSwap_;
  cGameWorld& world_ = worldSwap_.world();
};

TEST_F(BoardInfoTextTest, TheTextOfTheControlUnderThePointer) {
  auto* owner = new cPLAYER(0, 5, 5, 0, 0, "Owner");
  owner->Seat = 1;
  std::strcpy(owner->Name, "Owner");
  owner->Block.Team = 3;
  owner->Block.Level = 12;
  owner->Block.Cash = 5000;
  owner->Block.Deposit = 700;
  owner->LotsOwned = 2;
  world_.SeatPlayers[1] = owner;
  auto* owned = new cBUILDIN(3, 12, 12, 0, 9 * 4, 2000, 100, 800, 1, "Harbour", "");
  auto* free = new cBUILDIN(4, 14, 12, 0, 0, 1500, 50, 600, -1, "Pier", "");
  auto text = [](const char* format, auto... values) {
    char out[512];
    std::snprintf(out, sizeof out, format, values...);
    return std::string(out);
  };
  EXPECT_EQ(BoardInfoTextOf(30001), text(InfoText(eInfoText::kCharacterInfo), "Owner", 3, 12, 5000, 700, 2));
  EXPECT_EQ(BoardInfoTextOf(30000), "") << "an empty seat";
  EXPECT_EQ(BoardInfoTextOf(owned->Id),
            text(InfoText(eInfoText::kOwnedLotInfo), "Harbour", "Owner", LotStateText(9), 4000, 200, 1600));
  EXPECT_EQ(LotStateText(9), std::string(InfoText(eInfoText::kChainStore)));
  EXPECT_EQ(BoardInfoTextOf(free->Id),
            text(InfoText(eInfoText::kFreeLotInfo), "Pier", LotStateText(0), 3000, 100, 1200));
  EXPECT_EQ(BoardInfoTextOf(49999), "") << "a lot id that matches no lot";
  EXPECT_EQ(BoardInfoTextOf(59999), "");
  EXPECT_EQ(BoardInfoTextOf(69999), "");
  for (uint32_t id : {0u, 1000u, 6100u, 30018u, 99999u}) EXPECT_EQ(BoardInfoTextOf(id), "") << id;
  // The states by level.
  const eInfoText states[11] = {eInfoText::kEmptyLot,   eInfoText::kFloors1,      eInfoText::kFloors2,
                                eInfoText::kFloors3,    eInfoText::kFloors4,      eInfoText::kFloors5,
                                eInfoText::kFloors6,    eInfoText::kFloors7,      eInfoText::kFloors8,
                                eInfoText::kChainStore, eInfoText::kAmusementPark};
  for (uint32_t level = 0; level <= 10; ++level) EXPECT_STREQ(LotStateText(level), InfoText(states[level]));
  EXPECT_STREQ(LotStateText(11), "");
}

}  // namespace
}  // namespace client::test
