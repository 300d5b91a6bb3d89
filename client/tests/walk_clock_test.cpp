// The clock record a walk of the local character sends when its end lies too far from its steps' time:
// over the LAN and the Internet past 250 ms, on the local server past 100 ms and only once the game has
// been paused; other characters' walks send nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "client/core/shell_state.h"
#include "client/net/receive_entries.h"
#include "client/players/player.h"
#include "client/tests/transport_fakes_fixture.h"
#include "client/world/game_world.h"

namespace client {
namespace {

class WalkClockTest : public test::cNetTest {
 protected:
  // Two characters; seat 1 is local. A walk of four steps whose end is `drift` ms past their time.
  void Walk(int seat, int32_t drift) {
    if (!gGameWorld->SeatPlayers[0]) {
      for (int s = 0; s < 2; ++s) {
        auto* character = new cPLAYER(0, 4, 4, 0, 0, "P");
        character->Seat = s;
        gGameWorld->SeatPlayers[static_cast<size_t>(s)] = character;
      }
      gGameWorld->LocalPlayer = gGameWorld->SeatPlayers[1];
      gGameWorld->RoomData.SeatCount = 2;
    }
    const cPLAYER& character = *gGameWorld->SeatPlayers[static_cast<size_t>(seat)];
    localserver::sCheckedRequest19 command{};
    command.ArrivalTime = static_cast<int32_t>(gGameWorld->Now()) + 4 * 500 + drift;
    command.PixelX = static_cast<int16_t>(character.PixelX);
    command.PixelY = static_cast<int16_t>(character.PixelY);
    command.SeatPlus10 = static_cast<uint8_t>(10 + seat);
    command.Command = 10;
    command.Slots[0] = 4;
    command.Slots[1] = command.Slots[2] = -1;
    OnWorldMessage(localserver::sCheckedRequest19::kKind, &command);
    sent_.clear();
    gGameWorld->SeatPlayers[static_cast<size_t>(seat)]->ExecuteEvents();
  }
};

TEST_F(WalkClockTest, ClockRecordByTransportAndDrift) {
  struct sCase {
    const char* name;
    int32_t transport;
    uint32_t pauseStart;
    int seat;
    int32_t drift;
    int sentTo;  // -1 nothing
  } const cases[] = {
      {"LAN past 250 ms", 1, 0, 1, 300, 1},
      {"LAN within 250 ms", 1, 0, 1, -250, -1},
      {"Internet early", 2, 0, 1, -400, 2},
      {"another character", 1, 0, 0, 900, -1},
      {"local, never paused", 0, 0, 1, 900, -1},
      {"local, paused, past 100 ms", 0, 5000, 1, 150, 0},
      {"local, paused, within 100 ms", 0, 5000, 1, 100, -1},
  };
  gGameWorld->GameStartTime = 4321;
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    gTransportMode = c.transport;
    gGameWorld->PauseStart = c.pauseStart;
    Walk(c.seat, c.drift);
    if (c.sentTo < 0) {
      EXPECT_TRUE(sent_.empty());
      continue;
    }
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].Transport, c.sentTo);
    ASSERT_EQ(sent_[0].Kind, 10);
    localserver::sClockSync sync;
    std::memcpy(&sync, sent_[0].Bytes.data(), sizeof sync);
    EXPECT_EQ(sync.SenderValue, static_cast<int32_t>(gGameWorld->Now()));
    EXPECT_EQ(sync.SyncCode, 181);
    if (c.sentTo == 0) {
      EXPECT_EQ(sync.Clock, 4321);
    }
  }
  gTransportMode = 0;
}

}  // namespace
}  // namespace client
