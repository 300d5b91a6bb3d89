// A world for the player rules: a 40 x 40 map of plain ground, the static tables and a task list that
// collects the popup notes, on a clock of the test's.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/tests/client_fixture.h"
#include "client/tests/world_swap_fixture.h"
#include "client/world/game_world.h"
#include "engine/tasks/task_list.h"
#include "platform/clock.h"

namespace client {
class cITEM;
class cPLAYER;
}  // namespace client

namespace client::test {

class PlayerRulesTest : public client::test::cClientTest {
 protected:
  PlayerRulesTest();
  ~PlayerRulesTest() override;

  // A player on the seat at cell (x, y), in no condition, without god, follower or alliance.
  cPLAYER* Seated(int seat, int32_t x = 6, int32_t y = 6);
  // The texts of the popup notes shown, back to front.
  std::vector<std::string> Notes() const;
  // Exactly the one note wanted, or none when want is empty.
  static void ExpectOnlyNote(const std::vector<std::string>& notes, const std::string& want);
  // The cell becomes road with the exits open (bit d for direction d) and the blocked bits.
  void Road(int32_t x, int32_t y, uint32_t exits, uint32_t blocked = 0);
  uint32_t PlayersOn(int32_t x, int32_t y);
  cITEM* Vehicle();

  platform::VirtualClock clock_;
  cScratchFolder folder_;
  cWorldSwap worldSwap_;
  cGameWorld& world_ = worldSwap_.world();
  std::unique_ptr<engine::cTASKLIST> list_;
};

}  // namespace client::test
